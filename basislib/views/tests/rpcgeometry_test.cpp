// The C-scan window's arithmetic without a window: building the scans, the
// filters, the projection, the floating horizon, drawing order, picking, the
// grid by azimuth, rotation and the cursors of the traces.
#include <basislib/rpcgeometry.h>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

// A channel whose point t is (0, -t): with rotation 0, span 100 and H2 50 the height is t / 2.
struct Source {
  std::vector<JPoint<int>> points;
  RpcScanSource src;
  Source(int count, int P, int n, int first, int offset = 0) {
    for (int t = 0; t < count; ++t) points.push_back(JPoint<int>(0, -t));
    // Taken after the loop, because push_back may move the storage. The pointer refers to this
    // object's own vector, so a copied Source would still point into the one it was copied from.
    src.points = points.data();
    src.count = count;
    src.span = 100;
    src.halfHeight = 50;
    src.P = P;
    src.n = n;
    src.firstShown = first;
    src.trigOffset = offset;
    src.axialUnit = 4.0f;
    src.circUnit = 2.5f;
  }
};

} // namespace

TEST(RpcScans, BuildsRawAndDisplayScansFromTheShownScansSamples) {
  Source s(400, 10, 4, 2, 3);
  RpcScans raw, display;
  ASSERT_TRUE(BuildRpcScans(s.src, raw, display));
  // Scan 1 of the window is scan 3 of the file: sample 30 + 3 + k.
  EXPECT_DOUBLE_EQ(36 / 2.0, raw.at(1, 3).z);
  // Positions are centred: scan 1 of 4 lies one scan before the middle, at -4, and point 3 of 10
  // lies two points before it, at -5.
  EXPECT_DOUBLE_EQ((1 - 2) * 4.0, raw.at(1, 3).x);
  EXPECT_DOUBLE_EQ((3 - 5) * 2.5, raw.at(1, 3).y);
  EXPECT_DOUBLE_EQ(raw.at(1, 3).z, display.at(1, 3).z);
  // Raw scans run from 0 to n, here sample 72. The slew interpolation needs that extra scan, since
  // the last display scan mixes in the one after it.
  EXPECT_DOUBLE_EQ((20 + 3 + 40 + 9) / 2.0, raw.at(4, 9).z) << "raw scans go one further";

  s.src.slew = true;
  ASSERT_TRUE(BuildRpcScans(s.src, raw, display));
  // Interpolated from the next revolution: z(s+1) + k / P x (z(s) - z(s+1)).
  double next = (20 + 3 + 20 + 4) / 2.0, here = (20 + 3 + 10 + 4) / 2.0;
  // Samples 47 and 37 give heights of 23.5 and 18.5, so point 4 of 10 becomes 23.5 - 0.4 x 5 =
  // 21.5.
  EXPECT_DOUBLE_EQ(next + 0.4 * (here - next), display.at(1, 4).z);
}

TEST(RpcScans, ABuildingThatReachesTheEndOfTheDataKeepsThePreviousDisplay) {
  Source s(400, 10, 4, 2);
  RpcScans raw, display;
  ASSERT_TRUE(BuildRpcScans(s.src, raw, display));
  double before = display.at(0, 0).z;
  // The extra raw scan ends at sample (2 + 4) x 10 + 9 = 69, past the 65 available, although the
  // four display scans would end at 59.
  Source shorter(65, 10, 4, 2);
  EXPECT_FALSE(BuildRpcScans(shorter.src, raw, display));
  EXPECT_DOUBLE_EQ(before, display.at(0, 0).z);
}

TEST(RpcFilters, AveragesAlongScansAndAroundTheTubeAndLinesAtTheReference) {
  Source s(400, 10, 4, 2);
  RpcScans raw, display;
  ASSERT_TRUE(BuildRpcScans(s.src, raw, display));
  std::vector<double> ax, circ;
  AxialAveFilter(display, ax);
  ASSERT_EQ(4u, ax.size());
  EXPECT_NEAR((30 + 4.5) / 2.0, ax[1], 1e-5); // mean of samples 30..39, halved
  CircAveFilter(display, circ);
  ASSERT_EQ(10u, circ.size());
  EXPECT_NEAR((35 + 2) / 2.0, circ[2], 1e-9); // scans 2..5: samples 22, 32, 42, 52

  // Lines: the reference 57 gives q = 7; the axial value of scan s is w((2 + s) x 10 + 7).
  std::vector<double> line;
  AxialLineFilter(s.src, 57, 0, 300, line);
  ASSERT_EQ(4u, line.size());
  EXPECT_DOUBLE_EQ(47 / 2.0, line[2]);
  std::vector<double> kept = {1, 2, 3, 4};
  AxialLineFilter(s.src, 301, 0, 300, kept);
  EXPECT_EQ(1, kept[0]) << "a reference outside the valid samples changes nothing";
  CircLineFilter(s.src, 57, 50, 0, 300, line);
  ASSERT_EQ(10u, line.size());
  // Reference 57 lies in the scan that starts at 50, so point 3 is sample 53.
  EXPECT_DOUBLE_EQ(53 / 2.0, line[3]);
  s.src.slew = true;
  CircLineFilter(s.src, 57, 50, 0, 300, line);
  // With slew the line is mixed with the next revolution as the scans are: 31.5 - 0.3 x 5 = 30.
  EXPECT_DOUBLE_EQ(63 / 2.0 + 0.3 * (53 / 2.0 - 63 / 2.0), line[3]);

  SubtractAxial(display, std::vector<double>{1, 2, 3, 4});
  SubtractCirc(display, std::vector<double>(10, 0.5));
  // Subtraction works in place on the heights built before slew was set: sample 34 gives 17, less
  // 2 for scan 1 and 0.5 for the point, which is 14.5.
  EXPECT_DOUBLE_EQ((30 + 4) / 2.0 - 2 - 0.5, display.at(1, 4).z);
}

TEST(RpcProjection, ProjectsByAzimuthAndElevationWithScalesAndPan) {
  RpcProjection k;
  k.cx = 100;
  k.cy = 50;
  k.zoom = 2;
  k.zScale = 3;
  k.panX = 7;
  k.panY = -4;
  struct Case {
    double az, el;
    Point3d p;
    int sx, sy;
  };
  // At 0, 0 the screen x is 2 x 10 and the screen y is 5 x 2 x 3 = 30, before centre and pan.
  // Azimuth 90 puts -y on the horizontal, and elevation 90 replaces the height by a ground
  // coordinate, y at azimuth 0 and x at 90.
  Case const cases[] = {
      {0, 0, Point3d(10, 20, 5), 100 + 20 + 7, 30 + 50 - 4},
      {90, 0, Point3d(10, 20, 5), 100 - 40 + 7, 30 + 50 - 4},
      {0, 90, Point3d(10, 20, 5), 100 + 20 + 7, 40 + 50 - 4},
      {90, 90, Point3d(10, 20, 5), 100 - 40 + 7, 20 + 50 - 4},
  };
  for (Case const &c : cases) {
    k.setRotation(c.az, c.el);
    Point3d p = c.p;
    k.transform(p);
    EXPECT_EQ(c.sx, p.sx) << c.az << " " << c.el;
    EXPECT_EQ(c.sy, p.sy) << c.az << " " << c.el;
  }
  k.setRotation(0, 0);
  Point3d p(10, 20, 5);
  // Zoom and centre still count here: 100 + 2 x 10 and 50 + 2 x 5. With zScale the y would be 80,
  // and pan would shift both.
  k.transformPoint(p);
  EXPECT_EQ(120, p.sx) << "the one-point form: no scales, no pan";
  EXPECT_EQ(60, p.sy);
}

// The order turns round at 180 exactly: 179.5 still runs downward, 180 runs upward.
TEST(RpcDrawing, NearestScanFirstByAzimuth) {
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RpcDrawOrder(0, 4, 4, 0));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RpcDrawOrder(0, 4, 4, 315));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RpcDrawOrder(0, 4, 4, 180));
  EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), RpcDrawOrder(0, 4, 4, 90));
  EXPECT_EQ((std::vector<int>{3, 2, 1, 0}), RpcDrawOrder(0, 4, 4, 179.5));
}

TEST(RpcHorizonTest, ShowsWhatLiesAboveOrBelowEverythingDrawnBeforeInTheColumn) {
  RpcHorizon h;
  h.resize(12);
  h.init(10, 50);
  EXPECT_TRUE(h.test(4, 20));
  EXPECT_FALSE(h.test(3, -2)) << "above the window";
  EXPECT_FALSE(h.test(5, 50)) << "below the window";
  // A successful test records its point, but the horizons move at update. Until then the points of
  // one row are judged against earlier rows and not against each other.
  h.update();
  EXPECT_EQ(20, h.upperAt(4));
  EXPECT_EQ(20, h.lowerAt(4));
  EXPECT_EQ(-1, h.upperAt(3));
  EXPECT_EQ(50, h.lowerAt(5));
  // Both limits stand at 20 here, so 30 passes as larger and 10 as smaller. After the next update
  // they are 30 and 10, which hides 25 and lets 31 through.
  EXPECT_TRUE(h.test(4, 30));
  EXPECT_TRUE(h.test(4, 10));
  EXPECT_FALSE(h.test(4, 20)) << "behind the row drawn before";
  h.update();
  EXPECT_FALSE(h.test(4, 25));
  EXPECT_TRUE(h.test(4, 31));
  EXPECT_FALSE(h.test(4, 55));
  // The width given to init counts, not the 12 columns reserved by resize.
  EXPECT_FALSE(h.test(10, 5)) << "beyond the drawing's width";

  // A line is walked over the columns strictly inside the width.
  h.init(10, 50);
  std::vector<int> columns;
  h.line(0, 5, 12, 5, [&columns](int x, int) { columns.push_back(x); });
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}), columns);
  columns.clear();
  h.vline(0, 7, 9, [&columns](int x, int) { columns.push_back(x); });
  EXPECT_EQ(3u, columns.size()) << "vertical lines take column 0";
}

TEST(RpcDrawing, SegmentEndsOutsideTheWidthOrUnderTheHorizonAreInvisible) {
  RpcHorizon h;
  h.resize(102);
  h.init(100, 80);
  auto at = [](int x, int y) {
    Point3d p;
    p.sx = x;
    p.sy = y;
    return p;
  };
  struct Case {
    int ax, bx;
    bool a, b;
  };
  Case const cases[] = {{-5, -1, false, false}, {100, 120, false, false}, {-5, 10, false, true},
                        {10, 100, true, false}, {10, 20, true, true}};
  for (Case const &c : cases) {
    Point3d a = at(c.ax, 40), b = at(c.bx, 40);
    RpcSegmentVisibility(a, b, 100, h);
    EXPECT_EQ(c.a, a.visible) << c.ax << " " << c.bx;
    EXPECT_EQ(c.b, b.visible) << c.ax << " " << c.bx;
  }
  // Called for its effect: once updated, column 10 has both limits at 30, so a point at 30 is
  // neither above nor below them. Column 11 is untouched, which leaves the other end visible.
  h.test(10, 30);
  h.update();
  Point3d a = at(10, 30), b = at(11, 30);
  RpcSegmentVisibility(a, b, 100, h);
  EXPECT_FALSE(a.visible) << "at the upper horizon of its column";
  EXPECT_TRUE(b.visible);
}

TEST(RpcPicking, TheNearestVisiblePointOfScansOneToNMinusOne) {
  RpcScans display;
  display.allocate(3, 4);
  for (int s = 0; s <= 4; ++s)
    for (int k = 0; k < 3; ++k) {
      display.at(s, k).sx = 10 * k;
      display.at(s, k).sy = 10 * s;
    }
  int scan = -1, point = -1;
  // The mouse at (11, 1) is closest to scan 0's point at (10, 0), but the result is the one at
  // (10, 10).
  ASSERT_TRUE(RpcPick(display, 0, 11, 1, scan, point));
  EXPECT_EQ(1, scan) << "scan 0 lies nearer but is never picked";
  EXPECT_EQ(1, point);
  display.at(2, 2).visible = false;
  ASSERT_TRUE(RpcPick(display, 0, 20, 20, scan, point));
  EXPECT_FALSE(scan == 2 && point == 2) << "a hidden point cannot be picked";
  // Equal distances: searched upward the first is kept, downward the last.
  ASSERT_TRUE(RpcPick(display, 315, 5, 15, scan, point));
  EXPECT_EQ(1, scan);
  EXPECT_EQ(0, point);
  ASSERT_TRUE(RpcPick(display, 90, 5, 15, scan, point));
  EXPECT_EQ(2, scan);
  EXPECT_EQ(1, point);
}

TEST(RpcGrid, BackEdgesLabelsAndMarkerByAzimuth) {
  struct Case {
    double az;
    int firstBack[2], first, last, align, marker, front[2];
  };
  Case const cases[] = {
      {0, {1, 0}, 5, 6, 0, 10, {3, 0}},     {315, {1, 0}, 5, 6, 0, 10, {3, 0}},
      {270, {1, 0}, 5, 6, 0, 10, {3, 0}},   {200, {0, 1}, 4, 7, 2, 11, {1, 2}},
      {90, {2, 3}, 4, 7, 0, 11, {0, 1}},    {45, {1, 2}, 5, 6, 2, 10, {1, 0}},
  };
  for (Case const &c : cases) {
    // Azimuth 0 shares its plan with 270 and 315, not with 45. The numbers in back and front are
    // box corners.
    RpcGridPlan g = RpcGridFor(c.az);
    ASSERT_TRUE(g.drawn) << c.az;
    EXPECT_EQ(c.firstBack[0], g.back[0][0]) << c.az;
    EXPECT_EQ(c.firstBack[1], g.back[0][1]) << c.az;
    EXPECT_EQ(c.first, g.firstLabel) << c.az;
    EXPECT_EQ(c.last, g.lastLabel) << c.az;
    EXPECT_EQ(c.align, g.labelAlign) << c.az;
    EXPECT_EQ(c.marker, g.markerTo) << c.az;
    EXPECT_EQ(c.front[0], g.front[0][0]) << c.az;
    EXPECT_EQ(c.front[1], g.front[0][1]) << c.az;
  }
  // Azimuths outside 0 to 360 are not wrapped but give no grid, so the angle has to be brought
  // into range beforehand.
  EXPECT_FALSE(RpcGridFor(361).drawn);
  EXPECT_FALSE(RpcGridFor(-1).drawn);
}

TEST(RpcBox, CornersAndTheCurrentScanMarker) {
  Point3d box[12];
  RpcBoxPoints(4, 2.5, 80, 10, 17, 10, box);
  EXPECT_DOUBLE_EQ(-20, box[0].x);
  EXPECT_DOUBLE_EQ(-100, box[0].y);
  EXPECT_DOUBLE_EQ(100, box[2].y);
  EXPECT_DOUBLE_EQ(20, box[6].z);
  // Scan 17 is 7 scans on from scan 10, and 5 is half the number of scans, which puts the marker
  // at x = 8.
  EXPECT_DOUBLE_EQ((17 - 10 - 5) * 4, box[8].x);
  EXPECT_DOUBLE_EQ(-100, box[11].y);
  EXPECT_DOUBLE_EQ(30, box[11].z);
}

TEST(RpcGestures, RotationWrapsTheAzimuthAndHoldsTheElevation) {
  struct Case {
    double az, el, dAz, dEl, az2, el2;
  };
  // Going past 360 lands on 0, so 350 + 15 does not become 5, while going below 0 keeps the
  // remainder, 5 - 10 = 355. Elevation stops at 0 and 90.
  Case const cases[] = {{350, 20, 15, 0, 0, 20}, {5, 20, -10, 0, 355, 20}, {100, 85, 0, 10, 100, 90},
                        {100, 5, 0, -10, 100, 0}, {315, 20, 30, 5, 345, 25}};
  for (Case const &c : cases) {
    double az = c.az, el = c.el;
    RpcRotate(az, el, c.dAz, c.dEl);
    EXPECT_DOUBLE_EQ(c.az2, az) << c.az << " + " << c.dAz;
    EXPECT_DOUBLE_EQ(c.el2, el) << c.el << " + " << c.dEl;
  }
}

TEST(RpcGestures, TraceCursorsExtentsAndTheOffsetInDegrees) {
  int p1, x1, p2, x2;
  RpcCircCursor(50, 400, 80, p1, x1);
  RpcCircCursor(150, 400, 80, p2, x2);
  // 400 pixels over 80 points make 5 pixels a point, so 50 gives point 10. The cursor stands on a
  // point: 500 is held at point 79, whose place is 395.
  EXPECT_EQ(10, p1);
  EXPECT_EQ(30, p2);
  EXPECT_EQ(50, x1);
  EXPECT_EQ(150, x2);
  // The 100 pixels between the cursors are a quarter of the width, hence 90 degrees.
  EXPECT_DOUBLE_EQ(90, RpcCircExtent(x1, x2, 400));
  RpcCircCursor(500, 400, 80, p1, x1);
  EXPECT_EQ(79, p1);
  EXPECT_EQ(395, x1);

  int d, px;
  RpcAxialCursor(100, 400, 9, d, px);
  EXPECT_EQ(2, d);
  EXPECT_EQ(100, px);
  RpcAxialCursor(-30, 400, 9, d, px);
  EXPECT_EQ(0, d);
  // The index is held within 0 to 8 for a count of 9, and a mouse beyond the right edge leaves the
  // cursor at 400.
  RpcAxialCursor(430, 400, 9, d, px);
  EXPECT_EQ(8, d);
  EXPECT_EQ(400, px);

  EXPECT_EQ(90, RpcOffsetDegrees(20, 80));
  // 79 x 360 / 80 is 355.5, and the fraction is dropped.
  EXPECT_EQ(355, RpcOffsetDegrees(79, 80));
}
