/*
 * Pins down the names and texts that other code and existing folders depend on: calibration
 * folders, data file names, channel and coil texts, and the cleaning of typed names. Most cases
 * sit in small tables of input and expected text, compared as narrow strings. The one test that
 * touches the disk works in a temporary folder.
 */
#include <gtest/gtest.h>
#include <sampleio/datatree.h>
#include <sampleio/tolvaranheader.h>
#include <testsupport/paths.h>

namespace {
// Narrow strings let the test framework compare contents and print both sides when they differ.
std::string Text(JString const &s) { return static_cast<char const *>(s); }
std::string Text(wchar_t const *s) { return Text(JString(s)); }
} // namespace

TEST(DataTree, CalFolderNames) {
  // Six digits is a minimum width: 7 is padded to 000007, while 1234567 keeps its seven digits.
  struct Case {
    char const *root;
    int cal;
    char const *name;
  } cases[] = {{"C:\\ecdata\\", 7, "C:\\ecdata\\000007.CAL\\"},
               {"C:\\ecdata\\", 1234567, "C:\\ecdata\\1234567.CAL\\"},
               {"", 0, "000000.CAL\\"},
               {"D:\\data\\", 12, "D:\\data\\000012.CAL\\"}};
  for (auto const &c : cases) EXPECT_EQ(Text(MakeCalDirName(JString(c.root), c.cal)), c.name);
}

TEST(DataTree, FileNamesOfOneTubePass) {
  JString root("D:\\data\\");
  EXPECT_EQ(Text(MakeDataFileName(root, 12, 3, 45, 67, 0)), "D:\\data\\000012.CAL\\0003_045_067_000.DAT");
  // The entry is padded to four digits and the other numbers to three, but longer ones are not
  // cut, as 12345 and 1000 show.
  EXPECT_EQ(Text(MakeDataFileName(root, 12, 12345, 1, 2, 3)), "D:\\data\\000012.CAL\\12345_001_002_003.DAT");
  EXPECT_EQ(Text(MakeDataFileName(root, 1, 0, 1000, 2, 3)), "D:\\data\\000001.CAL\\0000_1000_002_003.DAT");
  EXPECT_EQ(Text(MakeTubeFileName(root, 12, 3, 45, 67, 0, MESSAGE_FILE_EXT)),
            "D:\\data\\000012.CAL\\0003_045_067_000.MSG");
  EXPECT_EQ(Text(MakeTubeFileName(root, 12, 3, 45, 67, 0, END_OF_DATA_EXT)),
            "D:\\data\\000012.CAL\\0003_045_067_000.EOD");
}

TEST(DataTree, HeaderNamesItsFileFromItsOwnFields) {
  TolvaranHeader h;
  h.cal_num = 12;
  h.entry_number = 3;
  h.row = 45;
  h.col = 67;
  h.sec = 0;
  h.setFileName(JString("D:\\data\\"));
  EXPECT_EQ(Text(h.file_name), "D:\\data\\000012.CAL\\0003_045_067_000.DAT");
}

TEST(DataTree, CalExistsWhenItsFolderDoes) {
  TempDir tmp;
  JString root(tmp.path().c_str());
  // The root must end in a separator, because the folder name is appended directly to it.
  root += L'\\';
  TolvaranHeader h;
  h.cal_num = 4;
  EXPECT_FALSE(DoesCalExist(root, h));
  CreateDirectoryW((tmp.path() + L"\\000004.CAL").c_str(), nullptr);
  EXPECT_TRUE(DoesCalExist(root, h));
  h.cal_num = 5;
  EXPECT_FALSE(DoesCalExist(root, h));
}

TEST(DataTree, ChannelAndCoilTexts) {
  char const *types[] = {"IDX", "TIME", "DATA16", "DATA32", "RMS", "GAIN", "ENC", "STAT", "INPUT", "OVER", "FLAGS"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(Text(ChanTypeName(i)), types[i]);
  EXPECT_EQ(Text(ChanTypeName(11)), "???");
  EXPECT_EQ(Text(ChanTypeName(-1)), "???");

  struct Case {
    int mode;
    char const *text;
  } modes[] = {{0, "?"}, {1, "ABS"}, {2, "DIF"}, {3, "TRG"}, {4, "?"}, {-1, "?"}};
  for (auto const &c : modes) EXPECT_EQ(Text(GetCoilModeText(c.mode)), c.text);

  ChannelInfo chan;
  chan.coil_mode = COIL_DIF;
  EXPECT_EQ(Text(chan.getCoilText()), "DIF");
}

// Letters come out as capitals; spaces, tabs, accented letters and the punctuation tried here
// vanish, while the underscore and tilde stay. Input with nothing valid gives an empty text.
TEST(DataTree, TypedNamesAreCleaned) {
  struct Case {
    JString (*clean)(JString const &);
    JString in;
    char const *out;
  } cases[] = {{MakeValidSiteCode, JString("north fork/2"), "NORTHFORK2"},
               {MakeValidCompName, JString("SG-A, hot"), "SG-AHOT"},
               {MakeValidModelName, JString("a\\b.c<d>e\"f:g|h'i"), "ABCDEFGHI"},
               {MakeValidSiteCode, JString("/. ,"), ""},
               {MakeValidCompName, JString(L"r\u00e9sum\u00e9_1~"), "RSUM_1~"},
               {MakeValidModelName, JString(L"tab\there"), "TABHERE"}};
  for (auto const &c : cases) EXPECT_EQ(Text(c.clean(c.in)), c.out) << Text(c.in);

  EXPECT_EQ(Text(MakeValidOutageName(JString("2r-15 (spring)"))), "2R15SPRING");
  EXPECT_EQ(Text(MakeValidOutageName(JString(L"x\u00ff1"))), "X1");
  EXPECT_EQ(Text(MakeValidOutageName(JString("--"))), "");
}

TEST(DataTree, DataFileType) { EXPECT_EQ(Text(TolvaranHeader::data_file_type), "EC Data File"); }
