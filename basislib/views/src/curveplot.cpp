/*
 * Draws a curve in a form with axes around an inner window. drawCurve keeps the pointer and paints
 * both parts: drawCurvePlot does the ticks, numbers and axis labels in the form, and drawCurveWin
 * the line and the circles in the inner window. exposeHandler repaints either part from the same
 * pointer. The ranges are fetched from the curve at each painting, and the free functions at the
 * top turn them into pixel positions without touching a device.
 */
#include <basislib/curveplot.h>
#include <basislib/curvtype.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdrawlayout.h>
#include <tavik/jmemory.h>
#include <cmath>
#include <cwchar>

namespace {
// More ticks than any axis can show: a step far too small for its range still ends.
int const MAX_TICKS = 1000;
COLORREF const RED = RGB(255, 0, 0);
COLORREF const BLACK = RGB(0, 0, 0);
int const CIRCLE_RADIUS = 4;

// Values from the minimum by the step while they stay at or below the maximum.
JArray<double> TickValues(CurveAxisRange const &r) {
  JArray<double> values;
  if (r.isEmpty() || r.max < r.min) return values;
  // Written as a negation so that a step that is not a number is caught together with zero and
  // negative ones; the axis then gets a single tick at its minimum.
  if (!(r.step > 0)) {
    values.add(r.min);
    return values;
  }
  for (int k = 0; k < MAX_TICKS; ++k) {
    // Multiplying from the minimum keeps rounding errors from adding up along the axis. A range of
    // 0 to 10 with step 4 gives 0, 4 and 8.
    double v = r.min + k * r.step;
    if (v > r.max) break;
    values.add(v);
  }
  return values;
}
} // namespace

// Guards the divisions by max - min in this file. A reversed range does not count as empty here;
// TickValues turns it away separately.
bool CurveAxisRange::isEmpty() const { return std::fabs(max - min) < 1e-6; }

// Uses length - 1 so that the maximum falls on the last pixel. For 0 to 10 by 5 with origin 40 and
// length 101, the ticks stand at 40, 90 and 140.
JArray<CurveTick> CurveXTicks(CurveAxisRange const &r, int origin, int length) {
  JArray<CurveTick> ticks;
  JArray<double> values = TickValues(r);
  for (int i = 0; i < values.getCount(); ++i)
    ticks.add(CurveTick{values[i], origin + static_cast<int>((length - 1) * (values[i] - r.min) / (r.max - r.min))});
  return ticks;
}

// As for x but measured from the maximum, because pixels count downward. For 0 to 100 by 50 with
// origin 5 and length 101, the values 0, 50 and 100 stand at 105, 55 and 5.
JArray<CurveTick> CurveYTicks(CurveAxisRange const &r, int origin, int length) {
  JArray<CurveTick> ticks;
  JArray<double> values = TickValues(r);
  for (int i = 0; i < values.getCount(); ++i)
    ticks.add(CurveTick{values[i], origin + static_cast<int>((length - 1) * (values[i] - r.max) / (r.min - r.max))});
  return ticks;
}

bool MapCurvePoint(JPoint<double> const &p, CurveAxisRange const &x, CurveAxisRange const &y, int w, int h,
                   JPOINT &out) {
  // On an empty range out is left untouched, so the caller must test the result or check the
  // ranges first. With x from 0 to 10 over 200 pixels and y from 0 to 100 over 100, the point (5,
  // 25) maps to (100, 75).
  if (x.isEmpty() || y.isEmpty()) return false;
  float sx = static_cast<float>(w / (x.max - x.min)), sy = static_cast<float>(h / (y.max - y.min));
  out.x = nint(sx * (p.x - x.min));
  out.y = nint(h - sy * (p.y - y.min));
  return true;
}

// The window

CurvePlot *MakeCurvePlot(JWindow *parent, JArgList *args) {
  CurvePlot *plot = new CurvePlot();
  plot->init(parent, args);
  return plot;
}

CurvePlot::CurvePlot() : curve(nullptr), area(nullptr), label_points(10), tick_length(10) {}

CurvePlot::~CurvePlot() {}

void CurvePlot::init(JWindow *parent, JArgList *args) {
  JForm::init(parent, args);
  JDisplayInfo measure;
  measure.setFont(label_points, 0);
  int tw = 0, th = 0;
  measure.stringExtent(L"999", &tw, &th);
  JArgList areaArgs;
  areaArgs.add(WA_BACKGROUND, RGB(255, 255, 255));
  area = MakeWindow(this, &areaArgs);
  attachForm(area, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  // The margins are built from measured text: tick, number and turned label on the left, tick,
  // number and label below. Half a number at the top and right leaves room for the end ticks'
  // texts, which are centred on their ticks.
  attachOff(area, SIDE_LEFT, tick_length + tw + th, SIDE_BOTTOM, tick_length + 2 * th, SIDE_TOP, th / 2, SIDE_RIGHT,
            tw / 2);
  addEventHandler(new ExposeEventHandler<CurvePlot>(this, &CurvePlot::exposeHandler));
  area->addEventHandler(new ExposeEventHandler<CurvePlot>(this, &CurvePlot::exposeHandler));
}

void CurvePlot::drawCurve(DegCurve *c) {
  // The curve is not owned, and later expose events read it again, so it must live until drawCurve
  // is given another curve or null.
  curve = c;
  drawCurvePlot();
  drawCurveWin();
}

void CurvePlot::drawCurvePlot() {
  // Clearing comes before the tests, so a null curve leaves an empty form.
  clear();
  if (!curve || !isVisible() || !area) return;
  CurveAxisRange x, y;
  curve->getXRange(&x.min, &x.max, &x.step);
  curve->getYRange(&y.min, &y.max, &y.step);
  int ax = area->X(), ay = area->Y(), aw = area->width(), ah = area->height();
  JWinDC dc(this);
  dc.setBkMode(TRANSPARENT);
  dc.setPen(BLACK, PS_SOLID, 0);
  dc.setTextColor(BLACK);
  dc.setFont(label_points, 0);
  dc.setAlign(ALIGN_RIGHT, ALIGN_CENTER);
  JArray<CurveTick> ticks = CurveYTicks(y, ay, ah);
  for (int i = 0; i < ticks.getCount(); ++i) {
    dc.drawLine(ax - tick_length, ticks[i].pos, ax, ticks[i].pos);
    dc.wprintf(ax - tick_length, ticks[i].pos, "%.0f", ticks[i].value);
  }
  dc.setAlign(ALIGN_CENTER, ALIGN_TOP);
  ticks = CurveXTicks(x, ax, aw);
  int bottom = ay + ah - 1;
  for (int i = 0; i < ticks.getCount(); ++i) {
    dc.drawLine(ticks[i].pos, bottom, ticks[i].pos, bottom + tick_length);
    dc.wprintf(ticks[i].pos, bottom + tick_length, "%.0f", ticks[i].value);
  }
  JString yLabel = curve->getYLabel(), xLabel = curve->getXLabel();
  // Turned a quarter to the left: the text runs upward from its origin, its top towards x = 0.
  dc.setFont(L"Lucida Sans Unicode", label_points, 900, FW_NORMAL);
  int lw = 0, lh = 0;
  dc.stringExtent(yLabel, &lw, &lh);
  unsigned short align = dc.setTextAlign(TA_LEFT | TA_TOP);
  wchar_t const *text = yLabel;
  // The turned text runs upward, so it starts half its length below the middle. With ay = 5, ah =
  // 200 and lw = 60 it runs from 135 up to 75, around the middle at 105.
  if (text) TextOutW(dc, 0, ay + ah / 2 + lw / 2, text, static_cast<int>(wcslen(text)));
  dc.setTextAlign(align);
  dc.setFont(L"Lucida Sans Unicode", label_points, 0, FW_NORMAL);
  dc.setAlign(ALIGN_CENTER, ALIGN_BOTTOM);
  dc.wprintf(ax + aw / 2, height() - 1, "%S", &xLabel);
}

void CurvePlot::drawCurveWin() {
  if (!area) return;
  area->clear();
  if (!curve || !area->isVisible()) return;
  CurveAxisRange x, y;
  curve->getXRange(&x.min, &x.max, &x.step);
  curve->getYRange(&y.min, &y.max, &y.step);
  // With both ranges known to be usable, the result of MapCurvePoint can be ignored for the line
  // below.
  if (x.isEmpty() || y.isEmpty()) return;
  int aw = area->width(), ah = area->height();
  JArray<JPoint<double>> table = curve->getTable(), points = curve->getPoints();
  JArray<JPOINT> line(table.getCount());
  for (int i = 0; i < table.getCount(); ++i) MapCurvePoint(table[i], x, y, aw, ah, line[i]);
  JWinDC dc(area);
  dc.setPen(BLACK, PS_SOLID, 0);
  // A line needs two points, and the test also keeps &line[0] from being taken on an empty array.
  if (line.getCount() > 1) dc.polyline(&line[0], line.getCount());
  dc.setPen(RED, PS_SOLID, 0);
  for (int i = 0; i < points.getCount(); ++i) {
    JPOINT p;
    if (MapCurvePoint(points[i], x, y, aw, ah, p)) dc.drawCircle(p.x, p.y, CIRCLE_RADIUS, false);
  }
}

void CurvePlot::exposeHandler(JWindow *w, ExposeEvent *) {
  if (w == area)
    drawCurveWin();
  else
    drawCurvePlot();
}
