// The set-up dialog's "ALL" table without a window: its cells, the fixed
// balance set by coil from a click, the BAL title, and the filter-coefficient listing.
#include "../../datamodel/tests/basistest.h"
#include <basislib/dataset.h>
#include <basislib/setupdlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {

// Channels of test coils 1, 2, 1, 2 and probe coils 1, 1, 2, 2.
void Channels(DataSet &ds) {
  // The data set may already have channels, and the tests count on exactly four.
  ds.chans.clear();
  for (int i = 0; i < 4; ++i) {
    Channel c(JString(L"RAW"));
    // The test coil alternates and the probe coil changes after two channels, so each pair of
    // coils occurs once: i = 2 gives test coil 1 and probe coil 2. A click on one kind of coil
    // thus picks other channels than a click on the other.
    c.test_coil = i % 2 + 1;
    c.probe_coil = i / 2 + 1;
    c.span = 496;
    c.rotation = 45;
    ds.chans.add(c);
  }
}

std::vector<bool> Flags(DataSet const &ds) {
  std::vector<bool> f;
  for (int i = 0; i < ds.numChan(); ++i) f.push_back(ds.chans[i].fixed_bal);
  return f;
}

} // namespace

TEST(SetupTable, Cells) {
  DataSet ds;
  Channels(ds);
  ds.chans[1].y_factor = 1.5;
  ds.chans[1].fixed_bal = true;
  // Channel 0 keeps its default y factor and shows nothing, while 1.5 is shown as 1.50. Row 4 is
  // past the last channel and gives an empty text.
  struct Case {
    int row, column;
    char const *text;
  } cases[] = {{0, SETUP_CHAN, "  1"},      {0, SETUP_SPAN, "20"},       {0, SETUP_YFAC, ""},
               {1, SETUP_YFAC, "1.50"},     {0, SETUP_TEST_COIL, "  1"}, {3, SETUP_PROBE_COIL, "  2"},
               {0, SETUP_BAL, ""},          {1, SETUP_BAL, "SAV"},       {4, SETUP_CHAN, ""}};
  for (auto const &c : cases) EXPECT_EQ(c.text, Narrow(GetSetupCell(ds, c.row, c.column))) << c.row << "," << c.column;
  EXPECT_EQ(" 45\xB0", Narrow(GetSetupCell(ds, 0, SETUP_ROT)));
}

TEST(SetupTable, FixedBalanceByCoil) {
  DataSet ds;
  Channels(ds);
  // The clicked channel's flag is turned round, and the result goes to all channels with the same
  // coil. Channel 0 was off, so channels 0 and 2 go on.
  EXPECT_TRUE(SetupCellPress(ds, 0, SETUP_TEST_COIL));
  EXPECT_EQ((std::vector<bool>{true, false, true, false}), Flags(ds)) << "every channel of test coil 1";
  // Channel 2 is on by now, so probe coil 2 goes off: channel 2 changes and channel 3 was off
  // already.
  EXPECT_TRUE(SetupCellPress(ds, 2, SETUP_PROBE_COIL));
  EXPECT_EQ((std::vector<bool>{true, false, false, false}), Flags(ds)) << "probe coil 2 takes the opposite of channel 3's";
  // A click on BAL concerns its own channel and no other, whatever coils they share.
  EXPECT_TRUE(SetupCellPress(ds, 1, SETUP_BAL));
  EXPECT_EQ((std::vector<bool>{true, true, false, false}), Flags(ds));
  EXPECT_FALSE(SetupCellPress(ds, 1, SETUP_SPAN));
  SetupBalTitlePress(ds);
  EXPECT_EQ((std::vector<bool>{false, false, false, false}), Flags(ds)) << "the opposite of the first channel's";
  SetupBalTitlePress(ds);
  EXPECT_EQ((std::vector<bool>{true, true, true, true}), Flags(ds));
}

TEST(SetupTable, FilterCoefficientListing) {
  WithDataSets sets;
  TempDir tmp;
  DataSet &ds = *Dset[0];
  Channels(ds);
  // Done after the channels were replaced and before the listing asks for their labels.
  DataSet::RebindTypes();
  WriteFilterCoeff(ds, tmp.jfile(L"filter_coeff.txt"));
  std::vector<uint8_t> b = ReadFileBytes(tmp.file(L"filter_coeff.txt"));
  std::string text;
  // Carriage returns are dropped so that the texts below can be written with plain line ends.
  for (uint8_t c : b)
    if (c != '\r') text += static_cast<char>(c);
  // The listing must begin with its title, and channels are numbered from 1.
  EXPECT_EQ(0u, text.find("Filter Coeff\n1 " + Narrow(ds.chans[0].getChanLabel(CHAN_NAME_SHORT)) + "\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\n4 " + Narrow(ds.chans[3].getChanLabel(CHAN_NAME_SHORT)) + "\n")) << text;
}
