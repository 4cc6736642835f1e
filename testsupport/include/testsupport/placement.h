// Where a child window stands in its parent's client area, as the window system
// has it (its outer rectangle; right and bottom exclusive).
#pragma once
#include <tavik/jwindow.h>

JRECT ChildRect(JWindow *child);
inline int LeftOf(JWindow *w) { return ChildRect(w).left; }
inline int TopOf(JWindow *w) { return ChildRect(w).top; }
inline int RightOf(JWindow *w) { return ChildRect(w).right; }
inline int BottomOf(JWindow *w) { return ChildRect(w).bottom; }
