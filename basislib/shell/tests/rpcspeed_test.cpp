// The rotating probe's speed from synthetic trigger ticks, in a file and in
// the live ring, and the calibration of the motor's factor on an injected clock.
#include <basislib/rpcspeed.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Ticks every `period` samples: Y rises by 2000 a sample over four samples, then drops to 0.
std::vector<JPoint<int>> Ticks(int n, int period, int firstTick = 0) {
  std::vector<JPoint<int>> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int phase = ((i - firstTick) % period + period) % period;
    p[static_cast<size_t>(i)] = JPoint<int>(0, phase < 4 ? phase * 2000 : 0);
  }
  return p;
}

TEST(RpcSpeedMeasure, TicksEvery200SamplesAt1000PerSecondAre300Rpm) {
  std::vector<JPoint<int>> p = Ticks(4000, 200, 50);
  double rpm = -1;
  rpcspeed::TickData file{p.data(), 4000, false, 0};
  ASSERT_TRUE(rpcspeed::Measure(file, 2000, 1000, 300, rpm));
  EXPECT_DOUBLE_EQ(300.0, rpm);
  // Target 0 uses 300 for the window.
  ASSERT_TRUE(rpcspeed::Measure(file, 2000, 1000, 0, rpm));
  EXPECT_DOUBLE_EQ(300.0, rpm);
  // Ticks every 240 samples: 250 RPM.
  std::vector<JPoint<int>> slow = Ticks(4000, 240);
  ASSERT_TRUE(rpcspeed::Measure({slow.data(), 4000, false, 0}, 2000, 1000, 300, rpm));
  EXPECT_DOUBLE_EQ(250.0, rpm);
}

TEST(RpcSpeedMeasure, TheLiveRingIsReadBackwardsFromThePositionAcrossItsEnd) {
  // A ring of 1000 samples holding samples 0..2499 of ticks every 200: sample s at s % 1000.
  int const ring = 1000, acquired = 2500;
  std::vector<JPoint<int>> all = Ticks(acquired, 200, 30);
  std::vector<JPoint<int>> p(ring);
  for (int s = 0; s < acquired; ++s) p[static_cast<size_t>(s % ring)] = all[static_cast<size_t>(s)];
  double rpm = -1;
  ASSERT_TRUE(rpcspeed::Measure({p.data(), ring, true, acquired}, acquired - 1, 1000, 300, rpm));
  EXPECT_DOUBLE_EQ(300.0, rpm);
}

TEST(RpcSpeedMeasure, WindowsTooShortOrWithOneRunFail) {
  double rpm = -1;
  // e = 200: a live window needs 600 usable samples.
  std::vector<JPoint<int>> p = Ticks(4000, 200);
  EXPECT_FALSE(rpcspeed::Measure({p.data(), 4000, true, 603}, 602, 1000, 300, rpm));
  EXPECT_TRUE(rpcspeed::Measure({p.data(), 4000, true, 605}, 604, 1000, 300, rpm));
  // One tick in the whole window.
  std::vector<JPoint<int>> one = Ticks(1000, 5000, 500);
  EXPECT_FALSE(rpcspeed::Measure({one.data(), 1000, false, 0}, 500, 1000, 300, rpm));
  EXPECT_EQ(0.0, rpm);
  // No rate.
  EXPECT_FALSE(rpcspeed::Measure({p.data(), 4000, false, 0}, 2000, 0, 300, rpm));
}

TEST(RpcSpeedCalibration, TargetOverMeasuredOnceASecondUntilWithinTolerance) {
  rpcspeed::Calibration cal;
  std::vector<double> sent;
  auto send = [&](double f) { sent.push_back(f); };
  cal.start();
  EXPECT_FALSE(cal.step(0, 300, 1, 10.0, send)) << "waits for a speed above 0";
  EXPECT_TRUE(sent.empty());
  cal.step(250, 300, 1, 10.5, send);
  EXPECT_EQ(std::vector<double>{1.0}, sent);
  EXPECT_EQ(rpcspeed::Calibration::ADJUSTING, cal.state);
  cal.step(250, 300, 1, 11.5, send); // exactly 1 s: not yet
  EXPECT_EQ(1u, sent.size());
  cal.step(250, 300, 1, 11.6, send);
  ASSERT_EQ(2u, sent.size());
  EXPECT_DOUBLE_EQ(1.2, sent[1]);
  cal.step(280, 300, 1, 12.7, send);
  ASSERT_EQ(3u, sent.size());
  EXPECT_DOUBLE_EQ(1.2 * 300 / 280, sent[2]);
  EXPECT_TRUE(cal.step(299.5, 300, 1, 13.8, send));
  EXPECT_EQ(rpcspeed::Calibration::OFF, cal.state);
  EXPECT_EQ(3u, sent.size());
}

} // namespace
