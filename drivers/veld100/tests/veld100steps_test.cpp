// The driver table's stepping without a window: frequencies by their unit or
// a thousandth of it, unit changes that keep the number shown (and refuse
// one beyond 20 MHz), delays, gains and coil modes.
#include <veld100/veld100steps.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <tavik/jrangebtn.h>

namespace {
// The reset comes first because it would otherwise overwrite the frequency and unit given here.
Veld100Drive Drive(double freq, double unit) {
  Veld100Drive d;
  d.reset();
  d.freq = freq;
  d.unit = unit;
  return d;
}
} // namespace

// A coarse step is one unit and a fine one a thousandth of it. Shift makes it ten times as large,
// 10000 - 1 * 10 = 9990, and Control a hundred times, 3 + 1 * 100 = 103.
TEST(Veld100Steps, FrequenciesStepByTheirUnitWithoutWrapping) {
  struct Case {
    double freq, unit;
    bool fine;
    int direction, modifiers;
    double expected;
  } const cases[] = {
      {10000, 1000, false, STEP_UP, 0, 11000},
      {10000, 1000, true, STEP_UP, 0, 10001},
      {10000, 1000, true, STEP_DOWN, Event::MODIFIER_SHIFT, 9990},
      {10000, 1000, false, STEP_TO_MIN, 0, 0},
      {500, 1000, false, STEP_DOWN, 0, 0},                  // stops at 0
      {19999000, 1000000, false, STEP_UP, 0, 20000000},     // stops at 20 MHz
      {3, 1, false, STEP_UP, Event::MODIFIER_CONTROL, 103},
  };
  for (Case const &c : cases) {
    Veld100Drive d = Drive(c.freq, c.unit);
    StepSlotFrequency(d, c.fine, c.direction, c.modifiers);
    EXPECT_DOUBLE_EQ(c.expected, d.freq) << c.freq << " " << c.unit << " " << c.fine;
  }
}

// The number shown is the frequency divided by the unit, so both change by the same factor of
// 1000. At 25000 Hz in kHz the next unit would need 25000000 Hz, so the drive stays as it is and
// that frequency is handed back through the last argument.
TEST(Veld100Steps, AUnitChangeKeepsTheNumberShown) {
  struct Case {
    double freq, unit;
    int direction;
    UnitChange result;
    double freqAfter, unitAfter;
  } const cases[] = {
      {10000, 1000, STEP_DOWN, UNIT_CHANGED, 10, 1},           // 10.000 KHz becomes 10.000 Hz
      {10, 1, STEP_DOWN, UNIT_CHANGED, 0.01, 0.001},
      {0.01, 0.001, STEP_DOWN, UNIT_UNCHANGED, 0.01, 0.001},   // nothing below mHz
      {12, 1, STEP_UP, UNIT_CHANGED, 12000, 1000},
      {5000000, 1000000, STEP_UP, UNIT_UNCHANGED, 5000000, 1000000},
      {25000, 1000, STEP_UP, UNIT_OUT_OF_RANGE, 25000, 1000},  // 25 MHz refused
      {7, 1, STEP_TO_MIN, UNIT_CHANGED, 7000, 1000},           // middle press: kHz
      {7000, 1000, STEP_TO_MIN, UNIT_UNCHANGED, 7000, 1000},
  };
  for (Case const &c : cases) {
    Veld100Drive d = Drive(c.freq, c.unit);
    // Set afresh for each case and checked only where the change is refused.
    double refused = 0;
    EXPECT_EQ(c.result, ChangeSlotUnit(d, c.direction, &refused)) << c.freq << " " << c.unit;
    EXPECT_DOUBLE_EQ(c.freqAfter, d.freq);
    EXPECT_EQ(c.unitAfter, d.unit);
    if (c.result == UNIT_OUT_OF_RANGE) EXPECT_EQ(25000000, refused);
  }
}

TEST(Veld100Steps, DelaysGainsAndModesWrap) {
  int32_t delay = 10000;
  StepSlotDelay(delay, STEP_UP, 0);
  EXPECT_EQ(10001, delay) << "by 1 below 10001";
  StepSlotDelay(delay, STEP_UP, 0);
  EXPECT_EQ(10101, delay) << "by 100 from there";
  delay = 65535;
  StepSlotDelay(delay, STEP_UP, 0);
  EXPECT_EQ(0, delay) << "wraps";
  // Stepping down from 0 lands on 65535, the other end of the range.
  StepAllDelays(delay, STEP_DOWN, 0);
  EXPECT_EQ(65535, delay);
  double gain = 0.5;
  StepSlotGain(gain, STEP_UP, Event::MODIFIER_SHIFT);
  // Compared with a tolerance because 0.01 has no exact binary form; the wrap to 1.0 below is
  // exact.
  EXPECT_NEAR(0.51, gain, 1e-12);
  gain = 0;
  StepSlotGain(gain, STEP_DOWN, 0);
  EXPECT_EQ(1.0, gain);
  int32_t mode = 3;
  StepCoilMode(mode, STEP_UP, 0);
  // Modes run from 0 to 3, so the step after 3 is 0.
  EXPECT_EQ(0, mode);
}
