/*
 * Turns samples of a rotating probe into a grid of points and works out how that surface appears
 * on the screen. BuildRpcScans fills a raw and a display grid; the filters compute averages or
 * reference lines, which the subtract functions take off the display heights. RpcProjection then
 * writes screen positions into the points, and visibility and picking need these to be current.
 * RpcHorizon hides what lies behind rows already drawn: it needs resize, then init, then an update
 * after each finished row.
 */
#include <basislib/rpcgeometry.h>
#include <cmath>
#include <cstdlib>
#include "viewmath.h"

namespace {
double const PI = 3.14159265358979323846;
} // namespace

void RpcScans::allocate(int pointsPerScan, int shownScans) {
  P = pointsPerScan > 0 ? pointsPerScan : 0;
  n = shownScans > 0 ? shownScans : 0;
  // One scan more than is shown, because slew correction reads the scan after the last: 30 points
  // and 10 scans need 330 entries.
  points.assign(static_cast<size_t>(P) * (n + 1), Point3d());
}

double RpcScanSource::height(int t) const {
  double th = rotation * PI / 180;
  double dx = points[t].x - ref.x, dy = points[t].y - ref.y;
  // Measures the point's offset from ref along an axis turned by rotation. At rotation 0 just dy
  // counts: a half height of 100, a span of 50 and a dy of 10 give -20, negative because screen
  // rows grow downward. A span of zero is taken as 1.
  return -halfHeight * (dx * std::sin(th) + dy * std::cos(th)) / (span ? span : 1);
}

void RpcBoxPoints(double a, double c, int P, int n, int curScan, int firstShown, Point3d box[12]) {
  // The box is centered on the origin. Corners 0 to 3 are at height 0, 4 to 7 are above them at
  // 20, and 8 to 11 mark the current scan.
  double A = a * n / 2, C = c * P / 2;
  double const corner[4][2] = {{-A, -C}, {-A, C}, {A, C}, {A, -C}};
  for (int i = 0; i < 4; ++i) {
    box[i] = Point3d(corner[i][0], corner[i][1], 0);
    box[i + 4] = Point3d(corner[i][0], corner[i][1], 20);
  }
  // n / 2 is a whole number, as in BuildRpcScans, so the marker meets its scan: scan 12 with first
  // 10, n 8 and unit 2 lies at -4.
  double L = (curScan - firstShown - n / 2) * a;
  box[8] = Point3d(L, C, 0);
  box[9] = Point3d(L, -C, 0);
  box[10] = Point3d(L, C, 30);
  box[11] = Point3d(L, -C, 30);
}

bool BuildRpcScans(RpcScanSource const &s, RpcScans &raw, RpcScans &display) {
  int const P = s.P, n = s.n;
  if (raw.pointsPerScan() != P || raw.shownScans() != n) raw.allocate(P, n);
  if (display.pointsPerScan() != P || display.shownScans() != n) display.allocate(P, n);
  for (int sc = 0; sc <= n; ++sc)
    for (int k = 0; k < P; ++k) {
      long long sample = static_cast<long long>(s.firstShown + sc) * P + s.trigOffset + k;
      // Running past the end of the data gives up with raw partly filled and display not rebuilt,
      // so the caller must not draw after false. Samples before the start are skipped and their
      // points keep what they held.
      if (sample >= s.count) return false;
      if (sample < 0) continue;
      Point3d &p = raw.at(sc, k);
      p.x = (sc - n / 2) * s.axialUnit;
      p.y = (k - P / 2) * s.circUnit;
      p.z = s.height(static_cast<int>(sample));
    }
  for (int sc = 0; sc < n; ++sc)
    for (int k = 0; k < P; ++k) {
      Point3d &d = display.at(sc, k);
      Point3d const &r = raw.at(sc, k);
      d.x = r.x;
      d.y = r.y;
      // Slew blends from the next scan's height at k = 0 toward this scan's own at k = P. With 10
      // here, 20 in the next scan and k halfway, the result is 15. The raw grid must be complete
      // first, as row sc + 1 is read.
      d.z = s.slew ? raw.at(sc + 1, k).z + (static_cast<double>(k) / P) * (r.z - raw.at(sc + 1, k).z) : r.z;
    }
  return true;
}

void AxialAveFilter(RpcScans const &display, std::vector<double> &values) {
  int P = display.pointsPerScan(), n = display.shownScans();
  values.resize(n);
  for (int s = 0; s < n; ++s) {
    float sum = 0;
    for (int k = 0; k < P; ++k) sum += static_cast<float>(display.at(s, k).z);
    // One mean per scan, to be used with SubtractAxial; CircAveFilter gives one per point for
    // SubtractCirc.
    values[s] = P ? sum / P : 0;
  }
}

void CircAveFilter(RpcScans const &display, std::vector<double> &values) {
  int P = display.pointsPerScan(), n = display.shownScans();
  values.resize(P);
  for (int k = 0; k < P; ++k) {
    double sum = 0;
    for (int s = 0; s < n; ++s) sum += display.at(s, k).z;
    values[k] = n ? sum / n : 0;
  }
}

namespace {
bool InData(RpcScanSource const &s, long long t) { return t >= 0 && t < s.count; }

// w(t) without slew; with it, interpolated toward the next revolution by f.
bool LineValue(RpcScanSource const &s, long long t, double f, double &value) {
  // On false, value is left alone. The line filters ignore the result, so an entry outside the
  // data keeps its earlier value, or zero if resize has just added it.
  if (!InData(s, t) || (s.slew && !InData(s, t + s.P))) return false;
  double w = s.height(static_cast<int>(t));
  if (s.slew) {
    double next = s.height(static_cast<int>(t + s.P));
    w = next + f * (w - next);
  }
  value = w;
  return true;
}
} // namespace

void AxialLineFilter(RpcScanSource const &s, int ref, int firstValid, int lastValid, std::vector<double> &values) {
  // A reference outside the valid range changes nothing, so the caller keeps the previous line.
  if (ref < firstValid || ref > lastValid || s.P <= 0) return;
  // The reference's place within its revolution: sample 95 at 30 points is place 5, which is then
  // read in each shown scan.
  int q = ref % s.P;
  values.resize(s.n);
  for (int sc = 0; sc < s.n; ++sc) {
    long long t = static_cast<long long>(s.firstShown + sc) * s.P + q;
    LineValue(s, t, static_cast<double>(q) / s.P, values[sc]);
  }
}

void CircLineFilter(RpcScanSource const &s, int ref, int refScanStart, int firstValid, int lastValid,
                    std::vector<double> &values) {
  if (ref < firstValid || ref > lastValid || s.P <= 0) return;
  values.resize(s.P);
  for (int k = 0; k < s.P; ++k) {
    long long t = static_cast<long long>(refScanStart) + s.trigOffset + k;
    LineValue(s, t, static_cast<double>(k) / s.P, values[k]);
  }
}

void SubtractAxial(RpcScans &display, std::vector<double> const &values) {
  for (int s = 0; s < display.shownScans() && s < static_cast<int>(values.size()); ++s)
    for (int k = 0; k < display.pointsPerScan(); ++k) display.at(s, k).z -= values[s];
}

void SubtractCirc(RpcScans &display, std::vector<double> const &values) {
  for (int s = 0; s < display.shownScans(); ++s)
    for (int k = 0; k < display.pointsPerScan() && k < static_cast<int>(values.size()); ++k)
      display.at(s, k).z -= values[k];
}

// Projection

RpcProjection::RpcProjection()
    : cosAz(1), sinAz(0), sinElSinAz(0), sinElCosAz(0), cosEl(1), zoom(1), xScale(1), yScale(1), zScale(1), cx(0),
      cy(0), panX(0), panY(0) {}

void RpcProjection::setRotation(double azimuth, double elevation) {
  double az = azimuth * PI / 180, el = elevation * PI / 180;
  cosAz = std::cos(az);
  sinAz = std::sin(az);
  // Products that do not depend on the point are worked out once here, since transform needs them
  // for each one.
  sinElSinAz = std::sin(el) * sinAz;
  sinElCosAz = std::sin(el) * cosAz;
  cosEl = std::cos(el);
}

void RpcProjection::transform(Point3d &p) const {
  double Z = zoom;
  p.sx = TruncPixel(cx + Z * xScale * cosAz * p.x - Z * yScale * sinAz * p.y + panX);
  // At elevation 0 the two sine terms vanish and height alone sets the row; at 90 the height term
  // vanishes and the view is from above.
  p.sy = TruncPixel(Z * xScale * sinElSinAz * p.x + Z * yScale * sinElCosAz * p.y + Z * zScale * cosEl * p.z + cy +
                    panY);
}

void RpcProjection::transformPoint(Point3d &p) const {
  double Z = zoom;
  // Same rotation and zoom as transform, but without the axis scales and the pan.
  p.sx = TruncPixel(cx + Z * cosAz * p.x - Z * sinAz * p.y);
  p.sy = TruncPixel(Z * sinElSinAz * p.x + Z * sinElCosAz * p.y + Z * cosEl * p.z + cy);
}

bool RpcForwardOrder(double azimuth) { return azimuth == 0 || (azimuth >= 180 && azimuth <= 360); }

std::vector<int> RpcDrawOrder(int first, int end, int n, double azimuth) {
  std::vector<int> rows;
  bool forward = RpcForwardOrder(azimuth);
  // Backward order mirrors the range: first 1, end 4 and n 10 give rows 8, 7, 6.
  for (int i = first; i < end; ++i) rows.push_back(forward ? i : n - i - 1);
  return rows;
}

// The horizon

void RpcHorizon::resize(int n) {
  if (n < 0) n = 0;
  upper.assign(n, 0);
  lower.assign(n, 0);
  newUpper.assign(n, 0);
  newLower.assign(n, 0);
}

void RpcHorizon::init(int w, int h) {
  width = w < columns() ? w : columns();
  height = h;
  for (int x = 0; x < width; ++x) {
    // Upper starts at the bottom edge and lower at the top edge, so the first row passes at each
    // height inside the drawing.
    upper[x] = newUpper[x] = static_cast<short>(h);
    lower[x] = newLower[x] = 0;
  }
}

void RpcHorizon::update() {
  // Until this call, test compares with the old limits while it records new ones, so the lines of
  // one row do not hide each other.
  upper = newUpper;
  lower = newLower;
}

// Both horizons take every pixel that passes them: the nearest and farthest
// rows drawn so far in the column bound what shows.
bool RpcHorizon::test(int x, int y) {
  if (x < 0 || x >= width) return false;
  bool drawn = false;
  if (y < upper[x]) {
    // A pixel above the drawing is stored as -1: it still hides later rows but is not plotted, and
    // the limit fits in a short.
    short at = static_cast<short>(y < 0 ? -1 : y);
    if (at < newUpper[x]) newUpper[x] = at;
    drawn = y >= 0;
  }
  if (y > lower[x]) {
    short at = static_cast<short>(y < height ? y : height);
    if (at > newLower[x]) newLower[x] = at;
    drawn = drawn || y < height;
  }
  return drawn;
}

void RpcHorizon::line(int x0, int y0, int x1, int y1, Plot const &plot) {
  // Bresenham's walk, good for either direction on both axes. err weighs the two steps, and both
  // may be taken in one round for a diagonal move.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
  // Far ends (a huge zoom) are walked no further than the drawing reaches.
  for (int steps = 0; steps < 1 << 16; ++steps) {
    if (x0 > 0 && x0 < width && test(x0, y0)) plot(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void RpcHorizon::vline(int x, int y0, int y1, Plot const &plot) {
  int step = y0 < y1 ? 1 : -1;
  for (int y = y0;; y += step) {
    // Tested before the end check, so equal ends still give one pixel.
    if (test(x, y)) plot(x, y);
    if (y == y1) break;
  }
}

void RpcHorizon::hline(int x0, int x1, int y, Plot const &plot) {
  int step = x0 < x1 ? 1 : -1;
  for (int x = x0;; x += step) {
    if (test(x, y)) plot(x, y);
    if (x == x1) break;
  }
}

void RpcSegmentVisibility(Point3d &a, Point3d &b, int width, RpcHorizon const &h) {
  a.visible = b.visible = true;
  bool aOut = a.sx < 0 || a.sx >= width, bOut = b.sx < 0 || b.sx >= width;
  if ((a.sx < 0 && b.sx < 0) || (a.sx >= width && b.sx >= width)) {
    a.visible = b.visible = false;
  } else if (aOut) {
    a.visible = false;
  } else if (bOut) {
    b.visible = false;
  }
  for (Point3d *p : {&a, &b})
    if (p->sx >= 0 && p->sx < width && p->sx < h.columns() && p->sy >= h.upperAt(p->sx)) p->visible = false;
}

bool RpcPick(RpcScans const &display, double azimuth, int x, int y, int &scan, int &point) {
  int P = display.pointsPerScan(), n = display.shownScans();
  bool forward = RpcForwardOrder(azimuth), found = false;
  long long best = 0;
  for (int i = 0; i < n - 1; ++i) {
    // Scan 0 is not tried in either direction: with n 10, forward runs 1 to 9 and backward 9 to 1.
    // The strict comparison below lets the first point tried win a tie.
    int s = forward ? 1 + i : n - 1 - i;
    for (int j = 0; j < P; ++j) {
      int k = forward ? j : P - 1 - j;
      Point3d const &p = display.at(s, k);
      if (!p.visible) continue;
      long long dx = p.sx - x, dy = p.sy - y, d = dx * dx + dy * dy;
      if (!found || d < best) {
        found = true;
        best = d;
        scan = s;
        point = k;
      }
    }
  }
  return found;
}

RpcGridPlan RpcGridFor(double az) {
  // Starts zeroed, so an azimuth outside 0 to 360 returns a plan with drawn false.
  RpcGridPlan g = {};
  auto set = [&g](std::initializer_list<int> back, std::initializer_list<int> front, int first, int last, int align,
                  int from, int to) {
    g.drawn = true;
    int i = 0;
    // The lists are flat pairs of indices into the corners from RpcBoxPoints, so they need an even
    // length.
    for (auto it = back.begin(); it != back.end(); it += 2, ++i) {
      g.back[i][0] = *it;
      g.back[i][1] = *(it + 1);
    }
    i = 0;
    for (auto it = front.begin(); it != front.end(); it += 2, ++i) {
      g.front[i][0] = *it;
      g.front[i][1] = *(it + 1);
    }
    g.firstLabel = first;
    g.lastLabel = last;
    g.labelAlign = align;
    g.markerFrom = from;
    g.markerTo = to;
  };
  // 0 and 360 are the same view and share a plan. Each quarter turn puts other edges at the back;
  // markers 8 and 10 stand on one side of the box, 9 and 11 on the other.
  if ((az >= 270 && az <= 360) || az == 0)
    set({1, 0, 1, 2, 1, 5, 0, 4, 2, 6}, {3, 0, 2, 3}, 5, 6, 0, 8, 10);
  else if (az >= 180 && az < 270)
    set({0, 1, 0, 3, 0, 4, 1, 5, 3, 7}, {1, 2, 2, 3}, 4, 7, 2, 9, 11);
  else if (az >= 90 && az < 180)
    set({2, 3, 3, 0, 0, 4, 2, 6, 3, 7}, {0, 1, 1, 2}, 4, 7, 0, 9, 11);
  else if (az > 0 && az < 90)
    set({1, 2, 2, 3, 1, 5, 2, 6, 3, 7}, {1, 0, 0, 3}, 5, 6, 2, 8, 10);
  return g;
}

void RpcRotate(double &azimuth, double &elevation, double dAz, double dEl) {
  azimuth += dAz;
  // Azimuth stops at 0 when it passes 360, so 355 plus 10 gives 0; going down it wraps, so 0 less
  // 5 gives 355. Elevation is held within 0 to 90.
  if (azimuth >= 360) azimuth = 0;
  if (azimuth < 0) azimuth += 360;
  elevation += dEl;
  if (elevation < 0) elevation = 0;
  if (elevation > 90) elevation = 90;
}

void RpcAxialCursor(int x, int w, int n, int &d, int &pixel) {
  int span = n - 1 > 0 ? n - 1 : 1;
  d = w > 0 ? x * span / w : 0;
  if (d < 0) d = 0;
  if (d > n - 1) d = n - 1 > 0 ? n - 1 : 0;
  // Snaps the cursor to its scan: x 50 in a width of 200 with 11 scans gives scan 2, drawn at
  // pixel 40.
  pixel = d * w / span;
  if (pixel < 0) pixel = 0;
  if (pixel > w) pixel = w;
}

void RpcCircCursor(int x, int w, int P, int &point, int &pixel) {
  point = w > 0 ? P * x / w : 0;
  if (point < 0) point = 0;
  if (point > P - 1) point = P - 1;
  // With 30 points and a width of 200, x 50 gives point 7 at pixel 46.
  pixel = P > 0 ? w * point / P : 0;
  if (pixel < 0) pixel = 0;
  if (pixel > w) pixel = w;
}

// The full width is one turn, so 50 pixels out of 200 are 90 degrees.
double RpcCircExtent(int pixel1, int pixel2, int w) { return w > 0 ? std::abs(pixel2 - pixel1) * 360.0 / w : 0; }

int RpcOffsetDegrees(int offset, int P) { return P > 0 ? static_cast<int>(360.0 / P * offset) : 0; }
