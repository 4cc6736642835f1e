// The plot window's arithmetic without a window (scale steps, the plot area and
// the pixel mapping, scroll ranges) and its settings record, byte for byte.
#include "tavikbytes.h"
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jplotwin.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the plot window's arithmetic and its settings record with nothing drawn. The scale tests
// carry an exponent and a step index through StepPlotScale, which changes both in place, and turn
// the pair into units per division with PlotDivValue. The geometry tests get pixel edges and units
// per pixel from ComputePlotGeometry, or set them by hand, and convert points both ways. The
// record tests pass a PlotWinParam through a file with Write and Read and hold it against the
// bytes ParamBytes builds for a given layout version.
struct Scale {
  int exp, step;
};

double Value(Scale s) { return PlotDivValue(s.exp, s.step); }

// Calls the same IO as Read does; the mode the file was opened with decides the direction. The
// file is closed before returning, so a test can read its bytes straight after.
void Write(PlotWinParam &p, std::wstring const &path) {
  JFile f;
  f.open(path.c_str(), L"wb");
  p.IO(f);
  f.close();
}

// An exception from IO goes through to the caller, which the truncated record test relies on.
void Read(PlotWinParam &p, std::wstring const &path) {
  JFile f;
  f.open(path.c_str(), L"rb");
  p.IO(f);
  f.close();
}

} // namespace

TEST(PlotScale, CoarserGoesOneTwoFiveAndFinerBack) {
  Scale s = {0, 0};
  std::vector<double> up;
  // The pairs run (0,1), (0,2), (1,0), (1,1), (1,2): the exponent rises only when the step index
  // wraps from 2 back to 0.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(StepPlotScale(s.exp, s.step, PLOT_SCALE_COARSER));
    up.push_back(Value(s));
  }
  std::vector<double> const expectedUp = {2, 5, 10, 20, 50};
  ASSERT_EQ(up.size(), expectedUp.size());
  for (size_t i = 0; i < up.size(); ++i) EXPECT_DOUBLE_EQ(up[i], expectedUp[i]) << i;
  EXPECT_EQ(s.exp, 1);
  EXPECT_EQ(s.step, 2);

  s = {0, 0};
  std::vector<double> const expectedDown = {0.5, 0.2, 0.1};
  // Going down the borrow comes first: (0,0) becomes (-1,2), which is 5 x 10^-1 = 0.5, then (-1,1)
  // and (-1,0).
  for (double v : expectedDown) {
    ASSERT_TRUE(StepPlotScale(s.exp, s.step, PLOT_SCALE_FINER));
    EXPECT_DOUBLE_EQ(Value(s), v);
  }
  EXPECT_EQ(s.exp, -1);
  EXPECT_EQ(s.step, 0);
}

TEST(PlotScale, EndsRefuseAndResetGivesTenPerDivision) {
  struct Case {
    Scale from;
    int how;
    bool changed;
    Scale to;
  } const cases[] = {
      {{20, 2}, PLOT_SCALE_COARSER, false, {20, 2}},  // 5 x 10^20: the coarsest
      {{20, 1}, PLOT_SCALE_COARSER, true, {20, 2}},
      {{19, 2}, PLOT_SCALE_COARSER, true, {20, 0}},
      {{-20, 0}, PLOT_SCALE_FINER, false, {-20, 0}},  // 1 x 10^-20: the finest
      {{-19, 0}, PLOT_SCALE_FINER, true, {-20, 2}},
      {{-20, 1}, PLOT_SCALE_FINER, true, {-20, 0}},
      {{-7, 2}, PLOT_SCALE_RESET, true, {1, 0}},
      {{20, 2}, PLOT_SCALE_RESET, true, {1, 0}},
  };
  // The pair is compared after a refused step too, since a refusal must leave both numbers as they
  // were. A reset gives (1,0) from anywhere, even from the coarsest end where a coarser step is
  // refused.
  for (auto const &c : cases) {
    Scale s = c.from;
    EXPECT_EQ(StepPlotScale(s.exp, s.step, c.how), c.changed) << c.from.exp << "/" << c.from.step;
    EXPECT_EQ(s.exp, c.to.exp) << c.from.exp << "/" << c.from.step;
    EXPECT_EQ(s.step, c.to.step) << c.from.exp << "/" << c.from.step;
  }
}

TEST(PlotScale, StepValuesAndDamagedStepIndexes) {
  EXPECT_DOUBLE_EQ(PlotStepValue(0), 1.0);
  EXPECT_DOUBLE_EQ(PlotStepValue(1), 2.0);
  EXPECT_DOUBLE_EQ(PlotStepValue(2), 5.0);
  // A step index out of a damaged record never reads outside the table.
  EXPECT_DOUBLE_EQ(PlotStepValue(-4), 1.0);
  // An index past the end takes the last entry and a negative one the first, so a bad index still
  // gives a usable, non-zero scale.
  EXPECT_DOUBLE_EQ(PlotStepValue(1000), 5.0);
  EXPECT_DOUBLE_EQ(PlotDivValue(-3, 1), 0.002);
  EXPECT_DOUBLE_EQ(PlotDivValue(2, 2), 500.0);
}

TEST(PlotGeometryTest, AreaFromTheMeasuredTexts) {
  PlotTextMetrics m;
  m.numberWidth = 48;
  m.numberHeight = 16;
  m.titleHeight = 30;
  m.yTitleHeight = 18;
  PlotGeometry g = ComputePlotGeometry(600, 400, m, 1.0, 2.0, 0, 0, 10, 8);
  // e = 8: top = 16 + 8 + 30, left = 18 + 16 + 48, right = 600 - 24, bottom = 400 - 16 - 18 - 16.
  EXPECT_EQ(g.top, 54);
  EXPECT_EQ(g.left, 82);
  EXPECT_EQ(g.right, 576);
  EXPECT_EQ(g.bottom, 350);
  // Ten divisions of 1.0 span 494 pixels and eight of 2.0 span 296.
  EXPECT_DOUBLE_EQ(g.xPerPixel, 10.0 / (576 - 82));
  EXPECT_DOUBLE_EQ(g.yPerPixel, 16.0 / (350 - 54));
}

TEST(PlotGeometryTest, SetOriginPutsZeroOnTheChosenGridLines) {
  PlotTextMetrics m = {40, 14, 20, 16};
  // setOrigin(5, 4): originX = -5, originY = -4.
  double const xDiv = 2.0, yDiv = 0.5;
  // Origins count divisions, not units: the left edge is -5 x 2.0 = -10 and the bottom -4 x 0.5 =
  // -2, so zero falls on the fifth line across and the fourth up.
  PlotGeometry g = ComputePlotGeometry(640, 480, m, xDiv, yDiv, -5, -4, 10, 8);
  int middle = PlotGridLine(g.left, g.right, 5, 10);
  EXPECT_EQ(g.X_to_x(0.0), middle);
  // The fourth horizontal line from the bottom of eight: k = 4 counted from the top.
  int fourthFromBottom = PlotGridLine(g.top, g.bottom, 8 - 4, 8);
  // One pixel of slack, because the conversion to pixels cuts off the fraction.
  EXPECT_NEAR(g.Y_to_y(0.0), fourthFromBottom, 1);
  EXPECT_NEAR(g.x_to_X(middle), 0.0, xDiv * 10 / (g.right - g.left));
  EXPECT_DOUBLE_EQ(g.x_to_X(g.left), -10.0);
  EXPECT_DOUBLE_EQ(g.y_to_Y(g.bottom), -2.0);
}

TEST(PlotGeometryTest, ConversionsTruncateTowardZero) {
  // The fields are set by hand to keep the layout out of it. At 0.4 units per pixel a value of 1.0
  // is 2.5 pixels, and the half pixel shows which way the result is cut. Rounding down would turn
  // -2.5 into -3 where -2 is expected.
  PlotGeometry g;
  g.x0 = 0;
  g.y0 = 0;
  g.left = 10;
  g.top = 0;
  g.right = 110;
  g.bottom = 100;
  g.xPerPixel = 0.4;
  g.yPerPixel = 0.4;
  EXPECT_EQ(g.X_to_x(1.0), 12);   // 2.5 + 10
  EXPECT_EQ(g.X_to_x(-5.0), -2);  // -12.5 + 10 = -2.5
  EXPECT_EQ(g.Y_to_y(1.0), 97);   // 100 - 2.5
  EXPECT_DOUBLE_EQ(g.x_to_X(15), 2.0);
  EXPECT_DOUBLE_EQ(g.y_to_Y(90), 4.0);
  // Points far outside the plot stay within what the system can draw.
  EXPECT_LE(g.X_to_x(1e300), 100000000);
  EXPECT_GE(g.Y_to_y(1e300), -100000000);
  // NaN fails every comparison, so limiting a value to a range does not catch it, and converting
  // it to int is undefined in C++. It needs its own answer, 0.
  EXPECT_EQ(g.X_to_x(std::nan("")), 0);
}

TEST(PlotGeometryTest, ATinyWindowStillHasFiniteScales) {
  PlotTextMetrics m = {40, 14, 20, 16};
  // The number text alone is 40 pixels wide in a window of 10, so no normal plot width is left.
  // The scales must still be finite, as the pixel conversions work with them.
  PlotGeometry g = ComputePlotGeometry(10, 10, m, 1.0, 1.0, 0, 0, 10, 8);
  EXPECT_TRUE(std::isfinite(g.xPerPixel));
  EXPECT_TRUE(std::isfinite(g.yPerPixel));
}

TEST(PlotScroll, RangeCoversTheDataInWholeDivisions) {
  // The low end is rounded down and the high end up to whole divisions: -15 / 10 = -1.5 gives -2
  // and 42 / 10 = 4.2 gives 5.
  struct Case {
    double min, max, div;
    int lo, hi;
  } const cases[] = {
      {0, 100, 10, 0, 10},
      {-15, 42, 10, -2, 5},
      {0.25, 0.75, 0.5, 0, 2},
      {-1e300, 1e300, 1, -1000000000, 1000000000}, // kept within the bar's integers
  };
  for (auto const &c : cases) {
    PlotScrollRange r = PlotScrollLimits(c.min, c.max, c.div);
    EXPECT_EQ(r.minimum, c.lo) << c.min;
    EXPECT_EQ(r.maximum, c.hi) << c.min;
  }
  // The vertical bar grows downward: its top position shows the highest values.
  EXPECT_EQ(PlotOriginFromVertPos(0, 0, 12), 12);
  // Position and origin mirror each other within the range, as minimum + maximum - value: 5 in
  // -3..9 gives 1, and 1 gives 5 again.
  EXPECT_EQ(PlotOriginFromVertPos(12, 0, 12), 0);
  EXPECT_EQ(PlotVertPosFromOrigin(PlotOriginFromVertPos(5, -3, 9), -3, 9), 5);
}

TEST(PlotWinParamRecord, DefaultsAndTheVersionTwoLayout) {
  PlotWinParam p;
  EXPECT_EQ(p.tag, 2);
  EXPECT_EQ(p.xExp, 0);
  EXPECT_EQ(p.yStep, 0);
  EXPECT_FALSE(p.xCursorOn[0] || p.xCursorOn[1] || p.yCursorOn[0] || p.yCursorOn[1]);
  // COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
  EXPECT_EQ(p.xCursorColor[0], 0x0000FFu);
  EXPECT_EQ(p.xCursorColor[1], 0xFF0000u);
  EXPECT_EQ(p.yCursorColor[0], 0x0000FFu);
  EXPECT_EQ(p.yCursorColor[1], 0xFF0000u);

  // The tag is plain data: 77 is stored and comes back, while the layout written stays version 2.
  p.tag = 77;
  p.xExp = -3;
  p.yExp = 4;
  p.xStep = 2;
  p.yStep = 1;
  p.xCursor[0] = 1.5;
  p.xCursor[1] = -2.25;
  p.yCursor[0] = 1e-3;
  p.yCursor[1] = 4096;
  p.xCursorOn[1] = true;
  p.yCursorOn[0] = true;
  p.xCursorColor[0] = 0x123456;

  TempDir tmp;
  std::wstring path = tmp.file(L"plot.bin");
  Write(p, path);
  double const xc[2] = {1.5, -2.25}, yc[2] = {1e-3, 4096};
  int const xOn[2] = {0, 1}, yOn[2] = {1, 0};
  uint32_t const xCol[2] = {0x123456, 0xFF0000}, yCol[2] = {0x0000FF, 0xFF0000};
  ByteWriter expected = ParamBytes(2, 77, -3, 4, 2, 1, xc, yc, xOn, yOn, xCol, yCol);
  // Six 4-byte numbers, four doubles, four flag bytes and four colours: 24 + 32 + 4 + 16 = 76.
  EXPECT_EQ(expected.size(), 76u);
  EXPECT_EQ(HexDump(ReadFileBytes(path)), HexDump(expected.get()));

  PlotWinParam back;
  Read(back, path);
  EXPECT_EQ(back.tag, 77);
  EXPECT_EQ(back.xExp, -3);
  EXPECT_EQ(back.yExp, 4);
  EXPECT_EQ(back.xStep, 2);
  EXPECT_EQ(back.yStep, 1);
  EXPECT_DOUBLE_EQ(back.xCursor[1], -2.25);
  EXPECT_DOUBLE_EQ(back.yCursor[1], 4096);
  EXPECT_TRUE(back.xCursorOn[1]);
  EXPECT_FALSE(back.xCursorOn[0]);
  EXPECT_TRUE(back.yCursorOn[0]);
  EXPECT_EQ(back.xCursorColor[0], 0x123456u);
}

TEST(PlotWinParamRecord, VersionOneHasNoVerticalExponent) {
  TempDir tmp;
  std::wstring path = tmp.file(L"old.bin");
  double const xc[2] = {3, 4}, yc[2] = {5, 6};
  int const xOn[2] = {1, 1}, yOn[2] = {0, 7}; // any non-zero byte is on
  uint32_t const xCol[2] = {1, 2}, yCol[2] = {3, 4};
  ByteWriter old = ParamBytes(1, 9, 6, 0, 1, 2, xc, yc, xOn, yOn, xCol, yCol);
  // Four bytes fewer than version 2, the size of the exponent it lacks.
  EXPECT_EQ(old.size(), 72u);
  ASSERT_TRUE(old.saveTo(path));

  PlotWinParam p;
  p.yExp = -5; // kept: the old record has none
  Read(p, path);
  EXPECT_EQ(p.tag, 9);
  EXPECT_EQ(p.xExp, 6);
  EXPECT_EQ(p.yExp, -5);
  EXPECT_EQ(p.xStep, 1);
  EXPECT_EQ(p.yStep, 2);
  EXPECT_DOUBLE_EQ(p.xCursor[0], 3);
  EXPECT_DOUBLE_EQ(p.yCursor[1], 6);
  EXPECT_TRUE(p.xCursorOn[0] && p.xCursorOn[1]);
  EXPECT_FALSE(p.yCursorOn[0]);
  EXPECT_TRUE(p.yCursorOn[1]);
  EXPECT_EQ(p.yCursorColor[1], 4u);
}

TEST(PlotWinParamRecord, ATruncatedRecordIsAnError) {
  TempDir tmp;
  std::wstring path = tmp.file(L"cut.bin");
  double const xc[2] = {3, 4}, yc[2] = {5, 6};
  int const on[2] = {1, 0};
  uint32_t const col[2] = {1, 2};
  std::vector<uint8_t> bytes = ParamBytes(2, 1, 2, 3, 0, 0, xc, yc, on, on, col, col).get();
  // 40 of the 76 bytes are enough for the leading numbers, so the read fails only after some
  // fields could be parsed. The values set below differ from those in the file, so a partial
  // update would show.
  bytes.resize(40);
  ASSERT_TRUE(WriteFileBytes(path, bytes));
  PlotWinParam p;
  p.tag = 77;
  p.xExp = -3;
  p.xCursor[0] = 1.5;
  EXPECT_THROW(Read(p, path), TavikException);
  // Nothing of the part that was read is taken.
  EXPECT_EQ(p.tag, 77);
  EXPECT_EQ(p.xExp, -3);
  EXPECT_DOUBLE_EQ(p.xCursor[0], 1.5);
}
