// The scroll bar's arithmetic and stored values, without a window.
#include <gtest/gtest.h>
#include <tavik/jscrollbar.h>

TEST(ScrollBar, NewBarHasRangeZeroToHundredPageOnePositionZero) {
  JScrollBar bar;
  EXPECT_EQ(0, bar.getMinVal());
  EXPECT_EQ(100, bar.getMaxVal());
  EXPECT_EQ(1, bar.getPageSize());
  EXPECT_EQ(0, bar.getCurVal());
  EXPECT_EQ(100, bar.getMaxPos());
  EXPECT_EQ(1, bar.getOrientation());
}

// The largest position leaves one full page in view: maximum - page + 1, so 0..99 with page 50
// gives 50. Where the page is longer than the range, as in 10 - 20 + 1 = -9, the minimum is taken
// instead.
TEST(ScrollBar, LargestPosition) {
  struct Case {
    int minimum, maximum, page, expected;
  } cases[] = {
      {0, 100, 1, 100}, {0, 99, 50, 50}, {0, 10, 20, 0},
      // A range that does not start at 0 still reaches its end, and never
      // ends below its start.
      {10, 100, 1, 100}, {50, 60, 20, 50}, {-10, -5, 1, -5},
  };
  for (auto &c : cases)
    EXPECT_EQ(c.expected, ScrollMaxPos(c.minimum, c.maximum, c.page))
        << c.minimum << ".." << c.maximum << " page " << c.page;
}

TEST(ScrollBar, SetCurValKeepsThePositionInRange) {
  // Range 0..99 with page 50 ends at 99 - 50 + 1 = 50, so 51 is the first request that is cut
  // back.
  JScrollBar bar;
  bar.setRange(0, 99);
  bar.setPageSize(50);
  struct Case {
    int asked, stored;
  } cases[] = {{80, 50}, {-5, 0}, {20, 20}, {50, 50}, {51, 50}};
  for (auto &c : cases) {
    bar.setCurVal(c.asked, false);
    EXPECT_EQ(c.stored, bar.getCurVal()) << c.asked;
  }
}

TEST(ScrollBar, PageSizeBelowOneBecomesOne) {
  JScrollBar bar;
  for (int n : {0, -3}) {
    // Starts each pass from 7, so that a setter which ignored 0 or -3 would leave 7 and fail.
    bar.setPageSize(7);
    bar.setPageSize(n);
    EXPECT_EQ(1, bar.getPageSize()) << n;
  }
}

TEST(ScrollBar, OneEndOfTheRangeKeepsTheOther) {
  JScrollBar bar;
  bar.setMinVal(5);
  EXPECT_EQ(5, bar.getMinVal());
  EXPECT_EQ(100, bar.getMaxVal());
  bar.setMaxVal(40);
  EXPECT_EQ(5, bar.getMinVal());
  EXPECT_EQ(40, bar.getMaxVal());
}

TEST(ScrollBar, ScrollCodesAskForPositions) {
  // From position 30 with page 10, range 0..100 (largest 91), thumb at 44, tracking at 47.
  struct Case {
    int code, target;
  } cases[] = {{SB_LINEUP, 29},        {SB_LINEDOWN, 31},     {SB_PAGEUP, 20}, {SB_PAGEDOWN, 40},
               {SB_THUMBPOSITION, 44}, {SB_THUMBTRACK, 47}, {SB_TOP, 0},     {SB_BOTTOM, 91}};
  for (auto &c : cases) {
    // -1 is no expected position, so a call that returns true without storing a target fails the
    // comparison.
    int target = -1;
    EXPECT_TRUE(ScrollTarget(c.code, 30, 10, 0, 91, 44, 47, target)) << c.code;
    EXPECT_EQ(c.target, target) << c.code;
  }
  int target = -1;
  // The end of a scroll asks for no new position, and 9 is no Win32 scroll code.
  EXPECT_FALSE(ScrollTarget(SB_ENDSCROLL, 30, 10, 0, 91, 44, 47, target));
  EXPECT_FALSE(ScrollTarget(9, 30, 10, 0, 91, 44, 47, target));
}

TEST(ScrollBar, ClampTakesTheMinimumBelowAndTheLargestAbove) {
  EXPECT_EQ(3, ScrollClamp(-1, 3, 9));
  EXPECT_EQ(9, ScrollClamp(12, 3, 9));
  EXPECT_EQ(5, ScrollClamp(5, 3, 9));
}
