// The frequency sweep's arithmetic without a window or an instrument: label
// texts and steps, the frequencies measured, one sample's magnitudes, the
// traces against the reference, and the plot's geometry.
#include <veld200/veldsweep.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <string>

namespace {

// A std::string copy lets the comparisons below go by content.
std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }

CellClick Press(CellClick::Button b) {
  CellClick c;
  c.button = b;
  return c;
}

// The index of a frequency in the minimum and maximum list.
int FreqIndex(int hz) {
  // Gives -1 for a frequency that is not in the list. The tests put the result straight into the
  // settings, so they must ask for listed values.
  for (int i = 0; i < NUM_SWEEP_FREQ; ++i)
    if (SweepFrequency(i) == hz) return i;
  return -1;
}

} // namespace

// Decimals give way as the whole part grows: 5.000, 10.00, 100.0. GHz is the largest unit, so a
// huge value runs past five characters. In the labels the text is right-aligned to the width of
// "10.00 KHz".
TEST(VeldSweep, FrequenciesShowInFiveCharactersAndAUnit) {
  struct Case {
    double hz;
    char const *text;
  } const cases[] = {
      {10000, "10.00 KHz"},   {0, "0.000 Hz"},      {10, "10.00 Hz"},      {800, "800.0 Hz"},
      {100000, "100.0 KHz"},  {5000000, "5.000 MHz"}, {2e9, "2.000 GHz"}, {123456e9, "123456 GHz"},
  };
  for (Case const &c : cases) EXPECT_EQ(c.text, Text(SweepFrequencyText(c.hz))) << c.hz;
  SweepSettings s;
  s.min_index = FreqIndex(10000);
  s.max_index = FreqIndex(0);
  s.inc_index = 0;
  EXPECT_EQ("Min 10.00 KHz", Text(SweepMinText(s)));
  EXPECT_EQ("Max  0.000 Hz", Text(SweepMaxText(s)));
  EXPECT_EQ("Inc  10.00 Hz", Text(SweepIncText(s)));
}

TEST(VeldSweep, ScaleLabels) {
  EXPECT_EQ(" 10 Hz/div", Text(SweepHzDivText(0)));
  EXPECT_EQ("  1 Khz/div", Text(SweepHzDivText(3)));
  EXPECT_EQ("500 Khz/div", Text(SweepHzDivText(11)));
  EXPECT_EQ("  1 Mhz/div", Text(SweepHzDivText(12)));
  EXPECT_EQ("  50 ddu/div", Text(SweepDduDivText(5)));
}

// Min can push Max ahead of it, but Max does not push Min. Min therefore stops at 28, which leaves
// index 29 for Max.
TEST(VeldSweep, TheRangeLabelsKeepTheMaximumAboveTheMinimum) {
  struct Case {
    char const *what;
    SweepLabel label;
    int min, max;
    CellClick::Button button;
    bool changed;
    int minAfter, maxAfter;
  } const cases[] = {
      {"raising Min to Max moves Max up", SWEEP_LABEL_MIN, 4, 5, CellClick::LEFT, true, 5, 6},
      {"Min below Max leaves Max", SWEEP_LABEL_MIN, 4, 9, CellClick::LEFT, true, 5, 9},
      {"Min stops one below the last", SWEEP_LABEL_MIN, 28, 29, CellClick::LEFT, false, 28, 29},
      {"Max stops one above Min", SWEEP_LABEL_MAX, 4, 5, CellClick::RIGHT, false, 4, 5},
      {"Max stops at the last", SWEEP_LABEL_MAX, 4, 29, CellClick::LEFT, false, 4, 29},
      {"Max middle: one above Min", SWEEP_LABEL_MAX, 7, 20, CellClick::MIDDLE, true, 7, 8},
  };
  for (Case const &c : cases) {
    SweepSettings s;
    s.min_index = c.min;
    s.max_index = c.max;
    EXPECT_EQ(c.changed, StepSweepLabel(s, c.label, Press(c.button))) << c.what;
    EXPECT_EQ(c.minAfter, s.min_index) << c.what;
    EXPECT_EQ(c.maxAfter, s.max_index) << c.what;
  }
  SweepSettings s;
  s.inc_index = 16;
  EXPECT_FALSE(StepSweepLabel(s, SWEEP_LABEL_INC, Press(CellClick::LEFT)));
  EXPECT_TRUE(StepSweepLabel(s, SWEEP_LABEL_HZ, Press(CellClick::LEFT)));
  EXPECT_EQ(1, s.hz_div);
  // A new increment changes which frequencies are measured, so the old reference no longer lines
  // up with the sweep. The ddu scale merely changes how the traces are drawn.
  EXPECT_TRUE(DiscardsReference(SWEEP_LABEL_INC));
  EXPECT_FALSE(DiscardsReference(SWEEP_LABEL_DDU));
}

// The plan counts in whole increments, and point k has the frequency (first + k) * inc. From 0 to
// 50 Hz in steps of 10, zero itself is left out and the points are 10 to 50.
TEST(VeldSweep, ASweepFromZeroStartsOneIncrementUp) {
  SweepSettings s;
  s.min_index = FreqIndex(0);
  s.max_index = FreqIndex(50);
  s.inc_index = 0; // 10 Hz
  SweepPlan p = PlanSweep(s);
  EXPECT_EQ(1, p.first);
  EXPECT_EQ(5, p.last);
  EXPECT_EQ(5, p.points());
  EXPECT_EQ(10, p.frequency(0));
  EXPECT_EQ(50, p.frequency(4));

  s.min_index = FreqIndex(100);
  s.max_index = FreqIndex(1000);
  s.inc_index = 2; // 40 Hz
  p = PlanSweep(s);
  // The minimum is rounded down to a step: 100 / 40 = 2.5 gives 2, so the sweep begins at 80 Hz.
  EXPECT_EQ(2, p.first);
  EXPECT_EQ(25, p.last) << "the maximum rounded up to a step";
  EXPECT_EQ(80, p.frequency(0));

  s.min_index = FreqIndex(200);
  s.max_index = FreqIndex(400);
  s.inc_index = 16; // 100 kHz
  p = PlanSweep(s);
  // 200 / 100000 rounds down to 0, which is raised to 1, and the maximum rounds up to 1. One point
  // at 100 kHz remains.
  EXPECT_EQ(1, p.points()) << "a range below one step measures one step";
}

TEST(VeldSweep, TheSweepImageStreamsEightCoilsIn32Bits) {
  SweepPlan p;
  p.inc = 1000;
  p.first = 10;
  p.last = 19;
  VirtexMemory image = SweepImage(p);
  // One sample for each frequency: steps 10 to 19 make 10.
  EXPECT_EQ(10u, image.core.max_samples);
  EXPECT_EQ(8u, image.core.num_chan);
  EXPECT_EQ(1u, image.core.driver_mask) << "driver 1";
  EXPECT_EQ(0x66666666u, image.slots[0].coil_gain) << "gain stage 6 on every coil";
  EXPECT_EQ(static_cast<int32_t>(0.75 * 32768), image.slots[0].dac[0].gain[0]);
  SampleLayout l = image.sampleLayout();
  EXPECT_EQ(0, l.data.offset);
  // Eight coils with two 32-bit values each take 64 bytes; the 4-byte status follows and makes 68.
  EXPECT_EQ(64, l.data.size);
  EXPECT_EQ(68, l.bytes_per_sample) << "and the slot's status";
}

TEST(VeldSweep, OneSampleGivesTheCoilsMagnitudes) {
  SweepPlan p;
  p.inc = 1000;
  SampleLayout l = SweepImage(p).sampleLayout();
  ByteWriter w;
  // The pairs are multiples of 3 and -4, so coil c must come out as exactly 5 * (c + 1). The
  // status word after them must not leak into a magnitude.
  for (int c = 0; c < 8; ++c) w.i32(3 * (c + 1)).i32(-4 * (c + 1));
  w.u32(0xABCD0001u); // the status
  std::vector<uint8_t> bytes = w.get();
  SweepPoint point;
  ASSERT_TRUE(ReadSweepSample(bytes.data(), static_cast<int>(bytes.size()), l, point));
  for (int c = 0; c < 8; ++c) EXPECT_DOUBLE_EQ(5.0 * (c + 1), point.magnitude[c]) << c;

  SweepPoint untouched;
  // One byte short of the 64 data bytes. The sample is refused and the point keeps its zeros.
  EXPECT_FALSE(ReadSweepSample(bytes.data(), 63, l, untouched));
  EXPECT_EQ(0, untouched.magnitude[0]);
  SampleLayout small = l;
  small.data.size = 32; // a layout of four channels
  EXPECT_FALSE(ReadSweepSample(bytes.data(), static_cast<int>(bytes.size()), small, untouched));

  ByteWriter big;
  // Written as a difference because 2147483648 does not fit an int. The two squares add up to
  // 2^63, which would overflow a signed 64-bit sum.
  big.i32(-2147483647 - 1).i32(-2147483647 - 1);
  for (int c = 1; c < 8; ++c) big.i32(0).i32(0);
  std::vector<uint8_t> extremes = big.get();
  ASSERT_TRUE(ReadSweepSample(extremes.data(), static_cast<int>(extremes.size()), l, point));
  EXPECT_DOUBLE_EQ(2147483648.0 * std::sqrt(2.0), point.magnitude[0]) << "in double precision";
}

// Each trace is the sweep minus the reference, so the offset of 1000 + c cancels. For coil 5 at
// the third point, 2 * 5 = 10 remains.
TEST(VeldSweep, TracesShowTheChangeSinceTheReference) {
  std::vector<SweepPoint> reference(3), sweep(3);
  for (int k = 0; k < 3; ++k) {
    reference[k].freq = sweep[k].freq = 100.0 * (k + 1);
    for (int c = 0; c < 8; ++c) {
      reference[k].magnitude[c] = 1000 + c;
      sweep[k].magnitude[c] = 1000 + c + k * (c + 1);
    }
  }
  std::vector<PlotTrace> flat = SweepTraces(reference, reference);
  ASSERT_EQ(8u, flat.size());
  for (PlotTrace const &t : flat)
    for (PlotPoint const &p : t.points) EXPECT_EQ(0, p.y);
  std::vector<PlotTrace> traces = SweepTraces(sweep, reference);
  EXPECT_EQ(RGB(0, 128, 255), traces[2].colour) << "coil 3 is azure";
  EXPECT_EQ(RGB(0, 255, 255), traces[7].colour) << "coil 8 is cyan";
  EXPECT_EQ(300, traces[4].points[2].x);
  EXPECT_EQ(10, traces[4].points[2].y);
}

// One unit serves both cursors and their difference, so 5000 Hz reads 0.005MHz while the first
// cursor stands at 2 MHz. Shorter entries are padded with spaces to keep the columns in place.
TEST(VeldSweep, CursorLabelsTakeTheFirstCursorsUnit) {
  SweepSettings s;
  EXPECT_EQ("", Text(SweepFrequencyCursorText(s)));
  s.f_on[0] = true;
  s.f_pos[0] = 2500;
  EXPECT_EQ("f1=2.5KHz  ", Text(SweepFrequencyCursorText(s)));
  s.f_on[1] = true;
  s.f_pos[1] = 12000;
  EXPECT_EQ("f1=2.5KHz  f2=12KHz   df=9.5KHz  ", Text(SweepFrequencyCursorText(s)));
  s.f_pos[0] = 500;
  s.f_pos[1] = 900;
  EXPECT_EQ("f1=500Hz   f2=900Hz   df=400Hz   ", Text(SweepFrequencyCursorText(s)));
  s.f_on[0] = false;
  s.f_pos[0] = 2000000;
  s.f_pos[1] = 5000;
  EXPECT_EQ("f2=0.005MHz ", Text(SweepFrequencyCursorText(s))) << "the unit follows the first cursor, off or on";

  s.v_on[0] = true;
  s.v_pos[0] = 123.7;
  s.v_on[1] = true;
  s.v_pos[1] = -50.2;
  // Fractions are cut and not rounded: 123.7 shows as 123 and -50.2 as -50.
  EXPECT_EQ("v1=  123 v2=  -50 dv=  -173", Text(SweepValueCursorText(s)));
}

// Twenty divisions of 1000 Hz span 740 pixels, or 0.037 pixels per Hz. The height of 352 pixels
// covers 1000 units from -100 to 900, which leaves one division below zero.
TEST(VeldSweep, TheGeometryPutsNineDivisionsAboveZero) {
  SweepGeometry g(36, 12, 800, 400, 1000, 100, 0);
  EXPECT_EQ(42, g.left);
  EXPECT_EQ(782, g.right);
  EXPECT_EQ(18, g.top);
  EXPECT_EQ(370, g.bottom);
  EXPECT_DOUBLE_EQ(740 / 20000.0, g.pxPerHz);
  EXPECT_DOUBLE_EQ(18, g.y(900));
  EXPECT_DOUBLE_EQ(370, g.y(-100));
  EXPECT_DOUBLE_EQ(42 + 5000 * 0.037, g.x(5000));
  EXPECT_NEAR(5000, g.frequencyAt(static_cast<int>(g.x(5000))), 1 / g.pxPerHz);
  EXPECT_NEAR(450, g.valueAt(static_cast<int>(g.y(450))), 1 / g.pxPerUnit);
  ScrollRange r = SweepPanRange(g, 24500);
  EXPECT_EQ(741, r.page);
  // 24500 Hz is rounded up to 25000, and 25000 * 0.037 + 1 gives 926. A 1000 Hz sweep would need
  // just 38 pixels, so the page width of 741 takes over.
  EXPECT_EQ(static_cast<int>(25000 * 0.037 + 1), r.maximum) << "rounded up to a whole division";
  EXPECT_EQ(741, SweepPanRange(g, 1000).maximum) << "never below the plot width + 1";
}
