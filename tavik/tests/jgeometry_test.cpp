// The geometry types of every drawing: JRECT corners and arithmetic, DCRect
// corners and containment.
#include <gtest/gtest.h>
#include <tavik/jgeometry.h>

namespace {

TEST(Rect, SizesAndCorners) {
  JRECT r(10, 20, 50, 35);
  EXPECT_EQ(40, r.width());
  EXPECT_EQ(15, r.height());
  EXPECT_EQ(JPOINT(10, 20), r.upperLeft());
  EXPECT_EQ(JPOINT(10, 35), r.lowerLeft());
  EXPECT_EQ(JPOINT(50, 20), r.upperRight());
  EXPECT_EQ(JPOINT(50, 35), r.lowerRight());
  // A default JRECT has four zero coordinates, so it equals the empty rectangle at the origin.
  EXPECT_TRUE(JRECT(0, 0, 0, 0) == JRECT());
  RECT w = {1, 2, 3, 4};
  RECTL l = {5, 6, 7, 8};
  EXPECT_TRUE(JRECT(1, 2, 3, 4) == JRECT(w));
  JRECT assigned;
  assigned = l;
  EXPECT_TRUE(JRECT(5, 6, 7, 8) == assigned);
}

TEST(Rect, ScalingTruncatesTowardZeroAndOffsetAndInflateReturnTheRect) {
  // The negative case tells truncation from rounding down: -3 * 0.5 = -1.5 must become -1, where a
  // floor would give -2.
  struct Case {
    JRECT r;
    double f;
    JRECT scaled;
  } cases[] = {{JRECT(3, 5, 7, 9), 1.5, JRECT(4, 7, 10, 13)},
               {JRECT(-3, -5, 7, 9), 0.5, JRECT(-1, -2, 3, 4)},
               {JRECT(10, 10, 10, 10), 0.0, JRECT()}};
  for (auto &c : cases) {
    JRECT r = c.r;
    EXPECT_TRUE(c.scaled == (r *= c.f)) << c.f;
  }
  JRECT r(0, 0, 10, 10);
  // Comparing addresses shows that the call returns the rectangle itself and not a copy.
  EXPECT_EQ(&r, &r.offset(3, -2));
  EXPECT_TRUE(JRECT(3, -2, 13, 8) == r);
  // Inflating moves both edges of an axis outward, so the width grows by 2 * 1 and the height by 2
  // * 2. Negative amounts undo it.
  EXPECT_EQ(&r, &r.inflate(1, 2));
  EXPECT_TRUE(JRECT(2, -4, 14, 10) == r);
  r.inflate(-1, -2);
  EXPECT_TRUE(JRECT(3, -2, 13, 8) == r);
}

TEST(DCRectTest, CornersAndContainmentIncludeBothEdges) {
  DCRect r;
  // The width is the plain difference 50 - 10 = 40, yet contains() accepts x = 50 too, so 41
  // columns count as inside.
  r.fromCorners(10, 20, 50, 35);
  EXPECT_EQ(DCRect(10, 20, 40, 15), r);
  EXPECT_TRUE(JRECT(10, 20, 50, 35) == r.corners());
  struct Case {
    JPOINT p;
    bool inside;
  } cases[] = {{JPOINT(10, 20), true},  {JPOINT(50, 35), true},  {JPOINT(30, 27), true},
               {JPOINT(9, 20), false},  {JPOINT(51, 35), false}, {JPOINT(30, 36), false}};
  for (auto &c : cases) EXPECT_EQ(c.inside, r.contains(c.p)) << c.p.x << "," << c.p.y;
}

} // namespace
