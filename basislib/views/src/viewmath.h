// Small numeric helpers of the views.
#pragma once
#include <climits>
#include <cmath>

// Truncation toward zero that stays inside int: pixel positions of data far
// outside a window (a tiny span, 32-bit samples) are clipped by the drawing
// anyway, but must never overflow.
inline int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Device coordinates of a drawing call stay within what the system draws
// (27 bits); points beyond lie far outside every window.
int const PIXEL_LIMIT = 1 << 26;
inline int TruncPixel(double v) {
  int p = TruncInt(v);
  return p > PIXEL_LIMIT ? PIXEL_LIMIT : p < -PIXEL_LIMIT ? -PIXEL_LIMIT : p;
}
