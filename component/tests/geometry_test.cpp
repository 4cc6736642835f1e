// Identity texts, searches, limits, lengths, upkeep of groups and landmark sets,
// section labels and selections of the component model.
#include <component/steamgen.h>
#include <gmock/gmock.h>
#include <testsupport/boxes.h>
#include <cfloat>
#include <cmath>

namespace {
double const kPi = 3.14159265358979323846;
std::string N(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// The tube keeps the constructor's defaults for what is not passed, such as landmark set 0 and not
// selected. Group 0 is the default too, so a model that looks up group data needs at least one
// group.
Tube MakeTube(short row, short col, short sec, float x, float y, short group = 0) {
  Tube t(row, col, sec);
  t.center = JPoint<float>(x, y);
  t.group = group;
  return t;
}

// Rows 1..rows and columns 1..cols of section 0, one unit apart, sorted row first.
SteamGen Grid(int rows, int cols) {
  SteamGen m;
  // The tubes are in group 0, so the model gets a group of that index.
  m.tube_groups.add(TubeGroup());
  for (short r = 1; r <= rows; ++r)
    for (short c = 1; c <= cols; ++c) m.tubes.add(MakeTube(r, c, 0, c, r));
  // The tubes are already added in this order. The call matters because it also sets the sort keys
  // shared by the models, and findTube relies on them.
  m.sortRowCol();
  return m;
}

TEST(GeometryTest, TubeLabelUsesLabelsOrNumbers) {
  SteamGen m;
  m.row_lab.add(JString(L"A"));
  m.row_lab.add(JString(L"B"));
  m.row_lab.add(JString(L"C"));
  m.sec_lab.add(JString(L"S0"));
  struct Case {
    int axis, id;
    char const *text;
  };
  Case const cases[] = {{0, -1, "???"}, {0, 0, "A"},  {0, 2, "C"},   {0, 3, "3"}, {1, 0, "0"},
                        {1, 12, "12"},  {2, 0, "S0"}, {2, -5, "???"}, {3, 1, ""},  {-1, 1, ""}};
  for (Case const &c : cases) EXPECT_EQ(N(m.tubeLabel(c.axis, c.id)), c.text) << c.axis << "," << c.id;
}

TEST(GeometryTest, IdToStringNamesTheAxes) {
  SteamGen m;
  // The arguments are row, column and section. While sec_name is empty, the section part is left
  // out altogether.
  EXPECT_EQ(N(m.idToString(12, 34, 0)), "ROW=12 TUB=34");
  m.sec_name = L"SEC";
  m.sec_lab.add(JString(L"HOT"));
  // The list must reach index 34 before that label can be set.
  m.col_lab.resize(40, true);
  m.col_lab[34] = L"X34";
  EXPECT_EQ(N(m.idToString(12, 34, 0)), "SEC=HOT ROW=12 TUB=X34");
  EXPECT_EQ(N(m.idToString(12, -1, 3)), "SEC=3 ROW=12 TUB=???");
}

// Axis 0 takes the label of the tick's row and axis 1 that of its column, falling back to the
// number; axis 2 gives no text. Bracket 0 puts the text in brackets and bracket 1, the default,
// leaves it bare. The same t is changed and added again, so each tick inherits the values set
// before it.
TEST(GeometryTest, TickLabelFollowsAxisAndBrackets) {
  SteamGen m;
  m.row_lab.add(JString(L"R0"));
  m.row_lab.add(JString(L"R1"));
  MapTick t;
  t.row = 1;
  t.col = 7;
  m.map_ticks.add(t);
  t.axis = 1;
  t.bracket = 0;
  m.map_ticks.add(t);
  t.axis = 0;
  t.row = 5;
  t.bracket = 1;
  m.map_ticks.add(t);
  t.axis = 2;
  m.map_ticks.add(t);
  EXPECT_EQ(N(m.tickLabel(0)), "R1");
  EXPECT_EQ(N(m.tickLabel(1)), "[7]");
  EXPECT_EQ(N(m.tickLabel(2)), "5");
  EXPECT_EQ(N(m.tickLabel(3)), "");
}

// A label wins over a number: "12" is the second row label and so gives id 1, not 12. Blanks
// around a label are ignored, and a number may follow a letter, as in "r7". Text that is neither
// gives -1, but a negative number is passed through, as -3 shows, so callers can't test for -1
// alone. Empty text means section 0 on the section axis and -1 on the others.
TEST(GeometryTest, StringToIdReadsLabelsThenNumbers) {
  SteamGen m;
  m.row_lab.add(JString(L"AA"));
  m.row_lab.add(JString(L"12"));
  m.sec_lab.add(JString(L"HOT"));
  struct Case {
    int axis;
    wchar_t const *text;
    int id;
  };
  Case const cases[] = {{0, L"AA", 0},  {0, L" AA ", 0}, {0, L"12", 1},  {0, L"7", 7},    {0, L"r7", 7},
                        {0, L"", -1},   {0, L"   ", -1}, {0, L"xyz", -1}, {0, L"1-2", -1}, {1, L"AA", -1},
                        {1, L"", -1},   {2, L"", 0},     {2, L"HOT", 0},  {2, L"2", 2},    {1, L"-3", -3}};
  for (Case const &c : cases) EXPECT_EQ(m.stringToID(c.axis, c.text), c.id) << c.axis << " '" << Narrow(c.text) << "'";
  EXPECT_EQ(m.stringToRow(L"AA"), 0);
  EXPECT_EQ(m.stringToCol(L"5"), 5);
  EXPECT_EQ(m.stringToSec(L"HOT"), 0);
}

// The three texts are turned into ids and the tube with those ids is looked up. "one" is row label
// 1, "3" has no label and is read as a number, and the empty section text means section 0. An
// empty row text gives no id and so no tube.
TEST(GeometryTest, StringToTubeFindsTheNamedTube) {
  SteamGen m = Grid(3, 3);
  m.row_lab.add(JString(L"zero"));
  m.row_lab.add(JString(L"one"));
  Tube *t = m.stringToTube(L"one", L"3", L"");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(*t == Tube(1, 3, 0));
  EXPECT_EQ(m.stringToTube(L"one", L"4", L""), nullptr);
  EXPECT_EQ(m.stringToTube(L"", L"1", L""), nullptr);
}

// The grids hold 1 to 35 tubes, with odd and even counts, and each is searched with a border of
// missing ids around it. This covers both ends of the ordered search and the gaps just outside
// them.
TEST(GeometryTest, FindTubeFindsEveryTubeInTheSortOrder) {
  for (int rows : {1, 2, 3, 7}) {
    for (int cols : {1, 2, 5}) {
      SteamGen m = Grid(rows, cols);
      for (int r = 0; r <= rows + 1; ++r)
        for (int c = 0; c <= cols + 1; ++c) {
          bool exists = r >= 1 && r <= rows && c >= 1 && c <= cols;
          int i = m.findTube(r, c, 0);
          if (exists) {
            // This has to stop the test, as the next line uses i as an index.
            ASSERT_GE(i, 0) << r << "," << c;
            EXPECT_TRUE(m.tubes[i] == Tube(static_cast<short>(r), static_cast<short>(c), 0));
          } else {
            EXPECT_EQ(i, -1) << r << "," << c;
          }
        }
      EXPECT_EQ(m.findTube(1, 1, 1), -1);
      EXPECT_EQ(m.findTube(-1, 1, 0), -1);
      EXPECT_EQ(m.findTube(1, 1, -1), -1);
      EXPECT_EQ(m.findTube(65536 + 1, 1, 0), -1); // would be row 1 in 16 bits
    }
  }
  EXPECT_EQ(SteamGen().findTube(1, 1, 0), -1);
}

// The sort keys belong to the class and not to a model. Sorting one model therefore changes how
// every other one is searched, and a model must be sorted with the current keys before findTube
// can be relied on.
TEST(GeometryTest, FindTubeDependsOnTheCurrentSortKeys) {
  SteamGen m = Grid(4, 4);
  m.sortColRow();
  EXPECT_EQ(m.tubes[1].row, 2); // column first: (1,1), (2,1), ...
  int found = 0;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) found += m.findTube(r, c, 0) >= 0;
  EXPECT_EQ(found, 16);
  // The keys are shared: a row-first model searched with column-first keys misses tubes.
  SteamGen rowFirst = Grid(4, 4);
  // Grid has just set the keys back to row first. Sorting m by column again changes them while
  // rowFirst keeps its old order.
  m.sortColRow();
  int missed = 0;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) missed += rowFirst.findTube(r, c, 0) < 0;
  EXPECT_GT(missed, 0);
  // Puts the shared keys back to row first, so that later tests don't inherit column first.
  m.sortRowCol();
  EXPECT_EQ(m.tubes[1].col, 2);
}

// The sort keys are numbers of tube fields: 0 for the row, 1 for the column, 2 for the section. A
// key of -1 ends the comparison, and tubes equal up to there count as equal.
TEST(GeometryTest, CmpTubeStopsAtAnEndKey) {
  SteamGen m;
  m.tubes.add(Tube(2, 1, 0));
  m.tubes.add(Tube(1, 5, 0));
  m.sortTubes(1, -1, 0); // column only: the row key is never reached
  EXPECT_EQ(SteamGen::cmp_tube(Tube(1, 5, 0), Tube(9, 5, 0)), 0);
  EXPECT_LT(SteamGen::cmp_tube(Tube(1, 4, 0), Tube(1, 5, 0)), 0);
  EXPECT_EQ(m.tubes[0].col, 1);
  m.sortRowCol();
  // The section outranks row and column in this order, so (1,1) of section 1 comes after (9,9) of
  // section 0.
  EXPECT_GT(SteamGen::cmp_tube(Tube(1, 1, 1), Tube(9, 9, 0)), 0);
}

// Without tubes the index and the distance handed back are both -1, while nearestDist and
// nearestTickDist return the root of FLT_MAX, so that a caller comparing distances finds nothing
// near. The distance pointer may be null.
TEST(GeometryTest, NearestTubeAndTick) {
  SteamGen m;
  float d = 0;
  EXPECT_EQ(m.nearestTube(1, 1, &d), -1);
  EXPECT_EQ(d, -1.0f);
  EXPECT_EQ(m.nearestDist(0, 0), std::sqrt(FLT_MAX));
  EXPECT_EQ(m.nearestTickDist(JPoint<float>(0, 0)), std::sqrt(FLT_MAX));

  m.tubes.add(MakeTube(1, 1, 0, 0, 0));
  m.tubes.add(MakeTube(1, 2, 0, 2, 0));
  m.tubes.add(MakeTube(1, 3, 0, 5, 4));
  EXPECT_EQ(m.nearestTube(1, 0, &d), 0); // exactly between: the earlier tube
  EXPECT_EQ(d, 1.0f);
  EXPECT_EQ(m.nearestTube(JPoint<float>(5, 1), nullptr), 2);
  // The tube at (5,4) is 3 away and the one at (2,0) about 3.16, so the third tube wins narrowly.
  EXPECT_EQ(m.nearestDist(5, 1), 3.0f);
  MapTick t;
  t.pts[0] = JPoint<float>(3, 4);
  t.pts[1] = JPoint<float>(0, 0); // only the first point counts
  m.map_ticks.add(t);
  // The first point gives the 3-4-5 triangle; the second one would give 0.
  EXPECT_EQ(m.nearestTickDist(JPoint<float>(0, 0)), 5.0f);
}

TEST(GeometryTest, LimitsTakeInTubesWithTheirRadiusAndTicks) {
  SteamGen m;
  // Old limits, which computeLimits has to set back to 0 when there are no tubes.
  m.min_x = m.max_y = 7;
  MapTick distant;
  distant.pts[0] = JPoint<float>(100, 100);
  m.map_ticks.add(distant);
  m.computeLimits(); // no tubes: ticks are not looked at
  EXPECT_EQ(m.min_x, 0.0f);
  EXPECT_EQ(m.max_y, 0.0f);

  TubeGroup g;
  // Half of this diameter is added around each tube centre: x = -2 gives the limit -2.5 and y = 3
  // gives 3.5. The tube at x = 4 would reach 4.5, but the tick at 10 lies further out.
  g.tube_od = 1.0;
  m.tube_groups.add(g);
  m.tubes.add(MakeTube(1, 1, 0, -2, 3));
  m.tubes.add(MakeTube(1, 2, 0, 4, -1));
  m.map_ticks[0].pts[0] = JPoint<float>(10, 0);
  m.computeLimits();
  EXPECT_EQ(m.min_x, -2.5f);
  EXPECT_EQ(m.max_x, 10.0f); // the tick, not widened
  EXPECT_EQ(m.min_y, -1.5f);
  EXPECT_EQ(m.max_y, 3.5f);
}

// A width is the length of the longest text among the axis name and its labels: "ROWS" gives 4,
// "ABCDEF" gives 6 against the 3 of "TUB". The section width is worked out in any case, but it
// counts towards max_width only once sec_name is set.
TEST(GeometryTest, FieldWidthsFitNamesAndLabels) {
  SteamGen m;
  m.computeFieldWidths();
  EXPECT_EQ(m.row_width, 3);
  EXPECT_EQ(m.max_width, 3);
  m.row_name = L"ROWS";
  m.col_lab.add(JString(L"ABCDEF"));
  m.sec_lab.add(JString(L"SECTION-12"));
  m.computeFieldWidths();
  EXPECT_EQ(m.row_width, 4);
  EXPECT_EQ(m.col_width, 6);
  EXPECT_EQ(m.sec_width, 10);
  EXPECT_EQ(m.max_width, 6); // no sections
  m.sec_name = L"S";
  m.computeFieldWidths();
  EXPECT_EQ(m.max_width, 10);
}

// Only a tick whose group is still -1 takes over the group of the tube at its row and column. A
// group that is already set stays, even if it differs from the tube's: the second tick keeps 1
// although its tube is in group 4. Without a matching tube the group stays -1.
TEST(GeometryTest, TickGroupsComeFromTheirTubes) {
  SteamGen m = Grid(2, 2);
  m.tubes[m.findTube(2, 1, 0)].group = 4;
  MapTick t;
  t.row = 2;
  t.col = 1;
  m.map_ticks.add(t); // gets 4
  t.group = 1;
  m.map_ticks.add(t); // known already
  t.group = -1;
  t.row = 9;
  m.map_ticks.add(t); // no such tube
  m.computeTickGroups();
  EXPECT_EQ(m.map_ticks[0].group, 4);
  EXPECT_EQ(m.map_ticks[1].group, 1);
  EXPECT_EQ(m.map_ticks[2].group, -1);
}

// Both ends of a range belong to it. The length is base_len plus len_per_row for each row after
// first_row, so row 3 gives 100 + 2 * 0.5 = 101. Rows 4 and 5 are in both entries and use the
// first; row 6 is the first to reach the second. A row outside all ranges has length 0.
TEST(GeometryTest, StraightLengthByRowRange) {
  SteamGen m;
  StraightLength a;
  a.first_row = 1;
  a.last_row = 5;
  a.base_len = 100;
  a.len_per_row = 0.5;
  StraightLength b;
  b.first_row = 4; // overlaps: the first entry wins
  b.last_row = 20;
  b.base_len = 50;
  m.straight_lens.add(a);
  m.straight_lens.add(b);
  struct Case {
    short row;
    float length;
  };
  for (Case const &c : {Case{1, 100}, Case{3, 101}, Case{5, 102}, Case{6, 50}, Case{20, 50}, Case{21, 0}, Case{0, 0}})
    EXPECT_EQ(m.getStraightLength(c.row), c.length) << c.row;
}

// Row 2 lies below first_square_ubend and has a round bend; row 3 is the first with a square one.
// The centre's distance from y = 0 is the bend radius, so the negative y of the first tube must
// count as 4.
TEST(GeometryTest, ComputeLengthsOfRoundAndSquareBends) {
  SteamGen m;
  StraightLength s;
  s.first_row = 1;
  s.last_row = 99;
  s.base_len = 10;
  s.len_per_row = 1;
  m.straight_lens.add(s);
  m.first_square_ubend = 3;
  m.square_bend_rad = 2;
  m.tubes.add(MakeTube(2, 1, 0, 0, -4));
  m.tubes.add(MakeTube(3, 1, 0, 0, 5));
  // An old value, to show that a model without u-bends overwrites it.
  m.tubes[0].ubend_len = 99;
  m.computeLengths();
  EXPECT_TRUE(m.isModified());
  EXPECT_EQ(m.tubes[0].st_len, 11.0f);
  EXPECT_EQ(m.tubes[0].ubend_len, 0.0f); // the model has no u-bends
  EXPECT_EQ(m.tubes[1].st_len, 12.0f);

  m.has_ubend = true;
  m.computeLengths();
  EXPECT_FLOAT_EQ(m.tubes[0].ubend_len, static_cast<float>(kPi * 4));
  // A square bend consists of two straight pieces, each the radius less the corner radius, and two
  // quarter circles that make one half circle: 2 * 3 + 2 * pi, about 12.28.
  EXPECT_FLOAT_EQ(m.tubes[1].ubend_len, static_cast<float>(2 * (5 - 2) + kPi * 2));
}

// The lowest group number is subtracted from all, so 2, 3 and 5 become 0, 1 and 3. The gap at 2
// remains. The list then grows from one group to four, so that the highest number is a valid
// index.
TEST(GeometryTest, CompactGroupsRenumbersFromZeroAndCompletesTheList) {
  SteamGen m;
  m.compactGroups();
  EXPECT_EQ(m.numGroup(), 0);
  for (short g : {2, 3, 5}) m.tubes.add(MakeTube(1, g, 0, 0, 0, g));
  m.tube_groups.add(TubeGroup());
  m.compactGroups();
  EXPECT_EQ(m.tubes[0].group, 0);
  EXPECT_EQ(m.tubes[1].group, 1);
  EXPECT_EQ(m.tubes[2].group, 3);
  EXPECT_EQ(m.numGroup(), 4);
}

TEST(GeometryTest, DeleteGroupTakesItsTubesAndTicks) {
  SteamGen m = Grid(2, 3);
  // Each column becomes a group of its own, so the column still tells which group a tube came from
  // once the groups are renumbered.
  for (int i = 0; i < m.numTube(); ++i) m.tubes[i].group = static_cast<short>(m.tubes[i].col - 1);
  m.tube_groups.resize(3, true);
  m.tube_groups[2].material = L"third";
  MapTick t;
  t.axis = 1;
  t.col = 2;
  t.group = 1;
  m.map_ticks.add(t);
  t.col = 3;
  t.group = 2;
  m.map_ticks.add(t);

  // Numbers outside the list are ignored and leave the model unmodified. Filling the lists
  // directly, as above, doesn't set the modified mark either.
  m.deleteGroup(5);
  m.deleteGroup(-1);
  EXPECT_EQ(m.numGroup(), 3);
  EXPECT_FALSE(m.isModified());

  m.deleteGroup(1);
  EXPECT_TRUE(m.isModified());
  EXPECT_EQ(m.numGroup(), 2);
  EXPECT_EQ(N(m.tube_groups[1].material), "third");
  ASSERT_EQ(m.numTube(), 4);
  for (int i = 0; i < m.numTube(); ++i) {
    EXPECT_NE(m.tubes[i].col, 2);
    // The tubes of column 3 were in group 2 and move down to 1, which keeps them on the group with
    // the material "third".
    EXPECT_EQ(m.tubes[i].group, m.tubes[i].col == 1 ? 0 : 1);
  }
  ASSERT_EQ(m.numTick(), 1);
  EXPECT_EQ(m.map_ticks[0].col, 3);
  EXPECT_EQ(m.map_ticks[0].group, 2); // tick groups are not renumbered
}

TEST(GeometryTest, DeleteEmptyGroupsKeepsUsedOnes) {
  SteamGen m;
  m.tube_groups.resize(4, true);
  // num_rows serves as a tag here, to tell which of the old groups are left.
  for (int g = 0; g < 4; ++g) m.tube_groups[g].num_rows = g;
  m.tubes.add(MakeTube(1, 1, 0, 0, 0, 0));
  m.tubes.add(MakeTube(1, 2, 0, 0, 0, 2));
  m.tubes.add(MakeTube(1, 3, 0, 0, 0, 2));
  // Groups 1 and 3 have no tubes and go. Group 2 moves to index 1, and its tubes must follow.
  m.deleteEmptyGroups();
  ASSERT_EQ(m.numGroup(), 2);
  EXPECT_EQ(m.tube_groups[0].num_rows, 0);
  EXPECT_EQ(m.tube_groups[1].num_rows, 2);
  EXPECT_EQ(m.tubes[1].group, 1);
  EXPECT_EQ(m.tubes[2].group, 1);
  EXPECT_EQ(m.numTube(), 3);
}

// A tube whose group number is negative or beyond the list uses no group and must not be counted
// by that number. Group 0 is empty and goes, so the one valid tube moves from group 1 to 0.
TEST(GeometryTest, DeleteEmptyGroupsIgnoresTubesOutsideTheList) {
  SteamGen m;
  m.tube_groups.resize(2, true);
  m.tubes.add(MakeTube(1, 1, 0, 0, 0, 1));
  m.tubes.add(MakeTube(1, 2, 0, 0, 0, -3));
  m.tubes.add(MakeTube(1, 3, 0, 0, 0, 2500));
  m.deleteEmptyGroups();
  EXPECT_EQ(m.numGroup(), 1);
  EXPECT_EQ(m.tubes[0].group, 0);
}

TEST(GeometryTest, MaximaAndUsedLandmarkSets) {
  SteamGen m;
  EXPECT_EQ(m.getMaxSec(), 0);
  EXPECT_EQ(m.getMaxLandmarkSet(), 0);
  EXPECT_EQ(m.getUsedLandmarkSets().getCount(), 0);
  // The used sets come back in ascending order and without duplicates. 199 is still listed, while
  // 200, 450 and the negative one are left out; the maximum has no such bound and gives 450.
  int sets[] = {3, 0, 3, 199, 200, 450, -2};
  for (int i = 0; i < 7; ++i) {
    Tube t(1, static_cast<short>(i), static_cast<short>(i == 2 ? 4 : -1));
    t.landmark_set = sets[i];
    m.tubes.add(t);
  }
  EXPECT_EQ(m.getMaxSec(), 4);
  EXPECT_EQ(m.getMaxLandmarkSet(), 450);
  JArray<int> used = m.getUsedLandmarkSets();
  ASSERT_EQ(used.getCount(), 3);
  EXPECT_EQ(used[0], 0);
  EXPECT_EQ(used[1], 3);
  EXPECT_EQ(used[2], 199);
}

// The list is cut to the highest used set plus one, so set 2 leaves three sets. Unused sets below
// the highest stay, because tubes refer to sets by index.
TEST(GeometryTest, TruncateLandmarkSetsKeepsUpToTheHighestUsed) {
  SteamGen m;
  m.landmark_sets.resize(5, true);
  m.truncateLandmarkSets(); // no tubes: set 0 stays
  EXPECT_EQ(m.getNumLandmarkSet(), 1);
  m.landmark_sets.resize(5, true);
  m.tubes.add(Tube());
  m.tubes[0].landmark_set = 2;
  SG.tubes.add(Tube());
  SG.tubes[0].landmark_set = 4; // another model does not count
  m.truncateLandmarkSets();
  EXPECT_EQ(m.getNumLandmarkSet(), 3);
  m.tubes[0].landmark_set = 9; // more than there are: nothing to drop
  m.truncateLandmarkSets();
  EXPECT_EQ(m.getNumLandmarkSet(), 3);
  m.tubes[0].landmark_set = 0x7FFFFFFF; // the highest set + 1 does not wrap
  m.truncateLandmarkSets();
  EXPECT_EQ(m.getNumLandmarkSet(), 3);
  // SG is global, so the tube added above would stay there for later tests.
  SG = SteamGen();
}

TEST(GeometryTest, AllLandmarksSetAfterSet) {
  SteamGen m;
  m.landmark_sets.resize(3, true);
  // A null pointer stands for no landmark. The middle set is empty, to show that it neither ends
  // the list nor leaves a gap in it.
  char const *names[3][2] = {{"a", "b"}, {nullptr, nullptr}, {"c", nullptr}};
  for (int s = 0; s < 3; ++s)
    for (char const *n : names[s])
      if (n) {
        Landmark l;
        l.name = n;
        m.landmark_sets[s].land.add(l);
      }
  JArray<Landmark> all = m.getAllLandmark();
  ASSERT_EQ(all.getCount(), 3);
  EXPECT_EQ(N(all[0].name), "a");
  EXPECT_EQ(N(all[1].name), "b");
  EXPECT_EQ(N(all[2].name), "c");
}

TEST(GeometryTest, SectionLabelsSitAtTheMiddleRow) {
  SteamGen m;
  TubeGroup g;
  g.pitch = 2;
  m.tube_groups.add(g);
  m.tube_groups.add(g);
  m.tube_groups[1].pitch = 0; // a group without pitch gives no label
  // Section 0 only: nothing happens.
  m.tubes.add(MakeTube(1, 1, 0, 1, 1));
  // With section 0 alone the call returns without adding a label or marking the model modified.
  m.autoComputeSecLabels();
  EXPECT_EQ(m.sec_attribs.getCount(), 0);
  EXPECT_FALSE(m.isModified());

  // Section 1 at negative x, rows 1 to 4: the middle row is 2.
  m.tubes.add(MakeTube(1, 1, 1, -20, 0));
  // The middle row is (1 + 4) / 2 = 2 in whole numbers. The label sits midway between that row's
  // tubes: x is -16 between -18 and -14, and y is 2.
  m.tubes.add(MakeTube(2, 1, 1, -18, 2));
  m.tubes.add(MakeTube(2, 2, 1, -14, 2));
  m.tubes.add(MakeTube(4, 1, 1, -10, 6));
  // Section 2: no tube in its middle row.
  m.tubes.add(MakeTube(1, 1, 2, 5, 0));
  m.tubes.add(MakeTube(4, 1, 2, 5, 8));
  // Section 3: its first tube's group has no pitch.
  m.tubes.add(MakeTube(1, 1, 3, 5, 0, 1));
  m.sec_attribs.add(SecAttrib());
  m.sec_attribs[0].size = 99; // emptied first
  m.autoComputeSecLabels();
  EXPECT_TRUE(m.isModified());
  // Sections 2 and 3 get no label and don't lengthen the list, so it ends with section 1.
  ASSERT_EQ(m.sec_attribs.getCount(), 2);
  EXPECT_EQ(m.sec_attribs[0].size, 0.0); // section 0 has one tube: size 0
  EXPECT_EQ(m.sec_attribs[0].x, 1.0);
  EXPECT_EQ(m.sec_attribs[1].x, -16.0);
  EXPECT_EQ(m.sec_attribs[1].y, 2.0);
  // min(10 / 2, 6 / 2, 12) * pitch
  EXPECT_EQ(m.sec_attribs[1].size, 6.0);

  m.autoComputeSecLabel(-1);
  m.autoComputeSecLabel(7);
  EXPECT_EQ(m.sec_attribs.getCount(), 2);
}

// Half the width and height would be 50, so the limit of 12 times the default pitch of 1 applies.
// The tube of the middle row is added last, since the list need not be sorted for this. Entry 0 is
// created only so that section 1 has its index.
TEST(GeometryTest, SectionLabelSizeIsAtMostTwelvePitches) {
  SteamGen m;
  m.tube_groups.add(TubeGroup());
  m.tubes.add(MakeTube(1, 1, 1, 0, 0));
  m.tubes.add(MakeTube(3, 1, 1, 100, 100));
  m.tubes.add(MakeTube(2, 1, 1, 50, 50));
  m.autoComputeSecLabel(1);
  ASSERT_EQ(m.sec_attribs.getCount(), 2);
  EXPECT_EQ(m.sec_attribs[1].size, 12.0);
  EXPECT_EQ(m.sec_attribs[1].x, 50.0);
}

// The longest leg is the far side of the smallest cell: for the square grid the diagonal, 2 *
// sqrt(2). In the triangular grid every neighbour is one pitch away, so nearest distance and
// longest leg are both 1, with rows sin(60) apart and shifted by half a pitch.
TEST(GeometryTest, GroupDistancesOfSquareAndTriangularPitch) {
  TubeGroup square;
  square.pitch = 2;
  EXPECT_NEAR(square.rowPitch(), 2.0, 1e-12);
  EXPECT_NEAR(square.colOffset(), 0.0, 1e-12);
  EXPECT_NEAR(square.getNearestDist(), 2.0, 1e-12);
  EXPECT_NEAR(square.getLongestLeg(), 2 * std::sqrt(2.0), 1e-12);

  TubeGroup triangle;
  triangle.setTriangularPitch();
  EXPECT_NEAR(triangle.rowPitch(), std::sqrt(3.0) / 2, 1e-12);
  EXPECT_NEAR(triangle.colOffset(), 0.5, 1e-12);
  EXPECT_NEAR(triangle.getNearestDist(), 1.0, 1e-12);
  EXPECT_NEAR(triangle.getLongestLeg(), 1.0, 1e-12);

  SteamGen m;
  m.tube_groups.add(triangle);
  // The model returns these two as float, so the group's double must be narrowed before an exact
  // comparison.
  EXPECT_EQ(m.rowPitch(0), static_cast<float>(triangle.rowPitch()));
  EXPECT_EQ(m.colOffset(0), static_cast<float>(triangle.colOffset()));
  EXPECT_EQ(m.getNearestDist(0), triangle.getNearestDist());
  EXPECT_EQ(m.getLongestLeg(0), triangle.getLongestLeg());
}

// Tubes: 0 (1,1) symbol A periph; 1 (1,2) open; 2 (2,1) symbol A; 3 (2,2) symbol B, section 1, group 1.
SteamGen SelectionModel() {
  SteamGen m;
  m.tubes.add(MakeTube(1, 1, 0, 0, 0));
  m.tubes.add(MakeTube(1, 2, 0, 0, 0));
  m.tubes.add(MakeTube(2, 1, 0, 0, 0));
  m.tubes.add(MakeTube(2, 2, 1, 0, 0, 1));
  m.tubes[0].symbol = m.tubes[2].symbol = L'A';
  m.tubes[3].symbol = L'B';
  m.tubes[0].periph = true;
  return m;
}

std::string Selected(SteamGen const &m) {
  std::string s;
  for (int i = 0; i < m.numTube(); ++i) s += m.tubes[i].selected ? '1' : '0';
  return s;
}

// Each selection runs three times: replacing "0101", adding to it, and unselecting from all. The
// row and symbol calls take the index of a tube and select those that share its row or symbol;
// section and group take the number itself.
TEST(GeometryTest, SelectionsReplaceOrAdd) {
  struct Case {
    char const *what;
    void (*select)(SteamGen &m, bool select, bool add);
    char const *alone;    // selected, not added, from "0101" and last 1
    int aloneLast;
    char const *added;    // selected and added to "0101"
    char const *removed;  // unselected from "1111"
    // Unselecting a symbol, the open tubes or the periphery moves last_selected to the last tube
    // handled. A row or a group leaves it at 3, as set by selectAllTubes.
    int removedLast;
  };
  Case const cases[] = {
      {"symbols", [](SteamGen &m, bool s, bool a) { m.selectAllSymbols(s, a); }, "1011", 3, "1111", "0100", 3},
      {"symbol A", [](SteamGen &m, bool s, bool a) { m.selectSymbol(2, s, a); }, "1010", 2, "1111", "0101", 2},
      {"row of 1", [](SteamGen &m, bool s, bool a) { m.selectRow(1, s, a); }, "1100", 1, "1101", "0011", 3},
      {"open", [](SteamGen &m, bool s, bool a) { m.selectOpenTubes(s, a); }, "0100", 1, "0101", "1011", 1},
      {"section 1", [](SteamGen &m, bool s, bool a) { m.selectSection(1, s, a); }, "0001", 3, "0101", "1110", 3},
      {"group 0", [](SteamGen &m, bool s, bool a) { m.selectGroup(0, s, a); }, "1110", 2, "1111", "0001", 3},
      {"periphery", [](SteamGen &m, bool s, bool a) { m.selectPeriph(s, a); }, "1000", 0, "1101", "0111", 0},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    SteamGen m = SelectionModel();
    m.tubes[1].selected = m.tubes[3].selected = true;
    m.last_selected = 1;
    // Copied before the first selection, so that both runs start from "0101".
    SteamGen added = m;
    c.select(m, true, false);
    EXPECT_EQ(Selected(m), c.alone);
    EXPECT_EQ(m.last_selected, c.aloneLast);
    c.select(added, true, true);
    EXPECT_EQ(Selected(added), c.added);

    SteamGen all = SelectionModel();
    all.selectAllTubes();
    EXPECT_EQ(all.last_selected, 3);
    c.select(all, false, false);
    EXPECT_EQ(Selected(all), c.removed);
    EXPECT_EQ(all.last_selected, c.removedLast);
  }
}

// A call without a valid tube or symbol to go by returns before the old selection is cleared, even
// though add is false. clearSelected, in contrast, also sets last_selected back to -1.
TEST(GeometryTest, SelectionsOfNothingChangeNothing) {
  SteamGen m = SelectionModel();
  m.tubes[1].selected = true;
  m.last_selected = 1;
  m.selectSymbol(1, true, false); // an open tube has no symbol
  m.selectSymbol(9, true, false);
  m.selectRow(-1, true, false);
  EXPECT_EQ(Selected(m), "0100");
  EXPECT_EQ(m.last_selected, 1);
  m.clearSelected();
  EXPECT_EQ(Selected(m), "0000");
  EXPECT_EQ(m.last_selected, -1);
}

TEST(GeometryTest, MarksAndSymbolsAreClearedOnAllTubes) {
  SteamGen m = SelectionModel();
  m.tubes[0].sym_color = 0xFF;
  // The argument is the value that every mark gets, not a mark to look for.
  m.clearMarks(7);
  m.clearSymbols();
  for (int i = 0; i < m.numTube(); ++i) {
    EXPECT_EQ(m.tubes[i].mark, 7);
    EXPECT_EQ(m.tubes[i].symbol, 0);
    EXPECT_EQ(m.tubes[i].sym_color, 0u);
  }
}
} // namespace
