// The 18-series tester on the GPIB layer's simulated bus: the interfaces
// listed, the opening transcript (addressing, R50, addressing, R10), "None
// Selected", the failures of each step with their message lines (handed to
// the user-interface thread), acquisition with the clear count and the bytes
// of every value exchanged, a short block, the connection closed with the
// tester, and the channel layout announced to the host.
#include "../../testing/testerhost.h"
#include <kalt18/kalt18tester.h>
#include <gpib/gpibsim.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/kalt18bytes.h>
#include <testsupport/windowtest.h>
#include <chrono>
#include <sstream>

namespace fx = kalt18bytes;

static TestApplication app("KALT-18 Tester Test");

namespace {

std::string BusLog() {
  int n = GpibSimLog(nullptr, 0);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GpibSimLog(&text[0], n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

std::string Hex(std::vector<uint8_t> const &bytes) {
  std::ostringstream out;
  char two[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    snprintf(two, sizeof two, i ? " %02X" : "%02X", bytes[i]);
    out << two;
  }
  return out.str();
}

// The default record's images, placed by register number.
std::vector<uint8_t> DefaultR10() {
  return fx::Image::R10()
      .set(fx::PAIR_LOW_REGISTER, 0x55)
      .set(fx::PAIR_HIGH_REGISTER, 0x55)
      .set(fx::DRIVER_CLASS_REGISTER, 0xFC)
      .set(fx::RATE_REGISTER, 0x81)
      .get();
}
std::vector<uint8_t> DefaultR50() {
  fx::Image r50 = fx::Image::R50();
  for (int k = 0; k < 4; ++k)
    r50.set(fx::FreqByteRegister(0, k), 0x00)
        .set(fx::FreqByteRegister(1, k), 0x81)
        .set(fx::FreqByteRegister(2, k), 0xFB)
        .set(fx::FreqByteRegister(3, k), 0xFE)
        .set(fx::OddDriverRegister(k), 0xA5)
        .set(fx::TimingRegister(k), 0xB3);
  return r50.set(fx::CLASS_REGISTER, 3).get();
}

class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"KALT-18") {}
  std::string message() { return Narrow(getMessageWin()->field(0)->getText()); }
};

class Kalt18TesterBus : public ::testing::Test {
protected:
  static Owner *owner;
  TesterHost host;
  std::unique_ptr<Kalt18Tester> tester;

  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(20, 20, 500, 60, true);
    owner = new Owner;
    owner->init(nullptr, &list);
    owner->show(true);
    app.setMainWindow(owner);
  }
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete owner;
  }

  void SetUp() override {
    ASSERT_EQ(0, GpibSimScript("reset"));
    owner->clearMessageWin();
    tester.reset(new Kalt18Tester(nullptr, 1, &host));
    host.tester = tester.get();
    JArray<GpibBoard> boards;
    ASSERT_TRUE(ListGpibBoards(boards));
    tester->board = boards[0];
  }
  void TearDown() override {
    tester.reset();
    PumpPending();
    GpibSimScript("reset");
  }

  // The message line the tester handed to the user-interface thread.
  std::string messageLine() {
    PumpUntil([&] { return !owner->message().empty(); }, 5000);
    return owner->message();
  }
  void startAndWait(std::function<bool()> done) {
    ASSERT_TRUE(tester->turnOn(true, 1));
    ASSERT_TRUE(PumpUntil(done));
    tester->turnOn(false, 0);
    PumpPending();
  }
};

Owner *Kalt18TesterBus::owner = nullptr;

} // namespace

TEST_F(Kalt18TesterBus, TheInterfacesAreListedThenNoneSelected) {
  ASSERT_EQ(0, GpibSimScript("unit 9 gpib2 5"));
  JArray<GpibBoard> boards;
  ASSERT_TRUE(ListGpibBoards(boards));
  ASSERT_EQ(3, boards.getCount());
  EXPECT_EQ(JString("gpib0"), boards[0].name);
  EXPECT_EQ(7, boards[0].unit);
  EXPECT_EQ(JString(gpibsim::DEFAULT_TEXT), boards[0].text);
  EXPECT_EQ(JString("gpib2"), boards[1].name);
  EXPECT_EQ(9, boards[1].value);
  EXPECT_EQ(JString("None Selected"), boards[2].name);
  EXPECT_EQ(JString("Not Present"), boards[2].text);
  ASSERT_EQ(0, GpibSimScript("unitlist-fail 4"));
  EXPECT_FALSE(ListGpibBoards(boards));
  EXPECT_EQ(0, boards.getCount());
}

TEST_F(Kalt18TesterBus, OpeningAddressesTheInstrumentAndWritesBothImages) {
  tester->fillHeader(Kalt18Config());
  ASSERT_EQ(0, GpibSimScript("forget"));
  EXPECT_EQ(0, tester->openInstrument());
  EXPECT_EQ("open gpib0\n"
            "timeout 1000\n"
            "clear\n"
            "status 8 = 21\n"
            "cmd 5F 3F 21 55\n"
            "write 50 " + Hex(DefaultR50()) + "\n"
            "cmd 5F 3F 21 55\n"
            "write 10 " + Hex(DefaultR10()) + "\n",
            BusLog());
  EXPECT_EQ(0x81, GpibSimRegister(7, 8)) << "the instrument took the rate divider";
  EXPECT_EQ(0xB3, GpibSimRegister(7, 215));
  // Opening again closes the connection first; the tester closes it when it goes.
  ASSERT_EQ(0, GpibSimScript("forget"));
  EXPECT_EQ(0, tester->openInstrument());
  EXPECT_EQ(0u, BusLog().find("close\nopen gpib0\n"));
  ASSERT_EQ(0, GpibSimScript("forget"));
  tester.reset();
  EXPECT_EQ("close\n", BusLog());
}

TEST_F(Kalt18TesterBus, NoneSelectedOpensNothingAndSendsNoCommand) {
  tester->board = GpibBoard();
  ASSERT_EQ(0, GpibSimScript("forget"));
  EXPECT_NE(0, tester->openInstrument());
  EXPECT_EQ("(14-1004) Cannot open board at Logical address 7, 0 ", messageLine());
  EXPECT_EQ("fail open None Selected\n", BusLog());
}

TEST_F(Kalt18TesterBus, EachStepOfTheOpeningReportsItsFailure) {
  struct Case {
    char const *script;
    char const *message;
  } const cases[] = {
      {"fail 67 2", "(14-1005) Tester listen error=(No listeners on the bus)."},
      {"fail 17 1 20", "(14-1006) Tester write error (Timeout occurred) cnt=20."},
      {"fail 67 7 0 1", "(14-1007) Tester listen error (Bus error)."},
      {"fail 17 7 4 1", "(14-1008) Tester write error (Bus error) cnt=4."},
      {"fail 60 5", "(14-1005) Tester listen error=(Invalid argument)."},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.script);
    owner->clearMessageWin();
    ASSERT_EQ(0, GpibSimScript(c.script));
    EXPECT_NE(0, tester->openInstrument());
    EXPECT_EQ(c.message, messageLine());
  }
}

TEST_F(Kalt18TesterBus, AcquisitionDiscardsTheClearCountAndExchangesTheBytesOfEveryValue) {
  Kalt18Config c;
  c.freqs[0].mask = 0x01; // drivers 1, 5 and 7: three channels...
  c.freqs[1].mask = 0x10;
  c.freqs[2].mask = 0x40; // ...and driver 7 at frequency 3: 4 bytes to clear
  c.freqs[3].mask = 0x00;
  tester->fillHeader(c);
  ASSERT_EQ(4, tester->config.clear_count);
  ASSERT_EQ(0, GpibSimScript("data 12 34 56 78"));
  ASSERT_EQ(0, GpibSimScript("forget"));
  startAndWait([&] { return host.blocks >= 2; });
  EXPECT_TRUE(host.errors.empty());
  int const scanBytes = 12;
  ASSERT_GE(host.data.size(), static_cast<size_t>(2 * TESTER_BLOCK_SCANS * scanBytes));
  EXPECT_EQ(Hex({0x34, 0x12, 0x78, 0x56}), Hex(std::vector<uint8_t>(host.data.begin(), host.data.begin() + 4)));
  // After the four scripted bytes the instrument's scans, each value now least significant byte first.
  for (size_t at = 4; at + 1 < host.data.size(); at += 2) {
    size_t q = (at - 4) / 2; // the stream's 16-bit value
    uint32_t scan = static_cast<uint32_t>(q / 6);
    int chan = static_cast<int>(q % 6) / 2, part = static_cast<int>(q % 2);
    int16_t v = static_cast<int16_t>(host.data[at] | (host.data[at + 1] << 8));
    ASSERT_EQ(gpibsim::GpibSimValue(scan, chan, part), v) << "byte " << at;
  }
  std::string log = BusLog();
  size_t talk = log.find("cmd 5F 3F 35 41\n");
  ASSERT_NE(std::string::npos, talk) << log;
  EXPECT_EQ(talk + 16, log.find("read 4 = 4\n")) << "the clear count first\n" << log;
  EXPECT_NE(std::string::npos, log.find("read 768 = 768\n"));
  EXPECT_EQ(log.size() - 10, log.rfind("cmd 5F 3F\n")) << "untalk and unlisten at the end\n" << log;
  EXPECT_EQ(std::string::npos, log.find("close")) << "the connection stays open";
}

TEST_F(Kalt18TesterBus, AShortBlockEndsTheLoopWithoutUntalk) {
  Kalt18Config c;
  c.freqs[3].mask = 0; // no clear count: the first read is a block
  tester->fillHeader(c);
  ASSERT_EQ(0, tester->config.clear_count);
  ASSERT_EQ(0, GpibSimScript("short 10"));
  ASSERT_EQ(0, GpibSimScript("forget"));
  startAndWait([&] { return !host.errors.empty(); });
  EXPECT_EQ("error reading kalt18", host.errors[0]);
  EXPECT_EQ(0, host.blocks);
  std::string log = BusLog();
  EXPECT_NE(std::string::npos, log.find("read 1536 = 10\n")) << log;
  EXPECT_EQ(std::string::npos, log.find("cmd 5F 3F\n")) << log;
}

TEST_F(Kalt18TesterBus, TheReadLoopsOwnFailuresReachTheMessageArea) {
  struct Case {
    char const *script;
    char const *message;
  } const cases[] = {
      {"fail 67 7 0 2", "(14-1002) Kalt18 not responding (Bus error)."},
      {"fail 18 1 3", "(14-1003) Unable to read clr count [3](Timeout occurred)."},
      {"short 5", "(14-1003) Unable to read clr count [5](No error)."},
  };
  tester->fillHeader(Kalt18Config());
  for (Case const &c : cases) {
    SCOPED_TRACE(c.script);
    owner->clearMessageWin();
    ASSERT_EQ(0, GpibSimScript(c.script));
    ASSERT_TRUE(tester->turnOn(true, 1));
    // The loop fails before its first block whether on or not; joining it
    // here, without pumping, shows that its line was handed over rather than
    // sent to this thread (a send would never return).
    tester->turnOn(false, 0);
    EXPECT_EQ(c.message, messageLine());
  }
}

TEST_F(Kalt18TesterBus, FillHeaderAnnouncesEachFrequencyAndDriver) {
  Kalt18Config c;
  c.name = L"tester_configs\\kalt18\\two.cfg";
  c.sample_rate = 250;
  c.freqs[0] = {10, 0x11};
  c.freqs[1] = {100, 0x00};
  c.freqs[2] = {550, 0x82};
  c.freqs[3] = {20, 0x00};
  c.drivers[0].mode = 1;
  c.drivers[4].mode = 2;
  c.drivers[7].mode = 1;
  tester->fillHeader(c);
  ASSERT_EQ(1u, host.configs.size());
  TolvaranHeader const &h = *host.configs[0];
  EXPECT_EQ(JString(L"tester_configs\\kalt18\\two.cfg"), h.config_name);
  EXPECT_EQ(250u, h.sample_rate);
  ASSERT_EQ(4u, h.num_chan);
  EXPECT_EQ(4, h.num_data_chan);
  EXPECT_EQ(16u, h.bytes_per_sample);
  EXPECT_EQ(16 * TESTER_BLOCK_SCANS, tester->blockBytes());
  struct Chan {
    uint32_t freq;
    int coil, mode, slot;
  } const expected[] = {{10000, 1, 1, 0}, {10000, 5, 2, 0}, {550000, 2, 0, 2}, {550000, 8, 1, 2}};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    ChannelInfo const &ch = h.chan[n];
    EXPECT_EQ(n, ch.num);
    EXPECT_EQ(n, ch.index);
    EXPECT_EQ(CHAN_DATA16, ch.type);
    EXPECT_EQ(4 * n, ch.offset);
    EXPECT_EQ(4, ch.size);
    EXPECT_EQ(expected[n].freq, ch.freq);
    EXPECT_EQ(500, ch.span);
    EXPECT_EQ(180, ch.rot);
    EXPECT_EQ(expected[n].coil, ch.tester_coil);
    EXPECT_EQ(expected[n].coil, ch.probe_coil);
    EXPECT_EQ(expected[n].mode, ch.coil_mode);
    EXPECT_EQ(expected[n].slot, ch.slot);
  }
  EXPECT_EQ(0xDF, tester->config.r10[1]) << "the registers were computed for the record";
  EXPECT_FALSE(tester->configure(nullptr, nullptr)) << "no button: no dialog";
}

TEST_F(Kalt18TesterBus, AReadLoopWithoutAnnouncedLayoutReadsNothing) {
  tester->config.computeRegisters(); // a record, but the host was never told its layout
  ASSERT_EQ(0, GpibSimScript("forget"));
  startAndWait([&] { return !host.errors.empty(); });
  EXPECT_EQ("Tester config not set.", host.errors[0]);
  EXPECT_EQ("", BusLog()) << "the bus untouched";
}

// A hostile bus: an instrument silent or talking a byte at a time, an
// interface that does not open, one at an address no command can carry, a
// clear count cut short. (The bus's handshake paces the talker by its
// listener: an instrument cannot flood it.) Each opening ends within its
// bound with its line, what came before it is counted, and after the bus is
// sound again the next acquisition reads.
TEST_F(Kalt18TesterBus, AHostileBusEndsTheOpeningWithinItsBound) {
  tester->fillHeader(Kalt18Config());
  ASSERT_GE(tester->config.clear_count, 3);
  struct Case {
    char const *what;
    std::vector<char const *> script;
    char const *message;
  } const cases[] = {
      {"silent", {"stall"}, "(14-1003) Unable to read clr count [0](Timeout occurred)."},
      {"dripping", {"drip 400"}, "(14-1003) Unable to read clr count [2](Timeout occurred)."},
      {"interface not opening", {"fail 1 4"}, "(14-1004) Cannot open board at Logical address 7, 0 "},
      {"address beyond the bus", {"nounits", "unit 7 gpib0 40"}, "(14-1005) Tester listen error=(Bus error)."},
      {"clear count cut", {"short 2"}, "(14-1003) Unable to read clr count [2](No error)."},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(0, GpibSimScript("reset"));
    for (char const *line : c.script) ASSERT_EQ(0, GpibSimScript(line)) << line;
    owner->clearMessageWin();
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(tester->turnOn(true, 1));
    EXPECT_EQ(c.message, messageLine());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 4.0);
    tester->turnOn(false, 0);
    ASSERT_EQ(0, GpibSimScript("reset"));
    host.blocks = 0;
    startAndWait([&] { return host.blocks >= 1; });
  }
}
