// Where a child window really stands in its parent's client area. The stored
// X and Y of a window with an edge of its own come from its client area's
// origin, a few pixels inside its outer edge; layouts that keep a child where
// it is must read the outer rectangle, or the child would creep on each pass.
#pragma once
#include <tavik/jwindow.h>

inline DCRect ChildOuterRect(JWindow *child) {
  HWND h = child->getWindow(), parent = h ? GetParent(h) : nullptr;
  if (!h || !parent) return DCRect(child->X(), child->Y(), child->Width(), child->Height());
  RECT r;
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT *>(&r), 2);
  return DCRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
