// The radial array's arithmetic on a model without a window: the copies'
// offsets, angles, rows and tube centres, the largest count the component
// file can hold, and which groups can be copied.
#include <tubeforge/groupgrid.h>
#include <tubeforge/radialarray.h>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// A group of two rows and two columns whose origin lies 10 units right of (0, 0).
SteamGen Model() {
  SteamGen sg;
  TubeGroup g;
  g.num_rows = 2;
  g.num_cols = 2;
  g.offset = JPoint<float>(10, 0);
  g.angle = 5;
  GroupGrid grid;
  for (int r = 0; r < 2; ++r) SetRun(grid, {2, 2}, r, 0, 2, true);
  g.angle = 0;
  JArray<Tube> tubes = GenerateTubes(grid, g, 0);
  for (int i = 0; i < tubes.getCount(); ++i) sg.tubes.add(tubes[i]);
  g.angle = 5;
  sg.addTubeGroup(g);
  sg.sortRowCol();
  return sg;
}

TEST(RadialArray, NinetyDegreesInThreeCopiesAddsTwoGroups) {
  SteamGen sg = Model();
  RadialArray(sg, 0, 0, 0, 90, 3);
  ASSERT_EQ(sg.numGroup(), 3);
  ASSERT_EQ(sg.numTube(), 12);
  double const r = 10 * std::cos(M_PI / 4); // 7.071
  EXPECT_NEAR(sg.getTubeGroup(1).offset.x, r, 1e-4);
  EXPECT_NEAR(sg.getTubeGroup(1).offset.y, r, 1e-4);
  EXPECT_NEAR(sg.getTubeGroup(2).offset.x, 0, 1e-4);
  EXPECT_NEAR(sg.getTubeGroup(2).offset.y, 10, 1e-4);
  EXPECT_FLOAT_EQ(sg.getTubeGroup(1).angle, 50);
  EXPECT_FLOAT_EQ(sg.getTubeGroup(2).angle, 95);
  // The rows continue after the source's: shifted by one and two row spans of 2.
  EXPECT_EQ(sg.getTubeGroup(1).first_row, 3);
  EXPECT_EQ(sg.getTubeGroup(2).first_row, 5);
  int t = sg.findTube(3, 1, 0), u = sg.findTube(6, 2, 0);
  ASSERT_GE(t, 0);
  ASSERT_GE(u, 0);
  EXPECT_EQ(sg[t].group, 1);
  EXPECT_EQ(sg[u].group, 2);
  // The tube at (10, 0) turns to (7.071, 7.071) and (0, 10); (9, 1) to (0 - 1, 9) at 90 degrees.
  EXPECT_NEAR(sg[t].center.x, r, 1e-4);
  EXPECT_NEAR(sg[t].center.y, r, 1e-4);
  EXPECT_NEAR(sg[u].center.x, -1, 1e-4);
  EXPECT_NEAR(sg[u].center.y, 9, 1e-4);
  for (int i = 1; i < sg.numTube(); ++i) EXPECT_LE(SteamGen::cmp_tube(sg[i - 1], sg[i]), 0);
}

TEST(RadialArray, ANegativeAngleTurnsClockwiseAboutTheCentre) {
  SteamGen sg = Model();
  RadialArray(sg, 0, 5, 0, -180, 2);
  ASSERT_EQ(sg.numGroup(), 2);
  EXPECT_NEAR(sg.getTubeGroup(1).offset.x, 0, 1e-4);
  EXPECT_NEAR(sg.getTubeGroup(1).offset.y, 0, 1e-4);
  EXPECT_FLOAT_EQ(sg.getTubeGroup(1).angle, -175);
}

TEST(RadialArray, WhatCanBeCopiedAndHowOften) {
  SteamGen sg = Model();
  EXPECT_TRUE(CanReplicate(sg, 0));
  EXPECT_FALSE(CanReplicate(sg, 1));
  EXPECT_FALSE(CanReplicate(sg, -1));
  TubeGroup empty;
  sg.addTubeGroup(empty);
  EXPECT_FALSE(CanReplicate(sg, 1)); // a group without tubes
  // At most 1000 groups in the file: two exist, so 998 more copies, 999 in all.
  EXPECT_EQ(RadialArrayMaxCount(sg, 0), 999);
  // Row numbers stay within 16 bits: rows 1 and 900 move on by 900 per copy.
  sg[2].row = sg[3].row = 900;
  EXPECT_EQ(RadialArrayMaxCount(sg, 0), (32767 - 900) / 900 + 1);
}

} // namespace
