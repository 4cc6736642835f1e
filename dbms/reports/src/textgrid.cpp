// The text view's arithmetic: the cells of one drawing, the cursor's moves,
// and the reading of a text report's lines.
#include <dbms/textreport.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfile.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

COLORREF const BLACK = RGB(0, 0, 0);
COLORREF const WHITE = RGB(255, 255, 255);

// The visible text columns T that a range of columns covers.
bool VisibleRange(long long first, long long last, TextGridView const &v, long long &from, long long &to) {
  // Both ends are inclusive. With firstColumn 10 and numChars 20 the view shows columns 10 to 29,
  // so a field over 5 to 14 gives 10 to 14, and one over 30 to 35 gives from 30 above to 29, which
  // returns false. The sums are made in long long so that large column numbers do not overflow.
  from = std::max(first, static_cast<long long>(v.firstColumn));
  to = std::min(last, static_cast<long long>(v.firstColumn) + v.numChars - 1);
  return from <= to;
}

} // namespace

// Cells outside the grid are skipped one by one, so callers may pass text that is too long or
// starts off the edge and still get the part that fits.
void TextGrid::putText(int row, int col, COLORREF text, COLORREF back, JString const &s) {
  for (int i = 0; i < s.length(); ++i) {
    if (!inside(row, col + i)) continue;
    TextCell &c = at(row, col + i);
    c.ch = s[i];
    c.textColor = text;
    c.backColor = back;
  }
}

// Builds the picture in layers, each writing over the last: blank cells, the title row, then for
// each line its number, its characters and the field colors. Nothing is kept from the previous
// drawing, so every change of lines, fields or view needs a new build.
void TextGrid::build(JArray<JString> const &lines, JArray<TextReportField> const &fields, TextGridView const &v) {
  numRows = std::max(0, v.numTitleRows + v.numDispLines);
  numCols = std::max(0, v.numLabelCols + v.numChars);
  // The size is multiplied as size_t, after negative row and column counts have been raised to 0
  // above.
  cells.assign(static_cast<size_t>(numRows) * numCols, TextCell{L' ', BLACK, WHITE});
  JString text;
  // The title row: the text part on the button face, the fields' labels, "LINE".
  text.set("%*s", numCols, " ");
  putText(0, v.numLabelCols, BLACK, v.titleBack, text);
  for (int f = 0; f < fields.getCount(); ++f) {
    TextReportField const &field = fields[f];
    long long from, to;
    if (!VisibleRange(field.firstCol, static_cast<long long>(field.firstCol) + field.label.length() - 1, v, from, to))
      continue;
    // T is a column of the text, not of the grid. With 5 label columns and firstColumn 10, text
    // column 12 lands in grid column 5 + 12 - 10 = 7. A label scrolled partly off the left edge
    // keeps its remaining letters in place.
    for (long long T = from; T <= to; ++T)
      if (inside(0, static_cast<int>(v.numLabelCols + T - v.firstColumn)))
        at(0, static_cast<int>(v.numLabelCols + T - v.firstColumn)).ch = field.label[static_cast<int>(T - field.firstCol)];
  }
  text.set("%*s ", v.numLabelCols - 1, "LINE");
  putText(0, 0, BLACK, v.titleBack, text);

  int n = lines.getCount();
  for (int r = 0; r < v.numDispLines; ++r) {
    int row = v.numTitleRows + r;
    // L is a line index from 0, shown as L + 1. Index n, one past the last line, is the end row:
    // it gets a star and a grey background. Rows further down keep blank labels.
    long long L = static_cast<long long>(v.firstLine) + r;
    if (L < n)
      text.set("%*d ", v.numLabelCols - 1, static_cast<int>(L + 1));
    else
      text.set("%*s ", v.numLabelCols - 1, L == n ? "*" : " ");
    putText(row, 0, BLACK, v.titleBack, text);
    if (L == n) {
      for (int c = 0; c < v.numChars; ++c)
        if (inside(row, v.numLabelCols + c)) at(row, v.numLabelCols + c).backColor = TEXT_REPORT_GREY;
      continue;
    }
    if (L > n || L < 0) continue;
    JString const &line = lines[static_cast<int>(L)];
    for (int c = 0; c < v.numChars; ++c) {
      long long T = static_cast<long long>(v.firstColumn) + c;
      if (T < line.length() && inside(row, v.numLabelCols + c)) at(row, v.numLabelCols + c).ch = line[static_cast<int>(T)];
    }
    if (!v.textReportMode) continue;
    // Only the background is changed, so the characters stay. lastCol is included, and where
    // fields overlap the one added later wins.
    for (int f = 0; f < fields.getCount(); ++f) {
      long long from, to;
      if (!VisibleRange(fields[f].firstCol, fields[f].lastCol, v, from, to)) continue;
      for (long long T = from; T <= to; ++T) {
        int col = static_cast<int>(v.numLabelCols + T - v.firstColumn);
        if (inside(row, col)) at(row, col).backColor = fields[f].color;
      }
    }
  }
}

// Draws each row as runs of neighboring cells that share both colors, with one output call per
// run, so a row in a single color takes one call.
void PaintTextGrid(JDevContext &dc, TextGrid const &grid, HFONT font, int charWidth, int charHeight) {
  dc.setFont(font);
  // The fixed advance puts every character exactly charWidth pixels after the one before, whatever
  // the font's own widths, which keeps columns aligned with the rectangles and with the lines
  // drawn by TextReport::paint.
  std::vector<INT> advance(static_cast<size_t>(grid.cols()), charWidth);
  std::vector<wchar_t> text(static_cast<size_t>(grid.cols()));
  for (int r = 0; r < grid.rows(); ++r) {
    int c = 0;
    while (c < grid.cols()) {
      TextCell const &first = grid.cell(r, c);
      int n = 0;
      while (c + n < grid.cols() && grid.cell(r, c + n).textColor == first.textColor &&
             grid.cell(r, c + n).backColor == first.backColor) {
        text[static_cast<size_t>(n)] = grid.cell(r, c + n).ch;
        ++n;
      }
      RECT cells = {c * charWidth, r * charHeight, (c + n) * charWidth, (r + 1) * charHeight};
      SetTextColor(dc, first.textColor);
      SetBkColor(dc, first.backColor);
      ExtTextOutW(dc, c * charWidth, r * charHeight, ETO_OPAQUE | ETO_CLIPPED, &cells, text.data(),
                  static_cast<UINT>(n), advance.data());
      c += n;
    }
  }
}

JString TextGrid::rowText(int row) const {
  JString text(numCols, L' ');
  for (int c = 0; c < numCols; ++c) text[c] = cell(row, c).ch;
  return text;
}

bool TextCursor::setCurLine(int line, bool makeVisible) {
  if (line < 0 || line >= numLines || line == curLine) return false;
  curLine = line;
  if (!makeVisible) return true;
  if (line < firstLine)
    firstLine = line;
  else if (line >= static_cast<long long>(firstLine) + numDispLines)
    firstLine = line - numDispLines + 1;
  return true;
}

// The last page stays full: 25 lines with 10 shown allow a first line of at most 15. A text
// shorter than the page always gives 0.
int TextCursor::limitFirstLine(int line) const {
  int most = std::max(0, numLines - numDispLines);
  return std::min(std::max(line, 0), most);
}

int TextCursor::lineAtRow(int gridRow) const {
  long long L = static_cast<long long>(gridRow) + firstLine - 1;
  return static_cast<int>(std::max(0LL, std::min(L, static_cast<long long>(numLines) - 1)));
}

namespace {
void ReadLines(JFile &f, JArray<JString> &lines) {
  static int const BLOCK = 1 << 16;
  std::vector<char> block(BLOCK);
  // line and ended live outside the block loop, so a line that crosses the end of a block is
  // continued by the next read.
  std::wstring line;
  bool ended = false; // a carriage return or zero byte ended the line's text
  for (;;) {
    unsigned got = f.read(block.data(), BLOCK, true);
    if (got < static_cast<unsigned>(BLOCK) && std::ferror(f.getStream()))
      throw TavikException(1, "Error reading \"%S\".\n%s.", &f.getPath(), std::strerror(EIO));
    for (unsigned i = 0; i < got; ++i) {
      // The byte goes through unsigned char so that values from 128 up become characters 128 to
      // 255 and not negative numbers.
      unsigned char b = static_cast<unsigned char>(block[i]);
      if (b == '\n') {
        // A line without text adds no entry. After a carriage return or zero byte the rest is
        // dropped up to the newline, so "ab\rcd\nef" gives "ab" and "ef".
        if (!line.empty()) lines.add(JString::fromUnits(line.data(), static_cast<int>(line.size())));
        line.clear();
        ended = false;
      } else if (b == '\r' || b == 0) {
        ended = true;
      } else if (!ended) {
        line += static_cast<wchar_t>(b);
      }
    }
    if (got < static_cast<unsigned>(BLOCK)) break;
  }
  // The last line may lack a newline, so what has been gathered is added here.
  if (!line.empty()) lines.add(JString::fromUnits(line.data(), static_cast<int>(line.size())));
}
} // namespace

// Lines are appended to the caller's array, which is not cleared here; TextReport::load empties it
// first.
void ReadTextReportLines(JString const &path, JArray<JString> &lines) {
  JFile f;
  f.open(path, L"rb");
  try {
    ReadLines(f, lines);
  } catch (std::bad_alloc &) {
    // A text of more lines than memory holds keeps what was read, as any failed read does.
    throw TavikException(1, "Not enough memory to read \"%S\".", &f.getPath());
  }
}
