// The bits export: always 74956 bytes; the head, the image without the odd
// drivers' gains and the compensator phases, the reference-null table and the
// channel table, against the writers of each part with values worked out by hand.
#include <veld200/veld200bits.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/veld200bytes.h>
#include <cstring>

namespace fx = veld200bytes;

namespace {

// Slot 1: 10 kHz on driver 1 (0.75) for coils 1 (ABS, stage 3) and 3 (DIF,
// stage 1); slot 3: 100 kHz on driver 3 (0.5) for coil 6 (TRG, stage 7); with
// the internal reference and compensators, index and RMS channels, 2000 samples/s.
Veld200Config Small() {
  Veld200Config c;
  c.sample_rate = 2000;
  c.internal_ref = true;
  c.use_index_chan = c.use_rms_chans = true;
  c.coils[0].mode = VELD_COIL_ABS;
  c.coils[2].mode = VELD_COIL_DIF;
  c.coils[5].mode = VELD_COIL_TRG;
  Veld200Slice &a = c.slots[0].slices[0];
  a.freq = 10000;
  a.coil_on[0] = a.coil_on[2] = true;
  c.slots[0].gain_index[0] = 3;
  c.slots[0].gain_index[2] = 1;
  Veld200Slice &b = c.slots[2].slices[1];
  b.freq = 100000;
  b.driver = 2;
  b.drive_gain = 0.5;
  b.coil_on[5] = true;
  c.slots[2].gain_index[5] = 7;
  for (Veld200Slice *s : {&a, &b}) {
    s->comp_gain = 0.4;   // left out of the bits file's image
    s->comp_phase = 30.0; // with the compensator phases
  }
  return c;
}

fx::Image SmallImage() {
  fx::Image m;
  m.core("option_mask", (1 << 2) | (1 << 3)).core("chan_mask", 3).core("coil_mask", 0x25).core("slot_mask", 5);
  m.core("driver_mask", 0xF).core("num_slot", 3).core("num_chan", 3).core("delay_count", 33000);
  // 10 kHz, one wave: 6600 cycles; slot 1 is not the last.
  m.slot(0, "num_demod", 2).slot(0, "skip_count", 3300).slot(0, "integ_count", 6600).slot(0, "integ_end", 9900);
  m.slot(0, "xclock_start", 9900 - 330).slot(0, "gain_stop", 3102).slot(0, "gain_start", 3102 - 6600);
  m.slot(0, "gain_shift", 7).slot(0, "norm_shift", 5).slot(0, "coil_mask", 5).slot(0, "demod_mask", 5);
  m.slot(0, "coil_gain", 0x103).dacGain(0, 0, 0, 24576).dds(0, 0, 650752, 0);
  // 100 kHz: 660 cycles; demodulator 8 + 5.
  m.slot(2, "num_demod", 1).slot(2, "skip_count", 3300).slot(2, "integ_count", 660).slot(2, "integ_end", 3960);
  m.slot(2, "xclock_start", 660).slot(2, "gain_stop", 3102).slot(2, "gain_start", 3102 - 660);
  m.slot(2, "gain_shift", 7).slot(2, "norm_shift", 2).slot(2, "coil_mask", 0x20).slot(2, "demod_mask", 0x2000);
  m.slot(2, "coil_gain", 0x700000).dacGain(2, 2, 1, 16384).dds(2, 1, 6507526, 0);
  return m;
}

fx::RefNull SmallRefNull() {
  fx::RefNull t;
  t.mask(0, 1).gainIndex(0, 0, 3).gainIndex(0, 2, 1).slice(0, 0, 10000.0f, 0, 0.75f, 0.0f);
  t.gainIndex(2, 5, 7).slice(2, 1, 100000.0f, 2, 0.5f, 0.0f);
  return t;
}

// Data channels carry 1, their frequency, gain and mode; the others the cleared channel's gain 1.0 and mode "?".
std::vector<fx::BitsChannel> const SMALL_CHANNELS = {
    {false, "IDX", 0, 0, 1.0f, 1, "?", -22, 0},       {true, "DATA16", 4, 10000, 0.75f, 1, "ABS", -4, 0},
    {true, "DATA16", 8, 10000, 0.75f, 3, "DIF", -16, 0}, {true, "DATA16", 12, 100000, 0.5f, 6, "TRG", 20, 2},
    {false, "RMS", 16, 0, 1.0f, 1, "?", -22, 0},      {false, "RMS", 24, 0, 1.0f, 3, "?", -22, 0},
    {false, "RMS", 32, 0, 1.0f, 6, "?", -22, 2},
};

int32_t I32(std::vector<uint8_t> const &b, size_t at) {
  int32_t v;
  std::memcpy(&v, &b[at], 4);
  return v;
}

std::string Text(std::vector<uint8_t> const &b, size_t at, size_t n) {
  std::string s(reinterpret_cast<char const *>(&b[at]), n);
  return s.substr(0, s.find('\0'));
}

} // namespace

TEST(Veld200Bits, TheFileOfAConfigurationPartByPart) {
  InTempFolder project;
  BoxRecorder boxes;
  Veld200Config c = Small();
  Veld200BitsResult r = ExportVeld200Bits(c, JString(L"temp\\veld200_config.bit"));
  ASSERT_TRUE(r.stored);
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0, r.left_out);
  EXPECT_EQ("Saved bits to temp\\veld200_config.bit", Narrow(r.message));
  std::vector<uint8_t> bytes = ReadFileBytes(project.file(L"temp\\veld200_config.bit"));
  ASSERT_EQ(74956u, bytes.size());

  std::vector<uint8_t> image(bytes.begin() + 1024, bytes.begin() + 7168);
  EXPECT_EQ("", fx::ImageDifferences(SmallImage().get(), image));
  std::vector<uint8_t> table(bytes.begin() + 7168, bytes.begin() + 9408);
  EXPECT_EQ(HexDump(SmallRefNull().get()), HexDump(table));

  // The channel table, entry by entry and field by field.
  EXPECT_EQ(0, I32(bytes, 9408));
  EXPECT_EQ(7, I32(bytes, 9412));
  EXPECT_EQ(2000, I32(bytes, 9416));
  for (size_t i = 0; i < SMALL_CHANNELS.size(); ++i) {
    fx::BitsChannel const &e = SMALL_CHANNELS[i];
    size_t at = 9420 + 128 * i;
    float gain;
    std::memcpy(&gain, &bytes[at + 20], 4);
    EXPECT_EQ(e.data ? 1 : 0, I32(bytes, at)) << i;
    EXPECT_EQ(e.type, Text(bytes, at + 4, 8)) << i;
    EXPECT_EQ(e.offset, I32(bytes, at + 12)) << i;
    EXPECT_EQ(e.freq, I32(bytes, at + 16)) << i;
    EXPECT_EQ(e.drive_gain, gain) << i;
    EXPECT_EQ(e.test_coil, I32(bytes, at + 24)) << i;
    EXPECT_EQ(e.mode, Text(bytes, at + 28, 8)) << i;
    EXPECT_EQ(e.gain_db, I32(bytes, at + 36)) << i;
    EXPECT_EQ(e.slot, I32(bytes, at + 40)) << i;
  }
  // And the whole file against its writer: the head and every zero between.
  EXPECT_EQ(HexDump(fx::BitsFile(SmallImage().get(), SmallRefNull().get(), 7, 2000, SMALL_CHANNELS).get()),
            HexDump(bytes));
  EXPECT_EQ(Narrow(Small().name), Narrow(c.name)) << "the configuration is left as it was";
  EXPECT_TRUE(c.time_ok);
}

TEST(Veld200Bits, AnEmptyConfigurationFillsTheSameSize) {
  InTempFolder project;
  Veld200Config c;
  c.sample_rate = 0;
  ASSERT_TRUE(ExportVeld200Bits(c, JString(L"empty.bit")).stored);
  fx::Image image;
  EXPECT_EQ(HexDump(fx::BitsFile(image.core("option_mask", 4).get(), fx::RefNull().get(), 0, 0, {}).get()),
            HexDump(ReadFileBytes(project.file(L"empty.bit"))));
}

TEST(Veld200Bits, TheChannelTableHoldsTheFirst512Channels) {
  InTempFolder project;
  Veld200Config c;
  c.use_index_chan = c.use_rms_chans = c.use_gain_chans = c.use_status_chans = true;
  for (Veld200Slot &s : c.slots)
    for (int j = 0; j < NUM_VELD_SLICE; ++j) {
      s.slices[j].freq = 100000.0 * (j + 1);
      for (bool &on : s.slices[j].coil_on) on = true;
    }
  Veld200BitsResult r = ExportVeld200Bits(c, JString(L"full.bit"));
  ASSERT_TRUE(r.stored);
  // 1 index, 512 data, 128 RMS, 128 gain and 16 status channels.
  EXPECT_EQ(785 - 512, r.left_out);
  EXPECT_EQ("Saved bits to full.bit (273 channels left out: the file holds the first 512)", Narrow(r.message));
  std::vector<uint8_t> bytes = ReadFileBytes(project.file(L"full.bit"));
  ASSERT_EQ(74956u, bytes.size());
  EXPECT_EQ(512, I32(bytes, 9412));
  size_t last = 9420 + 128 * 511;
  EXPECT_EQ("DATA16", Text(bytes, last + 4, 8)) << "the 511th data channel is the last entry";
  EXPECT_EQ(4 + 4 * 510, I32(bytes, last + 12));
  EXPECT_EQ(7, I32(bytes, last + 24)); // data channel 510: slot 16, slice 4, coil 7
  EXPECT_EQ(15, I32(bytes, last + 40));
}

TEST(Veld200Bits, AFailedExportShowsTheBox) {
  BoxRecorder boxes;
  Veld200BitsResult r = ExportVeld200Bits(Small(), JString(FullDiskFile().c_str()));
  EXPECT_FALSE(r.stored);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Tolvaran (16-1022)", boxes.lastTitle());
  EXPECT_EQ(0u, boxes.lastText().find("Could not export bits.")) << boxes.lastText();
}
