// The 118-byte configuration block byte for byte against blocks placed field
// by field from the layout (48-bit tuning words, the phase only in
// calibration mode, inactive slots and coils 9 to 64 left out), the command
// headers, and the comparison with a block read back and its log lines.
#include <veld100/veld100config.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/logtail.h>
#include <testsupport/veld100bytes.h>
#include <algorithm>
#include <functional>

namespace fx = veld100bytes;

namespace {

// Copies the whole block, so that a comparison covers every byte, including those that must stay
// zero.
std::vector<uint8_t> Bytes(Veld100Block const &b) { return std::vector<uint8_t>(b.bytes, b.bytes + sizeof b.bytes); }

// The slot index counts from 0 and the coils from 1. Only the first drive record is filled, which
// is the one the block is built from.
void SetSlot(Veld100Config &c, int i, double freq, std::initializer_list<int> coils) {
  c.slots[i].drive[0].freq = freq;
  for (int k : coils) c.slots[i].coil_on[k - 1] = 1;
}

// One slot of 10 kHz on coil 1 at the automatic configuration's values.
Veld100Config TenKilohertz() {
  Veld100Config c;
  SetSlot(c, 0, 10000, {1});
  c.over_exp = 3;
  // The phase step is a power of two: exponent 4 gives the 16 expected in calibration mode.
  c.phase_exp = 4;
  c.slots[0].drive[0].delay = 25;
  c.slots[0].drive[0].gain = 1.0;
  return c;
}

fx::Block TenKilohertzBlock() {
  // The expected values follow from the settings: samps is 2^3 - 1 = 7, del is 40,000,000 / 1000 =
  // 40000, a gain of 1.0 is the full 4095, and coil 1 is bit 0. The tuning word is 10000 x 2^48 /
  // 40,000,000 = 70368744177.66 with the fraction cut off. Fields not named here are expected as
  // zero.
  return fx::Block()
      .field("slice", 1)
      .field("chan", 1)
      .field("bits", 3)
      .field("samps", 7)
      .field("del", 40000)
      .slot(0, 25, 4095, 0x0001, 70368744177ull);
}

} // namespace

TEST(Veld100Block, BlocksAsATable) {
  struct Case {
    char const *what;
    std::function<Veld100Config()> make;
    bool calMode;
    fx::Block expected;
  } const cases[] = {
      {"10 kHz on coil 1", TenKilohertz, false, TenKilohertzBlock()},
      {"the same in calibration mode: the phase step", TenKilohertz, true,
       TenKilohertzBlock().field("phase", 16)},
      {"a negative phase exponent gives no phase step",
       [] {
         // 2 to the power of -1 is no whole step, so the field must stay zero even in calibration
         // mode.
         Veld100Config c = TenKilohertz();
         c.phase_exp = -1;
         return c;
       },
       true, TenKilohertzBlock()},
      {"no active slot: no slice, channel or slot record", [] { return Veld100Config(); }, true,
       fx::Block().field("del", 40000).field("phase", 1)},
      {"inactive slots and far coils left out; the last active slot numbered",
       [] {
         // Slots 3 and 7 are the active ones. The slice field is the number of the last one, 7,
         // and the gap between them keeps its empty records. Coils 2 and 8 give bits 1 and 7,
         // 0x0082, while 9 and 40 vanish, so the channels are 2 + 8 = 10. The gain 0.2 x 4095 is
         // 819, and the default 0.75 gives 3071.25, cut to 3071. The delay count is 40,000,000 /
         // 7, cut to 5714285.
         Veld100Config c;
         c.sample_rate = 7;
         c.filter = 3;
         c.over_exp = 12;
         SetSlot(c, 2, 200, {2, 8, 9, 40});
         c.slots[2].drive[0].gain = 0.2;
         c.slots[2].drive[0].delay = 467;
         SetSlot(c, 4, 5000, {});       // a frequency, no coil
         SetSlot(c, 5, 0, {1, 2});      // coils, no frequency
         SetSlot(c, 6, 3000, {1, 2, 3, 4, 5, 6, 7, 8});
         SetSlot(c, 7, 0.001, {64});    // a far coil alone: inactive
         return c;
       },
       false,
       fx::Block()
           .field("slice", 7)
           .field("chan", 10)
           .field("caps", 3)
           .field("bits", 12)
           .field("samps", 4095)
           .field("del", 5714285)
           .slot(2, 467, 819, 0x0082, 1407374883ull)
           .slot(6, 10, 3071, 0x00FF, 21110623253ull)},
      {"a delay beyond 16 bits goes out as its low bits; the top frequency",
       [] {
         // 20 MHz is half of 40,000,000, so its tuning word is 2^47, the top bit of the 48. The
         // delay 0x12345 loses its high part and leaves 0x2345.
         Veld100Config c;
         SetSlot(c, 0, 20000000, {3});
         c.slots[0].drive[0].delay = 0x12345;
         c.slots[0].drive[0].gain = 0;
         return c;
       },
       false,
       fx::Block().field("slice", 1).field("chan", 1).field("del", 40000).slot(0, 0x2345, 0, 0x0004, 0x800000000000ull)},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    // Compared as hex dumps so that a failure shows which bytes differ.
    EXPECT_EQ(HexDump(c.expected.get()), HexDump(Bytes(c.make().buildBlock(c.calMode))));
  }
}

TEST(Veld100Block, TuningWords) {
  // Results are cut and not rounded: 0.001 Hz gives 7036.87 and becomes 7036. The last two inputs
  // lie outside the word's range, where a plain conversion from double to an integer would be
  // undefined, so they must be limited first.
  EXPECT_EQ(70368744177ull, Veld100TuningWord(10000));
  EXPECT_EQ(7036ull, Veld100TuningWord(0.001));
  EXPECT_EQ(8687021468ull, Veld100TuningWord(1234.5));
  EXPECT_EQ(0x800000000000ull, Veld100TuningWord(20000000));
  EXPECT_EQ(0ull, Veld100TuningWord(-5)) << "a damaged frequency gives no word";
  EXPECT_EQ((1ull << 48) - 1, Veld100TuningWord(1e300)) << "nor one beyond 48 bits";
}

TEST(Veld100Block, CommandHeaders) {
  uint8_t bytes[20];
  // A header is five 32-bit words with the high byte first. A configuration write carries the
  // block's size, 118, in the third word; a mode command carries its mode and value in the fourth
  // and fifth.
  veld100::ConfigCommand(veld100::CMD_WRITE_CONFIG).encode(bytes);
  EXPECT_EQ(HexDump(fx::Header(3, 0, 118, 0, 0)), HexDump(std::vector<uint8_t>(bytes, bytes + 20)));
  veld100::ModeCommand(veld100::MODE_ON, 512).encode(bytes);
  EXPECT_EQ(HexDump(fx::Header(4, 0, 0, 1, 512)), HexDump(std::vector<uint8_t>(bytes, bytes + 20)));
  std::vector<uint8_t> ack = fx::Header(6, 0x56454C44, 0x00000100, 0x31303041, 0x0000A55A);
  EXPECT_TRUE(veld100::Header::decode(ack.data()).isAck());
  // These are the last bytes of the five words. A single flipped bit in any word must be enough to
  // reject the acknowledgement.
  for (size_t at : {3, 7, 11, 15, 19}) {
    std::vector<uint8_t> bad = ack;
    bad[at] ^= 1;
    EXPECT_FALSE(veld100::Header::decode(bad.data()).isAck()) << "byte " << at;
  }
}

TEST(Veld100Block, AReadBackThatDiffersIsLoggedFieldByField) {
  Veld100Block sent = TenKilohertz().buildBlock(false);
  Veld100Block read = sent;
  read.bytes[18] = 0x77; // the spare word is not compared
  uint64_t mark = LogMark();
  EXPECT_TRUE(CompareReadBack(read, sent));
  // Equal blocks log nothing, which is why the same mark can serve for the second comparison.
  EXPECT_EQ("", LogSince(mark));

  read.bytes[9] = 4;                     // bits
  // The delay 25 is 0x19 and becomes 0x1A. In the log, "temp" is the byte read back and "config"
  // the one sent, and i counts from the start of the slot records, so this byte is i=1.
  read.bytes[veld100::BLOCK_SLOTS + 1] = 0x1A; // slot 1's delay, low byte
  EXPECT_FALSE(CompareReadBack(read, sent));
  std::string log = LogSince(mark);
  log.erase(std::remove(log.begin(), log.end(), '\r'), log.end()); // the log's line ends are CR LF
  for (char const *line : {"del_ok   =1\n", "mode_ok  =1\n", "slice_ok =1\n", "chan_ok  =1\n", "caps_ok  =1\n",
                           "bits_ok  =0\n", "samps_ok =1\n", "phase_ok =1\n", "config_ok=0\n",
                           "i=  0 temp=00 config=00\n", "i=  1 temp=1A config=19\n",
                           "i= 95 temp=00 config=00\n"})
    EXPECT_NE(std::string::npos, log.find(line)) << line << "in\n" << log;
  // The order matters to a reader of the log: the field results come first, then the overall one,
  // then the slot bytes.
  EXPECT_LT(log.find("del_ok"), log.find("config_ok"));
  EXPECT_LT(log.find("config_ok"), log.find("i=  0 "));
}
