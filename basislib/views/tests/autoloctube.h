// A synthetic tube for auto-locate: a locating channel that jumps at both
// tube ends and a support channel with a small wiggle everywhere and three
// bumps that are exact copies of one another (and of the training stretch).
#pragma once
#include <basislib/dataset.h>
#include <tavik/jpoint.h>
#include <cmath>

namespace autoloctube {

int const N = 2000;
int const LOW_JUMP = 200, HIGH_JUMP = 1600; // the locating channel is 10000 outside these
int const BUMPS[] = {504, 798, 1106};       // on the baseline's period of 14 points: copies of one another
int const BUMP_LEN = 28, BUMP_HEIGHT = 1000;
int const TRAIN_FROM = 504 - 7, TRAIN_TO = 504 + BUMP_LEN + 7;
int const TRAIN_LEN = TRAIN_TO - TRAIN_FROM + 1;
int const SUPPORT = 0, LOCATOR = 1;

// Match windows start 7 points before each bump; their centres follow.
inline int MatchStart(int bump) { return bump - 7; }
inline int MatchCentre(int bump) { return (MatchStart(bump) + MatchStart(bump) + TRAIN_LEN - 1) / 2; }

// A small wiggle everywhere (x alternating so that no point repeats the one
// before it), and the bumps out and back along y.
inline JPoint<int> SupportPoint(int i) {
  int y = static_cast<int>(std::lround(5 * std::sin(2 * 3.14159265358979 * i / 7)));
  for (int b : BUMPS)
    if (i >= b && i <= b + BUMP_LEN)
      y += static_cast<int>(std::lround(BUMP_HEIGHT * std::sin(3.14159265358979 * (i - b) / BUMP_LEN)));
  return JPoint<int>((i % 2) * 4, y);
}

inline JPoint<int> LocatorPoint(int i) { return JPoint<int>(i < LOW_JUMP || i >= HIGH_JUMP ? 10000 : 0, 0); }

inline void FillTube(DataSet &ds) {
  ds.chans.clear();
  ds.header.num_sample = N;
  for (int c = 0; c < 2; ++c) {
    Channel &ch = ds.newChan(JString(L"RAW"));
    for (int i = 0; i < N; ++i) ch.points[i] = c == SUPPORT ? SupportPoint(i) : LocatorPoint(i);
    ch.num_mixed = N;
  }
  ds.setBalFlagSize(N);
}

} // namespace autoloctube
