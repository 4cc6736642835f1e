// The printed page of queued screen images, worked by hand from the margins,
// title and caption heights and the first image's size.
#include <basislib/screenpage.h>
#include <gtest/gtest.h>

namespace {
// Feeds a 2400 by 3300 page with hand-picked margins into LayoutScreenPage and checks the grid,
// scaling and positions it returns. Page() fixes everything but the image count and the bitmap
// size, so the tests differ only in those. The margins leave 2250 across, and 3090 down once the
// title's 60 is taken off; both are then shared among columns and rows with a gap of 30.
// InchesToPixels is checked separately, as the margins are given here in pixels.
ScreenPageInput Page(int images, int bitmapWidth, int bitmapHeight) {
  ScreenPageInput in = {};
  in.pageWidth = 2400;
  in.pageHeight = 3300;
  in.left = in.right = in.top = in.bottom = 75;
  in.inner = 30;
  in.titleHeight = 60;
  in.captionHeight = 40;
  in.bitmapWidth = bitmapWidth;
  in.bitmapHeight = bitmapHeight;
  in.imagesPerPage = images;
  return in;
}
} // namespace

TEST(ScreenPage, GridCellsScaleAndPlaces) {
  // With four images a cell is (2250 - 30) / 2 = 1110 wide and (3090 - 30) / 2 = 1530 high, and
  // the caption leaves 1490 for the image. An 800 by 600 bitmap is then limited by width: 600 *
  // 1110 / 800 = 832.5, cut to 832.
  struct Case {
    int images, bw, bh;
    int columns, rows, cellWidth, cellHeight, imageHeight, drawnWidth, drawnHeight;
    ScreenPageCell last; // of the last image of the page
  } cases[] = {
      {1, 800, 600, 1, 1, 2250, 3090, 3050, 2250, 1687, {75, 175}},
      {2, 800, 745, 1, 2, 2250, 1530, 1490, 1600, 1490, {75, 1735}},
      {3, 800, 600, 2, 2, 1110, 1530, 1490, 1110, 832, {75, 1735}},
      {4, 800, 600, 2, 2, 1110, 1530, 1490, 1110, 832, {1215, 1735}},
  };
  for (auto const &c : cases) {
    ScreenPageLayout out;
    ASSERT_TRUE(LayoutScreenPage(Page(c.images, c.bw, c.bh), out));
    EXPECT_EQ(out.columns, c.columns) << c.images;
    EXPECT_EQ(out.rows, c.rows) << c.images;
    EXPECT_EQ(out.cellWidth, c.cellWidth) << c.images;
    EXPECT_EQ(out.cellHeight, c.cellHeight) << c.images;
    EXPECT_EQ(out.imageHeight, c.imageHeight) << c.images;
    EXPECT_EQ(out.drawnWidth, c.drawnWidth) << c.images;
    EXPECT_EQ(out.drawnHeight, c.drawnHeight) << c.images;
    EXPECT_EQ(out.cells[c.images - 1].x, c.last.x) << c.images;
    EXPECT_EQ(out.cells[c.images - 1].y, c.last.y) << c.images;
  }
}

TEST(ScreenPage, TheSecondImageOfFourSitsRightOfTheFirst) {
  ScreenPageLayout out;
  ASSERT_TRUE(LayoutScreenPage(Page(4, 800, 600), out));
  EXPECT_EQ(out.cells[0].x, 75);
  EXPECT_EQ(out.cells[1].x, 75 + 1110 + 30);
  EXPECT_EQ(out.cells[1].y, out.cells[0].y);
}

TEST(ScreenPage, ImagesPerPageOutsideOneToFourIsRefused) {
  ScreenPageLayout out;
  for (int n : {0, 5, -1}) EXPECT_FALSE(LayoutScreenPage(Page(n, 800, 600), out)) << n;
}

TEST(ScreenPage, InchesBecomeWholePrinterPixels) {
  EXPECT_EQ(InchesToPixels(0.25, 300), 75);
  EXPECT_EQ(InchesToPixels(0.02, 300), 6);
  // 0.05 * 599 is 29.95, so the fraction is dropped, not rounded.
  EXPECT_EQ(InchesToPixels(0.05, 599), 29);
}
