/*
 * Computes measurements, landmark choices and call-code text from arrays and numbers handed in,
 * without touching a window or a data set. The two calibration classes do all their work in the
 * constructor, and message then only formats the stored results. Angles here come from atan2(dy,
 * -dx), so 0 degrees points to the left and 90 up. The remaining functions return their result or
 * change the text or range passed by reference.
 */
#include <basislib/lissmeasure.h>
#include <basislib/squaredistance.h>
#include <tavik/jmemory.h>
#include <cmath>
#include <cwctype>

namespace {
double const PI = 3.14159265358979323846;
double Degrees(double radians) { return radians * 180.0 / PI; }

// The remainder of a negative number is negative in C++, so n is added: -1 with n 5 gives 4. n
// must not be 0.
int Wrapped(int i, int n) {
  int k = i % n;
  return k < 0 ? k + n : k;
}
} // namespace

// Tester calibration measurement

TesterCalMeasure::TesterCalMeasure(JArray<JPoint<int>> const &points, int first, int last, int rotation)
    : status(OK), vpp(0), phase(0), vx(0), vy(0) {
  int n = points.getCount();
  if (first < 0 || first >= n) {
    status = FIRST_OUT_OF_RANGE;
    return;
  }
  if (last < 0 || last >= n) {
    status = LAST_OUT_OF_RANGE;
    return;
  }
  SquaredDist most;
  int bi = first, bj = first;
  long long minX = points[first].x, maxX = minX, minY = points[first].y, maxY = minY;
  for (int i = first; i <= last; ++i) {
    JPoint<int> const &p = points[i];
    if (p.x < minX) minX = p.x;
    if (p.x > maxX) maxX = p.x;
    if (p.y < minY) minY = p.y;
    if (p.y > maxY) maxY = p.y;
    // Every pair is compared to find the two points farthest apart, so the work grows with the
    // square of the range: 1000 samples need 499500 distances. On a tie the first pair found
    // stays.
    for (int j = i + 1; j <= last; ++j) {
      SquaredDist d = SquaredDistance(p, points[j]);
      if (d > most) {
        most = d;
        bi = i;
        bj = j;
      }
    }
  }
  vx = maxX - minX;
  vy = maxY - minY;
  vpp = sqrt(most.value());
  // Coinciding points give no direction, so phase stays 0.
  if (vpp == 0) return;
  double dx = static_cast<double>(points[bj].x) - points[bi].x, dy = static_cast<double>(points[bj].y) - points[bi].y;
  // The direction runs from the earlier sample to the later one. A vector to the left at rotation
  // 30 gives 0 - 30, lifted to 330.
  phase = Degrees(atan2(dy, -dx)) - rotation;
  while (phase < 0) phase += 360;
}

JString TesterCalMeasure::message(int first, int last) const {
  JString s;
  if (status == FIRST_OUT_OF_RANGE)
    s.set("First point=%D is out of range.", first);
  else if (status == LAST_OUT_OF_RANGE)
    s.set("Last point=%D is out of range.", last);
  else
    s.set("Vpp=%d Phase=%d%C Vx=%Hd Vy=%Hd.", nint(vpp), nint(phase), 0x00B0, vx, vy);
  return s;
}

// Calibration circles

CalCircleStats::CalCircleStats(JArray<JPoint<int>> const &points, int first, int last, bool wrap, int n,
                               int calRadius)
    : mx(0), my(0), offset(0), gain(0), xy(0), phase(0) {
  // n is the divisor for the means, so it has to equal the number of samples from first to last.
  // Without wrap these must lie inside the array.
  int size = points.getCount();
  if (n < 2 || size == 0) return;
  auto at = [&](int i) { return points[wrap ? Wrapped(i, size) : i]; };
  double sx = 0, sy = 0;
  for (int i = first; i <= last; ++i) {
    sx += at(i).x;
    sy += at(i).y;
  }
  mx = sx / n;
  my = sy / n;
  double least = 0, most = 0, sum = 0, prevD = 0, prevX = 0, prevY = 0, step = 360.0 / n;
  for (int i = first; i <= last; ++i) {
    double x = at(i).x - mx, y = at(i).y - my, d = sqrt(x * x + y * y);
    if (i == first || d < least) least = d;
    if (i == first || d > most) most = d;
    sum += d;
    // A point on the mean has no direction, so the angle to it is left out.
    if (i > first && prevD > 0 && d > 0) {
      double cosine = (x * prevX + y * prevY) / (d * prevD);
      // Rounding can push the cosine just past 1, where acos would give a NaN.
      cosine = cosine > 1 ? 1 : cosine < -1 ? -1 : cosine;
      // On an even circle neighbouring samples lie 360 / n degrees apart, 90 for n = 4; phase
      // keeps the largest departure from that.
      double deviation = fabs(Degrees(acos(cosine)) - step);
      if (deviation > phase) phase = deviation;
    }
    prevD = d;
    prevX = x;
    prevY = y;
  }
  double m = sum / n;
  offset = sqrt(mx * mx + my * my) / 65536 * 100;
  gain = calRadius > 0 ? m / calRadius : 0;
  xy = m > 0 ? (most - least) / m : 0;
}

JString CalCircleStats::message() const {
  JString s;
  s.set("Offset=%.2f%% Gain=%.2f%% X/Y=%.2f%% Phase %.2f%C.", offset, gain * 100, xy * 100, phase, 0x00B0);
  return s;
}

// Live, the window is the newest n samples: 400 to 499 for n 100 of 500 acquired. Otherwise it is
// centred and bounded: with n 10 and 100 points, centre 3 gives 0 to 9, while centre 98 gives the
// shorter 93 to 99.
bool CalModePointRange(int n, bool live, int acqCount, int centre, int numPoints, int &first, int &last) {
  if (n < 2) return false;
  if (live) {
    if (n >= acqCount) {
      first = last = 0;
      return false;
    }
    last = acqCount - 1;
    first = acqCount - n;
    return true;
  }
  auto bound = [numPoints](int i) { return i < 0 ? 0 : i < numPoints ? i : numPoints - 1; };
  first = bound(centre - n / 2);
  last = bound(first + n - 1);
  return true;
}

// Manual angle measurement

Meas ManualAngleMeas(JPoint<int> from, JPoint<int> to, double voltsPerUnit) {
  double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
  // The fraction is dropped before the volts are worked out, and only amplitude is limited to the
  // int range.
  double length = trunc(sqrt(dx * dx + dy * dy));
  Meas m(JString(L"Vga"));
  m.amplitude = length > 2147483647.0 ? 2147483647 : static_cast<int>(length);
  m.volts = length * voltsPerUnit;
  m.angle = Degrees(atan2(dy, -dx));
  if (m.angle < 0) m.angle += 360;
  m.text.set("%.2f Vga %3d%C", m.volts, nint(m.angle), 0x00B0);
  return m;
}

// Next and previous landmark

int NextLandmarkIndex(JArray<Landmark> const &landmarks, int c, bool right, bool shift) {
  // Landmarks with a negative position are passed over. With shift the lowest position wins for
  // right and the highest for left; without it the nearest one strictly beyond c wins, so a
  // landmark at c itself is not found again.
  int best = -1;
  for (int i = 0; i < landmarks.getCount(); ++i) {
    int p = landmarks[i].loc_index;
    if (shift) {
      if (p < 0) continue;
      int b = best < 0 ? 0 : landmarks[best].loc_index;
      if (best < 0 || (right ? p < b : p > b)) best = i;
      continue;
    }
    long long d = right ? static_cast<long long>(c) - p : static_cast<long long>(p) - c;
    if (p < 0 || d <= 0) continue;
    long long bd = best < 0 ? 0
                            : right ? static_cast<long long>(c) - landmarks[best].loc_index
                                    : static_cast<long long>(landmarks[best].loc_index) - c;
    if (best < 0 || d < bd) best = i;
  }
  return best;
}

// Call-code entry

bool TypeCallChar(JString &text, wchar_t ch, JArray<JString> const &codes) {
  // Fills the first open place and completes the code once a single one fits. With NDD, DNT and
  // DNG, typing n gives NDD, while d gives D__ because two still match. A character that fits no
  // code is kept as well.
  int at = text.findChar(L'_');
  if (at < 0) return false;
  text[at] = static_cast<wchar_t>(std::towupper(ch));
  JString typed = text(0, at + 1);
  int matches = 0, match = -1;
  for (int i = 0; i < codes.getCount(); ++i)
    if (codes[i].beginsWith(typed)) {
      ++matches;
      match = i;
    }
  if (matches == 1) text = codes[match];
  return true;
}

// Reopens the last filled place, so DN_ becomes D__; text with only open places stays as it is.
void BackspaceCallText(JString &text) {
  for (int i = text.length() - 1; i >= 0; --i)
    if (text[i] != L'_') {
      text[i] = L'_';
      return;
    }
}

// Steps round the list in either direction, so -1 from the first code gives the last. A code not
// in the list leads to the first, and an empty list gives a null string.
JString StepDefectCode(JString const &current, JArray<JString> const &codes, int step) {
  int n = codes.getCount();
  if (n == 0) return JString();
  for (int i = 0; i < n; ++i)
    if (codes[i] == current) return codes[Wrapped(i + step, n)];
  return codes[0];
}
