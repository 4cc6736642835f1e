/*
 * Checks that Intersect gives the common part of two rectangles, whichever comes first, and an
 * all-zero rectangle when they share no area.
 */
#include <gtest/gtest.h>
#include <tavik/jintersect.h>

TEST(Intersect, CommonPartOrNothing) {
  // Values are x, y, width, height. In the last case x spans -5 to 5 and -10 to -2, leaving -5 to
  // -2, width 3.
  struct Case {
    DCRect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{5, 5, 10, 10}, {0, 0, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 100, 100}, {20, 30, 10, 5}, {20, 30, 10, 5}},
      // Touching at an edge or a corner is no common part.
      {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {10, 10, 5, 5}, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {50, 50, 5, 5}, {0, 0, 0, 0}},
      {{-5, -5, 10, 10}, {-10, 0, 8, 2}, {-5, 0, 3, 2}},
  };
  for (auto &c : cases) {
    DCRect r = Intersect(c.a, c.b);
    EXPECT_TRUE(r == c.expected) << r.x << "," << r.y << "," << r.width << "," << r.height;
  }
}
