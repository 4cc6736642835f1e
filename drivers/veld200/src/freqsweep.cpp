// The "Freq Sweep" page: its controls, labels and drawing.
#include <veld200/freqsweep.h>
#include <veld200/veld200tester.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jrowpack.h>
#include <tavik/jscrollbar.h>
#include <algorithm>
#include <cmath>

namespace {

COLORREF const GREY = RGB(233, 233, 233);
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const BLACK = RGB(0, 0, 0);
COLORREF const RED = RGB(255, 0, 0);
int const MOUSE_PRESSES = Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
int const MAX_GRID_LINES = 2000;
// The initial texts that fix the labels' widths, in SweepLabel order.
wchar_t const *const SCALE_WIDTHS[5] = {L"1000 ddu/div", L"2000 Khz/div", L"Min 10,000 Hz", L"Max 10,000 Hz",
                                        L"Inc 10,000 Hz"};

} // namespace

FreqSweep *MakeFreqSweep(JWindow *parent, JArgList *args, Veld200Tester *tester) {
  FreqSweep *s = new FreqSweep(tester);
  s->init(parent, args);
  return s;
}

// The base class gets pointers to the cursors inside the tester's configuration, so the tester has
// to outlive the page.
FreqSweep::FreqSweep(Veld200Tester *t)
    : VeldPlotView(t->config.sweep.f_on, t->config.sweep.f_pos, t->config.sweep.v_on, t->config.sweep.v_pos, true),
      tester(t), settings(t->config.sweep), hpan(0), sweep(nullptr), null(nullptr), coils(), coilsTitle(nullptr),
      scaleLabels(), timesTitle(nullptr), voltsTitle(nullptr), times(nullptr), volts(nullptr) {}

FreqSweep::~FreqSweep() {}

void FreqSweep::setValues(JArgList *list) { VeldPlotView::setValues(list); }

// Both rows have to exist before updateLabels, which writes to their labels and buttons without
// checking for null. The plot has no vertical bar, as it pans only along the frequency.
void FreqSweep::init(JWindow *parent, JArgList *args) {
  initFrame(parent, args, false);
  JWindow *top = makeTopRows();
  JWindow *bottom = makeCursorRow();
  placeFrame(top, bottom);
  updateLabels();
  redraw();
}

JWindow *FreqSweep::makeTopRows() {
  JForm *top = MakeForm(this, &empty_arg_list);
  top->setDefaultOffset(3);
  JWindow *row = MakeRowPack(top, &empty_arg_list);
  JArgList sweepArgs;
  sweepArgs.add(WA_FIELD_WIDTH, 8);
  sweepArgs.add(WA_MODIFIED_ON_CHANGE, 0);
  sweep = MakeToggleButton(row, &sweepArgs, L"SWEEP");
  null = MakeToggleButton(row, &empty_arg_list, L"NULL");
  coilsTitle = MakeLabel(row, &empty_arg_list, L"Coils");
  coilsTitle->addEventHandler(new MouseEventHandler<FreqSweep>(this, &FreqSweep::labelMouse, MOUSE_PRESSES));
  for (int k = 0; k < NUM_VELD_COIL; ++k) {
    JArgList coilArgs;
    coilArgs.add(WA_FIELD_WIDTH, 2);
    coilArgs.add(WA_SET_COLOR, SweepCoilColour(k));
    // A name of one character counted from 1, so coil 0 is shown as 1; this holds for up to nine
    // coils.
    wchar_t name[2] = {static_cast<wchar_t>(L'1' + k), 0};
    coils[k] = MakeToggleButton(row, &coilArgs, name);
  }
  for (JToggleButton *t : {sweep, null})
    t->addEventHandler(new ToggleButtonHandler<FreqSweep>(this, &FreqSweep::toggled));
  for (JToggleButton *t : coils) t->addEventHandler(new ToggleButtonHandler<FreqSweep>(this, &FreqSweep::toggled));

  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 3);
  JWindow *grid = MakeGrid(top, &gridArgs);
  scaleLabels[SWEEP_LABEL_DDU] = makeLabel(grid, SCALE_WIDTHS[SWEEP_LABEL_DDU], true);
  scaleLabels[SWEEP_LABEL_HZ] = makeLabel(grid, SCALE_WIDTHS[SWEEP_LABEL_HZ], true);
  // The empty label fills the third column, so that the minimum, maximum and increment stand
  // together in the next row.
  MakeLabel(grid, &empty_arg_list, L"");
  for (SweepLabel l : {SWEEP_LABEL_MIN, SWEEP_LABEL_MAX, SWEEP_LABEL_INC})
    scaleLabels[l] = makeLabel(grid, SCALE_WIDTHS[l], true);
  // The handler is added once all five pointers are set, as the loop uses each of them.
  for (JLabel *l : scaleLabels)
    l->addEventHandler(new MouseEventHandler<FreqSweep>(this, &FreqSweep::labelMouse, MOUSE_PRESSES));
  top->attachForm(row, SIDE_LEFT, SIDE_TOP);
  top->attachForm(grid, SIDE_LEFT);
  top->attach(grid, SIDE_TOP, row);
  return top;
}

// The two titles also work as buttons: a left click on one switches its pair of cursors off.
JWindow *FreqSweep::makeCursorRow() {
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 4);
  JWindow *grid = MakeGrid(this, &gridArgs);
  timesTitle = MakeLabel(grid, &empty_arg_list, L"Times");
  times = makeLabel(grid, L"f1=xxxxxxx f2=xxxxxxx df=xxxxxxxx", false);
  voltsTitle = MakeLabel(grid, &empty_arg_list, L"Volts");
  volts = makeLabel(grid, L"v1=-8,182 v2=-8,182 dv=-16,383", false);
  for (JLabel *l : {timesTitle, voltsTitle})
    l->addEventHandler(new MouseEventHandler<FreqSweep>(this, &FreqSweep::labelMouse, MOUSE_PRESSES));
  return grid;
}

void FreqSweep::updateLabels() {
  scaleLabels[SWEEP_LABEL_DDU]->setText(SweepDduDivText(settings.ddu_div));
  scaleLabels[SWEEP_LABEL_HZ]->setText(SweepHzDivText(settings.hz_div));
  scaleLabels[SWEEP_LABEL_MIN]->setText(SweepMinText(settings));
  scaleLabels[SWEEP_LABEL_MAX]->setText(SweepMaxText(settings));
  scaleLabels[SWEEP_LABEL_INC]->setText(SweepIncText(settings));
  // A sweep is shown against a reference, so SWEEP can be pressed only once there is one. At first
  // that means taking a NULL.
  sweep->enableWindow(!reference.empty());
  for (int k = 0; k < NUM_VELD_COIL; ++k) coils[k]->setState(settings.trace_on[k], false, false);
  times->setText(SweepFrequencyCursorText(settings));
  volts->setText(SweepValueCursorText(settings));
}

// Controls

void FreqSweep::toggled(JWindow *w, ToggleButtonEvent *e) {
  // These two are toggle buttons that work like push buttons: going on runs the sweep, and the
  // button is then set off again. An event for going off matches no coil below and does nothing.
  if ((w == sweep || w == null) && e->state) {
    runSweep(w == null);
    static_cast<JToggleButton *>(w)->setState(false, false, false);
    return;
  }
  for (int k = 0; k < NUM_VELD_COIL; ++k) {
    if (w != coils[k]) continue;
    settings.trace_on[k] = e->state;
    markModified();
    redraw();
  }
}

void FreqSweep::labelMouse(JWindow *w, MouseEvent *e) {
  if (!e || !(e->kind & Event::MOUSE_PRESS)) return;
  bool left = (e->kind & Event::MOUSE_LEFT) != 0;
  if (w == coilsTitle || w == timesTitle || w == voltsTitle) {
    // Repeats are ignored, or a held button would switch the coils on and off in turn.
    if (!left || e->repeat > 0) return;
    if (w == coilsTitle) {
      // All the coils take the opposite of the first one's state. With coil 1 on and the others
      // off, a click switches them all off, and the next one switches them all on.
      bool on = !settings.trace_on[0];
      for (bool &t : settings.trace_on) t = on;
    } else {
      bool *which = w == timesTitle ? settings.f_on : settings.v_on;
      // Only the switches are cleared; the cursors' positions stay in the settings.
      which[0] = which[1] = false;
    }
    markModified();
    updateLabels();
    redraw();
    return;
  }
  for (int l = 0; l < 5; ++l) {
    if (w != scaleLabels[l]) continue;
    // A click that changes nothing, such as one at the end of a range, leaves the dialog
    // unmodified.
    if (!StepSweepLabel(settings, static_cast<SweepLabel>(l), LabelClick(*e))) return;
    // Some settings make the old reference useless for the next sweep. It has to be cleared before
    // updateLabels, which then disables SWEEP until a new reference is taken.
    if (DiscardsReference(static_cast<SweepLabel>(l))) reference.clear();
    markModified();
    updateLabels();
    redraw();
  }
}

// A sweep

void FreqSweep::runSweep(bool takeNull) {
  // The old traces go before the measurement, so that a drawing in the meantime can't show them as
  // the new result.
  traces.clear();
  std::vector<SweepPoint> points = measure();
  // The points just measured become the reference for a NULL, and also when the stored one is too
  // short to have a partner for each point.
  if (takeNull || reference.size() < points.size()) reference = points;
  traces = SweepTraces(points, reference);
  // After the first NULL this is what enables the SWEEP button.
  updateLabels();
  redraw();
}

// Drawing

SweepGeometry FreqSweep::geometry() const {
  int w = drawing ? drawing->width() : 0, h = drawing ? drawing->height() : 0;
  return SweepGeometry(textW, textH, w, h, SweepHzPerDivision(settings.hz_div), SweepDduPerDivision(settings.ddu_div),
                       hpan);
}

VeldPlotView::PlotBox FreqSweep::plotBox() const {
  SweepGeometry g = geometry();
  return PlotBox{g.left, g.right, g.top, g.bottom};
}

void FreqSweep::drawPlot(JDevContext &dc, int width, int height) {
  SweepGeometry g = geometry();
  dc.fillRect(DCRect(0, 0, width, height), GREY);
  dc.fillRect(DCRect(g.left, g.top, g.right - g.left + 1, g.bottom - g.top + 1), WHITE);
  drawGrid(dc, g);
  drawTraces(dc, g);
  // The bar's range depends on the highest frequency of the sweep and not on the traces, so the
  // view can be panned before anything has been measured.
  setBar(hbar, SweepPanRange(g, SweepFrequency(settings.max_index)), hpan);
}

void FreqSweep::drawGrid(JDevContext &dc, SweepGeometry const &g) {
  dc.setFont(DEFAULT_FIXED_FONT);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(BLACK);
  double hz = g.hzPerDivision;
  // The grid lines are whole multiples of the division and move with the pan. With 1500 to 9500 Hz
  // in view at 1000 Hz a division, n runs from 1 to 10, and the lines at 1000 and 10000 Hz are
  // then skipped because they fall outside the plot.
  double first = std::floor(g.frequencyAt(g.left) / hz), last = std::ceil(g.frequencyAt(g.right) / hz);
  dc.setAlign(ALIGN_CENTER, ALIGN_TOP);
  // The limit keeps a very small division over a wide view from running through an enormous number
  // of lines.
  for (double n = first; n <= last && n - first < MAX_GRID_LINES; ++n) {
    int x = PlotPixel(g.x(n * hz));
    if (x < g.left || x > g.right) continue;
    // A line that falls on the plot's edge gets its number but no dots, since the solid edge is
    // drawn there below.
    if (x > g.left && x < g.right) {
      dc.setPen(BLACK, PS_DOT, 1);
      dc.drawLine(x, g.top, x, g.bottom);
    }
    // The position is in Hz and the number in KHz: the second line at 2500 Hz a division reads 5.
    dc.wprintf(x, g.bottom + 2, "%g", n * hz / 1000);
  }
  dc.wprintf((g.left + g.right) / 2, g.bottom + 2 + textH + 2, "Freq in KHz");
  dc.setPen(BLACK, PS_SOLID, 1);
  dc.drawLine(g.left, g.top, g.left, g.bottom);
  dc.drawLine(g.right, g.top, g.right, g.bottom);
  dc.setAlign(ALIGN_RIGHT, ALIGN_CENTER);
  // Zero lies one division above the bottom, with nine divisions over it: at 1000 units a division
  // the scale runs from -1000 to 9000. The zero line is solid and twice as thick.
  for (int n = -1; n <= 9; ++n) {
    int y = PlotPixel(g.y(n * g.unitsPerDivision));
    bool edge = n == -1 || n == 9;
    dc.setPen(BLACK, n == 0 || edge ? PS_SOLID : PS_DOT, n == 0 ? 2 : 1);
    dc.drawLine(g.left, y, g.right, y);
    dc.wprintf(g.left - textH / 4, y, "%g", n * g.unitsPerDivision);
  }
}

void FreqSweep::drawTraces(JDevContext &dc, SweepGeometry const &g) {
  dc.setClipRect(DCRect(g.left, g.top, g.right - g.left + 1, g.bottom - g.top + 1));
  // There are no traces before the first sweep, so the loop is bounded by their number as well as
  // by the number of coils.
  for (int k = 0; k < NUM_VELD_COIL && k < static_cast<int>(traces.size()); ++k) {
    PlotTrace const &t = traces[k];
    // A coil that is switched off keeps its trace and can be shown again without a new sweep.
    // Fewer than two points make no line.
    if (!settings.trace_on[k] || t.points.size() < 2) continue;
    std::vector<JPOINT> line;
    std::vector<COLORREF> colours;
    for (size_t i = 0; i < t.points.size(); ++i) {
      line.push_back(JPOINT(PlotPixel(g.x(t.points[i].x)), PlotPixel(g.y(t.points[i].y))));
      // Each colour belongs to the segment that ends on this point, so the first point adds none
      // and the list is one shorter than the points.
      if (i > 0) colours.push_back(IsOverRange(t.points[i].y) ? RED : t.colour);
    }
    dc.drawLines(line.data(), static_cast<int>(line.size()), colours.data());
  }
  dc.clearClipRect();
}

void FreqSweep::drawOverlay(JDevContext &dc) {
  // A moved cursor may redraw the overlay alone, without going through updateLabels, so the cursor
  // texts are renewed here as well.
  times->setText(SweepFrequencyCursorText(settings));
  volts->setText(SweepValueCursorText(settings));
  drawCursors(dc, settings.f_colour, settings.v_colour);
}

// The direction is ignored because the page has just the horizontal bar. The pan is the bar's
// position with its sign reversed.
void FreqSweep::scrolled(bool, int position) {
  hpan = -position;
  redraw();
}
