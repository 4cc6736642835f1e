// Frame arithmetic without windows: natural size, the inside the children
// fill, the etched rectangle and where the title begins.
#include <gtest/gtest.h>
#include <tavik/jframe.h>

// FrameNaturalGeometry puts the margin twice on each side and the title height on top. For a 100
// by 50 child, title 13 and margin 2 this gives 100 + 4 * 2 = 108 wide, 50 + 8 + 13 = 71 high, and
// the children start at 2 * 2 = 4 across and 13 + 4 = 17 down.
TEST(FrameGeometry, NaturalSizeAndPlaces) {
  struct Case {
    int largestWidth, largestHeight, titleHeight, margin;
    FrameGeometry expected;
  };
  Case const cases[] = {
      {100, 50, 13, 2, {108, 58 + 13, 4, 13 + 4}},
      {100, 50, 0, 2, {108, 58, 4, 4}},
      {0, 0, 0, 3, {12, 12, 6, 6}},
  };
  for (auto const &c : cases) {
    FrameGeometry g = FrameNaturalGeometry(c.largestWidth, c.largestHeight, c.titleHeight, c.margin);
    EXPECT_EQ(c.expected.width, g.width);
    EXPECT_EQ(c.expected.height, g.height);
    EXPECT_EQ(c.expected.childX, g.childX);
    EXPECT_EQ(c.expected.childY, g.childY);
  }
}

TEST(FrameGeometry, InsideEdgeAndTitle) {
  EXPECT_TRUE(DCRect(4, 18, 192, 78) == FrameInside(200, 100, 14, 2));
  // The edge lies one pixel outside the margin and its top runs through half the title height: y =
  // 2 + 14 / 2 - 1 = 8.
  EXPECT_TRUE(DCRect(1, 2 + 7 - 1, 198, 100 - 4 - 7 + 2) == FrameEdgeRect(200, 100, 14, 2));
  EXPECT_TRUE(DCRect(2, 2, 196, 96) == FrameEdgeRect(200, 100, 0, 3));
  EXPECT_EQ(20, FrameTitleX(true, 2));
  EXPECT_EQ(7, FrameTitleX(false, 3));
}

TEST(FrameAttributes, TitleMarginAndFrame) {
  JArgList list;
  list.add(WA_TEXT, L"Probe");
  list.add(WA_MARGIN_WIDTH, 5);
  list.add(WA_DRAW_FRAME, false);
  JFrame frame;
  // Checking the defaults first proves that the later values come from the list.
  EXPECT_EQ(2, frame.getMargin());
  EXPECT_TRUE(frame.getDrawFrame());
  frame.setValues(&list);
  EXPECT_EQ(JString(L"Probe"), frame.getTitle());
  EXPECT_EQ(5, frame.getMargin());
  EXPECT_FALSE(frame.getDrawFrame());
}
