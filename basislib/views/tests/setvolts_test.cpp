// The volts setting without its dialog: the option file byte for byte, the
// number taken from the prompt's text, and what applying does to the channels.
#include "setvoltsbytes.h"
#include <basislib/dataset.h>
#include <basislib/setvolts.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>

using namespace setvoltsbytes;

namespace {

// Channels of coils 1, 1, 2, 2 with the given measured amplitudes and 0.5 V per unit.
void MakeChannels(DataSet &ds, std::vector<int> const &amplitudes) {
  // Clearing first makes the channel indexes start at 0, whatever the data set held before.
  ds.chans.clear();
  int coils[] = {1, 1, 2, 2};
  for (size_t i = 0; i < amplitudes.size(); ++i) {
    // c refers to the channel inside the list and is used only until the next add.
    Channel &c = ds.chans.add(Channel(L"RAW"));
    c.number = static_cast<int>(i);
    c.probe_coil = coils[i % 4];
    c.volts_per_unit = 0.5;
    // An amplitude of 0 stands for a channel without a measurement, so meas keeps its initial
    // state.
    if (amplitudes[i]) {
      c.meas = Meas(JString(L"Vpp"));
      c.meas.amplitude = amplitudes[i];
    }
  }
}

std::vector<double> Conversions(DataSet const &ds) {
  std::vector<double> v;
  for (int i = 0; i < ds.numChan(); ++i) v.push_back(ds.chans[i].volts_per_unit);
  return v;
}
} // namespace

TEST(SetVoltsOptions, AMissingFileGivesSameRatioAllChannelsAndFourVolts) {
  InTempFolder project;
  BoxRecorder boxes;
  SetVoltsOptions o;
  // A missing file is an ordinary first start: load returns false, shows no box and leaves the
  // defaults in place.
  EXPECT_FALSE(o.load());
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ("config\\system\\set_volts.opt", Narrow(o.getFileName()));
  EXPECT_EQ("Set Volts Options", Narrow(o.getTypeName()));
  EXPECT_EQ(SAME_RATIO, o.propagate);
  EXPECT_EQ(ALL_CHANNELS, o.which_chans);
  EXPECT_EQ(4.0f, o.volts);
}

TEST(SetVoltsOptions, StoresItsThreeFieldsByteForByteAndReadsThemBack) {
  InTempFolder project;
  SetVoltsOptions o;
  o.propagate = SAME_VOLTS;
  o.which_chans = THIS_COIL;
  o.volts = 1000.5f;
  ASSERT_TRUE(o.store());
  // The plain numbers 0 and 1 pin the stored values of SAME_VOLTS and THIS_COIL; renumbering the
  // choices would change the meaning of existing files.
  EXPECT_EQ(HexDump(SetVoltsFile({0, 1, 1000.5f}).get()),
            HexDump(ReadFileBytes(project.file(L"config\\system\\set_volts.opt"))));
  SetVoltsOptions back;
  ASSERT_TRUE(back.load());
  EXPECT_EQ(SAME_VOLTS, back.propagate);
  EXPECT_EQ(THIS_COIL, back.which_chans);
  EXPECT_EQ(1000.5f, back.volts);
}

TEST(SetVoltsOptions, AFileCutShortChangesNothing) {
  InTempFolder project;
  std::vector<uint8_t> bytes = SetVoltsFile({0, 0, 7.0f}).get();
  // Cuts the four-byte volts in half. Both choices before it are complete and differ from the
  // defaults, so the checks below show that load does not keep a partly read set.
  bytes.resize(bytes.size() - 2);
  WriteFileBytes(project.place(L"config\\system\\set_volts.opt"), bytes);
  BoxRecorder boxes;
  SetVoltsOptions o;
  EXPECT_FALSE(o.load());
  // Unlike a missing file, a damaged one is reported to the user.
  EXPECT_EQ("Tolvaran (01-1013)", boxes.lastTitle());
  EXPECT_EQ(SAME_RATIO, o.propagate);
  EXPECT_EQ(ALL_CHANNELS, o.which_chans);
  EXPECT_EQ(4.0f, o.volts);
}

// Leading blanks are skipped and text after the number is ignored, so "  12.5 V" gives 12.5. Text
// without a number gives 0, and so do "inf" and "nan", which the C library's strtod would accept.
// A null pointer also gives 0.
TEST(SetVolts, TheNumberAtTheStartOfTheText) {
  struct Case {
    wchar_t const *text;
    double volts;
  } cases[] = {{L"4", 4},      {L"  12.5 V", 12.5}, {L"-3", -3},   {L".25", 0.25}, {L"1e3", 1000},
               {L"volts", 0},  {L"", 0},            {L"inf", 0},   {L"nan", 0},    {L"+.", 0},
               {L"0.001", 0.001}};
  for (auto const &c : cases) EXPECT_EQ(c.volts, LeadingNumber(c.text)) << Narrow(c.text);
  EXPECT_EQ(0, LeadingNumber(nullptr));
}

// Channel 0 is measured (amplitude 200); channels of coil 1 are 0 and 1, of coil 2 are 2 and 3.
TEST(SetVolts, ApplyingFollowsTheChoices) {
  struct Case {
    char const *what;
    int propagate, which;
    // Zero is handled before the range and the choices, so it resets all channels even with
    // THIS_CHANNEL. Otherwise the value must be above 0.001 and at most 1000.
    double volts;
    std::vector<int> amplitudes;
    SetVoltsOutcome outcome;
    // With SAME_RATIO the chosen channels share one factor from the channel passed in: 10 / 200 =
    // 0.05. With SAME_VOLTS each measured channel gets its own: amplitude 40 gives 10 / 40 = 0.25
    // and 50 gives 0.2, while an amplitude of 0 leaves 0.5. If the channel passed in has no
    // amplitude, nothing changes, even when others have one.
    std::vector<double> conversions;
  } cases[] = {
      {"0 resets every channel", SAME_VOLTS, THIS_CHANNEL, 0, {200, 0, 50, 0}, VOLTS_RESET_ALL, {0.01, 0.01, 0.01, 0.01}},
      {"0.001 is too little", SAME_RATIO, ALL_CHANNELS, 0.001, {200, 0, 50, 0}, VOLTS_OUT_OF_RANGE, {0.5, 0.5, 0.5, 0.5}},
      {"1000.5 is too much", SAME_RATIO, ALL_CHANNELS, 1000.5, {200, 0, 50, 0}, VOLTS_OUT_OF_RANGE, {0.5, 0.5, 0.5, 0.5}},
      {"a negative value", SAME_RATIO, ALL_CHANNELS, -2, {200, 0, 50, 0}, VOLTS_OUT_OF_RANGE, {0.5, 0.5, 0.5, 0.5}},
      {"1000 is taken", SAME_RATIO, THIS_CHANNEL, 1000, {200, 0, 50, 0}, VOLTS_SET, {5, 0.5, 0.5, 0.5}},
      {"same ratio, this coil", SAME_RATIO, THIS_COIL, 10, {200, 0, 50, 0}, VOLTS_SET, {0.05, 0.05, 0.5, 0.5}},
      {"same ratio, all channels", SAME_RATIO, ALL_CHANNELS, 10, {200, 0, 50, 0}, VOLTS_SET, {0.05, 0.05, 0.05, 0.05}},
      {"same volts, this coil", SAME_VOLTS, THIS_COIL, 10, {200, 40, 50, 0}, VOLTS_SET, {0.05, 0.25, 0.5, 0.5}},
      {"same volts, measured ones only", SAME_VOLTS, ALL_CHANNELS, 10, {200, 0, 50, 0}, VOLTS_SET, {0.05, 0.5, 0.2, 0.5}},
      {"no amplitude: nothing", SAME_RATIO, ALL_CHANNELS, 10, {0, 100, 50, 0}, VOLTS_NO_AMPLITUDE, {0.5, 0.5, 0.5, 0.5}},
  };
  for (auto const &c : cases) {
    // A new data set for each case keeps one case's conversions out of the next.
    DataSet ds(0);
    MakeChannels(ds, c.amplitudes);
    EXPECT_EQ(c.outcome, ApplyVolts(ds, ds.chans[0], c.propagate, c.which, c.volts)) << c.what;
    std::vector<double> got = Conversions(ds);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(c.conversions.size(), got.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(c.conversions[i], got[i]) << c.what << " channel " << i;
  }
}

// A channel with a measurement reads the entered volts afterwards.
TEST(SetVolts, SameVoltsMakesEachMeasuredChannelOfTheCoilReadTheEnteredVolts) {
  DataSet ds(0);
  MakeChannels(ds, {300, 120, 0, 0});
  ASSERT_EQ(VOLTS_SET, ApplyVolts(ds, ds.chans[0], SAME_VOLTS, THIS_COIL, 6.5));
  // Channels 0 and 1 share coil 1. Their factors differ, 6.5 / 300 and 6.5 / 120, but amplitude
  // times factor comes back to 6.5 for both.
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(6.5, ds.chans[i].meas.amplitude * ds.chans[i].volts_per_unit) << i;
}
