// CALIBRATE of the KTA review screen.
#include <ktareview/ktacalibrate.h>
#include <basislib/dataset.h>
#include <basislib/meastype.h>
#include <cmath>

namespace ktacal {

namespace {
double const PI = 3.14159265358979323846;

// Wraps any index into the ring of points: with count 4, index 5 gives 1, and -1 gives -1 + 4 = 3.
// The second modulo is needed because C++ keeps the sign of a negative remainder. count must be
// above 0.
JPoint<int> const &At(JPoint<int> const *points, int count, int i) { return points[((i % count) + count) % count]; }

double MeanVertical(JPoint<int> const *points, int count, int from, int to, double s, double c) {
  // An empty range would otherwise divide by zero.
  if (to < from) return 0;
  double sum = 0;
  for (int k = from; k <= to; ++k) {
    JPoint<int> const &p = At(points, count, k);
    // The vertical part of the point after the rotation, with s and c its sine and cosine.
    sum += p.x * s + p.y * c;
  }
  return sum / (to - from + 1);
}
} // namespace

PeakPair FindPeakToPeak(JPoint<int> const *points, int count, int first, int last) {
  // Starting at -1 lets even two coinciding points, at distance 0, become the pair. A range of one
  // point has no pair and ends as first, first, 0.
  PeakPair best{first, first, -1};
  if (count <= 0) return {first, first, 0};
  // Compares every pair, so the work grows with the square of the range: 1000 points take 499,500
  // comparisons. The indices returned are not wrapped.
  for (int i = first; i <= last; ++i) {
    JPoint<int> const &a = At(points, count, i);
    for (int j = i + 1; j <= last; ++j) {
      JPoint<int> const &b = At(points, count, j);
      // Widened before subtracting, since the difference of two ints can overflow an int.
      long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
      long long d2 = dx * dx + dy * dy;
      if (d2 > best.dist2) best = {i, j, d2};
    }
  }
  if (best.dist2 < 0) best.dist2 = 0;
  return best;
}

int PairAngle(JPoint<int> const &a, JPoint<int> const &b) {
  double deg = std::atan2(static_cast<double>(b.y) - a.y, static_cast<double>(b.x) - a.x) * 180.0 / PI;
  return static_cast<int>(std::lround(deg));
}

int RotationFor(int angle) {
  // An angle of 30 gives 330, which lays the pair level; the result is always 0 to 359.
  int r = -angle;
  while (r < 0) r += 360;
  return r % 360;
}

bool FirstHalfBelow(JPoint<int> const *points, int count, int first, int mid, int last, int rotation) {
  if (count <= 0) return false;
  double r = rotation * PI / 180.0, s = std::sin(r), c = std::cos(r);
  // Both halves include point mid. A half turn changes the sign of both means and so reverses the
  // outcome, which is why adding 180 puts the first half on top.
  return MeanVertical(points, count, first, mid, s, c) < MeanVertical(points, count, mid, last, s, c);
}

std::vector<ChannelResult> CalibrateDataSet(DataSet &ds, double volts) {
  std::vector<ChannelResult> results;
  int first = ds.lissFirst(), last = ds.lissLast(), mid = (first + last) / 2;
  for (int c = 0; c < ds.numChan(); ++c) {
    Channel &chan = ds.chans[c];
    ChannelResult r{c, false, chan.rotation, chan.volts_per_unit};
    int n = chan.numPoint();
    if (n <= 0) {
      r.skipped = true;
      results.push_back(r);
      continue;
    }
    JPoint<int> const *pts = chan.points.items;
    // Kept because the rotation and measurement are overwritten before the amplitude that decides
    // on skipping is known.
    int savedRotation = chan.rotation;
    Meas savedMeas = chan.meas;
    PeakPair p = FindPeakToPeak(pts, n, first, mid);
    Meas m(JString(L"Vpp"));
    m.addBall(p.i, 255, 4);
    m.addBall(p.j, 255, 4);
    m.amplitude = static_cast<int>(std::sqrt(static_cast<double>(p.dist2)));
    m.angle = PairAngle(At(pts, n, p.i), At(pts, n, p.j));
    chan.meas = m;
    int rotation = RotationFor(static_cast<int>(m.angle));
    if (FirstHalfBelow(pts, n, first, mid, last, rotation)) rotation = (rotation + 180) % 360;
    // Set before makeMeas, so the channel already has its new rotation when the second half is
    // measured.
    chan.rotation = rotation;
    ds.makeMeas(L"Vpp", c, 2, mid, last, MEAS_ONE_CHAN, false);
    int amplitude = chan.meas.amplitude;
    if (amplitude == 0) {
      // Nothing to scale by: the channel keeps its rotation and volts.
      chan.rotation = savedRotation;
      chan.meas = savedMeas;
      r.skipped = true;
      results.push_back(r);
      continue;
    }
    chan.meas.volts = volts;
    // With 2 volts and an amplitude of 400 counts this is 0.005 volts per count.
    chan.volts_per_unit = volts / amplitude;
    r.rotation = rotation;
    r.voltsPerUnit = chan.volts_per_unit;
    results.push_back(r);
  }
  ds.autoSpanAll();
  return results;
}

} // namespace ktacal
