// The Anser CSV export: the columns of data lines and text lines, the SG number
// read from the file name, free texts that hold commas or line breaks, and the
// whole file of a data set on the demo cal, byte for byte.
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include <basislib/ansercsv.h>
#include <gtest/gtest.h>
#include <regex>

using namespace editorfixture;

namespace {

// A data line from its 31 columns, each followed by a comma.
std::string DataLine(std::vector<std::string> const &columns) {
  // The trailing comma is part of the format: 31 columns give "D," and 31 more commas, and an
  // empty column still leaves its comma, so later columns keep their place.
  std::string line = "D,";
  for (std::string const &c : columns) line += c + ",";
  return line + "\n";
}

// The columns of an entry that sets none of the optional ones.
std::vector<std::string> Columns(std::string sg, std::string row, std::string col) {
  // An index here is the column's place in the heading line of head() after its leading "L,": 0 is
  // SG, 18 TYP, 19 IDX and 30 the "^" at the end. Entries without a file name get SG "0".
  std::vector<std::string> c(31);
  c[0] = sg;
  c[1] = row;
  c[2] = col;
  c[18] = "PRI";
  c[19] = "0";
  c[30] = "U";
  return c;
}

} // namespace

// The folder and the first three characters of the name are skipped, then up to three digits are
// read. "0007_012..." leaves "7" before the underscore, and "abc1234" stops at 123. A name that is
// too short, or has no digit in fourth place, gives 0.
TEST(AnserCSV, TheSteamGeneratorNumberFromTheFileName) {
  struct Case {
    char const *fileName;
    int sg;
  } const cases[] = {
      {"ecdata\\000001.CAL\\0007_012_034_000.DAT", 7},
      {"abc123def.DAT", 123},
      {"abc1234.DAT", 123},
      {"ab.DAT", 0},
      {"abc", 0},
      {"abcX12.DAT", 0},
      {"", 0},
  };
  for (Case const &c : cases) EXPECT_EQ(c.sg, AnserCSVSteamGen(JString(c.fileName))) << c.fileName;
}

TEST(AnserCSV, ColumnsOfEachKindOfEntry) {
  // The code NDD itself is not written: IND (5) stays empty, while volts and angle still fill
  // columns 3 and 4.
  ReportEntry ndd = Call(1, 1, 1, "NDD");
  ndd.meas.volts = 1.5;
  ndd.meas.angle = 30;
  ndd.fileNum = 0;
  std::vector<std::string> nddColumns = Columns("0", "1", "1");
  nddColumns[3] = "1.50";
  nddColumns[4] = "30";

  // With both ends set, column 8 takes the from location's name and 9 and 10 the two offsets;
  // neither "02H" nor "AV1" appears. The location still supplies its point, 400, for column 24.
  ReportEntry fromTo = Call(12, 2, 5, "WAR", 22);
  fromTo.fileName = "ecdata\\000001.CAL\\0012_002_005_000.DAT";
  fromTo.fromLoc = TubeLoc("01H", 1.0f);
  fromTo.toLoc = TubeLoc("02H", -2.5f);
  fromTo.loc = TubeLoc("AV1", 0.25f);
  fromTo.loc.point = 400;
  fromTo.meas.type_name = "Vpp";
  // Negative volts leave column 3 empty.
  fromTo.meas.volts = -2;
  fromTo.meas.addBall(10, 0, 3);
  // A ball of -1 is written as an empty column but keeps its place, so 30 lands in column 27 and
  // not in 26.
  fromTo.meas.addBall(-1, 0, 3);
  fromTo.meas.addBall(30, 0, 3);
  // Direction 1 turns the last column from "U" into "P".
  fromTo.pusherDir = 1;
  std::vector<std::string> fromToColumns = Columns("2", "2", "5"); // "0012_...": after "001", "2" before the "_"
  fromToColumns[5] = "WAR";
  fromToColumns[6] = "22";
  fromToColumns[8] = "01H";
  fromToColumns[9] = "1.00";
  fromToColumns[10] = "-2.50";
  fromToColumns[18] = "PRI";
  fromToColumns[19] = "12";
  fromToColumns[23] = "Vpp";
  fromToColumns[24] = "400";
  fromToColumns[25] = "10";
  fromToColumns[27] = "30";
  fromToColumns[30] = "P";

  // Without a from location the to location is ignored, and loc fills columns 8 and 9 instead. Its
  // point was never set, so column 24 shows -1; entries here with no location at all leave that
  // column empty.
  ReportEntry toOnly = Call(3, 3, 10, "DNT");
  toOnly.toLoc = TubeLoc("02H", 2.0f);
  toOnly.loc = TubeLoc("AV1", 0.25f);
  toOnly.begTest = TubeLoc("TEH", -1.5f);
  // An offset of 0 is left blank: END_OFF (14) stays empty although EEX (12) names TEC, while -1.5
  // at the other end is written as "-1.50".
  toOnly.endTest = TubeLoc("TEC", 0);
  std::vector<std::string> toOnlyColumns = Columns("0", "3", "10");
  toOnlyColumns[5] = "DNT";
  toOnlyColumns[8] = "AV1";
  toOnlyColumns[9] = "0.25";
  toOnlyColumns[11] = "TEH";
  toOnlyColumns[12] = "TEC";
  toOnlyColumns[13] = "-1.50";
  toOnlyColumns[18] = "PRI";
  toOnlyColumns[19] = "3";
  toOnlyColumns[24] = "-1";

  // A comma or line break inside a text would shift the columns or split the line, so each such
  // character becomes one space. "\r\n" therefore gives two spaces and "A\nL" gives one.
  ReportEntry free = Call(4, 1, 2, "V,X");
  free.util1 = "A,B";
  free.util2 = "line\r\nbreak";
  free.chan = "1,2";
  free.analyst.id = "A\nL";
  free.operType = "P,R";
  free.begTest = TubeLoc("T,H", 0);
  std::vector<std::string> freeColumns = Columns("0", "1", "2");
  freeColumns[5] = "V X";
  freeColumns[7] = "1 2";
  freeColumns[11] = "T H";
  freeColumns[15] = "A B";
  freeColumns[16] = "line  break";
  freeColumns[17] = "A L";
  freeColumns[18] = "P R";
  freeColumns[19] = "4";

  ReportEntry text = TextLine("REEL, 1 \xE9");
  // Index 8 is the \xE9, after the eight characters of "REEL, 1 ". The export writes only the low
  // byte of a header character, so 0x01E9 comes out as 0xE9. A text line also keeps its comma, as
  // it has no columns to protect.
  text.header[8].ch = 0x01E9;

  struct Case {
    char const *what;
    ReportEntry entry;
    std::string line;
  } const cases[] = {
      {"NDD", ndd, DataLine(nddColumns)},
      {"from and to", fromTo, DataLine(fromToColumns)},
      {"to without from", toOnly, DataLine(toOnlyColumns)},
      {"free texts", free, DataLine(freeColumns)},
      {"text line", text, "L REEL, 1 \xE9\n"},
  };
  for (Case const &c : cases) EXPECT_EQ(c.line, AnserCSVLine(c.entry)) << c.what;
}

namespace {

class AnserCSVFile : public ::testing::Test {
protected:
  WithDataSets sets;
  BoxRecorder boxes;
  TempDir tmp;
  DataSet *ds = nullptr;
  void SetUp() override {
    ds = Dset[0];
    ds->name = "PRI";
    ASSERT_TRUE(OpenDemoCal(*ds));
    ASSERT_TRUE(ds->readFile(3, DataSet::READ_NO_HISTORY));
    // Emptied last, after the cal and the file are read, so that a test exports only the entries
    // it adds.
    ds->report.clearEntries(false);
  }
  std::string head() {
    // The cal times are formatted from the open cal, not written as literals. The eight lines
    // built here and the two time lines that written() removes make up the ten head lines.
    JString begin = ds->cal.getBeginCalTime().to_string("%m/%d/%y %H%M");
    JString end = ds->cal.getEndCalTime().to_string("%m/%d/%y %H%M");
    return "L,SG,ROW,COL,VOLTS,DEG,IND,PCT,CHN,FL1,+111111,+222222,BEX,EEX,BEG_OFF,END_OFF,UTIL_1,UTIL_2,ANLYST,TYP,"
           "IDX,CRKLN,CRKWD,ARC,M_T,CUR_LOC,FUZZY_1,FUZZY_2,FUZZY_3,FUZZY_4,I,^,\n"
           "#Cal: 1\n#Leg: OUTLET\n#Vid: ALL\n#Beg_cal: " +
           Narrow(begin) + "\n#End_cal: " + Narrow(end) + "\n#Probe: DEMO-720\n#Probe_sn: P-0042\n";
  }
  // The file with its two lines of the current time checked and taken out.
  std::string written(std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    // The time of saving differs with each run, so only its format can be checked. The two lines
    // must stand next to each other, in this order, to be found.
    std::regex now("#Last_mod: \\d\\d/\\d\\d/\\d\\d \\d{4}\n#Saved_time: \\d\\d/\\d\\d/\\d\\d \\d{4}\n");
    std::smatch m;
    // The returned message can't equal an expected file, so the caller's comparison fails and
    // prints the whole text.
    if (!std::regex_search(text, m, now)) return "no time lines in:\n" + text;
    return m.prefix().str() + m.suffix().str();
  }
};

} // namespace

TEST_F(AnserCSVFile, AnEmptyReportGivesTheTenHeadLines) {
  std::wstring path = tmp.file(L"TOLVARAN.PRI.CSV");
  EXPECT_TRUE(StoreAnserCSV(JString(path.c_str()), ds));
  EXPECT_EQ(head(), written(path));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(AnserCSVFile, TheDemoCalsEntriesByteForByte) {
  ds->report.addEntry(TextLine("DEMO CAL 1"));
  ReportEntry ndd = Call(1, 1, 1, "NDD");
  // The SG column comes from this name, "0001_" giving 1, while IDX comes from the file number.
  ndd.fileName = "ecdata\\000001.CAL\\0001_001_001_000.DAT";
  ndd.setFlag(ReportEntry::NDD_FLAG);
  ndd.begTest = TubeLoc("TEH", 0);
  ndd.endTest = TubeLoc("TEC", 0);
  ndd.analyst.id = "AA1";
  ds->report.addEntry(ndd);
  ReportEntry call = Call(3, 2, 5, "VOL", 38);
  call.fileName = "ecdata\\000001.CAL\\0003_002_005_000.DAT";
  call.chan = "1";
  call.loc = TubeLoc("02H", 0.5f);
  call.loc.point = 3615;
  call.meas.type_name = "Vpp";
  call.meas.volts = 1.85;
  call.meas.angle = 60;
  // The comma becomes a space beside the one already there, hence the two spaces in "near  AVB"
  // below.
  call.util1 = "near, AVB";
  ds->report.addEntry(call);
  std::wstring path = tmp.file(L"REPORT.PRI.CSV");
  ASSERT_TRUE(StoreAnserCSV(JString(path.c_str()), ds));
  std::string expected = head() + "L DEMO CAL 1\n" +
                         "D,1,1,1,,,,,,,,,TEH,TEC,,,,,AA1,PRI,1,,,,,,,,,,,U,\n" +
                         "D,3,2,5,1.85,60,VOL,38,1,02H,0.50,,,,,,near  AVB,,,PRI,3,,,,Vpp,3615,,,,,,U,\n";
  EXPECT_EQ(expected, written(path));
}

TEST_F(AnserCSVFile, AFailedExportSaysSoAndNamesTheFile) {
  std::wstring folder = tmp.file(L"taken.CSV");
  // The folder holds the name, so the file can't be created there and the export has to fail.
  CreateDirectoryW(folder.c_str(), nullptr); // a folder where the file should go
  EXPECT_FALSE(StoreAnserCSV(JString(folder.c_str()), ds));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find(Narrow(folder))) << boxes.lastText();
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1178)")) << boxes.lastTitle();
}
