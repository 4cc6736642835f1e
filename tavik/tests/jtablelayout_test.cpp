// The table window's arithmetic without a window: merged title boxes, column
// edges, heights, visible rows, the cell under a point, editing moves, the
// wheel step; and the plain records (columns, title boxes, table events, handlers).
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jtablelayout.h>
#include <string>
#include <vector>

namespace {
// The columns come back without a layout: a test that needs edges must call LayoutColumns first.
// With the defaults a column becomes (4 + 1) * 8 = 40 pixels wide.
JArray<JTableCol> Columns(std::vector<std::wstring> const &titles, int charWidth = 8) {
  JArray<JTableCol> cols;
  for (auto const &t : titles) {
    JTableCol c{JString(t.c_str())};
    c.numChar = 4;
    c.charWidth = charWidth;
    cols.add(c);
  }
  return cols;
}

// A comparable, printable copy of a title box without its rectangle and shadow. Both ends of the
// row and column ranges are included, so rows 0-1 means two rows.
struct Box {
  std::wstring text;
  int firstRow, lastRow, firstCol, lastCol;
};

// Keeps the order of the boxes, so comparing two vectors also checks the order in which
// MergeTitleBoxes produces them: by first row, then from left to right.
std::vector<Box> BoxesOf(JArray<JTitleBox> const &boxes) {
  std::vector<Box> out;
  for (int i = 0; i < boxes.count; ++i) {
    JTitleBox const &b = boxes[i];
    out.push_back({std::wstring(static_cast<wchar_t *>(b.text), b.text.length()), b.firstRow, b.lastRow,
                   b.firstCol, b.lastCol});
  }
  return out;
}

// Has to stay in the namespace of Box, as does the stream operator below, because gtest finds both
// through argument-dependent lookup.
bool operator==(Box const &a, Box const &b) {
  return a.text == b.text && a.firstRow == b.firstRow && a.lastRow == b.lastRow && a.firstCol == b.firstCol &&
         a.lastCol == b.lastCol;
}

// Used for failure messages. A line break is shown as '|' to keep a box on one line, and wide
// characters are cut to char, which is enough for the ASCII titles used here.
std::ostream &operator<<(std::ostream &os, Box const &b) {
  std::string narrow;
  for (wchar_t c : b.text) narrow += c == L'\n' ? '|' : static_cast<char>(c);
  return os << "{'" << narrow << "' rows " << b.firstRow << "-" << b.lastRow << " cols " << b.firstCol << "-"
            << b.lastCol << "}";
}
} // namespace

// Each line of a title is one title row. Equal neighbours share a box, while a box over a single
// column reaches down to the last row and keeps its remaining lines. In the first case "Group"
// spans columns 0-1 in row 0, A and B follow in row 1, and "Single" covers both rows. In the
// fourth case the third "S" stays out of the merged one because it sits below "H" instead of "G".
TEST(TableTitles, MergeEqualNeighboursWithinTheBoxAbove) {
  struct Case {
    char const *name;
    std::vector<std::wstring> titles;
    int rows;
    std::vector<Box> boxes;
  } cases[] = {
      {"shared first line, one-line neighbour",
       {L"Group\nA", L"Group\nB", L"Single"},
       2,
       {{L"Group", 0, 0, 0, 1}, {L"Single", 0, 1, 2, 2}, {L"A", 1, 1, 0, 0}, {L"B", 1, 1, 1, 1}}},
      {"a lone two-line title shows both lines in one tall box",
       {L"X\nx", L"Name\nFirst", L"Y\ny"},
       2,
       {{L"X\nx", 0, 1, 0, 0}, {L"Name\nFirst", 0, 1, 1, 1}, {L"Y\ny", 0, 1, 2, 2}}},
      {"equal one-line titles merge",
       {L"Value", L"Value", L"Other"},
       1,
       {{L"Value", 0, 0, 0, 1}, {L"Other", 0, 0, 2, 2}}},
      {"second rows merge only inside the box above",
       {L"G\nS", L"G\nS", L"H\nS"},
       2,
       {{L"G", 0, 0, 0, 1}, {L"H\nS", 0, 1, 2, 2}, {L"S", 1, 1, 0, 1}}},
      {"equal texts are compared exactly",
       {L"a", L"A"},
       1,
       {{L"a", 0, 0, 0, 0}, {L"A", 0, 0, 1, 1}}},
      {"a single column reaching down three rows shows every line",
       {L"Top\nMid\nLow", L"Top\nOther\nLow"},
       3,
       {{L"Top", 0, 0, 0, 1}, {L"Mid\nLow", 1, 2, 0, 0}, {L"Other\nLow", 1, 2, 1, 1}}},
  };
  for (auto &c : cases) {
    JArray<JTableCol> cols = Columns(c.titles);
    // The row count is an input of the merge below, so a wrong one ends the test instead of
    // producing misleading box differences.
    ASSERT_EQ(c.rows, TitleRowCount(cols)) << c.name;
    JArray<JTitleBox> boxes = MergeTitleBoxes(cols, c.rows, 1);
    EXPECT_EQ(c.boxes, BoxesOf(boxes)) << c.name;
    for (int i = 0; i < boxes.count; ++i) {
      // The thickness is the last argument of MergeTitleBoxes, handed on to each box; the style is
      // 5 without being passed in.
      EXPECT_EQ(1, boxes[i].shadowThick) << c.name;
      EXPECT_EQ(5, boxes[i].shadowStyle) << c.name;
    }
  }
}

// The longest title decides after its empty tail is dropped: "A\n\n" counts as one line, "B\nb\n"
// as two, so together they need two rows. Empty titles and an empty column list still give one
// row.
TEST(TableTitles, RowCountDropsTrailingEmptyLines) {
  struct Case {
    std::vector<std::wstring> titles;
    int rows;
  } cases[] = {
      {{L"A\n", L"B"}, 1},
      {{L"A\n\n", L"B\nb\n"}, 2},
      {{L"", L""}, 1},
      {{}, 1},
      {{L"A\n\nC"}, 3}, // an empty line inside a title stays
  };
  for (auto &c : cases) EXPECT_EQ(c.rows, TitleRowCount(Columns(c.titles)));
}

TEST(TableTitles, BoxRectanglesShareBorderLines) {
  JArray<JTableCol> cols = Columns({L"Group\nA", L"Group\nB", L"Single"});
  // The order matters: PlaceTitleBoxes takes the left and right edges from the columns, and those
  // exist only after the layout.
  LayoutColumns(cols);
  JArray<JTitleBox> boxes = MergeTitleBoxes(cols, 2, 1);
  // Adjoining title rows overlap by one pixel so that they share a border line. With 20 pixel
  // cells row 1 starts at 19, and a box over both rows is 2 * 20 - 1 = 39 high. "Group" is 40 + 1
  // + 40 = 81 wide, as it also covers the gap between its columns.
  PlaceTitleBoxes(boxes, cols, 20);
  // Columns: 4 characters of 8 pixels plus one: 40 wide, 1 pixel apart.
  EXPECT_EQ(DCRect(0, 0, 81, 20), boxes[0].rect);   // Group over both columns
  EXPECT_EQ(DCRect(82, 0, 40, 39), boxes[1].rect);  // Single over both rows
  EXPECT_EQ(DCRect(0, 19, 40, 20), boxes[2].rect);  // A
  EXPECT_EQ(DCRect(41, 19, 40, 20), boxes[3].rect); // B
  EXPECT_EQ(39, TitleHeight(20, 2, 3));
}

TEST(TableTitles, NoColumnsGiveOneCellHighTitleAndNoBoxes) {
  JArray<JTableCol> none;
  // The title keeps the height of one cell even when there is nothing to show in it.
  EXPECT_EQ(20, TitleHeight(20, TitleRowCount(none), 0));
  EXPECT_EQ(0, MergeTitleBoxes(none, 1, 1).count);
  EXPECT_EQ(0, PageWidth(none, 0, 0, 0, 16, 0));
}

TEST(TableColumns, EdgesFromCharacterWidthsAndSpaces) {
  JArray<JTableCol> cols = Columns({L"a", L"b", L"c"}, 7);
  cols[0].numChar = 3;
  cols[1].numChar = 5;
  cols[1].space = 4;
  cols[2].numChar = 1;
  cols[2].space = 0;
  // A column is (numChar + 1) * charWidth wide, here 4 * 7 = 28, 6 * 7 = 42 and 2 * 7 = 14. The
  // space lies before its column: the second starts at 28 + 4 = 32 and the third at 74 + 0. The
  // first starts at 0 although its space has the default of 1.
  LayoutColumns(cols);
  struct Expect {
    int left, width;
  } expected[] = {{0, 28}, {32, 42}, {74, 14}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(expected[i].left, cols[i].left()) << i;
    EXPECT_EQ(expected[i].width, cols[i].pixelWidth) << i;
    // right() is the first pixel after the column, not its last one.
    EXPECT_EQ(expected[i].left + expected[i].width, cols[i].right()) << i;
  }
  // The page reaches to the last displayed column unless the window is sized.
  EXPECT_EQ(74, PageWidth(cols, 2, 88, 0, 16, 0));
  EXPECT_EQ(88, PageWidth(cols, 3, 88, 0, 16, 0));
  // A given window width takes the place of the column edges; the scroll bar and the entry column
  // are taken off it, leaving 236 for the cells.
  EXPECT_EQ(300 - 16 - 48, PageWidth(cols, 3, 88, 300, 16, 48));
  // Zero stands for all columns, and a number above the column count is cut down to it.
  EXPECT_EQ(3, DisplayedColumns(0, 3));
  EXPECT_EQ(3, DisplayedColumns(7, 3));
  EXPECT_EQ(2, DisplayedColumns(2, 3));
}

// A partly covered row counts as a whole one, so 101 pixels need six rows of 20. Heights of zero
// or less give no rows, and a cell height of 0 must give 0 instead of a division by zero.
TEST(TableRows, CoveringRowsAndTheLastDrawnRow) {
  struct Case {
    int height, cell, rows;
  } cases[] = {{100, 20, 5}, {101, 20, 6}, {119, 20, 6}, {0, 20, 0}, {-5, 20, 0}, {10, 0, 0}};
  for (auto &c : cases) EXPECT_EQ(c.rows, RowsCovering(c.height, c.cell)) << c.height << "/" << c.cell;

  EXPECT_EQ(4, LastDrawRow(3, true, 0, 20));  // the insert row is drawn
  EXPECT_EQ(3, LastDrawRow(3, false, 0, 20));
  // Here the page is the limit, not the table: 10 + 20 = 30, one row beyond the twenty that start
  // at row 10.
  EXPECT_EQ(30, LastDrawRow(100, false, 10, 20));
}

// The attribute asks for a number of digits: 0 means no entry column, smaller requests are raised
// to 5, and larger ones stay. The width adds one character to the digits, but stays 0 when there
// are none.
TEST(TableRows, EntryColumnWidth) {
  struct Case {
    int attribute, digits;
  } cases[] = {{0, 0}, {2, 5}, {5, 5}, {8, 8}};
  for (auto &c : cases) EXPECT_EQ(c.digits, EntryDigits(c.attribute)) << c.attribute;
  EXPECT_EQ(6 * 8, EntryWidth(EntryDigits(2), 8)); // 5 digits: 6 character widths
  EXPECT_EQ(0, EntryWidth(0, 8));
}

TEST(TableRows, ChildrenPlacedAroundTheCells) {
  // The values are, in order, entry width, title height, cells height, cells width, vertical bar
  // width and horizontal bar height. The client size is their sum in each direction: 48 + 300 + 16
  // = 364 and 39 + 200 + 14 = 253.
  TableLayout l = LayoutTable({48, 39, 200, 300, 16, 14});
  EXPECT_EQ(DCRect(0, 0, 48, 39), l.corner);
  EXPECT_EQ(DCRect(0, 39, 48, 200), l.entry);
  EXPECT_EQ(DCRect(48, 0, 300, 39), l.title);
  EXPECT_EQ(DCRect(48, 39, 300, 200), l.cells);
  EXPECT_EQ(DCRect(48, 239, 300, 14), l.horzBar);
  EXPECT_EQ(DCRect(348, 39, 16, 200), l.vertBar);
  EXPECT_EQ(364, l.clientWidth);
  EXPECT_EQ(253, l.clientHeight);
}

TEST(TableGeometry, PointToCellAndBack) {
  JArray<JTableCol> cols = Columns({L"a", L"b"}, 8); // 0..39, 41..80
  LayoutColumns(cols);
  // With first row 5, the point (80, 45) lies two rows down, so it gives row 7. The gap pixel at x
  // = 40 belongs to the column on its right, and a point past the last column gives the column
  // count, 2, which is not a valid index. Scrolling is added to x before the search. Above the
  // cells the division rounds down: y = -1 is one row before the first, y = -21 two.
  struct Case {
    JPOINT p;
    int first, scroll, row, col;
  } cases[] = {
      {{0, 0}, 0, 0, 0, 0},     {{39, 19}, 0, 0, 0, 0},  {{40, 20}, 0, 0, 1, 1}, {{80, 45}, 5, 0, 7, 1},
      {{81, 0}, 0, 0, 0, 2},    {{500, 0}, 0, 0, 0, 2},  {{0, 0}, 0, 41, 0, 1},  {{0, -1}, 3, 0, 2, 0},
      {{0, -21}, 3, 0, 1, 0},
  };
  for (auto &c : cases) {
    // Start values that no case expects, so an output left unset shows up as a failure.
    int row = -9, col = -9;
    PointToCell(cols, c.p, c.first, 20, c.scroll, row, col);
    EXPECT_EQ(c.row, row) << c.p.x << "," << c.p.y;
    EXPECT_EQ(c.col, col) << c.p.x << "," << c.p.y;
  }
  // Row 7 with first row 5 is the third one on the page, so its top is (7 - 5) * 20 = 40.
  EXPECT_EQ(DCRect(41, 40, 40, 20), CellRect(cols[1], 7, 5, 20));
  // Character positions count from the right end of the column.
  EXPECT_EQ(0, XToCellCol(cols[0], 36));
  // The column ends at 40, so x = 4 is 36 pixels from the end, which makes four whole characters
  // of 8.
  EXPECT_EQ(4, XToCellCol(cols[0], 4));
  // This column has had no layout, and the answer for it has to be 0.
  JTableCol unmeasured;
  EXPECT_EQ(0, XToCellCol(unmeasured, 10));
}

TEST(TableGeometry, FirstRowThatShowsARow) {
  // Showing scrolls as little as possible: row 30 on a page of 20 needs first row 30 - 20 + 1 =
  // 11, while row 29 still fits from 10. Centring starts to scroll once the row is past the
  // middle: row 19 leaves 10 alone, row 20 gives 20 - 10 + 1 = 11. A row above the page becomes
  // the first row in both.
  struct Case {
    int r, first, disp, showing, centering;
  } cases[] = {
      {5, 10, 20, 5, 5},   // above: it becomes the first
      {10, 10, 20, 10, 10}, {19, 10, 20, 10, 10},
      {20, 10, 20, 10, 11}, // at the middle: centred
      {29, 10, 20, 10, 20}, {30, 10, 20, 11, 21}, // just below the page
      {99, 0, 20, 80, 90},
  };
  for (auto &c : cases) {
    EXPECT_EQ(c.showing, FirstRowShowing(c.r, c.first, c.disp)) << c.r;
    EXPECT_EQ(c.centering, FirstRowCentering(c.r, c.first, c.disp)) << c.r;
  }
}

TEST(TableEditing, MovesWrapAcrossRows) {
  struct Case {
    char const *name;
    int row, col, curRow, curCol, lastRow;
    int wantRow, wantCol;
  } cases[] = {
      {"past the last column", 2, 4, 2, 3, 9, 3, 0},
      {"before the first column", 2, -1, 2, 0, 9, 1, 3},
      {"past the last column of the last row", 9, 4, 9, 3, 9, 9, 0},
      {"before the first column of row 0", 0, -1, 0, 0, 9, 0, 3},
      {"down beyond the last row", 10, 2, 9, 2, 9, 9, 2},
      {"up beyond the first row", -1, 2, 0, 2, 9, 0, 2},
      {"elsewhere untouched", 5, 1, 2, 3, 9, 5, 1},
  };
  for (auto &c : cases) {
    int r = c.row, col = c.col;
    // r and col are the wanted cell on entry and the corrected one on return. With four columns,
    // column 4 turns into column 0 of the next row and column -1 into column 3 of the row above.
    // The row is then held between 0 and lastRow, so from (9, 4) the result is (9, 0).
    WrapEditCell(r, col, c.curRow, c.curCol, 4, c.lastRow);
    EXPECT_EQ(c.wantRow, r) << c.name;
    EXPECT_EQ(c.wantCol, col) << c.name;
  }
}

TEST(TableEditing, NextEditableColumn) {
  // Columns: edit, view, edit, view
  JArray<JTableCol> cols = Columns({L"a", L"b", L"c", L"d"});
  // View columns are skipped in both directions, so from column 2 a step forward passes column 3
  // and lands on column 0 of the next row. In the last row it lands on column 0 of the same row.
  cols[0].mode = cols[2].mode = TM_EDIT;
  struct Case {
    char const *name;
    int curRow, curCol, step, lastRow;
    bool found;
    int row, col;
  } cases[] = {
      {"to the next editable column", 1, 0, 1, 9, true, 1, 2},
      {"from the last editable column to the next row", 1, 2, 1, 9, true, 2, 0},
      {"from the first editable column to the row above", 1, 0, -1, 9, true, 0, 2},
      {"the last row wraps to its own start", 9, 2, 1, 9, true, 9, 0},
      {"row 0 backwards stays on row 0", 0, 0, -1, 9, true, 0, 2},
  };
  for (auto &c : cases) {
    int r = -1, col = -1;
    EXPECT_EQ(c.found, NextEditCell(cols, c.curRow, c.curCol, c.step, c.lastRow, r, col)) << c.name;
    EXPECT_EQ(c.row, r) << c.name;
    EXPECT_EQ(c.col, col) << c.name;
  }
  // With one editable column Tab still moves: down to the same column.
  JArray<JTableCol> one = Columns({L"a", L"b"});
  one[1].mode = TM_EDIT;
  int r = -1, c = -1;
  ASSERT_TRUE(NextEditCell(one, 3, 1, 1, 9, r, c));
  EXPECT_EQ(4, r);
  EXPECT_EQ(1, c);
  JArray<JTableCol> none = Columns({L"a", L"b"});
  // The search has to end and report failure when no column can be edited, instead of going round
  // for ever.
  EXPECT_FALSE(NextEditCell(none, 3, 1, 1, 9, r, c));
}

TEST(TableInput, WheelStepsAPageWhenNotchesComeFast) {
  // The first argument is the time since the previous notch, the second the page size. The limit
  // between a page and a single row lies above 0.030 and not beyond 0.040.
  EXPECT_EQ(20, WheelStep(0.030, 20));
  EXPECT_EQ(1, WheelStep(0.040, 20));
  EXPECT_EQ(1, WheelStep(5.0, 20));
}

TEST(TableDrawing, HighlightFrameStartsAtTheFirstFlatColumn) {
  JArray<JTableCol> cols = Columns({L"a", L"b", L"c"}, 8);
  LayoutColumns(cols); // 0..39, 41..80, 82..121
  // A column with a shadow style is not flat, so the frame skips it and starts one pixel inside
  // column 1, at 41 + 1 = 42. Row 6 with first row 4 gives the top, 2 * 20 = 40.
  cols[0].shadowStyle = 5;
  DCRect r;
  ASSERT_TRUE(HighlightRect(cols, 6, 4, 20, 1, r));
  EXPECT_EQ(DCRect(42, 40, 122 - 2 - 42 + 1, 20), r);
  // With no flat column left there is nothing to frame, which the false result reports.
  for (int i = 0; i < 3; ++i) cols[i].shadowStyle = 5;
  EXPECT_FALSE(HighlightRect(cols, 6, 4, 20, 1, r));
}

TEST(TableRecords, ColumnDefaultsArgumentsAndEquality) {
  JTableCol c(JString("Title"));
  EXPECT_EQ(TABLE_DEFAULT_COLOR, c.foreground);
  EXPECT_EQ(TABLE_DEFAULT_COLOR, c.background);
  EXPECT_EQ(1, c.space);
  EXPECT_EQ(1, c.align);
  EXPECT_EQ(TM_VIEW, c.mode);
  EXPECT_EQ(0, c.shadowThick);
  EXPECT_EQ(0, c.shadowStyle);
  EXPECT_EQ(DEFAULT_FIXED_FONT, c.font);
  EXPECT_FALSE(c.autoScroll);
  EXPECT_TRUE(c.stripSpaces);
  EXPECT_FALSE(c.insertDelete);

  // One button argument sets both colours, the shadow style and the thickness together. Because it
  // overwrites the colours, a caller who wants others has to set them afterwards.
  c.setArg(COL_BUTTON, 1);
  EXPECT_EQ(BUTTON_FACE_COLOR, c.background);
  EXPECT_EQ(BUTTON_TEXT_COLOR, c.foreground);
  EXPECT_EQ(5, c.shadowStyle);
  EXPECT_EQ(1, c.shadowThick);
  c.setArg(COL_SHADOW_THICK, 3);
  c.setArg(COL_BUTTON, 1);
  EXPECT_EQ(3, c.shadowThick); // a thickness already set stays
  // Switching the button off also clears a thickness that was set by hand, here the 3 from above.
  c.setArg(COL_BUTTON, 0);
  EXPECT_EQ(0, c.shadowThick);

  c.setArg(COL_FOREGROUND, RGB(1, 2, 3));
  c.setArg(COL_BACKGROUND, 0x0000FF);
  c.setArg(COL_MODE, TM_EDIT);
  c.setArg(COL_STRIP_SPACES, false);
  c.setArg(COL_AUTO_SCROLL, 1);
  c.setArg(COL_INSERT_DELETE, true);
  // The end marker carries a value as well, and the fields checked below must not pick it up.
  c.setArg(COL_END, 77);
  EXPECT_EQ(RGB(1, 2, 3), c.foreground);
  EXPECT_EQ(0x0000FFu, c.background);
  EXPECT_EQ(TM_EDIT, c.mode);
  EXPECT_FALSE(c.stripSpaces);
  EXPECT_TRUE(c.autoScroll);
  EXPECT_TRUE(c.insertDelete);

  JTableCol a(JString("T")), b(JString("T"));
  b.foreground = 5; // colours are not compared
  EXPECT_TRUE(a == b);
  b.align = 2;
  EXPECT_FALSE(a == b);
}

// The constructor decides the kind: an event made with an explicit kind asks for a text, while one
// made from a text reports a new value and has kind 2. Stripping removes spaces and tabs at both
// ends but keeps the inner space of "a b"; the last argument switches it off.
TEST(TableRecords, CellEventDefaultsAndStripping) {
  TableWinCellEvent get(TableWinCellEvent::GET_TEXT, 3, 4);
  EXPECT_EQ(1, get.kind);
  EXPECT_EQ(0u, get.foreground);
  EXPECT_EQ(0xFFFFFFu, get.background);
  EXPECT_EQ(0, get.shadowThick);
  EXPECT_EQ(5, get.shadowStyle);
  get.Set("%d-%s", 12, "ab");
  EXPECT_TRUE(get.text == "12-ab");

  TableWinCellEvent stripped(JString("  a b \t"), 1, 2, true);
  EXPECT_EQ(2, stripped.kind);
  EXPECT_TRUE(stripped.text == "a b");
  TableWinCellEvent kept(JString("  a "), 1, 2, false);
  EXPECT_TRUE(kept.text == "  a ");
}

namespace {
// Adds nothing to its base and has the same kind as the plain event below, so a handler can tell
// the two apart only by their class.
class SubCellEvent : public TableWinCellEvent {
public:
  SubCellEvent() : TableWinCellEvent(1, 0, 0) {}
};

// Records what the handlers pass on. The -1 start values are no valid cell, so a call that did not
// arrive cannot look like one for row 0.
struct Owner {
  int calls = 0, lastRow = -1, lastCol = -1;
  void onCell(JTableWin *, TableWinCellEvent *, int row, int col) {
    ++calls;
    lastRow = row;
    lastCol = col;
  }
  void onMouse(JTableWin *, MouseEvent *, int row, int col) {
    ++calls;
    lastRow = row;
    lastCol = col;
  }
};

// CellProc is a free function without an object to hold its count, hence the global.
int procCalls = 0;
void CellProc(JTableWin *, TableWinCellEvent *e, int row, int) {
  ++procCalls;
  e->text = "proc";
  EXPECT_EQ(7, row);
}
} // namespace

TEST(TableRecords, HandlersTakeOnlyTheirOwnEventClass) {
  Owner owner;
  TableWinCellEventHandler<Owner> cell(&owner, &Owner::onCell, 42);
  TableWinCellEvent e(1, 7, 2);
  // callHandler returns true when it has taken the event. On the way it writes the handler's id,
  // 42, into the event and passes the event's row and column to the method.
  EXPECT_TRUE(cell.callHandler(nullptr, &e));
  EXPECT_EQ(42, e.id);
  EXPECT_EQ(7, owner.lastRow);
  EXPECT_EQ(2, owner.lastCol);
  SubCellEvent sub;
  // A derived event is refused although it would convert to the base pointer: the class must match
  // exactly.
  EXPECT_FALSE(cell.callHandler(nullptr, &sub));
  EXPECT_FALSE(cell.iSIOHandler());

  MouseEvent m;
  // The table event refers to m by pointer, so m has to outlive it.
  TableWinMouseEvent me(nullptr, &m, 3, 1);
  TableWinMouseEventHandler<Owner> mouse(&owner, &Owner::onMouse, 9);
  EXPECT_FALSE(mouse.callHandler(nullptr, &e));
  EXPECT_TRUE(mouse.callHandler(nullptr, &me));
  EXPECT_EQ(9, m.id); // the id goes into the carried mouse event
  // The row moved from 7 to 3, which shows that the mouse method was reached.
  EXPECT_EQ(3, owner.lastRow);

  TableWinCellEventProc proc(&CellProc);
  EXPECT_TRUE(proc.callHandler(nullptr, &e));
  EXPECT_FALSE(proc.callHandler(nullptr, &sub));
  // Still one call after two attempts, so the refused event did not reach the function.
  EXPECT_EQ(1, procCalls);
  // The handler worked on the caller's event, so a text it sets there is the answer the sender
  // reads.
  EXPECT_TRUE(e.text == "proc");
}
