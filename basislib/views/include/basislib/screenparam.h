// View settings kept in files: ScreenParam names the data set and channel of
// one Lissajous view or strip chart of a screen (set-up files hold one per
// view of every screen); LissParam is the list of defect codes of one
// Lissajous view's defect buttons (string i is button i).
#pragma once
#include <basislib/basislib.h>
#include <tavik/jarray.h>
#include <tavik/jfile.h>
#include <tavik/jstring.h>
#include <vector>

class BASISLIB_API ScreenParam {
public:
  static constexpr int version = 1;
  static constexpr int minFileBytes = 4 + 4 + 6 + 4 + 4 + 4;

  int screen;   // 0 to 15
  JString kind; // "LISS" or "STRIP"
  int view;     // index among the views of that kind on the screen
  int dset;     // 0 to 3
  int chan;     // channel index in the data set

  ScreenParam();
  ScreenParam(int screen, JString const &kind, int view, int dset, int chan);
  bool operator==(ScreenParam const &o) const;
};

class BASISLIB_API LissParam : public JArray<JString> {
public:
  static constexpr int version = 1;

  // The list without its version (count and strings), as the system options keep it.
  void IOBody(JFile &f);
};

// Every version carries the same fields, so any stored version is read.
BASISLIB_API void IO(JFile &f, ScreenParam *p);
BASISLIB_API void IO(JFile &f, LissParam *p);

// The Lissajous lists of a screen record: their count, then each list.
// Reading refuses a count that the bytes left cannot hold (or above 4096)
// before anything is made, and replaces the lists: a record read on the side
// reads them into lists of its own.
BASISLIB_API void IOLissParams(JFile &f, std::vector<LissParam> &lists);
