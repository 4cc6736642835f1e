// The group editor's drawing window: the cells as symbols, the red cursor
// lines, the view's fit, zoom and panning, and the mouse and keys.
#include <tubeforge/createmap.h>
#include <tavik/jprompt.h>
#include <algorithm>
#include <cstdlib>

namespace {
wchar_t const EMPTY_CELL = 0x25CB;   // white circle
wchar_t const PRESENT_CELL = 0x25CF; // black circle
// A COLORREF keeps red in its lowest byte and blue in its third, so this value is blue and the
// next one red.
COLORREF const OFFSET_COLOUR = 0xFF0000;
COLORREF const CURSOR_COLOUR = 0x0000FF;
double const ZOOM_STEP = 1.2;

// The typed count; a count beyond the grid's width needs no more digits.
int TypedCount(std::string const &digits) {
  // No digits count as 0. The cap is tested after each digit, so n stays small and cannot overflow
  // however long the text is; the text must hold nothing but digits.
  long long n = 0;
  for (char d : digits) {
    n = n * 10 + (d - '0');
    if (n > GroupGrid::SIZE) return GroupGrid::SIZE;
  }
  return static_cast<int>(n);
}

void CenteredChar(HDC dc, JPOINT p, wchar_t ch) {
  SIZE s = {0, 0};
  GetTextExtentPoint32W(dc, &ch, 1, &s);
  TextOutW(dc, p.x - s.cx / 2, p.y - s.cy / 2, &ch, 1);
}

// A device context of the window that keeps the editor's font selected.
class DrawDC {
public:
  DrawDC(JWindow *w, HFONT font) : hwnd(w->getWindow()), dc(GetDC(hwnd)), old(SelectObject(dc, font)) {
    SetBkMode(dc, TRANSPARENT);
  }
  ~DrawDC() {
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  operator HDC() const { return dc; }

private:
  // The order of these three matters: members are initialised as declared, and dc needs hwnd while
  // old needs dc.
  HWND hwnd;
  HDC dc;
  HGDIOBJ old;
};
} // namespace

void CreateMap::fit() {
  view.fit(work, drawWin->width(), drawWin->height());
  selectFont();
}

void CreateMap::selectFont() {
  if (font) DeleteObject(font);
  font = CreateFontW(-view.symbolHeight(work), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                     L"Lucida Sans Unicode");
}

void CreateMap::redraw() { drawWin->invalidate(); }

void CreateMap::drawCell(HDC dc, int row, int col) {
  GridCell const &cell = grid->at(row, col);
  SetTextColor(dc, cell.present && cell.hasOffset() ? OFFSET_COLOUR : RGB(0, 0, 0));
  CenteredChar(dc, view.cellToPixel(work, row, col), cell.present ? PRESENT_CELL : EMPTY_CELL);
}

void CreateMap::drawAll(HDC dc) {
  GridArea a = area();
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c) drawCell(dc, r, c);
}

void CreateMap::drawCursorLines(HDC dc, int row, int col, COLORREF colour) {
  if (row < 0 || col < 0) return;
  JPOINT p = view.cellToPixel(work, row, col);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 0, p.y, nullptr);
  LineTo(dc, drawWin->width(), p.y);
  MoveToEx(dc, p.x, 0, nullptr);
  LineTo(dc, p.x, drawWin->height());
  SelectObject(dc, old);
  DeleteObject(pen);
}

// The old lines go in the background colour, the new ones in red, and every
// cell that either crossed is drawn again over them.
void CreateMap::drawCursor() {
  if (!drawWin->getWindow()) return;
  DrawDC dc(drawWin, font);
  // The old lines go first: when the cursor moves along a row, both horizontal lines coincide, and
  // the red one must be drawn last to stay.
  drawCursorLines(dc, prevRow, prevCol, BACKGROUND);
  drawCursorLines(dc, curRow, curCol, CURSOR_COLOUR);
  // A missing cursor gets a point far off the window, so that cells do not count as crossed by
  // lines that were not drawn.
  JPOINT lines[2] = {JPOINT(-100000, -100000), JPOINT(-100000, -100000)};
  if (prevRow >= 0 && prevCol >= 0) lines[0] = view.cellToPixel(work, prevRow, prevCol);
  if (curRow >= 0 && curCol >= 0) lines[1] = view.cellToPixel(work, curRow, curCol);
  GridArea a = area();
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c) {
      JPOINT p = view.cellToPixel(work, r, c);
      for (JPOINT const &l : lines)
        if (std::abs(p.x - l.x) <= view.radius || std::abs(p.y - l.y) <= view.radius) {
          drawCell(dc, r, c);
          break;
        }
    }
}

void CreateMap::showCursor() { mprintf("Grid row=%d col=%d.", curRow, curCol); }

void CreateMap::moveCursor(int row, int col) {
  // The old position is saved before it is overwritten, since drawCursor needs it to wipe the old
  // lines.
  prevRow = curRow;
  prevCol = curCol;
  curRow = row;
  curCol = col;
  showCursor();
  drawCursor();
}

void CreateMap::setCell(int row, int col, bool present) {
  if (!area().contains(row, col)) return;
  grid->at(row, col).present = present;
  drawingChanged = true;
  if (!drawWin->getWindow()) return;
  DrawDC dc(drawWin, font);
  // Symbols have a transparent background, so a white circle drawn over a black disc would leave
  // the disc showing; the disc is first painted out in the background colour.
  if (!present) {
    SetTextColor(dc, BACKGROUND);
    CenteredChar(dc, view.cellToPixel(work, row, col), PRESENT_CELL);
  }
  drawCell(dc, row, col);
}

void CreateMap::exposeHandler(JWindow *, ExposeEvent *e) {
  HDC dc = e->paint.hdc;
  RECT all = {0, 0, drawWin->width(), drawWin->height()};
  HBRUSH back = CreateSolidBrush(BACKGROUND);
  FillRect(dc, &all, back);
  DeleteObject(back);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  drawAll(dc);
  drawCursorLines(dc, curRow, curCol, CURSOR_COLOUR);
  SelectObject(dc, old);
}

void CreateMap::resizeHandler(JWindow *, ResizeEvent *) {
  fit();
  redraw();
}

void CreateMap::buttonHandler(JWindow *w, MouseEvent *e) {
  bool left = (e->kind & Event::MOUSE_LEFT) != 0, right = (e->kind & Event::MOUSE_RIGHT) != 0;
  if (w == zoomButton) {
    if (left || right) {
      // Left and right use the same factor, so one undoes the other: 1, 1.2, 1. The base scale
      // stays, but apply centres the view again, which drops any panning.
      view.zoom = left ? view.zoom * ZOOM_STEP : view.zoom / ZOOM_STEP;
      view.apply(work, drawWin->width(), drawWin->height());
      selectFont();
    } else {
      fit();
    }
    redraw();
    return;
  }
  if (!left && !right) return;
  // With orientations of 1 or -1, a column step of xorient goes left on the screen and a row step
  // of yorient goes up, because cellToPixel negates the product.
  int sign = left ? 1 : -1;
  if (w == horzButton) shift(0, sign * work.xorient);
  else if (w == vertButton) shift(sign * work.yorient, 0);
}

void CreateMap::mouseHandler(JWindow *, MouseEvent *e) {
  bool left = (e->kind & Event::MOUSE_LEFT) != 0;
  if (left) {
    int row = -1, col = -1;
    view.pixelToCell(work, e->point.x, e->point.y, row, col);
    moveCursor(row, col);
    drawWin->setFocus();
    return;
  }
  if (e->kind & Event::MOUSE_PRESS) {
    panFrom = e->point;
    return;
  }
  // panFrom moves along with each such event, so dx and dy are the way since the last one, not
  // since the press.
  int dx = e->point.x - panFrom.x, dy = e->point.y - panFrom.y;
  view.originX += dx;
  view.originY += dy;
  // The pixels already drawn are moved and just the uncovered strips become invalid; the origin
  // has to move by the same amount, or exposeHandler would paint the strips out of line.
  if (drawWin->getWindow())
    ScrollWindowEx(drawWin->getWindow(), dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  panFrom = e->point;
}

void CreateMap::keyboardHandler(JWindow *, KeyboardEvent *e) { keyHandler(e); }

// In a staggered grid neighbouring rows stand half a pitch apart, so it takes two rows to stay in
// the same screen column.
int CreateMap::verticalStep() const { return work.isSquarePitch() ? 1 : 2; }

// Digits arrive as characters and gather in the count buffer until Insert or Delete uses and
// clears it. Keys handled here end in moveCursor even when the position is unchanged, which draws
// the lines again after a cell was repainted.
void CreateMap::keyHandler(KeyboardEvent *e) {
  int row = curRow, col = curCol;
  GridArea a = area();
  std::string &count = countBuffer();
  bool shifted = e->isShifted(), control = e->isControl();
  if (e->kind == Event::KIND_CHAR) {
    if (e->key >= '0' && e->key <= '9') {
      if (count.size() < COUNT_DIGITS) count += static_cast<char>(e->key);
      else PromptBeep();
    } else if (e->key == '*') {
      if (StarFill(*grid, a, row, col, work.isSquarePitch())) {
        drawingChanged = true;
        redraw();
      } else {
        PromptBeep();
      }
    }
  } else if (e->kind == Event::KIND_KEY_DOWN) {
    int n = TypedCount(count);
    switch (e->key) {
    case VK_RETURN:
      // The column comes from the row being left, so it must be looked up before row changes. On
      // the last row the cursor stays in that row.
      col = FirstPresentColumn(*grid, a, row);
      row = std::min(row + 1, a.rows - 1);
      break;
    case VK_SHIFT: setCell(row, col, true); break;
    case VK_CONTROL: setCell(row, col, false); break;
    case VK_LEFT:
    case VK_RIGHT:
      col = std::max(0, std::min(a.cols - 1, col + (e->key == VK_LEFT ? 1 : -1) * work.xorient));
      if (shifted || control) setCell(row, col, shifted);
      break;
    case VK_UP:
    case VK_DOWN: {
      int next = row + (e->key == VK_UP ? 1 : -1) * work.yorient * verticalStep();
      // A step beyond the edge is dropped, not clamped: clamping a step of two could land on a row
      // of the other parity.
      if (next < 0 || next >= a.rows) break;
      row = next;
      if (shifted || control) setCell(row, col, shifted);
      break;
    }
    case VK_INSERT:
      // A counted run starts at the cursor and goes to higher columns: 1 and 2 typed, then Insert,
      // sets 12 cells if the area has room. A typed 0 sets none but is cleared as well.
      if (!count.empty()) {
        if (SetRun(*grid, a, row, col, n, true)) drawingChanged = true;
        count.clear();
        redraw();
      } else {
        setCell(row, col, true);
      }
      break;
    case VK_DELETE:
      if (!count.empty()) {
        if (SetRun(*grid, a, row, col, n, false)) drawingChanged = true;
        count.clear();
        redraw();
      } else if (shifted) {
        if (SetRun(*grid, a, row, 0, a.cols, false)) drawingChanged = true;
        redraw();
      } else {
        setCell(row, col, false);
      }
      break;
    default: return;
    }
  } else {
    return;
  }
  moveCursor(row, col);
}
