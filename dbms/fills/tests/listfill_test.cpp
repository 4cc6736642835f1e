// The list fill: applying a list to the model (tubes named twice, tubes the
// model lacks and the one warning), tube list files written byte for byte
// (notes, with and without sections, the date masked) and read by a table of
// line kinds, entry-number mode by the extension and the option, and
// failures that keep what was read.
#include "../../legend/tests/testfill.h"
#include <dbms/listfill.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/fillbytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {

// The entry number is set apart because the constructor takes only row, column and section. The
// argument order is entry, row, column, section, the order of the fields in a list file's line
// except that the section comes last here.
ListFillTube Tube3(int entry, short row, short col, short sec = 0) {
  ListFillTube t(row, col, sec);
  t.entryNum = entry;
  return t;
}

// The indexes keep the order of the fill, so comparing the result checks the order of the tubes as
// well as which they are.
std::vector<int> Tubes(MapFill const &f) {
  std::vector<int> v;
  for (int i = 0; i < f.tubes.getCount(); ++i) v.push_back(f.tubes[i]);
  return v;
}

// The file's text with the date of its second line replaced by "<date>".
std::string MaskedText(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  std::string text(bytes.begin(), bytes.end());
  size_t at = text.find("# Date ");
  // Text without a date line comes back unchanged, so the helper also serves for files that are
  // not lists, such as the one holding just "old".
  if (at != std::string::npos) {
    size_t end = text.find("\r\n", at);
    // 7 is the length of "# Date ", so the replacement starts right after it and stops before the
    // line end, which stays under test.
    text.replace(at + 7, end - at - 7, "<date>");
  }
  return text;
}

// The bytes go out as given, with no line end conversion, so each test spells out its own "\r\n".
bool WriteText(std::wstring const &path, std::string const &text) {
  return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// ListFillOpt is global, so the destructor puts the old value back even when a failed ASSERT
// leaves the test early.
struct ScopedEntryNumbers {
  explicit ScopedEntryNumbers(bool on) : saved(ListFillOpt.hasEntryNumbers) { ListFillOpt.hasEntryNumbers = on; }
  ~ScopedEntryNumbers() { ListFillOpt.hasEntryNumbers = saved; }
  bool saved;
};

} // namespace

TEST(ListFill, ApplyTakesEachTubeOnceAndWarnsOnceForMissingTubes) {
  // One section of 4 rows and 5 columns gives 20 tubes, numbered along the rows from 0: row 4,
  // column 5 is 3 * 5 + 4 = 19, and row 1, column 2 is 1.
  ScopedModel model(1, 4, 5);
  struct Case {
    char const *what;
    std::vector<ListFillTube> list;
    std::vector<int> tubes;
    bool warned;
  } const cases[] = {
      {"one tube three times", {Tube3(0, 2, 3), Tube3(1, 2, 3), Tube3(2, 2, 3)}, {SG.findTube(2, 3, 0)}, false},
      {"in list order", {Tube3(5, 4, 5), Tube3(1, 1, 1)}, {19, 0}, false},
      {"every tube outside the model", {Tube3(0, 9, 9), Tube3(1, -1, 2), Tube3(2, 1, 1, 3)}, {}, true},
      {"some outside", {Tube3(0, 1, 2), Tube3(1, 7, 7), Tube3(2, 8, 8)}, {1}, true},
      {"an empty list", {}, {}, false},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    BoxRecorder boxes;
    ListFill f(JString(L"tube_lists\\a.lst"));
    for (ListFillTube const &t : c.list) f.tubeList.add(t);
    // The result is true in every case here, even for an empty list or one with no tube in the
    // model: missing tubes bring a warning, not a failure.
    EXPECT_TRUE(f.apply(nullptr));
    EXPECT_EQ(c.tubes, Tubes(f));
    // Hits count the entries of the list, not the tubes found: one tube named three times gives 3
    // hits and a single index.
    EXPECT_EQ(static_cast<int>(c.list.size()), f.hits);
    EXPECT_EQ(static_cast<int>(c.list.size()), f.tubeList.getCount()); // missing tubes stay in the list
    if (c.warned) {
      ASSERT_EQ(1u, boxes.count());
      EXPECT_EQ("Some of the tubes in the list\ndo not exist in the current component.", boxes.lastText());
      EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1079)"));
    } else {
      EXPECT_EQ(0u, boxes.count());
    }
  }
}

TEST(ListFill, CopiesCarryTheListAndTheOldFormIsTheNameAlone) {
  ListFill f(JString(L"tube_lists\\x.lst"));
  f.notes = L"n";
  f.tubeList.add(Tube3(3, 1, 2));
  MapFill *copy = f.clone();
  // The clone comes back as a MapFill pointer; the cast proves that the derived type was copied
  // and not just its base part. The caller owns the copy.
  auto *list = dynamic_cast<ListFill *>(copy);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ("LIST FILL", Narrow(list->typeName));
  EXPECT_EQ("tube_lists\\x.lst", Narrow(list->listName));
  EXPECT_EQ("n", Narrow(list->notes));
  ASSERT_EQ(1, list->tubeList.getCount());
  EXPECT_EQ(3, list->tubeList[0].entryNum);
  delete copy;
}

class ListFiles : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
};

TEST_F(ListFiles, AListIsWrittenByteForByteWithSections) {
  ScopedModel model(2, 3, 40);
  SG.row_name = L"ROW";
  SG.col_name = L"COL";
  // Section labels are looked up by section number, so section 0 is written as HL and section 1 as
  // CL.
  SG.sec_lab.clear();
  SG.sec_lab.add(JString(L"HL"));
  SG.sec_lab.add(JString(L"CL"));
  ListFill f(JString(L"tube_lists\\a.lst"));
  f.notes = L"Outage 2024\nsecond line";
  f.tubeList.add(Tube3(7, 2, 34, 1));
  f.tubeList.add(Tube3(12345, 3, 5, 0));
  f.tubeList.add(Tube3(8, -1, 2, 0));
  JString path = tmp.jfile(L"a.lst");
  WriteTubeListFile(path, f);
  std::string want = fillbytes::ListFileText(Narrow(path), "<date>", "Outage 2024\nsecond line", "SEC", "ROW", "COL",
                                             {{7, "CL", "2", "34"}, {12345, "HL", "3", "5"}, {8, "HL", "???", "2"}});
  EXPECT_EQ(want, MaskedText(tmp.file(L"a.lst")));
}

TEST_F(ListFiles, WithoutSectionsAndWithEmptyNotesThreeColumnsAndOneNoteLine) {
  // With a single section the file has no section column, which is why the expected section
  // heading and label are empty.
  ScopedModel model(1, 3, 3);
  SG.row_name = L"R";
  SG.col_name = L"C";
  ListFill f;
  f.tubeList.add(Tube3(0, 1, 1));
  JString path = tmp.jfile(L"b.lst");
  WriteTubeListFile(path, f);
  EXPECT_EQ(fillbytes::ListFileText(Narrow(path), "<date>", "", "", "R", "C", {{0, "", "1", "1"}}),
            MaskedText(tmp.file(L"b.lst")));
  // Read back: the notes are one line feed, the tube is found.
  ListFillFile read;
  read.read(path);
  EXPECT_EQ("\n", Narrow(read.notes));
  // The five lines are the file name, the date, the one empty note, the headings and the tube, so
  // the tube is at index 4.
  ASSERT_EQ(5, read.lines.getCount());
  EXPECT_EQ(0, read.lines[4].tubeIndex);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ListFiles, NotesEndingInALineFeedGiveALastEmptyNoteLine) {
  ScopedModel model(1, 2, 2);
  ListFill f;
  // The notes are split at the line feed into "a" and an empty rest, and each part gets its own "!
  // " line.
  f.notes = L"a\n";
  JString path = tmp.jfile(L"c.lst");
  WriteTubeListFile(path, f);
  std::string text = MaskedText(tmp.file(L"c.lst"));
  EXPECT_NE(std::string::npos, text.find("\r\n! a\r\n! \r\n# ENTRY"));
}

TEST_F(ListFiles, LinesAreReadByKind) {
  ScopedModel model(2, 5, 40);
  SG.col_lab.clear();
  // Labels are indexed by column number, so 35 slots are needed to reach 34. The others stay
  // empty, and plain numbers are still read as columns.
  for (int i = 0; i < 35; ++i) SG.col_lab.add(JString());
  SG.col_lab[34] = L"X34";
  std::string text = "# File somewhere\r\n"        // 1 comment
                     "!\r\n"                       // 2 an empty note
                     "! two words\r\n"             // 3 a note
                     "!x\r\n"                      // 4 a note shorter than three characters: nothing
                     "\r\n"                        // 5 blank: neither kind
                     "  17  1   2   3\r\n"          // 6 entry 17, section 1, row 2, column 3
                     "  18  0   4  X34 extra\r\n"   // 7 a column label; a fifth field is dropped
                     "  19  0   2\r\n"             // 8 too few fields
                     "  20  0   9   9\r\n"          // 9 a tube the model lacks
                     "\tabc\x01 0 1 1\r\n"          // 10 no digits: entry 0; tab and control blanked
                     "# 5 0 1 1\r\n"               // 11 a comment that looks like a tube
                     "  21  1   3   4";            // 12 the last line has no line end
  ASSERT_TRUE(WriteText(tmp.file(L"t.lst"), text));
  ListFillFile f;
  // Set before the read to show that reading a path leaves the object's own file name alone.
  f.fileName = L"mine";
  f.read(tmp.jfile(L"t.lst"));
  EXPECT_EQ("mine", Narrow(f.fileName));
  // Every "!" line adds a line feed, but text only from its third character on: "!" gives "\n", "!
  // two words" gives "two words\n", and "!x" loses its x yet still adds "\n".
  EXPECT_EQ("\ntwo words\n\n", Narrow(f.notes));
  struct Want {
    bool comment;
    // A tube of -1 means that the line names no tube of the model; -2 is this table's own mark for
    // a comment line.
    int entry, row, col, sec, tube;
  } const want[] = {
      {true, 0, 0, 0, 0, -2},     {true, 0, 0, 0, 0, -2},  {true, 0, 0, 0, 0, -2},  {true, 0, 0, 0, 0, -2},
      {false, 0, -1, -1, 0, -1},  {false, 17, 2, 3, 1, SG.findTube(2, 3, 1)},
      {false, 18, 4, 34, 0, SG.findTube(4, 34, 0)},  {false, 19, 2, -1, 0, -1},
      {false, 20, 9, 9, 0, -1},   {false, 0, 1, 1, 0, SG.findTube(1, 1, 0)},   {true, 0, 0, 0, 0, -2},
      {false, 21, 3, 4, 1, SG.findTube(3, 4, 1)},
  };
  ASSERT_EQ(12, f.lines.getCount());
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i + 1);
    ListFillLine const &l = f.lines[i];
    EXPECT_EQ(i + 1, l.lineNum);
    EXPECT_EQ(want[i].comment, l.isComment);
    if (want[i].tube == -2) continue; // a comment's numbers are never used
    EXPECT_EQ(want[i].entry, l.entryNum);
    EXPECT_EQ(want[i].row, l.row);
    EXPECT_EQ(want[i].col, l.col);
    EXPECT_EQ(want[i].sec, l.sec);
    EXPECT_EQ(want[i].tube, l.tubeIndex);
  }
  // The tab and the control character each become one blank and are not removed, so two blanks
  // stand between "abc" and the 0.
  EXPECT_EQ(" abc  0 1 1", Narrow(f.lines[9].text));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(ListFiles, EntryNumbersFollowTheExtensionOrTheOption) {
  ScopedModel model(1, 5, 5);
  // Without entry numbers the fields move one place to the left: "7 2 5" is then row 7, column 2
  // with the 5 dropped, and its entry number is the line's index, 3.
  std::string text = "# one\r\n# two\r\n3 4\r\n7 2 5\r\n";
  struct Case {
    wchar_t const *name;
    bool option;
    int entry3, row3, entry4, row4, col4;
  } const cases[] = {
      {L"a.lst", false, 3, 4, 7, 2, 5},   // entry numbers first, always
      {L"b.LST", false, 2, 3, 3, 7, 2},   // capitals: the option decides; numbered by line index
      {L"c.txt", false, 2, 3, 3, 7, 2},
      {L"d.txt", true, 3, 4, 7, 2, 5},
      {L"e.LST", true, 3, 4, 7, 2, 5},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.name));
    // Set before the read, which consults the option, and restored at the end of each pass so that
    // cases do not affect one another.
    ScopedEntryNumbers option(c.option);
    ASSERT_TRUE(WriteText(tmp.file(c.name), text));
    ListFillFile f;
    f.read(tmp.jfile(c.name));
    ASSERT_EQ(4, f.lines.getCount());
    EXPECT_EQ(c.entry3, f.lines[2].entryNum);
    EXPECT_EQ(c.row3, f.lines[2].row);
    EXPECT_EQ(c.entry4, f.lines[3].entryNum);
    EXPECT_EQ(c.row4, f.lines[3].row);
    EXPECT_EQ(c.col4, f.lines[3].col);
  }
}

TEST_F(ListFiles, ALineTooLongOrAMissingFileIsReportedAndWhatWasReadStays) {
  ScopedModel model(1, 3, 3);
  // The line of 1200 characters ends the reading: the note and the first tube before it are kept,
  // and "2 2 2" after it is not reached.
  std::string text = "! kept\r\n1 1 1\r\n" + std::string(1200, '7') + "\r\n2 2 2\r\n";
  ASSERT_TRUE(WriteText(tmp.file(L"long.lst"), text));
  ListFillFile f;
  f.read(tmp.jfile(L"long.lst"));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ(0u, boxes.lastText().find("Could not read list file."));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1088)"));
  EXPECT_EQ("kept\n", Narrow(f.notes));
  EXPECT_EQ(2, f.lines.getCount());
  boxes.clear();
  // The same object is read again: the two lines of the first file are gone although the second
  // file could not be opened.
  f.read(tmp.jfile(L"missing.lst"));
  EXPECT_EQ(1u, boxes.count());
  EXPECT_EQ(0, f.lines.getCount());
}

TEST_F(ListFiles, AListWrittenAsTxtReadsBackOnlyWithEntryNumbers) {
  ScopedModel model(1, 3, 3);
  ListFill f;
  f.tubeList.add(Tube3(40, 2, 2));
  // The writer puts entry numbers in the file whatever its extension, but a .txt file is read with
  // them only when the option is on.
  WriteTubeListFile(tmp.jfile(L"l.txt"), f);
  for (bool option : {false, true}) {
    ScopedEntryNumbers numbers(option);
    ListFillFile read;
    read.read(tmp.jfile(L"l.txt"));
    ListFillLine const &last = read.lines[read.lines.getCount() - 1];
    // With the option off, "40 2 2" is taken as row 40, column 2, which a 3 by 3 model lacks, and
    // the entry number is the line's index, 4.
    EXPECT_EQ(option ? 40 : 4, last.entryNum);
    EXPECT_EQ(option ? SG.findTube(2, 2, 0) : -1, last.tubeIndex);
  }
}

TEST_F(ListFiles, AStoreThatFailsKeepsTheOldFile) {
  ScopedModel model(1, 2, 2);
  ASSERT_TRUE(WriteText(tmp.file(L"old.lst"), "old"));
  ListFill f;
  // The path uses the existing file old.lst as if it were a folder, so nothing can be created
  // there and the store must throw.
  EXPECT_THROW(WriteTubeListFile(tmp.jfile(L"old.lst\\in.lst"), f), TavikException);
  EXPECT_EQ("old", MaskedText(tmp.file(L"old.lst")));
}
