// The tester kit with the simulated tester of the run tree: types by name,
// the slots drivers are built against, the configuration and wake-ups on the
// user-interface thread, blocks drained in order under stress, overflow,
// dropped blocks, stalls and read failures, errors with the socket's text;
// stopping a loop blocked on a silent, dripping or unreachable instrument.
#include <acqdevkit/tester.h>
#include <sampleio/tolvaranheader.h>
#include <simtester/simtester.h>
#include <socket/jsocket.h>
#include <testsupport/windowtest.h>
#include <testsupport/boxes.h>
#include <testsupport/peer.h>
#include <testsupport/ports.h>
#include <testsupport/vtable.h>
#include <gmock/gmock.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

int const NUM_PROBES = 4;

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

// A driver's failed exchange reaches the host with its code, its text and the socket's error.
TEST_F(TesterKit, AnExchangeThatFailsOnTheReaderThreadIsReportedOnTheHostsThread) {
  Tester *t = host.make(2, 1000);
  std::thread([&] {
    JSocket socket;
    WSASetLastError(WSAETIMEDOUT);
    JSocketException e(socket, "recv");
    t->sendError(TESTER_ERR_READER, e, "reader failed %d", 7);
    JSocketException closed(socket, "recv");
    t->sendError(TESTER_ERR_SEND_CONFIG, closed, "send config");
  }).join();
  EXPECT_TRUE(host.failures.empty());
  ASSERT_TRUE(PumpUntil([&] { return host.failures.size() == 2; }));
  Host::Failure const &f = host.failures[0];
  EXPECT_EQ(2, f.probe);
  EXPECT_EQ(TESTER_ERR_READER, f.code);
  EXPECT_EQ("reader failed 7", f.a);
  EXPECT_EQ("JSocket Error: recv WSAETIMEDOUT", f.b);
  EXPECT_EQ(GetCurrentThreadId(), f.thread);
  EXPECT_EQ(TESTER_ERR_SEND_CONFIG, host.failures[1].code);
  EXPECT_EQ("Error: recv", host.failures[1].b) << "a peer that closed: no socket error";
}

TEST_F(TesterKit, WakeUpsForProbesOutOfRangeAreIgnored) {
  host.make(0, 1000);
  PumpUntil([&] { return !host.configs[0].empty(); });
  for (WPARAM probe : {WPARAM(4), WPARAM(99), static_cast<WPARAM>(-1)})
    EXPECT_EQ(0, SendMessageW(host.getMsgWin(), TESTER_WAKEUP_MSG, probe, 0));
}

// A driver built apart calls the kit's classes by slot: the order is the drivers' interface.
TEST(TesterInterface, SlotsInTheDriversOrder) {
  EXPECT_EQ(0, VirtualSlot(&TesterType::doesRpc));
  EXPECT_EQ(1, VirtualSlot(&TesterType::name));
  EXPECT_EQ(2, VirtualSlot(&TesterType::makeTester));
  // The destructor takes slots 0 and 1.
  struct Slot {
    int slot, expected;
  } const tester[] = {{VirtualSlot(&Tester::readLoop), 2},       {VirtualSlot(&Tester::configure), 3},
                      {VirtualSlot(&Tester::getConfigName), 4},  {VirtualSlot(&Tester::setConfigName), 5},
                      {VirtualSlot(&Tester::setAirDetect), 6},   {VirtualSlot(&Tester::turnRpcOn), 7},
                      {VirtualSlot(&Tester::updateRpcSpeed), 8}, {VirtualSlot(&Tester::setRpcMotorParam), 9},
                      {VirtualSlot(&Tester::setRpcCalFactor), 10},  {VirtualSlot(&Tester::readerStarting), 11}};
  for (Slot const &s : tester) EXPECT_EQ(s.expected, s.slot);
  EXPECT_EQ(0, VirtualSlot(&TesterCallbacks::setConfig));
  EXPECT_EQ(1, VirtualSlot(&TesterCallbacks::getMsgWin));
  EXPECT_EQ(2, VirtualSlot(&TesterCallbacks::setTesterCalMode));
  EXPECT_EQ(3, VirtualSlot(&TesterCallbacks::testerErrorHandler));
}

// A bare driver of the test: blocks of its own bytes, read under the guard.
class BareTester : public Tester {
public:
  BareTester(int probe, TesterCallbacks *cb) : Tester(nullptr, probe, cb) {
    scan_size = 4;
    rpc_speed = 120;
  }
  void readLoop() override {}
  // One block: filled, and committed when `commit`.
  void readBlock(unsigned char fill, bool commit) {
    TestReadData guard(this);
    std::memset(guard.address(), fill, static_cast<size_t>(blockBytes()));
    if (commit) dataAvail();
  }
  void startBuffer() { turnOn(true, 1); }
};

TEST(TesterGuards, ABlockJoinsTheBufferWhenItsGuardGoesAfterDataAvail) {
  Host host;
  BareTester t(0, &host);
  t.startBuffer();
  t.turnOn(false, 0);
  t.readBlock(0x11, false);
  EXPECT_FALSE(t.hasData()) << "no dataAvail: nothing committed";
  t.readBlock(0x22, true);
  ASSERT_TRUE(t.hasData());
  {
    TestProcData block(&t);
    ASSERT_EQ(TESTER_BLOCK_SCANS, block.scans());
    EXPECT_EQ(TESTER_BLOCK_SCANS * 4, block.size());
    EXPECT_EQ(0x22, block.data()[0]);
    EXPECT_EQ(0x22, block.data()[block.size() - 1]);
  }
  EXPECT_FALSE(t.hasData()) << "drained when its guard went";
}

TEST(TesterGuards, AFullBufferSetsBufferOverflowAndKeepsItsBlocks) {
  Host host;
  BareTester t(1, &host);
  t.startBuffer();
  t.turnOn(false, 0);
  for (int i = 0; i < TESTER_BUFFER_BLOCKS; ++i) t.readBlock(static_cast<unsigned char>(i), true);
  EXPECT_TRUE(t.hasOverflow());
  EXPECT_FALSE(t.hasError());
  t.readBlock(0xEE, true);
  EXPECT_TRUE(t.hasError());
  EXPECT_EQ(JString("Buffer overflow"), t.errorMsg());
  EXPECT_EQ(1, t.lostBlocks());
  TestProcData first(&t);
  EXPECT_EQ(0, first.data()[0]) << "the oldest block is still first";
}

// While the host holds the wake-ups (it looks for blocks itself), blocks
// post none; letting go with blocks waiting posts one at once, and without
// blocks none; the next block then wakes the host again.
TEST(TesterGuards, HeldWakeUpsPostNothingUntilLetGo) {
  Host host;
  BareTester t(2, &host);
  t.startBuffer();
  t.turnOn(false, 0);
  HWND window = host.getMsgWin();
  auto posted = [window] {
    int n = 0;
    MSG m;
    while (PeekMessageW(&m, window, TESTER_WAKEUP_MSG, TESTER_WAKEUP_MSG, PM_REMOVE)) ++n;
    return n;
  };
  t.holdWakeUps(true);
  t.readBlock(1, true);
  t.readBlock(2, true);
  EXPECT_EQ(0, posted());
  t.holdWakeUps(false);
  EXPECT_EQ(1, posted()) << "blocks waited";
  while (t.hasData()) TestProcData block(&t);
  t.holdWakeUps(true);
  t.holdWakeUps(false);
  EXPECT_EQ(0, posted()) << "none waited";
  t.readBlock(3, true);
  EXPECT_EQ(1, posted());
  t.startBuffer(); // turning on lets go
  t.turnOn(false, 0);
  t.holdWakeUps(true);
  t.startBuffer();
  t.turnOn(false, 0);
  t.readBlock(4, true);
  EXPECT_EQ(1, posted());
}

// A driver of the test that reads 16-byte blocks from a peer on 127.0.0.1,
// as the network drivers do: its socket named to the kit before it connects,
// a failure reported to the host.
class SocketTester : public Tester {
public:
  SocketTester(int port, TesterCallbacks *cb) : Tester(nullptr, 0, cb), port(port) {
    scan_size = 1;
    block_len = 16;
  }
  ~SocketTester() override { turnOn(false, 0); }
  std::atomic<int> starts{0};
  void readLoop() override {
    JSocket s;
    ReaderSocket unblock(this, s);
    try {
      s.connectHost("127.0.0.1", port, 4, 4);
      while (is_on) {
        TestReadData block(this);
        s.sread(block.address(), 16);
        dataAvail();
      }
    } catch (JSocketException &e) {
      setError(JString("Could not read tester."));
      sendError(TESTER_ERR_READER, e, "reader error");
    }
  }
  void readerStarting() override { ++starts; }

private:
  int port;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The peer sends its first block, then nothing, a byte every 1.5 s, or never
// completes the connection: stopping returns within 3 s all the same, and a
// failure the stop itself caused is not reported; the next start reads again.
TEST(TesterStop, ALoopBlockedOnItsInstrumentStopsWithinThreeSeconds) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  char const block[17] = "0123456789abcdef";
  UnansweredListener unanswered;
  struct Case {
    char const *peer;
    std::function<void(SOCKET)> script; // null: the unanswered listener
  } const cases[] = {
      {"silent", [&](SOCKET s) {
         ::send(s, block, 16, 0);
         WaitForSingleObject(release, 30000);
       }},
      {"dripping", [&](SOCKET s) {
         ::send(s, block, 16, 0);
         for (int i = 0; i < 20 && WaitForSingleObject(release, 1500) == WAIT_TIMEOUT; ++i) ::send(s, "x", 1, 0);
       }},
      {"unanswered", nullptr},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.peer);
    ResetEvent(release);
    std::unique_ptr<Peer> peer(c.script ? new Peer(c.script) : nullptr);
    Host host;
    SocketTester t(peer ? peer->port() : unanswered.port(), &host);
    t.turnOn(true, 1);
    if (peer) ASSERT_TRUE(PumpUntil([&] { return t.hasData(); }, 10000)) << "the first block";
    auto start = std::chrono::steady_clock::now();
    t.turnOn(false, 0);
    EXPECT_LT(SecondsSince(start), 3.0);
    PumpPending();
    EXPECT_FALSE(t.hasError()) << Narrow(t.errorMsg());
    EXPECT_TRUE(host.failures.empty());
    EXPECT_EQ(peer ? 1 : 0, t.hasData() ? 1 : 0) << "the block read before stays";
    SetEvent(release);
  }
  CloseHandle(release);
}

// Four testers on silent instruments, all asked to stop before each is
// stopped: their graces run side by side, so the four stops take about one.
TEST(TesterStop, TestersAskedTogetherStopWithinOneGrace) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  char const block[17] = "0123456789abcdef";
  std::vector<std::unique_ptr<Peer>> peers;
  std::vector<std::unique_ptr<SocketTester>> testers;
  Host host;
  for (int i = 0; i < 4; ++i) {
    peers.emplace_back(new Peer([&](SOCKET s) {
      ::send(s, block, 16, 0);
      WaitForSingleObject(release, 30000);
    }));
    testers.emplace_back(new SocketTester(peers.back()->port(), &host));
    testers.back()->turnOn(true, 1);
  }
  for (auto &t : testers) ASSERT_TRUE(PumpUntil([&] { return t->hasData(); }, 10000)) << "the first block";
  auto start = std::chrono::steady_clock::now();
  for (auto &t : testers) t->askToStop();
  for (auto &t : testers) t->turnOn(false, 0);
  EXPECT_LT(SecondsSince(start), 4 * TESTER_STOP_GRACE_MS / 1000.0) << "less than a grace each";
  PumpPending();
  EXPECT_TRUE(host.failures.empty());
  SetEvent(release);
  CloseHandle(release);
}

// A loop that failed on its own before the stop: its failure stays for the host.
TEST(TesterStop, AFailureBeforeTheStopIsStillReported) {
  Peer peer([](SOCKET s) { ::send(s, "short", 5, 0); });
  Host host;
  SocketTester t(peer.port(), &host);
  t.turnOn(true, 1);
  ASSERT_TRUE(PumpUntil([&] { return !host.failures.empty(); }, 10000));
  t.turnOn(false, 0);
  EXPECT_TRUE(t.hasError());
  EXPECT_EQ(JString("Could not read tester."), t.errorMsg());
  EXPECT_EQ("Error: recv", host.failures[0].b);
  EXPECT_EQ(1, t.starts.load()) << "the driver took what it sends before the loop began";
}

// The dialog edits a copy of the driver: the base part comes along, no thread or blocks.
TEST(TesterCopies, AssignmentCopiesTheBasePart) {
  Host host;
  BareTester source(3, &host);
  BareTester copy(0, nullptr);
  copy = source;
  EXPECT_EQ(3, copy.probeNum());
  EXPECT_EQ(&host, copy.getCallbacks());
  EXPECT_EQ(source.blockBytes(), copy.blockBytes());
  EXPECT_FALSE(copy.isOn());
  EXPECT_FALSE(copy.hasData());
  copy.setCallbacks(nullptr);
  EXPECT_EQ(&host, source.getCallbacks()) << "the copy's callbacks are its own";
}

} // namespace
