// The arithmetic of the table window without a window: title rows and merged
// title boxes, column edges, heights, visible rows, the cell under a point, the
// wrap of editing moves and the wheel step. JTableWin calls these; tests call
// them directly.
#pragma once
#include <tavik/jtablewin.h>

// Number of title rows: the most title lines of any column, without trailing
// line positions that are empty in every column; at least 1.
TAVIK_API int TitleRowCount(JArray<JTableCol> const &cols);

// The title boxes of the columns for the given number of title rows: texts,
// rows and columns (rectangles are left empty). Equal neighbouring texts of a
// row merge within the box above them; a box of one column that is not in the
// last title row reaches down to it and shows the lines below its own.
TAVIK_API JArray<JTitleBox> MergeTitleBoxes(JArray<JTableCol> const &cols, int titleRows, short shadowThick);

// Left edges and pixel widths from the columns' character widths and spaces.
TAVIK_API void LayoutColumns(JArray<JTableCol> &cols);

// Rows share their border line; with no columns the title is one cell high.
TAVIK_API int TitleHeight(int cellHeight, int titleRows, int numCols);

// The rectangles of the boxes from the column edges and the cell height.
TAVIK_API void PlaceTitleBoxes(JArray<JTitleBox> &boxes, JArray<JTableCol> const &cols, int cellHeight);

// The smallest whole number of cells that covers the height (0 for none).
TAVIK_API int RowsCovering(int height, int cellHeight);

// The columns shown: the set count, or all when 0 or more than there are.
TAVIK_API int DisplayedColumns(int setCount, int numCols);

// Where the children of a table go, in the table's client area.
struct TableLayout {
  DCRect corner, entry, title, cells, horzBar, vertBar;
  int clientWidth, clientHeight;
};
struct TableLayoutInput {
  int entryWidth, titleHeight, cellAreaHeight, pageWidth, vertBarWidth, horzBarHeight;
};
TAVIK_API TableLayout LayoutTable(TableLayoutInput const &in);

// The page width: the right edge of the last displayed column (the total width
// when there are no columns), or what the client width leaves.
TAVIK_API int PageWidth(JArray<JTableCol> const &cols, int dispCols, int totalWidth, int clientWidth,
                        int vertBarWidth, int entryWidth);

// Digits of the entry column from its attribute: 0 none, else at least 5.
TAVIK_API int EntryDigits(int attribute);
// The entry column is one character wider than its digits.
TAVIK_API int EntryWidth(int digits, int charWidth);

// One past the last row drawn.
TAVIK_API int LastDrawRow(int numRows, bool allowInsert, int firstRow, int dispRows);

// The cell rectangle in cell-window coordinates before sideways scrolling.
TAVIK_API DCRect CellRect(JTableCol const &col, int row, int firstRow, int cellHeight);

// The row and column under a point of the cell window; the column is the count
// of columns when the point lies right of them all.
TAVIK_API void PointToCell(JArray<JTableCol> const &cols, JPOINT const &p, int firstRow, int cellHeight,
                           int scrollOffset, int &row, int &col);

// The character position of x within the column, counted from its right end.
TAVIK_API int XToCellCol(JTableCol const &col, int x);

// The first visible row that shows row r (the present one when r shows).
TAVIK_API int FirstRowShowing(int r, int firstRow, int dispRows);
// The first visible row that puts row r in the upper half of the page.
TAVIK_API int FirstRowCentering(int r, int firstRow, int dispRows);

// The cell an editing move aims at: in the current row, a column past either
// end wraps into the next or previous row; in the current column the row is
// clamped to 0 .. lastRow.
TAVIK_API void WrapEditCell(int &row, int &col, int curRow, int curCol, int numCols, int lastRow);

// The next column in edit mode from the current cell, stepping by step and
// wrapping across rows (0 .. lastRow); false when there is none.
TAVIK_API bool NextEditCell(JArray<JTableCol> const &cols, int curRow, int curCol, int step, int lastRow, int &row,
                            int &col);

// Rows one wheel notch scrolls: a page when the notch follows the previous one
// within 0.04 s, else one row.
TAVIK_API int WheelStep(double secondsSincePrevious, int dispRows);

// The frame of the current row when selection is highlighted; false when every
// column has a shadow style.
TAVIK_API bool HighlightRect(JArray<JTableCol> const &cols, int row, int firstRow, int cellHeight, int halfWidth,
                             DCRect &rect);
