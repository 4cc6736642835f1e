// The button bar's layout arithmetic, without windows.
#include <gtest/gtest.h>
#include <tavik/jbuttonbar.h>
#include <vector>

namespace {
// Keeps the results in one array, left widgets first and right ones after them, so with three on
// the left out[3] is the first on the right. Unmanaged widgets have a slot too, which keeps the
// indexes in step with the input.
struct Bar {
  std::vector<ButtonBarItem> left, right;
  std::vector<ButtonBarPlacement> out;
  ButtonBarLayout layout(int width, int height, int sideMargin, int spacing = 4, int marginHeight = 4) {
    // Sized before the call because LayoutButtonBar gets a bare pointer to fill; assign also
    // clears what an earlier layout left.
    out.assign(left.size() + right.size(), ButtonBarPlacement());
    return LayoutButtonBar(left.data(), static_cast<int>(left.size()), right.data(), static_cast<int>(right.size()),
                           width, height, sideMargin, spacing, marginHeight, out.data());
  }
};
} // namespace

TEST(ButtonBarLayout, AnEmptyBarIsTwoSideMarginsWideAndTwoMarginsHigh) {
  Bar bar;
  ButtonBarLayout l = bar.layout(0, 0, 2, 4, 4);
  EXPECT_TRUE(l.resize);
  EXPECT_EQ(4, l.clientWidth);
  EXPECT_EQ(8, l.clientHeight);
}

TEST(ButtonBarLayout, RightButtonsStandFromTheRightEdgeInTheOrderAdded) {
  Bar bar;
  bar.right = {{80, 20, true}, {60, 24, true}};
  // The first right button starts at 400 - 2 - 80 = 318. The next keeps a gap of 6, the spacing 4
  // plus the side margin 2: 318 - 6 - 60 = 252.
  ButtonBarLayout l = bar.layout(400, 30, 2);
  EXPECT_FALSE(l.resize) << "a bar with a height keeps its size";
  EXPECT_EQ(318, bar.out[0].x);
  EXPECT_EQ(252, bar.out[1].x);
  for (auto &p : bar.out) {
    EXPECT_EQ(4, p.y) << "at the margin height";
    EXPECT_EQ(24, p.height) << "every widget as high as the highest";
  }
  EXPECT_EQ(80, bar.out[0].width);
  EXPECT_EQ(60, bar.out[1].width);
}

TEST(ButtonBarLayout, LeftButtonsRunFromTheSideMarginAndUnmanagedOnesTakeNoSpace) {
  Bar bar;
  bar.left = {{50, 18, true}, {70, 40, false}, {30, 22, true}};
  bar.right = {{40, 20, true}};
  ButtonBarLayout l = bar.layout(0, 0, 3, 4, 5);
  EXPECT_TRUE(l.resize);
  // That is 6 + 54 + 34 + 44 = 138, with the spacing counted once for each managed button. The
  // right button then starts at 138 - 3 - 40 = 95.
  EXPECT_EQ(2 * 3 + (50 + 4) + (30 + 4) + (40 + 4), l.clientWidth);
  EXPECT_EQ(22 + 2 * 5, l.clientHeight) << "the unmanaged widget's height does not count";
  EXPECT_TRUE(bar.out[0].placed);
  EXPECT_EQ(3, bar.out[0].x);
  EXPECT_FALSE(bar.out[1].placed);
  EXPECT_EQ(3 + 50 + 4, bar.out[2].x);
  EXPECT_EQ(l.clientWidth - 3 - 40, bar.out[3].x) << "right side measured from the natural width";
}

TEST(ButtonBarLayout, AKnownWidthWithoutHeightKeepsTheWidth) {
  Bar bar;
  bar.left = {{50, 18, true}};
  ButtonBarLayout l = bar.layout(300, 0, 2, 4, 4);
  // A height of 0 asks for the natural one, 18 + 2 * 4 = 26, so resize is true although the width
  // stays at 300 rather than the 58 this button needs.
  EXPECT_TRUE(l.resize);
  EXPECT_EQ(300, l.clientWidth);
  EXPECT_EQ(26, l.clientHeight);
}
