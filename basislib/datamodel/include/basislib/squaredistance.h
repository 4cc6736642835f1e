// The squared distance of two points of 32-bit data, exactly: it may need 65
// bits, so it is kept as a 64-bit low part and a carry.
#pragma once
#include <tavik/jpoint.h>
#include <cstdint>

struct SquaredDist {
  uint64_t low = 0;
  unsigned high = 0;
  bool operator>(SquaredDist const &o) const { return high != o.high ? high > o.high : low > o.low; }
  bool isZero() const { return !high && !low; }
  double value() const { return high * 18446744073709551616.0 + static_cast<double>(low); }
};

inline uint64_t SquaredDifference(int a, int b) {
  int64_t d = static_cast<int64_t>(a) - b;
  uint64_t m = static_cast<uint64_t>(d < 0 ? -d : d);
  return m * m; // |d| < 2^32, so m * m < 2^64
}

inline SquaredDist SquaredDistance(JPoint<int> const &a, JPoint<int> const &b) {
  SquaredDist s;
  uint64_t x = SquaredDifference(a.x, b.x), y = SquaredDifference(a.y, b.y);
  s.low = x + y;
  s.high = s.low < x ? 1 : 0;
  return s;
}
