// Fuzz driver of what the frequency sweep reads from the instrument: the
// acknowledgement of the sweep's image, then a header and one sample for
// each frequency, mutated and answered over a real connection by a peer of
// the test; the sweep takes the answer or refuses it without a crash, a hang
// or an allocation beyond the answer's size.
#include <testsupport/answerpeer.h>
#include "../tester/veld200host.h"
#include <veld200/freqsweep.h>
#include <socket/jsocket.h>
#include <testsupport/fuzz.h>
#include <testsupport/veld200wirebytes.h>

using namespace veld200test;

namespace {

int const RUNS = 200;

// 10 to 50 kHz in steps of 10 kHz: five points.
SweepSettings FivePoints() {
  SweepSettings s;
  s.inc_index = 12;
  s.min_index = 15;
  s.max_index = 18;
  return s;
}

} // namespace

TEST(SweepFuzz, AnswersOfASweepAreTakenOrRefused) {
  AnswerPeer peer;
  Host host;
  BoxRecorder boxes;
  Veld200Tester tester(0, &host);
  tester.address = L"127.0.0.1";
  tester.port = peer.port();
  tester.config = TestConfig();
  SweepPlan plan = PlanSweep(FivePoints());
  ASSERT_EQ(5, plan.points());
  int sampleBytes = SweepImage(plan).sampleLayout().bytes_per_sample;

  ByteWriter answer;
  answer.bytes(veld200wirebytes::Ack(veld200wire::ACK_GUARD).bytes().get());
  for (int k = 0; k < plan.points(); ++k) {
    answer.bytes(veld200wirebytes::Header(1).bytes().get());
    for (int c = 0; c < 8; ++c) answer.i32(100 * k + c).i32(-7 * c);
    answer.padTo(answer.size() + static_cast<size_t>(sampleBytes - 64));
  }
  std::vector<SweepPoint> points;
  peer.answer(answer.get());
  MeasureSweep(tester, plan, points, nullptr);
  ASSERT_EQ(5u, points.size());
  EXPECT_DOUBLE_EQ(std::sqrt(402.0 * 402.0 + 14.0 * 14.0), points[4].magnitude[2]) << "the seed itself is taken";
  EXPECT_EQ(50000, points[4].freq);

  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("sweep", answer)};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 3601, FuzzBounds(), [&](std::wstring const &path) {
    peer.answer(ReadFileBytes(path));
    try {
      MeasureSweep(tester, plan, points, nullptr);
    } catch (JSocketException &) {
      return false;
    }
    return true;
  });
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 0);
}
