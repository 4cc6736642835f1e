// The strip C-scan view.
#include <ktaacq/ktaacqlayout.h>
#include <ktaacq/stripscan.h>
#include <basislib/dataset.h>
#include <basislib/systemoptions.h>
#include <basislib/viewattrs.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jdevcontext.h>
#include <tavik/jlabel.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
int const PRESS_RELEASE = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_LEFT | Event::MOUSE_MIDDLE |
                          Event::MOUSE_RIGHT;
int const REPEAT_DELAY = 500, REPEAT_INTERVAL = 30;
COLORREF const DUMP_LINE_COLOR = RGB(1, 1, 1);
double const PI = 3.14159265358979323846;

// Without a data set the view still gets usable colors: a black background, and white for every
// other slot.
COLORREF DsetColor(DataSet const *ds, int slot) {
  return ds ? ds->colors[slot] : slot == DSET_COLOR_BACKGROUND ? RGB(0, 0, 0) : RGB(255, 255, 255);
}
bool TesterRuns(DataSet const *ds) { return ds && ds->is_live; }

JArgList LabelArgs() {
  JArgList args;
  args.add(WA_SHADOW_STYLE, 0);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  return args;
}
} // namespace

namespace stripscan {

// The edges come from the fractional width, so neighbours share an edge and the rounding is spread
// out: 4 channels over 10 pixels give 0-2, 2-5, 5-7 and 7-10.
Span Columns(int k, int n, int width) {
  if (n <= 0) return {0, 0};
  double w = static_cast<double>(width) / n;
  return {static_cast<int>(k * w), static_cast<int>((k + 1) * w)};
}

// Samples run upward on the screen: row 0 starts at top, and each row below it starts scale
// samples earlier. With top 100 and scale 4, row 3 covers 88 up to, but not including, 92. The
// arithmetic is done in long long so that large products do not overflow.
Span RowSamples(int top, int y, int scale, int limit) {
  long long a = static_cast<long long>(top) - static_cast<long long>(y) * scale;
  long long b = static_cast<long long>(top) - static_cast<long long>(y - 1) * scale;
  long long hi = limit - 1;
  if (hi < 0) return {0, 0};
  // Clamping both ends makes a row wholly outside the data empty, with first equal to last, and
  // drawRows skips such rows.
  a = std::max(0LL, std::min(a, hi));
  b = std::max(0LL, std::min(b, hi));
  return {static_cast<int>(a), static_cast<int>(b)};
}

COLORREF RampColor(double u) {
  // Written as a negation so that NaN also ends up red, together with everything at or above full
  // scale.
  if (!(u < 1.0)) return RGB(255, 0, 0);
  if (u < 0) u = 0;
  // Below full scale the color goes from green to yellow: 0.5 gives RGB(127, 255, 0).
  return RGB(static_cast<int>(u * 255), 255, 0);
}

// Takes the largest absolute value of the signal component along the rotated vertical axis over
// samples a to b, b excluded. At rotation 0 that is |y|, at 90 degrees |x|. An empty range gives
// 0, and a must not be negative.
double Peak(Channel const &chan, int a, int b) {
  int n = chan.numPoint();
  if (n <= 0) return 0;
  double r = chan.rotation * PI / 180.0, s = std::sin(r), c = std::cos(r);
  double v = 0;
  for (int j = a; j < b; ++j) {
    // The index wraps at the number of points, so a range may run past the end of the array.
    JPoint<int> const &p = chan.points[j % n];
    v = std::max(v, std::fabs(p.x * s + p.y * c));
  }
  return v;
}

CursorMove MoveCursor(int row, int d, int half, int height) {
  // Half the height is the most the margin can take, which keeps the cursor within a window too
  // low for the full margin.
  int m = std::min(half, height / 2);
  int c = row + d;
  if (c < m) return {m, m - c};
  // What the cursor cannot travel becomes scrolling. With row 50, d 60, half 10 and height 100,
  // the target 110 stops at row 89 and the scroll is -21.
  if (c > height - m - 1) return {height - m - 1, -(c - (height - m - 1))};
  return {c, 0};
}

} // namespace stripscan

StripScan *MakeStripScan(JWindow *parent, JArgList *args) {
  StripScan *s = new StripScan();
  s->init(parent, args);
  return s;
}

StripScan::StripScan()
    : top_sample(0), cursor_shown(true), cursor_half(10), cursor_row(0), press_x(0), press_y(0), show_dset(true),
      allow_dset_change(true), groupLabel(nullptr), dsetLabel(nullptr), drawWin(nullptr) {}

StripScan::~StripScan() { groupLabel = dsetLabel = nullptr, drawWin = nullptr; }

void StripScan::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    if (id == WA_SHOW_DSET) show_dset = list->val(i);
    else if (id == WA_ALLOW_DSET_CHANGE) allow_dset_change = list->val(i);
  }
}

void StripScan::init(JWindow *parent, JArgList *args) {
  // The border color is added to a local list, and a null args simply starts an empty one.
  JArgList list = args ? *args : JArgList();
  list.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  JForm::init(parent, &list);
  setDefaultOffset(-1);
  JArgList labelArgs = LabelArgs();
  if (show_dset) {
    dsetLabel = MakeLabel(this, &labelArgs, L"");
    attachForm(dsetLabel, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
    dsetLabel->addEventHandler(new MouseEventHandler<StripScan>(this, &StripScan::mouseHandler, PRESS_RELEASE));
  }
  groupLabel = MakeLabel(this, &labelArgs, L"");
  groupLabel->setDelay(REPEAT_DELAY, REPEAT_INTERVAL);
  attachForm(groupLabel, SIDE_LEFT, SIDE_RIGHT);
  // Without the data set label the group label moves up to the top edge of the form. The other
  // methods test dsetLabel for null for the same reason.
  if (dsetLabel) attach(groupLabel, SIDE_TOP, dsetLabel);
  else attachForm(groupLabel, SIDE_TOP);
  groupLabel->addEventHandler(new MouseEventHandler<StripScan>(this, &StripScan::mouseHandler, PRESS_RELEASE));
  JArgList drawArgs;
  drawArgs.add(WA_BACKGROUND, DsetColor(data_set, DSET_COLOR_BACKGROUND));
  drawArgs.add(WA_BORDER_COLOR, DsetColor(data_set, DSET_COLOR_BORDER));
  drawWin = MakeWindow(this, &drawArgs);
  drawWin->setPrintBackground(false);
  attachForm(drawWin, SIDE_LEFT, SIDE_RIGHT, SIDE_BOTTOM);
  attach(drawWin, SIDE_TOP, groupLabel);
  drawWin->addEventHandler(new ExposeEventHandler<StripScan>(this, &StripScan::exposeHandler));
  // Only the drawing window listens for drags and the wheel; the labels react to presses and
  // releases.
  drawWin->addEventHandler(new MouseEventHandler<StripScan>(
      this, &StripScan::mouseHandler, PRESS_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_WHEEL));
}

// At least 1 whatever the data set holds, because the result is used as a divisor.
int StripScan::scale() const { return data_set && data_set->strip_scale > 0 ? data_set->strip_scale : 1; }

void StripScan::showHandler(bool shown) { activate(shown); }

// Notifications.

void StripScan::setCoord() {
  if (!data_set) return;
  int s = scale();
  top_sample = data_set->strip_top_point;
  // Half the expected points, converted to rows: 200 points at scale 4 give 25. The minimum of 1
  // covers scales coarser than that.
  cursor_half = std::max(1, std::abs(data_set->expNpt() / 2 / s));
  // The inverse of RowSamples: with top 1000, center 600 and scale 4, the center point lies on row
  // 100.
  cursor_row = (top_sample - data_set->center_point) / s;
}

void StripScan::drawData(int flags) {
  if (!(flags & (DRAW_STRIP | DRAW_STRIP2)) || !drawWin) return;
  drawWin->invalidate(true);
  drawWin->update();
}

void StripScan::labelChan() {
  if (!groupLabel || !data_set || group_num < 0 || group_num >= data_set->numGroup()) return;
  ChannelGroup const &g = data_set->groups[group_num];
  groupLabel->wprintf("%S %S", &g.type_name, &g.freq_label);
}

void StripScan::labelDset() {
  if (dsetLabel) dsetLabel->wprintf("PROBE %d", dset_num + 1);
}

void StripScan::scrollTo(int flags) {
  if (!data_set) return;
  // moveCursor expects a distance, so the current row is subtracted from the target row. If the
  // cursor hits its margin, the scroll shifts top_sample by the remainder, and the center point
  // still lies under the cursor.
  moveCursor((top_sample - data_set->center_point) / scale() - cursor_row, (flags & 2) != 0);
}

void StripScan::panStrips(int, int rows, bool) {
  if (!drawWin) return;
  cursor_row += rows;
  drawWin->JWindow::scroll(0, rows);
  drawWin->update();
}

void StripScan::updateColors(bool redraw) {
  setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
  if (drawWin) {
    drawWin->setBackground(DsetColor(data_set, DSET_COLOR_BACKGROUND));
    drawWin->setBorderColor(DsetColor(data_set, DSET_COLOR_BORDER));
    if (redraw) {
      drawWin->invalidate(true);
      drawWin->update();
    }
  }
}

// Drawing.

void StripScan::drawRows(int y0, int y1) {
  // Both rows are inclusive, so y1 equal to y0 draws a single row.
  if (!drawWin || !data_set || y1 < y0) return;
  if (group_num < 0 || group_num >= data_set->numGroup()) return;
  ChannelGroup const &g = data_set->groups[group_num];
  int numChan = g.numChan();
  if (numChan == 0) return;
  int width = drawWin->width();
  JWinDC dc(drawWin);
  // The bitmap is only as high as the band, hence the y - y0 below. Copying it over in one piece
  // avoids showing the cleared background first.
  JMemDC mem(&dc, width, y1 - y0 + 1);
  mem.fillRect(DCRect(0, 0, width, y1 - y0 + 1), drawWin->getBackground());
  int s = scale();
  double maxVolts = KTAAcqOpt.maxVolts > 0 ? KTAAcqOpt.maxVolts : 1.0;
  for (int k = 0; k < numChan; ++k) {
    int c = g.chans[k].chan;
    if (c < 0 || c >= data_set->numChan()) continue;
    Channel const &chan = data_set->chans[c];
    int n = chan.numPoint();
    // While the tester runs, only the first acq_count points belong to the current acquisition,
    // and the count is capped at the array size.
    int limit = TesterRuns(data_set) ? std::min(data_set->acq_count, n) : n;
    stripscan::Span cols = stripscan::Columns(k, numChan, width);
    for (int y = y0; y <= y1; ++y) {
      stripscan::Span r = stripscan::RowSamples(top_sample, y, s, limit);
      if (r.last <= r.first) continue;
      // The peak is converted to volts and then to a share of full scale: 500 units at 0.01 volts
      // with a maximum of 10 give 0.5.
      double u = stripscan::Peak(chan, r.first, r.last) * chan.volts_per_unit / maxVolts;
      mem.setPen(stripscan::RampColor(u), PS_SOLID, 0);
      mem.drawLine(cols.first, y - y0, cols.last, y - y0);
    }
  }
  dc.bitBlt(DCRect(0, y0, width, y1 - y0 + 1), mem, JPOINT(0, 0), SRCCOPY);
}

// The rectangle's bottom is exclusive, while drawRows wants the last row itself.
void StripScan::exposeHandler(JWindow *, ExposeEvent *e) { drawRows(e->rect.top, e->rect.bottom - 1); }

void StripScan::moveCursor(int d, bool margin) {
  if (!drawWin) return;
  int m = cursor_half;
  // The margin is divided by the scale because cursor_half is counted in rows, not samples.
  if (margin) m += Optn.stripChartMargin() / scale();
  stripscan::CursorMove move = stripscan::MoveCursor(cursor_row, d, m, drawWin->height());
  cursor_row = move.row;
  if (move.scroll) scrollRows(move.scroll);
}

void StripScan::scrollRows(int d) {
  if (!drawWin) return;
  // A picture moved down by d rows has later samples at the top, so top_sample grows by d rows'
  // worth. It must change before update, since the uncovered rows are drawn from it.
  top_sample += d * scale();
  drawWin->JWindow::scroll(0, d);
  drawWin->update();
}

void StripScan::dumpHandler(int kind) {
  if (kind != 1 || !drawWin) return;
  JWinDC dc(drawWin);
  dc.setBkMode(TRANSPARENT);
  dc.setPen(DUMP_LINE_COLOR, PS_SOLID, 2);
  dc.drawLine(0, cursor_row, drawWin->width(), cursor_row);
}

// Mouse.

void StripScan::mouseHandler(JWindow *w, MouseEvent *e) {
  if (w == groupLabel) {
    incGroup(e);
    return;
  }
  if (w == dsetLabel) {
    // The data set cannot be switched while the tester runs, whereas the group label above stays
    // usable.
    if (allow_dset_change && !TesterRuns(data_set)) incDset(e, this);
    return;
  }
  if (!data_set) return;
  bool press = (e->kind & Event::MOUSE_PRESS) != 0;
  if (TesterRuns(data_set)) {
    // Only a plain left press brings up the warning; the other events are dropped silently, so a
    // drag does not repeat it.
    if (e->kind == (Event::MOUSE_PRESS | Event::MOUSE_LEFT))
      warn_printf(ERRCODE(2, 1199), "%s", "Strip chart is inactive while tester running!");
    return;
  }
  int const LEFT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT, LEFT_DRAG = Event::MOUSE_DRAG | Event::MOUSE_LEFT;
  int const RIGHT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_RIGHT, RIGHT_DRAG = Event::MOUSE_DRAG | Event::MOUSE_RIGHT;
  if (e->kind == LEFT_PRESS) w->setFocus();
  if (e->kind & Event::MOUSE_WHEEL) {
    // A wheel step moves the center by 10 samples at any scale.
    data_set->scrollTo(data_set->center_point + e->wheelSteps * 10, 1);
  } else if (e->kind == LEFT_PRESS || e->kind == LEFT_DRAG) {
    // Centers on the first sample of the row under the pointer, as RowSamples computes it: with
    // top 1000 and scale 4, row 25 gives 900.
    data_set->scrollTo(top_sample - scale() * e->point.y, 1);
  } else if (e->kind == RIGHT_PRESS && e->isShifted()) {
    press_x = e->point.x;
    press_y = e->point.y;
  } else if (e->kind == RIGHT_DRAG && e->isShifted()) {
    // Each drag passes on only the movement since the last event, so the anchor has to follow the
    // pointer; otherwise the earlier distance would be added again.
    data_set->panStrips(chan_num, axis, e->point.x - press_x, e->point.y - press_y, true);
    press_x = e->point.x;
    press_y = e->point.y;
  }
  (void)press;
}
