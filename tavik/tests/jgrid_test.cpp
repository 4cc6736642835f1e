// Grid and row/column table arithmetic without windows: cell placement, the
// natural size, the cells of a grid and the rows and columns of a table, and
// the attributes that set counts and margins.
#include <gtest/gtest.h>
#include <tavik/jgrid.h>
#include <string>
#include <vector>

namespace {
// Joins the cells into one string, so that a failed comparison prints the whole placement in
// order.
std::string Cells(std::vector<std::pair<int, int>> const &cells) {
  std::string s;
  for (auto const &c : cells) s += "(" + std::to_string(c.first) + "," + std::to_string(c.second) + ")";
  return s;
}

std::string Show(DCRect const &r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}
} // namespace

TEST(GridPlacement, ChildrenFillTheGridByTheirNumbers) {
  // With fixed rows the children go down the columns: with two rows, child 3 lands in row 3 % 2 =
  // 1, column 3 / 2 = 1. Otherwise they go along the rows: with three columns, child 3 lands in
  // row 3 / 3 = 1, column 0. A count of 0 on the fixed side works as 1, and the other count grows
  // as children arrive.
  struct Case {
    char const *name;
    int numRow, numCol;
    bool rowsFixed;
    int children;
    char const *cells;
    int rowsAfter, colsAfter;
  };
  Case const cases[] = {
      {"three columns, five children", 1, 3, false, 5, "(0,0)(0,1)(0,2)(1,0)(1,1)", 2, 3},
      {"the default single row", 1, 0, true, 3, "(0,0)(0,1)(0,2)", 1, 3},
      {"two rows fill column by column", 2, 0, true, 5, "(0,0)(1,0)(0,1)(1,1)(0,2)", 2, 3},
      {"a count of 0 fills one line", 0, 0, false, 2, "(0,0)(1,0)", 2, 1},
  };
  for (auto const &c : cases) {
    // GridPlaceChild updates both counts through references, so they are copied from the const
    // case and must carry over from one child to the next.
    int numRow = c.numRow, numCol = c.numCol;
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < c.children; ++i) {
      int row, col;
      GridPlaceChild(i, false, 0, 0, c.rowsFixed, numRow, numCol, row, col);
      cells.push_back({row, col});
    }
    EXPECT_EQ(c.cells, Cells(cells)) << c.name;
    EXPECT_EQ(c.rowsAfter, numRow) << c.name;
    EXPECT_EQ(c.colsAfter, numCol) << c.name;
  }
}

TEST(GridPlacement, AGivenCellRaisesTheCounts) {
  int numRow = 1, numCol = 0, row, col;
  // The flag true makes the given cell (2,0) win over the child's number. The counts rise to hold
  // it: 2 + 1 rows and 0 + 1 columns.
  GridPlaceChild(0, true, 2, 0, true, numRow, numCol, row, col);
  EXPECT_EQ(2, row);
  EXPECT_EQ(0, col);
  EXPECT_EQ(3, numRow);
  EXPECT_EQ(1, numCol);
  GridPlaceChild(1, true, 0, 4, true, numRow, numCol, row, col);
  EXPECT_EQ(3, numRow) << "counts never shrink";
  EXPECT_EQ(5, numCol);
}

TEST(GridLayout, NaturalSizeAndCells) {
  // The fields are left, right, top, bottom, then the gaps between columns and between rows.
  GridMargins none = {0, 0, 0, 0, 2, 0};
  std::string cells;
  // One gap is added to the width before dividing: (100 + 2) / 3 = 34 is the step from column to
  // column, and 34 less the gap of 2 leaves a cell of 32.
  for (int c = 0; c < 3; ++c) cells += Show(GridCellRect(none, 1, 3, 100, 20, 0, c)) + ";";
  EXPECT_EQ("0,0 32x20;34,0 32x20;68,0 32x20;", cells);

  GridMargins m = {1, 2, 3, 4, 2, 3};
  SIZE s = GridNaturalSize(m, 2, 3, 30, 20);
  EXPECT_EQ(30 * 3 + 2 * 2 + 1 + 2, s.cx);
  EXPECT_EQ(20 * 2 + 3 + 3 + 4, s.cy);
  // At its natural size every cell is as large as the largest child.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      DCRect cell = GridCellRect(m, 2, 3, s.cx, s.cy, r, c);
      EXPECT_EQ(Show(DCRect(1 + c * 32, 3 + r * 23, 30, 20)), Show(cell)) << r << "," << c;
    }
  // Divisions truncate: 101 + 2 pixels over three columns.
  EXPECT_EQ("34,0 32x10", Show(GridCellRect(none, 1, 3, 101, 10, 0, 1)));
  // Rounding falls on the column starts, not on one shared width: column 2 starts at 2 * 103 / 3 =
  // 68 and ends a gap before 103, so it is 33 wide. Column 1 runs from 34 to 68 less the gap, so
  // 32.
  EXPECT_EQ("68,0 33x10", Show(GridCellRect(none, 1, 3, 101, 10, 0, 2)));
  EXPECT_EQ("0,0 0x0", Show(GridCellRect(none, 1, 0, 101, 10, 0, 0))) << "no column: no cell";
}

TEST(RowColLayout, RowsAndColumnsTakeTheirLargestChild) {
  // Column widths are max(30, 40) = 40 and max(20, 10) = 20, row heights max(10, 15) = 15 and
  // max(12, 8) = 12. Cell (1,1) therefore starts at 4 + 40 + 2 = 46 across and 6 + 15 + 3 = 24
  // down. Children are enlarged to their cell, as the 30x10 child becomes 40x15.
  GridMargins m = {4, 5, 6, 7, 2, 3};
  std::vector<RowColChild> children = {
      {0, 0, 30, 10, true}, {0, 1, 20, 15, true}, {1, 0, 40, 12, true}, {1, 1, 10, 8, true},
      {0, 0, 90, 90, false}, // not managed: neither counted nor moved
      {2, 0, 50, 50, true},  // outside the table's rows
  };
  std::vector<DCRect> out(children.size());
  // A plain bool array is needed because std::vector<bool> packs its bits and has no bool pointer
  // to hand over. It starts uninitialized, so LayoutRowCol itself must write false for the
  // children it skips.
  std::unique_ptr<bool[]> moved(new bool[children.size()]);
  SIZE s = LayoutRowCol(children.data(), static_cast<int>(children.size()), m, 2, 2, 0, 0, out.data(),
                        moved.get());
  EXPECT_EQ(4 + 40 + 2 + 20 + 5, s.cx);
  EXPECT_EQ(6 + 15 + 3 + 12 + 7, s.cy);
  EXPECT_EQ("4,6 40x15", Show(out[0]));
  EXPECT_EQ("46,6 20x15", Show(out[1]));
  EXPECT_EQ("4,24 40x12", Show(out[2]));
  EXPECT_EQ("46,24 20x12", Show(out[3]));
  EXPECT_FALSE(moved[4]);
  EXPECT_FALSE(moved[5]);
}

TEST(RowColLayout, OneColumnStretchesToTheClientWidth) {
  GridMargins m = {3, 3, 0, 0, 3, 1};
  std::vector<RowColChild> children = {{0, 0, 30, 10, true}, {1, 0, 50, 12, true}};
  std::vector<DCRect> out(2);
  bool moved[2];
  SIZE s = LayoutRowCol(children.data(), 2, m, 2, 1, 200, 0, out.data(), moved);
  EXPECT_EQ(200 - 2 * 3, out[0].width);
  EXPECT_EQ(200 - 2 * 3, out[1].width);
  EXPECT_EQ(200, s.cx);
  EXPECT_EQ("3,0 194x10", Show(out[0]));
  EXPECT_EQ("3,11 194x12", Show(out[1]));
  // One row stretches to the client height the same way.
  std::vector<RowColChild> row = {{0, 0, 30, 10, true}, {0, 1, 50, 12, true}};
  // The height takes off marginHeight twice, 40 - 2 * 1 = 38, while the top and bottom margins
  // here are 0.
  LayoutRowCol(row.data(), 2, m, 1, 2, 0, 40, out.data(), moved);
  EXPECT_EQ(40 - 2 * 1, out[0].height);
  EXPECT_EQ(38, out[1].height);
}

TEST(GridAttributes, CountsGapsAndMargins) {
  struct Case {
    char const *name;
    // The order of the pairs is the order in the argument list, which matters for the two counts:
    // the one given last decides whether rows or columns are fixed.
    std::vector<std::pair<int *, int>> pairs;
    GridMargins expected;
    int numRow, numCol;
    bool rowsFixed;
  };
  // A gap also serves as the outer margin on its axis unless that margin was set: a width gap of 3
  // gives left and right 3, but with outer margins of 7 a gap of 1 leaves them at 7.
  Case const cases[] = {
      {"defaults", {}, {0, 0, 0, 0, 0, 0}, 1, 0, true},
      {"gaps become the unset margins", {{&WA_MARGIN_WIDTH, 3}, {&WA_MARGIN_HEIGHT, 4}}, {3, 3, 4, 4, 3, 4}, 1, 0,
       true},
      {"outer margins", {{&WA_OUTER_MARGINS, 7}, {&WA_MARGIN_WIDTH, 1}}, {7, 7, 7, 7, 1, 0}, 1, 0, true},
      {"single margins", {{&WA_LEFT_MARGIN, 1}, {&WA_RIGHT_MARGIN, 2}, {&WA_TOP_MARGIN, 3}, {&WA_BOTTOM_MARGIN, 4}},
       {1, 2, 3, 4, 0, 0}, 1, 0, true},
      {"columns given last", {{&WA_NUM_GRID_ROW, 4}, {&WA_NUM_GRID_COL, 3}}, {0, 0, 0, 0, 0, 0}, 4, 3, false},
      {"rows given last", {{&WA_NUM_GRID_COL, 3}, {&WA_NUM_GRID_ROW, 4}}, {0, 0, 0, 0, 0, 0}, 4, 3, true},
  };
  for (auto const &c : cases) {
    JArgList list;
    for (auto const &p : c.pairs) list.add(*p.first, p.second);
    JGrid grid;
    grid.setValues(&list);
    GridMargins g = grid.margins();
    EXPECT_EQ(c.expected.left, g.left) << c.name;
    EXPECT_EQ(c.expected.right, g.right) << c.name;
    EXPECT_EQ(c.expected.top, g.top) << c.name;
    EXPECT_EQ(c.expected.bottom, g.bottom) << c.name;
    EXPECT_EQ(c.expected.marginWidth, g.marginWidth) << c.name;
    EXPECT_EQ(c.expected.marginHeight, g.marginHeight) << c.name;
    EXPECT_EQ(c.numRow, grid.getNumRow()) << c.name;
    EXPECT_EQ(c.numCol, grid.getNumCol()) << c.name;
    EXPECT_EQ(c.rowsFixed, grid.getRowsFixed()) << c.name;
    // The table reads the same list, so its margins must follow the same rules as the grid's.
    JRowCol table;
    table.setValues(&list);
    EXPECT_EQ(c.expected.left, table.margins().left) << c.name;
    EXPECT_EQ(c.expected.bottom, table.margins().bottom) << c.name;
  }
}
