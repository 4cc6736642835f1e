// The GPIB layer: its calls exported by number only, the units, addressing
// and register writes of the simulated instrument, its stream (clear count,
// scripted bytes, scans at the register's rate), the scripted faults and
// the fixed answers of fuzzing.
#include <gpib/gpibsim.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// The first call, without a buffer, returns the length of the text. The second gets one byte more
// for the terminator, which the last resize cuts off again so that the result compares equal to a
// literal.
std::string Log() {
  int n = GpibSimLog(nullptr, 0);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  GpibSimLog(&text[0], n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

// Address 1 is the instrument and 21 the interface. The bytes go out as 5F 3F 21 55: all talkers
// and listeners off, 0x20 + 1 makes the instrument listen, 0x40 + 21 makes the interface talk.
uint8_t const TALK_TO_INSTRUMENT[] = {GPIB_UNT, GPIB_UNL, GPIB_LISTEN + 1, GPIB_TALK + gpibsim::DEFAULT_BUS_ADDRESS};
// The other direction: the interface listens (0x20 + 21 = 0x35) and the instrument talks (0x40 + 1
// = 0x41).
uint8_t const LISTEN_TO_INSTRUMENT[] = {GPIB_UNT, GPIB_UNL, GPIB_LISTEN + gpibsim::DEFAULT_BUS_ADDRESS, GPIB_TALK + 1};

// The simulator keeps its state outside the fixture, so a reset before and after each test keeps
// scripts, units and log entries from leaking into the next. A test that closes the handle itself
// has to null h, or TearDown closes it again.
class GpibBus : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, GpibSimScript("reset")); }
  void TearDown() override {
    if (h) GpibClose(h);
    GpibSimScript("reset");
  }
  // A failed ASSERT returns from this helper only, not from the test that called it; the same
  // holds for writeRegisters.
  void open() {
    h = GpibOpen(gpibsim::DEFAULT_NAME);
    ASSERT_NE(nullptr, h);
  }
  // Registers as pairs: the pair mask of drivers 1 and 5 at every frequency, 400 samples a second.
  void writeRegisters(std::vector<uint8_t> const &pairs) {
    // Without this addressing the write is refused with GPIB_ERR_NO_LISTENER.
    ASSERT_EQ(GPIB_OK, GpibCommand(h, TALK_TO_INSTRUMENT, sizeof TALK_TO_INSTRUMENT));
    unsigned long written = 0;
    ASSERT_EQ(GPIB_OK, GpibWrite(h, pairs.data(), pairs.size(), 0, &written));
    ASSERT_EQ(pairs.size(), written);
  }
  GpibHandle h = nullptr;
};

TEST(GpibExports, TheCallsGoOutByNumberOnly) {
  // The library is already loaded because this program imports from it, so asking for its handle
  // is enough and adds no reference to release.
  HMODULE dll = GetModuleHandleW(L"gpib.dll");
  ASSERT_NE(nullptr, dll);
  for (int ordinal : {1, 2, 17, 18, 33, 36, 50, 51, 60, 67, 99})
    EXPECT_NE(nullptr, GetProcAddress(dll, MAKEINTRESOURCEA(ordinal))) << ordinal;
  for (char const *name : {"GpibOpen", "GpibRead", "GpibWrite", "GpibCommand", "GpibErrorText"})
    EXPECT_EQ(nullptr, GetProcAddress(dll, name)) << name;
  EXPECT_NE(nullptr, GetProcAddress(dll, "GpibSimScript"));
  // The loader fills the import of GpibOpen with the export's address, so equality with the lookup
  // of number 1 ties the call to that number.
  EXPECT_EQ(reinterpret_cast<FARPROC>(&GpibOpen), GetProcAddress(dll, MAKEINTRESOURCEA(1)))
      << "this program imported call 1 by its number";
}

TEST_F(GpibBus, UnitsAreListedAndDescribed) {
  // Adds a second unit beside unit 7, which is there after a reset.
  ASSERT_EQ(0, GpibSimScript("unit 8 gpib1 9"));
  int *units = nullptr;
  ASSERT_EQ(GPIB_OK, GpibUnitList(&units));
  ASSERT_NE(nullptr, units);
  EXPECT_EQ(7, units[0]);
  EXPECT_EQ(8, units[1]);
  EXPECT_EQ(GPIB_END_OF_UNITS, units[2]);
  GpibUnitRecord r;
  ASSERT_EQ(GPIB_OK, GpibDescribeUnit(8, &r));
  EXPECT_STREQ("gpib1", r.name);
  EXPECT_STREQ(gpibsim::DEFAULT_TEXT, r.text);
  EXPECT_EQ(8, r.value);
  EXPECT_EQ(GPIB_ERR_NO_INTERFACE, GpibDescribeUnit(3, &r));

  // Removes both units. The listing still succeeds, with the end mark as its first entry.
  ASSERT_EQ(0, GpibSimScript("nounits"));
  ASSERT_EQ(GPIB_OK, GpibUnitList(&units));
  EXPECT_EQ(GPIB_END_OF_UNITS, units[0]);
  // The 7 here is the error code that the listing returns, not a unit number.
  ASSERT_EQ(0, GpibSimScript("unitlist-fail 7"));
  EXPECT_EQ(7, GpibUnitList(&units));
  EXPECT_EQ(nullptr, GpibOpen(gpibsim::DEFAULT_NAME)) << "no unit of that name any more";
  EXPECT_EQ(nullptr, GpibOpen("None Selected"));
}

TEST_F(GpibBus, WritesReachTheInstrumentOnlyWhileItListens) {
  open();
  // Register numbers and values alternate. Register 8 sets the rate with its nibbles exchanged:
  // 0x81 gives 0x18 = 24, and 10000 / (24 + 1) = 400 scans a second.
  uint8_t pairs[] = {10, 0x55, 11, 0x55, 8, 0x81};
  // Starts at 99 so that the 0 expected below proves the failing call sets the count.
  unsigned long written = 99;
  EXPECT_EQ(GPIB_ERR_NO_LISTENER, GpibWrite(h, pairs, sizeof pairs, 0, &written));
  EXPECT_EQ(0u, written);
  writeRegisters({10, 0x55, 11, 0x55, 8, 0x81});
  EXPECT_EQ(0x55, GpibSimRegister(7, 10));
  EXPECT_EQ(0x81, GpibSimRegister(7, 8));
  int address = 0;
  ASSERT_EQ(GPIB_OK, GpibBusStatus(h, GPIB_STATUS_BUS_ADDRESS, &address));
  EXPECT_EQ(21, address);
  // The refused write is logged as well, followed by its failure line, and the log starts at the
  // open because SetUp has reset it.
  EXPECT_EQ("open gpib0\n"
            "write 6 0A 55 0B 55 08 81\n"
            "fail write 2\n"
            "cmd 5F 3F 21 55\n"
            "write 6 0A 55 0B 55 08 81\n"
            "status 8 = 21\n",
            Log());
}

TEST_F(GpibBus, TheStreamSendsTheClearCountThenScriptedBytesThenBigEndianScans) {
  open();
  // Drivers 1 and 5 at all four frequencies (pair mask 0x5555), 400 a second:
  // eight channels, and 8 bytes of clear count for the two drivers of frequency 4.
  writeRegisters({10, 0x55, 11, 0x55, 8, 0x81});
  // Queued before the instrument is made to talk, yet these bytes arrive only after the 8 bytes of
  // clear count.
  ASSERT_EQ(0, GpibSimScript("data 12 34 56 78"));
  ASSERT_EQ(GPIB_OK, GpibCommand(h, LISTEN_TO_INSTRUMENT, sizeof LISTEN_TO_INSTRUMENT));
  uint8_t clear[8];
  unsigned long got = 0;
  int reason = 0;
  ASSERT_EQ(GPIB_OK, GpibRead(h, clear, sizeof clear, &reason, &got));
  EXPECT_EQ(8u, got);
  EXPECT_EQ(GPIB_REASON_COUNT, reason);
  uint8_t scripted[4];
  ASSERT_EQ(GPIB_OK, GpibRead(h, scripted, 4, &reason, &got));
  EXPECT_EQ(0, std::memcmp(scripted, "\x12\x34\x56\x78", 4));
  // 40 scans of 8 channels: 100 ms at 400 a second.
  std::vector<uint8_t> scans(40 * 32);
  // One scan is 8 channels of two 16-bit parts, 32 bytes, so this read asks for 1280 bytes.
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(GPIB_OK, GpibRead(h, scans.data(), scans.size(), &reason, &got));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 40 scans at 400 a second take 0.1 s; the bound leaves some room for timer error. There is no
  // upper bound, since a busy machine may take longer.
  EXPECT_GE(seconds, 0.09) << "the scans are sampled at the register's rate";
  for (uint32_t s = 0; s < 40; ++s)
    for (int c = 0; c < 8; ++c)
      for (int part = 0; part < 2; ++part) {
        // Scan 2, channel 3, part 1 starts at 64 + 12 + 2 = 78.
        size_t at = s * 32 + c * 4 + part * 2;
        // The high byte comes first, and the cast restores the sign: FF FE becomes 0xFFFE, which
        // is -2.
        int16_t v = static_cast<int16_t>((scans[at] << 8) | scans[at + 1]);
        ASSERT_EQ(gpibsim::GpibSimValue(s, c, part), v) << "scan " << s << " channel " << c;
      }
}

TEST_F(GpibBus, ScriptedFaultsFailTheirCallOnce) {
  open();
  writeRegisters({10, 0x55, 11, 0x55, 8, 0x0F}); // 10000 / (0xF0 + 1): 41 a second
  // The first number selects the call by its export number, here GpibCommand, and the second is
  // the code it returns. The same command succeeds on the next try.
  ASSERT_EQ(0, GpibSimScript("fail 67 7"));
  EXPECT_EQ(7, GpibCommand(h, LISTEN_TO_INSTRUMENT, 4));
  ASSERT_EQ(GPIB_OK, GpibCommand(h, LISTEN_TO_INSTRUMENT, 4));
  // Without a clear count and with a short read scripted, the read ends after 3 of the 16 bytes
  // and reports the end instead of a full count.
  ASSERT_EQ(0, GpibSimScript("clear 0"));
  ASSERT_EQ(0, GpibSimScript("short 3"));
  uint8_t buffer[16];
  unsigned long got = 0;
  int reason = 0;
  EXPECT_EQ(GPIB_OK, GpibRead(h, buffer, 16, &reason, &got));
  EXPECT_EQ(3u, got);
  EXPECT_EQ(GPIB_REASON_END, reason);
  // The third number lets 2 bytes through before the failure, so the count is valid even when the
  // read returns an error.
  ASSERT_EQ(0, GpibSimScript("fail 18 1 2"));
  EXPECT_EQ(GPIB_ERR_TIMEOUT, GpibRead(h, buffer, 16, &reason, &got));
  EXPECT_EQ(2u, got);
  // The stalled read comes back only through the timeout, so a small one is set first.
  ASSERT_EQ(GPIB_OK, GpibSetTimeout(h, 50));
  ASSERT_EQ(0, GpibSimScript("stall"));
  EXPECT_EQ(GPIB_ERR_TIMEOUT, GpibRead(h, buffer, 16, &reason, &got));
  EXPECT_EQ(0u, got);
  EXPECT_STREQ("Timeout occurred", GpibErrorText(GPIB_ERR_TIMEOUT));
  EXPECT_EQ(GPIB_OK, GpibClose(h));
  EXPECT_EQ(GPIB_ERR_BAD_HANDLE, GpibClose(h)) << "closed once";
  // The handle is already closed; this keeps TearDown from closing it a second time.
  h = nullptr;
  EXPECT_EQ(-1, GpibSimScript("frobnicate"));
}

TEST_F(GpibBus, AClearedDeviceEndsItsStream) {
  open();
  writeRegisters({10, 0x55, 11, 0x55});
  ASSERT_EQ(GPIB_OK, GpibCommand(h, LISTEN_TO_INSTRUMENT, 4));
  // Clearing takes the instrument out of its talking state, so the next read fails at once instead
  // of delivering stream bytes.
  ASSERT_EQ(GPIB_OK, GpibClearDevice(h));
  uint8_t buffer[4];
  unsigned long got = 0;
  EXPECT_EQ(GPIB_ERR_NOT_TALKER, GpibRead(h, buffer, 4, nullptr, &got));
  EXPECT_EQ(0x55, GpibSimRegister(7, 10)) << "the registers stay";
}

TEST_F(GpibBus, FixedAnswersStandInForTheBus) {
  // The answers are laid out in the order they are used: the bus status, the number of units, one
  // record for that unit, then the bytes for reads.
  std::vector<uint8_t> answers(8 + sizeof(GpibUnitRecord));
  int32_t status = 13, count = 1;
  std::memcpy(&answers[0], &status, 4);
  std::memcpy(&answers[4], &count, 4);
  GpibUnitRecord r = {};
  r.unit = 4;
  std::memset(r.name, 'N', sizeof r.name); // no NUL in the field
  std::memcpy(&answers[8], &r, sizeof r);
  answers.insert(answers.end(), {1, 2, 3});
  ASSERT_EQ(0, GpibSimAnswers(answers.data(), static_cast<int>(answers.size())));
  int *units = nullptr;
  ASSERT_EQ(GPIB_OK, GpibUnitList(&units));
  EXPECT_EQ(4, units[0]);
  EXPECT_EQ(GPIB_END_OF_UNITS, units[1]);
  h = GpibOpen("anything");
  ASSERT_NE(nullptr, h);
  int address = 0;
  ASSERT_EQ(GPIB_OK, GpibBusStatus(h, GPIB_STATUS_BUS_ADDRESS, &address));
  EXPECT_EQ(13, address);
  uint8_t buffer[4] = {};
  unsigned long got = 0;
  // Only three bytes follow the record, so a read of four delivers them and then times out.
  EXPECT_EQ(GPIB_ERR_TIMEOUT, GpibRead(h, buffer, 4, nullptr, &got));
  EXPECT_EQ(3u, got);
  EXPECT_EQ(3, buffer[2]);
}

} // namespace
