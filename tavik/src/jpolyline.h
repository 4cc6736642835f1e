// Long coloured polylines drawn fast with the system's own pixels (jpolyline.cpp).
#pragma once
#include <tavik/jdevcontext.h>

// Draws segment i, p[i] to p[i+1], in colour c[i] with a cosmetic solid pen,
// later segments over earlier ones; false (nothing drawn) when the polyline
// is too short or the context is not one it can draw into this way.
bool DrawColouredPolylineFast(HDC hdc, JPOINT const *p, int n, COLORREF const *c);
