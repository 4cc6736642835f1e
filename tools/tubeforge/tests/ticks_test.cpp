// The tick arithmetic on small models without a window: the direction of a
// line's tick, placing one (its candidates, replacement, no room), the
// automatic ticks of a model by their defaults, ticks at selected tubes, and
// aligning a group's tick ends.
#include <tubeforge/groupgrid.h>
#include <tubeforge/ticks.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A model of full square groups laid out by the group editor's arithmetic.
struct GroupSpec {
  int rows, cols, sec;
  float offsetX;
  int firstRow = 1;
};

SteamGen Model(std::vector<GroupSpec> const &specs) {
  SteamGen sg;
  for (size_t g = 0; g < specs.size(); ++g) {
    TubeGroup group;
    group.num_rows = specs[g].rows;
    group.num_cols = specs[g].cols;
    group.sec = static_cast<short>(specs[g].sec);
    group.offset = JPoint<float>(specs[g].offsetX, 0);
    group.first_row = specs[g].firstRow;
    GroupGrid grid;
    for (int r = 0; r < group.num_rows; ++r) SetRun(grid, {group.num_rows, group.num_cols}, r, 0, group.num_cols, true);
    JArray<Tube> tubes = GenerateTubes(grid, group, static_cast<int>(g));
    for (int i = 0; i < tubes.getCount(); ++i) sg.tubes.add(tubes[i]);
    sg.addTubeGroup(group);
  }
  sg.sec_name = L"SEC";
  sg.sortRowCol();
  sg.computeLimits();
  return sg;
}

std::vector<int> TickRows(SteamGen const &sg, int kind, int sec) {
  std::vector<int> rows;
  for (int i = 0; i < sg.numTick(); ++i)
    if (sg.map_ticks[i].axis == kind && sg.map_ticks[i].sec == sec) rows.push_back(sg.map_ticks[i].Id());
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST(LineDirection, ByKindOriginAndAngle) {
  struct Case {
    int kind, colDirection, rowDirection;
    float angle;
    double x, y;
  };
  Case const cases[] = {
      {0, 1, 1, 0, 1, 0},   {0, -1, 1, 0, -1, 0},  {1, 1, 1, 0, 0, -1},   {1, 1, -1, 0, 0, 1},
      {0, 1, 1, 90, 0, 1},  {1, 1, -1, 90, -1, 0}, {0, -1, -1, 180, 1, 0}, {1, -1, 1, 45, 0.7071068, -0.7071068},
  };
  for (Case const &c : cases) {
    SteamGen sg;
    TubeGroup g;
    g.xorient = c.colDirection;
    g.yorient = c.rowDirection;
    g.angle = c.angle;
    sg.addTubeGroup(g);
    TickVector d = LineDirection(sg, 0, c.kind);
    EXPECT_NEAR(d.x, c.x, 1e-6) << c.kind << " " << c.colDirection << c.rowDirection << " " << c.angle;
    EXPECT_NEAR(d.y, c.y, 1e-6) << c.kind << " " << c.colDirection << c.rowDirection << " " << c.angle;
  }
  SteamGen none; // a group outside the model: the default group's direction
  TickVector d = LineDirection(none, 3, 0);
  EXPECT_EQ(d.x, 1);
  EXPECT_EQ(d.y, 0);
}

TEST(AddTick, TheFirstCandidateThatKeepsItsDistance) {
  SteamGen sg = Model({{3, 4, 0, 0}}); // tube (1, 1) at (0, 0), its row running to (-3, 0)
  TickParam p;
  int t = sg.findTube(1, 1, 0);
  ASSERT_EQ(AddTick(sg, 0, t, p), TICK_ADDED);
  ASSERT_EQ(sg.numTick(), 1);
  MapTick const &tick = sg.map_ticks[0];
  EXPECT_EQ(tick.axis, 0);
  EXPECT_EQ(tick.bracket, 1);
  EXPECT_EQ(tick.row, 1);
  EXPECT_EQ(tick.col, 1);
  EXPECT_EQ(tick.group, 0);
  // Beside the tube by 0.6 tube diameters, the end one tick length further.
  EXPECT_NEAR(tick.pts[1].x, 0.48, 1e-6);
  EXPECT_NEAR(tick.pts[0].x, 1.48, 1e-6);
  EXPECT_NEAR(tick.pts[2].x, -3 + 0.48, 1e-6);
  EXPECT_NEAR(tick.pts[0].y, 0, 1e-6);

  struct Case {
    double closest;
    AddTickResult result;
    double endX;
  };
  // Lengths 1.0, 1.4, ... 5.0: the first whose end lies far enough from every tube.
  Case const cases[] = {{2.0, TICK_ADDED, 0.48 + 1.8}, {5.4, TICK_ADDED, 5.48}, {5.5, TICK_NO_ROOM, 0}};
  for (Case const &c : cases) {
    p.closestTube = c.closest;
    EXPECT_EQ(AddTick(sg, 0, t, p), c.result) << c.closest;
    if (c.result != TICK_ADDED) {
      EXPECT_EQ(sg.numTick(), 0) << "the old tick went, no new one came";
      continue;
    }
    ASSERT_EQ(sg.numTick(), 1) << "the tube's tick is replaced";
    EXPECT_NEAR(sg.map_ticks[0].pts[0].x, c.endX, 1e-5) << c.closest;
  }
}

TEST(AddTick, LengthsTooCloseChangeNothing) {
  SteamGen sg = Model({{3, 4, 0, 0}});
  TickParam p;
  ASSERT_EQ(AddTick(sg, 1, 0, p), TICK_ADDED);
  p.maxLength = p.tickLength + 0.05;
  EXPECT_EQ(AddTick(sg, 1, 0, p), TICK_BAD_LENGTHS);
  EXPECT_EQ(sg.numTick(), 1);
  p.keepLengthsApart();
  EXPECT_DOUBLE_EQ(p.maxLength, 1.1);
}

TEST(ComputeTicks, TheDefaults) {
  // Sections of 12 and 7 rows, far apart.
  SteamGen sg = Model({{12, 3, 0, 0}, {7, 3, 1, 100}});
  ComputeTicks(sg, TickParam(true), 0);
  // The first and last row of each section and every fifth row number.
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{1, 5, 10, 12}));
  EXPECT_EQ(TickRows(sg, 0, 1), (std::vector<int>{1, 5, 7}));
  // Column ticks are not used until switched on.
  ComputeTicks(sg, TickParam(false), 1);
  EXPECT_EQ(TickRows(sg, 1, 0).size(), 0u);
  // The tubes are back in section, row, column order.
  for (int i = 1; i < sg.numTube(); ++i) EXPECT_LE(SteamGen::cmp_tube(sg[i - 1], sg[i]), 0);
  TickParam columns(true);
  columns.inc = 0;
  ComputeTicks(sg, columns, 1);
  EXPECT_EQ(TickRows(sg, 1, 0), (std::vector<int>{1, 3}));
}

TEST(ComputeTicks, NothingWithoutIncrementFirstOrLast) {
  SteamGen sg = Model({{12, 3, 0, 0}});
  TickParam p;
  p.inc = 0;
  p.firstAlways = p.lastAlways = false;
  EXPECT_EQ(ComputeTicks(sg, p, 0), 0);
  EXPECT_EQ(sg.numTick(), 0);
  p.inc = 4; // numbers that are multiples, nothing else
  ComputeTicks(sg, p, 0);
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{4, 8, 12}));
  p.maxLength = p.tickLength;
  EXPECT_EQ(ComputeTicks(sg, p, 0), 3); // each placing refused
}

TEST(ComputeTicks, BlocksByGroupAndAlignedEnds) {
  // Two groups of one section, rows 1 to 4 and 11 to 16: by group, each
  // group's first and last line gets a tick.
  SteamGen sg = Model({{4, 2, 0, 0}, {6, 2, 0, 50, 11}});
  TickParam p;
  p.inc = 0;
  p.firstLastBy = 3;
  p.alignEnds = true;
  ComputeTicks(sg, p, 0);
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{1, 4, 11, 16}));
  p.firstLastBy = 2; // by section: the rows of both groups run together
  sg.map_ticks.clear();
  ComputeTicks(sg, p, 0);
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{1, 16}));
}

TEST(AlignTicks, EndsOnOneLineAcrossTheFirstTick) {
  SteamGen sg;
  auto tick = [&sg](int kind, int group, float baseX, float baseY, float endX, float endY) {
    MapTick t;
    t.axis = kind;
    t.group = static_cast<short>(group);
    t.pts[1] = JPoint<float>(baseX, baseY);
    t.pts[0] = JPoint<float>(endX, endY);
    sg.map_ticks.add(t);
  };
  tick(0, 0, 0, 0, 1, 0);
  AlignTicks(sg, 0, 0);
  EXPECT_EQ(sg.map_ticks[0].pts[0].x, 1); // alone: unchanged
  tick(0, 0, 0, 1, 3, 1);
  tick(0, 0, 0, 2, 2, 2.5f);
  tick(1, 0, 0, 3, 9, 3); // another kind
  tick(0, 1, 0, 4, 7, 4); // another group
  AlignTicks(sg, 0, 0);
  EXPECT_FLOAT_EQ(sg.map_ticks[0].pts[0].x, 3);
  EXPECT_FLOAT_EQ(sg.map_ticks[1].pts[0].x, 3);
  EXPECT_FLOAT_EQ(sg.map_ticks[2].pts[0].x, 3);
  EXPECT_FLOAT_EQ(sg.map_ticks[2].pts[0].y, 2.5f);
  EXPECT_FLOAT_EQ(sg.map_ticks[3].pts[0].x, 9);
  EXPECT_FLOAT_EQ(sg.map_ticks[4].pts[0].x, 7);
}

TEST(SelectedTicks, AddAndClearAtSelectedTubes) {
  SteamGen sg = Model({{5, 3, 0, 0}});
  sg[sg.findTube(4, 1, 0)].selected = true;
  sg[sg.findTube(2, 3, 0)].selected = true;
  EXPECT_EQ(AddSelectedTicks(sg, TickParam(), 0), 0);
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{2, 4}));
  AddSelectedTicks(sg, TickParam(), 0); // again: replaced, not added
  EXPECT_EQ(sg.numTick(), 2);
  for (int i = 1; i < sg.numTube(); ++i) EXPECT_LE(SteamGen::cmp_tube(sg[i - 1], sg[i]), 0);
  sg[sg.findTube(4, 1, 0)].selected = false;
  ClearSelectedTicks(sg, 0);
  EXPECT_EQ(TickRows(sg, 0, 0), (std::vector<int>{4}));
}

} // namespace
