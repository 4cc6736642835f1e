// The tab window's layout arithmetic and its settings, without a window.
#include <gtest/gtest.h>
#include <tavik/jtabwin.h>

namespace {
// The values are positional and follow the member order of TabMetrics, so reordering its members
// would change their meaning without a compiler error. Only the text height varies between tests.
TabMetrics Defaults(int textHeight) { return TabMetrics{textHeight, 2, 5, 5, 0, 5, 2}; }
} // namespace

TEST(TabMetrics, DefaultMarginsAroundPagesOf200By100) {
  TabMetrics m = Defaults(13);
  SIZE s = m.naturalSize(200, 100);
  EXPECT_EQ(214, s.cx);
  EXPECT_EQ(100 + 13 + 22, s.cy);
  EXPECT_EQ(7, m.pageInset());
  // 13 + 4 + 6 = 23, two more than the frame's top at 21.
  EXPECT_EQ(13 + 2 * 2 + 3 * 2, m.tabHeight());
  JPOINT origin = m.pageOrigin();
  EXPECT_EQ(7, origin.x);
  EXPECT_EQ(13 + 8 + 7, origin.y);
  // The reverse of naturalSize(): 214 - 14 = 200 and 135 - 35 = 100.
  SIZE area = m.pageArea(214, 135);
  EXPECT_EQ(200, area.cx) << "a resizing page fills what the frame leaves";
  EXPECT_EQ(100, area.cy);
}

TEST(TabMetrics, FrameTopLiesABevelAboveTheTabsBottom) {
  TabMetrics m = Defaults(13);
  m.outerMargin = 3;
  DCRect tab = m.tabRect(13, 30);
  DCRect frame = m.frame(300, 200);
  // With the outer margin of 3 the tab runs from 3 to 26, so the frame starts at 24.
  EXPECT_EQ(tab.y + tab.height - m.bevel, frame.y);
  EXPECT_EQ(3, frame.x);
  EXPECT_EQ(300 - 6, frame.width);
  EXPECT_EQ(200 - 3, frame.y + frame.height) << "the frame ends an outer margin above the bottom";
}

TEST(TabMetrics, TabsGrowWithTheirNames) {
  TabMetrics m = Defaults(13);
  struct Case {
    int x, nameWidth, width;
  } cases[] = {{10, 30, 44}, {59, 40, 54}};
  // Each width is the name's plus 14: 30 gives 44, and 40 gives 54.
  for (auto &c : cases) {
    DCRect r = m.tabRect(c.x, c.nameWidth);
    EXPECT_EQ(c.x, r.x);
    EXPECT_EQ(0, r.y);
    EXPECT_EQ(c.width, r.width);
    EXPECT_EQ(m.tabHeight(), r.height);
  }
  EXPECT_EQ(59, 10 + 44 + m.tabGap) << "the next tab follows after the gap";
}

TEST(TabWin, DefaultsAndMarginAttributes) {
  JTabWin t;
  EXPECT_GT(t.getTextHeight(), 0) << "measured on the display";
  EXPECT_EQ(10, t.getNextTabX());
  EXPECT_EQ(0, t.getCurTab());
  EXPECT_EQ(0, t.shadowStyle());
  EXPECT_TRUE(t.isInConfigure()) << "until the first layout";
  // Not the same measure as TabMetrics::tabHeight(), which is the text height plus 10: this one
  // leaves out the overlap with the frame.
  EXPECT_EQ(t.getTextHeight() + 8, t.tabHeight());
  EXPECT_EQ(7, t.getBottomOffset());

  JArgList list;
  list.add(WA_OUTER_MARGIN, 3);
  list.add(WA_INNER_MARGIN, 6);
  t.setValues(&list);
  EXPECT_EQ(3, t.getOuterMargin());
  EXPECT_EQ(13, t.getNextTabX());
  EXPECT_EQ(6, t.getInnerMargin());
  // Outer margin 3, inner margin 6 and bevel 2; before, it was 0 + 5 + 2 = 7.
  EXPECT_EQ(11, t.getBottomOffset());
}

TEST(Tab, EdgesBelongToTheTab) {
  JTab tab;
  tab.x = 10;
  tab.y = 0;
  tab.width = 44;
  tab.height = 21;
  EXPECT_TRUE(tab.holds(10, 0));
  // Both ends count: 10 + 44 = 54 and 0 + 21 = 21 are still inside, one further is not. The gap of
  // 5 between tabs keeps neighbours from sharing a point.
  EXPECT_TRUE(tab.holds(54, 21));
  EXPECT_FALSE(tab.holds(55, 10));
  EXPECT_FALSE(tab.holds(9, 10));
  EXPECT_FALSE(tab.holds(20, 22));
  JTab copy = tab;
  EXPECT_EQ(44, copy.width);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), copy.color);
}
