/*
 * Gives a child's rectangle in its parent's client coordinates, or a default one without a window.
 */
#include <testsupport/placement.h>

JRECT ChildRect(JWindow *child) {
  RECT r = {};
  HWND h = child ? child->getWindow() : nullptr;
  if (!h) return JRECT();
  GetWindowRect(h, &r);
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT *>(&r), 2);
  return r;
}
