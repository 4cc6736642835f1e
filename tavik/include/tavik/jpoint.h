// JPoint<T>: a point of two coordinates of one type, x first. Files move it by
// its bytes (JFile::IO), so it holds nothing but the two coordinates.
#pragma once

template <class T> struct JPoint {
  T x;
  T y;

  JPoint() : x(0), y(0) {}
  JPoint(T px, T py) : x(px), y(py) {}
  bool operator==(JPoint const &p) const { return x == p.x && y == p.y; }
  bool operator!=(JPoint const &p) const { return !(*this == p); }
};
