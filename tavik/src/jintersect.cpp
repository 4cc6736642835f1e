/*
 * Computes the overlap of two rectangles; spans that merely touch, such as 0..10 and 10..20, give
 * the all-zero rectangle.
 */
#include <tavik/jintersect.h>
#include <algorithm>

DCRect Intersect(DCRect const &a, DCRect const &b) {
  int left = std::max(a.x, b.x), right = std::min(a.x + a.width, b.x + b.width);
  int top = std::max(a.y, b.y), bottom = std::min(a.y + a.height, b.y + b.height);
  if (left < right && top < bottom) return DCRect(left, top, right - left, bottom - top);
  return DCRect(0, 0, 0, 0);
}
