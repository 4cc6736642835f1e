// ReportChar: one cell of a report line (a character with its style, macro
// kind and colours); text lines of a report keep their cells in the entry's
// header.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jfile.h>

struct BASISLIB_API ReportChar {
  static int const VERSION = 1;
  static int const FILE_BYTES = 4 + 2 + 1 + 1 + 4 + 4;

  wchar_t ch;
  unsigned char style;
  unsigned char macro;     // 0: none
  unsigned long textColor; // COLORREF
  unsigned long backColor;

  ReportChar() { clear(); }
  // A blank in black on white.
  void clear();
  // Cells are equal when their characters are.
  bool operator==(ReportChar const &o) const { return ch == o.ch; }
};

BASISLIB_API void IO(JFile &f, ReportChar *c);
