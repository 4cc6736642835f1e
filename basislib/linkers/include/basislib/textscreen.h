// The 80 x 25 character screens other systems store their headers, messages,
// summaries and tape indexes as: cells of an attribute byte and a character
// byte, written with a position and a left margin, and drawn by the viewers
// on the screen and on the printer.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>
#include <cstdint>
#include <string>

class JDevContext;
class JFile;

class BASISLIB_API TextScreen {
public:
  static int const COLS = 80, ROWS = 25, CELLS = COLS * ROWS;
  static int const DRAWN_COLS = 72; // the viewers show the first 72 columns
  // Attributes the viewers colour: 0 black, 5 blue, 9 red, others yellow.
  enum { ATTR_PLAIN = 0, ATTR_VALUE = 5, ATTR_ALERT = 9 };

  TextScreen() { clear(); }
  // Every cell blank with attribute 0; the position at the top left, margin 0.
  void clear();
  // Position at line 0, column m; new lines return to column m.
  void setMargin(int m);
  // Formatted text: "\n" starts the next line at the margin; other characters
  // fill cells while they are on the screen and run on into the next row.
  void print(int attr, char const *fmt, ...);
  // The label and a blank (attribute 0), then the formatted value (attribute 5).
  void field(char const *label, char const *fmt, ...);
  // Cells from bytes (attribute, character), from the first cell on.
  void loadCells(uint8_t const *bytes, int cells);
  // Reads `cells` cells at a byte offset of the file into the first cells; a
  // file that cannot give them throws and leaves the screen as it was.
  void load(JFile &file, int offset, int cells);

  uint8_t attr(int row, int col) const { return cell[row * COLS + col][0]; }
  char ch(int row, int col) const { return static_cast<char>(cell[row * COLS + col][1]); }
  // The 80 characters of a row.
  std::string rowText(int row) const;
  // The first rows, each with "\n": up to a zero byte (trailing blanks kept),
  // or all 80 characters.
  JString linesText(int rows, bool stopAtZero = true) const;
  // Columns a to b of a row, '_' as blanks, without leading and trailing blanks.
  JString area(int row, int a, int b) const;

private:
  void put(int attr, JString const &text);
  uint8_t cell[CELLS][2];
  int line, column, margin;
};

// Draws the first 72 columns of every row at (x, y) in cells the size of "A"
// in the context's font: in colour white text on the attribute's colour,
// else black text on the background as it is.
BASISLIB_API void DrawTextScreen(JDevContext &dc, TextScreen const &screen, int x, int y, bool colour);
