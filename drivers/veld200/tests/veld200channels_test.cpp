// The channel list of a configuration: sample order, offsets and widths, the
// fields of each kind of channel, agreement with the image's sample layout,
// and the raw data header it fills.
#include "slices.h"
#include <veld200/veld200channels.h>
#include <veld200/virtexmemory.h>
#include <gtest/gtest.h>

namespace {

// One row of an expected list. The fields hold the values as ChannelInfo carries them: testCoil
// counts from 1, while slot counts from 0.
struct Expected {
  int type, index, offset, size, testCoil, slot;
};

// ASSERT_EQ returns from this helper alone, so after a wrong count the calling test still runs on.
// A test that then indexes the list relies on the count having matched.
void ExpectChannels(Veld200ChannelList const &list, std::vector<Expected> const &expected) {
  ASSERT_EQ(expected.size(), list.channels.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ChannelInfo const &c = list.channels[i];
    Expected const &e = expected[i];
    // num runs through the whole list, whereas index starts again at 0 with each kind of channel.
    EXPECT_EQ(i, c.num) << i;
    EXPECT_EQ(e.type, c.type) << i;
    EXPECT_EQ(e.index, c.index) << i;
    EXPECT_EQ(e.offset, c.offset) << i;
    EXPECT_EQ(e.size, c.size) << i;
    EXPECT_EQ(e.testCoil, c.tester_coil) << i;
    EXPECT_EQ(e.slot, c.slot) << i;
  }
}

} // namespace

// A data channel takes 8 bytes in 32-bit mode, so coils 1 and 3 fill bytes 0 to 15. Their RMS
// channels, also 8 bytes each, follow at 16 and 24, which gives 32 bytes per sample.
TEST(Veld200Channels, ThirtyTwoBitDataOfCoilsOneAndThreeWithRms) {
  Veld200Config c;
  c.bit32_mode = true;
  c.use_rms_chans = true;
  UseSlice(c, 0, 0, 100000, 0, {0, 2});
  Veld200ChannelList list = Veld200Channels(c);
  ExpectChannels(list, {{CHAN_DATA32, 0, 0, 8, 1, 0},
                        {CHAN_DATA32, 1, 8, 8, 3, 0},
                        {CHAN_RMS, 0, 16, 8, 1, 0},
                        {CHAN_RMS, 1, 24, 8, 3, 0}});
  EXPECT_EQ(32, list.bytes_per_sample);
}

TEST(Veld200Channels, EveryKindInSampleOrder) {
  Veld200Config c;
  c.use_index_chan = c.use_flags_chan = c.use_time_chan = c.use_rms_chans = c.use_gain_chans = true;
  c.use_encoder_chans = c.use_status_chans = true;
  // The arguments after the configuration are slot, slice, frequency, driver and the coils, which
  // count from 0. The slice comes back by reference, so the gain set below lands in the
  // configuration.
  Veld200Slice &a = UseSlice(c, 1, 0, 12345.9, 2, {3});
  a.drive_gain = 0.625;
  // Coil index 3 is now on in two slices of slot index 1. That makes two data channels, but one
  // RMS and one gain channel, because those are made for each slot and coil and not for each
  // slice.
  UseSlice(c, 1, 2, 24691.8, 1, {0, 3});
  UseSlice(c, 4, 1, 50000, 0, {7});
  UseSlice(c, 6, 0, 0, 0, {5}); // unused: no channels
  c.slots[1].probe_coil[3] = 19;
  c.slots[1].gain_index[3] = 5;
  c.slots[1].encoder_on[2] = true;
  c.slots[4].encoder_on[0] = c.slots[4].encoder_on[3] = true;
  // The slot has no used slice, so its encoder switch adds neither an encoder nor a status
  // channel.
  c.slots[6].encoder_on[1] = true;
  c.coils[3].mode = VELD_COIL_DIF;

  Veld200ChannelList list = Veld200Channels(c);
  // Offsets pack without padding. Index, flags and time take 4 + 4 + 8 = 16 bytes, four data
  // channels bring the offset to 32, three RMS to 56, three gain to 62, three encoders to 74 and
  // two status channels to 82. In the encoder rows the coil column holds the encoder's index from
  // 0; kinds that belong to no coil keep 1 there.
  ExpectChannels(list, {{CHAN_IDX, 0, 0, 4, 1, 0},
                        {CHAN_FLAGS, 0, 4, 4, 1, 0},
                        {CHAN_TIME, 0, 8, 8, 1, 0},
                        {CHAN_DATA16, 0, 16, 4, 4, 1},
                        {CHAN_DATA16, 1, 20, 4, 1, 1},
                        {CHAN_DATA16, 2, 24, 4, 4, 1},
                        {CHAN_DATA16, 3, 28, 4, 8, 4},
                        {CHAN_RMS, 0, 32, 8, 1, 1},
                        {CHAN_RMS, 1, 40, 8, 4, 1},
                        {CHAN_RMS, 2, 48, 8, 8, 4},
                        {CHAN_GAIN, 0, 56, 2, 1, 1},
                        {CHAN_GAIN, 1, 58, 2, 4, 1},
                        {CHAN_GAIN, 2, 60, 2, 8, 4},
                        {CHAN_ENC, 0, 62, 4, 2, 1},
                        {CHAN_ENC, 1, 66, 4, 0, 4},
                        {CHAN_ENC, 2, 70, 4, 3, 4},
                        {CHAN_STAT, 0, 74, 4, 1, 1},
                        {CHAN_STAT, 1, 78, 4, 1, 4}});
  EXPECT_EQ(82, list.bytes_per_sample);

  ChannelInfo const &data = list.channels[3];
  EXPECT_EQ(12345u, data.freq) << "truncated";
  EXPECT_EQ(19, data.probe_coil);
  EXPECT_EQ(0, data.slice);
  EXPECT_EQ(2, data.driver);
  EXPECT_EQ(0.625f, data.drive_gain);
  EXPECT_EQ(5, data.coil_gain);
  EXPECT_EQ(VELD_COIL_DIF, data.coil_mode);
  ChannelInfo const &third = list.channels[5];
  EXPECT_EQ(24691u, third.freq);
  EXPECT_EQ(2, third.slice);
  EXPECT_EQ(1, third.driver);
  // Entries 7, 10 and 13 are the first RMS, gain and encoder channel. Their probe coil is set to 0
  // and does not take the wiring of the slot.
  for (int i : {7, 10, 13}) {
    EXPECT_EQ(0, list.channels[i].probe_coil) << i;
    EXPECT_EQ(0u, list.channels[i].freq) << "the cleared frequency: " << i;
  }
  EXPECT_EQ(1, list.channels[16].probe_coil) << "status channels keep the cleared probe coil";
}

// The channel list and the memory image work out the sample layout separately, and the two must
// agree or samples would be read at wrong places. Running through the 256 settings of eight
// switches covers each combination of channel kinds in both data widths.
TEST(Veld200Channels, BytesPerSampleAgreeWithTheImagesLayout) {
  // Bit b of the mask sets switch b. Mask 0 leaves five 16-bit data channels, 20 bytes from offset
  // 0. Mask 255 gives 16 + 5 * 8 + 4 * 8 + 4 * 2 + 3 * 4 + 2 * 4 = 116 bytes, with the data from
  // offset 16.
  bool Veld200Config::*const switches[] = {&Veld200Config::use_index_chan,   &Veld200Config::use_flags_chan,
                                           &Veld200Config::use_time_chan,    &Veld200Config::use_rms_chans,
                                           &Veld200Config::use_gain_chans,   &Veld200Config::use_encoder_chans,
                                           &Veld200Config::use_status_chans, &Veld200Config::bit32_mode};
  for (int mask = 0; mask < 256; ++mask) {
    Veld200Config c;
    for (int b = 0; b < 8; ++b) c.*switches[b] = (mask >> b) & 1;
    UseSlice(c, 0, 0, 100000, 0, {0, 1});
    UseSlice(c, 0, 3, 200000, 2, {1, 6});
    UseSlice(c, 9, 1, 300000, 0, {4});
    c.slots[0].encoder_on[1] = c.slots[9].encoder_on[0] = c.slots[9].encoder_on[2] = true;
    // An encoder of a slot without used slices, which both sides have to leave out.
    c.slots[12].encoder_on[3] = true;
    VirtexMemory m;
    m.compute(c, false, true);
    SampleLayout layout = m.sampleLayout();
    Veld200ChannelList list = Veld200Channels(c);
    EXPECT_EQ(layout.bytes_per_sample, list.bytes_per_sample) << mask;
    // Takes the offset of the first data channel. The slices above always give five, so -1 can
    // remain only if the list lost them.
    int dataOffset = -1;
    for (ChannelInfo const &ch : list.channels)
      if (ch.isDataChan() && dataOffset < 0) dataOffset = ch.offset;
    EXPECT_EQ(layout.data.offset, dataOffset) << mask;
  }
}

TEST(Veld200Channels, TheHeaderGetsTheListAndItsCounts) {
  Veld200Config c;
  c.use_time_chan = c.use_gain_chans = c.use_status_chans = true;
  UseSlice(c, 0, 0, 100000, 0, {0, 1, 2});
  UseSlice(c, 2, 1, 200000, 2, {5});
  TolvaranHeader h;
  h.config_name = L"kept";
  h.sample_rate = 777;
  // Stale counts that the fill has to replace: 40 becomes the 11 channels of this configuration,
  // and 9 encoder channels become 0.
  h.num_chan = 40;
  h.num_enc_chan = 9;
  FillChannelList(c, h);
  Veld200ChannelList list = Veld200Channels(c);
  ASSERT_EQ(static_cast<uint32_t>(list.count()), h.num_chan);
  for (int i = 0; i < list.count(); ++i)
    EXPECT_TRUE(h.chan[i] == list.channels[i] && h.chan[i].type == list.channels[i].type) << i;
  EXPECT_EQ(static_cast<uint32_t>(list.bytes_per_sample), h.bytes_per_sample);
  // One time channel of 8 bytes, four data channels of 4, four gain channels of 2 and two status
  // channels of 4 add up to 40.
  EXPECT_EQ(8 + 4 * 4 + 4 * 2 + 2 * 4, list.bytes_per_sample);
  EXPECT_EQ(1, h.num_time_chan);
  EXPECT_EQ(4, h.num_data_chan);
  EXPECT_EQ(4, h.num_gain_chan);
  EXPECT_EQ(2, h.num_stat_chan);
  EXPECT_EQ(0, h.num_enc_chan);
  EXPECT_EQ(0, h.num_rms_chan);
  EXPECT_TRUE(h.config_name == L"kept");
  EXPECT_EQ(777u, h.sample_rate) << "the tester fills the name and the rate";
}

// With 16 slots, 4 slices and 8 coils there are 512 data channels. RMS and gain have 16 * 8 = 128
// each, encoders 16 * 4 = 64, and status one for each slot. With index, flags and time that makes
// 851 channels and 5712 bytes per sample, which the header has to hold.
TEST(Veld200Channels, TheLargestConfigurationFitsTheHeader) {
  Veld200Config c;
  c.bit32_mode = true;
  c.use_index_chan = c.use_flags_chan = c.use_time_chan = c.use_rms_chans = c.use_gain_chans = true;
  c.use_encoder_chans = c.use_status_chans = true;
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    for (int j = 0; j < NUM_VELD_SLICE; ++j) UseSlice(c, i, j, 100000.0 * (j + 1), 0, {0, 1, 2, 3, 4, 5, 6, 7});
    for (bool &on : c.slots[i].encoder_on) on = true;
  }
  Veld200ChannelList list = Veld200Channels(c);
  EXPECT_EQ(3 + 512 + 128 + 128 + 64 + 16, list.count());
  EXPECT_EQ(16 + 512 * 8 + 128 * 8 + 128 * 2 + 64 * 4 + 16 * 4, list.bytes_per_sample);
  TolvaranHeader h;
  FillChannelList(c, h);
  EXPECT_EQ(static_cast<uint32_t>(list.count()), h.num_chan);
  EXPECT_EQ(512, h.num_data_chan);
}
