// What the Lissajous view draws: the figure, the expanded charts, the
// measurement balls, the calibration circles and the overlay lines.
#include <basislib/dataset.h>
#include <basislib/lissajous.h>
#include <basislib/lissmeasure.h>
#include <basislib/systemoptions.h>
#include <basislib/testoptions.h>
#include <tavik/jdevcontext.h>
#include <tavik/jparallel.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>
#include "viewmath.h"
#include "viewsupport.h"

namespace {
COLORREF const RED = RGB(255, 0, 0);
COLORREF const GREEN = RGB(0, 255, 0);
int const BAL_POINT_RADIUS = 4;
double const PI = 3.14159265358979323846;
size_t const THREADED_POINTS = 1 << 16; // figures this large are mapped by threads
int const MAX_THREADS = 4;

// In C++ the remainder takes the sign of i, so a negative one is lifted by size: with size 1000,
// -3 gives 997 and 1002 gives 2. size must not be 0. Without wrap i comes back unchanged, so the
// caller has to bound it.
int BufferIndex(int i, int size, bool wrap) {
  if (!wrap) return i;
  int k = i % size;
  return k < 0 ? k + size : k;
}
} // namespace

// i is a place in the buffer, so a live sample number has to be wrapped first. Gain colours come
// before the sample's own colour, and a place covered by neither gets the plain data colour.
COLORREF LissPointColor(DataSet const &ds, Channel const &chan, int i) {
  if (Optn.colorCodeGains) {
    // The gain a coil starts its file with is the channel's gain.
    CoilGainChan const *g = const_cast<DataSet &>(ds).lookupGainChan(&chan);
    if (g && i >= 0 && i < g->gains.getCount()) return ds.getGainColor(g->gains[0] - g->gains[i]);
  }
  return i >= 0 && i < ds.point_colors.getCount() ? ds.point_colors[i] : ds.colors[DSET_COLOR_DATA];
}

namespace {
// LissPointColor of samples first.. (their places in the buffer when acquiring), the gain channel looked up once.
void PointColours(DataSet const &ds, Channel const &chan, int first, size_t n, COLORREF *out) {
  CoilGainChan const *g = Optn.colorCodeGains ? const_cast<DataSet &>(ds).lookupGainChan(&chan) : nullptr;
  int size = chan.numPoint(), gains = g ? g->gains.getCount() : 0, colours = ds.point_colors.getCount();
  // With no gain colours, no wrapping and the whole range inside point_colors, the colours can be
  // copied in one go. The sum is made in long long so that a large n cannot overflow int.
  if (!g && !ds.is_live && first >= 0 && first + static_cast<long long>(n) <= colours) {
    std::copy(ds.point_colors.items + first, ds.point_colors.items + first + n, out);
    return;
  }
  for (size_t j = 0; j < n; ++j) {
    int i = BufferIndex(first + static_cast<int>(j), size, ds.is_live);
    // gains is 0 when g is null, so the first branch cannot reach through a null g.
    out[j] = i >= 0 && i < gains ? ds.getGainColor(g->gains[0] - g->gains[i])
             : i >= 0 && i < colours ? ds.point_colors[i]
                                      : ds.colors[DSET_COLOR_DATA];
  }
}
} // namespace

namespace {
// Values kept from one drawing to the next, which then finds their memory at
// hand. New memory is not cleared: every value drawn is written first, so its
// pages are first touched by the threads that map the points, side by side
// (new memory costs most when first touched).
template <class T> class KeptValues {
public:
  // Reuses the block unless it is too small or holds more than 4 * n + 4096 values, which keeps
  // one huge figure from tying up memory. For n = 1000 a block of 8096 is kept and one of 10000
  // replaced. The caller must write each value before reading it.
  T *hold(size_t n) {
    if (!values || size < n || size > 4 * n + 4096) {
      // Without this test n * sizeof(T) could wrap round and malloc would return a block far too
      // small.
      if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
      // The old block goes before the new one is asked for, so the two are never held together,
      // and size 0 stays true if malloc then fails.
      values.reset();
      size = 0;
      values.reset(static_cast<T *>(std::malloc(n * sizeof(T))));
      if (!values) throw std::bad_alloc();
      size = n;
    }
    return values.get();
  }

private:
  // Memory from malloc has to go back through free; the default delete of unique_ptr would not
  // match.
  struct Release {
    void operator()(T *p) const { std::free(p); }
  };
  std::unique_ptr<T, Release> values;
  size_t size = 0;
};
} // namespace

// The arrays of a large figure are kept for the next drawing. (The toolkit's
// coloured polyline leaves out points on the pixel and in the colour of the
// one before.)
void DrawLissFigure(JDevContext &dc, DataSet &ds, Channel &chan, LissCoord const &k, int first, int last) {
  int size = chan.numPoint();
  if (size == 0 || last - first + 1 < 2) return;
  static thread_local KeptValues<JPOINT> keptPoints;
  static thread_local KeptValues<COLORREF> keptColours;
  size_t n = static_cast<size_t>(last - first + 1);
  // This thread's arrays, also in the threads that fill them.
  JPOINT *points = keptPoints.hold(n);
  COLORREF *colors = keptColours.hold(n);
  // A large figure is mapped in parts by threads: each point's place is its own.
  int parts = n >= THREADED_POINTS ? WorkParts(MAX_THREADS) : 1;
  // Rounded up so that the parts cover all n points, the last taking what is left: 100001 points
  // in 4 parts give 25001 to three of them and 24998 to the last.
  size_t per = (n + static_cast<size_t>(parts) - 1) / static_cast<size_t>(parts);
  LissRotation r(chan.rotation);
  RunInParts(parts, [&](int part) {
    size_t a = static_cast<size_t>(part) * per, m = a < n ? std::min(per, n - a) : 0;
    if (m == 0) return;
    LissMapPoints(k, r, chan.points.items, size, ds.is_live, first + static_cast<int>(a), static_cast<int>(m),
                  points + a);
    PointColours(ds, chan, first + static_cast<int>(a), m, colors + a);
  });
  dc.drawLines(points, static_cast<int>(n), colors);
}

// Draws from back to front: calibration circles, rotation lines or grid, balance point, figure and
// last the balls. Calibration and persistence clear the window even when clear is false, because
// they draw earlier points again; otherwise a live trace just grows.
void Lissajous::drawLiss(bool clear) {
  if (!lissWin || !data_set || !channel) return;
  bool cal = DataSet::is_tester_cal_mode, live = isLive();
  if (clear || cal || TestOpt.persist > 0) lissWin->clear();
  if (channel->numPoint() < 2) return;
  JWinDC dc(lissWin);
  if (cal) drawCalCircles(dc);
  int W = lissWin->width(), H = lissWin->height();
  if (mode == LISS_ROTATE) {
    // f is the rise of a 40 degree line over half the width, so the slanted line passes through
    // the centre. At W = 400 it is about 167 pixels either way.
    int f = TruncInt(tan(40 * PI / 180) * W * 0.5);
    dc.setPen(RED, PS_SOLID, 0);
    dc.drawLine(0, H / 2, W, H / 2);
    dc.drawLine(W / 2, 0, W / 2, H);
    dc.drawLine(0, H / 2 - f, W, H / 2 + f);
  }
  if (mode == LISS_SPAN || (live && TestOpt.useGrid)) {
    dc.setBkMode(TRANSPARENT);
    dc.setPen(RED, PS_DOT, 0);
    for (int i = 1; i <= 9; ++i) {
      dc.drawLine(i * W / 10, 0, i * W / 10, H);
      dc.drawLine(0, i * H / 10, W, i * H / 10);
    }
  }
  int first = 0, last = 0;
  if (cal) {
    if (!getCalModePointRange(first, last)) return;
  } else if (live) {
    first = data_set->last_live_point;
    last = data_set->getNumMixed() - 1;
    int persist = TestOpt.persist;
    // Reaches back so that persist points stay visible: with last = 999 and persist = 200, a first
    // of 990 becomes 800. A first that is already earlier is kept.
    if (persist > 0 && last + 1 - persist < first) first = last + 1 - persist;
  } else {
    first = boundRange(data_set->lissFirst());
    last = boundRange(data_set->lissLast());
  }
  if (last - first + 1 < 2) return;
  int centre = data_set->center_point;
  if (Optn.showBalPoint && !live && centre >= 0 && centre < channel->numPoint()) {
    JPOINT p = LissMapPoint(k, LissRotation(channel->rotation), channel->points[centre].x, channel->points[centre].y);
    dc.setPen(RED, PS_SOLID, 0);
    dc.setBrush(RED);
    dc.drawCircle(p.x, p.y, BAL_POINT_RADIUS, true);
  }
  DrawLissFigure(dc, *data_set, *channel, k, first, last);
  if (!live) drawBalls(dc, first, last, -1);
}

// Live sample numbers are left unbounded, even below 0, since drawExpChart wraps them. At rest
// they index the points directly and have to be bounded.
void Lissajous::expRangeOf(int &first, int &last) const {
  first = expFirst();
  last = expLast();
  if (isLive()) return;
  first = boundRange(first);
  last = boundRange(last);
}

void Lissajous::drawExpChart(int index) {
  JWindow *w = index == 0 || index == 1 ? expChart[index] : nullptr;
  if (!w || !data_set || !channel) return;
  if (channel->numPoint() <= 1) {
    w->clear();
    return;
  }
  int first, last;
  expRangeOf(first, last);
  int h = w->height(), size = channel->numPoint(), centre = data_set->center_point;
  double scale = data_set->exp_scale;
  LissRotation r(channel->rotation);
  // An inverted range gives 0 points instead of a wrapped size_t.
  size_t n = last >= first ? static_cast<size_t>(last - first + 1) : 0;
  std::vector<JPOINT> points(n);
  std::vector<COLORREF> colors(n);
  for (size_t j = 0; j < n; ++j) {
    // sample sets the row and i finds the data. While live with 1000 points, sample -3 is read
    // from place 997 but still drawn next to -2.
    int sample = first + static_cast<int>(j), i = BufferIndex(sample, size, isLive());
    JPoint<int> const &p = channel->points[i];
    points[j] = JPOINT(ExpChartColumn(k, index, r, p.x, p.y), ExpChartRow(centre, sample, scale, h));
    colors[j] = LissPointColor(*data_set, *channel, i);
  }
  w->clear();
  JWinDC dc(w);
  int rows[3];
  ExpChartRangeRows(h, data_set->liss_before, data_set->liss_after, scale, rows);
  dc.setPen(RED, PS_SOLID, 0);
  for (int row : rows) dc.drawLine(0, row, w->width(), row);
  if (n >= 2) dc.drawLines(points.data(), static_cast<int>(n), colors.data());
  if (!isLive()) drawBalls(dc, first, last, index);
}

// The balls of the channel's measurement within first..last, in the figure
// (chart -1) or in an expanded chart.
void Lissajous::drawBalls(JDevContext &dc, int first, int last, int chart) {
  Meas const &m = channel->meas;
  if (!m.isValid()) return;
  LissRotation r(channel->rotation);
  dc.clearBrush();
  for (int b = 0; b < m.numBall(); ++b) {
    FuzzyBall const &ball = m[b];
    // The first two tests keep to the drawn range, the others guard the index. No wrapping is
    // needed because both callers draw balls when not live.
    if (ball.point < first || ball.point > last || ball.point < 0 || ball.point >= channel->numPoint()) continue;
    JPoint<int> const &p = channel->points[ball.point];
    JPOINT at = chart < 0 ? LissMapPoint(k, r, p.x, p.y)
                          : JPOINT(ExpChartColumn(k, chart, r, p.x, p.y),
                                   ExpChartRow(data_set->center_point, ball.point, data_set->exp_scale,
                                               expChart[chart]->height()));
    dc.setPen(static_cast<COLORREF>(ball.color), PS_SOLID, Optn.measBallThickness);
    dc.drawCircle(at.x, at.y, ball.size, false);
  }
}

bool Lissajous::getCalModePointRange(int &first, int &last) const {
  if (!data_set) return false;
  return CalModePointRange(DataSet::num_cal_seg, isLive(), data_set->acq_count, data_set->center_point, num_points,
                           first, last);
}

// Red marks a circle of cal_radius round the origin, green one of the same size round the centre
// taken from CalCircleStats, so the offset between them can be seen. Without a point range the red
// one stands alone and no message is printed.
void Lissajous::drawCalCircles(JWinDC &dc) {
  int W = lissWin->width(), H = lissWin->height();
  int R = TruncInt(DataSet::cal_radius * k.xScale);
  auto cross = [&](JPOINT o) {
    dc.drawLine(o.x - W / 2, o.y, o.x + W / 2, o.y);
    dc.drawLine(o.x, o.y - H / 2, o.x, o.y + H / 2);
    dc.clearBrush();
    dc.drawCircle(o.x, o.y, R, false);
  };
  dc.setPen(RED, PS_SOLID, 0);
  cross(JPOINT(k.xOrg, k.yOrg));
  int first, last;
  if (!getCalModePointRange(first, last)) return;
  CalCircleStats stats(channel->points, first, last, isLive(), DataSet::num_cal_seg, DataSet::cal_radius);
  dc.setPen(GREEN, PS_SOLID, 0);
  cross(LissMapPoint(k, LissRotation(channel->rotation), stats.mx, stats.my));
  JString message = stats.message();
  mprintf("%S", &message);
}

// Overlays

void Lissajous::drawLissLines(JArray<JPoint<double>> const &points, COLORREF color) {
  if (!lissWin || !channel || points.getCount() < 2) return;
  // The same k and rotation as for the figure, so an overlay in the units of the channel's points
  // lies on the trace.
  LissRotation r(channel->rotation);
  std::vector<JPOINT> mapped(static_cast<size_t>(points.getCount()));
  for (int i = 0; i < points.getCount(); ++i) mapped[i] = LissMapPoint(k, r, points[i].x, points[i].y);
  JWinDC dc(lissWin);
  dc.setPen(color, PS_SOLID, 0);
  dc.drawLines(mapped.data(), points.getCount());
}

void Lissajous::drawExpLines(int chart, JArray<double> const &positions, JArray<JPoint<double>> const &points,
                             COLORREF color) {
  JWindow *w = chart == 0 || chart == 1 ? expChart[chart] : nullptr;
  // Positions and points go in pairs, so the shorter array sets the count: 10 positions with 8
  // points draw 8.
  int n = points.getCount() < positions.getCount() ? points.getCount() : positions.getCount();
  if (!w || !channel || !data_set || n < 2) return;
  LissRotation r(channel->rotation);
  std::vector<JPOINT> mapped(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    mapped[i] = JPOINT(ExpChartColumn(k, chart, r, points[i].x, points[i].y),
                       ExpChartRow(data_set->center_point, positions[i], data_set->exp_scale, w->height()));
  JWinDC dc(w);
  dc.setPen(color, PS_SOLID, 0);
  dc.drawLines(mapped.data(), n);
}

// Nothing is stored, so the overlay lasts until a window is next cleared and has to be drawn again
// after draw.
void Lissajous::drawLines(JArray<double> const &positions, JArray<JPoint<double>> const &points, COLORREF color) {
  drawLissLines(points, color);
  drawExpLines(0, positions, points, color);
  drawExpLines(1, positions, points, color);
}

void Lissajous::exposeHandler(JWindow *w, ExposeEvent *) {
  if (w == lissWin)
    drawLiss(false);
  else if (w == expChart[0])
    drawExpChart(0);
  else if (w == expChart[1])
    drawExpChart(1);
}
