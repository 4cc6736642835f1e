// The tubesheet map's arithmetic without a window: coordinates both ways, the
// fitted view, where tick labels go, where the arrow keys lead, the drawing
// order and the identity texts.
#include <basislib/tubesheetmap.h>
#include "tubesheetbytes.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {
// Checks the map's free functions on plain values, with results small enough to work out by hand.
// Most tests build the nine-tube model, set scale and origin in a MapView themselves and compare
// the pixel, tube index or text that comes back. Tubes are stored row by row, so row 2, column 2
// has index 4. The arrow key tests set last_selected directly, because ArrowTube starts from it.
int Index(SteamGen const &m, int row, int col) { return m.findTube(row, col, 0); }
} // namespace

TEST(TubesheetMap, CoordinatesBothWays) {
  MapView v;
  v.scale = 10;
  v.originX = 100;
  v.originY = 200;
  EXPECT_EQ(v.X_to_x(2.5), 125);
  EXPECT_EQ(v.Y_to_y(2.5), 175);
  EXPECT_DOUBLE_EQ(v.x_to_X(125), 2.5);
  EXPECT_DOUBLE_EQ(v.y_to_Y(175), 2.5);
  v.xSign = -1;
  v.ySign = -1;
  EXPECT_EQ(v.X_to_x(2.5), 75);
  // Tells the order of steps apart: the sign is applied before rounding down. Rounding -2.6 first
  // would give -3 and, once negated, 103.
  EXPECT_EQ(v.X_to_x(-0.26), 102); // floor(2.6) = 2
  EXPECT_EQ(v.Y_to_y(2.5), 225);
  EXPECT_DOUBLE_EQ(v.x_to_X(75), 2.5);
}

TEST(TubesheetMap, FittedViewKeepsLabelMargins) {
  SteamGen m;
  SmallTubesheet(m);
  MapView v;
  // The model's extents reach half a tube beyond the outer centres: 0.75 to 3.25.
  ASSERT_DOUBLE_EQ(m.max_y - m.min_y, 2.5);
  ASSERT_DOUBLE_EQ(m.min_x + m.max_x, 4.0);
  ASSERT_TRUE(FitMapView(m, 200, 100, 8, 16, v));
  EXPECT_DOUBLE_EQ(v.scale, 27.2); // (100 - 32) / 2.5 beats (200 - 48) / 2.5
  // The sum of the x limits is twice the middle, so this centres the tubes: 91.2 / 2 = 45.6, cut
  // to 45.
  EXPECT_EQ(v.originX, 45);        // (200 - 4 x 27.2) / 2
  EXPECT_EQ(v.originY, 104);       // (4 x 27.2 + 100) / 2
}

TEST(TubesheetMap, AVerticalLineOfTubesIsNotFitted) {
  SteamGen m;
  SmallTubesheet(m);
  for (int i = 0; i < m.numTube(); ++i) m[i].center.x = 2;
  // Set by hand because computeLimits would add half a tube on each side, 1.75 to 2.25, and leave
  // a width to fit. With no width the call returns false and keeps the scale of 7.
  m.min_x = m.max_x = 2;
  MapView v;
  v.scale = 7;
  EXPECT_FALSE(FitMapView(m, 200, 100, 8, 16, v));
  EXPECT_DOUBLE_EQ(v.scale, 7);
  SteamGen empty;
  EXPECT_FALSE(FitMapView(empty, 200, 100, 8, 16, v));
}

TEST(TubesheetMap, TickLabelsSitOutsideTheFirstEndPoint) {
  struct Case {
    int x2, y2, x, y;
  } cases[] = {{100, 120, 100, 95}, {80, 100, 115, 100}, {120, 100, 85, 100}, {100, 80, 100, 105},
               {100, 100, 100, 100}};
  for (auto const &c : cases) {
    // The label is 30 wide and 10 high and moves half its size away from the second point: a line
    // going down to y 120 puts it at 100 - 5 = 95. When both points coincide it stays on them.
    JPOINT p = TickLabelCenter(100, 100, c.x2, c.y2, 30, 10);
    EXPECT_EQ(p.x, c.x) << c.x2 << "," << c.y2;
    EXPECT_EQ(p.y, c.y) << c.x2 << "," << c.y2;
  }
}

TEST(TubesheetMap, ArrowKeysLeadToTheNearestTubeThatWay) {
  SteamGen m;
  SmallTubesheet(m);
  MapView v;
  v.scale = 10;
  v.originY = 100;
  m.last_selected = Index(m, 2, 2);
  struct Case {
    int key, row, col;
  } cases[] = {{VK_UP, 3, 2}, {VK_DOWN, 1, 2}, {VK_LEFT, 2, 1}, {VK_RIGHT, 2, 3}, {VK_HOME, 2, 1}, {VK_END, 2, 3}};
  for (auto const &c : cases) EXPECT_EQ(ArrowTube(m, v, c.key), Index(m, c.row, c.col)) << c.key;
  m.last_selected = Index(m, 3, 2);
  // Row 3 is the top row, since y grows upwards in the model, so there is nowhere to go.
  EXPECT_EQ(ArrowTube(m, v, VK_UP), -1);
  m.last_selected = -1;
  EXPECT_EQ(ArrowTube(m, v, VK_DOWN), -1);
}

TEST(TubesheetMap, EqualDistancesChooseTheLaterTube) {
  SteamGen m;
  SmallTubesheet(m, true); // no tube above the centre
  MapView v;
  v.scale = 10;
  v.originY = 100;
  m.last_selected = Index(m, 2, 2);
  // Row 3, columns 1 and 3 are equally far from the centre; they have indexes 6 and 7, and 7 wins.
  EXPECT_EQ(ArrowTube(m, v, VK_UP), Index(m, 3, 3));
}

TEST(TubesheetMap, DrawingOrderBySymbolThenColour) {
  Tube a, b, c;
  a.symbol = L'X';
  a.sym_color = 5;
  b.symbol = L'X';
  b.sym_color = 2;
  c.symbol = 0;
  Tube const *pa = &a, *pb = &b, *pc = &c;
  // The function takes pointers to tube pointers, as sorting an array of pointers needs. Equal
  // symbols leave the colour to decide, 5 after 2; a tube with symbol 0 comes before any marked
  // one.
  EXPECT_GT(CompareTubeSymbols(&pa, &pb), 0);
  EXPECT_LT(CompareTubeSymbols(&pc, &pb), 0);
  EXPECT_EQ(CompareTubeSymbols(&pa, &pa), 0);
}

TEST(TubesheetMap, IdentityTexts) {
  SteamGen m;
  SmallTubesheet(m);
  int i = Index(m, 2, 3);
  std::string row = Narrow(m.rowLabel(i)), col = Narrow(m.colLabel(i));
  EXPECT_EQ(Narrow(FloatingTubeId(m, i)), row + " - " + col);
  std::string message = Narrow(TubeMessageText(m, i));
  EXPECT_EQ(message.substr(0, 4), "ROW=");
  // The index is 5, a single digit, so the four spaces pad it to five characters.
  EXPECT_NE(message.find(" GROUP=0 LANDSET=0 INDEX=    " + std::to_string(i)), std::string::npos) << message;
  // The model has nine tubes; an index beyond them gives an empty text.
  EXPECT_EQ(Narrow(FloatingTubeId(m, 99)), "");
}
