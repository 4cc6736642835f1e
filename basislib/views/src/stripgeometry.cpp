#include <basislib/stripgeometry.h>
#include "viewmath.h"
#include <cmath>
#include <cstdlib>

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

double StripComponent(StripTraceSource const &src, double c, double s, int i) {
  int k = i;
  if (src.wrap) {
    k = i % src.size;
    if (k < 0) k += src.size;
  }
  double x = static_cast<double>(src.points[k].x) - src.bal.x, y = static_cast<double>(src.points[k].y) - src.bal.y;
  return src.axis == 0 ? c * x - s * y : s * x + c * y;
}

int StripTraceCapacity(StripMapping const &m, int s1, int s2) {
  long long rows = static_cast<long long>(m.rowOf(s1)) - m.rowOf(s2);
  return static_cast<int>(3 * (std::llabs(rows) + 1));
}

namespace {
// The reduction row by row: a row's first sample gives its first point, the
// least and largest value of its other samples its extreme points. Columns
// grow with the value (truncation and the division keep the order), so the
// extremes of the values give the extremes of the columns.
template <class Value> int ReduceRows(StripMapping const &m, int s1, int s2, Value value, JPOINT *out) {
  int n = 0;
  for (long long i = s1; i <= s2;) {
    long long q = i / m.extY, end = (q + 1) * m.extY - 1;
    if (end > s2) end = s2;
    int y = TruncPixel(static_cast<double>(m.orgY - q));
    out[n++] = JPOINT(m.columnOf(value(static_cast<int>(i))), y);
    if (end > i) {
      auto lo = value(static_cast<int>(i + 1)), hi = lo;
      for (long long k = i + 2; k <= end; ++k) {
        auto v = value(static_cast<int>(k));
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
      out[n++] = JPOINT(m.columnOf(static_cast<double>(lo)), y);
      out[n++] = JPOINT(m.columnOf(static_cast<double>(hi)), y);
    }
    i = end + 1;
  }
  return n;
}
} // namespace

int ReduceStripTrace(StripTraceSource const &src, StripMapping const &m, int s1, int s2, JPOINT *out) {
  if (src.size <= 0) return 0;
  JPoint<int> const *p = src.points;
  long long bx = src.bal.x, by = src.bal.y;
  if (src.rotation == 0 && !src.wrap) {
    // Without rotation the component is a plain difference.
    if (src.axis == 0) return ReduceRows(m, s1, s2, [p, bx](int i) { return p[i].x - bx; }, out);
    return ReduceRows(m, s1, s2, [p, by](int i) { return p[i].y - by; }, out);
  }
  double a = src.rotation * 3.14159265358979323846 / 180.0, c = cos(a), s = sin(a);
  return ReduceRows(m, s1, s2, [&src, c, s](int i) { return StripComponent(src, c, s, i); }, out);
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
