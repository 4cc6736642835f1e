// ColorScheme: the eleven display colours of a data set (data, background,
// border, the rotating-probe colours and the axial and circumferential marks).
#pragma once
#include <basislib/basislib.h>
#include <tavik/jfile.h>

class BASISLIB_API ColorScheme {
public:
  static int const NUM_COLOR = 11;
  static int const VERSION = 1;

  // By index: "Data", "Background", "Border", "RPC Shadow", "RPC Grid",
  // "RPC PPI", "RPC Ball", "Axial 1", "Axial 2", "Circ  1", "Circ  2".
  COLORREF colors[NUM_COLOR];

  ColorScheme();
  COLORREF &operator[](int i) { return colors[i]; }
  COLORREF operator[](int i) const { return colors[i]; }
  bool operator==(ColorScheme const &o) const;

  // The label of colour i in the options dialog.
  static wchar_t const *Label(int i);

  // A longer stored list keeps its first eleven colours; a shorter one keeps
  // the colours it lacks as they were.
  void IO(JFile &f);
};
