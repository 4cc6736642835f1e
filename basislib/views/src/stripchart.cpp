/*
 * Shows one channel's trace as a vertical strip, later samples higher up, with a movable cursor
 * band laid over it. Drawing reads the mapping `map`, the row `cursorRow` and the half height
 * `cursorHalf`, so a method that shifts the picture changes these first and only then scrolls or
 * repaints. Each redraw, whether of the whole window or of a few rows, reduces just the samples
 * behind those rows to a polyline. Mouse input in the data window is turned into samples through
 * `map` and handed to the data set as a scroll, zoom or pan request; scrollTo and panStrips are
 * what move the strip itself.
 */
#include <basislib/currentscreen.h>
#include <basislib/stripchart.h>
#include <basislib/systemoptions.h>
#include <basislib/viewattrs.h>
#include <tavik/jdevcontext.h>
#include <tavik/jlabel.h>
#include <algorithm>
#include <vector>
#include "viewsupport.h"

namespace {
COLORREF const RED = RGB(255, 0, 0);
COLORREF const DUMP_LINE_COLOR = 65793;
// The viewport's vertical extent of a window drawn on the screen.
int const VIEWPORT_EXT_Y = 1;
// Strips of fewer samples a row, or fewer in all, are drawn from the points alone.
int const STRIP_SUMMARY_SAMPLES_A_ROW = 128;
int const STRIP_SUMMARY_SAMPLES = 1 << 16;

// The rows of r that s does not cover (at most two pieces), clipped to r.
int RowsNotCovered(DCRect const &r, DCRect const &s, DCRect out[2]) {
  // Ends are exclusive, and min and max keep both pieces inside r even when s lies wholly above or
  // below it. With r over rows 100 to 119 and s over rows 105 to 124, the single piece is rows 100
  // to 104.
  int n = 0;
  int rTop = r.y, rEnd = r.y + r.height, sTop = s.y, sEnd = s.y + s.height;
  if (sTop > rTop) out[n++] = DCRect(r.x, rTop, r.width, std::min(sTop, rEnd) - rTop);
  if (sEnd < rEnd) {
    int from = std::max(sEnd, rTop);
    out[n++] = DCRect(r.x, from, r.width, rEnd - from);
  }
  return n;
}

// An end at or above top gives height 0, which moveStrip tests before it scrolls.
DCRect RowsBetween(int width, int top, int end) { return DCRect(0, top, width, end > top ? end - top : 0); }
} // namespace

void DrawStripTrace(JDevContext &dc, DataSet const &ds, Channel const &chan, int axis, StripMapping const &m, int a,
                    int b, COLORREF color) {
  // While live, acq_count may exceed the buffer's size; the wrap flag in src then takes every
  // index modulo that size. Otherwise the number of stored points is the limit.
  int limit = ds.is_live ? ds.acq_count : chan.numPoint();
  int s1 = 0, s2 = 0;
  // The point count is tested first so that nothing below indexes an empty buffer or wraps by a
  // size of 0. A range of fewer than two samples is refused as well, since it makes no line.
  if (chan.numPoint() == 0 || !StripSampleRange(m, a, b, limit, s1, s2)) return;
  StripTraceSource src = {chan.points.items, chan.numPoint(), ds.is_live, chan.rotation, chan.bal, axis};
  // Room for three points a row: the row's first sample, its least and its largest. At 33 samples
  // a row, samples 0 to 99 touch four rows and reserve 12 entries, of which 10 are filled, because
  // the last row holds one sample only.
  std::vector<JPOINT> points(static_cast<size_t>(StripTraceCapacity(m, s1, s2)));
  // Rows of many samples read the channel's summary (made once after its
  // points changed); while acquiring, the ring is read as it is.
  bool summarised = !ds.is_live && m.extY >= STRIP_SUMMARY_SAMPLES_A_ROW && s2 - s1 >= STRIP_SUMMARY_SAMPLES;
  // Both ways build their points row by row in the same layout and return how many they wrote,
  // which may be less than the capacity, so only n points are drawn.
  int n = summarised ? ReduceStripTraceSummary(src, chan.summary(), m, s1, s2, points.data())
                     : ReduceStripTrace(src, m, s1, s2, points.data());
  dc.setPen(color, PS_SOLID, 0);
  dc.drawLines(points.data(), n);
}

StripChart *MakeStripChart(JWindow *parent, JArgList *args) {
  StripChart *chart = new StripChart();
  chart->init(parent, args);
  return chart;
}

StripChart::StripChart()
    : dsetFormat(L"DSET "), cursorShown(true), cursorHalf(10), cursorRow(0), cursorColor(RED), lastX(0), lastY(0),
      showDset(true), allowDsetChange(true), chanLabel(nullptr), dsetLabel(nullptr), dataWin(nullptr) {}

StripChart::~StripChart() {}

void StripChart::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_SHOW_DSET)
      showDset = list->val(i);
    else if (id == WA_DSET_FORMAT)
      dsetFormat = static_cast<wchar_t const *>(list->val(i));
    else if (id == WA_ALLOW_DSET_CHANGE)
      allowDsetChange = list->val(i);
  }
}

void StripChart::init(JWindow *parent, JArgList *args) {
  JArgList list = args ? *args : JArgList();
  list.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  JForm::init(parent, &list);
  setDefaultOffset(-1);
  JArgList labelArgs = ViewLabelArgs();
  // With showDset off, dsetLabel stays null, which labelDset checks before it writes.
  if (showDset) {
    dsetLabel = MakeLabel(this, &labelArgs, L"");
    attachForm(dsetLabel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    dsetLabel->addEventHandler(new MouseEventHandler<StripChart>(this, &StripChart::labelMouseHandler, PRESS_RELEASE_ALL));
  }
  chanLabel = MakeLabel(this, &labelArgs, L"");
  chanLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  attachForm(chanLabel, SIDE_LEFT, SIDE_RIGHT);
  attach(chanLabel, SIDE_TOP, dsetLabel);
  chanLabel->addEventHandler(new MouseEventHandler<StripChart>(this, &StripChart::labelMouseHandler, PRESS_RELEASE_ALL));
  JArgList dataArgs;
  dataArgs.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  dataArgs.add(WA_BORDERWIDTH, 1);
  dataArgs.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  dataWin = MakeWindow(this, &dataArgs);
  dataWin->setPrintBackground(false);
  dataWin->setToolTipText(JString(L"Strip Chart:\n    LB - Move red cursor.\n    MB - Fit to window.\n    RB - Zoom."));
  attachForm(dataWin, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  attach(dataWin, SIDE_TOP, chanLabel);
  dataWin->addEventHandler(
      new MouseEventHandler<StripChart>(this, &StripChart::dataMouseHandler, PRESS_RELEASE_DRAG | Event::MOUSE_WHEEL));
  dataWin->addEventHandler(new ExposeEventHandler<StripChart>(this, &StripChart::exposeHandler));
}

void StripChart::showHandler(bool shown) { activate(shown); }

int StripChart::dataWinHeight() const { return dataWin ? dataWin->height() : 0; }

// Notifications

void StripChart::setCoord() {
  // The horizontal extent is the span divided by the window's width, so until there is a width the
  // old mapping is kept.
  if (!dataWin || !data_set || !channel || dataWin->width() <= 0) return;
  // The mapping comes first because both cursor values are computed from it. With strip_top_point
  // 3300 and strip_scale 33, orgY becomes 100, so sample 3300 falls on row 0 and sample 0 on row
  // 100.
  StripSetCoord(map, dataWin->width(), channel->span, channel->y_factor, axis, data_set->strip_scale,
                data_set->strip_top_point);
  cursorHalf = StripCursorHalfHeight(ScreenExpHeight(), data_set->exp_scale, map.extY, VIEWPORT_EXT_Y);
  cursorRow = map.rowOf(data_set->center_point);
}

void StripChart::drawData(int flags) {
  if (flags & (DRAW_STRIP | DRAW_STRIP2)) draw();
}

void StripChart::labelChan() {
  if (!chanLabel || !channel) return;
  JString label = channel->getChanLabel(CHAN_NAME_STRIP);
  chanLabel->wprintf("%S%c C%d", &label, axis ? 'V' : 'H', channel->probe_coil);
}

void StripChart::labelDset() {
  // dset_num counts from 0 and the label from 1: with the default format, number 0 reads "DSET 1".
  if (dsetLabel) dsetLabel->wprintf("%S%d", &dsetFormat, dset_num + 1);
}

void StripChart::scrollTo(int flags) {
  if (!data_set) return;
  // Passes the distance from the band's present row to the row of the data set's centre point. Bit
  // 2 of flags asks for the margin at the window's edges.
  scrollStrip(map.rowOf(data_set->center_point) - cursorRow, (flags & 2) != 0);
}

void StripChart::panStrips(int dx, int dy, bool) { panStrip(dx, dy); }

void StripChart::updateColors(bool redraw) {
  setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
  if (dataWin) {
    dataWin->setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
    dataWin->setBackground(DsetColor(data_set, DSET_COLOR_BACKGROUND));
  }
  if (redraw) draw();
}

// Drawing

void StripChart::draw() {
  if (!dataWin) return;
  // Nothing is painted here: the invalidated window is repainted through exposeHandler, which
  // draws the trace and then the band.
  dataWin->invalidate(true);
  dataWin->update();
}

void StripChart::drawData(JDevContext &dc, int top, int bottom) {
  if (data_set && channel) DrawStripTrace(dc, *data_set, *channel, axis, map, top, bottom, data_set->colors[DSET_COLOR_DATA]);
}

void StripChart::drawData(int top, int bottom) {
  if (!dataWin) return;
  JWinDC dc(dataWin);
  drawData(dc, top, bottom);
}

DCRect StripChart::getCursorRect() const {
  return StripCursorRect(dataWin ? dataWin->width() : 0, cursorRow, cursorHalf);
}

// The rows r of the band, composed off screen over the cursor colour; the
// band's centre line stands at the cursor row, wherever r cuts the band.
void StripChart::drawCursor(JDevContext &dc, DCRect const &r) {
  if (r.width <= 0 || r.height <= 0) return;
  JMemDC mem(&dc, r.width, r.height);
  mem.fillRect(DCRect(0, 0, r.width, r.height), cursorColor);
  // A partial redraw may miss the cursor row, so the centre line is drawn only if that row lies
  // within r.
  if (CursorBandHasCentreLine(getCursorRect()) && cursorRow >= r.y && cursorRow < r.y + r.height) {
    mem.setPen(DsetColor(data_set, DSET_COLOR_BACKGROUND), PS_SOLID, 0);
    mem.drawLine(0, cursorRow - r.y, r.width, cursorRow - r.y);
  }
  // Shifts the origin so that window rows land in the small bitmap: with r.y at 100, window row
  // 105 goes to bitmap row 5. drawData can then use the same mapping as for the window.
  mem.setViewportOrg(-r.x, -r.y);
  drawData(mem, r.y, r.y + r.height - 1);
  // The origin goes back before the copy, so that the source point (0, 0) means the bitmap's own
  // corner.
  mem.setViewportOrg(0, 0);
  dc.bitBlt(r, mem, JPOINT(0, 0), SRCCOPY);
}

void StripChart::drawCursor(DCRect const &r) {
  if (!dataWin) return;
  JWinDC dc(dataWin);
  drawCursor(dc, r);
}

void StripChart::drawCursor() { drawCursor(getCursorRect()); }

void StripChart::liftCursor() {
  if (!dataWin) return;
  // The band is erased by painting it once more in the window's background colour, which also
  // redraws the trace within it. cursorShown is cleared afterwards so that exposeHandler leaves
  // the band out.
  cursorColor = dataWin->getBackground();
  drawCursor();
  cursorShown = false;
}

void StripChart::dropCursor() {
  // liftCursor left the background colour here, so red must be restored before the band is
  // painted.
  cursorColor = RED;
  drawCursor();
  cursorShown = true;
}

void StripChart::moveCursor(int row) {
  if (!dataWin) return;
  // Taken before cursorRow changes, since getCursorRect computes the band from the current row.
  DCRect old = getCursorRect();
  cursorRow = row;
  if (cursorShown) {
    DCRect pieces[2];
    // Only rows that leave the band need the plain trace back. Rows in both the old and the new
    // band are painted over by drawCursor, which avoids clearing them first.
    int n = RowsNotCovered(old, getCursorRect(), pieces);
    for (int i = 0; i < n; ++i) dataWin->invalidate(pieces[i], true);
  } else {
    cursorShown = true;
  }
  drawCursor();
  dataWin->update();
}

void StripChart::panStrip(int dx, int dy) {
  if (!dataWin) return;
  map.orgX += dx;
  map.orgY += dy;
  // The band travels with the picture here, so it stays on the same sample; moveStrip instead
  // holds the band still and lets the samples pass under it.
  cursorRow += dy;
  dataWin->JWindow::scroll(dx, dy);
  if (cursorShown) drawCursor();
  dataWin->update();
}

// The band stays where it is: the rows above and below it scroll on their own.
void StripChart::moveStrip(int dy) {
  if (!dataWin) return;
  // Changed before any scrolling, so that whatever is repainted afterwards already uses the new
  // mapping.
  map.orgY += dy;
  if (!cursorShown) {
    dataWin->JWindow::scroll(0, dy);
    return;
  }
  DCRect band = getCursorRect();
  int W = dataWin->width(), H = dataWin->height();
  // The band may reach past the window's edges, so both parts are clamped. With a band over rows
  // 390 to 409 and H at 400, the upper part is rows 0 to 389 and the lower one is empty.
  DCRect above = RowsBetween(W, 0, std::min(band.y, H)), below = RowsBetween(W, std::max(band.y + band.height, 0), H);
  if (above.height > 0) dataWin->JWindow::scroll(above, 0, dy);
  if (below.height > 0) dataWin->JWindow::scroll(below, 0, dy);
  // The band was not scrolled, yet other samples now lie behind it, so its trace has to be drawn
  // again.
  drawCursor();
  dataWin->update();
}

void StripChart::scrollStrip(int delta, bool margin) {
  if (!dataWin || !data_set) return;
  // The band moves as far as the rule allows and the strip makes up the rest. With cursorRow 100,
  // delta -95, half height 10, no margin and a window 400 rows high, the wanted row 5 becomes 10
  // and the strip scrolls by 5.
  StripScrollMove move = StripScrollRule(cursorRow, delta, cursorHalf, margin, Optn.stripChartMargin(),
                                         data_set->strip_scale, dataWin->height());
  // The band must reach its final row first, because moveStrip scrolls around the place where it
  // stands.
  moveCursor(move.cursorRow);
  if (move.scrollBy) moveStrip(move.scrollBy);
}

void StripChart::setViewOrg(int x, int y) {
  map.orgX = x;
  map.orgY = y;
}

void StripChart::setWindowExt(int x, int y) {
  // Zero means "leave unchanged"; the mapping divides by both extents, so neither may become 0.
  if (x) map.extX = x;
  if (y) map.extY = y;
}

void StripChart::setCursorSize(int samples) { cursorHalf = StripCursorSize(samples, map.extY, VIEWPORT_EXT_Y); }

// Uses the mapping as it is now and repaints nothing, so the mapping has to be set beforehand.
void StripChart::setCursorPoint(int sample) { cursorRow = map.rowOf(sample); }

void StripChart::exposeHandler(JWindow *, ExposeEvent *e) {
  // rect.bottom is exclusive while drawData takes an inclusive last row, hence the -1 here and the
  // b + 1 below.
  int a = e->rect.top, b = e->rect.bottom - 1;
  JWinDC dc(dataWin);
  drawData(dc, a, b);
  if (!cursorShown) return;
  DCRect band = getCursorRect();
  // Only the exposed part of the band is composed: for a band over rows 90 to 109 and exposed rows
  // 100 to 104, that is five rows from 100.
  int top = std::max(band.y, a), end = std::min(band.y + band.height, b + 1);
  if (end > top) drawCursor(dc, DCRect(band.x, top, band.width, end - top));
}

// Around a screen dump the band gives way to a dotted line at the cursor row.
void StripChart::dumpHandler(int kind) {
  if (!dataWin) return;
  if (kind == 1) {
    liftCursor();
    JWinDC dc(dataWin);
    dc.setBkMode(TRANSPARENT);
    dc.setPen(DUMP_LINE_COLOR, PS_DOT, 0);
    dc.drawLine(0, cursorRow, dataWin->width(), cursorRow);
  } else if (kind == 2) {
    // cursorHalf is kept at 1 or more, so the repainted band includes the cursor row and covers
    // the dotted line.
    dropCursor();
  }
}

// Mouse

void StripChart::labelMouseHandler(JWindow *w, MouseEvent *e) {
  if (w == chanLabel) {
    incChan(e);
  } else if (w == dsetLabel && allowDsetChange && !TesterRuns(data_set)) {
    incDset(e, this);
  }
}

void StripChart::dataMouseHandler(JWindow *w, MouseEvent *e) {
  if (RefusedWhileLive(data_set, this, e, 1113, "Strip chart is inactive while tester running!")) return;
  if (!data_set) return;
  if (IsPress(e)) w->setFocus();
  if (IsDrag(e)) w->compressMotionEvents(e);
  if (IsWheel(e)) {
    data_set->scrollTo(data_set->center_point + e->wheelSteps * 10, 1);
  } else if (IsMouse(e, LEFT_PRESS) || IsMouse(e, LEFT_DRAG)) {
    // sampleAt works in 64 bits because a row far from the origin times the samples a row can
    // exceed an int; the result is clamped before it is passed on.
    long long sample = map.sampleAt(e->point.y);
    data_set->scrollTo(sample < INT_MIN ? INT_MIN : sample > INT_MAX ? INT_MAX : static_cast<int>(sample), 1);
  } else if (IsMouse(e, MIDDLE_PRESS)) {
    data_set->autoScaleStrip();
  } else if (IsMouse(e, RIGHT_PRESS) && e->isShifted()) {
    // The shifted press is tested before the plain one, which would otherwise take it as a zoom.
    // It only records where the pan starts.
    lastX = e->point.x;
    lastY = e->point.y;
  } else if (IsMouse(e, RIGHT_PRESS)) {
    int top = 0, scale = 1;
    long long b = map.sampleAt(e->point.y);
    // The strip is fitted between the clicked sample and the centre point, the later of the two on
    // top. Samples 5000 and 1000 on a strip 400 rows high give top 5000 and scale 10; the scale is
    // at least 1.
    StripZoom(b < INT_MIN ? INT_MIN : b > INT_MAX ? INT_MAX : static_cast<int>(b), data_set->center_point,
              ScreenStripHeight(), top, scale);
    data_set->zoomStrip(top, scale);
  } else if (IsMouse(e, RIGHT_DRAG) && e->isShifted()) {
    // Each drag event passes only the step since the previous one, so the last position must be
    // updated after every call.
    data_set->panStrips(chan_num, axis, e->point.x - lastX, e->point.y - lastY, true);
    lastX = e->point.x;
    lastY = e->point.y;
  }
}
