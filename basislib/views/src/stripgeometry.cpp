#include <basislib/stripgeometry.h>
#include "viewmath.h"
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <vector>

StripMapping::StripMapping() : orgX(0), orgY(0), extX(3), extY(33) {}

int StripMapping::rowOf(long long sample) const { return TruncPixel(static_cast<double>(orgY - sample / extY)); }

int StripMapping::columnOf(double value) const {
  return TruncPixel(static_cast<double>(TruncInt(value) / extX) + orgX);
}

long long StripMapping::sampleAt(int y) const { return (static_cast<long long>(orgY) - y) * extY; }

JPOINT StripMapping::WPtoDP(int x, int y) const { return JPOINT(columnOf(x), rowOf(y)); }

JPoint<long long> StripMapping::DPtoWP(int x, int y) const {
  return JPoint<long long>((static_cast<long long>(x) - orgX) * extX, sampleAt(y));
}

void StripSetCoord(StripMapping &m, int W, int span, double yx, int axis, int stripScale, int stripTop) {
  if (W <= 0) return;
  int ext = span / W;
  if (axis == 1) ext = yx != 0 ? TruncInt(ext / yx) : 0;
  if (ext != 0) m.extX = ext;
  if (stripScale != 0) m.extY = stripScale;
  m.orgX = W / 2;
  m.orgY = stripTop / m.extY;
}

int StripCursorSize(int samples, int extY, int viewportExtY) {
  long long half = std::llabs(static_cast<long long>(samples) * viewportExtY / extY);
  return half < 1 ? 1 : half > PIXEL_LIMIT ? PIXEL_LIMIT : static_cast<int>(half);
}

int StripCursorHalfHeight(int expHeight, double expScale, int extY, int viewportExtY) {
  long long shown = TruncInt(expHeight * expScale) / 2;
  long long half = std::llabs(viewportExtY * shown / extY);
  return half < 1 ? 1 : half > PIXEL_LIMIT ? PIXEL_LIMIT : static_cast<int>(half);
}

bool StripSampleRange(StripMapping const &m, int a, int b, int limit, int &s1, int &s2) {
  long long x = (static_cast<long long>(m.orgY) - a + 1) * m.extY, y = (static_cast<long long>(m.orgY) - b - 1) * m.extY;
  if (x > y) std::swap(x, y);
  auto clamp = [limit](long long v) { return v < 0 ? 0 : v > limit - 1 ? limit - 1 : v; };
  if (limit < 1) return false;
  s1 = static_cast<int>(clamp(x));
  s2 = static_cast<int>(clamp(y));
  return s2 - s1 + 1 >= 2;
}

namespace {
// The component of a point turned by the channel's rotation, in extended
// precision. Every path computes it alike, so a point always gives the same
// value; and since each operation rounds monotonically, a box's corner bounds
// the values of all points in the box.
struct Turned {
  long double c, s, bx, by;
  int axis;

  Turned(StripTraceSource const &src, double cosine, double sine)
      : c(cosine), s(sine), bx(src.bal.x), by(src.bal.y), axis(src.axis) {}

  long double operator()(int x, int y) const {
    long double X = static_cast<long double>(x) - bx, Y = static_cast<long double>(y) - by;
    return axis == 0 ? c * X - s * Y : s * X + c * Y;
  }

  // The least and the largest value of the points in a box.
  void bounds(PointSummary::Box const &b, long double &lo, long double &hi) const {
    long double const xUp = axis == 0 ? c : s, yUp = axis == 0 ? -s : c; // how each term grows
    lo = (*this)(xUp >= 0 ? b.minX : b.maxX, yUp >= 0 ? b.minY : b.maxY);
    hi = (*this)(xUp >= 0 ? b.maxX : b.minX, yUp >= 0 ? b.maxY : b.minY);
  }
};

double const PI = 3.14159265358979323846;

int BufferIndex(StripTraceSource const &src, int i) {
  if (!src.wrap) return i;
  int k = i % src.size;
  return k < 0 ? k + src.size : k;
}
} // namespace

double StripComponent(StripTraceSource const &src, double c, double s, int i) {
  JPoint<int> const &p = src.points[BufferIndex(src, i)];
  return static_cast<double>(Turned(src, c, s)(p.x, p.y));
}

int StripTraceCapacity(StripMapping const &m, int s1, int s2) {
  long long rows = static_cast<long long>(m.rowOf(s1)) - m.rowOf(s2);
  return static_cast<int>(3 * (std::llabs(rows) + 1));
}

namespace {
// The reduction row by row: a row's first sample gives its first point, the
// least and largest value of its other samples its extreme points. Columns
// grow with the value (truncation and the division keep the order), so the
// extremes of the values give the extremes of the columns. `extremes` gives
// the least and largest value of samples a..b.
template <class First, class Extremes>
int ReduceRows(StripMapping const &m, int s1, int s2, First first, Extremes extremes, JPOINT *out) {
  int n = 0;
  for (long long i = s1; i <= s2;) {
    long long q = i / m.extY, end = (q + 1) * m.extY - 1;
    if (end > s2) end = s2;
    int y = TruncPixel(static_cast<double>(m.orgY - q));
    out[n++] = JPOINT(m.columnOf(static_cast<double>(first(static_cast<int>(i)))), y);
    if (end > i) {
      auto lo = first(static_cast<int>(i + 1)), hi = lo;
      extremes(i + 1, end, lo, hi);
      out[n++] = JPOINT(m.columnOf(static_cast<double>(lo)), y);
      out[n++] = JPOINT(m.columnOf(static_cast<double>(hi)), y);
    }
    i = end + 1;
  }
  return n;
}

// Visits points a..b: whole blocks of the summary (the largest that align
// and fit), and the runs of loose points before the first and after the last
// (loose(from, to), both included).
template <class Block, class Loose>
void Decompose(PointSummary const &sum, long long a, long long b, Block block, Loose loose) {
  int const baseShift = PointSummary::BASE_SHIFT, levelShift = PointSummary::LEVEL_SHIFT;
  long long const base = 1LL << baseShift;
  long long k = std::min(b + 1, (a + base - 1) & ~(base - 1));
  if (k > a) loose(a, k - 1);
  while (k + base - 1 <= b) {
    int level = 0, shift = baseShift;
    while (level + 1 < sum.numLevel()) {
      int next = shift + levelShift;
      if ((k & ((1LL << next) - 1)) != 0 || k + (1LL << next) - 1 > b) break;
      ++level;
      shift = next;
    }
    block(level, static_cast<int>(k >> shift));
    k += 1LL << shift;
  }
  if (k <= b) loose(k, b);
}

// The least and largest of one coordinate (axis 0: x) of points a..b, folded
// into lo and hi: a tight loop the compiler can keep in registers.
template <int Axis> void CoordExtremes(JPoint<int> const *p, long long a, long long b, int &lo, int &hi) {
  int l = lo, h = hi;
  for (long long k = a; k <= b; ++k) {
    int v = Axis == 0 ? p[k].x : p[k].y;
    l = v < l ? v : l;
    h = v > h ? v : h;
  }
  lo = l;
  hi = h;
}

void CoordExtremes(JPoint<int> const *p, int axis, long long a, long long b, int &lo, int &hi) {
  if (axis == 0)
    CoordExtremes<0>(p, a, b, lo, hi);
  else
    CoordExtremes<1>(p, a, b, lo, hi);
}

// The same for the differences from a balance point (values that came from
// points, so they fit an int again once the balance is added back).
void OffsetExtremes(JPoint<int> const *p, int axis, long long offset, long long a, long long b, long long &lo,
                    long long &hi) {
  int l = static_cast<int>(lo + offset), h = static_cast<int>(hi + offset);
  CoordExtremes(p, axis, a, b, l, h);
  lo = l - offset;
  hi = h - offset;
}

// Blocks waiting for a closer look, and the points of a block of level 0.
struct Pending {
  int level, index;
  long double lo, hi;
};
} // namespace

int ReduceStripTrace(StripTraceSource const &src, StripMapping const &m, int s1, int s2, JPOINT *out) {
  if (src.size <= 0) return 0;
  JPoint<int> const *p = src.points;
  long long bx = src.bal.x, by = src.bal.y;
  auto extremesOf = [](auto value) {
    return [value](long long a, long long b, auto &lo, auto &hi) {
      for (long long k = a; k <= b; ++k) {
        auto v = value(static_cast<int>(k));
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    };
  };
  if (src.rotation == 0 && !src.wrap) {
    // Without rotation the component is a plain difference.
    int axis = src.axis == 0 ? 0 : 1;
    long long b = axis == 0 ? bx : by;
    auto value = [p, b, axis](int i) { return (axis == 0 ? p[i].x : p[i].y) - b; };
    auto extremes = [p, b, axis](long long a, long long e, long long &lo, long long &hi) {
      OffsetExtremes(p, axis, b, a, e, lo, hi);
    };
    return ReduceRows(m, s1, s2, value, extremes, out);
  }
  double a = src.rotation * PI / 180.0;
  Turned turned(src, cos(a), sin(a));
  auto value = [&src, &turned](int i) {
    JPoint<int> const &q = src.points[BufferIndex(src, i)];
    return turned(q.x, q.y);
  };
  return ReduceRows(m, s1, s2, value, extremesOf(value), out);
}

int ReduceStripTraceSummary(StripTraceSource const &src, PointSummary const &sum, StripMapping const &m, int s1,
                            int s2, JPOINT *out) {
  if (src.size <= 0) return 0;
  if (src.wrap) return ReduceStripTrace(src, m, s1, s2, out);
  JPoint<int> const *p = src.points;
  if (src.rotation == 0) {
    // The extremes of one coordinate: a block's are exact.
    bool x = src.axis == 0;
    int axis = x ? 0 : 1;
    long long b = x ? src.bal.x : src.bal.y;
    auto value = [p, b, x](int i) { return (x ? p[i].x : p[i].y) - b; };
    auto extremes = [&](long long a, long long e, long long &lo, long long &hi) {
      // The points' own coordinates are compared; the balance is taken off at the end.
      int l = static_cast<int>(lo + b), h = static_cast<int>(hi + b);
      Decompose(
          sum, a, e,
          [&](int level, int index) {
            PointSummary::Box const &box = sum.box(level, index);
            l = std::min(l, x ? box.minX : box.minY);
            h = std::max(h, x ? box.maxX : box.maxY);
          },
          [&](long long from, long long to) { CoordExtremes(p, axis, from, to, l, h); });
      lo = l - b;
      hi = h - b;
    };
    return ReduceRows(m, s1, s2, value, extremes, out);
  }
  // Turned: a block's corners bound its values; blocks that might hold a new
  // extreme are opened down to their points, the others left shut.
  double angle = src.rotation * PI / 180.0;
  Turned turned(src, cos(angle), sin(angle));
  auto value = [p, &turned](int i) { return turned(p[i].x, p[i].y); };
  std::vector<Pending> pending;
  auto extremes = [&](long long a, long long e, long double &lo, long double &hi) {
    pending.clear();
    auto see = [&](long long k) {
      long double v = value(static_cast<int>(k));
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    };
    auto wait = [&](int level, int index) {
      Pending w = {level, index, 0, 0};
      turned.bounds(sum.box(level, index), w.lo, w.hi);
      pending.push_back(w);
    };
    Decompose(
        sum, a, e,
        [&](int level, int index) {
          wait(level, index);
          see(index * PointSummary::blockSize(level)); // a first guess of the extremes
        },
        [&](long long from, long long to) {
          for (long long k = from; k <= to; ++k) see(k);
        });
    while (!pending.empty()) {
      Pending w = pending.back();
      pending.pop_back();
      if (!(w.lo < lo) && !(w.hi > hi)) continue;
      long long first = w.index * PointSummary::blockSize(w.level);
      if (w.level == 0) {
        for (long long k = first; k < first + PointSummary::blockSize(0); ++k) see(k);
        continue;
      }
      int const parts = 1 << PointSummary::LEVEL_SHIFT;
      for (int part = 0; part < parts; ++part) wait(w.level - 1, w.index * parts + part);
    }
  };
  return ReduceRows(m, s1, s2, value, extremes, out);
}

StripScrollMove StripScrollRule(int cursorRow, int delta, int halfHeight, bool withMargin, int marginSamples,
                                int stripScale, int Hc) {
  long long m = halfHeight;
  if (withMargin && stripScale > 0) m += marginSamples / stripScale;
  if (m > Hc / 2) m = Hc / 2;
  long long r = static_cast<long long>(cursorRow) + delta;
  StripScrollMove move = {static_cast<int>(r), 0};
  if (m <= r && r <= Hc - m - 1) return move;
  long long limit = r < m ? m : Hc - m - 1;
  move.cursorRow = static_cast<int>(limit);
  move.scrollBy = TruncPixel(static_cast<double>(limit - r));
  return move;
}

void StripZoom(int b, int c, int Hs, int &top, int &scale) {
  top = b > c ? b : c;
  long long d = std::llabs(static_cast<long long>(b) - c) / (Hs > 0 ? Hs : 1);
  scale = d < 1 ? 1 : d > 2147483647 ? 2147483647 : static_cast<int>(d);
}

DCRect StripCursorRect(int width, int cursorRow, int halfHeight) {
  return DCRect(0, cursorRow - halfHeight, width, 2 * halfHeight);
}
