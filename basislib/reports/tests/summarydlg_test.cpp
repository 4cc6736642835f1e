// What the cal summary dialog computes without a window: the disk text, the
// tester configuration table's cells and shading, and the update of a
// header's data channels from a data set's raw channels.
#include <basislib/summarydlg.h>
#include <sampleio/datatree.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

TEST(SummaryDisk, OnlyANumberAboveZeroAndTheLetterAOrBChangeTheDisk) {
  struct Case {
    wchar_t const *text;
    bool taken;
    int disk, letter;
  } const cases[] = {{L"12B", true, 12, 1}, {L"7A", true, 7, 0},   {L"3C", false, 5, 1}, {L"0A", false, 5, 1},
                     {L"A12", false, 5, 1}, {L"12", false, 5, 1},  {L"", false, 5, 1},   {L"-2A", false, 5, 1},
                     {L"9a", false, 5, 1}};
  for (Case const &c : cases) {
    // A rejected text must leave both outputs as they were, so they start at values the checks can
    // recognise: "3C" has a valid number but still ends with disk 5, not 3.
    int disk = 5, letter = 1;
    EXPECT_EQ(c.taken, ParseDiskText(JString(c.text), disk, letter)) << Narrow(c.text);
    EXPECT_EQ(c.disk, disk) << Narrow(c.text);
    EXPECT_EQ(c.letter, letter) << Narrow(c.text);
  }
}

namespace {
// The encoder channel gets a frequency, span, Y factor and rotation too, so its blank cells in the
// table test come from its type and not from missing values.
TolvaranHeader TwoChannels() {
  TolvaranHeader h;
  h.num_chan = 2;
  ChannelInfo &data = h.chan[0];
  data.type = CHAN_DATA16;
  data.index = 2;
  data.freq = 400000;
  data.span = 496; // shown as 20
  data.y_factor = 1.5;
  data.rot = 45;
  data.tester_coil = 3;
  data.coil_mode = COIL_DIF;
  data.slot = 1;
  ChannelInfo &enc = h.chan[1];
  enc.type = CHAN_ENC;
  enc.index = 0;
  enc.freq = 1000;
  enc.span = 496;
  enc.y_factor = 2;
  enc.rot = 90;
  enc.tester_coil = 1;
  enc.coil_mode = COIL_ABS;
  return h;
}
} // namespace

TEST(SummaryChannelTable, DataChannelsShowTheirSettingsOthersOnlyTheirPlace) {
  TolvaranHeader h = TwoChannels();
  std::vector<std::string> data, other;
  for (int col = 0; col < SC_NUM_COLUMN; ++col) {
    data.push_back(Narrow(SummaryChanCell(h, 0, col)));
    other.push_back(Narrow(SummaryChanCell(h, 1, col)));
  }
  // Channel, index and slot count from 0 in the header but from 1 in the table: index 2 shows as 3
  // and slot 1 as 2. The tester coil is shown as stored.
  std::vector<std::string> dataRow = {"  1", Narrow(ChanTypeName(CHAN_DATA16)), "   3", Narrow(FormatFreq(400000)),
                                      " 20", "1.50", " 45\xB0", " 3 DIF", "  2"};
  std::vector<std::string> otherRow = {"  2", Narrow(ChanTypeName(CHAN_ENC)), "   1", "", "", "", "", " 1 ABS", "  1"};
  EXPECT_EQ(dataRow, data);
  EXPECT_EQ(otherRow, other);
  EXPECT_FALSE(SummaryChanShaded(h, 0, SC_FREQ));
  EXPECT_TRUE(SummaryChanShaded(h, 1, SC_FREQ));
  EXPECT_FALSE(SummaryChanShaded(h, 1, SC_IDX));
  // Changed only after both rows were compared, since dataRow expects the factor 1.5.
  h.chan[0].y_factor = 1;
  EXPECT_EQ("", Narrow(SummaryChanCell(h, 0, SC_YFAC))) << "a Y factor of 1 is not shown";
}

TEST(SummaryChannelTable, UpdatingTakesTheRawChannelsInTurnForTheDataChannels) {
  TolvaranHeader h = TwoChannels();
  h.num_chan = 3;
  // The copy puts the encoder between two data channels that share index 2, so neither position
  // nor index can pair them with the raw channels; only their order among data channels can.
  h.chan[2] = h.chan[0];
  DataSet ds;
  ds.header.num_data_chan = 2;
  ds.chans.clear();
  for (int i = 0; i < 2; ++i) {
    Channel &c = ds.chans.add(Channel(JString(L"RAW")));
    c.span = 100 + i;
    c.y_factor = 1.25 + i;
    c.rotation = 10 + i;
  }
  UpdateTesterConfig(h, ds);
  EXPECT_EQ(100, h.chan[0].span);
  EXPECT_EQ(1.25, h.chan[0].y_factor);
  EXPECT_EQ(10, h.chan[0].rot);
  EXPECT_EQ(496, h.chan[1].span) << "the encoder channel is no data channel";
  // Header channel 2 is the second data channel, so it takes raw channel 1: span 100 + 1 and
  // rotation 10 + 1.
  EXPECT_EQ(101, h.chan[2].span);
  EXPECT_EQ(11, h.chan[2].rot);
}
