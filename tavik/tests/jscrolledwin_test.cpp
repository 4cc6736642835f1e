// Scrolled window arithmetic without windows: which bars show, their pages,
// the size a window that scrolls one way takes, and the positions that the
// scroll codes ask for.
#include <gtest/gtest.h>
#include <tavik/jscrolledwin.h>

TEST(ScrollPlanning, BarsPagesAndFixedDirections) {
  struct Case {
    char const *name;
    int contentWidth, contentHeight, clientWidth, clientHeight;
    bool allowHorz, allowVert;
    ScrollPlan expected;
  };
  // The expected plan lists the vertical flag before the horizontal one, the reverse of allowHorz
  // and allowVert. A direction that may not scroll takes its size from the content plus the other
  // direction's bar: a width of 150 becomes 150 + 17 beside a vertical bar, and stays 150 when the
  // height of 99 fits into 200. With both directions off nothing is resized, though 399 is larger
  // than 200.
  Case const cases[] = {
      {"a tall content", 150, 399, 200, 200, true, true, {true, false, false, 200, 200}},
      {"a wide content", 399, 150, 200, 200, true, true, {false, true, false, 200, 200}},
      {"both", 399, 799, 200, 200, true, true, {true, true, false, 200, 200}},
      {"not across: the content's width and the vertical bar", 150, 399, 200, 200, false, true,
       {true, false, true, 150 + 17, 200}},
      {"not across, nothing to scroll", 150, 99, 200, 200, false, true, {false, false, true, 150, 200}},
      {"not down: the content's height and the horizontal bar", 399, 150, 200, 200, true, false,
       {false, true, true, 200, 150 + 16}},
      {"neither", 399, 399, 200, 200, false, false, {false, false, false, 200, 200}},
      {"no content", 0, 0, 0, 0, true, true, {true, true, false, 0, 0}},
  };
  for (auto const &c : cases) {
    // 17 is the vertical bar's width and 16 the horizontal bar's height; as they differ, swapping
    // them fails a case.
    ScrollPlan p = PlanScrollBars(c.contentWidth, c.contentHeight, c.clientWidth, c.clientHeight, c.allowHorz,
                                  c.allowVert, 17, 16);
    EXPECT_EQ(c.expected.showVert, p.showVert) << c.name;
    EXPECT_EQ(c.expected.showHorz, p.showHorz) << c.name;
    EXPECT_EQ(c.expected.resize, p.resize) << c.name;
    EXPECT_EQ(c.expected.clientWidth, p.clientWidth) << c.name;
    EXPECT_EQ(c.expected.clientHeight, p.clientHeight) << c.name;
  }
}

TEST(ScrollPlanning, TargetsOfTheScrollCodes) {
  // Unlike the ScrollTarget() of the scroll bar tests, this one takes the tracking position before
  // the minimum and no separate thumb position, so SB_THUMBPOSITION gives back the current 20.
  // Targets are not clamped: a page up gives 20 - 30 = -10 although the minimum is 2.
  struct Case {
    int code;
    bool known;
    int target;
  };
  // Position 20, page 30, tracking at 33, minimum 2, largest position 70.
  Case const cases[] = {
      {SB_LINEUP, true, 19},     {SB_LINEDOWN, true, 21}, {SB_PAGEUP, true, -10}, {SB_PAGEDOWN, true, 50},
      {SB_THUMBPOSITION, true, 20}, {SB_THUMBTRACK, true, 33}, {SB_TOP, true, 2},     {SB_BOTTOM, true, 70},
      {SB_ENDSCROLL, false, 0},  {9, false, 0},
  };
  for (auto const &c : cases) {
    int target = 0;
    EXPECT_EQ(c.known, ScrollTarget(c.code, 20, 30, 33, 2, 70, target)) << c.code;
    if (c.known) {
      EXPECT_EQ(c.target, target) << c.code;
    }
  }
}

TEST(ScrollPlanning, PagesAreThePercentShown) {
  // 200 * 100 / 399 is 50.1 and is cut to 50. Content of size 0 gives 0 instead of a division by
  // zero.
  EXPECT_EQ(50, ScrollPageSize(200, 399));
  EXPECT_EQ(25, ScrollPageSize(200, 799));
  EXPECT_EQ(100, ScrollPageSize(200, 200));
  EXPECT_EQ(0, ScrollPageSize(200, 0));
}

TEST(ScrollPlanning, LargestPositionAndShift) {
  EXPECT_EQ(50, MaxScrollPosition(0, 99, 50));
  // 99 - 5 - 50 + 1 = 45: the minimum is subtracted here, while ScrollMaxPos() uses it as a lower
  // bound.
  EXPECT_EQ(45, MaxScrollPosition(5, 99, 50));
  EXPECT_EQ(0, MaxScrollPosition(0, 99, 200));
  // 399 pixels of content: a page down from 0 to 50 moves it up by 199.
  EXPECT_EQ(-199, ScrollShift(399, 0, 50));
  EXPECT_EQ(199, ScrollShift(399, 50, 0));
  // 399 * 50 / 100 is cut to 199 and 399 * 51 / 100 to 203, hence -4; one percent taken alone
  // would be cut to 3.
  EXPECT_EQ(-4, ScrollShift(399, 50, 51)) << "each position rounds down on its own";
}

TEST(ScrolledWindowState, SettersWithoutANativeWindow) {
  JScrolledWindow w;
  w.setVertRange(0, 99);
  w.setVertPageSize(0);
  EXPECT_EQ(1, w.getVertPageSize()) << "a page of at least 1";
  w.setVertPageSize(40);
  w.setCurVertVal(-5);
  EXPECT_EQ(0, w.getCurVertVal());
  w.setCurVertVal(500);
  // Range 0..99 with page 40 ends at 99 - 40 + 1 = 60.
  EXPECT_EQ(60, w.getCurVertVal());
  w.setMinVertVal(10);
  EXPECT_EQ(10, w.getMinVertVal());
  EXPECT_EQ(99, w.getMaxVertVal());
  w.setMaxHorzVal(49);
  w.setHorzPageSize(10);
  EXPECT_EQ(40, w.getMaxHorzPos());
  JScrolledWindow *volatile none = nullptr; // unknown to the compiler, as at a real call
  none->setCurVertVal(3);
  none->setVertRange(1, 2);
  none->showVert(true);
}
