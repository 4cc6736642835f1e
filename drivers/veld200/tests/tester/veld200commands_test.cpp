// The VELD-200's commands against the simulated instrument: acknowledgements
// checked by guard words and firmware revision, the read-back comparison and
// its log, balance, reference null (progress, results, and the silence that
// is a failure), scope, status, gains, calibrate, mode, power down, the abort
// datagram, every operation's report when the instrument cannot be reached,
// and the configuration a stream starts with while air points change.
#include "veld200host.h"
#include <veld200/veld200header.h>
#include <veld200/virtexmemory.h>
#include <testsupport/logtail.h>
#include <testsupport/veld200bytes.h>
#include <algorithm>
#include <chrono>
#include <functional>

using namespace veld200test;

namespace {

// Runs the tester's operations against a simulated instrument and compares what each returned and
// left in tester->config with what the simulator recorded in its headers, payloads or transcript.
// sim.control.ok() scripts how the simulator will answer, so it comes before the operation it
// affects. Failures take two routes: some are posted to host.failures and are seen only after
// settle() has pumped the message loop, others are only written to the log, read from a mark taken
// beforehand. Expected requests are built independently by the byte helpers, so a change in wire
// layout shows up here.
class Commands : public InstrumentTest {
protected:
  Commands() : InstrumentTest("veld200_commands_sim") {}

  // Reports from the tester come on this thread's message loop.
  void settle() { PumpPending(); }
};

TEST_F(Commands, ConfigurationsAreAcknowledgedByTheGuardWordsAndRevisionOne) {
  struct Case {
    char const *control; // "" for a good acknowledgement
    char const *error;
  } const cases[] = {
      {"", nullptr},
      {"ack rev 2", "Invalid Firmware Rev=2. Software requires Rev=1."},
      {"ack guard 2 deadbeef", "Invalid Ack Packet"},
      {"ack command 12", "Invalid Ack Packet"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.control);
    ASSERT_TRUE(sim.ready());
    if (*c.control) {
      ASSERT_TRUE(sim.control.ok(c.control));
    }
    // Failures accumulate in the host, so the list is emptied to make the count of one below
    // belong to this case alone.
    host.failures.clear();
    // Set for each case so that both outcomes can be seen: a good acknowledgement clears the flag,
    // a rejected one leaves it set and the configuration still due.
    tester->config.config_unsent = true;
    bool sent = tester->sendConfig(nullptr);
    // Needed for the good acknowledgement too: a report still waiting in the queue would make the
    // empty list prove nothing.
    settle();
    EXPECT_EQ(c.error == nullptr, sent);
    EXPECT_EQ(c.error != nullptr, tester->config.config_unsent);
    if (!c.error) {
      EXPECT_TRUE(host.failures.empty());
      continue;
    }
    ASSERT_EQ(1u, host.failures.size());
    EXPECT_EQ(TESTER_ERR_SEND_CONFIG, host.failures[0].code);
    EXPECT_EQ("send config failed", host.failures[0].a);
    EXPECT_EQ(std::string("Error: ") + c.error, host.failures[0].b);
  }
}

// The delay count of 2000 samples a second is 33000 (0x80E8), at byte 4180.
TEST_F(Commands, TheReadBackIgnoresTheInstrumentsOwnWordsAndLogsEachDifference) {
  // The instrument must first hold what the tester holds, or the comparison would have nothing
  // equal to read back.
  ASSERT_TRUE(tester->sendConfig(nullptr));
  // The counters are static and carry over from earlier verifications in the process, so they are
  // checked as increments and not as totals.
  int good = Veld200Tester::num_good, bad = Veld200Tester::num_bad;
  EXPECT_TRUE(tester->verifyConfig(nullptr));
  EXPECT_EQ(good + 1, Veld200Tester::num_good);
  std::vector<int32_t> commands = sim.commands();
  ASSERT_EQ(2u, commands.size());
  EXPECT_EQ(2, commands[1]);
  EXPECT_EQ(6144, sim.headers()[1].arg[0]);

  // 123 is 0x007B. Against the 0x80E8 that was sent, the exclusive or is 0x8093, which is bits 0,
  // 1, 4, 7 and 15, the list expected in the log.
  ASSERT_TRUE(sim.control.ok("poke 4180 123"));
  // Taken after the successful comparison, so that only the output of the failing one is searched.
  uint64_t mark = LogMark();
  EXPECT_FALSE(tester->verifyConfig(nullptr));
  EXPECT_EQ(bad + 1, Veld200Tester::num_bad);
  std::string log = LogSince(mark);
  log.erase(std::remove(log.begin(), log.end(), '\r'), log.end()); // the log ends its lines with CR LF
  std::string const expected = "OFFSET  4,180\n"
                               "    sent 80E8 1000000011101000\n"
                               "    recv 007B 0000000001111011\n"
                               "    bits 0 1 4 7 15 \n"
                               "    prev 0000 0000000000000000\n"
                               "    sent 80E8 1000000011101000\n"
                               "    next 0000 0000000000000000\n";
  EXPECT_NE(std::string::npos, log.find(expected)) << log;
  EXPECT_EQ(log.find("OFFSET"), log.rfind("OFFSET")) << log; // one differing word
}

TEST_F(Commands, ABalanceEndsAfterTheFirstValueAbove99AndOnlyThenTakesTheResults) {
  tester->config.internal_ref = true; // coil 2 (absolute) then keeps no capacitors
  // 50 and 99 count as progress and 100 is the first value above 99, so what follows it is taken
  // as the results.
  ASSERT_TRUE(sim.control.ok("balance 0 50 99 100"));
  EXPECT_TRUE(tester->balance(nullptr));
  std::vector<int32_t> commands = sim.commands();
  ASSERT_EQ(2u, commands.size());
  // The configuration (3) goes out ahead of the balance command (8).
  EXPECT_EQ(3, commands[0]);
  EXPECT_EQ(8, commands[1]);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    // k counts from 0, so 1 is coil 2, whose results are dropped for the internal reference. The
    // others keep theirs: k = 5 gives bank 1 and bits 83, while k = 1 must show 0 and not the 19
    // the formula would give.
    bool kept = k != 1;
    EXPECT_EQ(kept ? k % 2 : 0, tester->config.coils[k].cap_bank);
    EXPECT_EQ(kept ? 16 * k + 3 : 0, tester->config.coils[k].cap_bits);
  }

  // 99 goes on: the results are read as more progress, and the answer falls
  // short; a failed balance changes no coil.
  ASSERT_TRUE(sim.ready());
  // 7 is a value that no result of the form 16 * k + 3 can take, so a coil written by the failed
  // balance would be noticed.
  for (Veld200Coil &c : tester->config.coils) c.cap_bits = 7;
  ASSERT_TRUE(sim.control.ok("balance 0 99"));
  EXPECT_FALSE(tester->balance(nullptr));
  settle();
  ASSERT_EQ(1u, host.failures.size());
  EXPECT_EQ(TESTER_ERR_BALANCE, host.failures[0].code);
  EXPECT_EQ("balance failed", host.failures[0].a);
  for (Veld200Coil const &c : tester->config.coils) EXPECT_EQ(7, c.cap_bits);
}

TEST_F(Commands, AReferenceNullShowsItsProgressAndTakesTheCompensators) {
  ASSERT_TRUE(tester->refNull(nullptr));
  veld200bytes::RefNull request;
  request.mask(0, 0x2); // coil 2 is absolute
  request.slice(0, 0, 400000.0f, 0, 0.4f, 0.0f).slice(0, 1, 100000.0f, 0, 0.4f, 0.0f);
  // Selects payloads by length: 2240 bytes is the size of the reference-null table. Exactly one
  // may have been sent, and it must match byte for byte.
  std::vector<std::vector<uint8_t>> tables = sim.payloads(2240);
  ASSERT_EQ(1u, tables.size());
  EXPECT_EQ(request.get(), tables[0]);
  EXPECT_DOUBLE_EQ(0.5f, tester->config.slots[0].slices[0].comp_gain);
  // The float literal matters: the instrument's results are floats, and 0.501f widened to double
  // is too far from the double 0.501 for EXPECT_DOUBLE_EQ, which allows only 4 units in the last
  // place.
  EXPECT_DOUBLE_EQ(0.501f, tester->config.slots[0].slices[1].comp_gain);
  EXPECT_DOUBLE_EQ(0.0, tester->config.slots[0].slices[0].comp_phase);
  EXPECT_DOUBLE_EQ(10.0, tester->config.slots[0].slices[1].comp_phase);
  EXPECT_DOUBLE_EQ(0.0, tester->config.slots[0].slices[2].comp_gain); // unused
}

// Ten seconds without progress: the series failed; the table is not read.
TEST_F(Commands, AReferenceNullSilentForTenSecondsFailsAndChangesNoSlice) {
  // A value set beforehand shows that the failure neither overwrites nor clears a slice already
  // compensated; slice 1, left at 0, shows that nothing is filled in.
  tester->config.slots[0].slices[0].comp_gain = 0.25;
  ASSERT_TRUE(sim.control.ok("refnull silent 15000"));
  uint64_t mark = LogMark();
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(tester->refNull(nullptr));
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The lower bound catches giving up early, the upper one allows for sending and a slow machine.
  // The steady clock keeps a change of system time out of the measurement.
  EXPECT_GT(waited, 9.5);
  EXPECT_LT(waited, 14.0);
  EXPECT_NE(std::string::npos, LogSince(mark).find("Error: ref null failed no progress for 10 seconds"));
  EXPECT_DOUBLE_EQ(0.25, tester->config.slots[0].slices[0].comp_gain);
  EXPECT_DOUBLE_EQ(0.0, tester->config.slots[0].slices[1].comp_gain);
}

TEST_F(Commands, TheScopeSendsAnUnsentConfigurationAndTheTesterModeFirst) {
  tester->config.scope.coil = 2;
  tester->config.scope.slot = 1;
  tester->config.scope.delay = 30;
  tester->config.scope.decim = 4;
  tester->config.scope.num_sample = 500;
  // Makes the first readScope() send the configuration (3) and the mode (4) before its scope
  // command (5). The second call finds both in place and sends only another 5, which makes four
  // headers in all.
  tester->config.config_unsent = true;
  std::vector<int16_t> samples(500);
  EXPECT_EQ(500, tester->readScope(samples.data(), tester->config.scope.num_sample));
  EXPECT_EQ(500, tester->readScope(samples.data(), tester->config.scope.num_sample));
  std::vector<veld200wirebytes::Header> h = sim.headers();
  ASSERT_EQ(4u, h.size());
  EXPECT_EQ(3, h[0].command);
  EXPECT_EQ(4, h[1].command);
  EXPECT_EQ(1, h[1].arg[2]);
  EXPECT_EQ(0, h[1].arg[3]);
  for (int i : {2, 3}) {
    EXPECT_EQ(5, h[i].command);
    // The order on the wire is coil, slot, delay, decim and sample count, each passed on exactly
    // as configured, then two zero words.
    int32_t const words[7] = {2, 1, 30, 4, 500, 0, 0};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(words[w], h[i].scope[w]) << i << " " << w;
  }
  // The vector starts out zeroed, so a nonzero sample shows that the data really reached the
  // caller's buffer.
  EXPECT_NE(0, samples[10]);

  // A count of zero is refused before anything is sent: the call returns -1, reports the error,
  // and the header count checked at the end stays at four.
  tester->config.scope.num_sample = 0;
  EXPECT_EQ(-1, tester->readScope(samples.data(), tester->config.scope.num_sample));
  settle();
  ASSERT_EQ(1u, host.failures.size());
  EXPECT_EQ(TESTER_ERR_SCOPE, host.failures[0].code);
  EXPECT_EQ("scope error", host.failures[0].a);
  EXPECT_EQ("Error: Scope buffer overflow", host.failures[0].b);
  EXPECT_EQ(4u, sim.headers().size());
}

TEST_F(Commands, StatusGainsCalibrateModeAndPowerDown) {
  TesterStatus status;
  ASSERT_TRUE(tester->readStatus(status));
  EXPECT_EQ("VELD-200 SIM", Narrow(status.firmwareDescText()));
  EXPECT_EQ("05/17/2024", Narrow(status.firmwareDateText()));
  EXPECT_EQ(1, status.firmware_rev);
  EXPECT_EQ(0x200, status.board_id);
  EXPECT_EQ(4711, status.board_serial);
  EXPECT_EQ(3, status.cpu_fifo_errors);
  EXPECT_EQ(1700, status.sensors[7].adc);
  EXPECT_EQ(1, status.sensors[7].kind);
  EXPECT_EQ(0, status.sensors[7].in_range);
  EXPECT_EQ("Sensor 8", Narrow(status.sensors[7].descriptionText()));

  GainCalTable gains;
  ASSERT_TRUE(sim.control.ok("gains 3"));
  ASSERT_TRUE(tester->readGains(nullptr, gains));
  EXPECT_EQ(3, gains.numRecords());
  EXPECT_FLOAT_EQ(30000.0f, gains.records[2].freq);
  // -4 dB is a factor of 10^(-4/20) = 0.631, and with coil 4's 1.03 the expected gain is about
  // 0.650.
  EXPECT_NEAR(0.631 * 1.03, gains.gainOf(0, 3, 3), 0.001); // stage 3 is -4 dB; coil 4 a little more

  ASSERT_TRUE(tester->calibrate(nullptr));
  ASSERT_TRUE(tester->setMode(true, 0));
  ASSERT_TRUE(tester->powerDown());
  std::vector<veld200wirebytes::Header> h = sim.headers(5);
  ASSERT_EQ(5u, h.size()) << testing::PrintToString(sim.commands());
  EXPECT_EQ(11, h[0].command);
  EXPECT_EQ(7, h[1].command);
  EXPECT_EQ(6, h[2].command);
  EXPECT_EQ(4, h[3].command);
  EXPECT_EQ(1, h[3].arg[2]);
  // Powering down has no command of its own: it is a configuration whose image has analog_power at
  // 0. As the only 6144-byte payload in this test, that image can be compared whole.
  EXPECT_EQ(3, h[4].command);
  veld200bytes::Image off;
  off.core("analog_power", 0);
  std::vector<std::vector<uint8_t>> images = sim.payloads(6144);
  ASSERT_EQ(1u, images.size());
  EXPECT_EQ("", veld200bytes::ImageDifferences(off.get(), images[0]));
}

TEST_F(Commands, TheAbortGoesAsOneDatagramWithItsGuardWord) {
  ASSERT_TRUE(tester->sendAbort(nullptr));
  std::vector<SimEntry> abort;
  // The abort is a datagram, so a successful send does not mean it has been recorded yet; the
  // transcript is polled for up to five seconds. It is reread from the start each time, hence the
  // clear, without which entries would be collected twice.
  ASSERT_TRUE(PumpUntil([&] {
    abort.clear();
    for (SimEntry const &e : sim.control.transcript())
      if (e.port == veld200wire::ABORT_PORT && e.what == "in") abort.push_back(e);
    return !abort.empty();
  }, 5000));
  ASSERT_EQ(80u, abort[0].bytes.size());
  // The whole 80 bytes are compared, so besides command 14 and the guard in arg[0] every other
  // field must hold the header's default.
  veld200wirebytes::Header expected(14);
  expected.arg[0] = static_cast<int32_t>(veld200wire::ABORT_GUARD);
  EXPECT_EQ(expected.bytes().get(), abort[0].bytes);
}

// Port 9 of the simulator's address: nothing listens there.
TEST_F(Commands, AnInstrumentThatCannotBeReachedIsReportedByEachOperation) {
  tester->port = 9;
  std::vector<int16_t> samples(4096);
  GainCalTable gains;
  TesterStatus status;
  struct Case {
    char const *name;
    std::function<bool()> run;
    TesterErrorCode code; // none: reported in the log (a window's message area)
    char const *text;
  } const cases[] = {
      {"status", [&] { return tester->readStatus(status); }, TESTER_ERR_STATUS, "read status failed"},
      {"mode", [&] { return tester->setMode(false, 0); }, TESTER_ERR_SEND_MODE, "send mode failed"},
      {"power", [&] { return tester->powerDown(); }, TESTER_ERR_POWER, "Power down failed"},
      {"scope", [&] { return tester->readScope(samples.data(), tester->config.scope.num_sample) >= 0; }, TESTER_ERR_SCOPE, "scope error"},
      {"balance", [&] { return tester->balance(nullptr); }, TESTER_ERR_BALANCE, "balance failed"},
      {"config", [&] { return tester->sendConfig(nullptr); }, TESTER_ERR_SEND_CONFIG, "send config failed"},
      {"rpc", [&] { return tester->turnRpcOn(120); }, TESTER_ERR_RPC, "turn RPC RPM=120 failed"},
      {"calibrate", [&] { return tester->calibrate(nullptr); }, TESTER_ERR_NONE, "send calibrate failed"},
      {"gains", [&] { return tester->readGains(nullptr, gains); }, TESTER_ERR_NONE, "get gains failed"},
      {"ref null", [&] { return tester->refNull(nullptr); }, TESTER_ERR_NONE, "ref null failed"},
      {"verify", [&] { return tester->verifyConfig(nullptr); }, TESTER_ERR_NONE, "Read config failed"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.name);
    host.failures.clear();
    // Marked afresh for each case, so a line logged by an earlier operation cannot satisfy this
    // one's search.
    uint64_t mark = LogMark();
    EXPECT_FALSE(c.run());
    settle();
    // Without a code the host must hear nothing and the log carries the text, as in "JSocket
    // Error: get gains failed connect". With a code the text is the report's first string and the
    // socket error its second.
    if (c.code == TESTER_ERR_NONE) {
      EXPECT_TRUE(host.failures.empty());
      EXPECT_NE(std::string::npos, LogSince(mark).find(std::string("JSocket Error: ") + c.text + " connect"));
    } else {
      ASSERT_EQ(1u, host.failures.size());
      EXPECT_EQ(c.code, host.failures[0].code);
      EXPECT_EQ(c.text, host.failures[0].a);
      EXPECT_EQ("JSocket Error: connect WSAECONNREFUSED", host.failures[0].b);
    }
  }
  // No operation may have got through to the simulator, whose own port is still open.
  EXPECT_TRUE(sim.headers().empty());
}

} // namespace

// Air points taken on the interface thread while the stream starts change
// the configuration the reader sends from: it sends the one the tester was
// turned on with, whole, and the next start sends the new one.
TEST_F(Commands, AirPointsTakenAsTheStreamStartsGoWithTheNextStart) {
  tester->config.air_chan = 1;
  tester->config.air_thresh = 1000;
  tester->applyConfig();
  DataSet &ds = *Dset[0];
  ds.setConfig(ds.header, 100);
  ds.header.num_sample = 100;
  // The two points lie 300 and 400 apart, a distance of 500; the threshold of 100 expected in the
  // second configuration is a fifth of that.
  ds.chans[1][10] = JPoint<int>(100, 200);
  ds.chans[1][20] = JPoint<int>(400, 600);
  // This first point alone leaves the air settings as they were: the first start still sends 0, 0
  // and 1000. They change once the second point is given, after the tester is on.
  tester->setAirDetect(1, 10);
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(tester->turnOn(true, 1));
    if (start == 0) tester->setAirDetect(0, 20); // the points of the tube before, as the panel hands them over
    // Data shows that the stream is running, so its configuration has gone out before the tester
    // is turned off. The blocks left are then drained, or the next pass would find old data and
    // stop waiting at once.
    ASSERT_TRUE(PumpUntil([&] { return tester->hasData(); }, 10000));
    tester->turnOn(false, 0);
    while (tester->hasData()) TestProcData block(tester);
  }
  std::vector<veld200wirebytes::Header> configs;
  for (auto const &h : sim.headers())
    if (h.command == 3) configs.push_back(h);
  // One configuration per start. The first holds none of the new values, not even a mixture; the
  // second has the point of sample 10 (100, 200) with the new threshold.
  ASSERT_EQ(2u, configs.size());
  EXPECT_EQ(0, configs[0].air_x);
  EXPECT_EQ(0, configs[0].air_y);
  EXPECT_EQ(1000, configs[0].air_thresh);
  EXPECT_EQ(100, configs[1].air_x);
  EXPECT_EQ(200, configs[1].air_y);
  EXPECT_EQ(100, configs[1].air_thresh);
  EXPECT_FALSE(tester->config.config_unsent);
}
