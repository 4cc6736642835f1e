// The progress bar's fill and text.
#include <gtest/gtest.h>
#include <tavik/jprogressbar.h>
#include <cmath>

// Runs a table of values through ProgressFillWidth and ProgressText, which both cut off fractions:
// 42.9 of 200 pixels is 85.8 and fills 85, and 99.99 stays at 199 and 99%.
TEST(ProgressBar, FillWidthAndTextFollowTheValue) {
  struct Case {
    double value;
    int fill; // of a 200-pixel field; -1: no bar
    char const *text;
  } cases[] = {
      {0, 0, "  0%"}, {42.9, 85, " 42%"}, {100, 200, "100%"}, {99.99, 199, " 99%"},
      {150, -1, nullptr}, {-0.5, -1, nullptr},
  };
  for (auto &c : cases) {
    EXPECT_EQ(c.fill, ProgressFillWidth(200, c.value)) << c.value;
    // Values outside 0 to 100 have no expected text.
    if (c.text) {
      EXPECT_STREQ(c.text, static_cast<char const *>(ProgressText(c.value))) << c.value;
    }
  }
  EXPECT_EQ(-1, ProgressFillWidth(200, std::nan(""))) << "a value that is no number shows no bar";
}
