// JTableWin: the spreadsheet-like view behind every list and table of the
// system. It keeps no cell contents: it asks its owner for the text and colours
// of each cell it draws or prints (TableWinCellEvent kind 1) and reports typed
// text, inserted and deleted rows back (kinds 2, 3 and 4). Mouse, title and key
// activity reaches the owner as TableWinMouseEvent, TableWinTitleEvent and
// TableWinKeyEvent, all offered through the table window's own handler list.
#pragma once
#include <tavik/jevent.h>
#include <tavik/jstring.h>
#include <tavik/jtimer.h>
#include <tavik/jwindow.h>

class JDevContext;
class JPrintDC;
class JScrollBar;
class ScrollBarEvent;
class JTableCellEditor;
class JTablePrintArg;

// Kinds of the argument pairs of addCol and JTableCol::setArg.
enum ColArg {
  COL_WIDTH = 0,         // width in characters
  COL_SPACE = 1,         // pixels between the previous column and this one
  COL_ALIGN = 2,         // 0 centre, 1 left, 2 right
  COL_BACKGROUND = 3,    // colour value
  COL_FOREGROUND = 4,    // colour value
  COL_MODE = 5,          // TableMode
  COL_FONT = 6,          // font handle
  COL_SHADOW_STYLE = 7,  // edge style of the cell frame
  COL_SHADOW_THICK = 8,  // 0: a flat cell with grid lines
  COL_BUTTON = 9,        // non-zero: the look of a push button
  COL_AUTO_SCROLL = 10,  // the cell editor scrolls its text sideways
  COL_STRIP_SPACES = 11, // text set into a cell loses its outer white space
  COL_INSERT_DELETE = 12, // Insert and Delete insert and delete rows in this column
  COL_END = 13           // fills the pairs that are not needed
};

enum TableMode { TM_VIEW = 0, TM_SELECT = 1, TM_EDIT = 2, TM_BUTTON = 3 };

// The "no colour given" value of a column: the table's default is taken.
COLORREF const TABLE_DEFAULT_COLOR = static_cast<COLORREF>(-1);

class TAVIK_API JTableCol {
public:
  JTableCol();
  explicit JTableCol(JString const &title);

  void setArg(int kind, JArgVal const &value);
  int left() const { return leftEdge; }
  int right() const { return leftEdge + pixelWidth; }
  // Title text, width in characters, mode, shadow style and thickness, alignment.
  bool operator==(JTableCol const &c) const;

  JString title;        // a line feed starts a further title line
  COLORREF foreground;  // TABLE_DEFAULT_COLOR: the table's default
  COLORREF background;
  int space;            // pixels before the column
  int charWidth;        // extent of "A" in the column's font (computed)
  int charHeight;
  int align;            // 0 centre, 1 left, 2 right
  int numChar;          // width in characters
  int leftEdge;         // pixels from the left of the cell area (computed)
  int pixelWidth;       // (numChar + 1) x charWidth (computed)
  TableMode mode;
  short shadowThick;
  short shadowStyle;
  HFONT font;
  bool autoScroll;
  bool stripSpaces;
  bool insertDelete;
};

// One title cell, possibly merged over several columns and title rows.
class TAVIK_API JTitleBox {
public:
  JTitleBox();
  JTitleBox(int row, int col);

  // The shadow frame (when thick) and the text at the centre, with the
  // context's current alignment.
  void draw(JWindow *window, JDevContext &dc);
  // Text, rows and columns.
  bool operator==(JTitleBox const &b) const;

  JString text;
  DCRect rect; // title-window coordinates before sideways scrolling
  short shadowThick;
  int shadowStyle;
  int firstRow, lastRow, firstCol, lastCol;
};

// Kind 1: give the text and colours of a cell; 2: store typed text;
// 3: insert a row at `row`; 4: delete the row `row`.
class TAVIK_API TableWinCellEvent : public Event {
public:
  enum { GET_TEXT = 1, SET_TEXT = 2, INSERT_ROW = 3, DELETE_ROW = 4 };

  int row;
  int col;
  COLORREF foreground;
  COLORREF background;
  short shadowThick;
  short shadowStyle;
  JString text;

  TableWinCellEvent(int kind, int row, int col);
  // Kind 2; with strip, the text's leading and trailing white space is removed.
  TableWinCellEvent(JString const &text, int row, int col, bool strip);
  // Formats the text with the toolkit's printf.
  void Set(char const *fmt, ...);
};

class JTableWin;

class TAVIK_API TableWinMouseEvent : public Event {
public:
  TableMode mode;
  int row;
  int col;
  MouseEvent *mouseEvent;
  // The mode is the column's (TM_VIEW for a column the table does not have).
  TableWinMouseEvent(JTableWin *table, MouseEvent *mouseEvent, int row, int col);
};

class TAVIK_API TableWinTitleEvent : public Event {
public:
  TableMode mode;
  int col;
  MouseEvent *mouseEvent;
  TableWinTitleEvent(JTableWin *table, MouseEvent *mouseEvent, int col);
};

class TAVIK_API TableWinKeyEvent : public Event {
public:
  int row;
  int col;
  KeyboardEvent *keyEvent;
  TableWinKeyEvent(KeyboardEvent *keyEvent, int row, int col);
};

class TAVIK_API JTableWin : public JWindow {
public:
  ~JTableWin() override;
  void enableDoubleClicks(bool on) override;
  void setFocus() override;
  void configure(bool force) override;
  void setValues(JArgList *list) override;

  // The window, its resize handler, the cell height, the children.
  void init(JWindow *parent, JArgList *list);

  // Columns. Accessors taking a column expect a valid one.
  int addCol(JString const &title, int kind1 = COL_END, JArgVal value1 = 0, int kind2 = COL_END,
             JArgVal value2 = 0, int kind3 = COL_END, JArgVal value3 = 0, int kind4 = COL_END, JArgVal value4 = 0,
             int kind5 = COL_END, JArgVal value5 = 0, int kind6 = COL_END, JArgVal value6 = 0,
             int kind7 = COL_END, JArgVal value7 = 0);
  void clearCols();
  void setTitle(int col, JString const &text, bool redraw);
  TableMode getMode(int col) const { return cols[col].mode; }
  // last -1: the last column; nothing when last < first.
  void setMode(TableMode mode, int first = 0, int last = -1);
  int fieldWidth(int col) const { return cols[col].numChar; }
  void setFieldWidth(int col, int characters) { cols[col].numChar = characters; }
  int getColWidth(int col) const { return cols[col].pixelWidth; }
  JString fieldTitle(int col) const { return cols[col].title; }
  JTableCol const &getCol(int col) const { return cols[col]; }
  int numCol() const { return cols.count; }
  void markNumDispCol() { numDispColumns = cols.count; }
  // The columns shown and printed: the set count, or all when 0 or too many.
  int numDispCol() const;
  int numTitleRow() const { return numTitleRows; }
  int numTitleBox() const { return titleBoxes.count; }
  JTitleBox getTitleBox(int i) const { return titleBoxes[i]; }
  void setDefaultForeground(COLORREF c) { defaultForeground = c; }
  void setDefaultBackground(COLORREF c) { defaultBackground = c; }

  // Rows and the current cell
  void setNumRow(int n);
  // n -1 keeps the row count; repaints the cells and the entry column at once.
  void update(int n);
  using JWindow::update;
  int numRow() const { return numRows; }
  int firstRow() const { return firstVisibleRow; }
  int curRow() const { return currentRow; }
  int curCol() const { return currentCol; }
  int prevRow() const { return previousRow; }
  int prevCol() const { return previousCol; }
  int getNumDispRow() const { return numDispRows; }
  // One past the last row drawn (the insert row counts when insertion is allowed).
  int getLastDrawRow() const;
  bool isValidRow(int r) const { return r >= 0 && r < numRows; }
  bool isValidCol(int c) const { return c >= 0 && c < cols.count; }
  bool isValidCell(int r, int c) const { return isValidRow(r) && isValidCol(c); }
  bool getAllowInsert() const { return allowInsert; }
  JWindow *cellWin() const { return cellWindow; }
  JWindow *titleWin() const { return titleWindow; }
  JWindow *entryWin() const { return entryWindow; }
  JWindow *cornerWin() const { return cornerWindow; }
  JScrollBar *vertBar() const { return vertScrollBar; }
  JScrollBar *horzBar() const { return horzScrollBar; }
  JTableCellEditor *getCellEditor() const { return cellEditor; }
  int getCellHeight() const { return cellHeight; }
  int getTitleHeight() const { return titleHeight; }
  int getEntryWidth() const { return entryWidth; }
  int getScrollOffset() const { return scrollOffset; }
  int getTotalWidth() const { return totalWidth; }
  HFONT getFont() const { return font; }

  void setFirstRow(int r);
  void setCurCell(int r, int c);
  void setCurRow(int r, bool show);
  void setCurCenterRow(int r);
  void clearCurRow() { currentRow = -1; }
  void clearSelection(bool redraw);
  void assureCellVisible(int r, int c);
  void assureRowVisible(int r) { assureCellVisible(r, 0); }
  void assureLastRowVisible() { assureCellVisible(numRows - 1, 0); }
  void assurePointVisible(JPOINT const &point);
  void enableSelectRect(bool on);

  // Geometry, in cell-window coordinates before sideways scrolling
  DCRect getCellRect(int r, int c) const;
  void pointToCell(JPOINT const &point, int &row, int &col) const;
  int XtoCellCol(int col, int x) const;

  // Cell contents, all through the owner's handlers
  JString getCellString(int r, int c);
  void setCellString(int r, int c, JString const &text);
  void notifyChange(JString const &text);

  // Drawing
  void draw();
  void drawRow(int r);
  void drawCol(int c);
  void drawCell(int r, int c);
  void drawTitle(bool clear);
  void drawEntryTitle();
  void drawEntryWin(int top, int bottom);
  void drawShadow(int r, int c, short style);
  void setBackground(JDevContext &dc, int r, int c, COLORREF colour);
  using JWindow::setBackground;

  // Input handlers (registered by the table itself)
  void mouseHandler(JWindow *window, MouseEvent *event);
  void titleMouseHandler(JWindow *window, MouseEvent *event);
  void cellMouseHandler(JWindow *window, MouseEvent *event);
  void keyboardHandler(JWindow *window, KeyboardEvent *event);
  void cellTimerHandler(JTimer *timer);
  void titleTimerHandler(JTimer *timer);
  void scrollBarHandler(JWindow *window, ScrollBarEvent *event);
  void exposeHandler(JWindow *window, ExposeEvent *event);
  void resizeHandler(JWindow *window, ResizeEvent *event);

  // Editing
  void setEditCell(int r, int c);
  void setEditRow(int r);
  void incEditCol(int step);
  void deleteCellEditor();
  bool autoInsertRow(UINT msg, WPARAM wParam, LPARAM lParam);

  // Printing of the displayed columns as a paged report (in the printing sources).
  void print(JPrintDC &dc, JTablePrintArg &printArgs);
  void printCopy(JPrintDC &dc, JTablePrintArg &printArgs);

  // Offers a table event to the table's handlers; the number that took it.
  int sendEvent(Event &event);

  // The one held press that repeats in the whole process, and its timer.
  static JTimer &timer;
  static MouseEvent rep_event;
  static bool isRepeating() { return rep_event.window != nullptr; }

  friend TAVIK_API JTableWin *MakeTableWin(JWindow *parent, JArgList *args);

protected:
  JTableWin();

  void makeChildren();
  void configCols();
  void setVertBarLimits();
  void paintCells(JDevContext &dc, JRECT const &rect);
  void paintCell(JDevContext &dc, JRECT const &clip, int row, int col);

private:
  // The last row the editor may stand on: the insert row only when insertion is allowed.
  int lastEditRow() const { return allowInsert ? numRows : numRows - 1; }
  void makeCurrent(int r, int c);
  void scrollToRow(int first);
  void sendMouseEvent(MouseEvent *event, int r, int c);
  void editCellMouse(MouseEvent *event, int r, int c);
  void buttonCellMouse(MouseEvent *event, int r, int c);
  void selectCellMouse(MouseEvent *event, int r, int c);
  void viewCellMouse(MouseEvent *event, int r, int c);
  void sendCellEvent(TableWinCellEvent &event);
  void startRepeat(MouseEvent *event, bool title);
  void stopRepeat();
  bool ownsRepeat() const;
  void insertRowAtCurrent(bool reopenEditor);
  void deleteCurrentRow(bool reopenEditor);
  void moveSelectRow(int step);
  void fillRowsBelow(JDevContext &dc);
  void drawCurrentFrame(JDevContext &dc);

  bool configuring;
  double lastWheelTime;
  JTableCellEditor *cellEditor;
  HFONT font;
  JWindow *cornerWindow;
  JWindow *entryWindow;
  JWindow *titleWindow;
  JWindow *cellWindow;
  JScrollBar *horzScrollBar;
  JScrollBar *vertScrollBar;
  int horzBarHeight;
  int vertBarWidth;
  int entryWidth;
  int entryCharWidth;
  int entryDigits;
  int entryBase;
  int titleHeight;
  int totalWidth;
  int cellAreaHeight;
  int cellHeight;
  int scrollOffset;
  int titleShadowThick;
  bool titleDoubleClicks;
  COLORREF defaultForeground;
  COLORREF defaultBackground;
  COLORREF lineColor;
  TableMode tableMode;
  int colAlign;
  bool highlightSelect;
  COLORREF highlightColor;
  int frameHalfWidth;
  bool allowInsert;
  int repeatDelay;
  int repeatInterval;
  int firstVisibleRow;
  int marginHeight;
  int numRows;
  int numDispRows;
  int numDispColumns;
  int numTitleRows;
  int previousRow;
  int previousCol;
  int currentRow;
  int currentCol;
  JArray<JTitleBox> titleBoxes;
  JArray<JTableCol> cols;
};

TAVIK_API JTableWin *MakeTableWin(JWindow *parent, JArgList *args);

// Handlers over an owner class T; each accepts only its own event class.
template <class T> class TableWinCellEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JTableWin *, TableWinCellEvent *, int row, int col);
  T *object;
  int id;
  Function function;

  TableWinCellEventHandler(T *o, Function f, int handlerId = 0) : object(o), id(handlerId), function(f) {}
  bool callHandler(JWindow *window, Event *event) override {
    TableWinCellEvent *e = ExactEvent<TableWinCellEvent>(event);
    if (!e) return false;
    e->id = id;
    (object->*function)(static_cast<JTableWin *>(window), e, e->row, e->col);
    return true;
  }
};

template <class T> class TableWinMouseEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JTableWin *, MouseEvent *, int row, int col);
  T *object;
  int id;
  Function function;

  TableWinMouseEventHandler(T *o, Function f, int handlerId = 0) : object(o), id(handlerId), function(f) {}
  bool callHandler(JWindow *window, Event *event) override {
    TableWinMouseEvent *e = ExactEvent<TableWinMouseEvent>(event);
    if (!e) return false;
    if (e->mouseEvent) e->mouseEvent->id = id;
    (object->*function)(static_cast<JTableWin *>(window), e->mouseEvent, e->row, e->col);
    return true;
  }
};

template <class T> class TableWinTitleEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JTableWin *, MouseEvent *, int col);
  T *object;
  Function function;

  TableWinTitleEventHandler(T *o, Function f) : object(o), function(f) {}
  bool callHandler(JWindow *window, Event *event) override {
    TableWinTitleEvent *e = ExactEvent<TableWinTitleEvent>(event);
    if (!e) return false;
    (object->*function)(static_cast<JTableWin *>(window), e->mouseEvent, e->col);
    return true;
  }
};

template <class T> class TableWinKeyEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JTableWin *, KeyboardEvent *, int row, int col);
  T *object;
  Function function;

  TableWinKeyEventHandler(T *o, Function f) : object(o), function(f) {}
  bool callHandler(JWindow *window, Event *event) override {
    TableWinKeyEvent *e = ExactEvent<TableWinKeyEvent>(event);
    if (!e) return false;
    (object->*function)(static_cast<JTableWin *>(window), e->keyEvent, e->row, e->col);
    return true;
  }
};

// A cell-event handler bound to a free function.
class TAVIK_API TableWinCellEventProc : public EventHandler {
public:
  typedef void (*Function)(JTableWin *, TableWinCellEvent *, int row, int col);
  Function function;
  explicit TableWinCellEventProc(Function f) : function(f) {}
  bool callHandler(JWindow *window, Event *event) override;
};

// Makes the procedure handler, tells the table and appends it; the table owns it.
TAVIK_API EventHandler *AddEventHandler(JTableWin *table, TableWinCellEventProc::Function f);
