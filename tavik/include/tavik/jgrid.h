// JGrid and JRowCol: children in rows and columns. A grid gives every cell the
// same size; a row/column table gives each row the height of its tallest child
// and each column the width of its widest. Both keep a child's cell in its
// user integers (row in the first, column in the second) and lay out only
// managed children. The arithmetic stands in plain functions below.
#pragma once
#include <tavik/jwindow.h>
#include <climits>

// A margin not given in the attribute list until setValues resolves it.
int const MARGIN_NOT_SET = INT_MIN;

// The outer margins and the gaps between columns (width) and rows (height).
struct GridMargins {
  int left, right, top, bottom;
  int marginWidth, marginHeight;
};

// The cell of a child: the given one (given true), else from its number c,
// filling column by column when the number of rows is fixed and row by row
// otherwise. The counts grow to cover the cell.
TAVIK_API void GridPlaceChild(int c, bool given, int givenRow, int givenCol, bool rowsFixed, int &numRow,
                              int &numCol, int &row, int &col);
// Natural client size of a grid from its largest child.
TAVIK_API SIZE GridNaturalSize(GridMargins const &m, int numRow, int numCol, int largestWidth, int largestHeight);
// The rectangle of one cell in a client area of the given size.
TAVIK_API DCRect GridCellRect(GridMargins const &m, int numRow, int numCol, int clientWidth, int clientHeight,
                              int row, int col);

// One child of a row/column table as the layout sees it.
struct RowColChild {
  int row, col;
  int Width, Height;
  bool managed;
};
// Places every managed child inside the table (out[i] for child i, moved[i]
// false for a child that is left where it is) and gives the table's client size.
TAVIK_API SIZE LayoutRowCol(RowColChild const *children, int n, GridMargins const &m, int numRow, int numCol,
                            int clientWidth, int clientHeight, DCRect *out, bool *moved);

class TAVIK_API JGrid : public JWindow {
public:
  JGrid();
  ~JGrid() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void insertChild(JWindow *child, JArgList *list) override;

  void renumberGrid();
  void resizeHandler(JWindow *w, ResizeEvent *e);
  int getNumRow() const { return numRow; }
  int getNumCol() const { return numCol; }
  bool getRowsFixed() const { return rowsFixed != 0; }
  GridMargins margins() const;

  friend TAVIK_API JGrid *MakeGrid(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);
  void layout();

  int numRow;
  int numCol;
  int rowsFixed;
  int leftMargin, rightMargin;
  int marginWidth;
  int topMargin, bottomMargin;
  int marginHeight;

private:
  int layouts; // passes made, to tell whether a resize laid out
};

TAVIK_API JGrid *MakeGrid(JWindow *parent, JArgList *args);

class TAVIK_API JRowCol : public JWindow {
public:
  JRowCol();
  ~JRowCol() override;
  void reconfigureContainer() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;
  void insertChild(JWindow *child, JArgList *list) override;

  void renumberGrid();
  void showRow(int row, bool show);
  void setNumRow(int n) { numRow = n; }
  void resizeHandler(JWindow *w, ResizeEvent *e);
  int getNumRow() const { return numRow; }
  int getNumCol() const { return numCol; }
  GridMargins margins() const;

  friend TAVIK_API JRowCol *MakeRowCol(JWindow *parent, JArgList *args);

protected:
  void init(JWindow *parent, JArgList *args);

  int numRow;
  int numCol;
  int marginWidth;
  int marginHeight;
  int leftMargin, rightMargin, topMargin, bottomMargin;
  int rowsFixed;
  bool inConfigure;
};

TAVIK_API JRowCol *MakeRowCol(JWindow *parent, JArgList *args);
