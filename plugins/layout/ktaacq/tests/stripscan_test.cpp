// The strip C-scan's arithmetic: columns, the samples of a row, the colour
// ramp, the rotated peak and the cursor's moves.
#include <ktaacq/stripscan.h>
#include <basislib/channel.h>
#include <gtest/gtest.h>

// The three expected spans are half-open and meet at 33 and 66, the edges k * 100 / 3 rounded
// down. The last channel takes the odd pixel, 34 columns against 33.
TEST(StripScan, ThreeChannelsSplitAHundredPixels) {
  struct Case {
    int k, first, last;
  } const cases[] = {{0, 0, 33}, {1, 33, 66}, {2, 66, 100}};
  for (Case const &c : cases) {
    stripscan::Span s = stripscan::Columns(c.k, 3, 100);
    EXPECT_EQ(c.first, s.first) << c.k;
    EXPECT_EQ(c.last, s.last) << c.k;
  }
  // With no channels the width has nothing to be divided by, and the span must still end at 0.
  EXPECT_EQ(0, stripscan::Columns(0, 0, 100).last);
}

TEST(StripScan, RowsMapToStretchesOfSamplesLaterHigher) {
  struct Case {
    // Row y covers scale samples from top - y * scale: y = 1 gives 1000 - 10 = 990 up to 1000. Row
    // 200 would begin at -1000, so both its ends are held at 0.
    int top, y, scale, limit, a, b;
  } const cases[] = {
      {1000, 0, 10, 5000, 1000, 1010}, {1000, 1, 10, 5000, 990, 1000}, {1000, 100, 10, 5000, 0, 10},
      {1000, 200, 10, 5000, 0, 0},     {6000, 0, 10, 5000, 4999, 4999}, // beyond the acquired samples: empty
      {1000, 5, 4, 0, 0, 0},
  };
  for (Case const &c : cases) {
    stripscan::Span s = stripscan::RowSamples(c.top, c.y, c.scale, c.limit);
    EXPECT_EQ(c.a, s.first) << c.y;
    EXPECT_EQ(c.b, s.last) << c.y;
  }
}

TEST(StripScan, ColourRampFromGreenToRed) {
  EXPECT_EQ(RGB(0, 255, 0), stripscan::RampColor(0));
  // Half way, red is 127.5 cut down to 127 while green is still full.
  EXPECT_EQ(RGB(127, 255, 0), stripscan::RampColor(0.5));
  EXPECT_EQ(RGB(255, 0, 0), stripscan::RampColor(1.0));
  // Values above 1 stay at the red end.
  EXPECT_EQ(RGB(255, 0, 0), stripscan::RampColor(7.0));
}

TEST(StripScan, PeakIsTheRotatedVerticalComponent) {
  Channel c;
  c.setNumPoint(4);
  c.points[0] = JPoint<int>(100, 10);
  c.points[1] = JPoint<int>(-300, 20);
  c.points[2] = JPoint<int>(50, -40);
  c.points[3] = JPoint<int>(0, 0);
  c.rotation = 0;
  EXPECT_DOUBLE_EQ(40, stripscan::Peak(c, 0, 4));
  c.rotation = 90;
  // At 90 degrees the vertical component is x, so -300 is the largest. The cosine is not exactly 0
  // in floating point, hence the tolerance.
  EXPECT_NEAR(300, stripscan::Peak(c, 0, 4), 1e-9);
  EXPECT_NEAR(100, stripscan::Peak(c, 4, 5), 1e-9); // index modulo the count
}

TEST(StripScan, CursorStaysAwayFromTheEdges) {
  struct Case {
    // scroll is newRow less the row asked for: 12 - 5 = 7 is held at 10, giving 3, and 195 is held
    // at 200 - 1 - 10 = 189, giving -6. When half exceeds the window the row goes to the middle,
    // 100.
    int row, d, half, height, newRow, scroll;
  } const cases[] = {
      {50, 5, 10, 200, 55, 0}, {12, -5, 10, 200, 10, 3}, {185, 10, 10, 200, 189, -6}, {50, 0, 300, 200, 100, 50},
  };
  for (Case const &c : cases) {
    stripscan::CursorMove m = stripscan::MoveCursor(c.row, c.d, c.half, c.height);
    EXPECT_EQ(c.newRow, m.row) << c.row << " " << c.d;
    EXPECT_EQ(c.scroll, m.scroll) << c.row << " " << c.d;
  }
}
