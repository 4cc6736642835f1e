// The text view's windows: building, loading, drawing through an off-screen
// bitmap, the cursor line under the mouse and the arrow keys, scrolling, and
// the notices to the owner.
#include <dbms/textreport.h>
#include <tavik/japp.h>
#include <tavik/jdevcontext.h>
#include <tavik/jexception.h>
#include <tavik/jscrollbar.h>
#include <algorithm>

int WA_TEXT_REPORT_MODE = GetUniqueAttrib();

// The position last reported to the owner. These are static, so they belong to the class and not
// to one view; redraw compares against them before it sends a notice.
int TextReport::last_first_line = -1;
int TextReport::last_cur_line = -1;

namespace {
COLORREF const RED = RGB(255, 0, 0);
COLORREF const BLACK = RGB(0, 0, 0);
// Press, release and move with a button, of any button: no double clicks, no bare moves.
int const MOUSE_MASK = Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | Event::MOUSE_LEFT |
                       Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
int const KEY_MASK =
    Event::KIND_CHAR | Event::KIND_KEY_DOWN | Event::KIND_KEY_UP | Event::KIND_FOCUS_IN | Event::KIND_FOCUS_OUT;
} // namespace

// init comes before build because build measures the font on the view's own window and makes its
// child windows inside it.
TextReport *MakeTextReport(JWindow *parent, JArgList *list) {
  TextReport *viewer = new TextReport();
  viewer->init(parent, list);
  viewer->build();
  return viewer;
}

// The derived counts agree with the defaults: 15 columns are 5 label columns plus 10 characters,
// and 11 rows are 1 title row plus 10 lines. setValues recomputes both, and the cursor keeps its
// own copy of numDispLines for its scrolling arithmetic.
TextReport::TextReport()
    : vScroll(nullptr), hScroll(nullptr), textWin(nullptr), font(DEFAULT_FIXED_FONT), charWidth(0), charHeight(0),
      firstColumn(0), curColumn(-1), maxColumns(0), numChars(10), numLabelCols(5), numDispLines(10),
      numTitleRows(1), numRows(11), numCols(15), vertScroll(true), horzScroll(true), textReportMode(true) {
  cursor.numDispLines = numDispLines;
}

TextReport::~TextReport() {
  // The windows go with the window core.
  vScroll = hScroll = nullptr;
  textWin = nullptr;
}

void TextReport::setValues(JArgList *list) {
  JForm::setValues(list);
  if (!list) return;
  for (int i = 0; i < list->numArg(); ++i) {
    int a = list->attr(i);
    if (a == WA_HORZ_SCROLL)
      horzScroll = list->val(i);
    else if (a == WA_VERT_SCROLL)
      vertScroll = list->val(i);
    else if (a == WA_NUM_CHAR)
      numChars = std::max(1, static_cast<int>(list->val(i)));
    else if (a == WA_NUM_LINE)
      numDispLines = std::max(1, static_cast<int>(list->val(i)));
    else if (a == WA_FONT)
      font = static_cast<HFONT>(list->val(i));
    else if (a == WA_TEXT_REPORT_MODE)
      textReportMode = list->val(i);
  }
  // The sums are redone after the loop because the attributes may come in any order. Both counts
  // were held to at least 1, so the grid has at least one text cell.
  numCols = numLabelCols + numChars;
  numRows = numTitleRows + numDispLines;
  cursor.numDispLines = numDispLines;
}

// Measures the font first, since every size and offset below is a multiple of the character cell.
// The scroll bars are made before the text window is attached, because its right and bottom edges
// rest on them when they exist.
void TextReport::build() {
  {
    // The braces end the device context as soon as the font is measured, before any child window
    // is made.
    JWinDC dc(this);
    dc.setFont(font);
    dc.getTextExtent(JString(L"W"), &charWidth, &charHeight);
  }
  JArgList winArgs;
  winArgs.add(WA_BORDERWIDTH, 1);
  // The 2 extra pixels are the border, 1 on each side.
  winArgs.add(WA_WIDTH, numCols * charWidth + 2);
  winArgs.add(WA_HEIGHT, numRows * charHeight + 2);
  textWin = MakeWindow(this, &winArgs);
  textWin->addEventHandler(new ExposeEventHandler<TextReport>(this, &TextReport::exposeHandler));
  textWin->addEventHandler(new MouseEventHandler<TextReport>(this, &TextReport::mouseHandler, MOUSE_MASK));
  textWin->addEventHandler(new KeyboardEventHandler<TextReport>(this, &TextReport::keyHandler, KEY_MASK));
  if (vertScroll) {
    JArgList args;
    args.add(WA_ORIENTATION, 1);
    vScroll = MakeScrollBar(this, &args);
    vScroll->addEventHandler(new ScrollBarHandler<TextReport>(this, &TextReport::scrollHandler));
    attachForm(vScroll, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
    // The bar starts one character row down, beside the lines and not the title, and stops short
    // of the horizontal bar so that the corner stays free. The horizontal bar likewise starts
    // after the label columns.
    attachOff(vScroll, SIDE_TOP, charHeight, SIDE_BOTTOM, horzScroll ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  }
  if (horzScroll) {
    JArgList args;
    args.add(WA_ORIENTATION, 0);
    hScroll = MakeScrollBar(this, &args);
    hScroll->addEventHandler(new ScrollBarHandler<TextReport>(this, &TextReport::scrollHandler));
    attachForm(hScroll, SIDE_LEFT, SIDE_BOTTOM, SIDE_RIGHT);
    attachOff(hScroll, SIDE_LEFT, numLabelCols * charWidth, SIDE_RIGHT,
              vertScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  }
  attachForm(textWin, SIDE_LEFT, SIDE_TOP);
  // The offset of -1 moves the window's 1 pixel border just outside the form. The same is done on
  // the right and bottom where no scroll bar takes that side.
  attachOff(textWin, SIDE_LEFT, -1, SIDE_TOP, -1);
  if (vScroll) {
    attach(textWin, SIDE_RIGHT, vScroll);
  } else {
    attachForm(textWin, SIDE_RIGHT);
    attachOff(textWin, SIDE_RIGHT, -1);
  }
  if (hScroll) {
    attach(textWin, SIDE_BOTTOM, hScroll);
  } else {
    attachForm(textWin, SIDE_BOTTOM);
    attachOff(textWin, SIDE_BOTTOM, -1);
  }
  if (vScroll) {
    vScroll->setRange(0, 0);
    vScroll->setPageSize(numDispLines);
  }
  if (hScroll) {
    hScroll->setRange(0, std::max(0, numChars - 1));
    hScroll->setPageSize(numChars);
  }
}

void TextReport::configure(bool force) {
  // A form not yet sized by its container takes the size the grid needs.
  if (textWin) {
    int W = numCols * charWidth + (vScroll ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    int H = numRows * charHeight + (hScroll ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    // The form only grows: each side takes the larger of its present size and the size the grid
    // needs, so a container that gave more room keeps it.
    if (clientWidth < W || clientHeight < H) resizeClient(std::max(clientWidth, W), std::max(clientHeight, H), false);
  }
  JForm::configure(force);
}

// Focus goes to the text window because the keyboard handler is attached there and not to the
// form.
void TextReport::setFocus() {
  if (textWin) textWin->JWindow::setFocus();
}

void TextReport::load(JString const &path) {
  lines.clear();
  try {
    ReadTextReportLines(path, lines);
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(3, 1102), "Could not load text report.");
    return;
  }
  updateText();
}

void TextReport::updateText() {
  cursor.numLines = lines.getCount() + 1;
  int longest = 0;
  for (int i = 0; i < lines.getCount(); ++i) longest = std::max(longest, lines[i].length());
  // Never less than the visible width, so short texts still give the horizontal bar a full page.
  maxColumns = std::max(numChars, longest);
  if (vScroll) {
    vScroll->setRange(0, cursor.numLines - 1);
    vScroll->setPageSize(numDispLines);
  }
  if (hScroll) {
    hScroll->setRange(0, maxColumns - 1);
    hScroll->setPageSize(numChars);
  }
  redraw();
}

// Takes effect at the next redraw; nothing is drawn here, so several fields can be added before
// one drawing.
void TextReport::addField(JString const &label, int firstCol, int lastCol, COLORREF color) {
  fields.add(TextReportField{label, firstCol, lastCol, color});
}

void TextReport::setTextReportMode(bool on, bool redrawNow) {
  textReportMode = on;
  if (redrawNow) redraw();
}

// With text loaded this only moves the scroll bar, to a position that limitFirstLine has brought
// into range; scrollHandler is where a position from the bar becomes cursor.firstLine.
void TextReport::setFirstLine(int line) {
  if (cursor.numLines == 0) {
    cursor.firstLine = 0;
    return;
  }
  if (vScroll) vScroll->setCurVal(cursor.limitFirstLine(line), true);
}

// A line that is out of range or already current ends here without drawing, which is why the arrow
// keys can ask for curLine - 1 on the first line. When the line must be visible, the cursor has
// worked out the new first line, and the bar is moved to match before the text is drawn.
void TextReport::setCurLine(int line, bool redrawNow, bool makeVisible) {
  if (!cursor.setCurLine(line, makeVisible)) return;
  if (makeVisible && vScroll) vScroll->setCurVal(cursor.firstLine, true);
  if (redrawNow) redraw();
}

TextGridView TextReport::view() const {
  TextGridView v;
  v.numLabelCols = numLabelCols;
  v.numTitleRows = numTitleRows;
  v.numDispLines = numDispLines;
  v.numChars = numChars;
  v.firstLine = cursor.firstLine;
  v.firstColumn = firstColumn;
  v.textReportMode = textReportMode;
  v.titleBack = BUTTON_FACE_COLOR;
  return v;
}

// Rebuilds the grid from the present state, paints it and then tells the owner, but only if the
// first or current line differs from the last report. Scrolling sideways alone therefore draws
// without a notice.
void TextReport::redraw() {
  grid.build(lines, fields, view());
  paint();
  if (last_first_line == cursor.firstLine && last_cur_line == cursor.curLine) return;
  // The position is stored before the handlers run, so a handler that causes another redraw at the
  // same position does not set off a second notice.
  last_first_line = cursor.firstLine;
  last_cur_line = cursor.curLine;
  TextReportEvent e(this, cursor.curLine, curColumn, cursor.curLine, cursor.firstLine, firstColumn);
  callHandlers(&e);
}

void TextReport::paint() {
  // Without a window or a measured font there is nothing to draw on; the grid has still been
  // built.
  if (!textWin || !textWin->getWindow() || charWidth <= 0 || charHeight <= 0) return;
  int W = std::max(1, textWin->width()), H = std::max(1, textWin->height());
  JWinDC win(textWin);
  // Everything is drawn into memory and copied in one step at the end, so the window does not
  // flicker between the text and the lines over it.
  JMemDC mem(&win, W, H);
  PaintTextGrid(mem, grid, font, charWidth, charHeight);
  mem.setPen(BLACK, PS_SOLID, 0);
  mem.drawLine(0, numTitleRows * charHeight, W, numTitleRows * charHeight);
  mem.drawLine(numLabelCols * charWidth, 0, numLabelCols * charWidth, H);
  if (cursor.curLine >= 0 && cursor.curLine < cursor.numLines) {
    mem.setPen(RED, PS_SOLID, 0);
    // The top of the current line in pixels. With firstLine 20, curLine 23 and a height of 16 this
    // is (1 - 20 + 23) * 16 = 64, and the second red line is drawn at 64 + 17 = 81.
    int y1 = (numTitleRows - cursor.firstLine + cursor.curLine) * charHeight;
    mem.drawLine(0, y1, W - 1, y1);
    mem.drawLine(0, y1 + charHeight + 1, W - 1, y1 + charHeight + 1);
  }
  BitBlt(win, 0, 0, W, H, mem, 0, 0, SRCCOPY);
}

void TextReport::exposeHandler(JWindow *, ExposeEvent *e) {
  // paint draws through its own device context for the window, so the event's painting is ended
  // first. The whole view is then redrawn, not just the exposed part.
  e->endPaint();
  redraw();
}

void TextReport::mouseHandler(JWindow *, MouseEvent *e) {
  if (charHeight <= 0) return;
  // charHeight was checked above because it divides here. The mask also lets drags through, so the
  // cursor follows a held button; a point below the last visible row gives a later line, and
  // setCurLine scrolls to it.
  int line = cursor.lineAtRow(e->point.y / charHeight);
  if (line != cursor.curLine) setCurLine(line, true, true);
  if (e->kind & Event::MOUSE_PRESS) setFocus();
}

void TextReport::keyHandler(JWindow *, KeyboardEvent *e) {
  if (e->kind == Event::KIND_FOCUS_OUT) {
    redraw();
  } else if (e->kind == Event::KIND_KEY_DOWN) {
    if (e->key == VK_UP)
      setCurLine(cursor.curLine - 1, true, true);
    else if (e->key == VK_DOWN)
      setCurLine(cursor.curLine + 1, true, true);
  }
}

// The event's position is stored as it comes, as a line for one bar and a column for the other,
// and the redraw then reads both through view().
void TextReport::scrollHandler(JWindow *, ScrollBarEvent *e) {
  if (e->scrollBar == vScroll)
    cursor.firstLine = e->position;
  else if (e->scrollBar == hScroll)
    firstColumn = e->position;
  redraw();
}
