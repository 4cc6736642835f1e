// Report macros: the macros file (written by the report byte writer) parsed
// into named macros with their menu, the values that fill marked runs of
// cells, and running a macro in an editor.
#include "../../datamodel/tests/basistest.h"
#include "editorfixtures.h"
#include "reportbytes.h"
#include <basislib/reportmacro.h>
#include <gtest/gtest.h>
#include <regex>

using namespace editorfixture;

namespace {

// Follows a macro from file to report: ReportMacros::load groups text lines under their bracketed
// names and builds the menu, stompMacroField writes values over marked cells, and executeMacro
// inserts the finished lines. The file tests write their input with TextRec, whose calls here
// leave the marking range empty. The MacroRun tests use an editor on an empty report, with
// calibration number 12 and type PRI in data set 1 as the source of the filled values. Only the
// menu command test goes through the global RptMac, so it loads that first.
reportbytes::EntryRec TextRec(std::wstring const &text, unsigned macro = 0, size_t from = 0, size_t to = 0) {
  reportbytes::EntryRec e;
  for (size_t i = 0; i < text.size(); ++i) {
    reportbytes::Cell c;
    c.ch = text[i];
    if (i >= from && i < to) c.macro = macro;
    e.header.push_back(c);
  }
  return e;
}

std::vector<std::string> Names(ReportMacros const &m) {
  std::vector<std::string> names;
  for (int i = 0; i < m.macros.getCount(); ++i) names.push_back(Narrow(m.macros[i].name));
  return names;
}

// Both ends are included, so 0 to 10 reads eleven cells; trailing blanks are kept.
std::string Text(ReportLine const &line, int from, int to) { return Narrow(line.getField(from, to, false)); }

} // namespace

TEST(ReportMacroName, OnlyALeadingBracketedNameNamesAMacro) {
  struct Case {
    // The bracket must be the very first character and must be closed. "[]" gives the same empty
    // result as a line that names nothing.
    char const *text, *name;
  } const cases[] = {{"[start reel]", "start reel"}, {"[END] after", "END"}, {"[]", ""},
                     {" [x]", ""},                   {"[open", ""},           {"x[y]", ""}};
  for (Case const &c : cases) EXPECT_EQ(c.name, Narrow(MacroNameOf(JString(c.text)))) << c.text;
}

TEST(ReportMacroName, TheKindsHaveTheirNames) {
  EXPECT_EQ("No Macro", Narrow(ReportMacro::getMacroName(0)));
  EXPECT_EQ("Cal Number", Narrow(ReportMacro::getMacroName(1)));
  EXPECT_EQ("Slip Ring SN", Narrow(ReportMacro::getMacroName(21)));
  // 21 is the last kind with a name; a number past it gives the question marks instead of reading
  // beyond the table.
  EXPECT_EQ("???", Narrow(ReportMacro::getMacroName(22)));
}

TEST(ReportMacroFile, NamedMacrosWithTheirLinesAndMenu) {
  TempDir tmp;
  std::wstring path = tmp.file(L"macros.rep");
  reportbytes::EntryRec field; // a field line gives a blank macro line
  reportbytes::ReportFile({TextRec(L"before any name"), TextRec(L"[start reel]"), TextRec(L"REEL OPENED"), field,
                           TextRec(L"[empty]"), TextRec(L"[end]"), TextRec(L"REEL CLOSED")})
      .saveTo(path);
  ReportMacros m;
  m.load(JString(path.c_str()));
  // Text before the first name is kept under an empty name. "[empty]" is followed directly by
  // "[end]", so it has no lines and is left out.
  EXPECT_EQ(std::vector<std::string>({"", "Start Reel", "End"}), Names(m)) << "the one named empty is dropped";
  ASSERT_EQ(3, m.numMacro());
  ASSERT_EQ(2, m.macros[1].lines.getCount());
  EXPECT_EQ("REEL OPENED", Text(m.macros[1].lines[0], 0, 10));
  // The blank line still has the full width of the standard schema without sections, 293 columns.
  EXPECT_EQ(293, m.macros[1].lines[1].numCol);
  EXPECT_EQ("", Narrow(m.macros[1].lines[1].getField(0, 292, true)));
  ASSERT_NE(nullptr, m.menu);
  ASSERT_EQ(2, GetMenuItemCount(m.menu)) << "the nameless macro has no item";
  // An item's id is the index of its macro, not its place in the menu: the nameless macro holds
  // index 0, so the first item has id 1.
  EXPECT_EQ(1u, GetMenuItemID(m.menu, 0));
  EXPECT_EQ(2u, GetMenuItemID(m.menu, 1));

  // Loading again into the same object replaces the earlier macros. "[start reel]" has no lines
  // now, so End moves up to index 0 and its item id becomes 0.
  reportbytes::ReportFile({TextRec(L"[start reel]"), TextRec(L"[end]"), TextRec(L"X")}).saveTo(path);
  m.load(JString(path.c_str()));
  EXPECT_EQ(std::vector<std::string>({"End"}), Names(m));
  ASSERT_EQ(1, GetMenuItemCount(m.menu));
  EXPECT_EQ(0u, GetMenuItemID(m.menu, 0));

  reportbytes::ReportFile({TextRec(L"[nothing]")}).saveTo(path);
  m.load(JString(path.c_str()));
  // With its only macro dropped for having no lines, the set is empty and the earlier menu is gone
  // too.
  EXPECT_EQ(0, m.numMacro());
  EXPECT_EQ(nullptr, m.menu);
}

namespace {

// The editor points at the report member, and members are destroyed only after TearDown, so
// deleting the editor there happens while the report and data sets still exist.
class MacroRun : public ::testing::Test {
protected:
  WithDataSets sets;
  Report report;
  ReportEditor *editor = nullptr;
  void SetUp() override {
    Dset[0]->cal.cal_num = 12;
    Dset[0]->name = "PRI";
    editor = new ReportEditor(&report, 0, 0);
  }
  void TearDown() override { delete editor; }
  // Starts from sixteen # characters so that cells outside the filled run show up unchanged. Start
  // and end are both part of the run.
  std::string filled(int kind, int start, int end) {
    ReportLine line(editor->getSchema());
    line.stompField(0, 292, JString("################"));
    editor->stompMacroField(kind, line, start, end);
    return Text(line, 0, 15);
  }
  // Builds lines whose seven dots, columns 4 to 10, are marked for the calibration number, so 12
  // is later shown as 0000012.
  ReportMacro macro(char const *name, int lines) {
    ReportMacro m;
    m.name = name;
    for (int i = 0; i < lines; ++i) {
      ReportLine line(editor->getSchema());
      line.setText("CAL ....... OPENED");
      for (int c = 4; c < 11; ++c) line[c].macro = MACRO_CAL_NUMBER;
      m.lines.add(line);
    }
    return m;
  }
};

} // namespace

// The width of the run decides the form of the value. Five cells show calibration 12 as 00012,
// three cells show it without zeros and padded on the right, and two cells just hold it. A value
// that is empty, as the standard's serial number is here, blanks its run.
TEST_F(MacroRun, RunsAreFilledToTheirWidth) {
  struct Case {
    int kind, start, end;
    char const *shown;
  } const cases[] = {
      {MACRO_CAL_NUMBER, 0, 4, "00012###########"},
      {MACRO_CAL_NUMBER, 0, 2, "12 #############"},
      {MACRO_CAL_NUMBER, 2, 3, "##12############"},
      {MACRO_OPER_TYPE, 1, 6, "#PRI   #########"},
      {MACRO_STANDARD_SN, 0, 3, "    ############"},
  };
  for (Case const &c : cases) EXPECT_EQ(c.shown, filled(c.kind, c.start, c.end)) << c.kind << " " << c.start;
  // Dates and times come from the running clock, so only their shape is checked. Eight cells give
  // a two-digit year and ten a four-digit one; seven cells are too few for seconds, so the time is
  // padded with two blanks.
  EXPECT_TRUE(std::regex_match(filled(MACRO_CURRENT_DATE, 0, 7), std::regex("\\d\\d/\\d\\d/\\d\\d########")));
  EXPECT_TRUE(std::regex_match(filled(MACRO_CURRENT_DATE, 0, 9), std::regex("\\d\\d/\\d\\d/\\d{4}######")));
  EXPECT_TRUE(std::regex_match(filled(MACRO_CURRENT_TIME, 0, 6), std::regex("\\d\\d:\\d\\d  #########")));
  EXPECT_TRUE(std::regex_match(filled(MACRO_CURRENT_TIME, 0, 7), std::regex("\\d\\d:\\d\\d:\\d\\d########")));
}

TEST_F(MacroRun, CalTimesAndDatesByWidth) {
  JDateTime t = JDateTime(static_cast<long>(1712138400L + 3600 * 3 + 60 * 7)); // 13:07 UTC
  // The expected texts are formatted from the same time object, so the test does not depend on the
  // machine's time zone.
  std::string hhmm = Narrow(t.to_string("%H%M")), date = Narrow(t.to_string("%m/%d/%Y"));
  struct Case {
    bool date;
    int width;
    std::string shown;
  } const cases[] = {
      {false, 3, "?"}, {false, 4, hhmm}, {false, 5, Narrow(t.to_string("%H:%M"))},
      {false, 8, Narrow(t.to_string("%H:%M:%S"))},  {true, 7, "?"},
      {true, 8, Narrow(t.to_string("%m/%d/%y"))},   {true, 10, date},
  };
  for (Case const &c : cases) {
    JString shown = c.date ? editor->getCalDateText(t, c.width) : editor->getCalTimeText(t, c.width);
    EXPECT_EQ(c.shown, Narrow(shown)) << (c.date ? "date " : "time ") << c.width;
  }
  // A zero time is treated as unset, and the two functions answer differently: "0" for the time,
  // "?" for the date.
  JDateTime unset(0L);
  EXPECT_EQ("0", Narrow(editor->getCalTimeText(unset, 8)));
  EXPECT_EQ("?", Narrow(editor->getCalDateText(unset, 10)));
}

TEST_F(MacroRun, StartAndEndMacrosMarkTheirLinesFileNumbers) {
  // The name is compared without regard to case. Start macros give their lines file number -1, end
  // macros 32000.
  struct Case {
    char const *name;
    int fileNum;
  } const cases[] = {{"start cal", -1}, {"Start Reel", -1}, {"END REEL", 32000}, {"End Cal", 32000}};
  for (Case const &c : cases) {
    // The report and editor are shared by all cases, so the rows are emptied and the cursor is
    // taken off them first; otherwise the count of two would fail from the second case on.
    report.clearEntries(false);
    editor->setCurRow(-1, false, false);
    editor->executeMacro(macro(c.name, 2));
    ASSERT_EQ(2, report.numEntry()) << c.name;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.fileNum, report[i].fileNum) << c.name;
      EXPECT_EQ(12, report[i].calNum);
      EXPECT_EQ("PRI", Narrow(report[i].operType));
      EXPECT_EQ("CAL 0000012 OPENED", Narrow(report[i].getText()).substr(0, 18));
    }
  }
}

TEST_F(MacroRun, AMacroGoesInAtTheCursorRow) {
  for (int i = 0; i < 3; ++i) report.addEntry(Call(i + 1, 1, 1, "VOL"));
  // The two macro lines take rows 1 and 2, and the entry that was at row 1, with file number 2,
  // moves to row 3.
  editor->setCurRow(1, false, false);
  editor->executeMacro(macro("note", 2));
  ASSERT_EQ(5, report.numEntry());
  EXPECT_FALSE(report[0].isHeader());
  EXPECT_TRUE(report[1].isHeader());
  EXPECT_TRUE(report[2].isHeader());
  EXPECT_EQ(2, report[3].fileNum);
}

TEST_F(MacroRun, MacroKindsAreMarkedOnlyInTextLines) {
  report.addEntry(TextLine("HEAD"));
  report.addEntry(Call(1, 1, 1, "VOL"));
  // Selects columns 2 to 8 over both rows. HEAD has only four cells, so it grows to nine to reach
  // column 8, while the entry in row 1 is passed over.
  editor->setSelection(0, 2, 1, 8);
  editor->setSelectedMacro(MACRO_SITE_CODE);
  ASSERT_EQ(9, report[0].header.getCount()) << "a short text line is extended";
  for (int c = 0; c < 9; ++c) EXPECT_EQ(c >= 2 ? MACRO_SITE_CODE : 0, report[0].header[c].macro) << c;
  EXPECT_FALSE(report[1].isHeader());
  EXPECT_FALSE(report.edited);
}

TEST_F(MacroRun, AMenuCommandRunsThatMacro) {
  TempDir tmp;
  std::wstring path = tmp.file(L"macros.rep");
  reportbytes::ReportFile({TextRec(L"[first]"), TextRec(L"ONE"), TextRec(L"[second]"), TextRec(L"TWO"),
                           TextRec(L"TWO AGAIN")})
      .saveTo(path);
  // menuHandler receives only a number and looks the macro up in the global set, so the file must
  // be loaded into RptMac. Number 1 is the second macro.
  RptMac.load(JString(path.c_str()));
  editor->menuHandler(1, 0);
  ASSERT_EQ(2, report.numEntry());
  EXPECT_EQ("TWO", Narrow(report[0].getText()).substr(0, 3));
  editor->menuHandler(2, 0);
  EXPECT_EQ(2, report.numEntry()) << "no macro of that number";
}
