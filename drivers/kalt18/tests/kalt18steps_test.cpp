// The 18-series dialog's stepping without a window: the rate by the model,
// frequencies by 1 below 100 kHz and by 10 from there, the driver pairs, the
// drivers in use and the driver table's values.
#include <kalt18/kalt18steps.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <tavik/jrangebtn.h>

// The step size follows the value before the step, so 100 goes down to 90 and not to 99. Both ends
// wrap: 1000 up gives 10, and 10 down gives 1000. The damaged 5 ends at 10, not 11, so no step is
// added to the corrected value.
TEST(Kalt18Steps, FrequenciesStepWithinTenToAThousandKilohertz) {
  struct Case {
    int khz, direction, modifiers, expected;
  } const cases[] = {
      {99, STEP_UP, 0, 100},   {1000, STEP_UP, 0, 10},  {10, STEP_DOWN, 0, 1000},
      {100, STEP_DOWN, 0, 90}, {55, STEP_UP, 0, 56},     {250, STEP_UP, 0, 260},
      {95, STEP_UP, Event::MODIFIER_SHIFT, 100},        // 105 is cut to a multiple of 10
      {500, STEP_TO_MIN, 0, 10}, {5, STEP_UP, 0, 10},    // a damaged value is put back in range first
  };
  for (auto const &c : cases) {
    int16_t khz = static_cast<int16_t>(c.khz);
    EXPECT_TRUE(StepKalt18Freq(khz, c.direction, c.modifiers));
    EXPECT_EQ(c.expected, khz) << c.khz << " " << c.direction;
  }
}

TEST(Kalt18Steps, TheRateWrapsWithinItsModelsRange) {
  Kalt18Config c;
  c.sample_rate = 1000;
  StepKalt18Rate(c, STEP_UP, 0);
  EXPECT_EQ(40, c.sample_rate) << "the A model wraps at 1000";
  c.a_model = 0;
  c.sample_rate = 400;
  StepKalt18Rate(c, STEP_UP, 0);
  EXPECT_EQ(40, c.sample_rate) << "the other at 400";
  StepKalt18Rate(c, STEP_DOWN, 0);
  EXPECT_EQ(400, c.sample_rate);
  // A rate of 900 is legal for the A model. Changing the model does not touch the rate by itself;
  // the clamp has to be called afterwards to bring it to 400.
  c.a_model = 1;
  c.sample_rate = 900;
  c.a_model = 0;
  ClampKalt18Rate(c);
  EXPECT_EQ(400, c.sample_rate);
  c.sample_rate = 3;
  ClampKalt18Rate(c);
  EXPECT_EQ(40, c.sample_rate);
}

// Partners are drivers 1 and 2, up to 7 and 8. The arguments are zero-based frequency and driver,
// and the result is the index of the partner switched off, or -1 when none was.
TEST(Kalt18Steps, SwitchingADriverOnSwitchesItsPartnerOff) {
  Kalt18Config c;
  c.freqs[2].mask = 0x01; // driver 1
  EXPECT_EQ(0, ToggleKalt18Driver(c, 2, 1)) << "driver 2 on, its partner driver 1 off";
  EXPECT_EQ(0x02, c.freqs[2].mask);
  EXPECT_EQ(-1, ToggleKalt18Driver(c, 2, 1)) << "driver 2 off again";
  EXPECT_EQ(0x00, c.freqs[2].mask);
  EXPECT_EQ(-1, ToggleKalt18Driver(c, 2, 7)) << "driver 8 on; driver 7 was off";
  EXPECT_EQ(0x80, c.freqs[2].mask);
  EXPECT_EQ(7, ToggleKalt18Driver(c, 2, 6));
  EXPECT_EQ(0x40, c.freqs[2].mask);
  EXPECT_EQ(0x11, c.freqs[1].mask) << "other frequencies untouched";
  EXPECT_EQ(-1, ToggleKalt18Driver(c, 4, 0)) << "no fifth frequency";
}

TEST(Kalt18Steps, TheDriverTableListsOnlyDriversInUse) {
  Kalt18Config c;
  int used[NUM_KALT18_DRIVER];
  ASSERT_EQ(2, Kalt18DriversInUse(c, used));
  EXPECT_EQ(0, used[0]);
  EXPECT_EQ(4, used[1]);
  // The first three frequencies keep the default 0x11, so the union with 0xC2 is 0xD3: indices 0,
  // 1, 4, 6 and 7, listed in ascending order.
  c.freqs[3].mask = 0xC2;
  ASSERT_EQ(5, Kalt18DriversInUse(c, used));
  EXPECT_EQ(1, used[1]);
  EXPECT_EQ(7, used[4]);
  // Each starts at its highest value, so one step up must wrap to 0.
  int16_t mode = 2, type = 3, vc = 7;
  StepKalt18Mode(mode, STEP_UP, 0);
  StepKalt18Type(type, STEP_UP, 0);
  StepKalt18Vc(vc, STEP_UP, 0);
  EXPECT_EQ(0, mode);
  EXPECT_EQ(0, type);
  EXPECT_EQ(0, vc);
  EXPECT_STREQ(L"DIFF", Kalt18ModeText(2));
  EXPECT_STREQ(L"BOBBIN", Kalt18TypeText(1));
  EXPECT_STREQ(L"TRIG", Kalt18TypeText(3));
}
