// The tester kit with the simulated tester of the run tree: types by name,
// the configuration and wake-ups on the user-interface thread, blocks drained
// in order under stress, overflow, dropped blocks, stalls and read failures.
#include <acqdevkit/tester.h>
#include <sampleio/tolvaranheader.h>
#include <simtester/simtester.h>
#include <testsupport/windowtest.h>
#include <testsupport/boxes.h>
#include <gmock/gmock.h>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// The socket library's exception, as far as these tests need one: the kit
// only passes it by reference to the text hook.
class JSocketException {
public:
  std::string text;
};

namespace {

int const NUM_PROBES = 4;

JString SocketText(JSocketException const &e) { return JString(e.text.c_str()); }

// A host of up to four testers on a window of the test's thread, draining
// every block at each wake-up and checking it against the simulator's samples.
class Host : public TesterCallbacks {
public:
  Tester *tester[NUM_PROBES] = {};
  std::vector<TolvaranHeader> configs[NUM_PROBES];
  std::vector<JString> errors[NUM_PROBES];
  uint32_t next[NUM_PROBES] = {};  // the sample index expected next
  int gaps[NUM_PROBES] = {};       // jumps in the sample index
  int wrongBytes[NUM_PROBES] = {};
  DWORD callbackThread = 0;
  bool drainAtWake = true;

  Host() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Host::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TesterHostWindow";
    RegisterClassW(&wc);
    window = CreateWindowW(L"TesterHostWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Host() {
    for (Tester *t : tester) delete t;
    DestroyWindow(window);
  }

  Tester *make(int probe, int rate) {
    simtester::Command()(probe, "rate", rate);
    tester[probe] = TesterType::MakeTester(JString(simtester::TYPE_NAME), probe, this);
    return tester[probe];
  }

  void setConfig(int probe, TolvaranHeader const &h) override {
    callbackThread = GetCurrentThreadId();
    configs[probe].push_back(h);
  }
  HWND getMsgWin() override { return window; }
  void setTesterCalMode(int, bool, double, int) override {}
  struct Failure {
    int probe;
    TesterErrorCode code;
    std::string a, b;
    DWORD thread;
  };
  std::vector<Failure> failures;
  void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) override {
    failures.push_back({probe, code, Narrow(a), Narrow(b), GetCurrentThreadId()});
  }

  // The panel's order: errors first (the blocks wait for the next wake-up), then every block.
  void wake(WPARAM probe) {
    if (probe >= NUM_PROBES || !tester[probe]) return;
    Tester *t = tester[probe];
    if (t->hasError()) {
      errors[probe].push_back(t->errorMsg());
      t->clearError();
      return;
    }
    if (drainAtWake)
      while (t->hasData()) take(static_cast<int>(probe));
  }

  void take(int probe) {
    TestProcData block(tester[probe]);
    int rate = static_cast<int>(configs[probe].back().sample_rate);
    unsigned char expected[simtester::BYTES_PER_SAMPLE];
    for (int i = 0; i < block.scans(); ++i) {
      unsigned char const *sample = block.data() + i * simtester::BYTES_PER_SAMPLE;
      uint32_t index;
      std::memcpy(&index, sample, 4);
      if (index != next[probe]) ++gaps[probe];
      simtester::SimSample(expected, index, rate, 0);
      if (std::memcmp(expected, sample, sizeof expected) != 0) ++wrongBytes[probe];
      next[probe] = index + 1;
    }
  }

  void drainAll() {
    for (int p = 0; p < NUM_PROBES; ++p)
      if (tester[p])
        while (tester[p]->hasData()) take(p);
  }

private:
  HWND window;
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto *self = reinterpret_cast<Host *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == TESTER_WAKEUP_MSG && self) {
      self->wake(wp);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

class TesterKit : public testing::Test {
protected:
  static void SetUpTestSuite() { TesterType::LoadDLL(); }
  Host host;

  void runFor(unsigned ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, ms + 1000);
  }
  int produced(int probe) { return simtester::Count()(probe, "produced"); }
};

TEST_F(TesterKit, TypesAreFoundByName) {
  ASSERT_TRUE(TesterType::TypeExists(JString(simtester::TYPE_NAME)));
  EXPECT_FALSE(TesterType::TypeExists(JString("VELD-999")));
  EXPECT_EQ(nullptr, TesterType::MakeTester(JString("VELD-999"), 0, &host));
  bool listed = false;
  for (int i = 0; i < TesterType::NumType(); ++i)
    if (TesterType::GetName(i) == JString(simtester::TYPE_NAME)) listed = TesterType::DoesRpc(i);
  EXPECT_TRUE(listed);
  // Loading again registers nothing twice.
  int before = TesterType::NumType();
  TesterType::LoadDLL();
  EXPECT_EQ(before, TesterType::NumType());
}

TEST_F(TesterKit, ConfigurationReachesTheHostOnItsThreadAfterTheTesterIsMade) {
  Tester *t = host.make(1, 2500);
  ASSERT_NE(nullptr, t);
  EXPECT_TRUE(host.configs[1].empty()) << "the host has no tester pointer yet while it is made";
  PumpUntil([&] { return !host.configs[1].empty(); });
  ASSERT_EQ(1u, host.configs[1].size());
  EXPECT_EQ(GetCurrentThreadId(), host.callbackThread);
  EXPECT_EQ(2500u, host.configs[1][0].sample_rate);
  EXPECT_EQ(static_cast<uint32_t>(simtester::BYTES_PER_SAMPLE), host.configs[1][0].bytes_per_sample);
  EXPECT_EQ(JString("SIM-2500"), t->getConfigName());
  EXPECT_EQ(1, t->probeNum());
}

TEST_F(TesterKit, FourTestersAtSpeedDeliverEveryBlockOnceAndInOrder) {
  for (int p = 0; p < NUM_PROBES; ++p) host.make(p, simtester::MAX_RATE);
  PumpUntil([&] { return !host.configs[3].empty(); });
  for (int p = 0; p < NUM_PROBES; ++p) host.tester[p]->turnOn(true, 1);
  runFor(1500);
  for (int p = 0; p < NUM_PROBES; ++p) host.tester[p]->turnOn(false, 0);
  host.drainAll();
  for (int p = 0; p < NUM_PROBES; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(produced(p), 500);
    EXPECT_EQ(static_cast<uint32_t>(produced(p) * TESTER_BLOCK_SCANS), host.next[p]);
    EXPECT_EQ(0, host.gaps[p]);
    EXPECT_EQ(0, host.wrongBytes[p]);
    EXPECT_EQ(0, host.tester[p]->lostBlocks());
    EXPECT_TRUE(host.errors[p].empty());
  }
}

TEST_F(TesterKit, AFullBufferDropsNewBlocksKeepsTheOldOnesAndReportsOverflow) {
  Tester *t = host.make(0, simtester::MAX_RATE);
  PumpUntil([&] { return !host.configs[0].empty(); });
  t->turnOn(true, 1);
  // The host does not drain: the wake-ups wait in the queue.
  while (produced(0) < TESTER_BUFFER_BLOCKS + 50) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  t->turnOn(false, 0);
  EXPECT_TRUE(t->hasOverflow());
  EXPECT_EQ(produced(0) - TESTER_BUFFER_BLOCKS, t->lostBlocks());
  PumpPending();
  ASSERT_FALSE(host.errors[0].empty());
  EXPECT_EQ(JString("Buffer overflow"), host.errors[0][0]);
  PumpPending(); // clearing the error woke the host again for the blocks
  EXPECT_EQ(static_cast<uint32_t>(TESTER_BUFFER_BLOCKS * TESTER_BLOCK_SCANS), host.next[0]);
  EXPECT_EQ(0, host.gaps[0]);
  EXPECT_FALSE(t->hasData());
}

TEST_F(TesterKit, DroppedBlocksLeaveOneGapAndAStallLosesNothing) {
  Tester *t = host.make(2, 8000);
  PumpUntil([&] { return !host.configs[2].empty(); });
  t->turnOn(true, 1);
  runFor(100);
  simtester::Command()(2, "drop", 2);
  runFor(100);
  simtester::Command()(2, "stall", 300);
  runFor(500);
  t->turnOn(false, 0);
  host.drainAll();
  EXPECT_EQ(2, simtester::Count()(2, "dropped"));
  EXPECT_EQ(1, host.gaps[2]);
  EXPECT_EQ(static_cast<uint32_t>((produced(2) + 2) * TESTER_BLOCK_SCANS), host.next[2]);
  EXPECT_EQ(0, t->lostBlocks());
}

// A limited tester delivers exactly that many blocks each time it turns on.
TEST_F(TesterKit, ALimitedTesterDeliversItsBlocksEachTimeItTurnsOn) {
  Tester *t = host.make(1, 8000);
  PumpUntil([&] { return !host.configs[1].empty(); });
  simtester::Command()(1, "limit", 5);
  for (int turn = 1; turn <= 2; ++turn) {
    SCOPED_TRACE(turn);
    host.next[1] = 0;
    t->turnOn(true, 1);
    ASSERT_TRUE(PumpUntil([&] { return host.next[1] == 5u * TESTER_BLOCK_SCANS; }));
    runFor(200);
    t->turnOn(false, 0);
    host.drainAll();
    EXPECT_EQ(5 * turn, produced(1));
    EXPECT_EQ(5u * TESTER_BLOCK_SCANS, host.next[1]);
    EXPECT_EQ(0, host.gaps[1]);
  }
  simtester::Command()(1, "limit", 0);
}

TEST_F(TesterKit, AReadFailureEndsTheLoopAndReachesTheHostAtTheNextWakeUp) {
  Tester *t = host.make(3, 4000);
  PumpUntil([&] { return !host.configs[3].empty(); });
  t->turnOn(true, 1);
  runFor(100);
  simtester::Command()(3, "fail", 1);
  ASSERT_TRUE(PumpUntil([&] { return !host.errors[3].empty(); }));
  EXPECT_EQ(JString("Could not read tester."), host.errors[3][0]);
  int count = produced(3);
  runFor(100);
  EXPECT_EQ(count, produced(3));
  // Turning on again starts a new loop from the first sample.
  host.next[3] = 0;
  t->turnOn(false, 0);
  t->turnOn(true, 1);
  runFor(100);
  t->turnOn(false, 0);
  host.drainAll();
  EXPECT_EQ(0, host.gaps[3]);
  EXPECT_GT(host.next[3], 0u);
}

TEST_F(TesterKit, AnExchangeThatFailsOnTheReaderThreadIsReportedOnTheHostsThread) {
  Tester *t = host.make(2, 1000);
  TesterSocketText = &SocketText;
  JSocketException e{"recv failed"};
  std::thread([&] { t->sendError(TESTER_ERR_READER, e, "reader failed %d", 7); }).join();
  EXPECT_TRUE(host.failures.empty());
  ASSERT_TRUE(PumpUntil([&] { return !host.failures.empty(); }));
  TesterSocketText = nullptr;
  Host::Failure const &f = host.failures[0];
  EXPECT_EQ(2, f.probe);
  EXPECT_EQ(TESTER_ERR_READER, f.code);
  EXPECT_EQ("reader failed 7", f.a);
  EXPECT_EQ("recv failed", f.b);
  EXPECT_EQ(GetCurrentThreadId(), f.thread);
}

TEST_F(TesterKit, WakeUpsForProbesOutOfRangeAreIgnored) {
  host.make(0, 1000);
  PumpUntil([&] { return !host.configs[0].empty(); });
  for (WPARAM probe : {WPARAM(4), WPARAM(99), static_cast<WPARAM>(-1)})
    EXPECT_EQ(0, SendMessageW(host.getMsgWin(), TESTER_WAKEUP_MSG, probe, 0));
}

} // namespace
