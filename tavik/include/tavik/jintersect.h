// The common part of two rectangles.
#pragma once
#include <tavik/jgeometry.h>

// Rectangles as x, y, width and height; (0, 0, 0, 0) when they only touch or do not meet.
TAVIK_API DCRect Intersect(DCRect const &a, DCRect const &b);
