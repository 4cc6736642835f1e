// The table window: its state and attributes, children and layout, painting,
// rows and the current cell, and the drawing requests. Input and editing are in
// jtablewininput.cpp.
#include <tavik/jtablewin.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <tavik/jmemory.h>
#include <tavik/jtablecelleditor.h>
#include <tavik/jtablelayout.h>
#include "tablebars.h"
#include <algorithm>

// One timer serves all tables, so its handler may belong to another table.
JTimer &JTableWin::timer = TableWinClassTimer;
MouseEvent JTableWin::rep_event;

namespace {
void MeasureA(JDevInfo &dc, HFONT font, int &w, int &h) {
  dc.setFont(font);
  dc.stringExtent(L"A", &w, &h);
}

// Rectangles that only touch do not meet: a cell ending at x 10 misses a clip starting at 10.
bool Meets(DCRect const &a, JRECT const &b) {
  return a.x < b.right && b.left < a.x + a.width && a.y < b.bottom && b.top < a.y + a.height;
}

// Draws through the context that BeginPaint gave, so that only the invalid
// parts of the window are drawn and asked for.
class PaintContext : public JDevContext {
public:
  PaintContext(JWindow *w, HDC paint) : JDevContext(paint) {
    if (paint) w->setCoord(paint);
  }
};
} // namespace

// vertBarWidth and horzBarHeight start as yes/no flags, and makeChildren turns them into pixel
// sizes. A cellHeight of 0 makes init measure the font, and -1 in the row and column fields means
// there is none.
JTableWin::JTableWin()
    : configuring(false), lastWheelTime(get_time()), cellEditor(nullptr), font(DEFAULT_FIXED_FONT),
      cornerWindow(nullptr), entryWindow(nullptr), titleWindow(nullptr), cellWindow(nullptr), horzScrollBar(nullptr),
      vertScrollBar(nullptr), horzBarHeight(0), vertBarWidth(1), entryWidth(0), entryCharWidth(0), entryDigits(0),
      entryBase(1), titleHeight(0), totalWidth(0), cellAreaHeight(0), cellHeight(0), scrollOffset(0),
      titleShadowThick(1), titleDoubleClicks(false), defaultForeground(0), defaultBackground(0xFFFFFF),
      lineColor(BUTTON_FACE_COLOR), tableMode(TM_VIEW), colAlign(1), highlightSelect(false),
      highlightColor(0x0000FF), frameHalfWidth(1), allowInsert(false), repeatDelay(500), repeatInterval(30),
      firstVisibleRow(0), marginHeight(2), numRows(0), numDispRows(20), numDispColumns(0), numTitleRows(1),
      previousRow(-1), previousCol(-1), currentRow(-1), currentCol(-1) {}

JTableWin::~JTableWin() {
  // The shared timer must not call a table that is gone.
  if (ownsRepeat()) stopRepeat();
  // The cast gives null when there is no handler or one of another type; a handler for another
  // table is left running.
  if (auto *h = dynamic_cast<TimerEventHandler<JTableWin> *>(timer.getHandler()))
    if (h->object == this) {
      timer.stop();
      timer.setHandler(nullptr);
    }
  // The member is cleared before the delete, so code that the editor's destruction calls back into
  // finds no editor.
  JTableCellEditor *editor = cellEditor;
  cellEditor = nullptr;
  delete editor;
  // The windows are not deleted here. With null pointers, late drawing requests such as draw and
  // drawRow return without doing anything.
  cornerWindow = entryWindow = titleWindow = cellWindow = nullptr;
  horzScrollBar = vertScrollBar = nullptr;
  cols.clear();
  titleBoxes.clear();
}

JTableWin *MakeTableWin(JWindow *parent, JArgList *args) {
  JTableWin *t = new JTableWin();
  t->init(parent, args);
  return t;
}

void JTableWin::setValues(JArgList *list) {
  JWindow::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int id = list->attr(i);
    JArgVal const &v = list->val(i);
    if (id == WA_NUM_DISP_ROW) numDispRows = v;
    else if (id == WA_NUM_DISP_COL) numDispColumns = v;
    else if (id == WA_SHOW_ENTRY) entryDigits = EntryDigits(v);
    else if (id == WA_ENTRY_BASE) entryBase = v;
    else if (id == WA_VERTICAL_SCROLLBAR) vertBarWidth = static_cast<bool>(v) ? 1 : 0;
    else if (id == WA_HORIZONTAL_SCROLLBAR) horzBarHeight = static_cast<bool>(v) ? 1 : 0;
    else if (id == WA_ALLOW_INSERT) allowInsert = v;
    else if (id == WA_TABLE_MODE) {
      tableMode = static_cast<TableMode>(static_cast<int>(v));
      // This also sets marginHeight to 3 and turns highlighting on, so WA_MARGIN_HEIGHT and
      // WA_HIGHLIGHT_SELECT override it only when they come later in the list.
      if (tableMode == TM_SELECT) enableSelectRect(true);
    } else if (id == WA_COL_ALIGN) colAlign = v;
    else if (id == WA_CELL_HEIGHT) cellHeight = v;
    else if (id == WA_LINE_COLOR) lineColor = static_cast<unsigned long>(v);
    else if (id == WA_HIGHLIGHT_SELECT) highlightSelect = v;
    else if (id == WA_MARGIN_HEIGHT) marginHeight = v;
    else if (id == WA_FONT) font = v;
    else if (id == WA_TITLE_SHADOW_THICK) titleShadowThick = v;
    else if (id == WA_TITLE_DOUBLE_CLICKS) titleDoubleClicks = v;
  }
}

void JTableWin::init(JWindow *parent, JArgList *list) {
  JWindow::init(parent, list);
  // A resize that arrives before makeChildren has run does nothing, because configure returns
  // while cellWindow is null.
  addEventHandler(new ResizeEventHandler<JTableWin>(this, &JTableWin::resizeHandler));
  if (cellHeight <= 0) {
    JWinDC dc(this);
    int w = 0, h = 0;
    if (dc.getHDC()) MeasureA(dc, font, w, h);
    // The margin counts above and below the text: a font height of 16 with marginHeight 2 gives
    // rows of 20.
    cellHeight = h + 2 * marginHeight;
  }
  if (cellHeight <= 0) cellHeight = 1; // rows are counted by it
  makeChildren();
}

void JTableWin::resizeHandler(JWindow *, ResizeEvent *) { configure(false); }

void JTableWin::makeChildren() {
  int const buttons = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  int const pressRelease = Event::MOUSE_PRESS | Event::MOUSE_RELEASE;
  addEventHandler(new MouseEventHandler<JTableWin>(this, &JTableWin::mouseHandler, pressRelease | buttons));
  addEventHandler(new ExposeEventHandler<JTableWin>(this, &JTableWin::exposeHandler));

  JArgList raised;
  raised.add(WA_SHADOW_STYLE, 5);
  cornerWindow = MakeWindow(this, &raised);
  entryWindow = MakeWindow(this, nullptr);
  titleWindow = MakeWindow(this, nullptr);
  cellWindow = MakeWindow(this, nullptr);
  // One handler serves the four children and the table itself; exposeHandler tells them apart by
  // the window pointer.
  for (JWindow *w : {cornerWindow, entryWindow, titleWindow, cellWindow})
    w->addEventHandler(new ExposeEventHandler<JTableWin>(this, &JTableWin::exposeHandler));

  titleWindow->enableDoubleClicks(titleDoubleClicks);
  titleWindow->addEventHandler(new MouseEventHandler<JTableWin>(
      this, &JTableWin::titleMouseHandler, pressRelease | Event::MOUSE_DOUBLE | buttons));

  // This looks at the table's mode at creation; enableDoubleClicks changes the setting afterwards.
  cellWindow->enableDoubleClicks(tableMode == TM_SELECT);
  cellWindow->addEventHandler(new MouseEventHandler<JTableWin>(
      this, &JTableWin::cellMouseHandler,
      pressRelease | Event::MOUSE_DRAG | Event::MOUSE_DOUBLE | buttons | Event::MOUSE_WHEEL));
  cellWindow->addEventHandler(new KeyboardEventHandler<JTableWin>(
      this, &JTableWin::keyboardHandler,
      Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT));

  // Until here vertBarWidth only says whether a bar is wanted. It becomes the system's bar width,
  // or 0 if no bar could be made, so that the layout reserves no space for a missing one. The
  // horizontal bar works the same way.
  if (vertBarWidth) {
    vertScrollBar = MakeTableBar(this, true);
    if (vertScrollBar) {
      // The limits are set before the handler is attached, so this first change does not reach the
      // table through it.
      setVertBarLimits();
      AddTableBarHandler(vertScrollBar, this);
      vertBarWidth = GetSystemMetrics(SM_CXVSCROLL);
    } else {
      vertBarWidth = 0;
    }
  }
  if (horzBarHeight) {
    horzScrollBar = MakeTableBar(this, false);
    if (horzScrollBar) {
      AddTableBarHandler(horzScrollBar, this);
      horzBarHeight = GetSystemMetrics(SM_CYHSCROLL);
    } else {
      horzBarHeight = 0;
    }
  }
  if (getAddToTabGroup()) addToTabGroup(this);
}

void JTableWin::setVertBarLimits() {
  if (!vertScrollBar) return;
  // The top value is a row index: 25 rows give 0 to 24, or 0 to 25 when the insert row can be
  // scrolled to as well.
  SetTableBarRange(vertScrollBar, 0, allowInsert ? numRows : numRows - 1);
  SetTableBarPage(vertScrollBar, numDispRows);
}

// ---------------------------------------------------------------- columns

int JTableWin::addCol(JString const &title, int k1, JArgVal v1, int k2, JArgVal v2, int k3, JArgVal v3, int k4,
                      JArgVal v4, int k5, JArgVal v5, int k6, JArgVal v6, int k7, JArgVal v7) {
  // The new column starts with the table's mode, alignment and font, which the kind/value pairs
  // may then override. Nothing is laid out here; configCols does that. The result is the new
  // column's index.
  JTableCol c(title);
  c.mode = tableMode;
  c.align = colAlign;
  c.font = font;
  int const kinds[7] = {k1, k2, k3, k4, k5, k6, k7};
  JArgVal const values[7] = {v1, v2, v3, v4, v5, v6, v7};
  for (int i = 0; i < 7; ++i) c.setArg(kinds[i], values[i]);
  // Resolved after the arguments, so a column that still holds the marker value takes the table's
  // colour at this moment. Later changes to the defaults do not reach it.
  if (c.foreground == TABLE_DEFAULT_COLOR) c.foreground = defaultForeground;
  if (c.background == TABLE_DEFAULT_COLOR) c.background = defaultBackground;
  // A column without a width becomes as wide as its title, counted in characters.
  if (c.numChar == 0) c.numChar = title.length();
  if (c.mode == TM_SELECT) enableSelectRect(true);
  cols.add(c);
  return cols.count - 1;
}

void JTableWin::clearCols() {
  cols.clear();
  titleBoxes.clear();
  numDispColumns = 0;
}

void JTableWin::setTitle(int col, JString const &text, bool redraw) {
  if (!isValidCol(col)) return;
  cols[col].title = text;
  // All columns are laid out again, because one title can change the number of title rows and the
  // merged boxes. The child windows are not moved; configure does that.
  configCols();
  if (redraw) drawTitle(true);
}

// A last of -1 means through the last column, and indexes outside the table are skipped: with 4
// columns, first 2 and last -1 changes columns 2 and 3. Nothing is redrawn.
void JTableWin::setMode(TableMode mode, int first, int last) {
  if (last == -1) last = cols.count - 1;
  if (last < first) return;
  for (int c = std::max(first, 0); c <= last && c < cols.count; ++c) cols[c].mode = mode;
}

int JTableWin::numDispCol() const { return DisplayedColumns(numDispColumns, cols.count); }

// ---------------------------------------------------------------- layout

void JTableWin::configCols() {
  titleBoxes.clear();
  // The order matters from here on: the row count feeds the merged boxes and the title height, the
  // fonts are measured before LayoutColumns, and right() and PlaceTitleBoxes use the columns once
  // they are laid out.
  numTitleRows = TitleRowCount(cols);
  titleBoxes = MergeTitleBoxes(cols, numTitleRows, static_cast<short>(titleShadowThick));
  JDisplayInfo display;
  for (int i = 0; i < cols.count; ++i) MeasureA(display, cols[i].font, cols[i].charWidth, cols[i].charHeight);
  LayoutColumns(cols);
  totalWidth = cols.count ? cols[cols.count - 1].right() : 0;
  titleHeight = TitleHeight(cellHeight, numTitleRows, cols.count);
  // This height follows from the wanted number of rows. When the client area already has a height,
  // configure replaces it and derives the rows from the height instead.
  cellAreaHeight = cellHeight * numDispRows;
  PlaceTitleBoxes(titleBoxes, cols, cellHeight);
}

void JTableWin::configure(bool) {
  // resizeClient below can bring a resize event back into this method; the flag stops that inner
  // call.
  if (configuring || !cellWindow) return;
  configuring = true;
  // The title height and total width worked out here are needed by the calculations below.
  configCols();
  scrollOffset = 0;
  if (horzScrollBar) SetTableBarValue(horzScrollBar, 0, false);
  int charWidth = 0, charHeight = 0;
  {
    JDisplayInfo display;
    MeasureA(display, font, charWidth, charHeight);
  }
  if (clientHeight > 0) {
    // What the title and horizontal bar leave over: a client height of 300 with a title of 40 and
    // a bar of 17 leaves 243. At least one row is counted even when nothing is left.
    cellAreaHeight = std::max(clientHeight - titleHeight - horzBarHeight, 0);
    numDispRows = std::max(RowsCovering(cellAreaHeight, cellHeight), 1);
  }
  entryCharWidth = charWidth;
  entryWidth = EntryWidth(entryDigits, charWidth);
  int pageWidth =
      std::max(PageWidth(cols, numDispCol(), totalWidth, clientWidth, vertBarWidth, entryWidth), 0);
  TableLayout l = LayoutTable({entryWidth, titleHeight, cellAreaHeight, pageWidth, vertBarWidth, horzBarHeight});
  {
    // The inner block ends the life of the batch before the table itself is resized below.
    JDeferPos batch(this);
    auto place = [&](JWindow *w, DCRect const &r) { batch.move(w, r.x, r.y, r.width, r.height); };
    place(cornerWindow, l.corner);
    place(entryWindow, l.entry);
    place(titleWindow, l.title);
    place(cellWindow, l.cells);
    place(TableBarWindow(horzScrollBar), l.horzBar);
    place(TableBarWindow(vertScrollBar), l.vertBar);
  }
  if (l.clientWidth != clientWidth || l.clientHeight != clientHeight) resizeClient(l.clientWidth, l.clientHeight);
  if (horzScrollBar) {
    // The horizontal bar counts pixels, not columns.
    SetTableBarRange(horzScrollBar, 0, totalWidth - 1);
    SetTableBarPage(horzScrollBar, pageWidth);
  }
  setVertBarLimits();
  if (cellEditor && isValidCol(currentCol)) {
    // The sideways offset went back to 0: the editor follows its cell.
    DCRect cell = getCellRect(currentRow, currentCol);
    cellEditor->move(cell.x, cell.y, cell.width, cell.height);
  }
  for (JWindow *w : {static_cast<JWindow *>(this), cornerWindow, entryWindow, titleWindow, cellWindow})
    w->invalidate();
  configuring = false;
}

// ---------------------------------------------------------------- painting

void JTableWin::exposeHandler(JWindow *window, ExposeEvent *event) {
  // Only the cell window is painted through the event's own context; the other branches open a
  // context of their own.
  if (window == titleWindow) {
    drawTitle(false);
  } else if (window == cellWindow) {
    PaintContext dc(cellWindow, event->paint.hdc);
    paintCells(dc, event->rect);
  } else if (window == cornerWindow) {
    drawEntryTitle();
  } else if (window == entryWindow) {
    drawEntryWin(event->rect.top, event->rect.bottom);
  } else if (window == this && allowInsert && vertScrollBar) {
    // The button above the vertical bar that appends a row.
    JWinDC dc(this);
    dc.setFont(font);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(getForeground());
    dc.setAlign(0, 0);
    // Centred over the bar: a table 400 wide with a bar of 17 puts the star at x 392.
    dc.textOut(width() - vertBarWidth / 2, titleHeight / 2, JString("*"));
  }
}

void JTableWin::paintCells(JDevContext &dc, JRECT const &rect) {
  int last = getLastDrawRow();
  for (int row = firstVisibleRow; row < last; ++row)
    for (int col = 0; col < cols.count; ++col) paintCell(dc, rect, row, col);
  // The frame comes last because it reaches beyond its cell, and painting neighbouring cells
  // afterwards would cut into it.
  fillRowsBelow(dc);
  drawCurrentFrame(dc);
}

void JTableWin::fillRowsBelow(JDevContext &dc) {
  // paintCell leaves the origin shifted by scrollOffset, while this fill is in plain window
  // coordinates.
  dc.setWindowOrg(0, 0);
  dc.clearClipRect();
  // With rows 2 to 4 drawn at a height of 20, the fill starts at 60.
  int top = (getLastDrawRow() - firstVisibleRow) * cellHeight;
  int bottom = cellWindow->height();
  if (top >= bottom) return;
  COLORREF below = allowInsert ? 0x808080 : cellWindow->getBackground();
  dc.fillRect(DCRect(0, top, cellWindow->width(), bottom - top), below);
}

void JTableWin::drawCurrentFrame(JDevContext &dc) {
  dc.setWindowOrg(scrollOffset, 0);
  dc.clearClipRect();
  // The pen covers frameHalfWidth pixels on each side of the line, so 1 gives a pen of 3.
  int penWidth = 2 * frameHalfWidth + 1;
  // The editor's frame takes precedence over the row highlight. Only currentRow >= 0 is asked, as
  // the editor may stand on the insert row.
  if (cellEditor && currentRow >= 0 && isValidCol(currentCol)) {
    dc.setPen(RGB(0, 0, 0), PS_SOLID, penWidth);
    dc.drawRect(getCellRect(currentRow, currentCol));
  } else if (highlightSelect && isValidRow(currentRow)) {
    DCRect frame;
    if (!HighlightRect(cols, currentRow, firstVisibleRow, cellHeight, frameHalfWidth, frame)) return;
    dc.setPen(highlightColor, PS_SOLID, penWidth);
    dc.drawRect(frame);
  }
}

void JTableWin::paintCell(JDevContext &dc, JRECT const &clip, int row, int col) {
  // A row equal to numRows is let through, because it is the insert row.
  if (!isValidCol(col) || row < 0 || row > numRows) return;
  JTableCol const &c = cols[col];
  DCRect cell = getCellRect(row, col);
  JRECT exposed = clip;
  // Cell rectangles count x from the start of the first column, the clip from the window's edge.
  // With scrollOffset 100, an exposed 0 to 200 becomes 100 to 300.
  exposed.offset(scrollOffset, 0);
  // The owner is not asked for cells out of sight: outside the exposed
  // rectangle, or in a gap between the exposed parts.
  if (!Meets(cell, exposed)) return;
  dc.setWindowOrg(scrollOffset, 0);
  if (!dc.rectVisible(cell.corners())) return;

  // The clip rectangle is given in window pixels, so scrollOffset is taken off, while the drawing
  // calls rely on the shifted origin.
  dc.setClipRect(DCRect(cell.x - scrollOffset, cell.y, cell.width, cell.height));
  dc.setFont(c.font);

  TableWinCellEvent e(TableWinCellEvent::GET_TEXT, row, col);
  // The column's looks are only a starting point: a handler may change them for this cell, and the
  // code below draws with what the event holds afterwards.
  e.foreground = c.foreground;
  e.background = c.background;
  e.shadowThick = c.shadowThick;
  e.shadowStyle = c.shadowStyle;
  bool real = row < numRows;
  if (real) {
    // The insert row has no data behind it, so the owner is not asked about it.
    sendCellEvent(e);
  } else if (col == 0 && entryDigits == 0) {
    // Without an entry column the insert row shows its mark in the first cell.
    e.shadowThick = 1;
    e.shadowStyle = 5;
    e.background = 0xC0C0C0;
    e.text = "*";
  }

  DCRect inner = cell;
  if (e.shadowThick > 0) {
    dc.drawShadow(cell, e.shadowStyle, e.shadowThick);
    // A shadow of 2 around a 100 by 20 cell at (10, 40) leaves 96 by 16 at (12, 42).
    inner = DCRect(cell.x + e.shadowThick, cell.y + e.shadowThick, cell.width - 2 * e.shadowThick,
                   cell.height - 2 * e.shadowThick);
  }
  bool underEditor = c.mode == TM_EDIT && row == currentRow && col == currentCol && cellEditor;
  if (underEditor && real) {
    dc.clearClipRect();
    return; // the editor covers it
  }
  dc.fillRect(inner, e.background);
  if (e.text.notNull()) {
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(real ? e.foreground : RGB(0, 0, 0));
    // The insert mark is centred and black whatever the column asks for.
    dc.setAlign(real ? c.align : 0, 0);
    int inset = c.charWidth / 2;
    dc.textOut(DCRect(inner.x + inset, inner.y, inner.width - 2 * inset, inner.height), e.text);
  }
  // The clip must go before the grid lines, since the left one lies one pixel outside the cell.
  dc.clearClipRect();
  // A shadow already marks the cell's edges, so such a cell gets no grid lines.
  if (e.shadowThick != 0 || underEditor) return;

  int top = (row - firstVisibleRow) * cellHeight;
  int bottom = top + cellHeight - 1;
  int left = c.left(), right = c.left() + c.pixelWidth;
  dc.setPen(lineColor, PS_SOLID, 1);
  // The end coordinates are one too far because a GDI line leaves out its last pixel. For row 3
  // with firstVisibleRow 1 and height 20, top is 40 and bottom 59, and the side lines run from 40
  // to 60.
  dc.drawLine(left - 1, top, right + 1, top);
  dc.drawLine(left - 1, bottom, right + 1, bottom);
  dc.drawLine(left - 1, top, left - 1, bottom + 1);
  dc.drawLine(right, top, right, bottom + 1);
}

void JTableWin::drawTitle(bool clear) {
  if (!titleWindow) return;
  if (clear) titleWindow->clear();
  JWinDC dc(titleWindow);
  if (!dc.getHDC()) return;
  // The shifted origin makes the titles scroll sideways together with their columns.
  dc.setWindowOrg(scrollOffset, 0);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(getForeground());
  dc.setFont(font);
  dc.setAlign(0, 0);
  for (int i = 0; i < titleBoxes.count; ++i) titleBoxes[i].draw(titleWindow, dc);
}

void JTableWin::drawEntryTitle() {
  if (!cornerWindow || entryWidth <= 0) return;
  JWinDC dc(cornerWindow);
  if (!dc.getHDC()) return;
  dc.setFont(font);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(getForeground());
  dc.setAlign(0, 0);
  dc.textOut(cornerWindow->width() / 2, cornerWindow->height() / 2, JString("ENTRY"));
}

// top and bottom bound the exposed strip in window pixels, and rows wholly outside it are skipped.
// A box from 40 to 60 is left out when top is 60 or more, or bottom 40 or less.
void JTableWin::drawEntryWin(int top, int bottom) {
  if (!entryWindow || entryWidth <= 0) return;
  JWinDC dc(entryWindow);
  if (!dc.getHDC()) return;
  dc.setFont(font);
  dc.setBkMode(TRANSPARENT);
  dc.setTextColor(getForeground());
  dc.setAlign(2, 0);
  int last = getLastDrawRow();
  for (int row = firstVisibleRow; row < last; ++row) {
    DCRect box(0, (row - firstVisibleRow) * cellHeight, entryWidth, cellHeight);
    if (box.y + box.height <= top || box.y >= bottom) continue;
    dc.fillRect(box, entryWindow->getBackground());
    // The current row differs only in its shadow style, so a change of current row has to repaint
    // this window too, as drawRow does.
    dc.drawShadow(box, row == currentRow ? 10 : 5, 1);
    JString number;
    if (row == numRows)
      number = "    *";
    else
      number.set("%D", row + entryBase);
    dc.textOut(entryWidth - entryCharWidth / 2, box.y + cellHeight / 2, number);
  }
}

// ---------------------------------------------------------------- drawing requests

void JTableWin::draw() {
  if (cellWindow) cellWindow->invalidate();
}

// Asks for a repaint of one row in both windows. The insert row is accepted, and -1 is ignored,
// which lets callers pass a previous row that never existed.
void JTableWin::drawRow(int r) {
  if (!cellWindow || r < 0 || r >= numRows + (allowInsert ? 1 : 0)) return;
  int y = (r - firstVisibleRow) * cellHeight;
  // The strip is widened so that the highlight frame is repainted as well: a row at y 40 with
  // height 20 and frameHalfWidth 1 covers 39 to 61.
  cellWindow->invalidate(DCRect(0, y - frameHalfWidth, cellWindow->width(), cellHeight + 2 * frameHalfWidth));
  if (entryWidth > 0) entryWindow->invalidate(DCRect(0, y, entryWidth, cellHeight));
}

void JTableWin::drawCol(int c) {
  if (!cellWindow || !isValidCol(c)) return;
  JTableCol const &col = cols[c];
  cellWindow->invalidate(DCRect(col.left() - scrollOffset - frameHalfWidth, 0, col.pixelWidth + 2 * frameHalfWidth,
                                cellWindow->height()));
}

void JTableWin::drawCell(int r, int c) {
  // The insert row counts: the editor may stand on it.
  if (!cellWindow || !isValidCol(c) || r < 0 || r >= numRows + (allowInsert ? 1 : 0)) return;
  DCRect rect = getCellRect(r, c);
  // Turns the cell's x into a window position and makes room for the frame: x 150 with
  // scrollOffset 100 and frameHalfWidth 1 becomes 49.
  rect.x -= scrollOffset + frameHalfWidth;
  rect.y -= frameHalfWidth;
  rect.width += 2 * frameHalfWidth;
  rect.height += 2 * frameHalfWidth;
  cellWindow->invalidate(rect);
}

// Draws at once instead of invalidating, so the next paint of the cell replaces this shadow with
// the one its event gives.
void JTableWin::drawShadow(int r, int c, short style) {
  if (!cellWindow || !isValidCell(r, c)) return;
  JWinDC dc(cellWindow);
  if (!dc.getHDC()) return;
  dc.setWindowOrg(scrollOffset, 0);
  dc.drawShadow(getCellRect(r, c), style, cols[c].shadowThick);
}

// The rectangle does not include the sideways scroll, so the caller's context needs its origin at
// scrollOffset, as paintCell sets it.
void JTableWin::setBackground(JDevContext &dc, int r, int c, COLORREF colour) {
  if (isValidCell(r, c)) dc.fillRect(getCellRect(r, c), colour);
}

// ---------------------------------------------------------------- rows and the current cell

void JTableWin::setNumRow(int n) {
  // A negative count becomes 0. Nothing is repainted, and currentRow stays even if its row is
  // gone.
  numRows = std::max(n, 0);
  setVertBarLimits();
}

// Passing -1 keeps the row count and only refreshes the windows.
void JTableWin::update(int n) {
  if (n != -1) setNumRow(n);
  if (cellWindow) cellWindow->expose();
  if (entryWindow) entryWindow->expose();
  // After rows were removed, the view may start past the end and has to come back.
  if (firstVisibleRow >= numRows) assureLastRowVisible();
}

int JTableWin::getLastDrawRow() const { return LastDrawRow(numRows, allowInsert, firstVisibleRow, numDispRows); }

// With rows and a bar present, this only sets the bar's value and does not touch firstVisibleRow
// itself. Otherwise it moves the rows directly.
void JTableWin::scrollToRow(int first) {
  first = std::max(first, 0);
  if (numRows == 0 || !vertScrollBar) {
    // Nothing the bar could take: the rows move at once.
    if (numRows == 0) {
      first = 0;
      if (vertScrollBar) SetTableBarValue(vertScrollBar, 0, false);
    }
    if (first == firstVisibleRow) return;
    // Moving the first row from 5 to 8 with rows of 20 gives -60, so the contents shift up.
    int dy = (firstVisibleRow - first) * cellHeight;
    firstVisibleRow = first;
    if (cellWindow) cellWindow->scroll(0, dy, SW_SCROLLCHILDREN);
    if (entryWindow) entryWindow->scroll(0, dy);
    return;
  }
  SetTableBarValue(vertScrollBar, first, true);
}

void JTableWin::setFirstRow(int r) {
  if (numRows == 0) {
    scrollToRow(0);
    return;
  }
  if (!vertScrollBar) return;
  // Limited to existing rows: with 25 rows, asking for 40 gives 24.
  SetTableBarValue(vertScrollBar, std::max(0, std::min(r, numRows - 1)), true);
}

// Only records the change, keeping the old cell as previous; drawing is left to the caller.
void JTableWin::makeCurrent(int r, int c) {
  previousRow = currentRow;
  previousCol = currentCol;
  currentRow = r;
  currentCol = c;
}

// The row is not checked here; drawRow ignores one that is out of range, so -1 leaves no current
// cell.
void JTableWin::setCurCell(int r, int c) {
  makeCurrent(r, c);
  drawRow(previousRow);
  drawRow(currentRow);
}

void JTableWin::setCurRow(int r, bool show) {
  if (!isValidRow(r)) return;
  // Scrolling comes first, because drawRow works out its positions from firstVisibleRow.
  if (show) assureCellVisible(r, 0);
  int old = currentRow;
  currentRow = r;
  drawRow(old);
  drawRow(r);
}

void JTableWin::setCurCenterRow(int r) {
  if (!isValidRow(r)) return;
  int first = FirstRowCentering(r, firstVisibleRow, numDispRows);
  if (first != firstVisibleRow) scrollToRow(first);
  int old = currentRow;
  currentRow = r;
  drawRow(old);
  drawRow(r);
}

// Only the row is cleared; currentCol keeps its value.
void JTableWin::clearSelection(bool redraw) {
  int old = currentRow;
  currentRow = -1;
  if (redraw) drawRow(old);
}

// Scrolls up or down only; the column makes no difference.
void JTableWin::assureCellVisible(int r, int) {
  int first = FirstRowShowing(r, firstVisibleRow, numDispRows);
  if (first != firstVisibleRow) scrollToRow(first);
}

void JTableWin::assurePointVisible(JPOINT const &point) {
  int r, c;
  pointToCell(point, r, c);
  assureCellVisible(r, c);
}

// The highlight frame gets one more pixel of margin. A cellHeight that init has already worked out
// is not changed here.
void JTableWin::enableSelectRect(bool on) {
  highlightSelect = on;
  marginHeight = on ? 3 : 2;
}

// ---------------------------------------------------------------- geometry

DCRect JTableWin::getCellRect(int r, int c) const {
  // The row is not checked, so the insert row and rows out of sight are passed on as well; x
  // leaves out the sideways scroll.
  if (!isValidCol(c)) return DCRect();
  return CellRect(cols[c], r, firstVisibleRow, cellHeight);
}

void JTableWin::pointToCell(JPOINT const &point, int &row, int &col) const {
  PointToCell(cols, point, firstVisibleRow, cellHeight, scrollOffset, row, col);
}

int JTableWin::XtoCellCol(int col, int x) const { return isValidCol(col) ? XToCellCol(cols[col], x) : -1; }

// ---------------------------------------------------------------- cell contents

int JTableWin::sendEvent(Event &event) {
  event.window = this;
  return callHandlers(&event);
}

// The event goes by reference, so callers can read back the text and looks that a handler filled
// in.
void JTableWin::sendCellEvent(TableWinCellEvent &event) { sendEvent(event); }

JString JTableWin::getCellString(int r, int c) {
  if (!isValidCell(r, c)) return JString();
  // The table holds no cell text and asks its handlers each time. The event carries the column's
  // looks just as it does when painting.
  TableWinCellEvent e(TableWinCellEvent::GET_TEXT, r, c);
  e.foreground = cols[c].foreground;
  e.background = cols[c].background;
  e.shadowThick = cols[c].shadowThick;
  e.shadowStyle = cols[c].shadowStyle;
  sendCellEvent(e);
  return e.text;
}

void JTableWin::setCellString(int r, int c, JString const &text) {
  // A column the table does not have strips, as new columns do.
  TableWinCellEvent e(text, r, c, isValidCol(c) ? cols[c].stripSpaces : true);
  // Unlike notifyChange, this does not mark the table as modified, and no redraw is requested
  // here.
  sendCellEvent(e);
}

void JTableWin::notifyChange(JString const &text) {
  if (!isValidCell(currentRow, currentCol)) return;
  // The flag is set before the event goes out, so handlers already find the table modified.
  setIsModified(true);
  TableWinCellEvent e(text, currentRow, currentCol, cols[currentCol].stripSpaces);
  sendCellEvent(e);
}

// ---------------------------------------------------------------- focus

void JTableWin::enableDoubleClicks(bool on) {
  if (cellWindow) cellWindow->enableDoubleClicks(on);
}

void JTableWin::setFocus() {
  // Gives the keyboard a column to start from; currentRow may still be -1.
  if (currentCol == -1) currentCol = 0;
  if (cellEditor)
    cellEditor->setFocus();
  else if (cellWindow)
    cellWindow->setFocus();
}
