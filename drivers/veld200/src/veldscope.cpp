/*
 * Shows the instrument's samples live as a trace over a shaded band and lets mouse presses on its
 * labels step the scope settings. While the scope is on, a timer calls readOnce, which fills the
 * sample buffer, replaces the traces and bands and redraws. The settings live in the tester's
 * configuration, so a step on a label and the next read share the same values. The labels must
 * exist before their texts are updated, which is why init builds the view first.
 */
#include <veld200/veldscope.h>
#include <veld200/veld200tester.h>
#include <tavik/jlabel.h>
#include <tavik/jrangebtn.h>
#include <algorithm>

namespace {
int const SCOPE_INTERVAL_MS = 75;
int const MOUSE_PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
} // namespace

VeldScope *MakeVeldScope(JWindow *parent, JArgList *args, Veld200Tester *tester) {
  VeldScope *s = new VeldScope(tester);
  s->init(parent, args);
  return s;
}

VeldScope::VeldScope(Veld200Tester *t)
    : TimePlotView(t->config.scope, t->config.scope.time_unit, t->config.scope.time_div, t->config.scope.ddu_div, true,
                   true),
      tester(t), samples(), slot(nullptr), coil(nullptr), delay(nullptr), decim(nullptr), requestNoted(false) {
  period = ScopeSamplePeriod(0);
  timer.setHandler(new TimerEventHandler<VeldScope>(this, &VeldScope::tick));
}

// The timer's handler points at this view, so no tick may come once its members go.
VeldScope::~VeldScope() { timer.stop(); }

void VeldScope::setValues(JArgList *list) { TimePlotView::setValues(list); }

void VeldScope::init(JWindow *parent, JArgList *args) {
  initTimeView(parent, args);
  updateSettingLabels();
  redraw();
}

void VeldScope::makeSettingLabels(JWindow *row) {
  slot = makeLabel(row, L"Slot 16", true);
  coil = makeLabel(row, L"Coil 8", true);
  delay = makeLabel(row, L"Delay 999.999mS", true);
  decim = makeLabel(row, L"Decimate 1,000", true);
  for (JLabel *l : {slot, coil, delay, decim})
    l->addEventHandler(new MouseEventHandler<VeldScope>(this, &VeldScope::settingMouse, MOUSE_PRESSES));
}

void VeldScope::updateSettingLabels() {
  ScopeSettings const &s = tester->config.scope;
  // Slot and coil are kept from 0 and shown from 1: slot 0 reads "Slot 1".
  slot->wprintf("Slot %d", s.slot + 1);
  coil->wprintf("Coil %d", s.coil + 1);
  delay->setText(ScopeDelayText(s.delay));
  decim->wprintf("Decimate %5D", s.decim);
}

void VeldScope::settingMouse(JWindow *w, MouseEvent *e) {
  int direction = 0;
  if (!e || !StepDirectionOf(*e, direction)) return;
  ScopeSettings &s = tester->config.scope;
  int32_t *value = w == slot ? &s.slot : w == coil ? &s.coil : w == delay ? &s.delay : w == decim ? &s.decim : nullptr;
  if (!value) return;
  int hi = w == slot ? NUM_VELD_SLOT - 1 : w == coil ? NUM_VELD_COIL - 1 : w == delay ? MAX_SCOPE_DELAY : MAX_SCOPE_DECIM;
  int32_t before = *value;
  StepValueBy(*value, 0, hi, 1, direction, e->modifiers, false);
  // A step against a limit changes nothing, so the configuration is not marked modified.
  if (*value == before) return;
  markModified();
  updateSettingLabels();
  // Slot, coil and delay take effect at the next read; the decimation rescales what is shown.
  if (w == decim) redraw();
}

void VeldScope::setScopeOn(bool on) {
  getTopLevel()->mprintf("Turn scope %s", on ? "ON" : "OFF");
  if (on) {
    // The note about a clamped count comes once for each switching on, not every 75 ms.
    requestNoted = false;
    timer.start(SCOPE_INTERVAL_MS);
  } else {
    timer.stop();
  }
}

void VeldScope::tick(JTimer *) { readOnce(); }

void VeldScope::readOnce() {
  ScopeSettings const &s = tester->config.scope;
  ScopeRequest request = ScopeRequestFor(s.num_sample);
  if (request.clamped && !requestNoted) {
    getTopLevel()->mprintf("Scope samples %d: %d read.", s.num_sample, request.count);
    requestNoted = true;
  }
  int n = tester->readScope(samples, request.count);
  // A failed read leaves the last trace and band in place.
  if (n < 0) {
    getTopLevel()->mprintf("Could not read scope!");
    return;
  }
  // The trace is built from the buffer, so its count may not pass the buffer's end.
  n = std::min(n, SCOPE_BUFFER_SAMPLES);
  traces.clear();
  bands.clear();
  PlotBand band;
  if (ScopeBand(tester->config, band)) {
    bands.push_back(band);
    period = ScopeSamplePeriod(s.decim);
    traces.push_back(ScopeTrace(samples, n, s.decim));
  }
  redraw();
}
