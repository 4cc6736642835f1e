// Where a tool tip goes beside the pointer, within the monitor.
#include <gtest/gtest.h>
#include <tavik/jtooltip.h>

// Checks the placement arithmetic on plain numbers with an 80 by 30 tip, without creating a
// window. Touching the edge counts as not fitting: at x 944 the tip would end at 1024, so it flips
// to 944 - 80 - 1 = 863, while 943 ends at 1023 and stays.
TEST(PlaceToolTip, StaysBesideThePointerAndFlipsAtTheMonitorEdges) {
  JRECT const monitor(0, 0, 1024, 768);
  struct Case {
    char const *what;
    int x, y;
    int expectX, expectY;
  } cases[] = {
      {"room on both sides", 100, 200, 100, 200},
      {"10 pixels from the right edge: left of the point", 1014, 200, 1014 - 80 - 1, 200},
      {"exactly touching the right edge flips", 1024 - 80, 200, 1024 - 80 - 80 - 1, 200},
      {"one pixel of room keeps it", 1024 - 81, 200, 1024 - 81, 200},
      {"near the bottom: above the point", 100, 760, 100, 760 - 30 - 24},
      {"left of the monitor: its left edge", -50, 200, 0, 200},
      {"above the monitor: its top edge", 100, -5, 100, 0},
  };
  for (auto &c : cases) {
    JPOINT at = PlaceToolTip(c.x, c.y, 80, 30, monitor);
    EXPECT_EQ(c.expectX, at.x) << c.what;
    EXPECT_EQ(c.expectY, at.y) << c.what;
  }
}

TEST(PlaceToolTip, UsesTheMonitorItIsGiven) {
  // The bounds come from the argument and need not start at 0: 2040 + 60 passes 2048, so x becomes
  // 1979.
  JRECT const second(1024, 0, 2048, 768);
  JPOINT at = PlaceToolTip(2040, 100, 60, 20, second);
  EXPECT_EQ(2040 - 60 - 1, at.x);
  at = PlaceToolTip(1000, 100, 60, 20, second);
  EXPECT_EQ(1024, at.x) << "a point left of the monitor takes its left edge";
}
