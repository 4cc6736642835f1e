// The arithmetic of the printed map page: the printable rectangle in both
// orientations, the scale of a stored bitmap by the printer's resolution, and
// where the map, the legend box and its columns stand.
#include <dbms/mappage.h>
#include <gtest/gtest.h>

TEST(MapPage, ThePrintableRectangleTurnsWithALandscapePage) {
  PageMargins m = {1.0, 0.5, 0.25, 0.75}; // left, right, top, bottom
  // A landscape page of 11 x 8.5 inches at 300 pixels per inch: 0.75 inch from
  // the left edge, 1 inch from the top, 0.25 from the right, 0.5 from the bottom.
  DCRect landscape = PrintableRect(3300, 2550, 300, true, m);
  EXPECT_EQ(DCRect(225, 300, 3300 - 75 - 225, 2550 - 150 - 300), landscape);
  DCRect portrait = PrintableRect(2550, 3300, 300, false, m);
  EXPECT_EQ(DCRect(300, 75, 2550 - 150 - 300, 3300 - 225 - 75), portrait);
  // Margins are truncated to whole pixels.
  PageMargins odd = {0.333, 0.0, 0.0, 0.0};
  EXPECT_EQ(199, PrintableRect(1000, 1000, 600, false, odd).x);
}

TEST(MapPage, StoredBitmapsAreScaledByTheResolution) {
  struct Case {
    int ppi, scale;
  } const cases[] = {{96, 1}, {299, 1}, {300, 2}, {599, 2}, {600, 4}, {1199, 4}, {1200, 8}, {2400, 8}};
  for (Case const &c : cases) EXPECT_EQ(c.scale, BitmapScale(c.ppi)) << c.ppi;
}

TEST(MapPage, TheLegendBoxIsTwoLinesHigherThanItsEntriesAndAtLeastFour) {
  DCRect page(100, 50, 2000, 3000);
  struct Case {
    int rows, lines;
  } const cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 5}, {10, 12}};
  for (Case const &c : cases) {
    MapPageLayout l = LayOutMapPage(page, 120, 30, c.rows, 20, 40, 0, 0);
    EXPECT_EQ(c.lines * 40, l.legend.height) << c.rows;
    // The legend stands on the footer, the map between the header and the legend.
    EXPECT_EQ(50 + 3000 - 30, l.legend.y + l.legend.height);
    EXPECT_EQ(DCRect(100, 170, 2000, l.legend.y - 170), l.map);
  }
}

TEST(MapPage, TheLegendsColumns) {
  int cw = 10;
  MapPageLayout narrow = LayOutMapPage(DCRect(0, 0, 1000, 1000), 0, 0, 2, cw, 20, 15, 30);
  EXPECT_EQ((std::vector<int>{5, 45, 115, 185, 255, 305, 425}),
            std::vector<int>(narrow.x, narrow.x + 7)); // type 4 and description 11 characters at least
  MapPageLayout wide = LayOutMapPage(DCRect(0, 0, 1000, 1000), 0, 0, 2, cw, 20, 90, 300);
  EXPECT_EQ(255 + cw + 90, wide.x[5]);
  EXPECT_EQ(wide.x[5] + cw + 300, wide.x[6]);
}
