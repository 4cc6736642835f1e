// The box fill's ring around the selected tubes and the pattern fill's rows
// and columns, as tables of cases over small models.
#include "../../legend/tests/testfill.h"
#include <dbms/boxfill.h>
#include <dbms/patternfill.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <algorithm>
#include <set>
#include <vector>

namespace {

// Each tube's centre at (column, row): neighbours one pitch apart.
void PlaceOnGrid() {
  // The column is x and the row y, so radius 1.0 reaches the four neighbours in line, while a
  // diagonal one, at about 1.41, needs 1.5.
  for (int i = 0; i < SG.numTube(); ++i) SG[i].center = JPoint<float>(SG[i].col, SG[i].row);
}

int At(int row, int col) { return SG.findTube(row, col, 0); }

// Keeps the entry's own order, so the comparisons check the sequence of the tubes too.
std::vector<int> Tubes(MapFill const &f) {
  std::vector<int> v;
  for (int i = 0; i < f.tubes.getCount(); ++i) v.push_back(f.tubes[i]);
  return v;
}

std::vector<int> Ids(std::vector<std::pair<int, int>> const &rowCols) {
  std::vector<int> v;
  for (auto const &rc : rowCols) v.push_back(At(rc.first, rc.second));
  return v;
}

} // namespace

TEST(BoxFill, TheRingAroundTheSelectedTubes) {
  ScopedModel model(1, 5, 5);
  struct Case {
    char const *what;
    std::vector<std::pair<int, int>> selected;
    double radius;
    std::vector<std::pair<int, int>> listed; // in the order found
  } const cases[] = {
      {"nothing selected", {}, 1.0, {}},
      {"the four at exactly the radius", {{3, 3}}, 1.0, {{2, 3}, {3, 2}, {3, 4}, {4, 3}}},
      {"the diagonals too", {{3, 3}}, 1.5, {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}},
      {"overlapping rings list shared neighbours once, where the first found them",
       {{3, 2}, {3, 3}},
       1.0,
       {{2, 2}, {3, 1}, {4, 2}, {2, 3}, {3, 4}, {4, 3}}},
      {"radius 0 lists no neighbour", {{3, 3}}, 0.0, {}},
      {"a corner", {{1, 1}}, 1.0, {{1, 2}, {2, 1}}},
  };
  // In the overlapping case the ring of (3, 2) comes first, then that of (3, 3); the two selected
  // tubes touch each other and both stay out.
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    PlaceOnGrid();
    SG.clearSelected();
    for (auto const &rc : c.selected) SG[At(rc.first, rc.second)].selected = true;
    BoxFill f;
    f.radius = c.radius;
    // A stale count that apply has to overwrite, with 0 too when nothing is listed.
    f.hits = 99;
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(Ids(c.listed), Tubes(f));
    EXPECT_EQ(static_cast<int>(c.listed.size()), f.hits);
    std::vector<int> tubes = Tubes(f);
    // The cases share one model, so marks of the case before must be gone: (4, 4) is listed at
    // radius 1.5 but not in the case after it.
    for (int i = 0; i < SG.numTube(); ++i) {
      bool listed = std::find(tubes.begin(), tubes.end(), i) != tubes.end();
      EXPECT_EQ(listed, SG[i].mark != 0) << i; // the marks are the entry's tubes
    }
  }
}

TEST(BoxFill, EveryTubeSelectedListsNothingAndATubeOnTheSameCentreCounts) {
  ScopedModel model(1, 3, 3);
  PlaceOnGrid();
  for (int i = 0; i < SG.numTube(); ++i) SG[i].selected = true;
  BoxFill all;
  // The longest distance in this grid is about 2.83, so radius 10 reaches all nine tubes and being
  // selected is what keeps them out.
  all.radius = 10;
  all.apply(nullptr);
  EXPECT_EQ(0, all.tubes.getCount());
  SG.clearSelected();
  SG[4].selected = true;
  // Tube 7 now lies at distance 0 from the selected tube 4, which is within a radius of 0.
  SG[7].center = SG[4].center;
  BoxFill zero;
  zero.radius = 0;
  zero.apply(nullptr);
  EXPECT_EQ(std::vector<int>{7}, Tubes(zero));
}

TEST(PatternFill, RowsAndColumnsOfThePattern) {
  struct Case {
    char const *what;
    int firstRow, rowInc, firstCol, colInc;
    bool first, last;
    std::vector<std::pair<int, int>> listed;
  } const cases[] = {
      {"the defaults: odd rows, odd columns", 1, 2, 1, 2, false, false,
       {{1, 1}, {1, 3}, {1, 5}, {3, 1}, {3, 3}, {3, 5}, {5, 1}, {5, 3}, {5, 5}}},
      {"every row from 2, column 4, with the first and last", 2, 1, 4, 20, true, true,
       {{2, 1}, {2, 4}, {2, 5}, {3, 1}, {3, 4}, {3, 5}, {4, 1}, {4, 4}, {4, 5}, {5, 1}, {5, 4}, {5, 5}}},
      {"a first row above the model", 6, 1, 1, 1, true, true, {}},
  };
  // In the second case the column after 4 would be 24, beyond the model, so rows 2 to 5 give
  // column 4 plus the first and last tubes. In the third no row is in the pattern, and the first
  // and last add nothing.
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    ScopedModel model(1, 5, 5);
    PatternFill f;
    f.firstRow = c.firstRow;
    f.rowInc = c.rowInc;
    f.firstCol = c.firstCol;
    f.colInc = c.colInc;
    f.includeFirst = c.first;
    f.includeLast = c.last;
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(Ids(c.listed), Tubes(f));
    EXPECT_EQ(static_cast<int>(c.listed.size()), f.hits);
  }
}

TEST(PatternFill, TheFirstTubeIsColumnOneAndTheLastEndsTheRun) {
  ScopedModel model(1, 3, 45);
  // Row 1 begins at column 3; row 3 ends at column 30.
  SG.tubes.remove(At(1, 1));
  SG.tubes.remove(At(1, 2));
  // At looks the tube up again at each step, so no index has to survive a removal.
  for (int c = 45; c > 30; --c) SG.tubes.remove(At(3, c));
  PatternFill f;
  f.firstRow = 1;
  f.rowInc = 2;
  f.firstCol = 1;
  f.colInc = 20;
  f.includeFirst = true;
  f.includeLast = true;
  f.apply(nullptr);
  // The steps give columns 1, 21 and 41. Row 1 has no column 1, and column 3 does not stand in as
  // its first tube; row 3 lacks 41 and ends with 30.
  EXPECT_EQ(Ids({{1, 21}, {1, 41}, {1, 45}, {3, 1}, {3, 21}, {3, 30}}), Tubes(f));
}

TEST(PatternFill, TheRegionAndTubeKindAtTheMomentOfTheSelection) {
  ScopedModel model(1, 3, 3);
  PatternFill selected;
  selected.region = 1;
  selected.apply(nullptr);
  EXPECT_EQ(0, selected.tubes.getCount()); // nothing selected
  // The default pattern takes the four corners; the symbol drops (1, 1) for tube kind 2, and the
  // selection leaves two corners for region 1.
  SG[At(1, 1)].symbol = L'X';
  SG[At(3, 3)].selected = true;
  SG[At(1, 3)].selected = true;
  PatternFill open;
  open.tubeKind = 2;
  open.apply(nullptr);
  EXPECT_EQ(Ids({{1, 3}, {3, 1}, {3, 3}}), Tubes(open));
  selected.apply(nullptr);
  EXPECT_EQ(Ids({{1, 3}, {3, 3}}), Tubes(selected));
}

TEST(PatternFill, AStepBelowOneFromADamagedFileMakesNoPattern) {
  ScopedModel model(1, 3, 3);
  PatternFill f;
  // A step of 0 would not move past the first row.
  f.rowInc = 0;
  f.apply(nullptr);
  EXPECT_EQ(0, f.tubes.getCount());
  f.rowInc = 1;
  f.colInc = -2;
  // The row step is valid again, so the last tube of each row is added although the columns give
  // nothing.
  f.includeLast = true;
  f.apply(nullptr);
  EXPECT_EQ(Ids({{1, 3}, {2, 3}, {3, 3}}), Tubes(f));
}

TEST(GeometricFills, DescriptionsAndDefaults) {
  BoxFill b;
  EXPECT_EQ("BOX", Narrow(b.typeName));
  EXPECT_EQ(1.0, b.radius);
  b.radius = 2.5;
  EXPECT_EQ("Radius 2.500", Narrow(b.describe()));
  PatternFill p;
  EXPECT_EQ("PATTERN", Narrow(p.typeName));
  EXPECT_EQ("Pattern 2x2", Narrow(p.describe()));
  EXPECT_EQ(1, p.firstRow);
  EXPECT_FALSE(p.includeFirst);
}
