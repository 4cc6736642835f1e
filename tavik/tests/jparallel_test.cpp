// Work in parts: every part runs exactly once and all are done when the call
// returns, job after job (helpers that come late to a finished job do
// nothing of the next), and while another thread shares work at the same time.
#include <gtest/gtest.h>
#include <tavik/jparallel.h>
#include <atomic>
#include <thread>
#include <vector>

namespace {
// Runs `parts` parts, each counting its runs; true when each ran once.
bool EachOnce(int parts) {
  std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
  RunInParts(parts, [&](int part) { ++runs[static_cast<size_t>(part)]; });
  for (auto const &r : runs)
    if (r != 1) return false;
  return true;
}
} // namespace

TEST(WorkInParts, EveryPartOnceAndAllDoneOnReturn) {
  EXPECT_GE(WorkParts(4), 1);
  EXPECT_LE(WorkParts(4), 4);
  EXPECT_EQ(1, WorkParts(1));
  for (int round = 0; round < 300; ++round)
    for (int parts : {0, 1, 2, 3, 7, 64})
      ASSERT_TRUE(EachOnce(parts)) << parts << " parts, round " << round;
}

TEST(WorkInParts, TwoThreadsSharingWorkAtOnce) {
  std::atomic<bool> ok{true};
  auto share = [&] {
    for (int round = 0; round < 200; ++round)
      if (!EachOnce(5)) ok = false;
  };
  std::thread other(share);
  share();
  other.join();
  EXPECT_TRUE(ok);
}
