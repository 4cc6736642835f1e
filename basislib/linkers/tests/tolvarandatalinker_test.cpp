// The native data linker: the four forms of cal folder names, cal folders
// found on disk, the files of a cal by their names, raw data headers and
// operator messages.
#include "../../datamodel/tests/basistest.h"
#include "../../datamodel/tests/datafilebytes.h"
#include <basislib/datalinker.h>
#include <basislib/tolvarandatalinker.h>
#include <gtest/gtest.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>

namespace {

// The linker is looked up by name and dereferenced at once, so it must be registered under exactly
// this name before a test calls here.
DataLinker &Native() { return *DataLinker::GetLinker(L"Tolvaran"); }

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t const *>(s)); }

} // namespace

// The depth limits which folders above the cal may be used: the same DATA_S1_2005_SGA_1 parent
// supplies site, outage, component and leg at depth 1 but is ignored at depth 0. The cal number
// comes from the leading digits, so 12abc gives 12 and cal9 gives 0. A leg that no folder supplies
// is -1.
TEST(NativeCalFolders, TheFourFormsOfFolderNames) {
  struct Case {
    wchar_t const *path;
    int depth;
    bool accepted;
    char const *site, *outage, *comp;
    int cal, leg;
  } cases[] = {
      // A: a numbered folder directly in the data folder.
      {L"ecdata\\000123.CAL", 0, true, "", "", "", 123, -1},
      {L"c:\\ecdata\\000123.CAL", 0, true, "", "", "", 123, -1},
      {L"ecdata\\12abc.CAL", 0, true, "", "", "", 12, -1},
      // B: the parent names site, outage, component and leg.
      {L"ecdata\\DATA_S1_2005_SGA_1\\000007.CAL", 1, true, "S1", "2005", "SGA", 7, 1},
      {L"DATA_S1_2005_SGA_1\\000007.CAL", 0, true, "", "", "", 7, -1}, // A comes first
      // C: the folder's own name carries everything; the parent's leg stays
      // only when the parent gave all four fields.
      {L"x\\KT1.1203.5.SGB.X.42", 0, true, "KT1", "1203", "SGB", 42, -1},
      {L"ecdata\\DATA_S1_2005_SGA_2\\KT1.77.5.SGB.X.42", 1, true, "KT1", "77", "SGB", 42, 2},
      {L"ecdata\\DATA_S1_2005_2\\KT1.77.5.SGB.X.42", 1, true, "KT1", "77", "SGB", 42, -1},
      // D: site, component and outage from the folders above.
      {L"c:\\plants\\S1\\SGA\\2005\\000007.CAL", 3, true, "S1", "2005", "SGA", 7, -1},
      {L"r\\a\\b\\DATA_S1_2005_SGA_0\\cal9.CAL", 1, true, "a", "DATA_S1_2005_SGA_0", "b", 0, 0},
      {L"r\\a\\b\\c\\17.CAL", 3, true, "a", "c", "b", 17, -1},
      // None fits.
      {L"ecdata\\sub\\foo.CAL", 1, false, "", "", "", 0, 0},
      {L"ecdata\\sub\\000007.CAL", 2, false, "", "", "", 0, 0},
      {L"x\\KT1.1203.5.SGB.42", 0, false, "", "", "", 0, 0},
  };
  for (auto const &c : cases) {
    CalInfo info;
    bool accepted = ParseNativeCalFolder(JString(c.path), c.depth, info);
    std::string what = Narrow(c.path);
    // Acceptance is asserted first because the fields of a refused folder have no defined
    // expectation. The zeros and empty strings in those rows are fillers that are never compared.
    ASSERT_EQ(c.accepted, accepted) << what;
    if (!accepted) continue;
    EXPECT_EQ(c.site, Text(info.site.site_code)) << what;
    EXPECT_EQ(c.outage, Text(info.outage)) << what;
    EXPECT_EQ(c.comp, Text(info.site.comp_name)) << what;
    EXPECT_EQ(c.cal, info.cal_num) << what;
    EXPECT_EQ(c.leg, info.leg) << what;
  }
}

// The search takes folders with either case of the extension and goes down until it finds cals.
// The nested tree needs both a parent that names everything and a chain of site, component and
// outage folders, found in one call.
TEST(NativeCalFolders, FoundOnDiskInPathOrder) {
  TempDir plain, nested;
  datafile::MakeFolders(plain.file(L"000123.CAL"));
  datafile::MakeFolders(plain.file(L"000045.cal"));
  WriteFileBytes(plain.file(L"000099.CAL"), {1}); // a file, never a cal
  datafile::MakeFolders(plain.file(L"000123.CAL\\000001.CAL")); // below a folder with finds: not searched
  CalList a = Native().findCals(JString(plain.path().c_str()));
  ASSERT_EQ(2, a.numCal());
  EXPECT_EQ(45, a[0].cal_num) << "sorted by path, ignoring case";
  EXPECT_EQ(123, a[1].cal_num);
  EXPECT_EQ(Narrow(plain.file(L"000123.CAL")), Text(a[1].getDirName()));
  EXPECT_EQ(JString(L"c:\\ecdata\\"), a.root) << "the linker leaves the root";

  // DATA_S1_2005_SGA_1 sorts before S1, so cal 7 comes first and cal 9 second. The leg of cal 7 is
  // the last part of its parent's name.
  datafile::MakeFolders(nested.file(L"DATA_S1_2005_SGA_1\\000007.CAL"));
  datafile::MakeFolders(nested.file(L"S1\\SGA\\2005\\000009.CAL"));
  CalList b = Native().findCals(JString(nested.path().c_str()));
  ASSERT_EQ(2, b.numCal());
  EXPECT_EQ(7, b[0].cal_num);
  EXPECT_EQ("S1", Text(b[0].site.site_code));
  EXPECT_EQ(1, b[0].leg);
  EXPECT_EQ(9, b[1].cal_num);
  EXPECT_EQ("2005", Text(b[1].outage));
  EXPECT_EQ("SGA", Text(b[1].site.comp_name));

  // A folder that does not exist gives an empty list.
  EXPECT_EQ(0, Native().findCals(JString(plain.file(L"missing").c_str())).numCal());
}

// A name needs four numbers, for file, row, column and section, and one of three extensions in any
// case. The extension selects the entry type: 0003_000_000_000.Eod is an end-of-data entry with
// file number 3. Three numbers, another extension or no extension at all are refused.
TEST(NativeCalFiles, EntriesByTheirNames) {
  struct Case {
    wchar_t const *name;
    bool accepted;
    int type, file, row, col, sec;
  } cases[] = {
      {L"0001_012_034_001.DAT", true, CAL_ENTRY_DATA, 1, 12, 34, 1},
      {L"0001_012_034_001.dat", true, CAL_ENTRY_DATA, 1, 12, 34, 1},
      {L"0002_000_000_000.MSG", true, CAL_ENTRY_MESSAGE, 2, 0, 0, 0},
      {L"0003_000_000_000.Eod", true, CAL_ENTRY_EOD, 3, 0, 0, 0},
      {L"0004_999_999_000.DAT", true, CAL_ENTRY_DATA, 4, 999, 999, 0},
      {L"0001_012_034.DAT", false, 0, 0, 0, 0, 0},
      {L"0001_012_034_001.TXT", false, 0, 0, 0, 0, 0},
      {L"ACQ.SUM", false, 0, 0, 0, 0, 0},
      {L"0001_012_034_001", false, 0, 0, 0, 0, 0},
  };
  for (auto const &c : cases) {
    CalEntry e;
    std::string what = Narrow(c.name);
    ASSERT_EQ(c.accepted, ParseNativeFileName(JString(c.name), e)) << what;
    if (!c.accepted) continue;
    EXPECT_EQ(c.type, e.type) << what;
    EXPECT_EQ(c.file, e.file_num) << what;
    EXPECT_EQ(c.row, e.row) << what;
    EXPECT_EQ(c.col, e.col) << what;
    EXPECT_EQ(c.sec, e.sec) << what;
  }
}

// Entries are placed at the index of their file number, not in the order found. The highest
// accepted number is 9, so the cal has ten entries, and the unused places 4 to 8 are filled with
// CAL_ENTRY_NONE. The refused names leave nothing behind: 0004_012_034_001.TXT does not claim
// place 4.
TEST(NativeCalFiles, ScanningACalFolder) {
  TempDir tmp;
  std::vector<uint8_t> body(100, 7);
  for (wchar_t const *name : {L"0000_000_000_000.MSG", L"0001_012_034_001.DAT", L"0002_999_999_000.dat",
                              L"0003_000_000_000.EOD", L"0001_012_034.DAT", L"0004_012_034_001.TXT", L"ACQ.SUM"})
    WriteFileBytes(tmp.file(name), body);
  datafile::MakeFolders(tmp.file(L"0009_001_001_001.DAT")); // a folder by that name is no file of the cal, yet
  Cal cal;
  cal.dir_name = tmp.path().c_str();
  Native().scanCal(cal);
  ASSERT_EQ(10, cal.numEntry());
  EXPECT_EQ(CAL_ENTRY_MESSAGE, cal[0].type);
  EXPECT_EQ(CAL_ENTRY_DATA, cal[1].type);
  EXPECT_EQ(12, cal[1].row);
  // The size is that of the file on disk, here the 100 bytes of the body. The scan accepts a body
  // that is no real data file, so it does not depend on the content.
  EXPECT_EQ(100u, cal[1].size);
  EXPECT_EQ(Narrow(tmp.file(L"0001_012_034_001.DAT")), Text(cal[1].file_name));
  // Row and column 999 mark a standard, as the name 0002_999_999_000.dat gives them.
  EXPECT_TRUE(cal[2].isStd());
  EXPECT_EQ(CAL_ENTRY_EOD, cal[3].type);
  for (int i = 4; i < 9; ++i) EXPECT_EQ(CAL_ENTRY_NONE, cal[i].type) << i;
  EXPECT_EQ(CAL_ENTRY_DATA, cal[9].type) << "the linker classifies by name only";
}

// Since a file number is also an index, one stray name could otherwise stretch the cal to more
// than a hundred thousand places. Such a file is left out with a line in the message area, and the
// scan itself still returns normally.
TEST(NativeCalFiles, FileNumbersBeyondTheLimitAreRefused) {
  // The recorder is created before the scan so that it is in place when the refusal is reported.
  MessageAreaLines area;
  TempDir tmp;
  WriteFileBytes(tmp.file(L"100001_001_001_001.DAT"), {1});
  Cal cal;
  cal.dir_name = tmp.path().c_str();
  Native().scanCal(cal);
  EXPECT_EQ(0, cal.numEntry());
  ASSERT_EQ(1u, area.lines.size());
  EXPECT_EQ(L"Cannot add entry for file_num=100001.", area.lines[0].second);
}

// The fixture header sets no channel count. The two channels in the list must come back as
// num_chan 2, with the second channel's frequency intact.
TEST(NativeFiles, HeadersOfDataFiles) {
  TempDir tmp;
  fixture::Header h;
  h.num_sample = 12;
  h.bytes_per_sample = 8;
  h.row = 12;
  h.config_name = L"TWO-FREQ";
  h.chans = {datafile::Info(datafile::DATA16, 0, 0, 400000), datafile::Info(datafile::DATA16, 1, 4, 100000)};
  fixture::DataFile(h).saveTo(tmp.file(L"a.DAT"));
  JFile f;
  f.open(tmp.file(L"a.DAT").c_str(), L"rb");
  TolvaranHeader read;
  Native().readHeader(f, read);
  EXPECT_EQ(12u, read.num_sample);
  EXPECT_EQ(2u, read.num_chan);
  EXPECT_EQ(100000u, read.chan[1].freq);
  EXPECT_EQ("TWO-FREQ", Text(read.config_name));

  // The extension says data file but the content is a message. The reader has to go by the type
  // named inside the file, and it reports a mismatch by throwing.
  datafile::MessageFile(L"probe changed").saveTo(tmp.file(L"b.DAT"));
  JFile g;
  g.open(tmp.file(L"b.DAT").c_str(), L"rb");
  try {
    Native().readHeader(g, read);
    // Reached only if no exception came. FAIL then ends the test at once.
    FAIL() << "a message file is no data file";
  } catch (TavikException &e) {
    EXPECT_EQ("Not a \"EC Data File\" file.", Text(e.text));
  }
}

TEST(NativeFiles, OperatorMessages) {
  TempDir tmp;
  datafile::MessageFile(L"Probe changed\nat tube 12 34").saveTo(tmp.file(L"0002_000_000_000.MSG"));
  BoxRecorder boxes;
  EXPECT_EQ("Probe changed\nat tube 12 34", Text(Native().readMessage(tmp.jfile(L"0002_000_000_000.MSG"))));
  EXPECT_EQ(0u, boxes.count());
  fixture::DataFile(fixture::Header()).saveTo(tmp.file(L"0003_000_000_000.MSG"));
  EXPECT_EQ("???", Text(Native().readMessage(tmp.jfile(L"0003_000_000_000.MSG"))));
  ASSERT_EQ(1u, boxes.count());
  // A find result of 0 means that the box text begins with these words. More text may follow.
  EXPECT_EQ(0u, boxes.lastText().find("Could not read Tolvaran message.\n\nNot a \"Data Message\" file."))
      << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1153)"));
}
