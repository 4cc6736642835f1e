// History: the "*.hst" file byte for byte and read back, the reader chosen by
// the folder, the ZEZA and RezivIdudo imports on the layouts' examples, what
// counts as history for a tube, the automatic check with its dialog, and the
// history options.
#include "../../datamodel/tests/basistest.h"
#include "historybytes.h"
#include <basislib/history.h>
#include <basislib/historydlg.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>
#include <string>
#include <vector>

using namespace historybytes;

namespace {

// Gives the text as a std::wstring, so that EXPECT_EQ compares characters and not pointers.
std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s)); }

// The file side of one sample entry; `FullEntry` is the same entry in memory. Tests store one and
// compare with the other, so a value changed here has to be changed there too.
EntryRec FullRecord() {
  EntryRec e;
  e.cal = 12;
  e.leg = 0;
  e.row = 5;
  e.col = 12;
  e.sec = 2;
  e.chan = L"M1";
  e.volts = 0.85f;
  e.phase = 110;
  e.pcnt = 35;
  e.defect = L"DNT";
  // The -1 and 0.0 are the parts of a stored location that `TubeLoc("02H", 1.5f)` fills in by
  // itself, so they must match its defaults.
  e.loc = {L"02H", 1.5f, -1, 0.0f};
  e.toLoc = {L"02H", 3.0f, -1, 0.0f};
  e.begTest = L"TEH";
  e.endTest = L"TEC";
  e.analyst = L"AL";
  e.oper = L"OP";
  e.outage = L"2019 FALL";
  e.probeModel = L"A-720";
  e.probeSize = 720;
  e.time = 1570000000;
  e.tubeSeq = 3;
  e.outageSeq = 1;
  return e;
}

// Memory side of `FullRecord`, field for field. Some names differ between the two, such as `cal`
// and `cal_num` or `time` and `entry_time`.
HistoryEntry FullEntry() {
  HistoryEntry e;
  e.cal_num = 12;
  e.leg = 0;
  e.row = 5;
  e.col = 12;
  e.sec = 2;
  e.chan = L"M1";
  e.volts = 0.85f;
  e.phase = 110;
  e.pcnt = 35;
  e.defect = L"DNT";
  e.loc = TubeLoc("02H", 1.5f);
  e.to_loc = TubeLoc("02H", 3.0f);
  e.beg_test = L"TEH";
  e.end_test = L"TEC";
  e.analyst_id = L"AL";
  e.oper_id = L"OP";
  e.outage = L"2019 FALL";
  e.probe_model = L"A-720";
  e.probe_size = 720;
  e.entry_time = 1570000000;
  e.tube_seq = 3;
  e.outage_seq = 1;
  return e;
}

// Local calendar date of a time.
std::vector<int> Date(JDateTime const &t) {
  // `splitDate` fills month, day, year; the result is turned round to year, month, day, as the
  // expectations are written.
  int m, d, y;
  t.splitDate(&m, &d, &y);
  return {y, m, d};
}

// Each test gets a new instance, and with it an empty history, its own temporary folder and a box
// count starting at 0.
class HistoryTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
  History h;
  // Writes the bytes below the temporary folder and returns the full path. The name may carry one
  // folder, because `loadHistory` picks its reader by it. `CreateDirectoryW` makes a single level;
  // for a bare name the folder is already there and the failed call does not matter.
  JString saved(ByteWriter const &w, std::wstring const &name) {
    std::wstring path = tmp.file(name);
    size_t slash = path.rfind(L'\\');
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
    w.saveTo(path);
    return JString(path.c_str());
  }
  JString zeza(std::vector<std::string> const &lines) { return saved(TextFile(lines), L"ZEZA\\h.txt"); }
};

} // namespace

// This holds as long as no test leaves its mark on the globals, which is why the tests below that
// use `Hist` and `HistOpt` change them through `ScopedValue`.
TEST(HistoryGlobals, EmptyWithTheirFileNames) {
  EXPECT_EQ(L"Tolvaran History", W(Hist.fileType));
  EXPECT_EQ(0, Hist.numEntry());
  EXPECT_TRUE(Hist.fileName.isNull());
  EXPECT_EQ(L"config\\analysis\\history.opt", W(HistOpt.getFileName()));
  EXPECT_EQ(L"History Options", W(HistOpt.getTypeName()));
}

TEST_F(HistoryTest, StoredByteForByteWithItsRelativeName) {
  h.entries.add(FullEntry());
  h.entries.add(HistoryEntry());
  // The time is set to 0 because the default record it is compared with holds 0, whatever time a
  // fresh entry starts with.
  h.entries[1].entry_time = 0;
  // The path is relative, so the file lands under the working folder and not in `tmp`. That is why
  // the tree is removed by hand at the end.
  ASSERT_TRUE(h.store(JString(L"history\\Tolvaran\\test_store.hst")));
  EXPECT_EQ(L"history\\Tolvaran\\test_store.hst", W(h.fileName));
  EXPECT_EQ(HistoryFile({FullRecord(), EntryRec()}).get(), ReadFileBytes(L"history\\Tolvaran\\test_store.hst"));
  RemoveTree(L"history");
}

TEST_F(HistoryTest, ReadBackWhateverTheVersionsSay) {
  // The record says version 7 and the file version 3, yet both are read in the one known layout. A
  // check on either number would make this load fail.
  EntryRec odd = FullRecord();
  odd.version = 7;
  History read;
  ASSERT_TRUE(read.load(saved(HistoryFile({odd, EntryRec()}, 3), L"h.hst")));
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(2, read.numEntry());
  HistoryEntry const &e = read.entries[0];
  EXPECT_EQ(12, e.cal_num);
  EXPECT_EQ(12, e.col);
  EXPECT_EQ(2, e.sec);
  EXPECT_EQ(L"M1", W(e.chan));
  EXPECT_EQ(0.85f, e.volts);
  EXPECT_TRUE(e.to_loc == FullEntry().to_loc);
  EXPECT_EQ(L"2019 FALL", W(e.outage));
  EXPECT_EQ(1570000000, e.entry_time.getSeconds());
  EXPECT_EQ(1, e.outage_seq);
  EXPECT_TRUE(read.fileName.isNull()) << "loading names nothing";
}

TEST_F(HistoryTest, AFailedLoadSaysSoAndKeepsTheEntries) {
  h.entries.add(FullEntry());
  // Three bytes are missing from the second record, so the first reads in full before the failure.
  // Entries therefore may be taken over only once the whole file has been read.
  std::vector<uint8_t> cut = HistoryFile({FullRecord(), FullRecord()}).get();
  cut.resize(cut.size() - 3);
  ByteWriter w;
  w.bytes(cut);
  // A well-formed header with another type name, so this file is refused for what it is and not
  // for damage.
  ByteWriter wrong;
  wrong.fileHeader(L"Tolvaran Report", 1, 0).i32(1).i32(0);
  // A cut file, a file of another type and a missing file must end alike: false, one box with the
  // same opening and code, and the single entry kept.
  for (JString const &file : {saved(w, L"cut.hst"), saved(wrong, L"wrong.hst"), tmp.jfile(L"missing.hst")}) {
    boxes.clear();
    EXPECT_FALSE(h.load(file));
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(0u, boxes.lastText().find("Could not load history file.\n\n"));
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1061)"));
    ASSERT_EQ(1, h.numEntry());
    EXPECT_EQ(12, h.entries[0].col);
  }
}

TEST_F(HistoryTest, AFailedStoreSaysSo) {
  // An ordinary file called "plain" takes the place of the folder in the path, so nothing can be
  // created below it and the store fails on any machine.
  ByteWriter blocker;
  blocker.u8(1);
  blocker.saveTo(tmp.file(L"plain"));
  EXPECT_FALSE(h.store(JString((tmp.file(L"plain") + L"\\h.hst").c_str())));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not store history file."));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1062)"));
}

TEST_F(HistoryTest, TheFolderChoosesTheReader) {
  ByteWriter native = HistoryFile({FullRecord()});
  ByteWriter text = TextFile({"#FORMAT: ROW,TUBE", "7,8"});
  // `format` is the folder's name as spelled in the path, while the choice of reader ignores case.
  // The comma text read as RezivIdudo still gives an entry, but its fixed columns find no numbers,
  // hence column 0. A `col` of -1 is not compared.
  struct Case {
    wchar_t const *file;
    ByteWriter const *bytes;
    bool loaded;
    wchar_t const *format;
    int col;
  } cases[] = {
      {L"Tolvaran\\a.hst", &native, true, L"Tolvaran", 12},
      {L"tolvaran\\a.hst", &native, true, L"tolvaran", 12},
      {L"zeza\\a.txt", &text, true, L"zeza", 8},
      {L"RezivIdudo\\a.txt", &text, true, L"RezivIdudo", 0},
      {L"Other\\a.hst", &native, false, L"Other", -1},
  };
  for (auto const &c : cases) {
    History one;
    JString path = saved(*c.bytes, c.file);
    // For an unknown folder the load is refused although the bytes are good, and `format` and
    // `fileName` are set all the same.
    EXPECT_EQ(c.loaded, one.loadHistory(path)) << Narrow(c.file);
    EXPECT_EQ(c.format, W(one.format)) << Narrow(c.file);
    EXPECT_EQ(W(path), W(one.fileName)) << "outside the project the path stays whole";
    if (c.col >= 0 && one.numEntry()) {
      EXPECT_EQ(c.col, one.entries[0].col) << Narrow(c.file);
    }
    EXPECT_EQ(c.loaded, one.numEntry() > 0) << Narrow(c.file);
  }
  // A file directly in the project folder is the system's own.
  HistoryFile({FullRecord()}).saveTo(L"test_here.hst");
  // There is no folder to choose by here, so the native reader is used and the format becomes
  // "Tolvaran". The name stays relative because the file lies inside the project.
  History here;
  EXPECT_TRUE(here.loadHistory(JString(L"test_here.hst")));
  EXPECT_EQ(L"Tolvaran", W(here.format));
  EXPECT_EQ(L"test_here.hst", W(here.fileName));
  DeleteFileW(L"test_here.hst");
}

TEST_F(HistoryTest, ZEZAFieldsByName) {
  // The comment, the blank line and the format line make no entries, so four data lines give four.
  // The blanks around the format line do not hinder it, and the unknown name OTHER is passed over.
  ASSERT_TRUE(h.loadZEZAFile(zeza({
      "# a comment",
      "",
      "  #FORMAT: ROW,TUBE,VOLTS,DEG,PCT,CHN,LEG,EXT,CAL,DATE,LOC,ELEV_FROM,ELEV_TO,PROBE,NAME,OTHER  ",
      "5,12,0.85,110,NDD,M1,C,TEHTEC,1234,10-2003,02H,1.5,3.25,A-720,AL,x",
      "6,13,1.5,45.9,35.7,M2,O,TEH,12",
      "7,14,,,,,X,,123",
      "8,15,,,,,,,,,,,",
  })));
  EXPECT_EQ(0u, boxes.count());
  ASSERT_EQ(4, h.numEntry());
  HistoryEntry const &a = h.entries[0];
  EXPECT_EQ(5, a.row);
  EXPECT_EQ(12, a.col);
  EXPECT_EQ(0.85f, a.volts);
  EXPECT_EQ(110, a.phase);
  // PCT is tried as a number first. "NDD" gives 0 and so becomes the defect code, while "35.7" in
  // the next line gives 35 and no code.
  EXPECT_EQ(0, a.pcnt);
  EXPECT_EQ(L"NDD", W(a.defect)) << "a percentage of 0 keeps the text as the code";
  EXPECT_FALSE(a.isHistory(5, 12, 0)) << "NDD without a percentage is no history";
  EXPECT_EQ(L"M1", W(a.chan));
  // LEG "C" gives 0, and so does "O" in the next line. EXT packs both tests into one text:
  // "TEHTEC" splits after three characters into TEH and TEC, and a bare "TEH" gives the begin test
  // alone.
  EXPECT_EQ(0, a.leg);
  EXPECT_EQ(L"TEH", W(a.beg_test));
  EXPECT_EQ(L"TEC", W(a.end_test));
  EXPECT_EQ(234, a.cal_num) << "the last three digits";
  // The file gives month and year, so the day becomes the first: "10-2003" is 1 October 2003.
  EXPECT_EQ((std::vector<int>{2003, 10, 1}), Date(a.entry_time));
  // One LOC column serves both ends: its landmark goes into `loc` and `to_loc`, and ELEV_FROM and
  // ELEV_TO supply the two offsets.
  EXPECT_EQ(L"02H", W(a.loc.landmark));
  EXPECT_EQ(1.5f, a.loc.offset);
  EXPECT_EQ(L"02H", W(a.to_loc.landmark));
  EXPECT_EQ(3.25f, a.to_loc.offset);
  EXPECT_EQ(L"A-720", W(a.probe_model));
  EXPECT_EQ(L"AL", W(a.analyst_id));

  // This line stops after CAL. The fields it lacks are not an error and leave their defaults, so
  // `to_loc` stays invalid.
  HistoryEntry const &b = h.entries[1];
  EXPECT_EQ(45, b.phase) << "truncated";
  EXPECT_EQ(35, b.pcnt);
  EXPECT_TRUE(b.defect.isNull());
  EXPECT_EQ(0, b.leg);
  EXPECT_EQ(L"TEH", W(b.beg_test));
  EXPECT_TRUE(b.end_test.isNull());
  EXPECT_EQ(0, b.cal_num) << "two characters leave the cal";
  EXPECT_FALSE(b.to_loc.isValid());

  EXPECT_EQ(1, h.entries[2].leg) << "any other text is the inlet";
  EXPECT_EQ(123, h.entries[2].cal_num);
  EXPECT_EQ(1, h.entries[3].leg) << "an empty field too";
}

TEST_F(HistoryTest, ZEZAFormatLinesReplaceOneAnother) {
  // Each format line applies to the data lines after it, until the next one. In "TUBE,,ROW" the
  // empty name takes up no field, so "3,4" gives column 3 and row 4.
  ASSERT_TRUE(h.loadZEZAFile(zeza({"3,4", "#FORMAT: TUBE,,ROW", "3,4", "#FORMAT: row,tube, col", "1,2,9"})));
  ASSERT_EQ(3, h.numEntry());
  EXPECT_EQ(0, h.entries[0].row) << "before any format line every field is ignored";
  EXPECT_EQ(0, h.entries[0].col);
  EXPECT_EQ(3, h.entries[1].col) << "empty names between commas are skipped";
  EXPECT_EQ(4, h.entries[1].row);
  EXPECT_EQ(1, h.entries[2].row) << "names are upper-cased";
  EXPECT_EQ(2, h.entries[2].col) << "\" COL\" keeps its blank and names nothing";
}

TEST_F(HistoryTest, ZEZATooManyNamesUsesThirty) {
  std::string format = "#FORMAT: ";
  std::string data;
  // Each value equals its place in the line, so the row tells which field was used: ROW is the
  // 30th name and gets 30. Were the 31st name counted, the column would be 31.
  for (int i = 0; i < 31; ++i) {
    format += i == 29 ? "ROW," : i == 30 ? "TUBE," : "X,";
    data += std::to_string(i + 1) + ",";
  }
  // Too many names bring up a box but do not refuse the file: the load succeeds with the first
  // thirty.
  ASSERT_TRUE(h.loadZEZAFile(zeza({format, data})));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("ZEZA FORMAT line has too many fields.\n" + format, boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1063)"));
  ASSERT_EQ(1, h.numEntry());
  EXPECT_EQ(30, h.entries[0].row);
  EXPECT_EQ(0, h.entries[0].col) << "the 31st name is not used";
}

// A format line holds at most 999 characters: what lies beyond is cut, never
// copied past its buffer; a line beyond the toolkit's line buffer refuses the file.
TEST_F(HistoryTest, ZEZALongLinesAreCutOrRefused) {
  // Builds thirty names with ROW as the last, its W at the given index. The prefix and 29 names of
  // 33 X's with their commas make 995 characters; Y's added to the first name shift the end, one
  // for index 998 and two for 999.
  auto formatEndingAt = [](size_t lastRowChar) {
    std::string format = "#FORMAT: ";
    for (int i = 0; i < 29; ++i) format += std::string(33, 'X') + ",";
    format.insert(9, std::string(lastRowChar - 2 - format.size(), 'Y'));
    return format + "ROW";
  };
  // 29 commas leave 29 fields empty and put the 7 into the 30th, the one named ROW.
  std::string data(29, ',');
  data += "7";
  // With its last character at index 998 the line is 999 long and just fits. One more character
  // and the W is cut off; "RO" names no field and the row stays 0. The count of 1 both times shows
  // that a load replaces the earlier entries.
  for (size_t last : {998u, 999u}) {
    std::string format = formatEndingAt(last);
    ASSERT_EQ(last + 1, format.size());
    ASSERT_TRUE(h.loadZEZAFile(zeza({format, data})));
    ASSERT_EQ(1, h.numEntry());
    EXPECT_EQ(last == 998 ? 7 : 0, h.entries[0].row) << "format line of " << format.size() << " characters";
  }
  // Adds to the entry left by the last load, so 2 is the count the refused file has to leave.
  h.entries.add(FullEntry());
  // The first two lines are good and the third is too long. The whole file is refused, and the
  // entry from its second line must not appear.
  EXPECT_FALSE(h.loadZEZAFile(zeza({"#FORMAT: ROW", "1", std::string(1100, '2')})));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load ZEZA history.\n\n"));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1064)"));
  EXPECT_EQ(2, h.numEntry()) << "a refused file leaves the entries";
  boxes.clear();
  EXPECT_FALSE(h.loadZEZAFile(tmp.jfile(L"ZEZA\\missing.txt")));
  EXPECT_EQ(1u, boxes.count());
}

TEST_F(HistoryTest, RezivIdudoColumns) {
  // Each pair is a column and the text placed there. The blanks around the texts are deliberate:
  // numbers must read in spite of them, and codes, landmarks and names must come out trimmed.
  std::string full = STLine({{1, "2003/10/15"},
                             {13, "   412"},
                             {20, " C"},
                             {23, "   12"},
                             {28, "   34"},
                             {38, " P1 "},
                             {43, "    1.25"},
                             {53, "  77"},
                             {58, "  40"},
                             {63, " DNT "},
                             {68, " 03C "},
                             {73, "    -0.75"},
                             {83, "     2.5"},
                             {93, " TEC "},
                             {106, " 07H "},
                             {124, " JONES  "},
                             {133, "0.7209"},
                             {140, " A-720"}});
  // Lines starting with '+' or '|' are table frame and give no entry. A blank line is not skipped
  // but gives an empty one, so these seven lines make four entries.
  ASSERT_TRUE(h.loadSTFile(saved(TextFile({"+-----+------+", "| DATE | CAL |", full, "", STLine({{2, "1999/2/3"}, {133, "0.720"}}), "  1999/2/3", "|x"}),
                                 L"RezivIdudo\\h.txt")));
  ASSERT_EQ(4, h.numEntry());
  HistoryEntry const &e = h.entries[0];
  EXPECT_EQ((std::vector<int>{2003, 10, 15}), Date(e.entry_time));
  EXPECT_EQ(412, e.cal_num);
  EXPECT_EQ(0, e.leg);
  EXPECT_EQ(12, e.row);
  EXPECT_EQ(34, e.col);
  EXPECT_EQ(L"P1", W(e.chan));
  EXPECT_EQ(1.25f, e.volts);
  EXPECT_EQ(77, e.phase);
  EXPECT_EQ(40, e.pcnt);
  EXPECT_EQ(L"DNT", W(e.defect));
  EXPECT_EQ(L"03C", W(e.loc.landmark));
  EXPECT_EQ(-0.75f, e.loc.offset);
  // As in the other import, the one landmark column serves both ends, each with its own offset.
  EXPECT_EQ(L"03C", W(e.to_loc.landmark));
  EXPECT_EQ(2.5f, e.to_loc.offset);
  EXPECT_EQ(L"TEC", W(e.beg_test));
  EXPECT_EQ(L"07H", W(e.end_test));
  EXPECT_EQ(L"JONES", W(e.analyst_id));
  // 0.7209 times 1000 is 720.9, cut to 720. Since 0.720 has no exact binary form, cutting the bare
  // product could give 719, which the third entry guards against.
  EXPECT_EQ(720, e.probe_size) << "thousandths, truncated";
  EXPECT_EQ(L"A-720", W(e.probe_model));

  HistoryEntry const &empty = h.entries[1];
  EXPECT_EQ(0, empty.row);
  EXPECT_EQ(0, empty.col);
  // Just as in the ZEZA import, a missing leg letter counts as 1, while "C" in the full line gives
  // 0.
  EXPECT_EQ(1, empty.leg);
  EXPECT_FALSE(empty.to_loc.isValid());
  EXPECT_EQ((std::vector<int>{1999, 2, 3}), Date(h.entries[2].entry_time));
  EXPECT_EQ(720, h.entries[2].probe_size) << "0.720 is 720 thousandths, not 719";
  EXPECT_TRUE(h.entries[3].chan.isNull()) << "a short line gives empty texts";
  EXPECT_EQ(0, h.entries[3].probe_size);

  boxes.clear();
  EXPECT_FALSE(h.loadSTFile(tmp.jfile(L"RezivIdudo\\missing.txt")));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not load RezivIdudo history.\n\n"));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1065)"));
  EXPECT_EQ(4, h.numEntry());
}

TEST_F(HistoryTest, WhatCountsAsHistoryOfATube) {
  // Sets just the fields that decide whether an entry counts: tube, section, percentage and code.
  auto entry = [](short row, short col, short sec, int pcnt, wchar_t const *code) {
    HistoryEntry e;
    e.row = row;
    e.col = col;
    e.sec = sec;
    e.pcnt = pcnt;
    e.defect = code;
    return e;
  };
  // NDD with 0 percent does not count, but NDD with 20 percent does, and so does DNT without any.
  // The last entry has row and column swapped, which would show up a mix-up of the two.
  h.entries.add(entry(5, 12, 3, 0, L"NDD"));
  h.entries.add(entry(5, 12, 3, 20, L"NDD"));
  h.entries.add(entry(5, 12, 3, 0, L"DNT"));
  h.entries.add(entry(5, 12, 1, 0, L"DNT"));
  h.entries.add(entry(12, 5, 3, 30, L"DNT"));
  ASSERT_FALSE(SG.hasSecs());
  EXPECT_EQ(3, h.getCount(5, 12, 0)) << "without sections any section counts";
  {
    // A section name makes the component one with sections, until the end of this block. Now the
    // section has to match: 3 finds two entries, 1 finds one, and 0 finds none, so 0 is no
    // wildcard.
    ScopedValue<JString> sections(SG.sec_name, JString(L"SEC"));
    EXPECT_EQ(2, h.getCount(5, 12, 3));
    EXPECT_EQ(1, h.getCount(5, 12, 1));
    EXPECT_FALSE(h.hasHistory(5, 12, 0));
  }
  // The sections are off again here, so asking for section 7 finds the entry of section 3.
  EXPECT_TRUE(h.hasHistory(12, 5, 7));
  EXPECT_FALSE(h.hasHistory(6, 12, 0));
}

namespace {
std::vector<int> dialogs; // the data sets the history dialog was opened for
// Stands in for the dialog: it notes the number of the data set, so the test can count openings
// and nothing waits for a user.
void RecordDialog(DataSet *ds, void *) { dialogs.push_back(ds->dset); }
} // namespace

TEST_F(HistoryTest, TheCheckAfterAFileOpensTheDialogForATubeWithHistory) {
  WithDataSets sets;
  SetHistoryDialogHook(&RecordDialog, nullptr);
  dialogs.clear();
  // These guards put the globals back when the test ends, also when it ends early. Clearing
  // `Hist.fileName` matters most, because a name already set would keep the file from being
  // loaded.
  ScopedValue<bool> use(Optn.useHistory, false);
  ScopedValue<JString> name(Hist.fileName, JString());
  ScopedValue<JArray<HistoryEntry>> entries(Hist.entries, JArray<HistoryEntry>());
  ScopedValue<JString> file(HistOpt.historyFile, JString());
  CreateDirectoryW(L"history", nullptr);
  CreateDirectoryW(L"history\\Tolvaran", nullptr);
  HistoryFile({FullRecord()}).saveTo(L"history\\Tolvaran\\auto.hst");
  HistOpt.historyFile = L"history\\Tolvaran\\auto.hst";
  // The name is set in the global and also stored, so memory and option file agree. The stored
  // file is not covered by the guards and is deleted at the end.
  HistOpt.store();
  DataSet *ds = Dset[2];
  ds->header.row = 5;
  ds->header.col = 12;

  // With the option off the check does nothing at all: no dialog, and no loading either, as the
  // file name is still null.
  CheckHistory(ds);
  EXPECT_TRUE(dialogs.empty()) << "\"Use History\" off";
  EXPECT_TRUE(Hist.fileName.isNull());

  Optn.useHistory = true;
  // The first check with the option on loads the file named in the options and then looks up the
  // tube. Row 5, column 12 is the tube of `FullRecord`, so the dialog opens.
  CheckHistory(ds);
  EXPECT_EQ(std::vector<int>{2}, dialogs);
  EXPECT_EQ(L"history\\Tolvaran\\auto.hst", W(Hist.fileName));
  EXPECT_EQ(1, Hist.numEntry());

  ds->header.col = 13;
  CheckHistory(ds);
  EXPECT_EQ(std::vector<int>{2}, dialogs) << "no history for this tube";

  // Loaded once: a changed file is not read again.
  HistoryFile({}).saveTo(L"history\\Tolvaran\\auto.hst");
  ds->header.col = 12;
  // The file on disk now holds no entries, yet the dialog opens a second time, from the entries
  // loaded before.
  CheckHistory(ds);
  EXPECT_EQ((std::vector<int>{2, 2}), dialogs);
  // The hook is global and is not undone by a guard, so it is taken out here; otherwise later
  // tests would go on recording.
  SetHistoryDialogHook(nullptr, nullptr);
  DeleteFileW(L"config\\analysis\\history.opt");
  RemoveTree(L"history");
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(HistoryTest, AFailedAutomaticLoadIsNotTriedAgain) {
  // `Hist.fileName` has to be null at first, or the load would count as already done. After the
  // failure it holds the name of the missing file, and the second call brings up no further box.
  ScopedValue<JString> name(Hist.fileName, JString());
  ScopedValue<JString> file(HistOpt.historyFile, JString(L"history\\Tolvaran\\none.hst"));
  HistOpt.store();
  Hist.autoLoadHistory();
  EXPECT_EQ(1u, boxes.count());
  EXPECT_EQ(L"history\\Tolvaran\\none.hst", W(Hist.fileName));
  Hist.autoLoadHistory();
  EXPECT_EQ(1u, boxes.count());
  DeleteFileW(L"config\\analysis\\history.opt");
}

TEST_F(HistoryTest, OptionsFileHoldsTwoTexts) {
  HistoryOptions o;
  o.historyFile = L"history\\Tolvaran\\a.hst";
  o.importPath = L"history\\ZEZA\\b.txt";
  ASSERT_TRUE(o.store(tmp.jfile(L"history.opt"), false));
  // After the header come the two texts alone, the history file first and the import path second.
  // Swapping them would still read without an error but exchange the paths.
  ByteWriter w;
  w.fileHeader(L"History Options", 1, 0).jstring(L"history\\Tolvaran\\a.hst").jstring(L"history\\ZEZA\\b.txt");
  EXPECT_EQ(w.get(), ReadFileBytes(tmp.file(L"history.opt")));
  HistoryOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"history.opt"), false));
  EXPECT_EQ(L"history\\ZEZA\\b.txt", W(back.importPath));
}

// Mutated history files and both text forms read without a crash, a hang or
// a hold on memory beyond their size; a refused file leaves the entries.
namespace {
// Wraps any of the three loaders for the fuzz driver, which is why it takes a pointer to a member
// function. The entry with row 77 is a marker: a loader that answers false must have left exactly
// that one.
FuzzReader HistoryReader(bool (History::*load)(JString const &)) {
  return [load](std::wstring const &path) {
    History h;
    h.entries.add(HistoryEntry());
    h.entries[0].row = 77;
    if ((h.*load)(JString(path.c_str()))) return true;
    EXPECT_EQ(1, h.numEntry());
    EXPECT_EQ(77, h.entries[0].row);
    return false;
  };
}
} // namespace

TEST(HistoryFuzz, NativeFiles) {
  BoxRecorder boxes;
  // A default record between two full ones lets mutations hit both empty and filled texts, with a
  // further record behind them.
  EntryRec e = FullRecord();
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("history", HistoryFile({e, EntryRec(), e}))}, 400, 301,
                                  FuzzBounds(), HistoryReader(&History::load));
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(HistoryFuzz, ZEZAFiles) {
  BoxRecorder boxes;
  // The last line already carries awkward values: a month of 13, a huge negative offset and "nan".
  // Unlike for the native file, no refusal is demanded, since odd text mostly reads as zeros or
  // empty fields.
  ByteWriter zeza = TextFile({"# comment", "#FORMAT: ROW,TUBE,VOLTS,DEG,PCT,CHN,LEG,EXT,CAL,DATE,LOC,ELEV_FROM,ELEV_TO",
                              "5,12,0.85,110,NDD,M1,C,TEHTEC,1234,10-2003,02H,1.5,3.25",
                              "6,13,1.5,45.9,35.7,M2,O,TEH,12,13-99,03C,-1e300,nan"});
  FuzzTally tally =
      RunFuzzDriver({MakeFuzzSeed("zeza", zeza)}, 400, 302, FuzzBounds(), HistoryReader(&History::loadZEZAFile));
  EXPECT_GT(tally.taken, 0);
}

TEST(HistoryFuzz, RezivIdudoFiles) {
  BoxRecorder boxes;
  // A frame line, a heading, a blank line and two full table lines let the mutations reach both
  // the skipping of lines and the cutting of columns.
  std::string line = STLine({{1, "2003/10/15"}, {13, "412"}, {20, "C"}, {23, "12"}, {28, "34"}, {38, "P1"},
                             {43, "1.25"}, {53, "77"}, {58, "40"}, {63, "DNT"}, {68, "03C"}, {73, "-0.75"},
                             {83, "2.5"}, {93, "TEC"}, {106, "07H"}, {124, "JONES"}, {133, "0.720"}, {140, "A-720"}});
  ByteWriter table = TextFile({"+----+", "| DATE |", line, "", line});
  FuzzTally tally =
      RunFuzzDriver({MakeFuzzSeed("rezividudo", table)}, 400, 303, FuzzBounds(), HistoryReader(&History::loadSTFile));
  EXPECT_GT(tally.taken, 0);
}
