/*
 * Keeps a fixed grid of two-byte cells, an attribute and a character, and turns it into strings or
 * a drawing. Text arrives either as raw cells through load and loadCells or as formatted text,
 * where print and field both end in put. The writing position (line, column, margin) is shared
 * state that carries over from one call to the next, so the order of the calls decides where text
 * lands.
 */
#include <basislib/textscreen.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfile.h>
#include <cstdarg>
#include <cstring>
#include <vector>

void TextScreen::clear() {
  for (auto &c : cell) {
    c[0] = ATTR_PLAIN;
    c[1] = ' ';
  }
  // The margin is reset too, so a caller that wants one sets it again after clearing.
  line = column = margin = 0;
}

void TextScreen::setMargin(int m) {
  // Writing restarts at the top line, so a second block of text can be put beside the first one
  // without clearing the grid.
  margin = m;
  line = 0;
  column = m;
}

void TextScreen::put(int attr, JString const &text) {
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] == L'\n') {
      ++line;
      column = margin;
      continue;
    }
    long at = static_cast<long>(line) * COLS + column;
    // Text outside the grid is dropped but the position still advances, so what follows a later
    // newline lands where it would have anyway.
    if (at >= 0 && at < CELLS) {
      cell[at][0] = static_cast<uint8_t>(attr);
      // A cell holds one byte, so a character above 0xFF keeps its low byte.
      cell[at][1] = static_cast<uint8_t>(text[i]);
    }
    ++column;
  }
}

void TextScreen::print(int attr, char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  JString text;
  text._vsprint(fmt, args);
  va_end(args);
  put(attr, text);
}

void TextScreen::field(char const *label, char const *fmt, ...) {
  // The label is passed as an argument and not as the format, so a percent sign in it is printed
  // as it stands.
  print(ATTR_PLAIN, "%s ", label);
  va_list args;
  va_start(args, fmt);
  JString text;
  text._vsprint(fmt, args);
  va_end(args);
  put(ATTR_VALUE, text);
}

void TextScreen::loadCells(uint8_t const *bytes, int cells) {
  // Extra cells are cut off; with fewer than CELLS, the rest of the grid keeps its former content.
  if (cells > CELLS) cells = CELLS;
  std::memcpy(cell, bytes, static_cast<size_t>(cells) * 2);
}

void TextScreen::load(JFile &file, int offset, int cells) {
  std::vector<uint8_t> bytes(static_cast<size_t>(cells) * 2);
  file.seekTo(offset);
  file.read(bytes.data(), static_cast<unsigned>(bytes.size()));
  loadCells(bytes.data(), cells);
}

std::string TextScreen::rowText(int row) const {
  std::string text;
  for (int c = 0; c < COLS; ++c) text += ch(row, c);
  return text;
}

JString TextScreen::linesText(int rows, bool stopAtZero) const {
  std::wstring text;
  for (int r = 0; r < rows && r < ROWS; ++r) {
    // The cast through uint8_t prevents sign extension where char is signed: byte 0xE9 becomes
    // 0x00E9 and not 0xFFE9. With stopAtZero a row ends at its first zero byte, yet it still gets
    // its newline.
    for (int c = 0; c < COLS && (ch(r, c) || !stopAtZero); ++c) text += static_cast<wchar_t>(static_cast<uint8_t>(ch(r, c)));
    text += L'\n';
  }
  return JString::fromUnits(text.data(), static_cast<int>(text.size()));
}

JString TextScreen::area(int row, int a, int b) const {
  std::wstring text;
  // Both ends are included, so columns 4 to 6 give three characters; b is cut at the row's end,
  // while row and a must be valid.
  for (int c = a; c <= b && c < COLS; ++c) {
    wchar_t w = static_cast<wchar_t>(static_cast<uint8_t>(ch(row, c)));
    // Underscores become blanks before stripSpaces runs, so it treats them like ordinary spaces.
    text += w == L'_' ? L' ' : w;
  }
  JString s = JString::fromUnits(text.data(), static_cast<int>(text.size()));
  s.stripSpaces();
  return s;
}

namespace {
// These are background colours behind white text; attribute values other than the three named
// ones, which loaded cells may hold, give yellow.
COLORREF AttrColour(int attr) {
  switch (attr) {
  case TextScreen::ATTR_PLAIN: return RGB(0, 0, 0);
  case TextScreen::ATTR_VALUE: return RGB(0, 0, 255);
  case TextScreen::ATTR_ALERT: return RGB(255, 0, 0);
  default: return RGB(255, 255, 0);
  }
}
} // namespace

void DrawTextScreen(JDevContext &dc, TextScreen const &screen, int x, int y, bool colour) {
  int w = 0, h = 0;
  // The cell size is measured with the font now selected in dc, so the caller sets a fixed-pitch
  // font first.
  dc.getTextExtent(L"A", 1, &w, &h);
  dc.setTextColor(colour ? RGB(255, 255, 255) : RGB(0, 0, 0));
  // OPAQUE makes the background colour set for each cell show behind its character.
  dc.setBkMode(colour ? OPAQUE : TRANSPARENT);
  for (int r = 0; r < TextScreen::ROWS; ++r)
    for (int c = 0; c < TextScreen::DRAWN_COLS; ++c) {
      if (colour) dc.setBkColor(AttrColour(screen.attr(r, c)));
      wchar_t text = static_cast<wchar_t>(static_cast<uint8_t>(screen.ch(r, c)));
      dc.stringOut(x + c * w, y + r * h, &text, 1);
    }
}
