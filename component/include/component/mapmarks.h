// MapTick and MapSym: the tick marks and symbols of the tubesheet map.
#pragma once
#include <component/component.h>
#include <tavik/jpoint.h>

struct COMPONENT_API MapTick {
  int axis;               // 0 a row tick, 1 a column tick
  int bracket;            // 0: the label is shown in square brackets
  short row;
  short col;
  short sec;
  short group;            // group of the tube, -1 until known
  JPoint<float> pts[3];   // the first is the one that counts for extent and distance

  MapTick();
  bool operator==(MapTick const &t) const { return this == &t; }
  // The identity on the tick's axis.
  short Id() const;
  void print() const;
};

struct COMPONENT_API MapSym {
  JPoint<float> pt;
  wchar_t sym;
  unsigned int color;

  MapSym() : pt(), sym(0), color(0) {}
  bool operator==(MapSym const &s) const { return this == &s; }
  void print() const;
};
