#include <basislib/peaktopeak.h>
#include <basislib/channel.h>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A signed number of up to 128 bits: the product of two differences of
// 32-bit values (each below 2^33), exactly.
struct Wide {
  bool negative;
  uint64_t high, low;
};

Wide Product(int64_t a, int64_t b) {
  uint64_t x = static_cast<uint64_t>(a < 0 ? -a : a), y = static_cast<uint64_t>(b < 0 ? -b : b);
  uint64_t x0 = x & 0xFFFFFFFF, x1 = x >> 32, y0 = y & 0xFFFFFFFF, y1 = y >> 32;
  uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  Wide w;
  w.low = (middle << 32) | (p00 & 0xFFFFFFFF);
  w.high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  w.negative = (a < 0) != (b < 0) && (w.high || w.low);
  return w;
}

int Compare(Wide const &p, Wide const &q) {
  if (p.negative != q.negative) return p.negative ? -1 : 1;
  int magnitude = p.high != q.high ? (p.high < q.high ? -1 : 1) : p.low != q.low ? (p.low < q.low ? -1 : 1) : 0;
  return p.negative ? -magnitude : magnitude;
}

// The sign of a*b - c*d for differences of 32-bit values.
int SignOf(int64_t a, int64_t b, int64_t c, int64_t d) {
  int64_t const small = int64_t(1) << 31;
  if (a > -small && a < small && b > -small && b < small && c > -small && c < small && d > -small && d < small) {
    int64_t ab = a * b, cd = c * d;
    return ab < cd ? -1 : ab > cd ? 1 : 0;
  }
  return Compare(Product(a, b), Product(c, d));
}

typedef JPoint<int> P;

// Values below this size have differences whose products, and the
// differences of those, doubles hold exactly.
int const SMALL = 1 << 25;

bool IsSmall(P p) { return p.x > -SMALL && p.x < SMALL && p.y > -SMALL && p.y < SMALL; }

__attribute__((noinline)) int ExactCrossSign(P u0, P u1, P v0, P v1) {
  int64_t ux = int64_t(u1.x) - u0.x, uy = int64_t(u1.y) - u0.y, vx = int64_t(v1.x) - v0.x,
          vy = int64_t(v1.y) - v0.y;
  return SignOf(ux, vy, uy, vx);
}

// The sign of the cross product of (u1 - u0) and (v1 - v0); `small` when all
// four points are small.
inline __attribute__((always_inline)) int CrossSign(P u0, P u1, P v0, P v1, bool small = false) {
  if (!small) return ExactCrossSign(u0, u1, v0, v1);
  double c = (static_cast<double>(u1.x) - u0.x) * (static_cast<double>(v1.y) - v0.y) -
             (static_cast<double>(u1.y) - u0.y) * (static_cast<double>(v1.x) - v0.x);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Turn of o -> a -> b: positive to the left.
inline __attribute__((always_inline)) int Turn(P o, P a, P b, bool small = false) {
  return CrossSign(o, a, o, b, small);
}

// A point that may be a corner, with its index: sorted by place, then index,
// without going back to the window for each comparison.
struct Candidate {
  int x, y, index;
  bool operator<(Candidate const &o) const {
    return x != o.x ? x < o.x : y != o.y ? y < o.y : index < o.index;
  }
};

// The points of the window that may be corners of its hull: those not strictly
// inside the polygon of its extreme points (least and largest x, y, x + y and
// x - y). Points on that polygon's sides, and repeats of its corners, stay.
// Each extreme direction's value of a point (-x, y - x, y, x + y, x, x - y,
// -y, -x - y), to be made largest: sums of two 32-bit values, exact in doubles.
inline void DirectionValues(P q, double v[8]) {
  double x = q.x, y = q.y;
  v[0] = -x, v[1] = y - x, v[2] = y, v[3] = x + y;
  v[4] = x, v[5] = x - y, v[6] = -y, v[7] = -x - y;
}

// The first index of each direction's extreme, the values kept at hand.
void Extremes(P const *p, int lo, int hi, int ext[8]) {
  double most[8], v[8];
  DirectionValues(p[lo], most);
  for (int k = 0; k < 8; ++k) ext[k] = lo;
  for (int i = lo + 1; i <= hi; ++i) {
    DirectionValues(p[i], v);
    for (int k = 0; k < 8; ++k)
      if (v[k] > most[k]) most[k] = v[k], ext[k] = i;
  }
}

std::vector<Candidate> Candidates(P const *p, int lo, int hi) {
  int ext[8];
  Extremes(p, lo, hi, ext);
  // The extremes in turn around the window (x least, x - y least, y largest, ...) run
  // clockwise; repeated places are dropped.
  std::vector<P> ring;
  for (int e : ext)
    if (ring.empty() || !(p[e] == ring.back())) ring.push_back(p[e]);
  while (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
  std::vector<Candidate> kept;
  kept.reserve(static_cast<size_t>(hi - lo + 1));
  auto keep = [&](int i) { kept.push_back(Candidate{p[i].x, p[i].y, i}); };
  size_t m = ring.size();
  if (m < 3) {
    for (int i = lo; i <= hi; ++i) keep(i);
    return kept;
  }
  // Small values (the usual case) take the sides' equations in doubles, which
  // hold their products and sums exactly; larger ones the exact test.
  bool exactInDoubles = true;
  for (int e : ext) exactInDoubles = exactInDoubles && IsSmall(p[e]);
  if (exactInDoubles) {
    // Side k: a point q lies strictly inside when A y - B x + C < 0 for every side.
    std::vector<double> A(m), B(m), C(m);
    for (size_t k = 0; k < m; ++k) {
      P a = ring[k], b = ring[(k + 1) % m];
      A[k] = static_cast<double>(b.x) - a.x;
      B[k] = static_cast<double>(b.y) - a.y;
      C[k] = B[k] * a.x - A[k] * a.y;
    }
    for (int i = lo; i <= hi; ++i) {
      double x = p[i].x, y = p[i].y;
      bool inside = true;
      for (size_t k = 0; k < m && inside; ++k) inside = A[k] * y - B[k] * x + C[k] < 0;
      if (!inside) keep(i);
    }
    return kept;
  }
  for (int i = lo; i <= hi; ++i) {
    bool inside = true;
    for (size_t k = 0; k < m && inside; ++k) inside = Turn(ring[k], ring[(k + 1) % m], p[i]) < 0;
    if (!inside) keep(i);
  }
  return kept;
}

} // namespace

PeakPair FarthestPair(JPoint<int> const *p, int lo, int hi) {
  PeakPair best;
  if (!p || hi <= lo) return best;
  // The places that may be corners, each with its indexes in ascending order.
  std::vector<Candidate> sorted = Candidates(p, lo, hi);
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> order(sorted.size());
  std::vector<P> place;
  std::vector<size_t> firstIndex; // where each place's indexes begin in `order`
  for (size_t k = 0; k < sorted.size(); ++k) {
    P q(sorted[k].x, sorted[k].y);
    order[k] = sorted[k].index;
    if (place.empty() || !(place.back() == q)) {
      place.push_back(q);
      firstIndex.push_back(k);
    }
  }
  firstIndex.push_back(order.size());
  size_t n = place.size();
  if (n < 2) return best;
  bool small = true;
  for (P const &q : place) small = small && IsSmall(q);

  // The hull, counterclockwise, without corners on its sides (monotone chain).
  std::vector<size_t> hull(2 * n);
  size_t h = 0;
  for (size_t k = 0; k < n; ++k) {
    while (h >= 2 && Turn(place[hull[h - 2]], place[hull[h - 1]], place[k], small) <= 0) --h;
    hull[h++] = k;
  }
  for (size_t k = n - 1, lower = h + 1; k-- > 0;) {
    while (h >= lower && Turn(place[hull[h - 2]], place[hull[h - 1]], place[k], small) <= 0) --h;
    hull[h++] = k;
  }
  hull.resize(h - 1);
  h = hull.size();

  // Antipodal corners: for each side, the corner (or two corners, when a side
  // is parallel) farthest from it.
  std::vector<std::pair<size_t, size_t>> pairs;
  if (h == 2) {
    pairs.emplace_back(hull[0], hull[1]);
  } else {
    auto at = [&](size_t k) { return place[hull[k % h]]; };
    size_t j = 1;
    for (size_t i = 0; i < h; ++i) {
      P a = at(i), b = at(i + 1);
      for (size_t steps = 0; steps < h && CrossSign(a, b, at(j), at(j + 1), small) > 0; ++steps) ++j;
      pairs.emplace_back(hull[i], hull[j % h]);
      pairs.emplace_back(hull[(i + 1) % h], hull[j % h]);
      if (CrossSign(a, b, at(j), at(j + 1), small) == 0) {
        pairs.emplace_back(hull[i], hull[(j + 1) % h]);
        pairs.emplace_back(hull[(i + 1) % h], hull[(j + 1) % h]);
      }
    }
  }
  SquaredDist most;
  for (auto const &q : pairs) {
    SquaredDist d = SquaredDistance(place[q.first], place[q.second]);
    if (d > most) most = d;
  }
  if (most.isZero()) return best;

  // Of the pairs of places that far apart, the first pair of indexes.
  for (auto const &q : pairs) {
    SquaredDist d = SquaredDistance(place[q.first], place[q.second]);
    if (most > d) continue;
    for (int side = 0; side < 2; ++side) {
      size_t u = side ? q.second : q.first, v = side ? q.first : q.second;
      int i = order[firstIndex[u]];
      // The first index of the other place after i.
      auto from = order.begin() + static_cast<long>(firstIndex[v]);
      auto to = order.begin() + static_cast<long>(firstIndex[v + 1]);
      auto j = std::upper_bound(from, to, i);
      if (j == to) continue;
      if (!best.found || i < best.first || (i == best.first && *j < best.second)) {
        best.found = true;
        best.first = i;
        best.second = *j;
        best.squared = most;
      }
    }
  }
  return best;
}

// Vup

namespace {

int const LEAF = 16; // points a leaf block of the tree holds

struct Box {
  int minX, maxX, minY, maxY;
};

// Boxes around the window's points: node 1 holds all, node k's children are
// 2k and 2k + 1; a node's points are a stretch of the window.
class BoxTree {
public:
  BoxTree(JPoint<int> const *p, int lo, int hi) : p(p), lo(lo), n(hi - lo + 1) {
    leaves = 1;
    while (leaves * LEAF < n) leaves *= 2;
    boxes.assign(static_cast<size_t>(2 * leaves), Box{1, 0, 1, 0}); // empty boxes: min above max
    for (int k = 0; k < leaves; ++k) {
      int a = k * LEAF, b = std::min(n, a + LEAF);
      if (a >= b) continue;
      Box box = {p[lo + a].x, p[lo + a].x, p[lo + a].y, p[lo + a].y};
      for (int i = a + 1; i < b; ++i) {
        JPoint<int> const &q = p[lo + i];
        box.minX = std::min(box.minX, q.x), box.maxX = std::max(box.maxX, q.x);
        box.minY = std::min(box.minY, q.y), box.maxY = std::max(box.maxY, q.y);
      }
      boxes[static_cast<size_t>(leaves + k)] = box;
    }
    for (int k = leaves - 1; k >= 1; --k) {
      Box const &l = boxes[static_cast<size_t>(2 * k)], &r = boxes[static_cast<size_t>(2 * k + 1)];
      if (empty(r)) {
        boxes[static_cast<size_t>(k)] = l;
      } else if (empty(l)) {
        boxes[static_cast<size_t>(k)] = r;
      } else {
        boxes[static_cast<size_t>(k)] = Box{std::min(l.minX, r.minX), std::max(l.maxX, r.maxX),
                                            std::min(l.minY, r.minY), std::max(l.maxY, r.maxY)};
      }
    }
  }

  static bool empty(Box const &b) { return b.minX > b.maxX; }
  Box const &box(int node) const { return boxes[static_cast<size_t>(node)]; }
  int leafCount() const { return leaves; }
  // The window's points a node spans (as offsets from lo, end exclusive).
  void span(int node, int &first, int &end) const {
    int depth = 0;
    for (int k = node; k > 1; k /= 2) ++depth;
    int width = leaves >> depth; // leaves under the node
    int k = node - (1 << depth);
    first = k * width * LEAF;
    end = std::min(n, first + width * LEAF);
  }

private:
  JPoint<int> const *p;
  int lo, n, leaves;
  std::vector<Box> boxes;
};

// Bounds of a pair with point a on the points of a box: the most volts, and
// whether any may rise. An angle strictly between 0 and 180 degrees means
// dy cos r + dx sin r > 0 (r the rotation) but for rounding; a box is passed
// over only when all its points lie surely on the other side.
struct PairBounds {
  double vpu, c, s;

  double mostVolts(JPoint<int> a, Box const &b) const {
    int64_t dx = std::max(std::abs(int64_t(b.minX) - a.x), std::abs(int64_t(b.maxX) - a.x));
    int64_t dy = std::max(std::abs(int64_t(b.minY) - a.y), std::abs(int64_t(b.maxY) - a.y));
    double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // One more than the amplitude could be, whatever the rounding.
    double amplitude = std::floor(d * (1 + 1e-12)) + 1;
    return amplitude * vpu;
  }

  bool mayRise(JPoint<int> a, Box const &b) const {
    double most = -HUGE_VAL, reach = 0;
    for (int x : {b.minX, b.maxX})
      for (int y : {b.minY, b.maxY}) {
        double dx = static_cast<double>(x) - a.x, dy = static_cast<double>(y) - a.y;
        most = std::max(most, dy * c + dx * s);
        reach = std::max(reach, std::abs(dx) + std::abs(dy));
      }
    return most > -1e-9 * reach - 1e-6;
  }
};

} // namespace

PeakPair UpwardPair(Channel const &chan, int lo, int hi) {
  PeakPair best;
  JPoint<int> const *p = chan.points.items;
  hi = std::min(hi, chan.numPoint() - 1); // points beyond the channel's give no volts
  if (!p || lo < 0 || hi <= lo) return best;
  // Without positive volts no pair can be larger than none.
  if (!(chan.volts_per_unit > 0)) return best;
  BoxTree tree(p, lo, hi);
  double r = chan.rotation * 3.14159265358979323846 / 180.0;
  PairBounds bounds = {chan.volts_per_unit, std::cos(r), std::sin(r)};
  double most = 0;
  std::vector<int> stack;
  for (int a = lo; a < hi; ++a) {
    JPoint<int> pa = p[a];
    // The nodes of points after a, left to right.
    stack.assign(1, 1);
    while (!stack.empty()) {
      int node = stack.back();
      stack.pop_back();
      int first, end;
      tree.span(node, first, end);
      if (lo + end - 1 <= a || BoxTree::empty(tree.box(node))) continue;
      Box const &box = tree.box(node);
      if (!(bounds.mostVolts(pa, box) > most) || !bounds.mayRise(pa, box)) continue;
      if (node >= tree.leafCount()) {
        for (int b = std::max(a + 1, lo + first); b < lo + end; ++b) {
          double volts = 0, angle = 0;
          chan.getVolts(a, b, &volts, &angle);
          if (angle > 0 && angle < 180 && volts > most) {
            most = volts;
            best.found = true;
            best.first = a;
            best.second = b;
          }
        }
        continue;
      }
      stack.push_back(2 * node + 1);
      stack.push_back(2 * node);
    }
  }
  if (best.found) best.squared = SquaredDistance(p[best.first], p[best.second]);
  return best;
}
