// ColorScheme: the eleven colours in which the views of one data set draw,
// kept per data set in the system options.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jfile.h>

class BASISLIB_API ColorScheme {
public:
  enum {
    DATA,
    BACKGROUND,
    BORDER,
    RPC_SHADOW,
    RPC_GRID,
    RPC_PPI,
    RPC_BALL,
    AXIAL_1,
    AXIAL_2,
    CIRC_1,
    CIRC_2,
    NUM_COLOR
  };
  static int const RECORD_VERSION = 1;
  // The smallest record on file: version and count.
  static int const MIN_FILE_BYTES = 8;

  COLORREF color[NUM_COLOR];

  ColorScheme();
  COLORREF &operator[](int i) { return color[i]; }
  COLORREF operator[](int i) const { return color[i]; }
  bool operator==(ColorScheme const &other) const;
  bool operator!=(ColorScheme const &other) const { return !(*this == other); }
  // The label of colour i in the options dialog ("Data" ... "Circ  2").
  static wchar_t const *Label(int i);

  // Writes version 1 with all eleven colours. Reading takes the colours the
  // record holds, at most eleven (a surplus is read and dropped; colours the
  // record lacks keep their values); a count that is negative or larger than
  // the bytes left in the file is refused with a TavikException.
  void IO(JFile &f);
};
