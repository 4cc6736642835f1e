/*
 * Shows the drive waveform of one driver in one slot as a time plot and lets the mouse step
 * through the drivers and slots. The choice, the scales and the cursors live in the configuration,
 * which is shared with the rest of the dialog. A click on a label changes the choice there, and
 * compute() then renews the labels and the traces and redraws. Code that changes the configuration
 * from outside has to call compute() itself.
 */
#include <veld200/waveform.h>
#include <veld200/veldtraces.h>
#include <tavik/jlabel.h>
#include <tavik/jrangebtn.h>

namespace {
int const MOUSE_PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
} // namespace

WaveForm *MakeWaveForm(JWindow *parent, JArgList *args, Veld200Config *configuration) {
  WaveForm *w = new WaveForm(*configuration);
  w->init(parent, args);
  return w;
}

// The base class keeps references into c.wave, so the configuration has to outlive the form.
WaveForm::WaveForm(Veld200Config &c)
    : TimePlotView(c.wave, c.wave.time_unit, c.wave.time_div, c.wave.ddu_div, false, false), cfg(c),
      driver(nullptr), slot(nullptr) {}

WaveForm::~WaveForm() {}

void WaveForm::setValues(JArgList *list) { TimePlotView::setValues(list); }

// initTimeView calls makeSettingLabels, which creates the two labels that compute() writes to, so
// the order can't be turned round.
void WaveForm::init(JWindow *parent, JArgList *args) {
  initTimeView(parent, args);
  compute();
}

void WaveForm::makeSettingLabels(JWindow *row) {
  driver = makeLabel(row, L"Driver 4", true);
  slot = makeLabel(row, L"Slot 16", true);
  for (JLabel *l : {driver, slot})
    l->addEventHandler(new MouseEventHandler<WaveForm>(this, &WaveForm::settingMouse, MOUSE_PRESSES));
}

void WaveForm::compute() {
  driver->wprintf("Driver %d", cfg.wave.driver + 1);
  slot->wprintf("Slot %d", cfg.wave.slot + 1);
  double step = 0;
  traces = WaveTraces(cfg, cfg.wave.slot, cfg.wave.driver, &step);
  // The step stays 0 if no waveform sets it, as may be so for an unused slot; the last period is
  // then kept, so that the cursors still have a usable one.
  if (step > 0) period = step;
  redraw();
}

void WaveForm::settingMouse(JWindow *w, MouseEvent *e) {
  int direction = 0;
  if (!e || !StepDirectionOf(*e, direction)) return;
  // Both labels share this handler, and whatever is not the driver label counts as the slot. At
  // the end of a range the value stays the same and nothing is computed.
  int32_t &value = w == driver ? cfg.wave.driver : cfg.wave.slot;
  int32_t before = value;
  StepValueBy(value, 0, w == driver ? NUM_VELD_DRIVER - 1 : NUM_VELD_SLOT - 1, 1, direction, e->modifiers, false);
  if (value == before) return;
  markModified();
  compute();
}
