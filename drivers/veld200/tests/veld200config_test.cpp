// The configuration model: defaults, what makes a slice, slot or coil used,
// the channel numbering of the data stream, and clear.
#include "slices.h"
#include <veld200/veld200config.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

TEST(Veld200Config, ANewConfigurationHoldsTheDefaults) {
  Veld200Config c;
  EXPECT_EQ(0, c.num_chan);
  EXPECT_EQ(1000, c.sample_rate);
  EXPECT_EQ(0.8, c.radius_pcnt);
  EXPECT_TRUE(c.dynamic_gain);
  // The switches are joined with ||, so a failure tells that one of them is on but not which.
  EXPECT_FALSE(c.continuous_mode || c.bit32_mode || c.internal_ref || c.use_rms_chans || c.use_time_chan);
  EXPECT_EQ(1000, c.air_thresh);
  EXPECT_TRUE(c.time_ok && c.rate_ok);
  EXPECT_FALSE(c.config_unsent);
  // The last slot, and below its last slice, are looked at so that defaults reaching just the
  // first elements would show.
  Veld200Slot const &slot = c.slots[15];
  EXPECT_EQ(50, slot.delay);
  EXPECT_EQ(1, slot.waves);
  // Probe coils are numbered from 1, so the default wires coil index k to probe coil k + 1.
  for (int k = 0; k < NUM_VELD_COIL; ++k) EXPECT_EQ(k + 1, slot.probe_coil[k]);
  Veld200Slice const &slice = slot.slices[3];
  EXPECT_EQ(0.0, slice.freq);
  EXPECT_EQ(1000, slice.freq_unit);
  EXPECT_EQ(0.75, slice.drive_gain);
  EXPECT_TRUE(slice.freq_ok);
  EXPECT_EQ(1, c.view.slices_shown);
  EXPECT_EQ(4, c.view.slots_shown);
  EXPECT_TRUE(c.view.show_phase && c.view.show_modulation && c.view.show_rft_gains);
  EXPECT_FALSE(c.view.show_compensator || c.view.array_probe);
  EXPECT_EQ(4096, c.scope.num_sample);
  EXPECT_EQ(1, c.scope.time_unit);
  EXPECT_EQ(0x0000FFu, c.scope.t_colour[0]);
  EXPECT_EQ(0xFF0000u, c.wave.v_colour[1]);
  EXPECT_EQ(255u, c.sweep.spare_b);
  EXPECT_EQ(1, c.sweep.max_index);
  EXPECT_EQ(1, c.sweep.spare_c);
  EXPECT_EQ(0x0000FFu, c.sweep.f_colour[0]);
  // The two ends of the gain stages, which fit steps of 6 dB: -22 + 7 * 6 = 20.
  EXPECT_EQ(-22, GainStageDb(0));
  EXPECT_EQ(20, GainStageDb(7));
}

// Both conditions are needed, and slot, coil, count and number must all follow the slice's answer.
// Each case uses a new configuration so that nothing carries over.
TEST(Veld200Config, ASliceNeedsAFrequencyAndACoil) {
  struct Case {
    char const *what;
    double freq;
    bool coil;
    bool used;
  } const cases[] = {
      {"frequency and coil", 10000, true, true},
      {"frequency without coil", 10000, false, false},
      {"coil without frequency", 0, true, false},
  };
  for (Case const &c : cases) {
    Veld200Config cfg;
    cfg.slots[2].slices[1].freq = c.freq;
    cfg.slots[2].slices[1].coil_on[4] = c.coil;
    EXPECT_EQ(c.used, cfg.slots[2].slices[1].isUsed()) << c.what;
    EXPECT_EQ(c.used, cfg.slots[2].isUsed()) << c.what;
    EXPECT_EQ(c.used, cfg.slots[2].usesCoil(4)) << c.what;
    EXPECT_EQ(c.used, cfg.isCoilUsed(4)) << c.what;
    // lastUsedSlot() counts from 1, so slot index 2 gives 3 and 0 is free to mean that no slot is
    // used.
    EXPECT_EQ(c.used ? 3 : 0, cfg.lastUsedSlot()) << c.what;
    EXPECT_EQ(c.used ? 1 : 0, cfg.countChannels()) << c.what;
    // Channel numbers count from 0, which is why a missing channel is -1 and not 0.
    EXPECT_EQ(c.used ? 0 : -1, cfg.channelNumber(2, 1, 4)) << c.what;
  }
}

TEST(Veld200Config, CountsOfCoilsEncodersAndSlots) {
  Veld200Config c;
  UseSlice(c, 0, 0, 10000, 0, {0, 2});
  UseSlice(c, 0, 1, 0, 0, {1, 3, 5}); // no frequency: not counted unless all slices are asked for
  UseSlice(c, 0, 3, 50000, 0, {2, 7});
  c.slots[0].encoder_on[1] = true;
  c.slots[4].encoder_on[2] = true; // an unused slot samples no encoder
  UseSlice(c, 9, 2, 400000, 0, {6});

  // Coils are counted once for each slice that has them on. Coil index 2 is on in slices 0 and 3
  // and counts twice, so {0, 2} and {2, 7} give 4; the slice without a frequency adds 3 when asked
  // for.
  EXPECT_EQ(4, c.slots[0].countCoils(false));
  EXPECT_EQ(7, c.slots[0].countCoils(true));
  EXPECT_TRUE(c.slots[0].usesCoil(2));
  EXPECT_FALSE(c.slots[0].usesCoil(1));
  EXPECT_FALSE(c.slots[0].usesCoil(8)) << "out of range";
  EXPECT_TRUE(c.slots[0].usesEncoder(1));
  EXPECT_FALSE(c.slots[0].usesEncoder(0));
  EXPECT_FALSE(c.slots[4].usesEncoder(2));
  EXPECT_TRUE(c.isCoilUsed(6));
  EXPECT_FALSE(c.isCoilUsed(1));
  EXPECT_EQ(10, c.lastUsedSlot());
  // Two channels each from slices 0 and 3 of the first slot and one from slot index 9.
  EXPECT_EQ(5, c.countChannels());
  // num_chan is 0 in a new configuration and holds the total once countChannels() has run, so this
  // check has to come after that call.
  EXPECT_EQ(5, c.num_chan);
}

// The number is the count of used channels before the asked one, going by slot, then slice, then
// coil. The order in which coils were switched on does not matter: {3, 1} gives coil index 1
// number 0 and coil index 3 number 1.
TEST(Veld200Config, ChannelNumbersFollowSlotSliceCoilOrder) {
  Veld200Config c;
  UseSlice(c, 1, 0, 10000, 0, {3, 1});
  UseSlice(c, 1, 2, 20000, 0, {0});
  UseSlice(c, 1, 3, 0, 0, {5}); // unused slice
  UseSlice(c, 6, 1, 30000, 0, {7, 2});
  struct Case {
    // Besides the five channels, the cases ask for a coil that is off, an unused slice, an empty
    // slot, a coil of another slice, and indexes outside the range on each axis. These all have to
    // give -1.
    int slot, slice, coil, number;
  } const cases[] = {
      {1, 0, 1, 0},  {1, 0, 3, 1},   {1, 2, 0, 2},   {6, 1, 2, 3},  {6, 1, 7, 4},
      {1, 0, 0, -1}, {1, 3, 5, -1},  {0, 0, 0, -1},  {6, 0, 2, -1}, {16, 0, 0, -1},
      {-1, 0, 0, -1}, {1, 4, 0, -1}, {1, 0, 8, -1},
  };
  for (Case const &k : cases)
    EXPECT_EQ(k.number, c.channelNumber(k.slot, k.slice, k.coil)) << k.slot << "/" << k.slice << "/" << k.coil;
}

// The coil and the frequency stand in different slots, so they must not be taken together as one
// used slice.
TEST(Veld200Config, AConfigurationWithoutUsedSlicesHasNoChannels) {
  Veld200Config c;
  c.slots[0].slices[0].coil_on[0] = true;
  c.slots[3].slices[2].freq = 5000;
  EXPECT_EQ(0, c.countChannels());
  EXPECT_EQ(0, c.lastUsedSlot());
  EXPECT_EQ(-1, c.channelNumber(0, 0, 0));
}

// Fields are first moved away from their defaults, in the kept parts as well as the cleared ones,
// so that either a lost setting or a leftover one shows after clear().
TEST(Veld200Config, ClearKeepsTheNameTheExplanationAndTheViewSettings) {
  Veld200Config c;
  c.name = L"tester_configs\\VELD-200\\bobbin.cfg";
  c.explanation = L"No Errors";
  c.view.slots_shown = 9;
  c.view.array_probe = true;
  c.scope.coil = 5;
  c.wave.driver = 2;
  c.sweep.hz_div = 7;
  c.sample_rate = 2500;
  c.bit32_mode = true;
  c.dynamic_gain = false;
  c.air_chan = 4;
  c.rft_gain[5] = 9;
  c.coils[2].mode = VELD_COIL_DIF;
  c.coils[2].name = L"C3";
  UseSlice(c, 4, 2, 250000, 0, {1});
  c.slots[4].delay = 9;
  c.slots[4].probe_coil[0] = 17;
  c.slots[4].time_ok = false;
  c.time_ok = false;
  c.config_unsent = true;
  c.period_us = 400;

  c.clear();
  EXPECT_EQ("tester_configs\\VELD-200\\bobbin.cfg", Narrow(c.name));
  EXPECT_EQ(JString(L"No Errors"), c.explanation);
  EXPECT_EQ(9, c.view.slots_shown);
  EXPECT_TRUE(c.view.array_probe);
  EXPECT_EQ(5, c.scope.coil);
  EXPECT_EQ(2, c.wave.driver);
  EXPECT_EQ(7, c.sweep.hz_div);
  Veld200Config fresh;
  EXPECT_EQ(fresh.sample_rate, c.sample_rate);
  EXPECT_FALSE(c.bit32_mode);
  EXPECT_TRUE(c.dynamic_gain);
  EXPECT_EQ(0, c.air_chan);
  EXPECT_EQ(0, c.rft_gain[5]);
  EXPECT_EQ(VELD_COIL_OFF, c.coils[2].mode);
  // The name goes back to null, as in a new configuration, and not just to an empty string.
  EXPECT_TRUE(c.coils[2].name.isNull());
  EXPECT_FALSE(c.slots[4].isUsed());
  EXPECT_EQ(50, c.slots[4].delay);
  EXPECT_EQ(1, c.slots[4].probe_coil[0]);
  EXPECT_TRUE(c.slots[4].time_ok && c.time_ok);
  EXPECT_FALSE(c.config_unsent);
  EXPECT_EQ(0, c.period_us);
}

// The results of a check and the entered settings are reset separately. resetChecks() must leave
// the probe coil at 23, and resetProbeCoils() must then set coil index 6 to 7 without touching the
// delay of 77.
TEST(Veld200Config, ResetsOfTheChecksAndTheProbeCoils) {
  Veld200Config c;
  c.time_ok = c.rate_ok = false;
  c.period_us = 5;
  c.time_used_us = 6;
  Veld200Slot &s = c.slots[7];
  s.time_ok = s.delay_ok = s.waves_ok = false;
  s.driver_ok[3] = false;
  s.min_freq = s.base_freq = 10;
  s.base_divisor = 2;
  s.slices[2].freq_ok = false;
  s.probe_coil[6] = 23;
  s.delay = 77;

  c.resetChecks();
  EXPECT_TRUE(c.time_ok && c.rate_ok && s.time_ok && s.delay_ok && s.waves_ok && s.driver_ok[3] && s.slices[2].freq_ok);
  // The values were set to 5, 6 and 2, all positive, so a sum of 0 shows that each of them was
  // reset.
  EXPECT_EQ(0, c.period_us + c.time_used_us + s.base_divisor);
  EXPECT_EQ(0.0, s.min_freq + s.base_freq);
  EXPECT_EQ(23, s.probe_coil[6]);
  c.resetProbeCoils();
  EXPECT_EQ(7, s.probe_coil[6]);
  EXPECT_EQ(77, s.delay);
}

// Each pass moves one field away from its default and expects inequality, so a comparison that
// skips a field fails at that field's number. A field added to the options needs a case here and a
// higher loop bound.
TEST(Veld200Config, ViewOptionsAreEqualWhenAllSevenFieldsAre) {
  Veld200ViewOptions a, b;
  EXPECT_TRUE(a == b);
  for (int field = 0; field < 7; ++field) {
    Veld200ViewOptions c;
    switch (field) {
    case 0: c.slices_shown = 2; break;
    case 1: c.slots_shown = 16; break;
    case 2: c.show_phase = false; break;
    case 3: c.show_modulation = false; break;
    case 4: c.show_compensator = true; break;
    case 5: c.show_rft_gains = false; break;
    default: c.array_probe = true; break;
    }
    EXPECT_TRUE(a != c) << field;
  }
}
