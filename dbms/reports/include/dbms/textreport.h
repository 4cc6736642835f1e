// TextReport: the read-only viewer of another system's text report in the
// report conversion: the file's non-empty lines in a fixed-pitch character
// grid with line numbers, a title row naming the report fields at their
// columns, the fields' columns coloured, both scroll bars, and one cursor line
// moved by the mouse and the Up and Down keys. Every change of the cursor line
// or the first line shown reaches the owner as a TextReportEvent; the owner
// moves the viewer with setFirstLine and setCurLine.
//
// The grid of one drawing, the line under a row and the cursor's moves are
// plain arithmetic (TextGrid, TextCursor) that needs no window.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jform.h>
#include <vector>

class JDevContext;
class JScrollBar;
class ScrollBarEvent;

// Window attribute of dbms (bool): colour the fields' columns.
extern int WA_TEXT_REPORT_MODE;

// A field named in the title row and coloured in the text; columns count from
// 0 at a line's first character, both ends included.
struct TextReportField {
  JString label;
  int firstCol;
  int lastCol;
  COLORREF color;
};

// A blank cell is a space in black on white.
struct TextCell {
  wchar_t ch;
  COLORREF textColor;
  COLORREF backColor;
};

// What one drawing of the grid shows.
struct TextGridView {
  int numLabelCols = 5;  // the line-number area
  int numTitleRows = 1;
  int numDispLines = 10; // text rows
  int numChars = 10;     // text columns
  int firstLine = 0;
  int firstColumn = 0;
  bool textReportMode = true;
  COLORREF titleBack = RGB(192, 192, 192); // the button face
};

COLORREF const TEXT_REPORT_GREY = RGB(128, 128, 128);

// The cells of one drawing: the title row with the fields' labels, then for
// each text row its number ("*" on the row after the last line, whose text
// area is grey) and the visible characters of its line, the fields' columns
// coloured when the view asks for it. Only the visible lines are touched, and
// nothing is written outside numRows x numCols.
class TextGrid {
public:
  TextGrid() : numRows(0), numCols(0) {}
  void build(JArray<JString> const &lines, JArray<TextReportField> const &fields, TextGridView const &view);

  int rows() const { return numRows; }
  int cols() const { return numCols; }
  TextCell const &cell(int row, int col) const { return cells[static_cast<size_t>(row) * numCols + col]; }
  // The characters of a row, for tests and dumps.
  JString rowText(int row) const;

private:
  void putText(int row, int col, COLORREF text, COLORREF back, JString const &s);
  TextCell &at(int row, int col) { return cells[static_cast<size_t>(row) * numCols + col]; }
  bool inside(int row, int col) const { return row >= 0 && row < numRows && col >= 0 && col < numCols; }

  int numRows, numCols;
  std::vector<TextCell> cells;
};

// Draws every cell of the grid as one character in its cell (x = column x
// charWidth, y = row x charHeight) with its colours, in the font; runs of one
// colour pair go out in one call.
void PaintTextGrid(JDevContext &dc, TextGrid const &grid, HFONT font, int charWidth, int charHeight);

// The cursor line and the first line shown of a view of numLines rows (the
// lines and the "*" row) with numDispLines rows.
struct TextCursor {
  int numLines = 0;
  int numDispLines = 10;
  int firstLine = 0;
  int curLine = -1;

  // Moves the cursor; false (nothing changes) for a line outside 0 ..
  // numLines - 1 or the cursor's own. With makeVisible the first line follows
  // so that the cursor is shown.
  bool setCurLine(int line, bool makeVisible);
  // The first line the view may show for a requested one: 0 to numLines - numDispLines.
  int limitFirstLine(int line) const;
  // The line under a grid row (row 0 the title row), limited to the lines.
  int lineAtRow(int gridRow) const;
};

// The notice of a change of the cursor line or the first line shown.
class TextReportEvent : public Event {
public:
  int line;        // the cursor line
  int column;      // always -1
  int curLine;
  int firstLine;
  int firstColumn;
  TextReportEvent(JWindow *w, int line, int column, int curLine, int firstLine, int firstColumn)
      : Event(0, w), line(line), column(column), curLine(curLine), firstLine(firstLine), firstColumn(firstColumn) {}
};

template <class T> class TextReportEventHandler : public EventHandler {
public:
  typedef void (T::*Function)(JWindow *, TextReportEvent *, int line, int column);
  T *object;
  Function function;
  int id;

  TextReportEventHandler(T *o, Function f, int handlerId = 0) : object(o), function(f), id(handlerId) {}
  bool callHandler(JWindow *window, Event *event) override {
    TextReportEvent *e = ExactEvent<TextReportEvent>(event);
    if (!e) return false;
    e->id = id;
    (object->*function)(window, e, e->line, e->column);
    return true;
  }
};

// Reads the non-empty lines of a text file (bytes as Latin-1; a carriage
// return or a zero byte ends a line's text) and appends them; a failure
// throws TavikException with the lines read before it appended.
void ReadTextReportLines(JString const &path, JArray<JString> &lines);

class TextReport : public JForm {
public:
  TextReport();
  ~TextReport() override;
  void setFocus() override;
  void setValues(JArgList *list) override;
  void configure(bool force) override;

  // Builds the windows; the sizes of the attributes take effect here.
  void build();

  // Reads the text; a failure shows (3, 1102) "Could not load text report."
  // and keeps what was read, without refreshing the view.
  void load(JString const &path);
  JArray<JString> getLines() const { return lines; }
  JArray<JString> const &textLines() const { return lines; }
  void clearFields() { fields.clear(); }
  void addField(JString const &label, int firstCol, int lastCol, COLORREF color);
  void setTextReportMode(bool on, bool redraw);
  void setFirstLine(int line);
  void setCurLine(int line, bool redraw, bool makeVisible);
  // Rebuilds the grid, paints it and tells the handlers of a new cursor or first line.
  void redraw();

  int getFirstLine() const { return cursor.firstLine; }
  int getFirstColumn() const { return firstColumn; }
  int getCurLine() const { return cursor.curLine; }
  int getNumLines() const { return cursor.numLines; }
  int getMaxColumns() const { return maxColumns; }
  int getCharWidth() const { return charWidth; }
  int getCharHeight() const { return charHeight; }
  int getNumDispLines() const { return numDispLines; }
  int getNumChars() const { return numChars; }
  bool getTextReportMode() const { return textReportMode; }
  TextGrid const &getGrid() const { return grid; }
  JWindow *getTextWin() const { return textWin; }
  JScrollBar *getVertBar() const { return vScroll; }
  JScrollBar *getHorzBar() const { return hScroll; }

  void exposeHandler(JWindow *w, ExposeEvent *e);
  void mouseHandler(JWindow *w, MouseEvent *e);
  void keyHandler(JWindow *w, KeyboardEvent *e);
  void scrollHandler(JWindow *w, ScrollBarEvent *e);

  // The last pair (first line, cursor line) any viewer announced; -1 at start.
  static int last_first_line, last_cur_line;

  friend TextReport *MakeTextReport(JWindow *parent, JArgList *list);

private:
  void updateText();
  void paint();
  TextGridView view() const;

  JScrollBar *vScroll;
  JScrollBar *hScroll;
  JWindow *textWin;
  HFONT font;
  JArray<TextReportField> fields;
  JArray<JString> lines;
  TextGrid grid;
  TextCursor cursor;
  int charWidth, charHeight;
  int firstColumn;
  int curColumn;
  int maxColumns;
  int numChars;
  int numLabelCols;
  int numDispLines;
  int numTitleRows;
  int numRows;
  int numCols;
  bool vertScroll;
  bool horzScroll;
  bool textReportMode;
};

// Makes the viewer on the parent with the attributes (WA_HORZ_SCROLL,
// WA_VERT_SCROLL, WA_NUM_CHAR, WA_NUM_LINE, WA_FONT, WA_TEXT_REPORT_MODE and
// the window's own) and builds its windows.
TextReport *MakeTextReport(JWindow *parent, JArgList *list);
