// The arithmetic of the C-scan window, without a window: the scans built from
// a channel's resampled points, the axial and circumferential filters, the
// projection of the three-dimensional points, the floating horizon that hides
// what nearer scans cover, the drawing order, picking, the base box with its
// grid edges, and the rotate, cursor and prompt gestures.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jpoint.h>
#include <functional>
#include <vector>

// x along the tube and y around it (hundredths of an inch), z the height (pixels).
struct BASISLIB_API Point3d {
  double x, y, z;
  int sx, sy; // on the screen
  bool visible;
  Point3d() : x(0), y(0), z(0), sx(0), sy(0), visible(true) {}
  Point3d(double x, double y, double z) : x(x), y(y), z(z), sx(0), sy(0), visible(true) {}
};

// n + 1 scans of P points each.
class BASISLIB_API RpcScans {
public:
  RpcScans() : P(0), n(0) {}
  void allocate(int pointsPerScan, int shownScans);
  int pointsPerScan() const { return P; }
  int shownScans() const { return n; }
  int numRows() const { return n + 1; }
  Point3d &at(int scan, int point) { return points[static_cast<size_t>(scan) * P + point]; }
  Point3d const &at(int scan, int point) const { return points[static_cast<size_t>(scan) * P + point]; }
  Point3d *row(int scan) { return &points[static_cast<size_t>(scan) * P]; }

private:
  int P, n;
  std::vector<Point3d> points;
};

// What building the scans reads of the channel and the trigger.
struct BASISLIB_API RpcScanSource {
  JPoint<int> const *points = nullptr;
  int count = 0;
  int rotation = 0; // whole degrees
  int span = 1;
  int halfHeight = 0;    // H2: half the whole window's height
  JPoint<int> ref;       // the channel's point at the reference sample
  int P = 80, n = 49;
  int firstShown = 0;
  int trigOffset = 0;
  float axialUnit = 0;   // a: hundredths of an inch per scan
  float circUnit = 0;    // c: hundredths of an inch per point
  bool slew = false;

  // The signal height of sample t.
  double height(int t) const;
};

// The base box's and the current-scan marker's twelve corners.
BASISLIB_API void RpcBoxPoints(double a, double c, int P, int n, int curScan, int firstShown, Point3d box[12]);

// Raw scans 0..n from the source, then the display scans 0..n-1 (slew
// correction interpolates across the revolution). False, with the display
// scans untouched, when the data end first.
BASISLIB_API bool BuildRpcScans(RpcScanSource const &src, RpcScans &raw, RpcScans &display);

// The filters: each leaves the values as they were when its condition fails.
BASISLIB_API void AxialAveFilter(RpcScans const &display, std::vector<double> &values);
BASISLIB_API void CircAveFilter(RpcScans const &display, std::vector<double> &values);
// ref: the filter's reference sample; first..last: the trigger's valid samples.
BASISLIB_API void AxialLineFilter(RpcScanSource const &src, int ref, int firstValid, int lastValid,
                                  std::vector<double> &values);
// refScanStart: the reference sample's scan x P.
BASISLIB_API void CircLineFilter(RpcScanSource const &src, int ref, int refScanStart, int firstValid, int lastValid,
                                 std::vector<double> &values);
BASISLIB_API void SubtractAxial(RpcScans &display, std::vector<double> const &values);
BASISLIB_API void SubtractCirc(RpcScans &display, std::vector<double> const &values);

// The projection of azimuth and elevation (degrees).
struct BASISLIB_API RpcProjection {
  double cosAz, sinAz, sinElSinAz, sinElCosAz, cosEl;
  double zoom, xScale, yScale, zScale;
  double cx, cy;
  int panX, panY;
  RpcProjection();
  void setRotation(double azimuth, double elevation);
  // With the scales and the pan.
  void transform(Point3d &p) const;
  // The one-point form: the zoom but neither the scales nor the pan.
  void transformPoint(Point3d &p) const;
};

// Whether scans are drawn (and searched) from the first: azimuth in [180, 360] or 0.
BASISLIB_API bool RpcForwardOrder(double azimuth);
// The rows of display scans first..end-1 in drawing order, nearest first.
BASISLIB_API std::vector<int> RpcDrawOrder(int first, int end, int n, double azimuth);

// The floating horizon over the columns of the drawing.
class BASISLIB_API RpcHorizon {
public:
  typedef std::function<void(int x, int y)> Plot;
  void resize(int columns);
  int columns() const { return static_cast<int>(upper.size()); }
  void init(int width, int height);
  void update();
  // Whether pixel (x, y) shows; records it in the new horizons.
  bool test(int x, int y);
  // Bresenham's line over the columns strictly between 0 and the width.
  void line(int x0, int y0, int x1, int y1, Plot const &plot);
  void vline(int x, int y0, int y1, Plot const &plot);
  void hline(int x0, int x1, int y, Plot const &plot);
  short upperAt(int x) const { return upper[x]; }
  short lowerAt(int x) const { return lower[x]; }

private:
  std::vector<short> upper, lower, newUpper, newLower;
  int width = 0, height = 0;
};

// The visibility of the two ends of a segment of a row, by the drawing width and the horizon.
BASISLIB_API void RpcSegmentVisibility(Point3d &a, Point3d &b, int width, RpcHorizon const &h);

// The nearest visible point to (x, y) over display scans 1..n-1; false when none.
BASISLIB_API bool RpcPick(RpcScans const &display, double azimuth, int x, int y, int &scan, int &point);

// The grid: the back edges, the location labels and the marker by azimuth.
struct BASISLIB_API RpcGridPlan {
  bool drawn;
  int back[5][2];
  int front[2][2];
  int firstLabel, lastLabel; // box points
  int labelAlign;            // 0 left, 2 right
  int markerFrom, markerTo;  // box points; the text at markerTo
};
BASISLIB_API RpcGridPlan RpcGridFor(double azimuth);

// The right-drag rotation: azimuth wraps into [0, 360), elevation is held in [0, 90].
BASISLIB_API void RpcRotate(double &azimuth, double &elevation, double dAz, double dEl);

// The axial trace's cursor at x of a width w: the shown scan index d and its pixel.
BASISLIB_API void RpcAxialCursor(int x, int w, int n, int &d, int &pixel);
// The circumferential trace's cursor: the point and its pixel.
BASISLIB_API void RpcCircCursor(int x, int w, int P, int &point, int &pixel);
BASISLIB_API double RpcCircExtent(int pixel1, int pixel2, int w);
// The "Trig Off" prompt's degrees of an offset.
BASISLIB_API int RpcOffsetDegrees(int offset, int P);
