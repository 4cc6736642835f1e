// The arithmetic of the curve plot: ticks along each axis (also for empty
// ranges and steps that would never end) and curve points in the plot area.
#include <basislib/curveplot.h>
#include <gtest/gtest.h>
#include <vector>

namespace {
std::vector<int> Positions(JArray<CurveTick> const &t) {
  std::vector<int> out;
  for (int i = 0; i < t.getCount(); ++i) out.push_back(t[i].pos);
  return out;
}
} // namespace

TEST(CurvePlotTicks, ElevenTicksFromZeroToHundredTheLastAtTheRightEdge) {
  JArray<CurveTick> t = CurveXTicks({0, 100, 10}, 40, 301);
  ASSERT_EQ(11, t.getCount());
  EXPECT_EQ(40, t[0].pos);
  EXPECT_EQ(40 + 300, t[10].pos) << "the area's last column";
  EXPECT_EQ(100.0, t[10].value);
  EXPECT_EQ(40 + 90, t[3].pos);
}

TEST(CurvePlotTicks, YTicksRunFromTheMaximumAtTheTop) {
  JArray<CurveTick> t = CurveYTicks({0, 100, 25}, 5, 201);
  EXPECT_EQ((std::vector<int>{205, 155, 105, 55, 5}), Positions(t));
}

TEST(CurvePlotTicks, RangesAndStepsThatPlaceNoTicks) {
  struct Case {
    CurveAxisRange r;
    int count;
  } cases[] = {
      {{50, 50, 10}, 0},           // empty: nothing is divided by zero
      {{50, 50 + 5e-7, 10}, 0},    // empty within 1e-6
      {{0, 100, 0}, 1},            // no step: only the minimum
      {{0, 100, -10}, 1},
      {{0, 100, 1e-9}, 1000},      // a step far too small still ends
      {{100, 0, 10}, 0},           // maximum below minimum
      {{0, 95, 10}, 10},           // the last step beyond the maximum is left out
  };
  for (auto const &c : cases) {
    EXPECT_EQ(c.count, CurveXTicks(c.r, 0, 100).getCount()) << c.r.min << " " << c.r.max << " " << c.r.step;
    EXPECT_EQ(c.count, CurveYTicks(c.r, 0, 100).getCount());
  }
}

TEST(CurvePlotPoints, MappedIntoTheAreaWithHalvesRoundedUp) {
  CurveAxisRange x{0, 150, 20}, y{0, 400, 10}; // two pixels an x unit, half a pixel a y unit
  struct Case {
    double px, py;
    int x, y;
  } cases[] = {
      {0, 0, 0, 200},
      {150, 400, 300, 0},
      {75, 200, 150, 100},
      {0.25, 1, 1, 200},    // 0.5 and 199.5: halves go up
      {-15, 440, -30, -20}, // outside the ranges: outside the area
  };
  for (auto const &c : cases) {
    JPOINT p;
    ASSERT_TRUE(MapCurvePoint(JPoint<double>(c.px, c.py), x, y, 300, 200, p));
    EXPECT_EQ(c.x, p.x) << c.px;
    EXPECT_EQ(c.y, p.y) << c.py;
  }
  JPOINT p;
  EXPECT_FALSE(MapCurvePoint(JPoint<double>(1, 1), {5, 5, 1}, y, 300, 200, p));
  EXPECT_FALSE(MapCurvePoint(JPoint<double>(1, 1), x, {0, 1e-7, 1}, 300, 200, p));
}
