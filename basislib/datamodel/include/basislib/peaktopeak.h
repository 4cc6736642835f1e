// The peak-to-peak pair of a window of points: of all pairs (i, j) with
// lo <= i < j <= hi, the one of the largest distance, and of several such the
// first in the order of i, then j. The two points of a set farthest apart
// are corners of its convex hull, so the pair is found in O(n log n): the
// points that cannot be corners are set aside, the hull of the rest is built
// and its antipodal corners compared; then the first indexes of the two
// farthest places are chosen. Distances are compared exactly, whatever the
// 32-bit values.
#pragma once
#include <basislib/basislib.h>
#include <basislib/squaredistance.h>

struct PeakPair {
  bool found = false; // false when no two points of the window lie apart
  int first = 0, second = 0;
  SquaredDist squared; // the squared distance of the pair
};

BASISLIB_API PeakPair FarthestPair(JPoint<int> const *points, int lo, int hi);
