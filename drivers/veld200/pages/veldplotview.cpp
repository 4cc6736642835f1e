// The plot frame and the drawing of the time plots.
#include <veld200/veldplotview.h>
#include <veld200/virtexmemory.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jlabel.h>
#include <tavik/jscrollbar.h>
#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

COLORREF const GREY = RGB(233, 233, 233);
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const BLACK = RGB(0, 0, 0);
COLORREF const RED = RGB(255, 0, 0);
COLORREF const GREEN = RGB(0, 255, 0);
int const REPEAT_DELAY = 500, REPEAT_INTERVAL = 30;

} // namespace

// The frame

VeldPlotView::VeldPlotView(bool *aOn, double *aPos, bool *vOn, double *vPos, bool inside)
    : frame(nullptr), drawing(nullptr), hbar(nullptr), vbar(nullptr), textW(0), textH(0), acrossOn(aOn),
      valueOn(vOn), acrossPos(aPos), valuePos(vPos), insideFirst(inside), picked(PICK_NONE), pickedIndex(0) {}

VeldPlotView::~VeldPlotView() {}

void VeldPlotView::setValues(JArgList *list) { JForm::setValues(list); }

// Builds the bordered frame with the drawing window and its scroll bars. It has to run before
// placeFrame, which attaches the frame, and before the first drawing, which needs the text size
// measured here.
void VeldPlotView::initFrame(JWindow *parent, JArgList *args, bool verticalBar) {
  JForm::init(parent, args);
  setDefaultOffset(5);
  JDisplayInfo measure;
  measure.setFont(DEFAULT_FIXED_FONT);
  // The size of a typical scale number in the fixed font; the geometry leaves the margins around
  // the plot according to it.
  measure.stringExtent(L"1000.0", &textW, &textH);

  JArgList frameArgs;
  frameArgs.add(WA_BORDERWIDTH, 1);
  frame = MakeForm(this, &frameArgs);
  frame->setDefaultOffset(0);
  drawing = MakeWindow(frame, &empty_arg_list);
  drawing->addEventHandler(new ExposeEventHandler<VeldPlotView>(this, &VeldPlotView::exposeHandler));
  drawing->addEventHandler(new ResizeEventHandler<VeldPlotView>(this, &VeldPlotView::resizeHandler));
  drawing->addEventHandler(new MouseEventHandler<VeldPlotView>(
      this, &VeldPlotView::plotMouseHandler,
      Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
          Event::MOUSE_RIGHT));
  JArgList horizontal;
  horizontal.add(WA_ORIENTATION, 0);
  hbar = MakeScrollBar(frame, &horizontal);
  hbar->addEventHandler(new ScrollBarHandler<VeldPlotView>(this, &VeldPlotView::scrollHandler));
  frame->attachForm(hbar, SIDE_LEFT, SIDE_BOTTOM);
  frame->attachForm(drawing, SIDE_LEFT, SIDE_TOP);
  // The drawing ends at the horizontal bar instead of the frame's edge, so the two never overlap.
  // With a vertical bar, the drawing and the horizontal bar both end at its left side, which
  // leaves the corner between the bars empty.
  frame->attach(drawing, SIDE_BOTTOM, hbar);
  if (verticalBar) {
    JArgList vertical;
    vertical.add(WA_ORIENTATION, 1);
    vbar = MakeScrollBar(frame, &vertical);
    vbar->addEventHandler(new ScrollBarHandler<VeldPlotView>(this, &VeldPlotView::scrollHandler));
    frame->attachForm(vbar, SIDE_RIGHT, SIDE_TOP);
    frame->attach(vbar, SIDE_BOTTOM, hbar);
    frame->attach(drawing, SIDE_RIGHT, vbar);
    frame->attach(hbar, SIDE_RIGHT, vbar);
  } else {
    // With no vertical bar, the drawing and the horizontal bar run to the frame's right edge.
    frame->attachForm(drawing, SIDE_RIGHT);
    frame->attachForm(hbar, SIDE_RIGHT);
  }
}

// The two rows keep to the top and bottom edges, and the frame takes the height left between them,
// so a larger window goes to the plot.
void VeldPlotView::placeFrame(JWindow *top, JWindow *bottom) {
  attachForm(top, SIDE_LEFT, SIDE_TOP);
  attachForm(bottom, SIDE_LEFT, SIDE_BOTTOM);
  attachForm(frame, SIDE_LEFT, SIDE_RIGHT);
  attach(frame, SIDE_TOP, top);
  attach(frame, SIDE_BOTTOM, bottom);
}

// The field is as wide as the initial text has characters, so that text should be the longest one
// the label will show. With steps, a held button repeats.
JLabel *VeldPlotView::makeLabel(JWindow *parent, wchar_t const *initial, bool steps) {
  JArgList args;
  args.add(WA_BACKGROUND, WHITE);
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_FIELD_WIDTH, static_cast<int>(wcslen(initial)));
  JLabel *l = MakeLabel(parent, &args, initial);
  if (steps) l->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  return l;
}

// The mark goes to the top-level window, so a moved cursor or a panned view counts as a change of
// the whole dialog.
void VeldPlotView::markModified() { getTopLevel()->setIsModified(true); }

// The bar runs opposite to the pan: a view panned by -40 pixels puts it at position 40. The bar
// may be null, as for a plot without a vertical one.
void VeldPlotView::setBar(JScrollBar *bar, ScrollRange const &r, int pan) {
  if (!bar) return;
  bar->setRange(r.minimum, r.maximum);
  bar->setPageSize(r.page);
  bar->setCurVal(-pan, false);
}

// Drawing

void VeldPlotView::redraw() {
  if (!drawing) return;
  // A window not yet laid out may have no size; the bitmaps still get at least one pixel each way.
  int w = std::max(drawing->width(), 1), h = std::max(drawing->height(), 1);
  // picture holds the plot without the overlay, and shown holds the same plot with the cursors on
  // top. They are made anew together, so that one can be copied onto the other without a
  // difference in size.
  if (!picture || picture->width() != w || picture->height() != h) {
    picture.reset(new JMemDC(w, h));
    shown.reset(new JMemDC(w, h));
  }
  drawPlot(*picture, w, h);
  showPicture();
}

// Moving a cursor leaves the plot as it is, so the stored picture is used again instead of drawing
// every trace. If there is none yet, everything is drawn.
void VeldPlotView::redrawOverlay() {
  if (!picture) {
    redraw();
    return;
  }
  showPicture();
}

void VeldPlotView::showPicture() {
  // Copying the whole picture wipes out the cursors of the last time, so the overlay has to be
  // drawn after it.
  picture->copy(*shown, 0, 0);
  drawOverlay(*shown);
  // While the window is hidden only the bitmaps are brought up to date; the next expose event
  // copies them to the screen.
  if (drawing->getWindow() && IsWindowVisible(drawing->getWindow())) shown->copy(drawing, 0, 0);
}

void VeldPlotView::exposeHandler(JWindow *, ExposeEvent *e) {
  e->endPaint();
  // An expose normally costs a single copy. The plot is drawn again only if there is no bitmap yet
  // or the window has changed its size.
  if (!shown || shown->width() != drawing->width() || shown->height() != drawing->height())
    redraw();
  else
    shown->copy(drawing, 0, 0);
}

void VeldPlotView::resizeHandler(JWindow *, ResizeEvent *) { redraw(); }

void VeldPlotView::scrollHandler(JWindow *, ScrollBarEvent *e) {
  // Events that don't come from the control itself are dropped. scrolled() redraws and a redraw
  // sets the bars, so answering those events could go round in a circle.
  if (e && e->fromControl) scrolled(e->orientation == 1, e->position);
}

// The time plots

TimePlotView::TimePlotView(Veld200Cursors &cursors, int32_t &timeUnit, int32_t &timeDivision, int32_t &dduDivision,
                           bool inside, bool clip)
    : VeldPlotView(cursors.t_on, cursors.t_pos, cursors.v_on, cursors.v_pos, inside), period(1.0 / VIRTEX_CLOCK_FREQ),
      cur(cursors), unit(timeUnit), timeIndex(timeDivision), dduIndex(dduDivision), overRangeByClip(clip), hpan(0),
      vpan(0), panFrom(POINT{0, 0}), panStartH(0), panStartV(0), timeDiv(nullptr), dduDiv(nullptr), cursorLabels() {}

TimePlotView::~TimePlotView() {}

VeldPlotView::PlotBox TimePlotView::plotBox() const {
  TimePlotGeometry g = geometry();
  return PlotBox{g.left, g.right, g.top, g.bottom};
}

// Worked out anew on each call from the window's size, the scales and the pans, so there is no
// stored geometry to go stale. Before the drawing window exists, the size counts as 0.
TimePlotGeometry TimePlotView::geometry() const {
  int w = drawing ? drawing->width() : 0, h = drawing ? drawing->height() : 0;
  return TimePlotGeometry(textW, textH, w, h, SecondsPerDivision(unit, timeIndex), DduPerDivision(dduIndex), hpan,
                          vpan);
}

// The order counts, since each step paints over the one before: grey surround, white plot,
// coloured bands, grid, traces. The bars are set last, when the extent of the view is known.
void TimePlotView::drawPlot(JDevContext &dc, int width, int height) {
  TimePlotGeometry g = geometry();
  dc.fillRect(DCRect(0, 0, width, height), GREY);
  // The right and bottom edges belong to the plot, hence one pixel more than the difference.
  dc.fillRect(DCRect(g.left, g.top, g.width() + 1, g.height() + 1), WHITE);
  for (PlotBand const &b : bands) {
    int x0 = PlotPixel(g.x(b.start)), x1 = PlotPixel(g.x(b.end));
    // No clip is set yet, so a band is cut to the plot by hand. Its end is exclusive and may
    // therefore be one past the right edge; a band wholly outside ends up with no width and is
    // skipped.
    x0 = std::max(x0, g.left);
    x1 = std::min(x1, g.right + 1);
    if (x1 > x0) dc.fillRect(DCRect(x0, g.top, x1 - x0, g.height() + 1), b.colour);
  }
  drawGrid(dc, g);
  drawTraces(dc, g);
  setBars(g);
}

void TimePlotView::drawGrid(JDevContext &dc, TimePlotGeometry const &g) {
  dc.setFont(DEFAULT_FIXED_FONT);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(BLACK);
  int perDiv = TimePerDivision(timeIndex), ddu = DduPerDivision(dduIndex);
  dc.setAlign(ALIGN_CENTER, ALIGN_TOP);
  // Twenty divisions have 21 lines, of which the first and the last are the solid edges. At 50 a
  // division the numbers run from 0 to 1000.
  for (int i = 0; i <= 20; ++i) {
    int x = g.gridX(i);
    dc.setPen(BLACK, i == 0 || i == 20 ? PS_SOLID : PS_DOT, 1);
    dc.drawLine(x, g.top, x, g.bottom);
    dc.wprintf(x, g.bottom + 2, "%d", i * perDiv);
  }
  dc.setAlign(ALIGN_RIGHT, ALIGN_CENTER);
  // The values count down from the top: at 2000 units a division from 10000 through 0 in the
  // middle to -10000.
  for (int k = 0; k <= 10; ++k) {
    int y = g.gridY(k);
    dc.setPen(BLACK, k == 0 || k == 10 ? PS_SOLID : PS_DOT, 1);
    dc.drawLine(g.left, y, g.right, y);
    dc.wprintf(g.left - textH / 4, y, "%d", (5 - k) * ddu);
  }
}

void TimePlotView::drawTraces(JDevContext &dc, TimePlotGeometry const &g) {
  DCRect plot(g.left, g.top, g.width() + 1, g.height() + 1);
  auto draw = [&](PlotTrace const &t, bool allRed) {
    // A single point makes no line, so it is shown as one pixel.
    if (t.points.size() < 2 && !t.points.empty()) {
      dc.setPixel(PlotPixel(g.x(t.points[0].x)), PlotPixel(g.y(t.points[0].y)), allRed ? RED : t.colour);
      return;
    }
    std::vector<JPOINT> line;
    std::vector<COLORREF> colours;
    line.reserve(t.points.size());
    for (size_t i = 0; i < t.points.size(); ++i) {
      line.push_back(JPOINT(PlotPixel(g.x(t.points[i].x)), PlotPixel(g.y(t.points[i].y))));
      // There is one colour fewer than there are points, as each belongs to the segment that ends
      // on its point. A segment is therefore red when its end is out of range, whatever its start
      // is.
      if (i > 0) colours.push_back(allRed || (!overRangeByClip && IsOverRange(t.points[i].y)) ? RED : t.colour);
    }
    dc.setPen(t.colour, t.style, t.width);
    // Colours for each segment are needed unless the over-range parts are marked by the clip; then
    // the first pass draws with the pen alone.
    if (allRed || !overRangeByClip)
      dc.drawLines(line.data(), static_cast<int>(line.size()), colours.data());
    else
      dc.drawLines(line.data(), static_cast<int>(line.size()));
  };
  // Points may lie outside the view after a pan or a change of scale; the clip keeps their lines
  // out of the margins.
  dc.setClipRect(plot);
  for (PlotTrace const &t : traces) draw(t, false);
  if (overRangeByClip) {
    // Everything beyond the converter's ends again in red: the band between
    // the two lines (2 pixels inside each) is kept out of the clip.
    int high = PlotPixel(g.y(PLOT_OVER_HIGH)) + 2, low = PlotPixel(g.y(PLOT_OVER_LOW)) - 2;
    // Pixels count downwards, so the upper limit has the smaller number. On a very coarse scale
    // the two lines can come so close that no band is left between them, and then nothing is
    // excluded.
    if (low > high) dc.excludeClipRect(DCRect(g.left, high, g.width() + 1, low - high));
    for (PlotTrace const &t : traces) draw(t, true);
  }
  // The same bitmap is used for the next drawing, which has to reach the margins again.
  dc.clearClipRect();
}

void TimePlotView::setBars(TimePlotGeometry const &g) {
  setBar(vbar, VerticalPanRange(g), vpan);
  // The span is the furthest point of the traces in pixels: a trace of 1 mS at 500000 pixels a
  // second is 500 pixels long. Without traces it stays 0.
  double span = 0;
  for (PlotTrace const &t : traces)
    for (PlotPoint const &p : t.points) span = std::max(span, p.x * g.pxPerSecond);
  setBar(hbar, HorizontalPanRange(g.width(), span), hpan);
}

void TimePlotView::drawOverlay(JDevContext &dc) {
  updateCursorLabels();
  TimePlotGeometry g = geometry();
  dc.setFont(DEFAULT_FIXED_FONT);
  dc.setBkMode(TRANSPARENT);
  // The zero line moves with the vertical pan, unlike the grid's numbers, and is left out once it
  // has been panned off the plot. The cursors come after it and so lie on top.
  int zero = g.zero + g.vpan;
  if (g.holdsY(zero)) {
    dc.setPen(GREEN, PS_DOT, 1);
    dc.drawLine(g.left, zero, g.right, zero);
    dc.setTextColor(BLACK);
    dc.setAlign(ALIGN_LEFT, ALIGN_CENTER);
    dc.textOut(g.right + 2, zero, JString(L"0"));
  }
  drawCursors(dc, cur.t_colour, cur.v_colour);
}
