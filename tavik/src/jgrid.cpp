/*
 * Two containers that arrange their children in rows and columns: JGrid with equal cells, JRowCol
 * with each column as wide and each row as high as its largest child. Insertion or renumbering
 * stores a child's row in user1 and its column in user2, and the layout reads them back from
 * there. A resize event leads through configure(false) to a new layout. The arithmetic is in free
 * functions that work on plain numbers and records.
 */
#include <tavik/jgrid.h>
#include "containerattrs.h"
#include <algorithm>
#include <memory>
#include <vector>

// ---------------------------------------------------------------- arithmetic

void GridPlaceChild(int c, bool given, int givenRow, int givenCol, bool rowsFixed, int &numRow, int &numCol,
                    int &row, int &col) {
  // With rows fixed at 3, child 5 goes to row 2, column 1, as the children run down the columns;
  // with columns fixed at 3 it goes to row 1, column 2. A given cell is taken as it is. Either way
  // the counts only grow here, and a given cell can enlarge the fixed count too, which changes
  // where later children fall.
  if (given) {
    row = givenRow;
    col = givenCol;
  } else if (rowsFixed) {
    // A count of 0 would divide by zero: such a grid fills one line.
    int rows = numRow > 0 ? numRow : 1;
    row = c % rows;
    col = c / rows;
  } else {
    int cols = numCol > 0 ? numCol : 1;
    row = c / cols;
    col = c % cols;
  }
  if (numRow < row + 1) numRow = row + 1;
  if (numCol < col + 1) numCol = col + 1;
}

SIZE GridNaturalSize(GridMargins const &m, int numRow, int numCol, int largestWidth, int largestHeight) {
  SIZE s;
  s.cx = largestWidth * numCol + (numCol - 1) * m.marginWidth + m.left + m.right;
  s.cy = largestHeight * numRow + (numRow - 1) * m.marginHeight + m.top + m.bottom;
  return s;
}

DCRect GridCellRect(GridMargins const &m, int numRow, int numCol, int clientWidth, int clientHeight, int row,
                    int col) {
  // W and H include one extra gap, so that each cell can be treated as cell plus gap. Client width
  // 162, side margins 2, gap 4 and 3 columns give W = 162, and column 1 starts at 56 and is 50
  // wide. Multiplying before dividing spreads the remainder: W = 100 puts the column starts at 0,
  // 33 and 66 before the left margin is added.
  if (numRow <= 0 || numCol <= 0) return DCRect();
  int W = clientWidth - m.left - m.right + m.marginWidth;
  int H = clientHeight - m.top - m.bottom + m.marginHeight;
  int x = W * col / numCol + m.left;
  int y = H * row / numRow + m.top;
  return DCRect(x, y, W * (col + 1) / numCol + m.left - m.marginWidth - x,
                H * (row + 1) / numRow + m.top - m.marginHeight - y);
}

SIZE LayoutRowCol(RowColChild const *children, int n, GridMargins const &m, int numRow, int numCol,
                  int clientWidth, int clientHeight, DCRect *out, bool *moved) {
  // out and moved must have room for n entries. Children that are unmanaged or whose cell lies
  // outside the table neither affect the sizes nor get a place; their moved entry is false.
  numRow = std::max(numRow, 0);
  numCol = std::max(numCol, 0);
  std::vector<int> heights(numRow, 0), widths(numCol, 0);
  auto inside = [&](RowColChild const &c) {
    return c.managed && c.row >= 0 && c.row < numRow && c.col >= 0 && c.col < numCol;
  };
  for (int i = 0; i < n; ++i) {
    RowColChild const &c = children[i];
    if (!inside(c)) continue;
    heights[c.row] = std::max(heights[c.row], c.Height);
    widths[c.col] = std::max(widths[c.col], c.Width);
  }
  // A single column or row fills the client area instead of following its children. A client size
  // of 0 means it is not settled yet, and the largest child counts. With several columns or rows
  // the client size has no influence in that direction.
  if (numCol == 1 && clientWidth > 0) widths[0] = clientWidth - 2 * m.marginWidth;
  if (numRow == 1 && clientHeight > 0) heights[0] = clientHeight - 2 * m.marginHeight;
  std::vector<int> y(numRow + 1), x(numCol + 1);
  y[0] = m.top;
  // Each entry is the start of a row and the last one is the total height. Heights 20 and 30 with
  // top 2, gap 4 and bottom 3 give 2, 26 and 59.
  for (int r = 0; r < numRow; ++r) y[r + 1] = y[r] + heights[r] + (r + 1 < numRow ? m.marginHeight : m.bottom);
  x[0] = m.left;
  for (int c = 0; c < numCol; ++c) x[c + 1] = x[c] + widths[c] + (c + 1 < numCol ? m.marginWidth : m.right);
  for (int i = 0; i < n; ++i) {
    RowColChild const &c = children[i];
    moved[i] = inside(c);
    out[i] = moved[i] ? DCRect(x[c.col], y[c.row], widths[c.col], heights[c.row]) : DCRect();
  }
  SIZE s;
  s.cx = x[numCol];
  s.cy = y[numRow];
  return s;
}

namespace {
// Both WA_ROW and WA_COL in the child's list; the later entry of each wins.
bool GivenCell(JArgList *list, int &row, int &col) {
  bool hasRow = false, hasCol = false;
  for (int i = 0; list && i < list->numArg(); ++i) {
    if (list->attr(i) == WA_ROW) {
      row = list->val(i);
      hasRow = true;
    } else if (list->attr(i) == WA_COL) {
      col = list->val(i);
      hasCol = true;
    }
  }
  return hasRow && hasCol;
}

void PlaceInGrid(JWindow *child, JArgList *list, int rowsFixed, int &numRow, int &numCol) {
  int givenRow = 0, givenCol = 0, row, col;
  bool given = GivenCell(list, givenRow, givenCol);
  GridPlaceChild(child->childNum(), given, givenRow, givenCol, rowsFixed != 0, numRow, numCol, row, col);
  child->setUser1(row);
  child->setUser2(col);
}

// Gives the managed children consecutive cells, dropping any that were asked for at insertion. The
// free count restarts at 0 because GridPlaceChild can only raise it: with 2 fixed rows, going from
// five managed children to four takes the columns from 3 to 2.
void Renumber(JWindow *grid, int rowsFixed, int &numRow, int &numCol) {
  if (rowsFixed)
    numCol = 0;
  else
    numRow = 0;
  int n = 0;
  for (int i = 0; i < grid->numChild(); ++i) {
    JWindow *c = grid->child(i);
    if (!c->isManaged()) continue;
    int row, col;
    GridPlaceChild(n++, false, 0, 0, rowsFixed != 0, numRow, numCol, row, col);
    c->setUser1(row);
    c->setUser2(col);
  }
}
} // namespace

// ---------------------------------------------------------------- grid

JGrid::JGrid()
    : numRow(1), numCol(0), rowsFixed(1), leftMargin(MARGIN_NOT_SET), rightMargin(MARGIN_NOT_SET), marginWidth(0),
      topMargin(MARGIN_NOT_SET), bottomMargin(MARGIN_NOT_SET), marginHeight(0), layouts(0) {}

JGrid::~JGrid() {}

JGrid *MakeGrid(JWindow *parent, JArgList *args) {
  JGrid *g = new JGrid();
  g->init(parent, args);
  return g;
}

void JGrid::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JGrid>(this, &JGrid::resizeHandler));
}

void JGrid::resizeHandler(JWindow *, ResizeEvent *) { configure(false); }

void JGrid::setValues(JArgList *list) {
  JWindow::setValues(list);
  ReadContainerAttributes(list, {&numRow, &numCol, &rowsFixed, nullptr, leftMargin, rightMargin, topMargin,
                                 bottomMargin, marginWidth, marginHeight});
}

GridMargins JGrid::margins() const {
  return {leftMargin, rightMargin, topMargin, bottomMargin, marginWidth, marginHeight};
}

void JGrid::insertChild(JWindow *child, JArgList *list) { PlaceInGrid(child, list, rowsFixed, numRow, numCol); }

void JGrid::renumberGrid() { Renumber(this, rowsFixed, numRow, numCol); }

void JGrid::configure(bool force) {
  // Once the window has a client size, children are fitted into it. Only a forced call or a window
  // still without a size computes the natural size.
  if (!force && clientWidth != 0 && clientHeight != 0) {
    layout();
    return;
  }
  int largestWidth = 0, largestHeight = 0;
  for (int i = 0; i < numChild(); ++i) {
    JWindow *c = child(i);
    if (!c->isManaged()) continue;
    largestWidth = std::max(largestWidth, c->Width());
    largestHeight = std::max(largestHeight, c->Height());
  }
  SIZE s = GridNaturalSize(margins(), numRow, numCol, largestWidth, largestHeight);
  // If resizeClient raises a resize event, resizeHandler has already run layout and the count has
  // changed; comparing it avoids a second pass.
  int before = layouts;
  resizeClient(s.cx, s.cy, true);
  // A window already of that size gets no resize event, and so no layout.
  if (layouts == before) layout();
}

void JGrid::layout() {
  // Counted before the early return, so that configure sees the call even for a grid without
  // cells.
  ++layouts;
  if (numRow <= 0 || numCol <= 0) return;
  JDeferPos batch(this);
  GridMargins m = margins();
  for (int i = 0; i < numChild(); ++i) {
    JWindow *c = child(i);
    if (!c->isManaged()) continue;
    DCRect r = GridCellRect(m, numRow, numCol, clientWidth, clientHeight, c->getUser1(), c->getUser2());
    batch.move(c, r.x, r.y, r.width, r.height);
  }
}

// ---------------------------------------------------------------- row/column table

JRowCol::JRowCol()
    : numRow(1), numCol(0), marginWidth(0), marginHeight(0), leftMargin(MARGIN_NOT_SET),
      rightMargin(MARGIN_NOT_SET), topMargin(MARGIN_NOT_SET), bottomMargin(MARGIN_NOT_SET), rowsFixed(1),
      inConfigure(false) {}

JRowCol::~JRowCol() {}

JRowCol *MakeRowCol(JWindow *parent, JArgList *args) {
  JRowCol *t = new JRowCol();
  t->init(parent, args);
  return t;
}

void JRowCol::init(JWindow *parent, JArgList *args) {
  JWindow::init(parent, args);
  addEventHandler(new ResizeEventHandler<JRowCol>(this, &JRowCol::resizeHandler));
}

void JRowCol::resizeHandler(JWindow *, ResizeEvent *) { configure(false); }

void JRowCol::setValues(JArgList *list) {
  JWindow::setValues(list);
  ReadContainerAttributes(list, {&numRow, &numCol, &rowsFixed, nullptr, leftMargin, rightMargin, topMargin,
                                 bottomMargin, marginWidth, marginHeight});
}

GridMargins JRowCol::margins() const {
  return {leftMargin, rightMargin, topMargin, bottomMargin, marginWidth, marginHeight};
}

void JRowCol::insertChild(JWindow *child, JArgList *list) { PlaceInGrid(child, list, rowsFixed, numRow, numCol); }

void JRowCol::renumberGrid() { Renumber(this, rowsFixed, numRow, numCol); }

// Goes by the row stored in user1, so children in all columns of that row are switched. No new
// layout is started here.
void JRowCol::showRow(int row, bool show) {
  for (int i = 0; i < numChild(); ++i)
    if (child(i)->getUser1() == row) child(i)->show(show);
}

void JRowCol::reconfigureContainer() {
  // Zeroed so that a single row or column is measured from its children again and not stretched to
  // the old client size.
  clientWidth = 0;
  clientHeight = 0;
  configure(false);
}

void JRowCol::configure(bool) {
  // The resizeClient call below can come back here through resizeHandler; the flag ends that
  // recursion. The bool parameter plays no part, unlike in JGrid.
  if (inConfigure) return;
  inConfigure = true;
  int n = numChild();
  std::vector<RowColChild> records(n);
  for (int i = 0; i < n; ++i) {
    JWindow *c = child(i);
    records[i] = {c->getUser1(), c->getUser2(), c->Width(), c->Height(), c->isManaged()};
  }
  std::vector<DCRect> places(n);
  // A plain array, because std::vector<bool> packs its elements and has no bool pointer to pass
  // on.
  std::unique_ptr<bool[]> moved(new bool[n > 0 ? n : 1]);
  SIZE s = LayoutRowCol(records.data(), n, margins(), numRow, numCol, clientWidth, clientHeight, places.data(),
                        moved.get());
  JDeferPos batch(this);
  for (int i = 0; i < n; ++i)
    if (moved[i]) batch.move(child(i), places[i].x, places[i].y, places[i].width, places[i].height);
  resizeClient(s.cx, s.cy, true);
  // Cleared before endDefer, so that a configure call arriving while the deferred moves are
  // carried out is not turned away.
  inConfigure = false;
  batch.endDefer();
}
