// The VELD-100 tester against the simulated instrument over real sockets:
// the configuration exchange byte for byte, an acknowledgement with one
// differing word, the read-back compare, the mode commands, acquisition with
// headers other than data skipped, a connection lost during acquisition, a
// hostile instrument (drips, silence, floods, cut answers, connections never
// completed) and stops that do not wait on it, the address in the registry,
// and the channel layout announced to the host.
#include "../../testing/testerhost.h"
#include <veld100/veld100tester.h>
#include <gtest/gtest.h>
#include <simclient/simcontrol.h>
#include <socket/testports.h>
#include <tavik/jregistry.h>
#include <tavik/tavik.h>
#include <testsupport/logtail.h>
#include <testsupport/veld100bytes.h>
#include <testsupport/windowtest.h>
#include <algorithm>
#include <chrono>
#include <functional>

namespace fx = veld100bytes;

static TestApplication app("VELD-100 Tester Test");

namespace {

// Coils are given as numbered from 1 and stored from index 0: coil 5 sets coil_on[4]. Only the
// first drive record gets the frequency, and coils already on stay on.
void SetSlot(Veld100Config &c, int i, double freq, std::initializer_list<int> coils) {
  c.slots[i].drive[0].freq = freq;
  for (int k : coils) c.slots[i].coil_on[k - 1] = 1;
}

// Two slots, three channels at 2000 samples a second.
Veld100Config ThreeChannels() {
  Veld100Config c;
  c.sample_rate = 2000;
  SetSlot(c, 0, 100000, {1, 2});
  SetSlot(c, 3, 25000, {5, 40}); // coil 40 is kept but never acquired
  c.coil_mode[0] = 1;
  c.coil_mode[4] = 3;
  c.over_exp = 2;
  // Counted once the coils are set: coils 1 and 2 of slot 0 and coil 5 of slot 3 make three
  // channels, and coil 40 is not counted.
  c.countChannels();
  return c;
}

// Keeps only what passed over the connections, in the order of the transcript, so that tests can
// use fixed indexes.
std::vector<SimEntry> Exchanged(std::vector<SimEntry> const &entries) {
  std::vector<SimEntry> out;
  for (SimEntry const &e : entries)
    if (e.what == "in" || e.what == "out") out.push_back(e);
  return out;
}

class Veld100TesterSim : public ::testing::Test {
protected:
  // The instrument notes what it sent once it is gone, so a test may come first: it waits.
  std::vector<SimEntry> exchangedUntil(std::function<bool(std::vector<SimEntry> const &)> done) {
    std::vector<SimEntry> in;
    // The transcript is fetched anew at each try. If the condition is never met, the last state is
    // still returned, so callers check the size themselves before they index into it.
    EXPECT_TRUE(PumpUntil([&] {
      in = Exchanged(sim.transcript());
      return done(in);
    }));
    return in;
  }

  SimControl sim{"veld100_tester"};
  TesterHost host;
  // Declared after the host, whose address it is given, so that it would also be destroyed before
  // it.
  std::unique_ptr<Veld100Tester> tester;

  void SetUp() override {
    // A failed ASSERT here keeps the body of the test from running, so no test works without its
    // instrument.
    ASSERT_TRUE(sim.available()) << "the test runs with its simulated instrument";
    ASSERT_TRUE(sim.reset());
    RegisterToolkitClasses();
    tester.reset(new Veld100Tester(nullptr, 2, &host));
    // The two need each other: the tester gets the host when it is built, and the host learns of
    // the tester only here.
    host.tester = tester.get();
    // Replaces the address that the constructor took from the registry or from the factory
    // setting.
    tester->address = sim.address().c_str();
    tester->config = ThreeChannels();
  }
  void TearDown() override {
    // The tester goes first, while the instrument is still as the test left it; the reset then
    // clears the way for the next test.
    tester.reset();
    sim.reset();
  }
};

} // namespace

TEST_F(Veld100TesterSim, SendConfigWritesTheBlockAndTakesTheAcknowledgement) {
  ASSERT_TRUE(tester->sendConfig());
  // Three entries make one exchange: the header announcing 118 bytes, the block itself and the
  // acknowledgement.
  std::vector<SimEntry> in = exchangedUntil([](std::vector<SimEntry> const &e) { return e.size() >= 3; });
  ASSERT_EQ(3u, in.size());
  EXPECT_EQ("in", in[0].what);
  EXPECT_EQ(HexDump(fx::Header(3, 0, 118, 0, 0)), HexDump(in[0].bytes));
  // The coil masks have one bit for each coil from 1 up: coils 1 and 2 give 0x03, coil 5 gives
  // 0x10, and coil 40 leaves no trace. The last number follows the frequency, so the slot at 25000
  // has a quarter of that of the slot at 100000.
  fx::Block expected = fx::Block()
                           .field("slice", 4)
                           .field("chan", 3)
                           .field("bits", 2)
                           .field("samps", 3)
                           .field("del", 20000)
                           .slot(0, 10, 3071, 0x03, 703687441776ull)
                           .slot(3, 10, 3071, 0x10, 175921860444ull);
  EXPECT_EQ(HexDump(expected.get()), HexDump(in[1].bytes));
  EXPECT_EQ("out", in[2].what);
  EXPECT_EQ(HexDump(fx::Header(6, 0x56454C44, 0x00000100, 0x31303041, 0x0000A55A)), HexDump(in[2].bytes));
  // The tester keeps a copy of the block it sent; it is what a later read-back is compared with.
  EXPECT_EQ(HexDump(expected.get()), HexDump(std::vector<uint8_t>(tester->last_sent.bytes, tester->last_sent.bytes + 118)));
  EXPECT_TRUE(host.failures.empty());

  // What the instrument holds reads back the same.
  uint64_t mark = LogMark();
  EXPECT_TRUE(tester->readConfig());
  // A matching read-back writes nothing to the log, so the lines of a comparison appear only when
  // something differs.
  EXPECT_EQ("", LogSince(mark));
}

TEST_F(Veld100TesterSim, AReadBackThatDiffersIsFalseAndLogged) {
  ASSERT_TRUE(tester->sendConfig());
  std::vector<uint8_t> other(tester->last_sent.bytes, tester->last_sent.bytes + 118);
  // The block was sent with 3 channels, so exactly one field differs from what the tester
  // remembers.
  other[5] = 9; // chan
  std::string hex;
  for (uint8_t b : other) {
    // Two hex digits and the terminating zero; the 118 bytes become 236 digits.
    char two[3];
    snprintf(two, sizeof two, "%02X", b);
    hex += two;
  }
  ASSERT_TRUE(sim.ok("setblock " + hex));
  uint64_t mark = LogMark();
  EXPECT_FALSE(tester->readConfig());
  std::string log = LogSince(mark);
  EXPECT_NE(std::string::npos, log.find("chan_ok  =0")) << log;
  // Fields are judged one by one: the channel count is marked as different while this one still
  // counts as equal.
  EXPECT_NE(std::string::npos, log.find("config_ok=1")) << log;
  // The transcript already holds the exchange of sendConfig, so a count alone would not show that
  // the read-back has arrived. The 118 bytes sent out as the last entry do.
  std::vector<SimEntry> in = exchangedUntil(
      [](std::vector<SimEntry> const &e) { return e.size() >= 2 && e.back().what == "out" && e.back().bytes.size() == 118; });
  ASSERT_GE(in.size(), 2u);
  EXPECT_EQ(HexDump(fx::Header(2, 0, 118, 0, 0)), HexDump(in[in.size() - 2].bytes));
  EXPECT_EQ(118u, in.back().bytes.size());
}

TEST_F(Veld100TesterSim, OneDifferingAcknowledgementWordFailsTheConfiguration) {
  // Byte 8 is where the third word of the header starts, after two words of four bytes. It becomes
  // 0x00000101 in place of 0x00000100, and the other words stay right.
  ASSERT_TRUE(sim.ok("fault wrong 8 00000101 port=23"));
  EXPECT_FALSE(tester->sendConfig());
  ASSERT_EQ(1u, host.failures.size());
  EXPECT_EQ(TESTER_ERR_SEND_CONFIG, host.failures[0].code);
  EXPECT_EQ(2, host.failures[0].probe);
  EXPECT_EQ("send config failed", host.failures[0].a);
  EXPECT_EQ("Error: Invalid Ack Packet", host.failures[0].b);
}

TEST_F(Veld100TesterSim, ModesGoOutAsCommandFour) {
  for (int mode : {3, 2, 0}) EXPECT_TRUE(tester->sendMode(mode));
  // Nothing answers a mode: the instrument may take the last header after the connection closed.
  std::vector<SimEntry> in = exchangedUntil([](std::vector<SimEntry> const &e) { return e.size() >= 3; });
  ASSERT_EQ(3u, in.size());
  // Each mode comes on a connection of its own, served side by side: the
  // instrument numbers them as it accepts them, which is the order they went out.
  std::stable_sort(in.begin(), in.end(), [](SimEntry const &a, SimEntry const &b) {
    // The first character of the peer is skipped and the rest compared as a number, since as text
    // 10 would sort before 9.
    return std::atoi(a.peer.c_str() + 1) < std::atoi(b.peer.c_str() + 1);
  });
  EXPECT_EQ(HexDump(fx::Header(4, 0, 0, 3, 0)), HexDump(in[0].bytes));
  EXPECT_EQ(HexDump(fx::Header(4, 0, 0, 2, 0)), HexDump(in[1].bytes));
  EXPECT_EQ(HexDump(fx::Header(4, 0, 0, 0, 0)), HexDump(in[2].bytes));
}

TEST_F(Veld100TesterSim, AnInstrumentThatCannotBeReachedIsReportedWithTheExchange) {
  tester->address = inet_ntoa(ActiveTestPorts().bindAddress); // the test's own address: nothing listens there
  EXPECT_FALSE(tester->sendMode(1));
  EXPECT_FALSE(tester->readConfig());
  // This address is refused before any connection is tried, which gives the inet_addr error below
  // rather than a connect error.
  tester->address = "0.0.0.0";
  EXPECT_FALSE(tester->sendConfig());
  // Failures pile up in the order of the three calls, so each index below belongs to one exchange.
  ASSERT_EQ(3u, host.failures.size());
  EXPECT_EQ(TESTER_ERR_SEND_MODE, host.failures[0].code);
  EXPECT_EQ("send mode failed", host.failures[0].a);
  EXPECT_NE(std::string::npos, host.failures[0].b.find("connect")) << host.failures[0].b;
  EXPECT_EQ(TESTER_ERR_READ_CONFIG, host.failures[1].code);
  EXPECT_EQ("read config failed", host.failures[1].a);
  EXPECT_EQ(TESTER_ERR_SEND_CONFIG, host.failures[2].code);
  EXPECT_EQ("Error: inet_addr", host.failures[2].b);
}

TEST_F(Veld100TesterSim, AcquisitionSkipsHeadersOtherThanDataAndStopsWithModeZero) {
  // The host must know the layout before the read loop starts; without it the loop gives up before
  // it sends anything.
  tester->fillHeader();
  ASSERT_EQ(1u, host.configs.size());
  ASSERT_TRUE(sim.ok("noise 2"));
  // Three channels of two 16-bit parts make 3 * 4 = 12 bytes a scan.
  int const scanBytes = 12, blockBytes = TESTER_BLOCK_SCANS * scanBytes;
  ASSERT_TRUE(tester->turnOn(true, 1));
  ASSERT_TRUE(PumpUntil([&] { return host.blocks >= 4; }));
  tester->turnOn(false, 0);
  PumpPending();
  EXPECT_TRUE(host.errors.empty()) << host.errors.front();
  EXPECT_TRUE(host.failures.empty());
  // Only whole blocks may reach the host; bytes of a skipped header among the data would upset
  // this or the values checked below.
  ASSERT_EQ(0u, host.data.size() % blockBytes);
  size_t scans = host.data.size() / scanBytes;
  for (size_t s = 0; s < scans; ++s)
    for (int c = 0; c < 3; ++c)
      for (int part = 0; part < 2; ++part) {
        // Scan 2, channel 1, part 1 lies at 2 * 12 + 1 * 4 + 1 * 2 = 30.
        size_t at = s * scanBytes + c * 4 + part * 2;
        // The low byte comes first, and the cast restores the sign.
        int16_t v = static_cast<int16_t>(host.data[at] | (host.data[at + 1] << 8));
        // The expected value depends on the scan number counted from the start, so a lost, doubled
        // or misplaced block shows at the first scan it shifts.
        ASSERT_EQ(veld100::SimValue(static_cast<uint32_t>(s), c, part), v) << "scan " << s << " channel " << c;
      }
  std::vector<SimEntry> in = exchangedUntil([](std::vector<SimEntry> const &e) { return e.size() >= 5; });
  ASSERT_GE(in.size(), 5u);
  EXPECT_EQ(HexDump(fx::Header(3, 0, 118, 0, 0)), HexDump(in[0].bytes));
  // The first three entries are the configuration exchange, so the start command is the fourth.
  // Its last word is the number of channels times the scans in a block.
  EXPECT_EQ(HexDump(fx::Header(4, 0, 0, 1, 3 * TESTER_BLOCK_SCANS)), HexDump(in[3].bytes));
  EXPECT_EQ(HexDump(fx::Header(5)), HexDump(in[4].bytes)) << "the first block came after a header of command 5";
  // The stop is mode 0, a header of command 4 whose other words are 0. The instrument may note it
  // a little later, hence the wait.
  ASSERT_TRUE(PumpUntil([&] {
    std::vector<SimEntry> now = Exchanged(sim.transcript());
    return !now.empty() && now.back().what == "in" && now.back().bytes == fx::Header(4);
  })) << "the stop command ends the stream";
}

TEST_F(Veld100TesterSim, ALostConnectionEndsTheReadLoopWithItsErrors) {
  tester->fillHeader();
  ASSERT_TRUE(sim.ok("fault close port=23 count=1"));
  ASSERT_TRUE(tester->turnOn(true, 1));
  // Turning on succeeded above, so the loss is reported by the read loop and reaches the host only
  // while messages are pumped.
  ASSERT_TRUE(PumpUntil([&] { return !host.errors.empty(); }));
  tester->turnOn(false, 0);
  PumpPending();
  EXPECT_EQ("Could not read tester.", host.errors[0]);
  ASSERT_EQ(1u, host.failures.size());
  EXPECT_EQ(TESTER_ERR_READER, host.failures[0].code);
  EXPECT_EQ("reader failed", host.failures[0].a);
  for (SimEntry const &e : Exchanged(sim.transcript()))
    EXPECT_NE(HexDump(fx::Header(4)), HexDump(e.bytes)) << "no stop command after a failure";
}

// The steady clock is not moved when the system time is set, so the measured spans hold.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each exchange ends within its bound with its error; the next one works.
TEST_F(Veld100TesterSim, HostileAnswersEndEachExchangeWithinItsBound) {
  // Each case names the fault set on the instrument, the exchange run against it, and the code,
  // text and time limit it must end with.
  struct Case {
    char const *what;
    char const *control;
    std::function<bool()> run;
    TesterErrorCode code; // TESTER_ERR_NONE: the exchange succeeds
    char const *error;
    double boundSeconds;
  } const cases[] = {
      {"acknowledgement dripped", "fault drip 1500", [&] { return tester->sendConfig(); }, TESTER_ERR_SEND_CONFIG,
       "JSocket Error: recv WSAETIMEDOUT", 6},
      {"read-back silent", "fault stall", [&] { return tester->readConfig(); }, TESTER_ERR_READ_CONFIG,
       "JSocket Error: recv WSAETIMEDOUT", 6},
      {"read-back cut", "fault close", [&] { return tester->readConfig(); }, TESTER_ERR_READ_CONFIG, "Error: recv", 6},
      {"never connected", "hold 23", [&] { return tester->sendMode(1); }, TESTER_ERR_SEND_MODE,
       "JSocket Error: connect WSAETIMEDOUT", 9},
      // The read-back takes its block and leaves the rest of the flood.
      {"read-back flooded", "fault flood after=1",
       [&] { return tester->sendConfig() && tester->readConfig(); }, TESTER_ERR_NONE, "", 6},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(sim.reset());
    ASSERT_TRUE(sim.ok(c.control));
    host.failures.clear();
    auto start = std::chrono::steady_clock::now();
    // The exchange must return true exactly when no error is expected.
    EXPECT_EQ(c.code == TESTER_ERR_NONE, c.run());
    EXPECT_LT(SecondsSince(start), c.boundSeconds);
    PumpPending();
    if (c.code != TESTER_ERR_NONE) {
      ASSERT_EQ(1u, host.failures.size());
      EXPECT_EQ(c.code, host.failures[0].code);
      EXPECT_EQ(c.error, host.failures[0].b);
    } else {
      EXPECT_TRUE(host.failures.empty());
    }
    // Lifts the fault, so the call below shows whether the tester itself recovered from the failed
    // exchange.
    ASSERT_TRUE(sim.reset());
    EXPECT_TRUE(tester->sendConfig()) << "the next exchange works";
  }
}

// The stream drips, goes silent, or never connects: the stop returns within
// three seconds and reports nothing of what it interrupted.
TEST_F(Veld100TesterSim, AStopReturnsWithinThreeSecondsWhateverTheStreamDoes) {
  tester->fillHeader();
  struct Stall {
    char const *what;
    char const *control;
    // Dripping and silence must strike a running stream, so they are set after the first block.
    // Holding the port must come before turning on, or the connection would already be made.
    bool streamsFirst;
  } const stalls[] = {{"dripped", "fault drip 1500", true}, {"silent", "fault stall", true},
                      {"never connected", "hold 23", false}};
  for (Stall const &s : stalls) {
    SCOPED_TRACE(s.what);
    ASSERT_TRUE(sim.reset());
    host.failures.clear();
    host.errors.clear();
    // Starting from 0 makes the wait below mean a block of this round and not one left from the
    // round before.
    host.blocks = 0;
    if (!s.streamsFirst) ASSERT_TRUE(sim.ok(s.control));
    ASSERT_TRUE(tester->turnOn(true, 1));
    if (s.streamsFirst) {
      ASSERT_TRUE(PumpUntil([&] { return host.blocks >= 1; })) << "the first block";
      ASSERT_TRUE(sim.ok(s.control));
    }
    auto start = std::chrono::steady_clock::now();
    tester->turnOn(false, 0);
    EXPECT_LT(SecondsSince(start), 3.0);
    PumpPending();
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(host.errors.empty()) << host.errors.front();
    EXPECT_TRUE(host.failures.empty()) << host.failures.front().b;
  }
}

TEST_F(Veld100TesterSim, AReadLoopWithoutAnnouncedLayoutReadsNothing) {
  ASSERT_TRUE(tester->turnOn(true, 1)); // no fillHeader: the host has no buffer layout
  ASSERT_TRUE(PumpUntil([&] { return !host.errors.empty(); }));
  tester->turnOn(false, 0);
  EXPECT_EQ("Tester config not set.", host.errors[0]);
  // The loop ends before it sends even the configuration, so the instrument sees no bytes at all.
  EXPECT_TRUE(Exchanged(sim.transcript()).empty());
}

TEST_F(Veld100TesterSim, FillHeaderAnnouncesCoilsOneToEight) {
  tester->cal_mode = true;
  tester->config.phase_exp = 3;
  tester->config.radius = 0.5;
  tester->config.name = L"tester_configs\\VELD-100\\three.cfg";
  // The fraction is cut off and not rounded: the channels below announce 99999, not 100000.
  tester->config.slots[0].drive[0].freq = 99999.75;
  tester->fillHeader();
  ASSERT_EQ(1u, host.configs.size());
  TolvaranHeader const &h = *host.configs[0];
  EXPECT_EQ(JString(L"tester_configs\\VELD-100\\three.cfg"), h.config_name);
  EXPECT_EQ(2000u, h.sample_rate);
  EXPECT_EQ(3u, h.num_chan);
  EXPECT_EQ(3, h.num_data_chan);
  EXPECT_EQ(12u, h.bytes_per_sample);
  EXPECT_EQ(12, tester->blockBytes() / TESTER_BLOCK_SCANS);
  struct Chan {
    uint32_t freq;
    int coil, mode;
  } const expected[] = {{99999, 1, 1}, {99999, 2, 2}, {25000, 5, 3}};
  // Channels are numbered through the slots in order and through the coils within each. Coil 2 has
  // mode 2 although the setup sets none for it, so that is what a new configuration starts with.
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    ChannelInfo const &c = h.chan[n];
    EXPECT_EQ(n, c.num);
    EXPECT_EQ(n, c.index);
    EXPECT_EQ(CHAN_DATA16, c.type);
    EXPECT_EQ(4 * n, c.offset);
    EXPECT_EQ(4, c.size);
    EXPECT_EQ(expected[n].freq, c.freq);
    EXPECT_EQ(expected[n].coil, c.tester_coil);
    EXPECT_EQ(expected[n].coil, c.probe_coil);
    EXPECT_EQ(expected[n].mode, c.coil_mode);
    EXPECT_EQ(0, c.slot);
  }
  ASSERT_EQ(1u, host.calModes.size());
  EXPECT_TRUE(host.calModes[0].on);
  EXPECT_EQ(0.5, host.calModes[0].radius);
  EXPECT_EQ(2048, host.calModes[0].segments) << "2^(14 - 3)";
  tester->cal_mode = false;
  tester->fillHeader();
  // The second call adds a second announcement; with calibration off it carries 0 segments,
  // whatever phase_exp says.
  EXPECT_EQ(0, host.calModes[1].segments);
}

TEST_F(Veld100TesterSim, TheAddressLivesInTheRegistryUnderTheProbesKey) {
  JString key;
  key.set("%U\\VELD-100 2", CONFIG_SUBKEY);
  // Clears what an earlier run may have left, so the first tester below finds no value.
  RegDeleteKeyW(HKEY_CURRENT_USER, key);
  Veld100Tester fresh(nullptr, 2, &host);
  EXPECT_EQ(JString(veld100::FACTORY_ADDRESS), fresh.address) << "no value: the factory address";
  EXPECT_FALSE(fresh.loadAddress());
  fresh.address = "10.1.2.3";
  ASSERT_TRUE(fresh.storeAddress());
  // The constructor reads the registry itself, so a new tester for the same probe starts with the
  // stored address.
  Veld100Tester again(nullptr, 2, &host);
  EXPECT_EQ(JString("10.1.2.3"), again.address);
  // The key ends in the probe number, so probe 1 does not see what was stored for probe 2.
  Veld100Tester otherProbe(nullptr, 1, &host);
  EXPECT_EQ(JString(veld100::FACTORY_ADDRESS), otherProbe.address);
  RegDeleteKeyW(HKEY_CURRENT_USER, key);
  EXPECT_FALSE(tester->configure(nullptr, nullptr)) << "no button: no dialog";
}
