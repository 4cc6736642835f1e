/*
 * Converts samples to pixels, and mouse positions back to volts, sample numbers, spans and
 * rotations, with functions that keep no state between calls. ComputeLissCoord comes first,
 * because the point mapping, ExpChartColumn and LissPointToVolts work with the scales and origins
 * it returns. The figure's points take a scalar or a vector path, chosen by UseVectorUnit. The
 * gesture functions combine values saved at the mouse press with the present position and answer
 * through reference parameters, which hold no new result when they return false.
 */
#include <basislib/channel.h>
#include <basislib/lissgeometry.h>
#include <basislib/vectorunit.h>
#include "viewmath.h"
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <emmintrin.h>

// With expanded charts the figure is W high and the charts get the rest, but at least 120. For W
// 300, H 600, T 20 and M 40 the charts get 240; for W 500 only 40 would remain, so they get 120
// and the figure shrinks to 420.
LissLayout LissLayoutRule(int W, int H, int T, int M, bool useExpCharts) {
  LissLayout r = {false, 0, 0};
  if (W < 20 || H < 20) return r;
  if (useExpCharts) {
    r.liss = W;
    r.exp = H - M - T - r.liss;
    if (r.exp < 120) {
      r.exp = 120;
      r.liss = H - M - T - 120;
    }
  } else {
    r.liss = H - M - T;
  }
  r.laidOut = r.liss > 9;
  return r;
}

// If the location label ends before the curve label starts, everything fits. Otherwise the
// location goes first, and the others stay only if they begin to the right of the volts label.
LissControlsShown LissControlsRule(LissLabelSpan volts, LissLabelSpan loc, LissLabelSpan curve, LissLabelSpan pcnt) {
  LissControlsShown s;
  if (loc.right() <= curve.x) {
    s.loc = s.curve = s.pcnt = s.call = true;
    return s;
  }
  s.loc = false;
  s.curve = curve.x >= volts.right();
  s.pcnt = s.call = pcnt.x >= volts.right();
  return s;
}

LissCoord::LissCoord() : xScale(1), yScale(1), xOrg(0), yOrg(0), expScale{1, 1}, expOff{0, 0} {}

LissCoord ComputeLissCoord(int W, int H, int span, double yx, JPoint<int> rotBal, bool useExpCharts, int W0,
                           int W1) {
  LissCoord k;
  // A zero span would divide by zero; the default scales of 1 are returned instead.
  if (span == 0) return k;
  k.xScale = static_cast<double>(W) / span;
  k.yScale = k.xScale * yx;
  // The origin is placed so that the balance point lands in the middle. For W 400 and span 800 the
  // scale is 0.5; a balance of 100 gives origin 200 - 50 = 150, and x = 100 maps to 150 + 50 =
  // 200. The sign differs for y because pixel rows grow downwards.
  k.xOrg = TruncInt(W / 2 - rotBal.x * k.xScale);
  k.yOrg = TruncInt(H / 2 + rotBal.y * k.yScale);
  if (useExpCharts) {
    k.expScale[0] = static_cast<double>(W0) / span;
    k.expScale[1] = k.expScale[0] * yx;
    k.expOff[0] = TruncInt(W0 / 2 - rotBal.x * k.expScale[0]);
    k.expOff[1] = TruncInt(W1 / 2 - rotBal.y * k.expScale[1]);
  }
  return k;
}

LissRotation::LissRotation(int degrees) {
  double a = degrees * 3.14159265358979323846 / 180.0;
  c = cos(a);
  s = sin(a);
}

namespace {
// A point's place in the figure, one operation at a time in doubles.
JPOINT MapPlain(LissCoord const &k, LissRotation const &r, double X, double Y) {
  return JPOINT(TruncPixel((r.c * X - r.s * Y) * k.xScale + k.xOrg), TruncPixel(k.yOrg - (r.c * Y + r.s * X) * k.yScale));
}

// The same operations on both coordinates at once in the vector unit, whose
// doubles round alike for one point or many: lanes (x, y) take
// (c X - s Y) * xScale + xOrg and yOrg - (c Y + s X) * yScale, then the
// truncation of TruncPixel (an undefined value gives 0).
struct VectorMap {
  __m128d cc, sign, scale, origin, limit, least;

  // The y scale is stored negated, so one multiply and one add serve both lanes. The target
  // attribute enables SSE2 for these functions alone, so they may run only after UseVectorUnit has
  // said yes.
  __attribute__((target("sse2"))) VectorMap(LissCoord const &k, LissRotation const &r)
      : cc(_mm_set1_pd(r.c)), sign(_mm_set_pd(r.s, -r.s)), scale(_mm_set_pd(-k.yScale, k.xScale)),
        origin(_mm_set_pd(k.yOrg, k.xOrg)), limit(_mm_set1_pd(PIXEL_LIMIT)), least(_mm_set1_pd(-PIXEL_LIMIT)) {}

  __attribute__((target("sse2"))) JPOINT operator()(__m128d xy) const {
    __m128d yx = _mm_shuffle_pd(xy, xy, 1);
    __m128d turned = _mm_add_pd(_mm_mul_pd(xy, cc), _mm_mul_pd(yx, sign)); // c X - s Y, c Y + s X
    __m128d at = _mm_add_pd(_mm_mul_pd(turned, scale), origin);
    // Clamped before the conversion, because a double outside the int range would convert to the
    // most negative int. The ordered compare is all zero bits for a NaN, which turns that lane
    // into 0.
    __m128d kept = _mm_and_pd(_mm_min_pd(_mm_max_pd(at, least), limit), _mm_cmpord_pd(at, at));
    __m128i v = _mm_cvttpd_epi32(kept);
    return JPOINT(_mm_cvtsi128_si32(v), _mm_cvtsi128_si32(_mm_srli_si128(v, 4)));
  }
};

// The stack is realigned on entry, since vector values kept there need 16-byte alignment and a
// 32-bit caller may not provide it.
__attribute__((target("sse2"), force_align_arg_pointer)) JPOINT MapOneVector(LissCoord const &k,
                                                                           LissRotation const &r, double X,
                                                                           double Y) {
  return VectorMap(k, r)(_mm_set_pd(Y, X));
}

__attribute__((target("sse2"), force_align_arg_pointer)) void MapManyVector(LissCoord const &k,
                                                                           LissRotation const &r,
                                                                           JPoint<int> const *p, int n, JPOINT *out) {
  VectorMap map(k, r);
  // Loads eight bytes per point, so JPoint<int> has to be two adjacent 32-bit ints with x first.
  for (int i = 0; i < n; ++i) out[i] = map(_mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<__m128i const *>(p + i))));
}
} // namespace

JPOINT LissMapPoint(LissCoord const &k, LissRotation const &r, double X, double Y) {
  return UseVectorUnit() ? MapOneVector(k, r, X, Y) : MapPlain(k, r, X, Y);
}

// Works in runs that do not cross the end of a ring buffer. With size 100, first 95 and count 10,
// the first run takes 5 points from 95 and the second 5 from 0; a negative first is brought into
// range as well. Without wrap the caller must keep the range inside the array.
void LissMapPoints(LissCoord const &k, LissRotation const &r, JPoint<int> const *points, int size, bool wrap,
                   int first, int count, JPOINT *out) {
  bool vector = UseVectorUnit();
  for (int done = 0; done < count;) {
    int at = first + done, n = count - done;
    if (wrap && size > 0) {
      at %= size;
      if (at < 0) at += size;
      n = std::min(n, size - at);
    }
    if (vector)
      MapManyVector(k, r, points + at, n, out + done);
    else
      for (int i = 0; i < n; ++i) out[done + i] = MapPlain(k, r, points[at + i].x, points[at + i].y);
    done += n;
  }
}

// The scaled value is truncated before the offset is added, unlike in the figure, where the sum is
// truncated once.
int ExpChartColumn(LissCoord const &k, int chart, LissRotation const &r, double X, double Y) {
  if (chart == 0) return TruncPixel(static_cast<double>(TruncInt(k.expScale[0] * (r.c * X - r.s * Y))) + k.expOff[0]);
  return TruncPixel(static_cast<double>(TruncInt(k.expScale[1] * (r.s * X + r.c * Y))) + k.expOff[1]);
}

int ExpChartRow(int centre, double k, double expScale, int h) { return TruncPixel((centre - k) / expScale + h / 2); }

// The inverse of ExpChartRow, where expScale is samples per row. For centre 1000, h 200 and
// expScale 0.5, row 120 gives 1000 - 20 * 0.5 = 990, and ExpChartRow puts 990 back on row 120.
int ExpChartSample(int y, int centre, double expScale, int h) {
  return TruncInt(centre - static_cast<double>(y - h / 2) * expScale);
}

void ExpChartRangeRows(int h, int before, int after, double expScale, int rows[3]) {
  rows[0] = h / 2;
  rows[1] = TruncInt(h / 2 + before / expScale);
  rows[2] = TruncInt(h / 2 - after / expScale);
}

// Undoes scale and origin but not the rotation, so the volts are those of the turned figure, the
// same frame as the rotated balance.
JPoint<int> LissPointToVolts(LissCoord const &k, int x, int y) {
  return JPoint<int>(TruncInt((x - k.xOrg) / k.xScale), TruncInt((k.yOrg - y) / k.yScale));
}

int BoundSpan(long long span) {
  if (span < Channel::MIN_SPAN) return Channel::MIN_SPAN;
  if (span > Channel::MAX_SPAN) return Channel::MAX_SPAN;
  return static_cast<int>(span);
}

int StepSpan(int span, SpanStep how, int notches) {
  switch (how) {
  case SPAN_DIVIDE: return BoundSpan(static_cast<long long>(span / 1.5));
  case SPAN_MULTIPLY: return BoundSpan(static_cast<long long>(span * 1.5));
  // The product is divided as an integer, so one notch takes 24 off the span and two take 49.
  default: return BoundSpan(span + static_cast<long long>(notches) * -248 / 10);
  }
}

namespace {
double Degrees(double radians) { return radians * 180.0 / 3.14159265358979323846; }
double AngleFromCentre(JPOINT p, int W, int H) { return Degrees(atan2(H / 2 - p.y, p.x - W / 2)); }
double DistanceFromCentre(JPOINT p, int W, int H) { return hypot(p.x - W / 2, p.y - H / 2); }
bool IsCentre(JPOINT p, int W, int H) { return p.x == W / 2 && p.y == H / 2; }
} // namespace

bool RotateGesture(int rotationAtPress, JPOINT press, JPOINT current, int W, int H, int &rotation) {
  // The centre itself has no angle, so no rotation can be derived from it.
  if (IsCentre(press, W, H) || IsCentre(current, W, H)) return false;
  // When the pointer crosses the left side the angle jumps by 360 degrees; WrapRotation in
  // setRotation absorbs that.
  rotation = TruncInt(rotationAtPress + (AngleFromCentre(current, W, H) - AngleFromCentre(press, W, H)));
  return true;
}

int WrapRotation(int degrees) {
  int r = degrees % 360;
  return r < 0 ? r + 360 : r;
}

bool SpanGesture(int spanAtPress, JPOINT press, JPOINT current, int W, int H, int &span) {
  double r0 = DistanceFromCentre(press, W, H), r = DistanceFromCentre(current, W, H);
  if (!(r0 > 0 && r > 0)) return false;
  // Dragging outwards enlarges the figure by shrinking the span: from distance 50 to 100, a span
  // of 1000 becomes 500, before the bounds.
  span = BoundSpan(static_cast<long long>(r0 * spanAtPress / r));
  return true;
}

bool ExpSpanGesture(int chart, int pressX, int x, int w, int spanAtPress, double yxAtPress, int &span, double &yx) {
  int a = std::abs(pressX - w / 2), b = std::abs(x - w / 2);
  if (a <= 0 || b <= 0) return false;
  double ratio = static_cast<double>(b) / a;
  if (chart == 0) {
    // Dividing both by the ratio stretches x and keeps the y scale, which is proportional to yx /
    // span: at ratio 2, span 1000 and Y/X 1 become 500 and 0.5. The other charts change Y/X alone.
    yx = yxAtPress / ratio;
    span = BoundSpan(static_cast<long long>(spanAtPress / ratio));
  } else {
    yx = b * yxAtPress / a;
  }
  return true;
}

// Keeps the scale between 0.1 and 50, and returns whether it changed, so a reset at 1.0 gives
// false.
bool StepExpScale(double &scale, ExpScaleStep how, bool shift) {
  double step = shift ? 1.0 : 0.1, before = scale;
  if (how == EXP_SCALE_UP)
    scale = scale + step > 50 ? 50 : scale + step;
  else if (how == EXP_SCALE_DOWN)
    scale = scale - step < 0.1 ? 0.1 : scale - step;
  else
    scale = 1.0;
  return scale != before;
}

// Without shift both sides get the same distance from the centre. With shift only the side under
// the pointer moves, and the centre row itself counts as the after side.
void MoveExpCursorsRule(int y, int h, int centre, double expScale, bool shift, int &before, int &after) {
  if (y < 0) y = 0;
  if (y > h - 1) y = h - 1;
  int s = ExpChartSample(y, centre, expScale, h);
  int d = std::abs(s - centre);
  if (!shift)
    before = after = d;
  else if (s < centre)
    before = d;
  else
    after = d;
}
