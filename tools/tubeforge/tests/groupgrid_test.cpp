// The group editor's grid arithmetic without a window: the tubes a layout
// makes (numbering modes, origins, pitches, offsets, rotation), mirroring,
// shifting, the flood fill against the recursive fill it replaces, the '*'
// key, counted runs, the view's fit and its cell-to-pixel arithmetic, and the
// grid of an existing group.
#include <tubeforge/groupgrid.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>
#include <string>
#include <vector>

namespace {

// Marks the cells of the rows given from grid row 0 up: 'x' present, anything else empty.
void Mark(GroupGrid &grid, std::vector<std::string> const &rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) grid.at(static_cast<int>(r), static_cast<int>(c)).present = rows[r][c] == 'x';
}

std::vector<std::string> Rows(GroupGrid const &grid, GridArea a) {
  std::vector<std::string> rows;
  for (int r = 0; r < a.rows; ++r) {
    std::string row;
    for (int c = 0; c < a.cols; ++c) row += grid.at(r, c).present ? 'x' : '.';
    rows.push_back(row);
  }
  return rows;
}

TubeGroup Square(int rows, int cols) {
  TubeGroup g;
  g.num_rows = rows;
  g.num_cols = cols;
  return g;
}

TubeGroup Triangular(int rows, int cols) {
  TubeGroup g = Square(rows, cols);
  g.pitch_angle1 = g.pitch_angle2 = 60;
  return g;
}

struct Id {
  int row, col;
  float x, y;
};

void ExpectTubes(JArray<Tube> const &tubes, std::vector<Id> const &want, char const *what) {
  ASSERT_EQ(tubes.getCount(), static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    Tube const &t = tubes[static_cast<int>(i)];
    EXPECT_EQ(t.row, want[i].row) << what << " tube " << i;
    EXPECT_EQ(t.col, want[i].col) << what << " tube " << i;
    EXPECT_NEAR(t.center.x, want[i].x, 1e-4) << what << " tube " << i;
    EXPECT_NEAR(t.center.y, want[i].y, 1e-4) << what << " tube " << i;
  }
}

TEST(GenerateTubes, TheTwoByThreeSquareGroup) {
  // Origin Lower Right, angle 0, no offsets, pitch 1, first row 1: rows 1 and
  // 2 with columns 1 to 3; grid column 0 at x = 0, column 2 at x = -2, grid row 1 at y = 1.
  for (int mode : {0, 1}) {
    GroupGrid grid;
    Mark(grid, {"xxx", "xxx"});
    TubeGroup g = Square(2, 3);
    g.num_mode = mode;
    ExpectTubes(GenerateTubes(grid, g, 0),
                {{1, 1, 0, 0}, {1, 2, -1, 0}, {1, 3, -2, 0}, {2, 1, 0, 1}, {2, 2, -1, 1}, {2, 3, -2, 1}},
                mode ? "count spaces" : "grid");
  }
}

TEST(GenerateTubes, NumberingModes) {
  struct Case {
    char const *what;
    int mode;
    bool triangular;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> ids; // row and column numbers in generated order
  };
  Case const cases[] = {
      // An empty grid row uses a row number only in "Grid" numbering.
      {"grid keeps the empty row's number", 0, false, {"x", ".", "x"}, {{1, 1}, {3, 1}}},
      {"count spaces skips the empty row", 1, false, {"x", ".", "x"}, {{1, 1}, {2, 1}}},
      {"skip spaces skips the empty row", 2, false, {"x", ".", "x"}, {{1, 1}, {2, 1}}},
      // Gaps within a row: counted from the row's first tube, or skipped.
      {"count spaces counts the gaps", 1, false, {".x.x"}, {{1, 1}, {1, 3}}},
      {"skip spaces numbers without gaps", 2, false, {".x.x"}, {{1, 1}, {1, 2}}},
      // "Grid" counts from the leftmost marked column of all rows.
      {"grid from the smallest column", 0, false, {"..xx", ".x.."}, {{1, 2}, {1, 3}, {2, 1}}},
      // Triangular pitch: columns in half pitches, the first row's odd.
      {"triangular, first row even", 0, true, {"x.x", "x.x"}, {{1, 1}, {1, 5}, {2, 2}, {2, 6}}},
      {"triangular, first row odd", 0, true, {"...", "x.x", "x.x"}, {{1, 1}, {1, 5}, {2, 0}, {2, 4}}},
      // Rows below the first marked one are not numbered.
      {"rows before the first marked one", 1, false, {".", ".", "x"}, {{1, 1}}},
  };
  for (Case const &c : cases) {
    GroupGrid grid;
    Mark(grid, c.rows);
    int width = static_cast<int>(c.rows[0].size());
    TubeGroup g = c.triangular ? Triangular(static_cast<int>(c.rows.size()), width)
                               : Square(static_cast<int>(c.rows.size()), width);
    g.num_mode = c.mode;
    JArray<Tube> tubes = GenerateTubes(grid, g, 4);
    ASSERT_EQ(tubes.getCount(), static_cast<int>(c.ids.size())) << c.what;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      EXPECT_EQ(tubes[static_cast<int>(i)].row, c.ids[i].first) << c.what << " tube " << i;
      EXPECT_EQ(tubes[static_cast<int>(i)].col, c.ids[i].second) << c.what << " tube " << i;
      EXPECT_EQ(tubes[static_cast<int>(i)].group, 4) << c.what;
    }
  }
}

TEST(GenerateTubes, TheFourOriginsAndTheStagger) {
  struct Case {
    int colDirection, rowDirection;
    float x, y; // of grid cell (1, 1), square pitch 1
  };
  Case const origins[] = {{-1, -1, 1, -1}, {1, -1, -1, -1}, {-1, 1, 1, 1}, {1, 1, -1, 1}};
  for (Case const &c : origins) {
    GroupGrid grid;
    grid.at(1, 1).present = true;
    TubeGroup g = Square(2, 2);
    g.xorient = c.colDirection;
    g.yorient = c.rowDirection;
    ExpectTubes(GenerateTubes(grid, g, 0), {{1, 1, c.x, c.y}}, "origin");
  }
  // 60/60 pitch 1: rows 0.866 apart, odd rows half a pitch aside against the column direction.
  GroupGrid grid;
  Mark(grid, {"x", "x"});
  TubeGroup g = Triangular(2, 1);
  g.num_mode = 1;
  ExpectTubes(GenerateTubes(grid, g, 0), {{1, 1, 0, 0}, {2, 1, -0.5f, 0.8660254f}}, "stagger");
  g.xorient = -1;
  ExpectTubes(GenerateTubes(grid, g, 0), {{1, 1, 0, 0}, {2, 1, 0.5f, 0.8660254f}}, "stagger left");
}

TEST(GenerateTubes, CellOffsetsAngleGroupOffsetsAndLandmarkSets) {
  GroupGrid grid;
  Mark(grid, {"xx"});
  grid.at(0, 1).dx = 0.25f;
  grid.at(0, 1).dy = -0.5f;
  grid.at(0, 1).landmarkSet = 7;
  TubeGroup g = Square(1, 2);
  g.angle = 90;
  g.offset = JPoint<float>(10, 20);
  g.sec = 3;
  g.landmark_set = 2;
  g.first_row = 40;
  JArray<Tube> tubes = GenerateTubes(grid, g, 1);
  // Cell (0, 1) lies at (-1 + 0.25, -0.5) before the quarter turn: (0.5, -0.75) after it.
  ExpectTubes(tubes, {{40, 1, 10, 20}, {40, 2, 10.5f, 19.25f}}, "turned");
  EXPECT_EQ(tubes[0].landmark_set, 2);
  EXPECT_EQ(tubes[1].landmark_set, 7);
  EXPECT_EQ(tubes[1].sec, 3);
  EXPECT_EQ(tubes[1].grid_row, 0);
  EXPECT_EQ(tubes[1].grid_col, 1);
  EXPECT_EQ(tubes[1].offset.x, 0.25f);
  EXPECT_EQ(tubes[1].offset.y, -0.5f);
}

TEST(GenerateTubes, AnEmptyGridMakesNoTube) {
  GroupGrid grid;
  grid.at(3, 3).present = true; // outside the group's rows and columns
  EXPECT_EQ(GenerateTubes(grid, Square(2, 2), 0).getCount(), 0);
}

TEST(GroupGrid, MirroringTwiceRestoresTheGrid) {
  GridArea area = {3, 4};
  int const VERTICAL = 0, STAGGERED = 1, HORIZONTAL = 2;
  for (int how : {VERTICAL, STAGGERED, HORIZONTAL}) {
    GroupGrid grid, scratch;
    Mark(grid, {"xx..", ".x..", "x..x"});
    grid.at(1, 1).dx = 0.5f;
    grid.at(1, 1).landmarkSet = 3;
    std::vector<std::string> before = Rows(grid, area);
    for (int twice = 0; twice < 2; ++twice) {
      if (how == HORIZONTAL)
        MirrorHorizontal(grid, scratch, area);
      else
        MirrorVertical(grid, scratch, area, how == STAGGERED);
    }
    EXPECT_EQ(Rows(grid, area), before) << how;
    EXPECT_EQ(grid.at(1, 1).dx, 0.5f) << how;
    EXPECT_EQ(grid.at(1, 1).landmarkSet, 3) << how;
  }
}

TEST(GroupGrid, MirrorVerticalStaggersOddRowsByOneColumn) {
  GroupGrid grid, scratch;
  Mark(grid, {"x...", "x..x"});
  GridArea area = {2, 4};
  MirrorVertical(grid, scratch, area, false);
  EXPECT_EQ(Rows(grid, area), (std::vector<std::string>{"...x", "x..x"}));
  Mark(grid, {"x...", "x..x"});
  MirrorVertical(grid, scratch, area, true);
  // Odd rows go to columns - 2 - column; the one that would land left of column 0 goes.
  EXPECT_EQ(Rows(grid, area), (std::vector<std::string>{"...x", "..x."}));
  Mark(grid, {"x...", "xx.."});
  MirrorHorizontal(grid, scratch, area);
  EXPECT_EQ(Rows(grid, area), (std::vector<std::string>{"xx..", "x..."}));
}

TEST(GroupGrid, MirrorAndShiftLeaveNoStaleCellForLargerAreas) {
  GroupGrid grid, scratch;
  scratch.at(4, 4).present = true; // left over from an earlier copy
  grid.at(3, 3).present = true;    // outside the area, not shown
  grid.at(0, 0).present = true;
  MirrorHorizontal(grid, scratch, {2, 2});
  GridArea larger = {5, 5};
  EXPECT_EQ(Rows(grid, larger), (std::vector<std::string>{".....", "x....", ".....", ".....", "....."}));
  scratch.at(4, 4).present = true;
  ShiftGrid(grid, scratch, 0, 1);
  EXPECT_EQ(Rows(grid, larger), (std::vector<std::string>{".....", ".x...", ".....", ".....", "....."}));
}

TEST(GroupGrid, ShiftMovesTheWholeGridAndDropsWhatLeavesIt) {
  GroupGrid grid, scratch;
  grid.at(0, 0).present = true;
  grid.at(0, 0).dy = 1.5f;
  grid.at(499, 499).present = true;
  grid.at(10, 0).landmarkSet = 5; // an empty cell moves too
  ShiftGrid(grid, scratch, 1, 1);
  EXPECT_TRUE(grid.at(1, 1).present);
  EXPECT_EQ(grid.at(1, 1).dy, 1.5f);
  EXPECT_EQ(grid.at(11, 1).landmarkSet, 5);
  EXPECT_FALSE(grid.at(0, 0).present);
  int present = 0;
  for (int r = 0; r < GroupGrid::SIZE; ++r)
    for (int c = 0; c < GroupGrid::SIZE; ++c) present += grid.at(r, c).present;
  EXPECT_EQ(present, 1);
  ShiftGrid(grid, scratch, -1, -2); // both cells leave through column 0
  present = 0;
  for (int r = 0; r < GroupGrid::SIZE; ++r)
    for (int c = 0; c < GroupGrid::SIZE; ++c) present += grid.at(r, c).present || grid.at(r, c).landmarkSet != -1;
  EXPECT_EQ(present, 0);
}

// The recursive fill that FloodFill replaces, as the editor did it: from a cell
// it walks on to higher rows, and from each cell on the walk it visits the
// cells left, right and below, recursively, counting the path length.
void RecursiveFill(GroupGrid &grid, GridArea a, int r, int c, bool fill, int length, int limit, int &changed) {
  auto wanted = [&](int row, int col) { return a.contains(row, col) && grid.at(row, col).present != fill; };
  while (r < a.rows && wanted(r, c) && length <= limit) {
    grid.at(r, c).present = fill;
    ++changed;
    if (wanted(r, c - 1)) RecursiveFill(grid, a, r, c - 1, fill, length + 1, limit, changed);
    if (wanted(r, c + 1)) RecursiveFill(grid, a, r, c + 1, fill, length + 1, limit, changed);
    if (wanted(r - 1, c)) RecursiveFill(grid, a, r - 1, c, fill, length + 1, limit, changed);
    ++r;
    ++length;
  }
}

TEST(FloodFill, SmallCases) {
  GridArea a = {3, 3};
  GroupGrid grid;
  EXPECT_EQ(FloodFill(grid, a, 1, 1, true), 9);
  EXPECT_EQ(FloodFill(grid, a, 1, 1, true), 0); // already present: nothing to fill
  EXPECT_EQ(FloodFill(grid, a, 1, 1, false, 0), 1); // the limit 0 reaches the start only
  Mark(grid, {"x.x", "x.x", "xxx"});
  EXPECT_EQ(FloodFill(grid, a, 0, 1, true), 2); // walled in
  EXPECT_EQ(FloodFill(grid, a, -1, 0, true), 0);
  EXPECT_EQ(FloodFill(grid, a, 3, 0, true), 0);
}

TEST(FloodFill, ReachesExactlyWhatTheRecursiveFillReaches) {
  FuzzRandom random(46);
  for (int run = 0; run < 400; ++run) {
    GridArea a = {static_cast<int>(1 + random.below(14)), static_cast<int>(1 + random.below(14))};
    GroupGrid grid;
    uint32_t density = random.below(100);
    for (int r = 0; r < a.rows + 2; ++r)
      for (int c = 0; c < a.cols + 2; ++c) grid.at(r, c).present = random.below(100) < density;
    GroupGrid reference = grid;
    int row = static_cast<int>(random.below(a.rows)), col = static_cast<int>(random.below(a.cols));
    bool fill = random.below(2) == 0;
    int limits[] = {0, 1, 2, 5, 20, GroupGrid::FLOOD_LIMIT};
    int limit = limits[random.below(6)];
    int expected = 0;
    if (a.contains(row, col) && reference.at(row, col).present != fill)
      RecursiveFill(reference, a, row, col, fill, 0, limit, expected);
    ASSERT_EQ(FloodFill(grid, a, row, col, fill, limit), expected) << "run " << run;
    ASSERT_EQ(Rows(grid, {a.rows + 2, a.cols + 2}), Rows(reference, {a.rows + 2, a.cols + 2})) << "run " << run;
  }
}

struct WholeGridFill {
  GroupGrid *grid;
  int changed;
};

DWORD WINAPI FillOnBigStack(void *param) {
  auto *f = static_cast<WholeGridFill *>(param);
  RecursiveFill(*f->grid, {GroupGrid::SIZE, GroupGrid::SIZE}, 0, 0, true, 0, GroupGrid::FLOOD_LIMIT, f->changed);
  return 0;
}

// The whole grid: the recursion needs a stack far larger than a thread's own
// (it runs here on one of 512 MB); the fill on its own stack gives the same
// cells, the limit of 30001 included.
TEST(FloodFill, TheWholeGridAsTheRecursiveFillOnAHugeStack) {
  GroupGrid grid, reference;
  WholeGridFill f = {&reference, 0};
  HANDLE thread = CreateThread(nullptr, 512u << 20, &FillOnBigStack, &f, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  ASSERT_NE(thread, nullptr);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  int changed = FloodFill(grid, {GroupGrid::SIZE, GroupGrid::SIZE}, 0, 0, true);
  EXPECT_EQ(changed, f.changed);
  EXPECT_LT(changed, GroupGrid::SIZE * GroupGrid::SIZE); // the limit cut the path short
  GridArea all = {GroupGrid::SIZE, GroupGrid::SIZE};
  EXPECT_TRUE(Rows(grid, all) == Rows(reference, all));
}

TEST(StarFill, MirrorsTheCursorAboutTheRowBelow) {
  struct Case {
    char const *what;
    bool square;
    std::vector<std::string> rows;
    int row, col;
    std::string after; // the cursor's row
  };
  Case const cases[] = {
      {"square", true, {"..xxxxx..", "........."}, 1, 3, "...xxx..."},
      {"square, cursor right of the middle", true, {"..xxxxx..", "........."}, 1, 6, "..xxxxx.."},
      // Half pitches: the odd cursor row lies half a pitch aside.
      {"triangular", false, {"..xxxxx..", "........."}, 1, 3, "...xx...."},
      {"nearest marked row below", true, {"xxxxxxxxx", ".........", "...xxx...", "........."}, 3, 0, "xxxxxxxxx"},
      {"mirror beyond the last column", true, {"....xxxxx", "........."}, 1, 0, "xxxxxxxxx"},
  };
  for (Case const &c : cases) {
    GroupGrid grid;
    Mark(grid, c.rows);
    GridArea a = {static_cast<int>(c.rows.size()), 9};
    ASSERT_TRUE(StarFill(grid, a, c.row, c.col, c.square)) << c.what;
    EXPECT_EQ(Rows(grid, a)[c.row], c.after) << c.what;
  }
  GroupGrid grid;
  Mark(grid, {".....", "xxxxx"});
  EXPECT_FALSE(StarFill(grid, {2, 5}, 1, 2, true)); // nothing marked below
  EXPECT_FALSE(StarFill(grid, {2, 5}, 0, 2, true));
  EXPECT_FALSE(StarFill(grid, {2, 5}, -1, -1, true)); // no cursor yet
}

TEST(GroupGrid, CountedRunsAndTheFirstPresentColumn) {
  GroupGrid grid;
  GridArea a = {2, 6};
  EXPECT_EQ(SetRun(grid, a, 0, 2, 10, true), 4); // stops at the last column
  EXPECT_EQ(Rows(grid, a)[0], "..xxxx");
  EXPECT_EQ(SetRun(grid, a, 0, 3, 2, false), 2);
  EXPECT_EQ(Rows(grid, a)[0], "..x..x");
  EXPECT_EQ(SetRun(grid, a, 2, 0, 3, true), 0); // outside the rows
  EXPECT_EQ(SetRun(grid, a, -1, -1, 3, true), 0);
  EXPECT_EQ(FirstPresentColumn(grid, a, 0), 2);
  EXPECT_EQ(FirstPresentColumn(grid, a, 1), 0);
  EXPECT_EQ(FirstPresentColumn(grid, a, -1), 0);
}

TEST(GridView, FitApplyAndZoom) {
  TubeGroup g = Square(10, 20);
  g.tube_od = 0.8;
  GridView v;
  v.fit(g, 700, 550);
  double scale = 680.0 / 21; // the columns decide: 680 / 21 < 530 / 11
  EXPECT_DOUBLE_EQ(v.baseScale, scale);
  EXPECT_EQ(v.zoom, 1.0);
  EXPECT_DOUBLE_EQ(v.rowSpacing, scale);
  EXPECT_DOUBLE_EQ(v.colSpacing, scale);
  EXPECT_NEAR(v.stagger, 0, 1e-9);
  EXPECT_EQ(v.radius, static_cast<int>(scale * 0.8 * 0.5));
  EXPECT_EQ(v.originX, 350);
  EXPECT_EQ(v.originY, 275);
  EXPECT_EQ(v.symbolHeight(g), static_cast<int>(scale * 1.2));
  v.zoom = 1.2;
  v.apply(g, 700, 550);
  EXPECT_DOUBLE_EQ(v.colSpacing, scale * 1.2);
  // The rows decide in a tall group.
  TubeGroup tall = Square(40, 5);
  v.fit(tall, 700, 550);
  EXPECT_DOUBLE_EQ(v.baseScale, 530.0 / 41);
  EXPECT_EQ(v.zoom, 1.0);
  // A pitch of 0 (typed as text) leaves a usable scale.
  TubeGroup flat = Square(3, 3);
  flat.pitch = 0;
  v.fit(flat, 700, 550);
  EXPECT_EQ(v.baseScale, 1.0);
}

TEST(GridView, CellsToPixelsAndBack) {
  TubeGroup g = Square(10, 20);
  GridView v;
  v.fit(g, 700, 550);
  int step = static_cast<int>(v.colSpacing + 0.5);
  EXPECT_EQ(v.cellToPixel(g, 5, 10), JPOINT(350, 275)); // the middle cell at the centre
  EXPECT_EQ(v.cellToPixel(g, 6, 10), JPOINT(350, 275 - step)); // rows go up
  EXPECT_EQ(v.cellToPixel(g, 5, 11), JPOINT(350 - step, 275)); // columns go left
  for (int xo : {1, -1})
    for (int yo : {1, -1})
      for (bool triangular : {false, true}) {
        TubeGroup h = triangular ? Triangular(9, 12) : Square(9, 12);
        h.xorient = xo;
        h.yorient = yo;
        v.fit(h, 640, 480);
        for (int r = 0; r < 9; ++r)
          for (int c = 0; c < 12; ++c) {
            JPOINT p = v.cellToPixel(h, r, c);
            int row = -1, col = -1;
            v.pixelToCell(h, p.x, p.y, row, col);
            ASSERT_EQ(row, r) << xo << yo << triangular << " cell " << r << "," << c;
            ASSERT_EQ(col, c) << xo << yo << triangular << " cell " << r << "," << c;
          }
      }
}

TEST(PrepareGroupGrid, FromTheGroupsTubes) {
  SteamGen sg;
  TubeGroup sized = Square(3, 4), unsized = Square(0, 0);
  unsized.first_row = 1;
  sg.addTubeGroup(sized);
  sg.addTubeGroup(unsized);
  auto add = [&sg](int row, int col, int group, int gridRow, int gridCol) {
    Tube t(static_cast<short>(row), static_cast<short>(col), 0);
    t.group = static_cast<short>(group);
    t.grid_row = static_cast<short>(gridRow);
    t.grid_col = static_cast<short>(gridCol);
    t.offset = JPoint<float>(0.1f, 0.2f);
    t.landmark_set = 6;
    sg.tubes.add(t);
  };
  add(7, 1, 1, 2, 0);
  add(8, 2, 1, 3, 5);
  add(9, 3, 1, -1, 2); // without a grid place
  add(1, 1, 0, 1, 1);
  TubeGroup work;
  GroupGrid grid;
  ASSERT_TRUE(PrepareGroupGrid(sg, 1, work, grid));
  EXPECT_EQ(work.first_row, 7);
  EXPECT_EQ(work.num_rows, 4);
  EXPECT_EQ(work.num_cols, 6);
  EXPECT_TRUE(grid.at(2, 0).present && grid.at(3, 5).present);
  EXPECT_EQ(grid.at(3, 5).dx, 0.1f);
  EXPECT_EQ(grid.at(3, 5).dy, 0.2f);
  EXPECT_EQ(grid.at(3, 5).landmarkSet, 6);
  EXPECT_FALSE(grid.at(1, 1).present); // another group's tube
  ASSERT_TRUE(PrepareGroupGrid(sg, 0, work, grid));
  EXPECT_EQ(work.num_rows, 3);
  EXPECT_TRUE(grid.at(1, 1).present);
  EXPECT_FALSE(grid.at(2, 0).present); // the grid was cleared
  // A group with no size and no tube with a grid place cannot be edited.
  for (int i = 0; i < sg.numTube(); ++i) sg[i].grid_row = -1;
  EXPECT_FALSE(PrepareGroupGrid(sg, 1, work, grid));
  // One with a size opens an empty grid.
  ASSERT_TRUE(PrepareGroupGrid(sg, 0, work, grid));
  EXPECT_FALSE(grid.at(1, 1).present);
}

} // namespace
