// The time plots' labels and what the mouse does on the plot: cursors picked,
// placed, dragged and removed, and the plot panned by the right button.
#include <veld200/veldplotview.h>
#include <tavik/jdesktop.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jscrollbar.h>
#include <algorithm>
#include <cmath>

namespace {

int const MOUSE_PRESS_RELEASE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                                Event::MOUSE_RIGHT;
// The initial texts that fix the cursor labels' widths.
wchar_t const *const CURSOR_WIDTHS[8] = {L"t1=xxxxxxx", L"t2=xxxxxxx", L"dt=xxxxxxx", L"Freq=xxxxxxxxx",
                                         L"v1=-8,182",  L"v2=-8,182",  L"dv=-16,383", L"Vrms=0000.0000"};
unsigned const ERROR_BEEP = 16;

} // namespace

// The frame comes first because it measures the text and creates the drawing window. The derived
// page then puts its own labels at the front of the row, before the two scale labels, and
// placeFrame needs both the row and the grid. Of the eight cursor labels only t1 and t2 repeat
// while a button is held, as only they can be stepped.
void TimePlotView::initTimeView(JWindow *parent, JArgList *args) {
  initFrame(parent, args, true);
  JWindow *row = MakeRowPack(this, &empty_arg_list);
  makeSettingLabels(row);
  timeDiv = makeLabel(row, L"500 uS/div", true);
  dduDiv = makeLabel(row, L"2000 ddu/div", true);
  for (JLabel *l : {timeDiv, dduDiv})
    l->addEventHandler(new MouseEventHandler<TimePlotView>(this, &TimePlotView::scaleLabelMouse, MOUSE_PRESS_RELEASE));
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *grid = MakeGrid(this, &gridArgs);
  for (int i = 0; i < 8; ++i) {
    cursorLabels[i] = makeLabel(grid, CURSOR_WIDTHS[i], i < 2);
    cursorLabels[i]->addEventHandler(
        new MouseEventHandler<TimePlotView>(this, &TimePlotView::cursorLabelMouse, MOUSE_PRESS_RELEASE));
  }
  placeFrame(row, grid);
  updateScaleLabels();
  updateCursorLabels();
}

void TimePlotView::updateScaleLabels() {
  timeDiv->setText(TimeDivText(unit, timeIndex));
  dduDiv->setText(DduDivText(dduIndex));
}

// Runs with every drawing of the overlay, so the labels follow a cursor while it is dragged. The
// two arrays here must keep the order of CURSOR_WIDTHS.
void TimePlotView::updateCursorLabels() {
  TimeCursorTexts t = TimeCursorLabels(cur, unit);
  ValueCursorTexts v = ValueCursorLabels(cur);
  JString vrms;
  // The value is measured on the first trace between the two time cursors; otherwise the text
  // stays empty and clears the label.
  if (cur.t_on[0] && cur.t_on[1] && !traces.empty()) vrms = VrmsText(traces[0], cur.t_pos[0], cur.t_pos[1]);
  JString const texts[8] = {t.t1, t.t2, t.dt, t.freq, v.v1, v.v2, v.dv, vrms};
  COLORREF const colours[8] = {cur.t_colour[0], cur.t_colour[1], RGB(0, 0, 0), RGB(0, 0, 0),
                               cur.v_colour[0], cur.v_colour[1], RGB(0, 0, 0), RGB(0, 0, 0)};
  for (int i = 0; i < 8; ++i) {
    // A resize can cause a drawing before the labels have been made, and their pointers are null
    // until then.
    if (!cursorLabels[i]) continue;
    cursorLabels[i]->setForeground(colours[i]);
    cursorLabels[i]->setText(texts[i]);
  }
}

// The labels

void TimePlotView::scaleLabelMouse(JWindow *w, MouseEvent *e) {
  if (!e || !(e->kind & Event::MOUSE_PRESS)) return;
  CellClick click = LabelClick(*e);
  if (w == timeDiv) {
    // No step was made, either because the scale is at its end or because the button has no step
    // here. Stopping the repeat keeps a held button from beeping on and on.
    if (!StepTimeDivision(unit, timeIndex, click)) {
      if (click.button != CellClick::MIDDLE) Beep(ERROR_BEEP);
      JLabel::stopRepeat();
      return;
    }
  } else if (w == dduDiv) {
    // The index is held between 0 and NUM_DDU_DIV - 1. Comparing with the old value keeps a click
    // at either end from marking the dialog as modified.
    int32_t before = dduIndex;
    StepValueBy(dduIndex, 0, NUM_DDU_DIV - 1, 1, click.direction(), click.modifiers, false);
    if (dduIndex == before) return;
  } else {
    return;
  }
  markModified();
  updateScaleLabels();
  redraw();
}

void TimePlotView::cursorLabelMouse(JWindow *w, MouseEvent *e) {
  if (!e || !(e->kind & Event::MOUSE_PRESS)) return;
  for (int i = 0; i < 2; ++i) {
    if (w != cursorLabels[i]) continue;
    // The sample period is handed over as the measure for the step. The traces don't change, so
    // drawing the overlay again is enough.
    if (!StepTimeCursor(cur.t_pos[i], period, LabelClick(*e))) return;
    markModified();
    redrawOverlay();
  }
}

// The right button pans the plot.

void TimePlotView::rightMouse(MouseEvent const &e) {
  POINT at = {e.point.x, e.point.y};
  if ((e.kind & Event::MOUSE_PRESS) != 0) {
    // A drag is reckoned from the pans at the press and not from the last move, so a mouse that
    // overshoots the limit and comes back finds the view where it was.
    panFrom = at;
    panStartH = hpan;
    panStartV = vpan;
  } else if ((e.kind & Event::MOUSE_DRAG) != 0) {
    pan(at);
  }
}

void TimePlotView::pan(POINT at) {
  // A scroll bar's position is the pan with its sign reversed, so the limits swap as well: a bar
  // from -100 to 300 allows pans from -300 to 100. Without a bar the pan is not limited.
  auto within = [](int pan, JScrollBar *bar) {
    if (!bar) return pan;
    return std::max(-bar->getMaxPos(), std::min(-bar->getMinVal(), pan));
  };
  hpan = within(panStartH + (at.x - panFrom.x), hbar);
  vpan = within(panStartV + (at.y - panFrom.y), vbar);
  markModified();
  redraw();
}

void TimePlotView::scrolled(bool vertical, int position) {
  (vertical ? vpan : hpan) = -position;
  redraw();
}
