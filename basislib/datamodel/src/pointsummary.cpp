/*
 * Builds bounding boxes over an array of points in levels: the first boxes fixed blocks of points,
 * and each later level joins runs of boxes from the one below. The constructor fills the levels
 * from the bottom up and hashes a sample of the points. covers() repeats that hash to tell whether
 * an array still matches the summary.
 */
#include <basislib/pointsummary.h>
#include <algorithm>
#include <utility>
#include <tavik/jparallel.h>

namespace {
int const FINGERPRINT_PLACES = 64;
int const THREADED_BLOCKS = 1 << 16; // 4M points
int const MAX_THREADS = 4;

// The boxes of first-level blocks a..b - 1.
void FirstLevel(JPoint<int> const *points, int a, int b, PointSummary::Box *out) {
  int const base = 1 << PointSummary::BASE_SHIFT;
  for (int k = a; k < b; ++k) {
    JPoint<int> const *p = points + static_cast<size_t>(k) * base;
    int minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < base; ++i) {
      int x = p[i].x, y = p[i].y;
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
    out[k] = PointSummary::Box{minX, maxX, minY, maxY};
  }
}

PointSummary::Box Join(PointSummary::Box a, PointSummary::Box const &b) {
  a.minX = std::min(a.minX, b.minX);
  a.maxX = std::max(a.maxX, b.maxX);
  a.minY = std::min(a.minY, b.minY);
  a.maxY = std::max(a.maxY, b.maxY);
  return a;
}
} // namespace

PointSummary::PointSummary(JPoint<int> const *points, int n)
    : source(points), count(n), fingerprint(Fingerprint(points, n)) {
  // Only whole blocks get a box; points left over at the end of the array are in none.
  std::vector<Box> first(static_cast<size_t>(n > 0 ? n >> BASE_SHIFT : 0));
  // The first level reads every point: long channels share it among threads.
  int blocks = static_cast<int>(first.size());
  int parts = blocks >= THREADED_BLOCKS ? WorkParts(MAX_THREADS) : 1;
  // Rounded up so that the parts reach every block: 65537 blocks in 4 parts give three of 16385
  // and, cut by std::min, a last one of 16382.
  int per = (blocks + parts - 1) / parts;
  RunInParts(parts, [&](int part) { FirstLevel(points, part * per, std::min(blocks, (part + 1) * per), first.data()); });
  // Moved, not copied: at 100M points the first level alone is 25 MB.
  levels.push_back(std::move(first));
  int const join = 1 << LEVEL_SHIFT;
  while (levels.back().size() >= static_cast<size_t>(join)) {
    std::vector<Box> const &below = levels.back();
    std::vector<Box> next(below.size() / join);
    for (size_t b = 0; b < next.size(); ++b) {
      Box box = below[b * join];
      for (int k = 1; k < join; ++k) box = Join(box, below[b * join + k]);
      next[b] = box;
    }
    levels.push_back(std::move(next));
  }
}

uint32_t PointSummary::Fingerprint(JPoint<int> const *points, int n) {
  uint32_t h = 2166136261u;
  if (!points || n <= 0) return h;
  for (int k = 0; k <= FINGERPRINT_PLACES; ++k) {
    // Spreads 65 places from the first point to the last: for n = 101, k = 32 gives index 50. The
    // product needs 64 bits for long arrays.
    JPoint<int> const &p = points[static_cast<long long>(n - 1) * k / FINGERPRINT_PLACES];
    h = (h ^ static_cast<uint32_t>(p.x)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(p.y)) * 16777619u;
  }
  return h;
}

bool PointSummary::covers(JPoint<int> const *points, int n) const {
  return points == source && n == count && Fingerprint(points, n) == fingerprint;
}
