/*
 * Does the table window's arithmetic without touching a window: title boxes, column edges, the
 * areas of the window, hit testing, scrolling and the choice of the next cell to edit.
 * LayoutColumns must run before anything that reads column edges, such as PlaceTitleBoxes,
 * CellRect or PointToCell. Titles go through TitleRowCount for the number of lines,
 * MergeTitleBoxes for the boxes in rows and columns, and PlaceTitleBoxes for their pixels. The
 * functions keep no state between calls; results come back as values or through reference
 * parameters.
 */
#include <tavik/jtablelayout.h>
#include <algorithm>
#include <vector>

namespace {
std::vector<JString> TitleLines(JString const &title) {
  std::vector<JString> lines;
  int start = 0;
  // Runs one step past the end so that the last line is stored too. An empty title therefore gives
  // one empty line, and "A\nB" gives "A" and "B".
  for (int i = 0; i <= title.length(); ++i) {
    if (i < title.length() && title[i] != L'\n') continue;
    lines.push_back(title(start, i));
    start = i + 1;
  }
  return lines;
}

// Title cells by row and column; a cell past a column's last line is empty.
class TitleGrid {
public:
  TitleGrid(JArray<JTableCol> const &cols, int rows) : numRows(rows), numCols(cols.count) {
    for (int k = 0; k < numCols; ++k) lines.push_back(TitleLines(cols[k].title));
  }
  JString cell(int row, int col) const {
    auto const &l = lines[col];
    return row < static_cast<int>(l.size()) ? l[row] : JString();
  }
  int numRows, numCols;

private:
  std::vector<std::vector<JString>> lines;
};

// Identities of the title cells: cells with one identity form one box.
class TitleMerge {
public:
  explicit TitleMerge(TitleGrid const &g) : grid(g), id(g.numRows * g.numCols), taken(id.size(), false) {
    for (int j = 0; j < g.numRows; ++j)
      for (int k = 0; k < g.numCols; ++k) {
        // The cell's running number is also its index in text, so a merged identity leads directly
        // to the text of the box.
        at(j, k) = j * g.numCols + k;
        text.push_back(g.cell(j, k));
      }
  }

  // Merges row j within the run of columns a..b that share one box above.
  void group(int j, int a, int b) {
    if (j >= grid.numRows) return;
    // Without this, reachDown would run again from a lower row and append the lines below it to
    // the box text a second time.
    if (a == b && taken[j * grid.numCols + a]) return; // reaches down from above already
    // Going left to right hands the first identity along a whole run of equal cells. For the
    // titles "Name", "Price\nNet" and "Price\nGross" row 0 gets 0, 1, 1; "Name" then reaches down
    // into row 1, where Net and Gross keep 4 and 5.
    for (int k = a + 1; k <= b; ++k)
      if (grid.cell(j, k) == grid.cell(j, k - 1)) at(j, k) = at(j, k - 1);
    for (int s = a; s <= b;) {
      int e = s;
      while (e < b && at(j, e + 1) == at(j, s)) ++e;
      if (s == e) reachDown(j, s);
      // Cells merge only below a shared box, so equal lines under different headings stay apart.
      group(j + 1, s, e);
      s = e + 1;
    }
  }

  int &at(int j, int k) { return id[j * grid.numCols + k]; }
  JString const &textOf(int identity) const { return text[identity]; }

private:
  // A single-column box takes the cells below it; their lines join its text.
  void reachDown(int j, int k) {
    int identity = at(j, k);
    for (int below = j + 1; below < grid.numRows; ++below) {
      at(below, k) = identity;
      taken[below * grid.numCols + k] = true;
      JString line = grid.cell(below, k);
      if (line.notNull()) {
        text[identity] += L'\n';
        text[identity] += line;
      }
    }
  }

  TitleGrid const &grid;
  // Must be declared before taken, whose initialiser reads its size.
  std::vector<int> id;
  std::vector<bool> taken;
  std::vector<JString> text;
};
} // namespace

// Gives the longest title's number of lines without trailing rows that are empty in every column,
// and at least 1. "A\n" alone needs one row; an empty row between filled ones is kept.
int TitleRowCount(JArray<JTableCol> const &cols) {
  std::vector<std::vector<JString>> lines;
  int rows = 0;
  for (int k = 0; k < cols.count; ++k) {
    lines.push_back(TitleLines(cols[k].title));
    rows = std::max(rows, static_cast<int>(lines.back().size()));
  }
  auto emptyEverywhere = [&](int j) {
    for (auto const &l : lines)
      if (j < static_cast<int>(l.size()) && l[j].notNull()) return false;
    return true;
  };
  while (rows > 1 && emptyEverywhere(rows - 1)) --rows;
  return std::max(rows, 1);
}

JArray<JTitleBox> MergeTitleBoxes(JArray<JTableCol> const &cols, int titleRows, short shadowThick) {
  JArray<JTitleBox> boxes;
  if (cols.count == 0 || titleRows <= 0) return boxes;
  TitleGrid grid(cols, titleRows);
  TitleMerge merge(grid);
  merge.group(0, 0, cols.count - 1);

  std::vector<bool> placed(titleRows * cols.count, false);
  for (int j = 0; j < titleRows; ++j)
    for (int k = 0; k < cols.count; ++k) {
      // Cells are visited row by row, so the first one not yet placed is the top left corner of
      // its box. Growing right and then down is enough, because a box is either one row high or
      // one column wide.
      if (placed[j * cols.count + k]) continue;
      int identity = merge.at(j, k);
      JTitleBox box(j, k);
      while (box.lastCol + 1 < cols.count && merge.at(j, box.lastCol + 1) == identity) ++box.lastCol;
      while (box.lastRow + 1 < titleRows && merge.at(box.lastRow + 1, k) == identity) ++box.lastRow;
      for (int r = box.firstRow; r <= box.lastRow; ++r)
        for (int c = box.firstCol; c <= box.lastCol; ++c) placed[r * cols.count + c] = true;
      box.text = merge.textOf(identity);
      box.shadowThick = shadowThick;
      boxes.add(box);
    }
  return boxes;
}

void LayoutColumns(JArray<JTableCol> &cols) {
  for (int i = 0; i < cols.count; ++i) {
    JTableCol &c = cols[i];
    // One character wider than numChar: 10 characters of 8 pixels take 88. The left edge builds on
    // the previous column's right edge, so the columns are handled in order, and the first ignores
    // its space.
    c.pixelWidth = (c.numChar + 1) * c.charWidth;
    c.leftEdge = i == 0 ? 0 : cols[i - 1].right() + c.space;
  }
}

int TitleHeight(int cellHeight, int titleRows, int numCols) {
  if (numCols == 0) return cellHeight;
  // Neighbouring title rows share one border pixel: three rows of 20 pixels take 19 * 3 + 1 = 58.
  return (cellHeight - 1) * titleRows + 1;
}

void PlaceTitleBoxes(JArray<JTitleBox> &boxes, JArray<JTableCol> const &cols, int cellHeight) {
  for (int i = 0; i < boxes.count; ++i) {
    JTitleBox &b = boxes[i];
    int rowsCovered = b.lastRow - b.firstRow + 1;
    b.rect.x = cols[b.firstCol].left();
    b.rect.y = b.firstRow * (cellHeight - 1);
    b.rect.width = cols[b.lastCol].right() - b.rect.x;
    // Allows for the shared borders in the same way. A box over rows 1 and 2 with 20-pixel cells
    // starts at 19 and is 39 high, so it ends at 58, the title height for three rows.
    b.rect.height = rowsCovered * cellHeight - (rowsCovered - 1);
  }
}

int RowsCovering(int height, int cellHeight) {
  if (height <= 0 || cellHeight <= 0) return 0;
  // A partly visible row counts: 105 pixels with rows of 20 give 6.
  return height / cellHeight + (height % cellHeight ? 1 : 0);
}

int DisplayedColumns(int setCount, int numCols) {
  return setCount <= 0 || setCount > numCols ? numCols : setCount;
}

// The entry column and the title lie left of and above the cells, and the bars run only along the
// cell area. A part that is absent is passed with size 0 and leaves no gap.
TableLayout LayoutTable(TableLayoutInput const &in) {
  TableLayout l;
  int cellsBottom = in.titleHeight + in.cellAreaHeight;
  l.corner = DCRect(0, 0, in.entryWidth, in.titleHeight);
  l.entry = DCRect(0, in.titleHeight, in.entryWidth, in.cellAreaHeight);
  l.title = DCRect(in.entryWidth, 0, in.pageWidth, in.titleHeight);
  l.cells = DCRect(in.entryWidth, in.titleHeight, in.pageWidth, in.cellAreaHeight);
  l.horzBar = DCRect(in.entryWidth, cellsBottom, in.pageWidth, in.horzBarHeight);
  l.vertBar = DCRect(in.entryWidth + in.pageWidth, in.titleHeight, in.vertBarWidth, in.cellAreaHeight);
  l.clientWidth = in.entryWidth + in.pageWidth + in.vertBarWidth;
  l.clientHeight = cellsBottom + in.horzBarHeight;
  return l;
}

int PageWidth(JArray<JTableCol> const &cols, int dispCols, int totalWidth, int clientWidth, int vertBarWidth,
              int entryWidth) {
  // Reverses the sum for clientWidth in LayoutTable: 356 less a bar of 16 and an entry column of
  // 40 leaves 300. Without a given client width the page ends at the last displayed column.
  if (clientWidth > 0) return clientWidth - vertBarWidth - entryWidth;
  if (cols.count == 0 || dispCols <= 0) return totalWidth;
  return cols[std::min(dispCols, cols.count) - 1].right();
}

// Zero or less means no entry column; otherwise it has at least 5 digits, so 3 gives 5 and 7 stays
// 7.
int EntryDigits(int attribute) { return attribute <= 0 ? 0 : std::max(attribute, 5); }

int EntryWidth(int digits, int charWidth) { return digits ? charWidth * (digits + 1) : 0; }

// The result is one past the last row. With 10 rows, an insert row, firstRow 8 and 5 displayed
// rows it is 11, the insert row itself being row 10.
int LastDrawRow(int numRows, bool allowInsert, int firstRow, int dispRows) {
  return std::min(numRows + (allowInsert ? 1 : 0), firstRow + dispRows);
}

DCRect CellRect(JTableCol const &col, int row, int firstRow, int cellHeight) {
  return DCRect(col.left(), (row - firstRow) * cellHeight, col.pixelWidth, cellHeight);
}

void PointToCell(JArray<JTableCol> const &cols, JPOINT const &p, int firstRow, int cellHeight, int scrollOffset,
                 int &row, int &col) {
  // Rounded down, so that a point dragged above the window lies above the first row.
  int y = p.y;
  // Plain division would round -1 / 20 to 0, the first row. Here -1 and -20 both give -1, and -21
  // gives -2.
  int above = cellHeight > 0 ? (y >= 0 ? y / cellHeight : -((-y + cellHeight - 1) / cellHeight)) : 0;
  row = above + firstRow;
  // Only right edges are compared, so a point in the gap between two columns belongs to the right
  // one. Beyond the last column col equals cols.count, which callers must check before using it as
  // an index.
  int x = p.x + scrollOffset;
  col = 0;
  while (col < cols.count && cols[col].right() <= x) ++col;
}

int XToCellCol(JTableCol const &col, int x) {
  if (col.charWidth <= 0) return 0; // not measured yet
  return (col.right() - col.charWidth / 2 - x) / col.charWidth;
}

int FirstRowShowing(int r, int firstRow, int dispRows) {
  if (r < firstRow) return r;
  // Scrolls just far enough: with rows 3 to 7 showing, row 12 gives 8, so that it becomes the last
  // of rows 8 to 12.
  if (r >= firstRow + dispRows) return r + 1 - dispRows;
  return firstRow;
}

int FirstRowCentering(int r, int firstRow, int dispRows) {
  if (r < firstRow) return r;
  // Scrolls as soon as the row passes the middle: with 10 rows from row 3, row 12 gives 8 and
  // stands fifth.
  if (r >= firstRow + dispRows / 2) return r - dispRows / 2 + 1;
  return firstRow;
}

void WrapEditCell(int &row, int &col, int curRow, int curCol, int numCols, int lastRow) {
  // A move within the row wraps to the neighbouring row at either end. A move within the column is
  // only clamped, and a target that differs in both is left alone.
  if (row == curRow) {
    if (col >= numCols) {
      col = 0;
      row = std::min(row + 1, lastRow);
    } else if (col < 0) {
      col = numCols - 1;
      row = std::max(row - 1, 0);
    }
  } else if (col == curCol) {
    row = std::max(0, std::min(row, lastRow));
  }
}

bool NextEditCell(JArray<JTableCol> const &cols, int curRow, int curCol, int step, int lastRow, int &row,
                  int &col) {
  int n = cols.count;
  if (n == 0 || step == 0) return false;
  int r = curRow, c = curCol;
  // Every column once, the current one last: in the next row when it is the only
  // editable column, so that Tab and Enter still move down.
  for (int looked = 0; looked < n; ++looked) {
    c += step;
    if (c >= n) {
      c %= n;
      r = std::min(r + 1, lastRow);
    } else if (c < 0) {
      // The remainder of a negative number is negative in C++, hence the added n: -1 with three
      // columns gives 2.
      c = (c % n + n) % n;
      r = std::max(r - 1, 0);
    }
    // row and col are written only on success. On the last row, a single editable column yields
    // the current cell again and still returns true.
    if (cols[c].mode == TM_EDIT) {
      row = r;
      col = c;
      return true;
    }
  }
  return false;
}

// Wheel events less than 40 milliseconds apart scroll by a whole page, slower ones by one row.
int WheelStep(double secondsSincePrevious, int dispRows) { return secondsSincePrevious < 0.04 ? dispRows : 1; }

bool HighlightRect(JArray<JTableCol> const &cols, int row, int firstRow, int cellHeight, int halfWidth,
                   DCRect &rect) {
  // Leading columns with a shadow style, such as buttons, stay outside the highlight. If no other
  // column is left the function returns false and does not touch rect.
  int first = 0;
  while (first < cols.count && cols[first].shadowStyle != 0) ++first;
  if (first == cols.count) return false;
  rect.x = cols[first].left() + halfWidth;
  rect.y = (row - firstRow) * cellHeight;
  // The frame is inset by half the line width on the left and the full width on the right. From 0
  // to 200 with halfWidth 1, x is 1 and the width 198.
  rect.width = cols[cols.count - 1].right() - 2 * halfWidth - rect.x + 1;
  rect.height = cellHeight;
  return true;
}
