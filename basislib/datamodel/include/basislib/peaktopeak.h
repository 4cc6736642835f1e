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

// The pair of "Vup": of all pairs (i, j), lo <= i < j <= hi, whose angle on
// the channel (Channel::getVolts, its rotation included) lies strictly
// between 0 and 180 degrees, the one of the largest volts, the first of
// several; found false when no pair rises. Every pair that can win is
// measured with getVolts itself, in the order of i, then j: those that
// cannot are passed over by bounds on blocks of the window's points (their
// farthest corner, and whether any of them lies in a rising direction), so
// the pairs compared are few.
class Channel;
BASISLIB_API PeakPair UpwardPair(Channel const &chan, int lo, int hi);
