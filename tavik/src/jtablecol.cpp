// The plain records of the table window: columns, title boxes and the table events.
#include <tavik/jtablewin.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>

namespace {
// Flags may come as bool or int: any set byte of the value counts.
bool FlagOf(JArgVal const &v) { return static_cast<int>(v) != 0; }
} // namespace

// The zeros for character size, left edge and pixel width mean not measured yet; LayoutColumns
// derives the last two from numChar and charWidth.
JTableCol::JTableCol()
    : foreground(TABLE_DEFAULT_COLOR), background(TABLE_DEFAULT_COLOR), space(1), charWidth(0), charHeight(0),
      align(1), numChar(0), leftEdge(0), pixelWidth(0), mode(TM_VIEW), shadowThick(0), shadowStyle(0),
      font(DEFAULT_FIXED_FONT), autoScroll(false), stripSpaces(true), insertDelete(false) {}

JTableCol::JTableCol(JString const &t) : JTableCol() { title = t; }

// Applies one attribute at a time, so the order of attributes matters where COL_BUTTON meets
// colours or shadow settings.
void JTableCol::setArg(int kind, JArgVal const &v) {
  switch (kind) {
  case COL_WIDTH: numChar = v; break;
  case COL_SPACE: space = v; break;
  case COL_ALIGN: align = v; break;
  case COL_BACKGROUND: background = static_cast<unsigned long>(v); break;
  case COL_FOREGROUND: foreground = static_cast<unsigned long>(v); break;
  case COL_MODE: mode = static_cast<TableMode>(static_cast<int>(v)); break;
  case COL_FONT: font = v; break;
  case COL_SHADOW_STYLE: shadowStyle = static_cast<short>(static_cast<int>(v)); break;
  case COL_SHADOW_THICK: shadowThick = static_cast<short>(static_cast<int>(v)); break;
  case COL_BUTTON:
    // Overwrites colours given earlier, while colours given later win. A shadow thickness set
    // before is kept: 3 stays 3, and only 0 becomes 1. Switching off removes just the thickness
    // and leaves colours and style as they are.
    if (FlagOf(v)) {
      background = BUTTON_FACE_COLOR;
      foreground = BUTTON_TEXT_COLOR;
      shadowStyle = 5;
      if (shadowThick == 0) shadowThick = 1;
    } else {
      shadowThick = 0;
    }
    break;
  case COL_AUTO_SCROLL: autoScroll = FlagOf(v); break;
  case COL_STRIP_SPACES: stripSpaces = FlagOf(v); break;
  case COL_INSERT_DELETE: insertDelete = FlagOf(v); break;
  default: break; // COL_END and unknown kinds
  }
}

// Colours, font, spacing, measured sizes and the three flags do not count, so columns that compare
// equal may still look or behave differently.
bool JTableCol::operator==(JTableCol const &c) const {
  return title == c.title && numChar == c.numChar && mode == c.mode && shadowStyle == c.shadowStyle &&
         shadowThick == c.shadowThick && align == c.align;
}

JTitleBox::JTitleBox() : JTitleBox(0, 0) {}

// Starts as a box of one cell; MergeTitleBoxes extends the last row and column, and
// PlaceTitleBoxes sets the rectangle that draw needs.
JTitleBox::JTitleBox(int row, int col)
    : shadowThick(1), shadowStyle(5), firstRow(row), lastRow(row), firstCol(col), lastCol(col) {}

void JTitleBox::draw(JWindow *, JDevContext &dc) {
  if (shadowThick > 0) dc.drawShadow(rect, static_cast<short>(shadowStyle), shadowThick);
  // The point is the middle of the box. How the text lies around it depends on the alignment set
  // in the device context, which is not changed here.
  dc.textOut(rect.x + rect.width / 2, rect.y + rect.height / 2, text);
}

// Rectangle and shadow are left out, so a box that only moved or changed its size still counts as
// the same.
bool JTitleBox::operator==(JTitleBox const &b) const {
  return text == b.text && firstRow == b.firstRow && lastRow == b.lastRow && firstCol == b.firstCol &&
         lastCol == b.lastCol;
}

TableWinCellEvent::TableWinCellEvent(int k, int r, int c)
    : Event(k), row(r), col(c), foreground(0), background(0xFFFFFF), shadowThick(0), shadowStyle(5) {}

// The text is stored before stripping, so the caller's string keeps its spaces.
TableWinCellEvent::TableWinCellEvent(JString const &t, int r, int c, bool strip)
    : TableWinCellEvent(SET_TEXT, r, c) {
  text = t;
  if (strip) text.stripSpaces();
}

void TableWinCellEvent::Set(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
}

// Without a mouse event the kind is 0. The column is checked before its mode is asked for, because
// a click can lie outside the columns; such a click counts as view mode.
TableWinMouseEvent::TableWinMouseEvent(JTableWin *table, MouseEvent *m, int r, int c)
    : Event(m ? m->kind : 0, table), mode(table && table->isValidCol(c) ? table->getMode(c) : TM_VIEW), row(r),
      col(c), mouseEvent(m) {}

TableWinTitleEvent::TableWinTitleEvent(JTableWin *table, MouseEvent *m, int c)
    : Event(m ? m->kind : 0, table), mode(table && table->isValidCol(c) ? table->getMode(c) : TM_VIEW), col(c),
      mouseEvent(m) {}

TableWinKeyEvent::TableWinKeyEvent(KeyboardEvent *k, int r, int c)
    : Event(k ? k->kind : 0, k ? k->window : nullptr), row(r), col(c), keyEvent(k) {}

// False tells the caller that the event was of another type and the function did not run.
bool TableWinCellEventProc::callHandler(JWindow *window, Event *event) {
  TableWinCellEvent *e = ExactEvent<TableWinCellEvent>(event);
  if (!e) return false;
  function(static_cast<JTableWin *>(window), e, e->row, e->col);
  return true;
}

// Accepting only a JTableWin is what makes the cast in callHandler valid.
EventHandler *AddEventHandler(JTableWin *table, TableWinCellEventProc::Function f) {
  return table->_addEventHandler(new TableWinCellEventProc(f));
}
