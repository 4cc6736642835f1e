// PointSummary: the least and largest x and y of a channel's points in
// aligned blocks of 64 points, and of 256, 1024, ... (each block joins four of
// the level below): the extremes of a long stretch of points come from a few
// blocks and the loose points at its ends. A strip chart that shows many
// samples a pixel row draws from it at a cost that follows its rows, not its
// samples. It takes about 4 % of the points' memory.
//
// A summary belongs to the points it was built from: the channel drops it
// whenever its points change through its own operations, the data set when
// it writes them (reading, mixing, acquiring), and whoever else writes a
// channel's points calls Channel::pointsChanged.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jpoint.h>
#include <cstdint>
#include <vector>

class BASISLIB_API PointSummary {
public:
  static int const BASE_SHIFT = 6;  // 64 points a block at level 0
  static int const LEVEL_SHIFT = 2; // four blocks of a level make one of the next

  struct Box {
    int minX, maxX, minY, maxY;
  };

  PointSummary(JPoint<int> const *points, int count);

  // Whether it was built from these points (the same buffer and count, and
  // the same values at a few places spread over them).
  bool covers(JPoint<int> const *points, int count) const;

  int numLevel() const { return static_cast<int>(levels.size()); }
  // Points a block of the level spans.
  static long long blockSize(int level) { return 1LL << (BASE_SHIFT + LEVEL_SHIFT * level); }
  int numBlock(int level) const { return static_cast<int>(levels[static_cast<size_t>(level)].size()); }
  Box const &box(int level, int block) const { return levels[static_cast<size_t>(level)][static_cast<size_t>(block)]; }

private:
  static uint32_t Fingerprint(JPoint<int> const *points, int count);

  JPoint<int> const *source;
  int count;
  uint32_t fingerprint;
  std::vector<std::vector<Box>> levels; // only whole blocks
};
