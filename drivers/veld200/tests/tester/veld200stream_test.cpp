// The acquisition stream against the simulated instrument: the image sent is
// the one computed from the configuration, the start asks for the kit's
// block length, the blocks land byte for byte; a motor speed changed while
// streaming goes out once on the stream's connection, while off it is only
// remembered; stalls, closes, foreign headers, a full buffer and a
// configuration changed after it was announced end or pass as they should.
#include "veld200host.h"
#include <veld200/virtexmemory.h>
#include <testsupport/boxes.h>
#include <chrono>

using namespace veld200test;

namespace {

class Stream : public testing::Test {
protected:
  Sim sim{"veld200_stream_sim"};
  Host host;
  BoxRecorder boxes;
  Veld200Tester *tester = nullptr;
  int taken = 0; // samples drained
  int wrong = 0;
  int gaps = 0;
  int32_t next = 0;

  static void SetUpTestSuite() { DataSet::init(); }
  static void TearDownTestSuite() { DataSet::freeAll(); }
  void SetUp() override { ASSERT_TRUE(sim.ready()) << "run by CTest with the fixture veld200_stream_sim"; }
  void TearDown() override { delete tester; }

  void start(Veld200Config const &config = TestConfig()) {
    tester = MakeTester(host, sim, config);
    tester->applyConfig();
    ASSERT_EQ(1u, host.configs.size());
    ASSERT_TRUE(tester->turnOn(true, 1));
  }

  // Every block waiting, checked against the instrument's samples.
  void drain() {
    veld200sim::Layout l = veld200sim::LayoutOf(static_cast<uint8_t const *>(tester->image.bytes()));
    while (tester->hasData()) {
      TestProcData block(tester);
      wrong += WrongSamples(block.data(), block.scans(), l);
      for (int i = 0; i < block.scans(); ++i) {
        int32_t index;
        std::memcpy(&index, block.data() + static_cast<size_t>(i) * l.bytes, 4);
        if (index != next) ++gaps;
        next = index + 1;
      }
      taken += block.scans();
    }
  }
  bool takeSamples(int n, unsigned boundMs = 10000) {
    return PumpUntil([&] {
      drain();
      return taken >= n;
    }, boundMs);
  }
  // The headers once the stop arrived (the host closes without waiting for it).
  std::vector<veld200wirebytes::Header> stopped() {
    std::vector<veld200wirebytes::Header> h;
    PumpUntil([&] {
      h = sim.headers();
      return !h.empty() && h.back().command == 4 && h.back().arg[2] == 0;
    }, 5000);
    return h;
  }
  bool waitForError(unsigned boundMs = 10000) {
    return PumpUntil([&] {
      drain();
      return tester->hasError() && !host.failures.empty();
    }, boundMs);
  }
};

int CountOf(std::vector<int32_t> const &commands, int32_t c) {
  int n = 0;
  for (int32_t x : commands) n += x == c;
  return n;
}

TEST_F(Stream, TesterOnSendsTheComputedImageAndBlocksLandByteForByte) {
  start();
  EXPECT_EQ(28, tester->scanSize()); // index, four data channels, encoder 2, status
  ASSERT_TRUE(takeSamples(10 * TESTER_BLOCK_SCANS));
  tester->turnOn(false, 0);
  drain();
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(0, gaps);
  EXPECT_EQ(0, taken % TESTER_BLOCK_SCANS);
  EXPECT_TRUE(host.failures.empty());

  std::vector<veld200wirebytes::Header> h = stopped();
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(3, h[0].command);
  EXPECT_EQ(6144, h[0].arg[0]);
  EXPECT_EQ(0, h[0].air_chan);
  EXPECT_EQ(1000, h[0].air_thresh);
  EXPECT_EQ(4, h[1].command);
  EXPECT_EQ(1, h[1].arg[2]);
  EXPECT_EQ(TESTER_BLOCK_SCANS, h[1].arg[3]);
  EXPECT_EQ(4, h.back().command);
  EXPECT_EQ(0, h.back().arg[2]);
  EXPECT_EQ(0, h.back().arg[3]);

  // The image the instrument got is the one its configuration computes to.
  Veld200Config copy = TestConfig();
  VirtexMemory expected;
  expected.compute(copy, false, true);
  std::vector<std::vector<uint8_t>> images = sim.payloads(6144);
  ASSERT_EQ(1u, images.size());
  EXPECT_EQ(0, std::memcmp(expected.bytes(), images[0].data(), 6144));
  EXPECT_FALSE(tester->config.config_unsent);
}

TEST_F(Stream, ASpeedChangedWhileOnGoesOutOnceOnTheStreamAndWhileOffIsOnlyRemembered) {
  tester = MakeTester(host, sim);
  tester->updateRpcSpeed(100); // off: remembered, nothing sent
  EXPECT_TRUE(sim.headers().empty());
  tester->applyConfig();
  ASSERT_TRUE(tester->turnOn(true, 1));
  ASSERT_TRUE(takeSamples(3 * TESTER_BLOCK_SCANS));
  std::vector<veld200wirebytes::Header> first = sim.headers();
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(3, first[0].command);
  EXPECT_EQ(956, first[0].rpc_dac); // 100 / 300 * 0.7 * 4095, rounded
  EXPECT_EQ(1u, tester->image.core.rpc_power);

  tester->updateRpcSpeed(150);
  ASSERT_TRUE(PumpUntil([&] {
    drain();
    return CountOf(sim.commands(), 15) == 1;
  }));
  int before = taken;
  ASSERT_TRUE(takeSamples(before + 3 * TESTER_BLOCK_SCANS));
  tester->turnOn(false, 0);
  std::vector<veld200wirebytes::Header> h = stopped();
  EXPECT_EQ(1, CountOf(sim.commands(), 15));
  for (auto const &x : h)
    if (x.command == 15) {
      EXPECT_EQ(1433, x.rpc_dac);
      EXPECT_EQ(0, x.rpc_ir);
    }
  EXPECT_EQ(150, tester->rpm());
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(0, gaps);
  EXPECT_TRUE(boxes.all().empty());
}

TEST_F(Stream, ASpeedAboveTheMaximumShowsTheBoxAndTheReaderSendsDacZeroAndReports) {
  start();
  ASSERT_TRUE(takeSamples(TESTER_BLOCK_SCANS));
  tester->updateRpcSpeed(400);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("RPM = 400 is too large.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(16-1020)"));
  ASSERT_TRUE(PumpUntil([&] {
    drain();
    return !host.failures.empty();
  }));
  EXPECT_EQ(TESTER_ERR_RPC, host.failures[0].code);
  EXPECT_EQ("RPM = 400 is too large.", host.failures[0].a);
  tester->turnOn(false, 0);
  int speeds = 0;
  for (auto const &x : stopped())
    if (x.command == 15) {
      ++speeds;
      EXPECT_EQ(0, x.rpc_dac);
    }
  EXPECT_EQ(1, speeds);
  EXPECT_FALSE(tester->hasError()); // the stream went on
  EXPECT_EQ(1u, boxes.count());     // no box from the reader
}

TEST_F(Stream, HeadersOfOtherCommandsBetweenBlocksAreSkipped) {
  ASSERT_TRUE(sim.control.ok("stream other 3"));
  start();
  ASSERT_TRUE(takeSamples(6 * TESTER_BLOCK_SCANS));
  tester->turnOn(false, 0);
  EXPECT_EQ(0, wrong);
  EXPECT_EQ(0, gaps);
  EXPECT_FALSE(tester->hasError());
}

struct Failure {
  char const *fault;
  char const *socketText; // in the exception's text
};

TEST_F(Stream, AStallOrAClosedConnectionEndsTheStreamWithTheReadersError) {
  Failure const cases[] = {{"fault stall 3000 port=57619", "recv"}, {"fault close port=57619", "recv"}};
  for (Failure const &c : cases) {
    SCOPED_TRACE(c.fault);
    ASSERT_TRUE(sim.ready());
    host.failures.clear();
    taken = wrong = gaps = next = 0;
    start();
    host.configs.clear();
    ASSERT_TRUE(takeSamples(2 * TESTER_BLOCK_SCANS));
    ASSERT_TRUE(sim.control.ok(c.fault));
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitForError());
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ("Could not read tester.", Narrow(tester->errorMsg()));
    EXPECT_EQ(TESTER_ERR_READER, host.failures[0].code);
    EXPECT_EQ("reader error", host.failures[0].a);
    EXPECT_NE(std::string::npos, host.failures[0].b.find(c.socketText)) << host.failures[0].b;
    if (std::string(c.fault).find("stall") != std::string::npos) {
      EXPECT_NE(std::string::npos, host.failures[0].b.find("WSAETIMEDOUT")) << host.failures[0].b;
      EXPECT_GT(waited, 1.5);
    }
    drain();
    EXPECT_EQ(0, wrong); // no part of a block joined the buffer
    EXPECT_EQ(0, taken % TESTER_BLOCK_SCANS);
    tester->turnOn(false, 0);
    delete tester;
    tester = nullptr;
  }
}

TEST_F(Stream, ABufferNobodyDrainsEndsInAnOverflow) {
  start(TestConfig(40000, 1));
  ASSERT_TRUE(PumpUntil([&] { return tester->hasError() && !host.failures.empty(); }, 20000));
  EXPECT_EQ("Could not read tester.", Narrow(tester->errorMsg()));
  EXPECT_NE(std::string::npos, host.failures[0].b.find("Buffer overflow")) << host.failures[0].b;
  EXPECT_EQ(0, tester->lostBlocks());
}

// The kit sized its blocks by the layout announced; another configuration
// sent at the start would not fit them.
TEST_F(Stream, AConfigurationChangedAfterItWasAnnouncedIsRefusedAtTheStart) {
  tester = MakeTester(host, sim);
  tester->applyConfig();
  tester->config.use_rms_chans = true;
  ASSERT_TRUE(tester->turnOn(true, 1));
  ASSERT_TRUE(waitForError());
  EXPECT_EQ(TESTER_ERR_READER, host.failures[0].code);
  EXPECT_NE(std::string::npos, host.failures[0].b.find("the host was given 28")) << host.failures[0].b;
  EXPECT_EQ(0, taken);
}

} // namespace
