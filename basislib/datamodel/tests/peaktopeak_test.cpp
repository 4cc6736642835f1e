// The peak-to-peak pair through the convex hull: the pair that the
// definition (every pair in turn, the first of the largest kept) gives, on
// point sets that try the hull: coincident, collinear, 180 degrees apart,
// ties between several pairs, many corners, extreme 32-bit values.
#include <basislib/peaktopeak.h>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <functional>
#include <vector>

namespace {

typedef JPoint<int> P;

// The definition: every pair (i, j), i < j, in turn; a larger one replaces.
PeakPair AllPairs(std::vector<P> const &p, int lo, int hi) {
  PeakPair best;
  SquaredDist most;
  for (int i = lo; i <= hi; ++i)
    for (int j = i + 1; j <= hi; ++j) {
      SquaredDist d = SquaredDistance(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
      if (d > most) {
        most = d;
        best.found = true;
        best.first = i;
        best.second = j;
        best.squared = d;
      }
    }
  return best;
}

// A repeatable sequence of numbers in 0 .. range - 1.
struct Numbers {
  unsigned state;
  explicit Numbers(unsigned seed) : state(seed) {}
  int next(int range) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 8) % static_cast<unsigned>(range));
  }
};

std::vector<P> Circle(int n, double radius, double turns) {
  std::vector<P> p;
  for (int i = 0; i < n; ++i) {
    double a = turns * 2 * 3.14159265358979323846 * i / n;
    p.emplace_back(static_cast<int>(std::lround(radius * cos(a))), static_cast<int>(std::lround(radius * sin(a))));
  }
  return p;
}

std::vector<P> Walk(int n, unsigned seed, int step) {
  Numbers r(seed);
  std::vector<P> p;
  int x = 0, y = 0;
  for (int i = 0; i < n; ++i) {
    x += r.next(2 * step + 1) - step;
    y += r.next(2 * step + 1) - step;
    p.emplace_back(x, y);
  }
  return p;
}

struct Case {
  char const *what;
  std::vector<P> points;
  int lo, hi; // -1: the whole set
};

std::vector<Case> Cases() {
  std::vector<Case> cases = {
      {"one point", {{5, 5}}, -1, -1},
      {"coincident", {{7, -3}, {7, -3}, {7, -3}, {7, -3}}, -1, -1},
      {"two points", {{0, 0}, {3, 4}}, -1, -1},
      {"two places, repeated", {{3, 4}, {0, 0}, {3, 4}, {0, 0}, {3, 4}}, -1, -1},
      {"collinear, shuffled", {{4, 5}, {9, 5}, {0, 5}, {7, 5}, {0, 5}, {9, 5}, {2, 5}}, -1, -1},
      {"collinear on a diagonal", {{2, 2}, {-5, -5}, {8, 8}, {-5, -5}, {0, 0}, {8, 8}}, -1, -1},
      {"collinear, vertical", {{1, 9}, {1, -9}, {1, 0}, {1, 9}}, -1, -1},
      {"180 degrees apart",
       {{0, 1}, {-1000, 0}, {1, -1}, {1000, 0}, {-1000, 0}, {0, 0}, {1000, 0}, {2, 2}},
       -1,
       -1},
      {"a square: both diagonals tie", {{1, 1}, {0, 0}, {10, 10}, {0, 10}, {10, 0}, {5, 5}, {0, 0}}, -1, -1},
      {"a rectangle's diagonals, the later one first",
       {{4, 0}, {2, 1}, {0, 3}, {0, 0}, {4, 3}, {4, 0}},
       -1,
       -1},
      {"extreme 32-bit corners",
       {{0, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-1, 1}},
       -1,
       -1},
      {"extreme 32-bit, one axis", {{INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, 0}}, -1, -1},
      {"extreme, nearly collinear",
       {{INT_MIN, INT_MIN}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX - 1}, {0, 0}, {INT_MAX, INT_MAX}},
       -1,
       -1},
  };
  cases.push_back({"a circle of many corners", Circle(720, 1e9, 1), -1, -1});
  cases.push_back({"a circle traced three times", Circle(999, 30000, 3), -1, -1});
  cases.push_back({"a small circle: many ties", Circle(400, 6, 1), -1, -1});
  cases.push_back({"a random walk", Walk(3000, 7, 40), -1, -1});
  cases.push_back({"a random walk of few places", Walk(2000, 11, 1), -1, -1});
  cases.push_back({"a window in the middle", Walk(2500, 13, 300), 700, 1900});
  cases.push_back({"a window of two points", Walk(50, 17, 3), 20, 21});
  std::vector<P> spiky = Walk(4000, 19, 5);
  for (size_t i = 0; i < spiky.size(); i += 97) spiky[i] = P(i % 2 ? 24575 : -24576, i % 3 ? 32767 : -32768);
  cases.push_back({"spikes at the edges of the range", spiky, -1, -1});
  return cases;
}

} // namespace

TEST(FarthestPair, IsThePairOfTheDefinition) {
  for (Case const &c : Cases()) {
    int lo = c.lo < 0 ? 0 : c.lo, hi = c.hi < 0 ? static_cast<int>(c.points.size()) - 1 : c.hi;
    PeakPair expected = AllPairs(c.points, lo, hi), got = FarthestPair(c.points.data(), lo, hi);
    EXPECT_EQ(expected.found, got.found) << c.what;
    EXPECT_EQ(expected.first, got.first) << c.what;
    EXPECT_EQ(expected.second, got.second) << c.what;
    EXPECT_FALSE(expected.squared > got.squared || got.squared > expected.squared) << c.what;
  }
  EXPECT_FALSE(FarthestPair(nullptr, 0, 3).found);
  std::vector<P> two = {{0, 0}, {1, 1}};
  EXPECT_FALSE(FarthestPair(two.data(), 1, 0).found) << "an empty window";
}
