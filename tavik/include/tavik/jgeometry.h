// JPOINT, JRECT and DCRect: the geometry of every drawing, window and layout
// operation, 32-bit integers in the context's logical units.
#pragma once
#include <tavik/tavik.h>

// Small value types for points and rectangles that convert implicitly to and from the Win32
// structures, so they can be handed to GDI calls directly. JRECT stores four edges and DCRect an
// origin with a size; fromCorners and corners translate between the two forms. Nothing here
// normalizes, so swapped edges give negative sizes.
struct JPOINT {
  int x, y;
  JPOINT() : x(0), y(0) {}
  JPOINT(int px, int py) : x(px), y(py) {}
  JPOINT(POINT const &p) : x(p.x), y(p.y) {}
  operator POINT() const {
    POINT p = {x, y};
    return p;
  }
  bool operator==(JPOINT const &p) const { return x == p.x && y == p.y; }
  bool operator!=(JPOINT const &p) const { return !(*this == p); }
};

// Right and bottom are exclusive, as in GDI.
struct JRECT {
  int left, top, right, bottom;
  JRECT() : left(0), top(0), right(0), bottom(0) {}
  JRECT(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  JRECT(RECT const &r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  JRECT(RECTL const &r) : left(r.left), top(r.top), right(r.right), bottom(r.bottom) {}
  // The temporary JRECT selects the implicit copy assignment, so this does not call itself.
  JRECT &operator=(RECT const &r) { return *this = JRECT(r); }
  JRECT &operator=(RECTL const &r) { return *this = JRECT(r); }
  operator RECT() const {
    RECT r = {left, top, right, bottom};
    return r;
  }
  // Reinterprets the object in place, which relies on the four ints matching RECT's LONG members
  // in order and size. A virtual method, or a new or reordered field, would break it. Writes
  // through the pointer change this rectangle.
  RECT *rect() { return reinterpret_cast<RECT *>(this); }
  RECT const *rect() const { return reinterpret_cast<RECT const *>(this); }

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  JPOINT upperLeft() const { return JPOINT(left, top); }
  JPOINT lowerLeft() const { return JPOINT(left, bottom); }
  JPOINT upperRight() const { return JPOINT(right, top); }
  JPOINT lowerRight() const { return JPOINT(right, bottom); }
  // Each edge truncates toward zero on its own, so the width may not scale exactly: edges -3 and 3
  // times 0.5 become -1 and 1, width 2 instead of 3.
  JRECT &operator*=(double f) {
    left = static_cast<int>(left * f);
    top = static_cast<int>(top * f);
    right = static_cast<int>(right * f);
    bottom = static_cast<int>(bottom * f);
    return *this;
  }
  JRECT &offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }
  // Moves both opposite edges, so the width changes by 2 * dx. Negative amounts shrink and can
  // invert: 0 to 10 with dx -6 gives left 6, right 4.
  JRECT &inflate(int dx, int dy) {
    left -= dx;
    top -= dy;
    right += dx;
    bottom += dy;
    return *this;
  }
  bool operator==(JRECT const &r) const {
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
  }
};

// Origin and size: covers x .. x+width-1 and y .. y+height-1.
struct DCRect {
  int x, y, width, height;
  DCRect() : x(0), y(0), width(0), height(0) {}
  DCRect(int px, int py, int w, int h) : x(px), y(py), width(w), height(h) {}
  // Right and bottom are exclusive: corners 10, 20, 50, 80 give origin 10, 20 and size 40 x 60.
  void fromCorners(int left, int top, int right, int bottom) {
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
  }
  bool contains(JPOINT const &p) const { return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height; }
  JRECT corners() const { return JRECT(x, y, x + width, y + height); }
  bool operator==(DCRect const &r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
};
