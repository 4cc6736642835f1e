/*
 * Shows a count and a position for each encoder and lets the mouse adjust both. The count shown is
 * the raw count less the row's null count, and the position is that difference divided by the
 * row's scale. Clicks change only these two values, which setData applies to each new reading. The
 * window must be initialised before its labels are made, as MakeEncoderPanel does.
 */
#include <basislib/encoderpanel.h>
#include <basislib/dataset.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jevent.h>
#include <tavik/jexception.h>
#include <tavik/jlabel.h>

namespace encoder {

namespace {
double const EPSILON = 1e-9; // positions are shown to 0.001; this hides the sums' rounding
}

// The factors multiply, so Shift and Control together give 1000 times the smallest step.
double Step(bool shift, bool control) {
  double step = MIN_POSITION;
  if (shift) step *= 10;
  if (control) step *= 100;
  return step;
}

// A value outside the range goes to the nearer end, whatever the button. Inside it, button 0 steps
// up and button 1 down, and a step that would pass one end lands on the other. EPSILON lets a step
// that reaches an end exactly stay there, where rounding in the sums would otherwise make it wrap.
double StepPosition(double q, double step, int button) {
  if (q < MIN_POSITION - EPSILON) return MIN_POSITION;
  if (q > MAX_POSITION + EPSILON) return MAX_POSITION;
  switch (button) {
  case 0: return step > MAX_POSITION - q + EPSILON ? MIN_POSITION : q + step;
  case 1: return step > q - MIN_POSITION + EPSILON ? MAX_POSITION : q - step;
  default: return MIN_POSITION;
  }
}

} // namespace encoder

namespace {
int const POSITION_REPEAT_DELAY = 500;
int const POSITION_REPEAT_INTERVAL = 30;
int const PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
wchar_t const COUNT_TIP[] = L"Encoder Count:\n    MB - Null encoder";
wchar_t const POSITION_TIP[] = L"Encoder Position:\n    LB/RB            - Increment by 0.001\n"
                               L"    Shift+LB/RB      - Increment by 0.010\n"
                               L"    Ctrl+LB/RB       - Increment by 0.100\n"
                               L"    Ctrl+Shift+LB/RB - Increment by 1.000";
} // namespace

EncoderPanel::EncoderPanel(AcqPanel *p, int d, int n) : panel(p), dset(d), num_encoders(n) {}

EncoderPanel *MakeEncoderPanel(JWindow *parent, JArgList *args, AcqPanel *panel, int dset, int numEncoders) {
  EncoderPanel *e = new EncoderPanel(panel, dset, numEncoders);
  JArgList list = args ? *args : JArgList();
  list.add(WA_MARGIN_WIDTH, 2);
  list.add(WA_OUTER_MARGINS, false);
  list.add(WA_NUM_GRID_COL, 3);
  e->init(parent, &list);
  e->makeButtons();
  e->setDset(dset);
  // A readout made into a window already shown gets no show notice of its own.
  e->activate(IsWindowVisible(e->getWindow()) != 0);
  return e;
}

void EncoderPanel::makeButtons() {
  JArgList value;
  value.add(WA_FONT, DEFAULT_FIXED_FONT);
  value.add(WA_BACKGROUND, RGB(255, 255, 255));
  value.add(WA_FOREGROUND, RGB(0, 0, 0));
  value.add(WA_SHADOW_STYLE, 10);
  for (int i = 0; i < num_encoders; ++i) {
    EncoderRow &r = rows.add(EncoderRow());
    r.number = i;
    JString name;
    name.set("ENC %d", i + 1);
    r.name = MakeLabel(this, nullptr, name);
    r.count = MakeLabel(this, &value, L"", count_width);
    r.count->setToolTipText(JString(COUNT_TIP));
    r.count->addEventHandler(new MouseEventHandler<EncoderPanel>(this, &EncoderPanel::countMouseHandler, PRESSES));
    r.position = MakeLabel(this, &value, L"", position_width);
    r.position->setToolTipText(JString(POSITION_TIP));
    r.position->setDelay(POSITION_REPEAT_DELAY, POSITION_REPEAT_INTERVAL);
    r.position->addEventHandler(
        new MouseEventHandler<EncoderPanel>(this, &EncoderPanel::positionMouseHandler, PRESSES));
  }
}

void EncoderPanel::showHandler(bool shown) {
  JRowCol::showHandler(shown);
  activate(shown);
}

bool EncoderPanel::getEncoder(int i, int &count) {
  return data_set && data_set->getEncoder(rows[i].group, rows[i].number, count);
}

void EncoderPanel::setData() {
  for (int i = 0; i < rows.getCount(); ++i) {
    int c;
    // An encoder without a reading keeps the text it last showed.
    if (!getEncoder(i, c)) continue;
    EncoderRow &r = rows[i];
    r.count->wprintf("%*D", count_width, c - r.null_count);
    r.position->wprintf("%*.3f", position_width, (c - r.null_count) / r.scale);
  }
}

// All rows share the same handlers, so the clicked label is what tells the row; -1 means it
// belongs to none.
int EncoderPanel::rowOf(JWindow *label, bool countLabel) const {
  for (int i = 0; i < rows.getCount(); ++i)
    if ((countLabel ? rows[i].count : rows[i].position) == label) return i;
  return -1;
}

void EncoderPanel::countMouseHandler(JWindow *w, MouseEvent *e) {
  int i = rowOf(w, true);
  int c;
  if (i < 0 || !(e->kind & Event::MOUSE_MIDDLE) || !getEncoder(i, c)) return;
  // The present count becomes the zero point. The scale is kept, so later positions are measured
  // from here with the same counts per unit.
  rows[i].null_count = c;
  setData();
}

void EncoderPanel::positionMouseHandler(JWindow *w, MouseEvent *e) {
  int i = rowOf(w, false);
  int c;
  if (i < 0 || !getEncoder(i, c)) return;
  EncoderRow &r = rows[i];
  int n = c - r.null_count;
  // At the null point the position is 0 for every scale, so no scale could give the wanted value.
  if (n == 0) {
    WarnBox(ERRCODE(2, 1000), "Cannot set position at the null point.");
    return;
  }
  int button = (e->kind & Event::MOUSE_LEFT) ? 0 : (e->kind & Event::MOUSE_RIGHT) ? 1 : 2;
  double q = encoder::StepPosition(n / r.scale, encoder::Step(e->isShifted(), e->isControl()), button);
  // The position is not stored; the scale is changed so that the present count gives it. With n
  // 2000 and scale 1000 the position is 2.000; one step up of 0.001 makes it 2.001 and the scale
  // about 999.5. A negative position first goes to MIN_POSITION, which turns the sign of the
  // scale.
  r.scale = n / q;
  r.position->wprintf("%*.3f", position_width, q);
}
