// The scope's and waveform's traces without a window: the drive waveforms of
// a driver, the scope's trace, band and request, and its delay label.
#include "slices.h"
#include <veld200/veldtraces.h>
#include <gtest/gtest.h>
#include <cmath>
#include <string>

namespace {

// Copies the text into a std::string so that EXPECT_EQ compares contents rather than pointers and
// prints both sides on a failure.
std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }
double const PI = 3.14159265358979323846;

} // namespace

TEST(VeldTraces, TheScopeNeverAsksForMoreThanItsBuffer) {
  struct Case {
    int numSample, count;
    bool clamped;
  } const cases[] = {
      {4096, 4096, false}, {100, 100, false}, {5000, 4096, true}, {-3, 0, true}, {0, 0, false},
  };
  // Both ends of the range are held and flagged: 5000 comes back as 4096 and -3 as 0, while 4096
  // and 0 themselves pass unflagged.
  for (Case const &c : cases) {
    ScopeRequest r = ScopeRequestFor(c.numSample);
    EXPECT_EQ(c.count, r.count) << c.numSample;
    EXPECT_EQ(c.clamped, r.clamped) << c.numSample;
  }
}

TEST(VeldTraces, TheScopeTraceStepsByTheDecimatedClock) {
  // The first and last samples stand at the two limits of a signed 14-bit number, -8192 and 8191,
  // which count as over range; 8190, one inside, does not.
  int16_t samples[3] = {8191, -5, -8192};
  PlotTrace t = ScopeTrace(samples, 3, 1);
  ASSERT_EQ(3u, t.points.size());
  EXPECT_DOUBLE_EQ(2 / 66e6, t.points[1].x);
  EXPECT_EQ(-5, t.points[1].y);
  EXPECT_DOUBLE_EQ(4 / 66e6, t.points[2].x);
  EXPECT_TRUE(IsOverRange(t.points[0].y));
  EXPECT_TRUE(IsOverRange(t.points[2].y));
  EXPECT_FALSE(IsOverRange(8190));
  EXPECT_EQ(0u, ScopeTrace(samples, 0, 0).points.size());
}

TEST(VeldTraces, TheBandMarksTheSlotsIntegrationWindow) {
  Veld200Config cfg;
  // The arguments are slot, slice, frequency, driver and the list of coils, with indices from
  // zero, so this is the third slot.
  UseSlice(cfg, 2, 0, 10000, 0, {0});
  cfg.slots[2].delay = 50;
  cfg.slots[2].waves = 2;
  // ScopeBand needs the slot's lowest frequency, which this call works out from the slices. Two
  // waves of 10 kHz last 200 us, so the window runs from 50 to 250 us after the slot's start, and
  // the scope's own 10 us come off both ends.
  cfg.slots[2].findBaseFrequency();
  cfg.scope.slot = 2;
  cfg.scope.delay = 660; // 10 microseconds
  PlotBand band;
  ASSERT_TRUE(ScopeBand(cfg, band));
  EXPECT_EQ(RGB(128, 255, 128), band.colour);
  EXPECT_NEAR(40e-6, band.start, 1e-15);
  EXPECT_NEAR(240e-6, band.end, 1e-15);
  cfg.scope.slot = 3;
  EXPECT_FALSE(ScopeBand(cfg, band)) << "a slot without a lowest frequency";
  // 16 is one past the last slot index, so it and -1 must be refused before the slot array is
  // read.
  cfg.scope.slot = 16;
  EXPECT_FALSE(ScopeBand(cfg, band));
  cfg.scope.slot = -1;
  EXPECT_FALSE(ScopeBand(cfg, band));
}

TEST(VeldTraces, TheDelayLabelChoosesItsUnit) {
  struct Case {
    int counts;
    char const *text;
  } const cases[] = {
      {0, "Delay   0.000nS"},       {33, "Delay 500.000nS"},       {66, "Delay   1.000uS"},
      {66000, "Delay   1.000mS"},    {66000000, "Delay   1.000S"},  {67108862, "Delay   1.017S"},
  };
  // Counts are cycles of 66 MHz, and a unit takes over at exactly one of itself: 33 counts are
  // still 500 nS, 66 are already 1 uS.
  for (Case const &c : cases) EXPECT_EQ(c.text, Text(ScopeDelayText(c.counts))) << c.counts;
}

TEST(VeldTraces, TheWaveformAddsTheSlicesOfOneDriver) {
  Veld200Config cfg;
  Veld200Slice &a = UseSlice(cfg, 0, 0, 10000, 0, {0});
  a.drive_gain = 0.5;
  a.drive_phase = 90;
  a.comp_gain = 0.25;
  a.comp_phase = 0;
  Veld200Slice &b = UseSlice(cfg, 0, 2, 20000, 0, {1});
  b.drive_gain = 0.25;
  cfg.slots[0].waves = 1;

  double step = 0;
  // One wave of 10 kHz would be 100 us, so the ten-period minimum decides: 1 ms over 2000 points,
  // or 0.5 us a point.
  std::vector<PlotTrace> traces = WaveTraces(cfg, 0, 0, &step);
  ASSERT_EQ(3u, traces.size());
  EXPECT_DOUBLE_EQ(10 / 10000.0 / 2000, step) << "at least ten periods of the lowest frequency";
  EXPECT_EQ(RGB(255, 0, 0), traces[0].colour) << "the first slice";
  EXPECT_EQ(RGB(0, 0, 255), traces[1].colour) << "the third slice is blue";
  EXPECT_EQ(RGB(0, 0, 0), traces[2].colour) << "the sum";
  ASSERT_EQ(2000u, traces[2].points.size());
  EXPECT_NEAR(-0.5 * 8191, traces[0].points[0].y, 1e-9);
  for (int j : {0, 37, 1999}) {
    double t = j * step;
    double expected = std::sin(2 * PI * 10000 * t - PI / 2) * 0.5 * 8191 + std::sin(2 * PI * 20000 * t) * 0.25 * 8191;
    EXPECT_NEAR(expected, traces[2].points[j].y, 1e-6) << j;
    EXPECT_DOUBLE_EQ(t, traces[2].points[j].x);
  }

  traces = WaveTraces(cfg, 0, 1);
  ASSERT_EQ(3u, traces.size()) << "driver 2 carries both slices' compensators";
  // Point 50 lies at 25 us, where the 10 kHz sine peaks and the 20 kHz one crosses zero, so the
  // first trace shows its full compensator gain.
  EXPECT_NEAR(0.25 * 8191, traces[0].points[50].y, 1e-6) << "a quarter period in";

  traces = WaveTraces(cfg, 0, 2);
  ASSERT_EQ(1u, traces.size()) << "nothing on driver 3 but the sum";
  for (PlotPoint const &p : traces[0].points) EXPECT_EQ(0, p.y);

  EXPECT_TRUE(WaveTraces(cfg, 1, 0).empty()) << "an unused slot draws nothing";
  EXPECT_TRUE(WaveTraces(cfg, 16, 0).empty());
}

TEST(VeldTraces, TheWaveformCoversTheBasePeriod) {
  Veld200Config cfg;
  UseSlice(cfg, 0, 0, 10000, 0, {0});
  UseSlice(cfg, 0, 1, 10010, 0, {1});
  cfg.slots[0].waves = 100; // no divisor makes both whole multiples: the base period is 100 waves
  double step = 0;
  // WaveTraces recomputes the slot inside cfg, which the checks below read. A common base needs a
  // divisor of 1000, beyond the 100 waves, so 10 ms are spread over 2000 points, 5 us each.
  WaveTraces(cfg, 0, 0, &step);
  EXPECT_EQ(100, cfg.slots[0].base_divisor);
  EXPECT_DOUBLE_EQ(100 / 10000.0 / 2000, step);
  EXPECT_FALSE(cfg.slots[0].slices[1].freq_ok) << "the slot's checks were recomputed";
}
