// The VELD-200 against a hostile instrument: answers dripped a byte at a
// time, floods of progress, silence, connections never completed and
// malformed answers. Every command ends within its bound with its error,
// changes nothing it had not read whole, and the next command works; a
// stop returns within three seconds whatever the stream does.
#include "veld200host.h"
#include <testsupport/logtail.h>
#include <chrono>
#include <functional>

using namespace veld200test;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class Hostile : public InstrumentTest {
protected:
  Hostile() : InstrumentTest("veld200_hostile_sim") {}

  // What the operation reported: to the host ("<text> | <error>"), else the
  // line of the log that holds the expected text.
  std::string report(uint64_t mark, std::string const &expected) {
    PumpPending();
    if (!host.failures.empty()) return host.failures.back().a + " | " + host.failures.back().b;
    std::string log = LogSince(mark);
    return log.find(expected) != std::string::npos ? expected : log;
  }
};

struct Case {
  char const *what;
  std::vector<char const *> controls;
  double boundSeconds;
  char const *report;
};

TEST_F(Hostile, EachCommandEndsWithinItsBoundKeepsItsStateAndTheNextWorks) {
  TesterStatus status;
  std::vector<int16_t> samples(4096);
  struct Command {
    char const *name;
    std::function<bool()> run;
    std::vector<Case> cases;
  } const commands[] = {
      {"status", [&] { return tester->readStatus(status); },
       {{"dripped", {"fault drip 1500"}, 6, "read status failed | JSocket Error: recv WSAETIMEDOUT"},
        {"silent", {"fault stall"}, 6, "read status failed | JSocket Error: recv WSAETIMEDOUT"},
        {"never connected", {"hold 57619"}, 9, "read status failed | JSocket Error: connect WSAETIMEDOUT"},
        {"cut", {"fault close"}, 6, "read status failed | Error: recv"}}},
      {"configuration", [&] { return tester->sendConfig(nullptr); },
       {{"acknowledgement dripped", {"fault drip 1500"}, 6, "send config failed | JSocket Error: recv WSAETIMEDOUT"},
        {"acknowledgement without its guard", {"fault wrong 16 00000000"}, 6,
         "send config failed | Error: Invalid Ack Packet"}}},
      {"scope", [&] { return tester->readScope(samples.data(), 4096) == 4096; },
       {{"dripped", {"fault drip 1500"}, 6, "scope error | JSocket Error: recv WSAETIMEDOUT"},
        {"cut", {"fault close"}, 6, "scope error | Error: recv"}}},
      {"read-back", [&] { return tester->verifyConfig(nullptr); },
       {{"silent", {"fault stall"}, 6, "JSocket Error: Read config failed recv WSAETIMEDOUT"}}},
  };
  for (Command const &command : commands) {
    for (Case const &c : command.cases) {
      SCOPED_TRACE(std::string(command.name) + " " + c.what);
      ASSERT_TRUE(sim.ready());
      for (char const *line : c.controls) ASSERT_TRUE(sim.control.ok(line)) << line;
      host.failures.clear();
      tester->config.config_unsent = false; // the scope sends nothing first
      status.board_serial = -5;
      uint64_t mark = LogMark();
      auto start = std::chrono::steady_clock::now();
      EXPECT_FALSE(command.run());
      EXPECT_LT(SecondsSince(start), c.boundSeconds);
      EXPECT_EQ(c.report, report(mark, c.report));
      EXPECT_EQ(-5, status.board_serial) << "a status not read whole is not taken";
      // The next command works.
      ASSERT_TRUE(sim.ready());
      TesterStatus next;
      EXPECT_TRUE(tester->readStatus(next));
      EXPECT_EQ(4711, next.board_serial);
    }
  }
}

// Progress without end: a balance whose percentages never pass 99, a
// reference null whose records never end. Each ends after its minute with
// no coil or slice changed.
TEST_F(Hostile, ProgressWithoutEndFailsAfterAMinuteAndChangesNothing) {
  for (Veld200Coil &c : tester->config.coils) c.cap_bits = 7;
  tester->config.slots[0].slices[0].comp_gain = 0.25;
  struct Flood {
    char const *what;
    std::vector<char const *> controls;
    std::function<bool()> run;
    char const *report;
  } const floods[] = {
      {"balance", {"balance 50", "fault flood after=1"}, [&] { return tester->balance(nullptr); },
       "balance failed | JSocket Error: no end of progress within 60 seconds WSAETIMEDOUT"},
      {"reference null", {"fault flood"}, [&] { return tester->refNull(nullptr); },
       "JSocket Error: ref null failed no end of progress within 60 seconds WSAETIMEDOUT"},
  };
  for (Flood const &f : floods) {
    SCOPED_TRACE(f.what);
    ASSERT_TRUE(sim.ready());
    for (char const *line : f.controls) ASSERT_TRUE(sim.control.ok(line)) << line;
    host.failures.clear();
    uint64_t mark = LogMark();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(f.run());
    EXPECT_LT(SecondsSince(start), 75.0);
    EXPECT_EQ(f.report, report(mark, f.report));
    for (Veld200Coil const &c : tester->config.coils) EXPECT_EQ(7, c.cap_bits);
    EXPECT_DOUBLE_EQ(0.25, tester->config.slots[0].slices[0].comp_gain);
    ASSERT_TRUE(sim.ready());
    TesterStatus next;
    EXPECT_TRUE(tester->readStatus(next));
  }
}

// The stream drips, goes silent, or its connection never completes: the stop
// returns within three seconds, the blocks read before stay, and the stop
// itself is reported as nothing; the next tube streams again.
TEST_F(Hostile, AStopReturnsWithinThreeSecondsWhateverTheStreamDoes) {
  tester->applyConfig();
  struct Stall {
    char const *what;
    char const *control;
    bool streamsFirst;
  } const stalls[] = {{"dripped", "fault drip 1500", true},
                      {"silent", "fault stall", true},
                      {"never connected", "hold 57619", false}};
  for (Stall const &s : stalls) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(sim.ready());
    host.failures.clear();
    if (!s.streamsFirst) ASSERT_TRUE(sim.control.ok(s.control));
    ASSERT_TRUE(tester->turnOn(true, 1));
    if (s.streamsFirst) {
      ASSERT_TRUE(PumpUntil([&] { return tester->hasData(); }, 10000)) << "the first block";
      ASSERT_TRUE(sim.control.ok(s.control));
    }
    auto start = std::chrono::steady_clock::now();
    tester->turnOn(false, 0);
    EXPECT_LT(SecondsSince(start), 3.0);
    PumpPending();
    EXPECT_FALSE(tester->hasError()) << Narrow(tester->errorMsg());
    EXPECT_TRUE(host.failures.empty()) << host.failures[0].b;
    EXPECT_EQ(s.streamsFirst, tester->hasData()) << "the blocks read before stay";
    while (tester->hasData()) TestProcData block(tester);
  }
  ASSERT_TRUE(sim.ready());
  ASSERT_TRUE(tester->turnOn(true, 1));
  EXPECT_TRUE(PumpUntil([&] { return tester->hasData(); }, 10000)) << "the next tube streams";
  tester->turnOn(false, 0);
}

} // namespace
