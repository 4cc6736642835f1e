// The Lissajous view's arithmetic without a window: the layout rule, the
// labels that fit, scales and origins, the mapping into figure and charts,
// the span and rotation steps and gestures, the expanded-chart scale and cursors.
#include <basislib/lissgeometry.h>
#include <basislib/vectorunit.h>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <vector>

// Checks the Lissajous arithmetic as pure calculation: each test passes in sizes, samples or
// pointer positions and compares the result with figures worked out by hand. The layout and label
// rules come first, then ComputeLissCoord, whose scales and origins feed the mapping into the
// figure and the expanded charts. Some mapping tests fill a LissCoord by hand instead, so that a
// failure there does not depend on ComputeLissCoord. The last tests cover the steps and gestures,
// which report a refusal through their return value and otherwise write to reference arguments.
// Most expected integers pin down where a fraction is dropped, so changing a cast or the order of
// a sum can break them.
TEST(LissLayout, SharesTheHeightAmongTitleFigureMeasurementsAndCharts) {
  struct Case {
    char const *what;
    int W, H, T, M;
    bool exp;
    LissLayout expected;
  } cases[] = {
      {"no charts: the figure takes the rest", 200, 300, 20, 30, false, {true, 250, 0}},
      {"charts: a square figure", 200, 500, 20, 30, true, {true, 200, 250}},
      {"charts get at least 120", 200, 350, 20, 30, true, {true, 180, 120}},
      {"exactly 120 for the charts", 200, 370, 20, 30, true, {true, 200, 120}},
      {"tall and narrow: the figure shrinks", 100, 600, 20, 30, true, {true, 100, 450}},
      {"less than 10 left: nothing moves", 200, 179, 20, 30, true, {false, 9, 120}},
      {"10 left is enough", 200, 180, 20, 30, true, {true, 10, 120}},
      {"narrower than 20", 19, 300, 20, 30, false, {false, 0, 0}},
      {"lower than 20", 200, 19, 5, 5, false, {false, 0, 0}},
      {"20 by 20 is laid out", 20, 20, 5, 5, false, {true, 10, 0}},
  };
  for (auto const &c : cases) {
    // T and M come off the height first. With charts, 120 is reserved before the figure takes its
    // square: 350 - 20 - 30 = 300 leaves 180 for the figure and 120 for the charts. At height 500
    // the figure stops at the width of 200 and the charts get the remaining 250. Without charts
    // the width does not limit the figure, hence 250 in a width of 200.
    LissLayout got = LissLayoutRule(c.W, c.H, c.T, c.M, c.exp);
    EXPECT_EQ(c.expected.laidOut, got.laidOut) << c.what;
    // Below 20 in either direction only the refusal is compared, not the sizes. The refused case
    // of height 179 is still compared in full: 179 - 50 - 120 = 9, one short of the 10 needed.
    if (!c.expected.laidOut && c.W < 20) continue;
    if (!c.expected.laidOut && c.H < 20) continue;
    EXPECT_EQ(c.expected.liss, got.liss) << c.what;
    EXPECT_EQ(c.expected.exp, got.exp) << c.what;
  }
}

// Volts at 0-60; the others stand where the form put them.
TEST(LissLayout, MeasurementLabelsShowWhenTheyHaveRoom) {
  // A span is a start and a width, so {60, 50} ends at 110. Touching is allowed and overlapping is
  // not: a curve label at 110 leaves the location visible, one at 100 hides it. The call label has
  // no span of its own, and in these cases it disappears together with the percent label.
  struct Case {
    char const *what;
    LissLabelSpan loc, curve, pcnt;
    LissControlsShown shown;
  } cases[] = {
      {"all fit", {60, 50}, {120, 20}, {140, 20}, {true, true, true, true}},
      {"location ends where the curve starts", {60, 50}, {110, 20}, {130, 20}, {true, true, true, true}},
      {"location overlaps the curve", {60, 50}, {100, 20}, {120, 20}, {false, true, true, true}},
      {"curve overlaps the volts", {60, 50}, {50, 20}, {70, 20}, {false, false, true, true}},
      {"percent overlaps the volts too", {60, 50}, {30, 20}, {50, 20}, {false, false, false, false}},
      {"curve starts at the volts' end", {60, 50}, {60, 20}, {80, 20}, {false, true, true, true}},
  };
  // Ends at 60, the limit that the curve and percent labels must not start before.
  LissLabelSpan volts = {0, 60};
  for (auto const &c : cases) {
    LissControlsShown s = LissControlsRule(volts, c.loc, c.curve, c.pcnt);
    EXPECT_EQ(c.shown.loc, s.loc) << c.what;
    EXPECT_EQ(c.shown.curve, s.curve) << c.what;
    EXPECT_EQ(c.shown.pcnt, s.pcnt) << c.what;
    EXPECT_EQ(c.shown.call, s.call) << c.what;
  }
}

TEST(LissCoord, PutsTheBalancePointAtTheFigureCentre) {
  // The horizontal scale is width over span, 200 / 1000 = 0.2, and the vertical one is that times
  // the ratio 2.0. The origin is moved by the scaled balance: 100 - 100 * 0.2 = 80 and 75 + (-50)
  // * 0.4 = 55. The signs differ because volts grow upwards while pixel rows grow downwards.
  LissCoord k = ComputeLissCoord(200, 150, 1000, 2.0, JPoint<int>(100, -50), true, 180, 170);
  EXPECT_DOUBLE_EQ(0.2, k.xScale);
  EXPECT_DOUBLE_EQ(0.4, k.yScale);
  EXPECT_EQ(100 - 20, k.xOrg);
  EXPECT_EQ(75 - 20, k.yOrg);
  // Mapping the balance itself must undo that shift: 80 + 20 = 100 and 55 + 20 = 75, the middle of
  // 200 by 150.
  JPOINT centre = LissMapPoint(k, LissRotation(0), 100, -50);
  EXPECT_EQ(100, centre.x);
  EXPECT_EQ(75, centre.y);
  // Both charts take chart 0's width for their scale.
  EXPECT_DOUBLE_EQ(0.18, k.expScale[0]);
  // 180 / 1000 * 2.0. The second chart's own width, 170, only sets its middle at 85.
  EXPECT_DOUBLE_EQ(0.36, k.expScale[1]);
  EXPECT_EQ(90 - 18, k.expOff[0]);
  EXPECT_EQ(85 + 18, k.expOff[1]);
}

TEST(LissCoord, OriginsTruncateTowardZero) {
  // 101 / 2 = 50; 50 - 7 * 0.303 = 47.88 -> 47; 51 + 3 * 0.303 = 51.9 -> 51.
  LissCoord k = ComputeLissCoord(101, 103, 333, 1.0, JPoint<int>(7, 3), false, 0, 0);
  EXPECT_EQ(47, k.xOrg);
  EXPECT_EQ(51, k.yOrg);
  // The balance far to the right: the origin goes negative and truncates toward zero.
  k = ComputeLissCoord(100, 100, 300, 1.0, JPoint<int>(1000, 0), false, 0, 0);
  // Rounding down would give -284 here, so this case tells truncation from floor; the positive
  // origins above cannot.
  EXPECT_EQ(-283, k.xOrg); // 50 - 333.3
}

TEST(LissCoord, WithoutExpandedChartsTheirScalesStayAtOne) {
  // The chart widths of 50 are passed on purpose: with the charts switched off they must not
  // affect the scales or offsets.
  LissCoord k = ComputeLissCoord(200, 200, 400, 1.5, JPoint<int>(0, 0), false, 50, 50);
  EXPECT_EQ(1.0, k.expScale[0]);
  EXPECT_EQ(1.0, k.expScale[1]);
  EXPECT_EQ(0, k.expOff[0]);
  EXPECT_EQ(0, k.expOff[1]);
}

// The rotation runs counter-clockwise in volts, and the vertical part is then subtracted because
// rows grow downwards. The fraction is dropped from the finished sum, not from the product: for 41
// at 180 degrees, 100 - 20.5 = 79.5 becomes 79, where cutting the product first would give 80.
TEST(LissMapping, RotatesThenScalesAroundTheOrigin) {
  LissCoord k;
  k.xScale = 0.5;
  k.yScale = 0.25;
  k.xOrg = 100;
  k.yOrg = 80;
  struct Case {
    int rotation;
    double X, Y;
    JPOINT p;
  } cases[] = {
      {0, 40, 40, {120, 70}},   // x right, y up
      {90, 40, 0, {100, 70}},   // a quarter turn puts x on y
      {180, 41, 41, {79, 90}},  // a half turn mirrors both
      {0, -3, -3, {98, 80}},    // -1.5 -> -1; 80 + 0.75 -> 80
      {270, 0, 40, {120, 80}},  // y turns onto x
  };
  for (auto const &c : cases) {
    JPOINT p = LissMapPoint(k, LissRotation(c.rotation), c.X, c.Y);
    EXPECT_EQ(c.p.x, p.x) << c.rotation << " " << c.X << "," << c.Y;
    EXPECT_EQ(c.p.y, p.y) << c.rotation << " " << c.X << "," << c.Y;
  }
}

// Chart 0 shows the rotated x and chart 1 the rotated y. At 90 degrees the sample (20, 7) becomes
// (-7, 20). Unlike the figure, a column cuts the product before adding the offset: 40 + (-3) = 37,
// whereas cutting 36.5 would give 36.
TEST(LissMapping, ExpandedChartsShowTheRotatedComponents) {
  LissCoord k;
  k.expScale[0] = 0.5;
  k.expScale[1] = 2.0;
  k.expOff[0] = 40;
  k.expOff[1] = 60;
  EXPECT_EQ(40 + 10, ExpChartColumn(k, 0, LissRotation(0), 20, 7));
  EXPECT_EQ(60 + 14, ExpChartColumn(k, 1, LissRotation(0), 20, 7));
  EXPECT_EQ(40 - 3, ExpChartColumn(k, 0, LissRotation(90), 20, 7)); // -7 * 0.5 = -3.5 -> -3
  EXPECT_EQ(60 + 40, ExpChartColumn(k, 1, LissRotation(90), 20, 7));
}

TEST(LissMapping, LaterSamplesLieHigherInTheCharts) {
  // The scale is samples per row, counted from the middle row h / 2. With 503 around 500 at scale
  // 2 and height 201, 100 - 1.5 = 98.5 gives row 98.
  struct Case {
    int centre;
    double sample, scale;
    int h, row;
  } cases[] = {
      {500, 500, 1.0, 200, 100}, {500, 510, 1.0, 200, 90}, {500, 490, 1.0, 200, 110},
      {500, 510, 2.0, 200, 95},  {500, 503, 2.0, 201, 98}, {500, 489, 0.5, 100, 72},
  };
  for (auto const &c : cases)
    EXPECT_EQ(c.row, ExpChartRow(c.centre, c.sample, c.scale, c.h)) << c.sample << " " << c.scale;
  // The sample under a row is the inverse within a step of the scale.
  for (int y : {0, 37, 100, 199}) {
    // Row 37 lies 63 rows above the middle, so it stands for 500 + 2 * 63 = 626, and mapping 626
    // back must return 37. The reverse trip need not be exact, since two samples share a row at
    // this scale.
    int s = ExpChartSample(y, 500, 2.0, 200);
    EXPECT_EQ(y, ExpChartRow(500, s, 2.0, 200)) << y;
  }
  EXPECT_EQ(500 - 2 * (0 - 100), ExpChartSample(0, 500, 2.0, 200));
}

TEST(LissMapping, TheRedLinesMarkTheLissajousRange) {
  int rows[3];
  // The rows come out as centre, start and end of the range. The 30 samples before the centre lie
  // 30 / 2 = 15 rows below the middle, and the 20 after it lie 10 rows above.
  ExpChartRangeRows(200, 30, 20, 2.0, rows);
  EXPECT_EQ(100, rows[0]);
  EXPECT_EQ(115, rows[1]);
  EXPECT_EQ(90, rows[2]);
}

TEST(LissMapping, PixelsToVoltsTruncateEachAxis) {
  LissCoord k;
  k.xScale = 0.3;
  k.yScale = 0.6;
  k.xOrg = 100;
  k.yOrg = 100;
  JPoint<int> v = LissPointToVolts(k, 110, 95);
  EXPECT_EQ(33, v.x); // 10 / 0.3 = 33.3
  EXPECT_EQ(8, v.y);  // 5 / 0.6 = 8.3
  // The same distances on the other side must give the same magnitudes; floor would give -34 and
  // -9.
  v = LissPointToVolts(k, 90, 105);
  EXPECT_EQ(-33, v.x);
  EXPECT_EQ(-8, v.y);
}

TEST(LissMapping, FarAwayDataStaysWithinDrawablePixels) {
  // A span of 20 over 200 pixels makes the scale 10, so two billion volts map to about 2e10,
  // beyond a 32-bit int. Both coordinates are limited to 1 << 26, and both are positive because
  // the negative y points down.
  LissCoord k = ComputeLissCoord(200, 200, 20, 1.0, JPoint<int>(0, 0), false, 0, 0);
  JPOINT p = LissMapPoint(k, LissRotation(0), 2000000000.0, -2000000000.0);
  EXPECT_EQ(1 << 26, p.x);
  EXPECT_EQ(1 << 26, p.y);
}

// A figure maps its points in one go (two coordinates at once in the vector
// unit): each lands where LissMapPoint puts it, for every rotation, extreme
// 32-bit values, scales that make undefined values, and a ring read around
// its end; and with the vector unit off.
TEST(LissMapping, ManyPointsLandWhereEachOneDoes) {
  std::vector<JPoint<int>> points;
  // Paired with each other these give 64 points, including both ends of the int range in either
  // coordinate.
  int const edges[] = {INT_MAX, INT_MIN, 0, -1, 1, 24575, -24576, 1 << 30};
  for (int a : edges)
    for (int b : edges) points.emplace_back(a, b);
  for (int i = 0; i < 200; ++i) points.emplace_back(i * 997 % 60000 - 30000, i * 7919 % 50000 - 25000);
  int const n = static_cast<int>(points.size());
  // Converting an undefined value to an int has no result guaranteed by C++, so both mapping paths
  // have to agree on one explicitly.
  LissCoord undefined;
  undefined.xScale = std::nan("");
  undefined.yScale = HUGE_VAL; // times 0 is undefined
  LissCoord const coords[] = {ComputeLissCoord(500, 400, 40000, 1.0, JPoint<int>(0, 0), false, 0, 0),
                              ComputeLissCoord(500, 400, 20, 3.5, JPoint<int>(-7000, 9000), false, 0, 0),
                              undefined,
                              ComputeLissCoord(333, 101, 24000000, 0.25, JPoint<int>(INT_MAX, INT_MIN), false, 0, 0)};
  for (bool vector : {true, false}) {
    AllowVectorUnit(vector);
    for (LissCoord const &k : coords)
      for (int rotation : {0, 90, 180, 270, 33, -45, 359}) {
        LissRotation r(rotation);
        std::vector<JPOINT> many(static_cast<size_t>(n) + 10);
        // With 264 points the read starts at index 259 and takes 274: five up to the end, one
        // whole turn of 264, then five more. The ring therefore wraps twice in one call.
        LissMapPoints(k, r, points.data(), n, true, n - 5, n + 10, many.data()); // from 5 before the end, around
        for (int j = 0; j < n + 10; ++j) {
          JPoint<int> const &q = points[static_cast<size_t>((n - 5 + j) % n)];
          JPOINT one = LissMapPoint(k, r, q.x, q.y);
          // An ASSERT stops at the first mismatch, since one broken path would otherwise report
          // thousands of points.
          ASSERT_EQ(one, many[static_cast<size_t>(j)]) << "rotation " << rotation << ", point " << j << ", scale "
                                                       << k.xScale << (vector ? "" : ", one value at a time");
        }
      }
  }
  // The setting outlives the call, and the last pass switched the vector unit off.
  AllowVectorUnit(true);
}

TEST(Span, DisplayedSpan) {
  // One displayed unit is 24.8 of span, with the fraction dropped: 248 / 24.8 = 10, while 24 is
  // still just below 1.
  EXPECT_EQ(10, DisplaySpan(248));
  EXPECT_EQ(0, DisplaySpan(20));
  EXPECT_EQ(0, DisplaySpan(24));
  EXPECT_EQ(1, DisplaySpan(25));
  EXPECT_EQ(967741, DisplaySpan(24000000));
}

TEST(Span, LabelStepsStayWithinTheLimits) {
  // The labels divide or multiply by 1.5 and drop the fraction: 999 * 1.5 = 1498.5 gives 1498. The
  // wheel results fit 24.8 per notch, cut before it is subtracted: 1000 - 24 = 976 for one notch
  // and 1000 - 49 = 951 for two. Positive notches shrink the span, and results are held within 20
  // to 24000000.
  struct Case {
    int span;
    SpanStep how;
    int notches, result;
  } cases[] = {
      {1000, SPAN_DIVIDE, 0, 666},          {1000, SPAN_MULTIPLY, 0, 1500},
      {25, SPAN_DIVIDE, 0, 20},             {20, SPAN_DIVIDE, 0, 20},
      {20000000, SPAN_MULTIPLY, 0, 24000000}, {1000, SPAN_WHEEL, 1, 976},
      {1000, SPAN_WHEEL, 2, 951},           {1000, SPAN_WHEEL, -1, 1024},
      {30, SPAN_WHEEL, 1, 20},              {24000000, SPAN_WHEEL, -3, 24000000},
      {999, SPAN_MULTIPLY, 0, 1498},
  };
  for (auto const &c : cases) EXPECT_EQ(c.result, StepSpan(c.span, c.how, c.notches)) << c.span << " " << c.how;
}

TEST(Rotation, GestureTurnsByTheAngleSweptAroundTheCentre) {
  int r = 0;
  // Centre (50, 50) of 100 x 100; from the right (0 degrees) to the top (90 degrees).
  ASSERT_TRUE(RotateGesture(10, JPOINT(90, 50), JPOINT(50, 10), 100, 100, r));
  EXPECT_EQ(100, r);
  ASSERT_TRUE(RotateGesture(10, JPOINT(90, 50), JPOINT(50, 90), 100, 100, r));
  // 10 - 90. The gesture result is not wrapped; WrapRotation turns -80 into 280.
  EXPECT_EQ(-80, r);
  // No direction can be measured from the centre to itself, so both ends of the drag are refused
  // there.
  EXPECT_FALSE(RotateGesture(10, JPOINT(50, 50), JPOINT(50, 90), 100, 100, r)) << "a press on the centre";
  EXPECT_FALSE(RotateGesture(10, JPOINT(90, 50), JPOINT(50, 50), 100, 100, r)) << "the pointer on the centre";
  // Odd sizes: the centre is 50, 50 of 101 x 101 too.
  EXPECT_FALSE(RotateGesture(10, JPOINT(50, 50), JPOINT(0, 0), 101, 101, r));
}

TEST(Rotation, StoredModulo360NotNegative) {
  struct Case {
    int in, out;
  } cases[] = {{0, 0}, {359, 359}, {360, 0}, {-1, 359}, {-80, 280}, {725, 5}, {-720, 0}};
  // The C++ remainder keeps the sign of its left side, so negative angles need 360 added, but -720
  // must stay 0 and not become 360.
  for (auto const &c : cases) EXPECT_EQ(c.out, WrapRotation(c.in)) << c.in;
}

TEST(Span, FigureGestureScalesByTheDistanceFromTheCentre) {
  int s = 0;
  // The new span is the old one times the press distance over the pointer distance: 1000 * 10 / 20
  // = 500. A smaller span draws a larger figure.
  ASSERT_TRUE(SpanGesture(1000, JPOINT(60, 50), JPOINT(70, 50), 100, 100, s));
  EXPECT_EQ(500, s) << "twice as far: twice as large";
  // Only distance counts, not direction: 20 to the right, then 10 upwards, gives 1000 * 20 / 10.
  ASSERT_TRUE(SpanGesture(1000, JPOINT(70, 50), JPOINT(50, 40), 100, 100, s));
  EXPECT_EQ(2000, s);
  ASSERT_TRUE(SpanGesture(100, JPOINT(51, 50), JPOINT(99, 50), 100, 100, s));
  EXPECT_EQ(20, s) << "never below 20";
  ASSERT_TRUE(SpanGesture(20000000, JPOINT(99, 50), JPOINT(51, 50), 100, 100, s));
  EXPECT_EQ(24000000, s) << "never above 24000000";
  // A pointer on the centre would divide by zero and a press there would give a span of zero, so
  // both are refused.
  EXPECT_FALSE(SpanGesture(1000, JPOINT(50, 50), JPOINT(70, 50), 100, 100, s));
  EXPECT_FALSE(SpanGesture(1000, JPOINT(70, 50), JPOINT(50, 50), 100, 100, s));
}

TEST(Span, ChartGestureScalesSpanAndYXOnChartZeroAndYXOnChartOne) {
  int s = 1000;
  double yx = 1.0;
  // Chart 0 stretches horizontally only. Halving the span doubles both scales, so the ratio is
  // halved as well, 1.5 * 10 / 20 = 0.75, and the vertical scale stays as it was.
  ASSERT_TRUE(ExpSpanGesture(0, 60, 70, 100, 1000, 1.5, s, yx)); // a = 10, b = 20
  EXPECT_EQ(500, s);
  EXPECT_DOUBLE_EQ(0.75, yx);
  s = 1000;
  // Chart 1 stretches the vertical scale through the ratio alone: 1.5 * 20 / 10 = 3.0.
  ASSERT_TRUE(ExpSpanGesture(1, 60, 70, 100, 1000, 1.5, s, yx));
  EXPECT_EQ(1000, s) << "the vertical chart leaves the span";
  EXPECT_DOUBLE_EQ(3.0, yx);
  EXPECT_FALSE(ExpSpanGesture(0, 50, 70, 100, 1000, 1.5, s, yx));
  EXPECT_FALSE(ExpSpanGesture(0, 60, 50, 100, 1000, 1.5, s, yx));
  ASSERT_TRUE(ExpSpanGesture(0, 51, 99, 100, 100, 1.0, s, yx));
  EXPECT_EQ(20, s);
}

TEST(ExpandedScale, StepsAndLimits) {
  // A step is 0.1, or 1 with shift, limited to 0.1 and 50: 0.5 - 1 ends at 0.1 and 49.5 + 1 at 50.
  // The result tells whether the scale changed, so a step against a limit or a reset at 1.0
  // returns false.
  struct Case {
    double scale;
    ExpScaleStep how;
    bool shift, changed;
    double result;
  } cases[] = {
      {1.0, EXP_SCALE_UP, false, true, 1.1},    {1.0, EXP_SCALE_UP, true, true, 2.0},
      {1.0, EXP_SCALE_DOWN, false, true, 0.9},  {0.1, EXP_SCALE_DOWN, false, false, 0.1},
      {0.5, EXP_SCALE_DOWN, true, true, 0.1},   {49.5, EXP_SCALE_UP, true, true, 50},
      {50, EXP_SCALE_UP, false, false, 50},     {3.7, EXP_SCALE_RESET, false, true, 1.0},
      {1.0, EXP_SCALE_RESET, true, false, 1.0},
  };
  for (auto const &c : cases) {
    double s = c.scale;
    EXPECT_EQ(c.changed, StepExpScale(s, c.how, c.shift)) << c.scale << " " << c.how;
    EXPECT_NEAR(c.result, s, 1e-12) << c.scale << " " << c.how;
  }
}

TEST(ExpandedCursors, MoveToTheRowUnderThePointer) {
  struct Case {
    int y;
    bool shift;
    int before, after;
  } cases[] = {
      {60, false, 80, 80},   // 2 samples a row: 40 rows above the middle
      {140, false, 80, 80},  // below the middle: the same distance
      {60, true, 50, 80},    // above: later samples, the points after
      {140, true, 80, 30},   // below: earlier samples, the points before
      {-30, false, 200, 200}, // clamped to row 0
      {500, false, 198, 198}, // clamped to row 199
  };
  for (auto const &c : cases) {
    // The starting values differ from each other and from the expected moves, so a cursor that
    // should stay put shows up if it was overwritten.
    int before = 50, after = 30;
    // The row is clamped to the chart before its distance is taken: -30 becomes row 0, 100 rows or
    // 200 samples from the middle, and 500 becomes row 199, only 99 rows or 198 samples away.
    MoveExpCursorsRule(c.y, 200, 1000, 2.0, c.shift, before, after);
    EXPECT_EQ(c.before, before) << c.y << " " << c.shift;
    EXPECT_EQ(c.after, after) << c.y << " " << c.shift;
  }
}
