// The marks a data set keeps for its location bar: text labels, ticks and
// signal spans, each at sample points.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jstring.h>

// The colour that means the data set's "Data" colour.
unsigned long const LOC_BAR_DATA_COLOR = 0xFFFFFFFFul;

struct BASISLIB_API LocBarLabel {
  int point;
  JString text;
  unsigned long color;
  LocBarLabel(JString const &t = JString(), int p = 0, unsigned long c = LOC_BAR_DATA_COLOR)
      : point(p), text(t), color(c) {}
  bool operator==(LocBarLabel const &o) const { return point == o.point && text == o.text; }
};

struct BASISLIB_API LocBarTick {
  int point;
  float fraction; // where the tick starts, as a fraction of the bar's width
  unsigned long color;
  LocBarTick(int p = 0, float f = 0.5f, unsigned long c = RGB(255, 0, 0)) : point(p), fraction(f), color(c) {}
  bool operator==(LocBarTick const &o) const { return point == o.point && fraction == o.fraction; }
};

struct BASISLIB_API LocBarSig {
  int first;
  int last;
  unsigned long color;
  LocBarSig(int f = 0, int l = 0, unsigned long c = RGB(255, 255, 255)) : first(f), last(l), color(c) {}
  bool operator==(LocBarSig const &o) const { return first == o.first && last == o.last; }
};
