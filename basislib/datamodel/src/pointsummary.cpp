#include <basislib/pointsummary.h>
#include <algorithm>

namespace {
int const FINGERPRINT_PLACES = 64;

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
  int const base = 1 << BASE_SHIFT;
  std::vector<Box> first(static_cast<size_t>(n > 0 ? n / base : 0));
  for (size_t b = 0; b < first.size(); ++b) {
    JPoint<int> const *p = points + b * base;
    Box box = {p[0].x, p[0].x, p[0].y, p[0].y};
    for (int i = 1; i < base; ++i) {
      box.minX = std::min(box.minX, p[i].x);
      box.maxX = std::max(box.maxX, p[i].x);
      box.minY = std::min(box.minY, p[i].y);
      box.maxY = std::max(box.maxY, p[i].y);
    }
    first[b] = box;
  }
  levels.push_back(first);
  int const join = 1 << LEVEL_SHIFT;
  while (levels.back().size() >= static_cast<size_t>(join)) {
    std::vector<Box> const &below = levels.back();
    std::vector<Box> next(below.size() / join);
    for (size_t b = 0; b < next.size(); ++b) {
      Box box = below[b * join];
      for (int k = 1; k < join; ++k) box = Join(box, below[b * join + k]);
      next[b] = box;
    }
    levels.push_back(next);
  }
}

uint32_t PointSummary::Fingerprint(JPoint<int> const *points, int n) {
  uint32_t h = 2166136261u;
  if (!points || n <= 0) return h;
  for (int k = 0; k <= FINGERPRINT_PLACES; ++k) {
    JPoint<int> const &p = points[static_cast<long long>(n - 1) * k / FINGERPRINT_PLACES];
    h = (h ^ static_cast<uint32_t>(p.x)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(p.y)) * 16777619u;
  }
  return h;
}

bool PointSummary::covers(JPoint<int> const *points, int n) const {
  return points == source && n == count && Fingerprint(points, n) == fingerprint;
}
