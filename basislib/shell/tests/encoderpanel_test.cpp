// Stepping an encoder's shown position: the steps by modifier, the ends and
// their wrapping, and the scale that follows.
#include <basislib/encoderpanel.h>
#include <gtest/gtest.h>

namespace {

TEST(EncoderStep, ModifiersMultiplyTheStep) {
  EXPECT_DOUBLE_EQ(0.001, encoder::Step(false, false));
  EXPECT_DOUBLE_EQ(0.010, encoder::Step(true, false));
  EXPECT_DOUBLE_EQ(0.100, encoder::Step(false, true));
  EXPECT_DOUBLE_EQ(1.000, encoder::Step(true, true));
}

TEST(EncoderStep, PositionsStepWrapAndComeBackIntoRange) {
  enum { LEFT = 0, RIGHT = 1, MIDDLE = 2 };
  struct Case {
    double q, step;
    int button;
    double result;
  } const cases[] = {
      {2.5, 0.001, LEFT, 2.501},     {998.999, 0.001, LEFT, 999.0}, {999.0, 0.001, LEFT, 0.001},
      {0.001, 0.001, RIGHT, 999.0},  {0.002, 0.001, RIGHT, 0.001},  {998.5, 1.0, LEFT, 0.001},
      {0.5, 1.0, RIGHT, 999.0},      {500.0, 1.0, MIDDLE, 0.001},   {1500.0, 0.001, LEFT, 999.0},
      {0.0004, 0.001, RIGHT, 0.001}, {-3.0, 1.0, LEFT, 0.001},      {10.0, 0.1, RIGHT, 9.9},
  };
  for (Case const &c : cases)
    EXPECT_NEAR(c.result, encoder::StepPosition(c.q, c.step, c.button), 1e-9) << c.q << " " << c.button;
}

TEST(EncoderStep, AStepSetsTheScaleFromTheCount) {
  // 2500 counts from the null at 1000 counts a unit: 2.500; one left press makes it 2.501.
  int const n = 2500;
  double q = encoder::StepPosition(n / 1000.0, encoder::Step(false, false), 0);
  EXPECT_DOUBLE_EQ(n / 2.501, n / q);
}

} // namespace
