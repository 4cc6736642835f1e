// The VELD-100 record without a window: active slots and channels, the time
// budget and its flags, the automatic configuration's two regimes, and coils
// 9 to 64, which count nowhere.
#include <veld100/veld100config.h>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Slot i (from 0) at a frequency with the coils (from 1) switched on.
void SetSlot(Veld100Config &c, int i, double freq, std::initializer_list<int> coils) {
  // Sets the first drive record alone; the slot's other records keep their defaults.
  c.slots[i].drive[0].freq = freq;
  for (int k : coils) c.slots[i].coil_on[k - 1] = 1;
}

} // namespace

TEST(Veld100Config, ANewRecordHoldsTheDefaults) {
  Veld100Config c;
  EXPECT_EQ(1000, c.sample_rate);
  EXPECT_EQ(0.8, c.radius);
  EXPECT_EQ(2, c.coil_mode[0]);
  EXPECT_EQ(2, c.coil_mode[63]);
  // Goes through every drive record of every slot, not just the first, which is the one used for
  // timing and for the block.
  for (Veld100Slot const &s : c.slots)
    for (Veld100Drive const &d : s.drive) {
      EXPECT_EQ(0, d.freq);
      EXPECT_EQ(1000, d.unit);
      EXPECT_EQ(10, d.delay);
      EXPECT_EQ(0.75, d.gain);
    }
  // Changes one value of each sort, a spare drive record and a far coil among them, so that reset
  // has something to undo. The name is set to show that it is left alone.
  c.name = L"tester_configs\\VELD-100\\a.cfg";
  c.sample_rate = 5;
  c.slots[3].drive[2].gain = 0.1;
  c.slots[3].coil_on[40] = 1;
  c.reset();
  EXPECT_EQ(1000, c.sample_rate);
  EXPECT_EQ(0.75, c.slots[3].drive[2].gain) << "the spare records too";
  EXPECT_EQ(0, c.slots[3].coil_on[40]);
  EXPECT_EQ(JString(L"tester_configs\\VELD-100\\a.cfg"), c.name) << "reset keeps the name";
}

TEST(Veld100Config, TimingAsATable) {
  // Each active slot costs (2^over_exp + delay) x 10 + 5, and the time available is 1,000,000
  // divided by the rate. Without an active slot the lowest frequency is reported as 1e10, so that
  // no ordinary rate can exceed it.
  struct Case {
    char const *what;
    std::function<void(Veld100Config &)> set;
    int used, avail;
    double lowest;
    bool timeOk, rateOk;
    int channels;
  } const cases[] = {
      {"no active slot", [](Veld100Config &) {}, 0, 1000, 1e10, true, true, 0},
      {"a frequency without coils counts nowhere", [](Veld100Config &c) { SetSlot(c, 2, 5000, {}); }, 0, 1000, 1e10,
       true, true, 0},
      {"coils 9 to 64 count nowhere", [](Veld100Config &c) { SetSlot(c, 2, 5000, {9, 64}); }, 0, 1000, 1e10, true,
       true, 0},
      {"no frequency: not active", [](Veld100Config &c) { SetSlot(c, 0, 0, {1, 2}); }, 0, 1000, 1e10, true, true,
       0},
      {"10 kHz on coil 1 at the automatic settings",
       [](Veld100Config &c) {
         // (8 + 25) x 10 + 5 = 335, well within 1000.
         SetSlot(c, 0, 10000, {1});
         c.over_exp = 3;
         c.slots[0].drive[0].delay = 25;
       },
       335, 1000, 10000, true, true, 1},
      {"two slots over the budget",
       [](Veld100Config &c) {
         // Each slot takes (32 + 20) x 10 + 5 = 525, and the two together 1050 of 1000. Coil 12 is
         // not counted, so the channels are 2 + 3 = 5.
         SetSlot(c, 0, 10000, {1, 2});
         SetSlot(c, 5, 3000, {3, 4, 8, 12});
         c.over_exp = 5;
         c.slots[0].drive[0].delay = 20;
         c.slots[5].drive[0].delay = 20;
       },
       2 * ((32 + 20) * 10 + 5), 1000, 3000, false, true, 5},
      {"a rate above the lowest frequency",
       [](Veld100Config &c) {
         // The time fits, 115 of 1,000,000 / 800 = 1250, but a rate of 800 is above the slot's 500
         // Hz. The two flags are thus shown to be independent.
         SetSlot(c, 1, 500, {7});
         c.sample_rate = 800;
       },
       (1 + 10) * 10 + 5, 1250, 500, true, false, 1},
      {"no rate", [](Veld100Config &c) { c.sample_rate = 0; }, 0, 0, 1e10, true, true, 0},
  };
  for (Case const &k : cases) {
    SCOPED_TRACE(k.what);
    Veld100Config c;
    k.set(c);
    EXPECT_EQ(k.used, c.timeUsed());
    EXPECT_EQ(k.avail, c.timeAvail());
    EXPECT_EQ(k.lowest, c.lowestFreq());
    // checkTiming returns both flags combined and also stores them one by one, just as
    // countChannels returns its count and stores it in chan_count.
    EXPECT_EQ(k.timeOk && k.rateOk, c.checkTiming());
    EXPECT_EQ(k.timeOk, c.time_ok);
    EXPECT_EQ(k.rateOk, c.rate_ok);
    EXPECT_EQ(k.channels, c.countChannels());
    EXPECT_EQ(k.channels, c.chan_count);
  }
}

TEST(Veld100Config, AutoConfigInItsTwoRegimes) {
  Veld100Config fast;
  SetSlot(fast, 0, 10000, {1});
  ASSERT_TRUE(fast.autoConfig());
  EXPECT_EQ(1000, fast.sample_rate);
  EXPECT_EQ(0, fast.filter);
  EXPECT_EQ(3, fast.over_exp) << "r = 83, limited to 3";
  // The time left is 1000 - 5 - 8 x 10 = 915. The cap of 250 applies before the division by 10,
  // which gives 25.
  EXPECT_EQ(25, fast.slots[0].drive[0].delay) << "d = 915, capped at 250";
  EXPECT_EQ(1.0, fast.slots[0].drive[0].gain);
  EXPECT_EQ(335, fast.timeUsed());
  EXPECT_EQ(1000, fast.timeAvail());

  Veld100Config slow;
  SetSlot(slow, 0, 200, {2});
  SetSlot(slow, 4, 0, {3}); // no frequency: untouched
  ASSERT_TRUE(slow.autoConfig());
  // At 200 the time available is 5000, and the slot then uses (32 + 467) x 10 + 5 = 4995 of it;
  // the remainder is lost in the whole-number division.
  EXPECT_EQ(200, slow.sample_rate) << "the rate comes down to the highest frequency";
  EXPECT_EQ(1, slow.filter);
  EXPECT_EQ(5, slow.over_exp) << "r = 299, limited to 5";
  EXPECT_EQ(467, slow.slots[0].drive[0].delay) << "(4995 - 320) / 10";
  EXPECT_EQ(0.2, slow.slots[0].drive[0].gain);
  EXPECT_EQ(10, slow.slots[4].drive[0].delay);
  EXPECT_EQ(0.75, slow.slots[4].drive[0].gain);

  Veld100Config middle;
  SetSlot(middle, 0, 1000, {1});
  SetSlot(middle, 1, 2000, {1});
  // A rate already below the frequencies is kept, so the 100 set here must survive.
  middle.sample_rate = 100;
  ASSERT_TRUE(middle.autoConfig());
  EXPECT_EQ(3, middle.filter) << "500 Hz up to 5 kHz";
  EXPECT_EQ(100, middle.sample_rate);

  Veld100Config none;
  none.sample_rate = 777;
  // Without an active slot the call gives up before it touches the record.
  EXPECT_FALSE(none.autoConfig());
  EXPECT_EQ(777, none.sample_rate) << "nothing changed";

  Veld100Config tooSlow;
  SetSlot(tooSlow, 0, 1.5, {1});
  // 1.5 Hz is cut to a rate of 1 and then refused. Unlike the case without active slots, the
  // record has been changed by the time false is returned.
  EXPECT_FALSE(tooSlow.autoConfig()) << "a rate below 2";
  EXPECT_EQ(1, tooSlow.sample_rate);

  // Eight slots at the top rate: no time for even one oversample; the delay stays at 0, never below.
  Veld100Config crowded;
  // At 20000 the whole period is 50, about 6 for each of eight slots. After the fixed 5 not even
  // one oversample of 10 fits, so the remaining time is negative and the delay must be held at 0.
  // The call still succeeds, and judging the time is left to checkTiming.
  for (int i = 0; i < 8; ++i) SetSlot(crowded, i, 20000, {1});
  crowded.sample_rate = 20000;
  ASSERT_TRUE(crowded.autoConfig());
  EXPECT_EQ(0, crowded.over_exp);
  for (Veld100Slot const &s : crowded.slots) EXPECT_EQ(0, s.drive[0].delay);
}

TEST(Veld100Config, FarCoilsAreSeenOnlyAsSuch) {
  Veld100Config c;
  EXPECT_FALSE(c.hasFarCoils());
  // Index 8 is the first coil beyond the eight that count. hasFarCoils finds it although the slot
  // has no frequency, so its answer does not depend on active slots.
  c.slots[6].coil_on[8] = 1; // coil 9
  EXPECT_TRUE(c.hasFarCoils());
  EXPECT_FALSE(c.slots[6].isActive());
  EXPECT_EQ(0, c.slots[6].coilCount());
}

TEST(Veld100Config, DisplayTexts) {
  // Filters 0 and 2 share a text, and a number past the last known filter gives a placeholder
  // instead of reading beyond the table. Units are given as their factor to Hz.
  EXPECT_STREQ(L"2.5 Khz", Veld100FilterText(0));
  EXPECT_STREQ(L"29 Hz", Veld100FilterText(1));
  EXPECT_STREQ(L"2.5 Khz", Veld100FilterText(2));
  EXPECT_STREQ(L"100 Hz", Veld100FilterText(3));
  EXPECT_STREQ(L"??? Hz", Veld100FilterText(4));
  EXPECT_STREQ(L"mHz", Veld100UnitText(0.001));
  EXPECT_STREQ(L"Hz", Veld100UnitText(1));
  EXPECT_STREQ(L"KHz", Veld100UnitText(1000));
  EXPECT_STREQ(L"MHz", Veld100UnitText(1000000));
}
