// The register image computed from configurations, word for word against
// images placed by the layout's writer with values worked out by hand; the
// timing checks and their explanations; the sweep image; the sample layout.
//
// Hand rules used below: a tune word is Hz * 2^32 / 66e6 truncated (10 kHz:
// 650752.6 -> 650752; 25 kHz: 1626881; 100 kHz: 6507526; 200 kHz: 13015052),
// a phase word degrees * 2^32 / 360 (45: 536870912; -90: 3221225472; 30:
// 357913941; 120: 1431655765), a gain fraction * 32768 truncated (0.75:
// 24576; 0.5: 16384; 0.25: 8192; 0.6: 19660; 0.3: 9830); a delay of 50 us is
// 3300 cycles; the gain window stops 198 cycles before integration.
#include "slices.h"
#include <veld200/virtexmemory.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/veld200bytes.h>
#include <cstring>
#include <functional>

using veld200bytes::Image;
using veld200bytes::ImageDifferences;

namespace {

// Takes the whole object as raw bytes, so a comparison also covers words that a test never
// mentions: a stray write anywhere in the image fails it.
std::vector<uint8_t> Bytes(VirtexMemory const &m) {
  auto p = static_cast<uint8_t const *>(m.bytes());
  return std::vector<uint8_t>(p, p + sizeof m);
}

// 10 kHz on driver 0 and coil 1, 25 kHz on driver 2 and coil 2, in slot 1.
Veld200Config TenAndTwentyFive(int waves, int sampleRate) {
  // The waves go to the slot, not to a slice, so both frequencies share one integration time,
  // which is counted in periods of the lower one.
  Veld200Config c;
  c.sample_rate = sampleRate;
  c.slots[0].waves = waves;
  UseSlice(c, 0, 0, 10000, 0, {0});
  UseSlice(c, 0, 1, 25000, 2, {1});
  return c;
}

// Its image: dynamic gain on; demodulators 0 and 9; the slot is the last, so
// its clock starts 3300 cycles before the end of 3300 + integ cycles.
void TenAndTwentyFiveWords(Image &m, uint32_t delayCount, int integ, int normShift, int basePeriod) {
  // Masks hold one bit per zero-based index: driver_mask 5 is drivers 0 and 2. A demodulator's
  // number is 8 * slice + coil, so slice 1 on coil index 1 gives 9, and demod_mask 0x201 has bits
  // 0 and 9.
  m.core("option_mask", 1 << 2).core("coil_mask", 3).core("slot_mask", 1).core("driver_mask", 5);
  m.core("num_slot", 1).core("num_chan", 2).core("delay_count", delayCount);
  m.slot(0, "num_demod", 2).slot(0, "skip_count", 3300).slot(0, "integ_count", integ);
  m.slot(0, "integ_end", 3300 + integ).slot(0, "xclock_start", integ).slot(0, "gain_stop", 3102);
  // The gain window is one base period long and ends at gain_stop. With a base period of 13200 the
  // start is 3102 - 13200 = -10098: the image keeps the negative number, and the slot's delay_ok
  // reports the problem.
  m.slot(0, "gain_start", 3102 - basePeriod).slot(0, "gain_shift", 7).slot(0, "norm_shift", normShift);
  m.slot(0, "coil_mask", 3).slot(0, "demod_mask", 0x201);
  // dacGain takes slot, driver, slice and gain; dds takes slot, slice, tune word and drive phase,
  // with the compensator phase as an optional last argument.
  m.dacGain(0, 0, 0, 24576).dacGain(0, 2, 1, 24576).dds(0, 0, 650752, 0).dds(0, 1, 1626881, 0);
}

// 100 kHz on driver 0 and coil 5 (gain stage 3) in slot 3.
void HundredKilohertzInSlotThree(Veld200Config &c) {
  UseSlice(c, 2, 0, 100000, 0, {4});
  // The gain stage belongs to the slot and is indexed by coil, so it applies to coil 5 whichever
  // slice uses it.
  c.slots[2].gain_index[4] = 3;
}

// Slot 3's words for HundredKilohertzInSlotThree: 660 cycles of integration
// (2^9 <= 660 < 2^10: shifts 7 and 2), ending at 3960.
void SlotThreeWords(Image &m, int xclockStart) {
  m.slot(2, "num_demod", 1).slot(2, "skip_count", 3300).slot(2, "integ_count", 660).slot(2, "integ_end", 3960);
  m.slot(2, "xclock_start", xclockStart).slot(2, "gain_stop", 3102).slot(2, "gain_start", 3102 - 660);
  m.slot(2, "gain_shift", 7).slot(2, "norm_shift", 2);
  // coil_gain packs one nibble per coil, so stage 3 of coil index 4 sits 16 bits up.
  m.slot(2, "coil_mask", 0x10).slot(2, "demod_mask", 0x10).slot(2, "coil_gain", 3 << 16);
  m.dacGain(2, 0, 0, 24576).dds(2, 0, 6507526, 0);
}

// Slots 1 and 3 with internal reference: 100 kHz on driver 0 (gain 0.5 at
// 45 degrees, compensator 0.25 at -90) on coil 1, 200 kHz on driver 3 (gain
// 0.6 at 30 degrees, compensator 0.3 at 120) on coil 2.
Veld200Config InternalReference() {
  Veld200Config c;
  // With internal reference a driver pair works together: the compensator gain goes to the odd
  // driver of the pair, here driver 1 for slice a.
  c.internal_ref = true;
  c.dynamic_gain = false;
  Veld200Slice &a = UseSlice(c, 0, 0, 100000, 0, {0});
  a.drive_gain = 0.5;
  a.drive_phase = 45;
  a.comp_gain = 0.25;
  a.comp_phase = -90;
  Veld200Slice &b = UseSlice(c, 0, 1, 200000, 3, {1});
  b.drive_gain = 0.6;
  b.drive_phase = 30;
  b.comp_gain = 0.3;
  b.comp_phase = 120;
  // Start this coil from its defaults, so that just the mode and capacitor values set below can
  // influence the result.
  c.coils[0] = {};
  c.coils[0].mode = VELD_COIL_ABS; // nulled inside: no capacitors
  c.coils[0].cap_bank = 1;
  c.coils[0].cap_bits = 0x12;
  c.coils[1].mode = VELD_COIL_DIF;
  c.coils[1].cap_bank = 1;
  c.coils[1].cap_bits = 0x34;
  return c;
}

// Both slices at 660 cycles; demodulators 0 and 9, so 2 * 9 cycles of readout.
void InternalReferenceWords(Image &m, bool full) {
  // Driver mask 0xB is drivers 0, 1 and 3. Driver 1 is there as the compensator of driver 0,
  // although no slice names it, and the mask is the same whether or not the image is full.
  m.core("option_mask", 1 << 3).core("coil_mask", 3).core("slot_mask", 1).core("driver_mask", 0xB);
  // Coil 2 keeps its capacitors, with the bank in bit 8 above the byte 0x34. Coil 1 is expected at
  // zero in spite of its settings, because of its mode together with internal reference.
  m.core("num_slot", 1).core("num_chan", 2).core("delay_count", 66000).core("bal_cap[1]", 0x134);
  m.slot(0, "num_demod", 2).slot(0, "skip_count", 3300).slot(0, "integ_count", 660).slot(0, "integ_end", 3960);
  m.slot(0, "xclock_start", 660).slot(0, "gain_stop", 3102).slot(0, "gain_start", 2442);
  m.slot(0, "gain_shift", 7).slot(0, "norm_shift", 2).slot(0, "coil_mask", 3).slot(0, "demod_mask", 0x201);
  m.dacGain(0, 0, 0, 16384);
  // Driver 3's entry holds slice b's compensator gain, 0.3 as 9830, not its drive gain of 0.6. An
  // image that is not full leaves both odd drivers at zero.
  if (full) m.dacGain(0, 1, 0, 8192).dacGain(0, 3, 1, 9830);
  m.dds(0, 0, 6507526, 536870912, full ? 3221225472u : 0);
  m.dds(0, 1, 13015052, 357913941, full ? 1431655765u : 0);
}

// One row of the image table. config builds a fresh configuration, words writes the expected
// registers over a cleared image, and full is handed to compute. computed checks what compute
// wrote back into the configuration and may be null.
struct ImageCase {
  char const *what;
  std::function<Veld200Config()> config;
  bool full;
  std::function<void(Image &)> words;
  std::function<void(Veld200Config const &)> computed;
};

} // namespace

// A new object and one after clear() must be the same image. That image is not all zeros:
// analog_power starts at 1, as the byte swap test below shows.
TEST(VirtexMemory, TheClearedImage) {
  VirtexMemory m;
  EXPECT_EQ("", ImageDifferences(Image().get(), Bytes(m)));
  m.core.num_chan = 9;
  m.slots[4].coil_gain = 7;
  m.clear();
  EXPECT_EQ("", ImageDifferences(Image().get(), Bytes(m)));
}

TEST(VirtexMemory, ImagesOfConfigurations) {
  ImageCase const cases[] = {
      {"10 and 25 kHz, waves 10: base 5000 Hz (divisor 2)",
       [] { return TenAndTwentyFive(10, 500); }, true,
       // 66e6 / 10000 * 10 = 66000 cycles (2^16 <= 66000: shifts 7 and 9); base period 66e6 / 5000 = 13200.
       [](Image &m) { TenAndTwentyFiveWords(m, 132000, 66000, 9, 13200); },
       [](Veld200Config const &c) {
         // compute stores its findings in the configuration it is given, so these checks hold only
         // after it has run.
         Veld200Slot const &s = c.slots[0];
         EXPECT_EQ(10000.0, s.min_freq);
         // Divisor 2 is the smallest that works: against 5000 Hz the slices are multiples 2 and 5,
         // while against 10000 Hz the second would be 2.5.
         EXPECT_EQ(2, s.base_divisor);
         EXPECT_EQ(5000.0, s.base_freq);
         EXPECT_TRUE(s.slices[0].freq_ok && s.slices[1].freq_ok);
         // The delay of 50 us is 3300 cycles, far below the 13728 needed. A failed check is only
         // reported; the image is still computed in full.
         EXPECT_FALSE(s.delay_ok) << "dynamic gain needs 13200 + 528 cycles";
         // 3300 + 66000 + 50 + 2 * 9 + 16 = 69384 cycles; with the 50 of the sample, 69434.
         EXPECT_EQ(1051, s.time_used);
         // The slot's time drops its fraction, 1051.27 us to 1051, while the sample's time goes
         // up, 1052.03 us to 1053.
         EXPECT_EQ(1053, c.time_used_us);
         EXPECT_EQ(2000, c.period_us);
         EXPECT_TRUE(c.time_ok && c.rate_ok && s.time_ok && s.waves_ok);
       }},
      {"10 and 25 kHz, waves 1: divisor 2 not allowed, 25 kHz flagged",
       [] { return TenAndTwentyFive(1, 1000); }, true,
       // 6600 cycles (2^12 <= 6600: shifts 7 and 5); base period 6600.
       [](Image &m) { TenAndTwentyFiveWords(m, 66000, 6600, 5, 6600); },
       [](Veld200Config const &c) {
         Veld200Slot const &s = c.slots[0];
         EXPECT_EQ(1, s.base_divisor);
         EXPECT_EQ(10000.0, s.base_freq);
         EXPECT_TRUE(s.slices[0].freq_ok);
         // 25 kHz is 2.5 times the base frequency. The slice is flagged, yet its tune word and
         // gain are still expected in the image.
         EXPECT_FALSE(s.slices[1].freq_ok);
         EXPECT_EQ(151, s.time_used); // 9984 cycles
         EXPECT_EQ(153, c.time_used_us); // 10034 cycles
       }},
      {"slot 3 alone: the last slot starts its clock 3300 cycles before the end",
       [] {
         Veld200Config c;
         // Dynamic gain is on in a new configuration, so rows that are not about it switch it off
         // and expect bit 2 of option_mask clear.
         c.dynamic_gain = false;
         HundredKilohertzInSlotThree(c);
         return c;
       },
       true,
       [](Image &m) {
         // num_slot is the number of the highest slot in use, counted from one, not how many are
         // used: slot 3 alone gives 3, with slot_mask 4.
         m.core("coil_mask", 0x10).core("slot_mask", 4).core("driver_mask", 1).core("num_slot", 3);
         m.core("num_chan", 1).core("delay_count", 66000);
         SlotThreeWords(m, 3960 - 3300);
       },
       [](Veld200Config const &c) {
         EXPECT_TRUE(c.slots[2].delay_ok) << "without dynamic gain the delay is not checked";
         EXPECT_EQ(3, c.lastUsedSlot());
       }},
      {"slots 1 and 3: earlier slots start their clock 330 cycles before the end",
       [] {
         Veld200Config c;
         c.dynamic_gain = false;
         UseSlice(c, 0, 0, 100000, 0, {0});
         HundredKilohertzInSlotThree(c);
         return c;
       },
       true,
       [](Image &m) {
         m.core("coil_mask", 0x11).core("slot_mask", 5).core("driver_mask", 1).core("num_slot", 3);
         m.core("num_chan", 2).core("delay_count", 66000);
         m.slot(0, "num_demod", 1).slot(0, "skip_count", 3300).slot(0, "integ_count", 660).slot(0, "integ_end", 3960);
         // Slot 1 is followed by another used slot, so its clock starts at 3630; slot 3 as the
         // last one starts at 660, although both slots end at 3960.
         m.slot(0, "xclock_start", 3960 - 330).slot(0, "gain_stop", 3102).slot(0, "gain_start", 2442);
         m.slot(0, "gain_shift", 7).slot(0, "norm_shift", 2).slot(0, "coil_mask", 1).slot(0, "demod_mask", 1);
         m.dacGain(0, 0, 0, 24576).dds(0, 0, 6507526, 0);
         SlotThreeWords(m, 3960 - 3300);
       },
       nullptr},
      {"internal reference, full: compensator gains and phases loaded",
       [] { return InternalReference(); }, true, [](Image &m) { InternalReferenceWords(m, true); }, nullptr},
      {"internal reference, not full: even drivers only, no compensator phase",
       [] { return InternalReference(); }, false, [](Image &m) { InternalReferenceWords(m, false); }, nullptr},
      {"switches, capacitors, RFT gains and modulation",
       [] {
         Veld200Config c;
         c.continuous_mode = c.external_trigger = c.inc_caps = c.auto_stop = c.no_pwdn = c.bit32_mode = true;
         c.synch_on = c.array_on = c.xprobe_clock_on = c.high_volts = true;
         c.dynamic_gain = false;
         c.use_rms_chans = c.use_index_chan = c.use_gain_chans = c.use_status_chans = c.use_time_chan = true;
         c.use_encoder_chans = c.use_flags_chan = true;
         c.mod_freq = 1000; // 1000 * 2^32 / 66e6 = 65075.3
         int const rft[] = {9, 9, 9, 9, 1, 2, 3, 15};
         // The first four entries are 9 to show that they are ignored: the expected word holds
         // just the last four, 1, 2, 3 and 15, in its upper nibbles.
         std::copy(rft, rft + 8, c.rft_gain);
         // The same mode as in InternalReference, but with internal reference off, so here the
         // capacitors do reach the image as 0x112.
         c.coils[0].mode = VELD_COIL_ABS;
         c.coils[0].cap_bank = 1;
         c.coils[0].cap_bits = 0x12;
         c.coils[3].cap_bits = 0x1FF; // damaged: a capacitor byte keeps to its 8 bits
         c.coils[5].cap_bank = 3;     // and a bank to its one bit
         c.slots[0].encoder_on[0] = c.slots[0].encoder_on[2] = true;
         UseSlice(c, 0, 0, 100000, 0, {0, 1});
         c.slots[0].gain_index[1] = 0x17; // damaged: a stage keeps to its nibble
         return c;
       },
       true,
       [](Image &m) {
         // 0x7F3 is all nine mode switches set above, with bits 2 and 3 clear because dynamic gain
         // and internal reference are off. High volts is not among them; it has a word of its own.
         m.core("option_mask", 0x7F3).core("chan_mask", 0x7F).core("coil_mask", 3).core("slot_mask", 1);
         m.core("encoder_mask", 5).core("driver_mask", 1).core("num_slot", 1).core("num_chan", 2);
         m.core("delay_count", 66000).core("mod_word", 65075).core("high_volts", 1);
         // Damaged values must not spill into their neighbours: 0x1FF becomes 0xFF without setting
         // the bank bit, and bank 3 becomes the single bit 0x100.
         m.core("rft_gains", 0xF3210000u).core("bal_cap[0]", 0x112).core("bal_cap[3]", 0xFF);
         m.core("bal_cap[5]", 0x100);
         m.slot(0, "num_demod", 2).slot(0, "skip_count", 3300).slot(0, "integ_count", 660).slot(0, "integ_end", 3960);
         m.slot(0, "xclock_start", 660).slot(0, "gain_stop", 3102).slot(0, "gain_start", 2442);
         m.slot(0, "gain_shift", 7).slot(0, "norm_shift", 2).slot(0, "coil_mask", 3).slot(0, "demod_mask", 3);
         // Stage 0x17 is cut to 7 and lands in the second nibble; uncut, its upper digit would
         // change the stage of the third coil.
         m.slot(0, "encoder_mask", 5).slot(0, "coil_gain", 0x70);
         m.dacGain(0, 0, 0, 24576).dds(0, 0, 6507526, 0);
       },
       [](Veld200Config const &c) {
         // 3300 + 660 + 50 + 2 * 1 + 16, RMS 3 * 2 + 17, encoders 5: 4056 cycles.
         EXPECT_EQ(61, c.slots[0].time_used);
         EXPECT_EQ(63, c.time_used_us); // 4106 cycles
       }},
      {"1 MHz, one wave: 66 cycles give shifts 6 and 0",
       [] {
         Veld200Config c;
         c.dynamic_gain = false;
         UseSlice(c, 5, 3, 1000000, 2, {7});
         // A delay of 7 us is 462 cycles, which makes the slot so short that the clock start falls
         // before its beginning.
         c.slots[5].delay = 7;
         return c;
       },
       true,
       [](Image &m) {
         m.core("coil_mask", 0x80).core("slot_mask", 0x20).core("driver_mask", 4).core("num_slot", 6);
         m.core("num_chan", 1).core("delay_count", 66000);
         m.slot(5, "num_demod", 1).slot(5, "skip_count", 462).slot(5, "integ_count", 66).slot(5, "integ_end", 528);
         // 528 - 3300 is -2772: the clock start may be negative and must be kept so, not held at
         // zero.
         m.slot(5, "xclock_start", 528 - 3300).slot(5, "gain_stop", 264).slot(5, "gain_start", 264 - 66);
         m.slot(5, "gain_shift", 6).slot(5, "norm_shift", 0).slot(5, "coil_mask", 0x80);
         // Slice 3 on coil 8 is demodulator 3 * 8 + 7 = 31, the highest bit of the mask, hence the
         // unsigned constant.
         m.slot(5, "demod_mask", 1u << 31);
         m.dacGain(5, 2, 3, 24576).dds(5, 3, 65075262, 0);
       },
       [](Veld200Config const &c) {
         EXPECT_EQ(1, c.slots[5].base_divisor);
         // 462 + 66 + 50 + 2 * 31 + 16 = 656 cycles.
         EXPECT_EQ(9, c.slots[5].time_used);
       }},
  };
  for (ImageCase const &c : cases) {
    Veld200Config cfg = c.config();
    VirtexMemory m;
    // compute must come before the computed checks, since it fills in the fields of cfg that they
    // read. The second argument is false, so no explanation is written.
    m.compute(cfg, false, c.full);
    Image expected;
    c.words(expected);
    EXPECT_EQ("", ImageDifferences(expected.get(), Bytes(m))) << c.what;
    if (c.computed) {
      // The lambdas' own expectations do not name the row, so the trace adds it to their failures.
      SCOPED_TRACE(c.what);
      c.computed(cfg);
    }
  }
}

TEST(VirtexMemory, DynamicGainWithoutContinuousModeNeeds330MoreCycles) {
  // 10 kHz, one wave: a base period of 6600 cycles. Continuous mode needs
  // 6600 + 198 = 6798 cycles of delay (103 us), otherwise 6600 + 528 = 7128 (108 us).
  struct Case {
    bool continuous;
    int delay;
    bool ok;
  } const cases[] = {{false, 108, true}, {false, 107, false}, {true, 103, true}, {true, 102, false}};
  // Each limit is tried from both sides: 108 us is exactly 7128 cycles and passes, 107 us is 7062
  // and fails; with continuous mode 103 us is exactly 6798 and 102 us is 6732.
  for (Case const &k : cases) {
    Veld200Config c;
    // A sample of 10 ms leaves ample room, so no message about the total time can join the one
    // compared below.
    c.sample_rate = 100;
    c.continuous_mode = k.continuous;
    c.slots[0].delay = k.delay;
    UseSlice(c, 0, 0, 10000, 0, {0});
    VirtexMemory m;
    m.compute(c, true, true);
    EXPECT_EQ(k.ok, c.slots[0].delay_ok) << k.continuous << " " << k.delay;
    // The message names the smallest delay that would pass, in microseconds, and counts slots from
    // one.
    std::string message = "Delay for slot 1 is too small. Dynamic gain requires " +
                          std::string(k.continuous ? "103" : "108") +
                          " uS.\nEither turn off dynamic gain or increase the delay.\n\n";
    EXPECT_EQ(k.ok ? "No Errors" : message, Narrow(c.explanation)) << k.continuous << " " << k.delay;
  }
}

TEST(VirtexMemory, ASampleRateOfZeroFailsTheFirstSlotWithOneMessage) {
  Veld200Config c;
  // A period cannot be worked out from a rate of zero, so the cycle count and the period are
  // expected as 0 and nothing fits into them.
  c.sample_rate = 0;
  c.dynamic_gain = false;
  UseSlice(c, 0, 0, 100000, 0, {0});
  UseSlice(c, 4, 0, 100000, 0, {1});
  VirtexMemory m;
  m.compute(c, true, true);
  EXPECT_EQ(0u, m.core.delay_count);
  EXPECT_EQ(0, c.period_us);
  EXPECT_FALSE(c.time_ok);
  EXPECT_FALSE(c.rate_ok);
  EXPECT_FALSE(c.slots[0].time_ok);
  EXPECT_FALSE(c.slots[4].time_ok);
  // Both slots are marked as failing, but the text names just the first of them, since the later
  // ones fail as a consequence.
  EXPECT_EQ("The total time used is too large starting with slot 1.\n"
            "Decrease the sample rate, delays, or wave counts.\n\n",
            Narrow(c.explanation));
}

TEST(VirtexMemory, TheSlotThatNoLongerFitsIsNamed) {
  Veld200Config c;
  c.dynamic_gain = false;
  c.sample_rate = 10000; // 6600 cycles a sample
  for (int i = 0; i < 3; ++i) UseSlice(c, i, 0, 100000, 0, {i}); // 3300 + 660 + 66 cycles each
  VirtexMemory m;
  m.compute(c, true, true);
  EXPECT_TRUE(c.slots[0].time_ok);
  // Slot 1 uses 4026 of the 6600 cycles. Slot 2 reads up to demodulator 1 and takes 4028, which
  // brings the total to 8054.
  EXPECT_FALSE(c.slots[1].time_ok);
  EXPECT_FALSE(c.slots[2].time_ok);
  EXPECT_EQ("The total time used is too large starting with slot 2.\n"
            "Decrease the sample rate, delays, or wave counts.\n\n",
            Narrow(c.explanation));
}

TEST(VirtexMemory, TooManyWavesAreHeldAtTheLargestCount) {
  Veld200Config c;
  c.dynamic_gain = false;
  c.sample_rate = 1;
  // The product is beyond a signed 32-bit count, so it has to be held at the limit before it is
  // stored; a plain conversion could give a negative integration time.
  c.slots[0].waves = 4000; // 66e6 / 100 * 4000 = 2.64e9 cycles
  UseSlice(c, 0, 0, 100, 0, {0});
  VirtexMemory m;
  m.compute(c, true, true);
  EXPECT_FALSE(c.slots[0].waves_ok);
  EXPECT_EQ(2147483647, m.slots[0].integ_count);
  // The shifts come from the held count, not from the 2.64e9 asked for, and add up to 30.
  EXPECT_EQ(7, m.slots[0].gain_shift); // 2^30 <= 2147483647
  EXPECT_EQ(23, m.slots[0].norm_shift);
  // 100 * 2147483646 / 66e6 = 3253.8; no sample period holds that many cycles either.
  EXPECT_EQ("The maximum number of waves for slot 1 is 3253.\n\n"
            "The total time used is too large starting with slot 1.\n"
            "Decrease the sample rate, delays, or wave counts.\n\n",
            Narrow(c.explanation));
}

// gain_shift takes up to 7 of the shift count and norm_shift takes the rest, so 6600 cycles with a
// count of 12 give 7 and 5.
TEST(VirtexMemory, ShiftsAtThePowersOfTwo) {
  // One wave of f takes 66e6 / f cycles: 128 at 515625 Hz, 256 at 257812.5 Hz,
  // 512 at 128906.25 Hz; the shift count is floor(log2) of the cycles.
  struct Case {
    double freq;
    int waves;
    // Rows at 64, 128, 256 and 512 sit exactly on a power of two, where a logarithm rounded
    // slightly low would lose one. The last row has a single cycle, the smallest count with a
    // logarithm of zero.
    int integ, gainShift, normShift;
  } const cases[] = {
      {1000000, 1, 66, 6, 0},     {515625, 1, 128, 7, 0},    {1031250, 1, 64, 6, 0},
      {257812.5, 1, 256, 7, 1},   {10000, 1, 6600, 7, 5},    {1000, 1, 66000, 7, 9},
      {1000, 1000, 66000000, 7, 18}, {128906.25, 1, 512, 7, 2}, {65536000, 1, 1, 0, 0},
  };
  for (Case const &k : cases) {
    Veld200Config c;
    c.dynamic_gain = false;
    // One second per sample makes room for the longest row, 1000 waves of 1 kHz.
    c.sample_rate = 1;
    c.slots[0].waves = k.waves;
    UseSlice(c, 0, 0, k.freq, 0, {0});
    VirtexMemory m;
    m.compute(c, false, true);
    EXPECT_EQ(k.integ, m.slots[0].integ_count) << k.freq;
    EXPECT_EQ(k.gainShift, m.slots[0].gain_shift) << k.freq;
    EXPECT_EQ(k.normShift, m.slots[0].norm_shift) << k.freq;
  }
}

TEST(VirtexMemory, Explanations) {
  // Without explain the text stays; with it and nothing wrong it is "No Errors".
  Veld200Config fine;
  fine.dynamic_gain = false;
  UseSlice(fine, 0, 0, 100000, 0, {0});
  fine.explanation = L"earlier text";
  VirtexMemory m;
  // Explanations are written on request only: this call must leave the earlier text alone, and the
  // next one replaces it.
  m.compute(fine, false, true);
  EXPECT_EQ("earlier text", Narrow(fine.explanation));
  m.compute(fine, true, true);
  EXPECT_EQ("No Errors", Narrow(fine.explanation));

  // Two 0.75 slices of 10 and 20 kHz on driver 1 reach 1.32 of full scale;
  // 25 kHz in the slot of 10 kHz with one wave is no multiple of 10 kHz; on
  // driver 3 the two slices of 0.4 reach 0.78, while its compensator (driver
  // 4) sums their compensator gains of 0.6 to 1.17.
  Veld200Config c;
  c.sample_rate = 100;
  c.dynamic_gain = false;
  UseSlice(c, 0, 0, 10000, 0, {0});
  UseSlice(c, 0, 1, 20000, 0, {1});
  // UseSlice hands back a reference to the slice inside c, so the addresses stay good for the
  // loop. The slices use different coils but the same driver, which is what makes their gains add
  // up.
  for (Veld200Slice *s : {&UseSlice(c, 3, 0, 10000, 2, {0}), &UseSlice(c, 3, 2, 25000, 2, {3})}) {
    s->drive_gain = 0.4;
    s->comp_gain = 0.6;
  }
  // m still holds the image of the configuration before, and explanations are built from c alone.
  m.compute(c, true, true);
  EXPECT_FALSE(c.slots[0].driver_ok[0]);
  EXPECT_TRUE(c.slots[0].driver_ok[1]);
  EXPECT_TRUE(c.slots[3].driver_ok[2]);
  // The compensator's sum is checked on the driver after the slices' own one, although internal
  // reference was not switched on here.
  EXPECT_FALSE(c.slots[3].driver_ok[3]);
  // Slots, drivers and slices are counted from one in the text and from zero in the arrays:
  // driver_ok[3] of slots[3] reads as driver 4 in slot 4.
  EXPECT_EQ("The output gains for driver 1 in slot 1 saturate at some point in the waveform.\n\n"
            "The output gains for driver 4 in slot 4 saturate at some point in the waveform.\n\n"
            "The frequency of slot 4 slice 3 is not compatible with the minimum freq=10,000.000 Hz.\n"
            "It must be an integral multiple of 10,000.000 Hz.\n\n",
            Narrow(c.explanation));
}

TEST(VirtexMemory, ASliceOnADriverTheInstrumentLacksDrivesNothing) {
  Veld200Config c;
  c.dynamic_gain = false;
  // Internal reference also puts the compensator gains to use, so both writes for a slice must
  // respect the range of drivers.
  c.internal_ref = true;
  // 7 and -1 lie on either side of the valid indices; used unchecked, they would write outside the
  // gain table and shift the mask by a bad amount.
  UseSlice(c, 0, 0, 100000, 7, {0}); // a damaged file
  UseSlice(c, 0, 1, 100000, -1, {1});
  VirtexMemory m;
  m.compute(c, true, true);
  EXPECT_EQ(0u, m.core.driver_mask);
  for (VirtexDriverSlot const &d : m.slots[0].dac)
    for (int32_t g : d.gain) EXPECT_EQ(0, g);
  EXPECT_EQ(2u, m.core.num_chan) << "its coils are still sampled";
}

TEST(VirtexMemory, DamagedNumbersGiveAnImageAndNoHang) {
  struct Case {
    char const *what;
    double freq;
    int waves;
  } const cases[] = {{"no waves", 10000, 0},           {"negative waves", 10000, -3},
                     {"negative frequency", -5000, 2}, {"not a number", std::nan(""), 1},
                     {"largest waves", 10000, 2147483647}, {"tiny frequency", 1e-300, 1}};
  // The point is that compute returns and still counts both channels. Cycle counts here may be not
  // a number, negative or far past an int: the largest waves make about 1.4e13, the tiny frequency
  // 6.6e307, still finite in a double.
  for (Case const &k : cases) {
    Veld200Config c;
    c.slots[0].waves = k.waves;
    UseSlice(c, 0, 0, k.freq, 0, {0});
    // A healthy slice beside the damaged one makes the search for a common base run with two
    // frequencies.
    UseSlice(c, 0, 1, 3333.3, 2, {1});
    VirtexMemory m;
    m.compute(c, true, true);
    EXPECT_EQ(2u, m.core.num_chan) << k.what;
    EXPECT_TRUE(c.explanation.notNull()) << k.what;
  }
}

TEST(VirtexMemory, SweepImages) {
  // 1 kHz steps: period 1 ms, one period of integration (ceil(0.2 ms / 1 ms)),
  // a delay of 10 periods = 10 ms (660000 cycles); a sample takes
  // (1 ms + 10 ms + 0.07 ms) * 66e6 = 730620 cycles; the step's tune word is 65075.
  Image expected;
  expected.core("num_slot", 1).core("slot_mask", 1).core("coil_mask", 0xFF).core("driver_mask", 1);
  // Steps 10 to 20 are both included, which gives 11 samples.
  expected.core("max_samples", 11).core("num_chan", 8).core("freq_inc", 65075).core("delay_count", 730620);
  expected.core("option_mask", 0x1E0).core("chan_mask", 8);
  expected.slot(0, "coil_mask", 0xFF).slot(0, "demod_mask", 0xFF).slot(0, "num_demod", 8);
  expected.slot(0, "skip_count", 660000).slot(0, "integ_count", 66000).slot(0, "integ_end", 726000);
  expected.slot(0, "gain_shift", 7).slot(0, "norm_shift", 9).slot(0, "coil_gain", 0x66666666);
  // The starting word is the truncated step times 10, 650750, not the 650752 that 10 kHz gives
  // directly, so the sweep stays on whole multiples of freq_inc.
  expected.dacGain(0, 0, 0, 24576).dds(0, 0, 65075 * 10, 0);
  VirtexMemory m;
  // With the last argument true the old image is cleared first, so this value must not show up in
  // the result.
  m.core.num_chan = 3; // whatever was there
  m.computeSweep(0, 1000, 10, 20, 0.75, 6, true);
  EXPECT_EQ("", ImageDifferences(expected.get(), Bytes(m)));

  // Without clearing, the other words stay and only bits 2 and 3 of the options go.
  Veld200Config c = InternalReference();
  c.continuous_mode = true;
  VirtexMemory kept;
  kept.compute(c, false, true);
  // Remember the word before the sweep overwrites its own registers, to prove below that it was
  // left alone.
  uint32_t balance = kept.core.bal_cap[1];
  kept.computeSweep(0, 1000, 10, 20, 0.75, 6, false);
  // Continuous mode's bit 0 survives, internal reference's bit 3 is gone, and the sweep's own
  // 0x1E0 is added.
  EXPECT_EQ(0x1E1u, kept.core.option_mask);
  EXPECT_EQ(balance, kept.core.bal_cap[1]);
  // The sweep uses the first slice only, so the 200 kHz word of the second one is still in place.
  EXPECT_EQ(13015052u, kept.slots[0].dds[1].tune_word);

  // 10 Hz steps: a delay of 1 s and one period of 0.1 s of integration.
  VirtexMemory slow;
  slow.computeSweep(0, 10, 1, 5, 0.5, 2, true);
  EXPECT_EQ(66000000, slow.slots[0].skip_count);
  EXPECT_EQ(6600000, slow.slots[0].integ_count);
  EXPECT_EQ(650u, slow.core.freq_inc); // 10 * 2^32 / 66e6 = 650.7, truncated
  // 1.1 s of delay and integration are 72600000 cycles, and the fixed 0.07 ms adds 4620.
  EXPECT_EQ(72604620u, slow.core.delay_count);
  EXPECT_EQ(16384, slow.slots[0].dac[0].gain[0]);
  EXPECT_EQ(0x22222222u, slow.slots[0].coil_gain);
}

TEST(VirtexMemory, WordsAsFrequenciesAndPhases) {
  // One count of a tune word is about 0.015 Hz, so truncation can lose that much and the tolerance
  // has to be wider.
  EXPECT_NEAR(10000.0, VirtexMemory::WordToHz(650752), 0.1);
  EXPECT_DOUBLE_EQ(33000000.0, VirtexMemory::WordToHz(0x80000000u));
  // Phase words are unsigned: -90 degrees is stored as three quarters of the full circle and reads
  // back as 270.
  EXPECT_DOUBLE_EQ(270.0, VirtexMemory::WordToDegrees(3221225472u));
  EXPECT_DOUBLE_EQ(0.0, VirtexMemory::WordToDegrees(0));
}

TEST(VirtexMemory, SwappedBytesForTheHexDump) {
  VirtexMemory m;
  m.core.delay_count = 0x11223344;
  m.slots[1].norm_shift = 0x0102;
  m.slots[1].gain_shift = 0x0304;
  m.slots[1].integ_count = 0x0A0B0C0D;
  // Turns the image over in place, so its fields have no usable values until a second call.
  m.swapBytes();
  auto const *b = static_cast<uint8_t const *>(m.bytes());
  EXPECT_EQ((std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}), std::vector<uint8_t>(b + 4180, b + 4184));
  // The two 16-bit shifts are swapped one by one. Swapping them as a single 32-bit word would put
  // 03 04 in front of 01 02.
  EXPECT_EQ((std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04}), std::vector<uint8_t>(b + 256 + 28, b + 256 + 32));
  EXPECT_EQ((std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D}), std::vector<uint8_t>(b + 256 + 8, b + 256 + 12));
  EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 1}), std::vector<uint8_t>(b + 4248, b + 4252)); // analog_power
  // Swapping twice must give back the original, so a dump can be taken and the image used
  // afterwards.
  m.swapBytes();
  EXPECT_EQ(0x11223344u, m.core.delay_count);
  EXPECT_EQ(0x0102, m.slots[1].norm_shift);
}

namespace {

// Slot 1: coils 1 and 2 at 100 kHz, encoder 2; slot 2: coil 3 at 200 kHz, encoders 1 and 4.
Veld200Config LayoutBase() {
  // This makes three data channels, three enabled encoders and two used slots, the counts on which
  // the expected sections below rest.
  Veld200Config c;
  UseSlice(c, 0, 0, 100000, 0, {0, 1});
  UseSlice(c, 1, 0, 200000, 0, {2});
  c.slots[0].encoder_on[1] = true;
  c.slots[1].encoder_on[0] = c.slots[1].encoder_on[3] = true;
  c.slots[2].encoder_on[2] = true; // an unused slot samples nothing
  return c;
}

// The expected place of one part of a sample: how many entries, at which byte it starts and how
// many bytes it takes.
struct Section {
  bool present;
  int count, offset, size;
};

void ExpectSection(SampleSection const &s, Section const &e, char const *name, char const *what) {
  EXPECT_EQ(e.present, s.present) << what << ": " << name;
  // The numbers of an absent section carry no meaning, so they are not compared.
  if (!e.present) return;
  EXPECT_EQ(e.count, s.count) << what << ": " << name;
  EXPECT_EQ(e.offset, s.offset) << what << ": " << name;
  EXPECT_EQ(e.size, s.size) << what << ": " << name;
}

} // namespace

TEST(VirtexMemory, SampleLayoutsWithEachAuxiliaryChannel) {
  Section const none = {false, 0, 0, 0};
  struct Case {
    char const *what;
    // A pointer to the switch that the row turns on; null leaves the data channels alone in the
    // sample.
    bool Veld200Config::*channel;
    Section index, flags, time, data, rms, gains, encoders, status;
    // Bytes and values differ by section: a data channel is 4 bytes and 2 values, an RMS entry 8
    // bytes and 3 values. Gains take 2 bytes per coil but count one value per slot, so three coils
    // in two slots add 6 bytes and 2 values.
    int bytes, values;
  } const cases[] = {
      {"data alone", nullptr, none, none, none, {true, 3, 0, 12}, none, none, none, none, 12, 6},
      {"index", &Veld200Config::use_index_chan, {true, 1, 0, 4}, none, none, {true, 3, 4, 12}, none, none, none,
       none, 16, 7},
      {"flags", &Veld200Config::use_flags_chan, none, {true, 1, 0, 4}, none, {true, 3, 4, 12}, none, none, none,
       none, 16, 7},
      {"time", &Veld200Config::use_time_chan, none, none, {true, 1, 0, 8}, {true, 3, 8, 12}, none, none, none,
       none, 20, 8},
      {"rms", &Veld200Config::use_rms_chans, none, none, none, {true, 3, 0, 12}, {true, 3, 12, 24}, none, none,
       none, 36, 15},
      {"gains: one value per slot", &Veld200Config::use_gain_chans, none, none, none, {true, 3, 0, 12}, none,
       {true, 3, 12, 6}, none, none, 18, 8},
      {"encoders", &Veld200Config::use_encoder_chans, none, none, none, {true, 3, 0, 12}, none, none,
       {true, 3, 12, 12}, none, 24, 9},
      {"status", &Veld200Config::use_status_chans, none, none, none, {true, 3, 0, 12}, none, none, none,
       {true, 2, 12, 8}, 20, 8},
  };
  for (Case const &k : cases) {
    Veld200Config c = LayoutBase();
    if (k.channel) c.*k.channel = true;
    VirtexMemory m;
    m.compute(c, false, true);
    // The layout is read from the image, not from the configuration, so compute has to come first.
    SampleLayout l = m.sampleLayout();
    ExpectSection(l.index, k.index, "index", k.what);
    ExpectSection(l.flags, k.flags, "flags", k.what);
    ExpectSection(l.time, k.time, "time", k.what);
    ExpectSection(l.data, k.data, "data", k.what);
    ExpectSection(l.rms, k.rms, "rms", k.what);
    ExpectSection(l.gains, k.gains, "gains", k.what);
    ExpectSection(l.encoders, k.encoders, "encoders", k.what);
    ExpectSection(l.status, k.status, "status", k.what);
    EXPECT_EQ(k.bytes, l.bytes_per_sample) << k.what;
    EXPECT_EQ(k.values, l.num_values) << k.what;
  }
}

TEST(VirtexMemory, SampleLayoutWithEverythingIn32BitMode) {
  Veld200Config c = LayoutBase();
  c.bit32_mode = true;
  // Data channels follow demodulators, while RMS entries and gains follow the coils of a slot, so
  // a coil used by two slices counts twice in the first and once in the others.
  UseSlice(c, 0, 1, 300000, 2, {1}); // coil 2 twice: one more data channel, no more RMS entries
  c.use_index_chan = c.use_flags_chan = c.use_time_chan = c.use_rms_chans = c.use_gain_chans = true;
  c.use_encoder_chans = c.use_status_chans = true;
  VirtexMemory m;
  m.compute(c, false, true);
  SampleLayout l = m.sampleLayout();
  ExpectSection(l.index, {true, 1, 0, 4}, "index", "all");
  ExpectSection(l.flags, {true, 1, 4, 4}, "flags", "all");
  ExpectSection(l.time, {true, 1, 8, 8}, "time", "all");
  // In 32-bit mode a data channel doubles to 8 bytes but still counts as 2 values.
  ExpectSection(l.data, {true, 4, 16, 32}, "data", "all");
  ExpectSection(l.rms, {true, 3, 48, 24}, "rms", "all");
  ExpectSection(l.gains, {true, 3, 72, 6}, "gains", "all");
  // Sections follow each other without padding: the 6 bytes of gains put the encoders at 78, which
  // is not a multiple of 4, so a reader cannot assume alignment.
  ExpectSection(l.encoders, {true, 3, 78, 12}, "encoders", "all");
  ExpectSection(l.status, {true, 2, 90, 8}, "status", "all");
  EXPECT_EQ(98, l.bytes_per_sample);
  EXPECT_EQ(1 + 1 + 2 + 2 * 4 + 3 * 3 + 2 + 3 + 2, l.num_values);
}
