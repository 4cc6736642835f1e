// The register images of the 18-series as a table of records: the rate
// divider and its clamp, the odd-driver values, the driver class, the pair
// mask, the A model's single-precision timing and count values, and the
// clear count; every image compared whole against one placed by register
// number. Also the frequency table's documented rows and its arithmetic.
#include <kalt18/kalt18config.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/kalt18bytes.h>
#include <functional>

namespace fx = kalt18bytes;

namespace {

std::vector<uint8_t> Bytes(uint8_t const *b, size_t n) { return std::vector<uint8_t>(b, b + n); }

// The four values a frequency's table entry puts into R50.
struct EntryBytes {
  // In the table, b1 carries the multiplier R with its bits reversed and b2 carries 256 minus the
  // divisor D, as the frequency-table test at the end unpacks them.
  uint8_t clock, b1, b2, b3;
};

struct Expected {
  uint8_t pairLow, pairHigh, r10Class, rate;
  EntryBytes freq[4];
  // An odd value has one low-nibble bit for each of drivers 1, 3, 5 and 7, and the high nibble is
  // its complement. Mask 0x41 is drivers 1 and 7, so the low nibble is 9, the high one 6 and the
  // byte 0x69. Even drivers leave no trace here: mask 0x82 gives 0xF0, the same as no driver.
  uint8_t odd[4], timing[4];
  uint8_t r50Class;
};

// Starts from the fixture's base image and sets only the registers a case may vary, so a computed
// change in any other register shows up as a mismatch too.
fx::Image ExpectedR10(Expected const &e) {
  return fx::Image::R10()
      .set(fx::PAIR_LOW_REGISTER, e.pairLow)
      .set(fx::PAIR_HIGH_REGISTER, e.pairHigh)
      .set(fx::DRIVER_CLASS_REGISTER, e.r10Class)
      .set(fx::RATE_REGISTER, e.rate);
}

fx::Image ExpectedR50(Expected const &e) {
  fx::Image image = fx::Image::R50();
  for (int k = 0; k < 4; ++k) {
    image.set(fx::FreqByteRegister(0, k), e.freq[k].clock)
        .set(fx::FreqByteRegister(1, k), e.freq[k].b1)
        .set(fx::FreqByteRegister(2, k), e.freq[k].b2)
        .set(fx::FreqByteRegister(3, k), e.freq[k].b3)
        .set(fx::OddDriverRegister(k), e.odd[k])
        .set(fx::TimingRegister(k), e.timing[k]);
  }
  return image.set(fx::CLASS_REGISTER, e.r50Class);
}

EntryBytes const AT_10K_A = {0x00, 0x81, 0xFB, 0xFE}; // the A model's count value happens to equal b3
// Differs from the table's row for 100 kHz (0x05, 0x05, 0xF1, 0xEB) in two places: the image's
// clock byte is 0x04, and the A model has its own count value, 0xED for 0xEB.
EntryBytes const AT_100K_A = {0x04, 0x05, 0xF1, 0xED};
EntryBytes const AT_10K = {0x00, 0x81, 0xFB, 0xFE};
EntryBytes const AT_20K = {0x04, 0xC1, 0xF9, 0xFD};
// The table's first byte for 1000 kHz is 0x07, yet the image holds 0x04, so the raw table byte
// cannot be expected here.
EntryBytes const AT_1000K = {0x04, 0x03, 0xFD, 0x37};

struct Case {
  char const *what;
  // Edits a default record, so a case states only what departs from the defaults.
  std::function<void(Kalt18Config &)> set;
  Expected expected;
  // All of these are read after the computation: rate is the clamped one, channels counts the mask
  // bits over the four frequencies, and driverUnion is the OR of the masks, with driversUsed its
  // number of bits.
  int rate, channels, driversUsed, driverUnion, clearCount;
};

} // namespace

TEST(Kalt18Registers, ComputedImagesAsATable) {
  Case const cases[] = {
      {"the default record: A model, 400 a second, 10 kHz on drivers 1 and 5",
       [](Kalt18Config &) {},
       {0x55, 0x55, 0xFC, 0x81, {AT_10K_A, AT_10K_A, AT_10K_A, AT_10K_A}, {0xA5, 0xA5, 0xA5, 0xA5},
        {0xB3, 0xB3, 0xB3, 0xB3}, 3},
       400, 8, 2, 0x11, 8},
      {"the A model at 100 kHz",
       [](Kalt18Config &c) {
         for (Kalt18Freq &f : c.freqs) f.khz = 100;
       },
       {0x55, 0x55, 0xFC, 0x81, {AT_100K_A, AT_100K_A, AT_100K_A, AT_100K_A}, {0xA5, 0xA5, 0xA5, 0xA5},
        {0xB6, 0xB6, 0xB6, 0xB6}, 3},
       400, 8, 2, 0x11, 8},
      {"not the A model: rate 1000 becomes 400; timing by frequency, count values from the table",
       [](Kalt18Config &c) {
         c.a_model = 0;
         c.sample_rate = 1000;
         // Frequencies 2 and 3 move while 1 and 4 stay at 10 kHz, so a value stored in the wrong
         // slot would show: timing is 0x82 at 10 kHz and 0x96 at the other two.
         c.freqs[1].khz = 20;
         c.freqs[2].khz = 1000;
       },
       {0x55, 0x55, 0xFB, 0x81, {AT_10K, AT_20K, AT_1000K, AT_10K}, {0xA5, 0xA5, 0xA5, 0xA5},
        {0x82, 0x96, 0x96, 0x82}, 2},
       400, 8, 2, 0x11, 8},
      {"the A model at its top rate, one frequency on drivers 2 and 8",
       [](Kalt18Config &c) {
         c.sample_rate = 1000;
         c.freqs[0].mask = 0x82;
         for (int k = 1; k < 4; ++k) c.freqs[k].mask = 0;
       },
       {0xFE, 0xDF, 0xFC, 0x90, {AT_10K_A, AT_10K_A, AT_10K_A, AT_10K_A}, {0xF0, 0xF0, 0xF0, 0xF0},
        {0xB3, 0xB3, 0xB3, 0xB3}, 3},
       1000, 2, 2, 0x82, 0},
      {"a rate below the bottom; no driver at frequency 1; driver 7 at frequency 3",
       [](Kalt18Config &c) {
         c.a_model = 0;
         c.sample_rate = 20;
         c.freqs[0].mask = 0;
         c.freqs[1].mask = 0x01;
         c.freqs[2].mask = 0x41;
         // The masks hold 0, 1, 2 and 3 drivers, which makes 6 channels, but their union 0x47 has
         // only 4 drivers. The clear count of 16 is four bytes for each of the three drivers at
         // frequency 4, plus four for driver 7 at frequency 3.
         c.freqs[3].mask = 0x07;
       },
       {0xFF, 0xFF, 0xFC, 0x9F, {AT_10K, AT_10K, AT_10K, AT_10K}, {0xF0, 0xE1, 0x69, 0xC3},
        {0x82, 0x82, 0x82, 0x82}, 3},
       40, 6, 4, 0x47, 16},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    Kalt18Config cfg;
    c.set(cfg);
    cfg.computeRegisters();
    EXPECT_EQ(HexDump(ExpectedR10(c.expected).get()), HexDump(Bytes(cfg.r10, sizeof cfg.r10)));
    EXPECT_EQ(HexDump(ExpectedR50(c.expected).get()), HexDump(Bytes(cfg.r50, sizeof cfg.r50)));
    EXPECT_EQ(c.rate, cfg.sample_rate) << "the record keeps the clamped rate";
    EXPECT_EQ(c.channels, cfg.chan_count);
    EXPECT_EQ(c.driversUsed, cfg.drivers_used);
    EXPECT_EQ(c.driverUnion, cfg.driver_union);
    EXPECT_EQ(c.clearCount, cfg.clear_count);
  }
}

TEST(Kalt18Registers, ResetPutsBackTheDefaultsButKeepsFrequenciesAndDrivers) {
  Kalt18Config c;
  // Mask 0x30 still has two drivers, so the recount after the reset comes to 8 channels with this
  // frequency kept.
  c.freqs[2] = {250, 0x30};
  c.drivers[4] = {2, 1, 6};
  c.a_model = 0;
  c.sample_rate = 77;
  c.name = L"tester_configs\\kalt18\\x.cfg";
  c.reset();
  EXPECT_EQ(250, c.freqs[2].khz);
  EXPECT_EQ(0x30, c.freqs[2].mask);
  EXPECT_EQ(6, c.drivers[4].vc);
  EXPECT_EQ(1, c.a_model);
  EXPECT_EQ(400, c.sample_rate);
  EXPECT_TRUE(c.name.isNull());
  EXPECT_EQ(8, c.chan_count) << "counted again by the computation";
}

TEST(Kalt18Registers, TheFrequencyTable) {
  struct Row {
    int khz, index;
    uint8_t b0, b1, b2, b3;
  } const rows[] = {{10, 0, 0x00, 0x81, 0xFB, 0xFE},
                    {20, 10, 0x04, 0xC1, 0xF9, 0xFD},
                    {100, 90, 0x05, 0x05, 0xF1, 0xEB},
                    {1000, 180, 0x07, 0x03, 0xFD, 0x37}};
  for (Row const &r : rows) {
    SCOPED_TRACE(r.khz);
    EXPECT_EQ(r.index, Kalt18FreqTableIndex(r.khz));
    Kalt18FreqEntry e = Kalt18FreqTableEntry(r.khz);
    EXPECT_EQ(HexDump({r.b0, r.b1, r.b2, r.b3}), HexDump({e.b[0], e.b[1], e.b[2], e.b[3]}));
  }
  EXPECT_EQ(89, Kalt18FreqTableIndex(99));
  EXPECT_EQ(91, Kalt18FreqTableIndex(115)) << "10 kHz steps above 100";
  EXPECT_EQ(0, Kalt18FreqTableIndex(-3)) << "out of range: the nearest end";
  EXPECT_EQ(180, Kalt18FreqTableIndex(5000));
  // Every entry makes a frequency near its own: X * R / (512 * D).
  for (int i = 0; i < 181; ++i) {
    // The inverse of the index: entries 0 to 89 are 10 to 99 kHz in steps of 1, and entries 90 to
    // 180 are 100 to 1000 kHz in steps of 10.
    int khz = i < 90 ? i + 10 : 100 + (i - 90) * 10;
    Kalt18FreqEntry e = Kalt18FreqTableEntry(khz);
    // Reversing moves bit 0 of b1 to bit 7, where the mask drops it. At 100 kHz, 0x05 becomes 0xA0
    // and R is 32; b2 of 0xF1 gives D = 15, and 24 MHz * 32 / (512 * 15) is exactly 100 kHz.
    int R = ReverseBits(e.b[1]) & 0x7F;
    double made = Kalt18ReferenceClock(e.b[0]) * R / (512.0 * (256 - e.b[2]));
    // The table only approximates most frequencies with small whole numbers, hence a tolerance of
    // 2.5 percent of the frequency rather than a fixed one.
    EXPECT_NEAR(khz * 1000.0, made, khz * 1000.0 * 0.025) << khz << " kHz";
  }
  EXPECT_EQ(0x81, ReverseBits(0x81));
  EXPECT_EQ(0xA0, ReverseBits(0x05));
  EXPECT_EQ(0x01, ReverseBits(0x80));
  EXPECT_EQ(25000000.0f, Kalt18ReferenceClock(0x03));
  EXPECT_EQ(24000000.0f, Kalt18ReferenceClock(0x05));
  EXPECT_EQ(20000000.0f, Kalt18ReferenceClock(0x0C));
}
