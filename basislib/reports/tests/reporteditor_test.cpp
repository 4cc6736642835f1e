// The report editor without its windows: entries formatted into lines and
// typed lines parsed back, the line operations with the cut buffer, global
// change and update over line ranges, removal by file, the page arithmetic of
// printing and the plain-text export.
#include "editorfixtures.h"
#include <basislib/reporteditor.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

using namespace editorfixture;

namespace {

// Gives each test its own empty report and an editor working directly on it, so a change made
// through the editor can be read back from the report member. Tests format an entry with line(),
// parse typed fields with parsed(), or fill the report and compare files() after a line operation.
// The file number serves as the identity of a row there, since fill() gives every entry a
// different one.
class Editor : public ::testing::Test {
protected:
  Report report;
  ReportEditor *editor = nullptr;
  void SetUp() override {
    // The cut buffer is static, so it outlives each editor. Without clearing it, lines cut by one
    // test could be pasted in the next.
    ReportEditor::cut_buff.clear();
    editor = new ReportEditor(&report, 0, 0);
  }
  // The editor holds the address of the report member, so it is deleted here, while the report
  // still exists.
  void TearDown() override { delete editor; }
  ReportSchema const &schema() { return editor->getSchema(); }
  // Formats into a new line built from the schema, so nothing from an earlier entry can show
  // through.
  ReportLine line(ReportEntry const &e) {
    ReportLine l(schema());
    editor->stompLine(e, l);
    return l;
  }
  // The entry a line typed over a fresh entry gives.
  ReportEntry parsed(std::vector<std::pair<wchar_t const *, char const *>> fields, ReportEntry e = ReportEntry()) {
    // The entry is a by-value copy. A caller can therefore pass the same "before" entry for a
    // whole table of cases, and each case starts from unchanged values.
    editor->parseReportLine(e, Typed(schema(), fields));
    return e;
  }
  // Entry i gets file number and column i + 1, row 1 and percent 10 + i. After fill(3) the files
  // are 1, 2, 3 and the percents 10, 11, 12.
  void fill(int n) {
    for (int i = 0; i < n; ++i) report.addEntry(Call(i + 1, 1, static_cast<short>(i + 1), "VOL", 10 + i));
  }
  // Lists the file numbers in report order, which shows moved, missing and duplicated rows in one
  // comparison.
  std::vector<int> files() {
    std::vector<int> out;
    for (int i = 0; i < report.numEntry(); ++i) out.push_back(report[i].fileNum);
    return out;
  }
};

} // namespace

TEST_F(Editor, TheDemoComponentHasNoSectionsSoTheLineIs293Wide) {
  EXPECT_FALSE(SG.hasSecs());
  // The selections below end at column 292 because columns count from 0 and the line is 293 wide.
  // A schema of another width changes those tests too.
  EXPECT_EQ(293, schema().numCol);
  EXPECT_EQ(73, editor->getNumCols()) << "through EXTENT";
}

TEST_F(Editor, AFieldLineShowsEveryFieldInItsFormat) {
  // The arguments are file number, row, column, code and percent: file 3, row 2, column 5, 38%.
  ReportEntry e = Call(3, 2, 5, "VOL", 38);
  e.meas.type_name = "Vpp";
  e.meas.volts = 1.85;
  e.meas.angle = 60;
  e.chan = "1";
  e.loc = TubeLoc("02H", 0.5f);
  e.loc.point = 3615;
  e.begTest = TubeLoc("TEH", 0);
  e.endTest = TubeLoc("TEC", 0);
  e.leg = 1;
  e.probe.model = "DEMO-720";
  e.probe.serial = "P-0042";
  e.probe.size = 720;
  e.analyst.id = "AA1";
  e.util1 = "U ONE";
  e.fileName = "ecdata\\000001.CAL\\0003_002_005_000.DAT";
  ReportLine l = line(e);
  struct Case {
    wchar_t const *field;
    char const *shown;
  } const cases[] = {
      {ROW_FIELD, "  2"},          {COL_FIELD, "  5"},         {VOLTS_FIELD, "  1.85 Vpp"}, {CODE_FIELD, "VOL "},
      {PCNT_FIELD, " 38%"},        {CHAN_FIELD, "   1"},       {LOC_FIELD, "02H  +0.50              "},
      {EXT_FIELD, "TEH TEC  "},    {OPERTYPE_FIELD, "PRI "},   {ANALYST_FIELD, "AA1         "},
      {CAL_FIELD, "   1"},         {LEG_FIELD, " HOT LEG"},    {FILE_FIELD, "   3"},       {POINT_FIELD, "  3615 "},
      {PROBE_MODEL_FIELD, "DEMO-720    "}, {PROBE_SN_FIELD, "P-0042      "}, {PROBE_SIZE_FIELD, "720 "},
      {UTIL1_FIELD, "U ONE   "},
  };
  // The expected strings include the padding, so width and alignment are checked along with the
  // value: "  2" is right-aligned in three cells, "VOL " left-aligned in four.
  for (Case const &c : cases) EXPECT_EQ(c.shown, Field(l, c.field)) << Narrow(c.field);
  std::string path = "ecdata\\000001.CAL\\0003_002_005_000.DAT";
  // The path has 38 characters and the field 60, so 22 blanks follow it.
  EXPECT_EQ(path + std::string(60 - path.size(), ' '), Field(l, FILENAME_FIELD));
  // The degree sign is not ASCII, so this field is compared as a wide string without going through
  // Narrow. Passing false keeps the leading blank.
  JString deg = l.getField(DEG_FIELD, false);
  EXPECT_EQ(L" 60\u00B0", std::wstring(static_cast<wchar_t *>(deg)));
}

// With the flag clear, an NDD entry leaves code, volts, angle and location blank although the
// entry holds values for them. Setting the flag brings back the code, while the volts stay hidden.
TEST_F(Editor, NddRulesOfTheFormattedLine) {
  ReportEntry e = Call(1, 1, 1, "NDD");
  e.meas.volts = 2.0;
  e.meas.angle = 45;
  e.meas.type_name = "Vpp";
  e.loc = TubeLoc("TEH", 1.0f);
  ReportLine plain = line(e);
  for (wchar_t const *f : {CODE_FIELD, VOLTS_FIELD, DEG_FIELD, LOC_FIELD})
    EXPECT_EQ("", Narrow(plain.getField(f, true))) << Narrow(f);
  e.setFlag(ReportEntry::NDD_FLAG);
  EXPECT_EQ("NDD ", Field(line(e), CODE_FIELD)) << "an explicit NDD shows its code";
  EXPECT_EQ("", Narrow(line(e).getField(VOLTS_FIELD, true)));
}

TEST_F(Editor, AFromToIndicationShowsBothLandmarks) {
  ReportEntry e = Call(1, 1, 1, "WAR");
  e.fromLoc = TubeLoc("01H", 1.0f);
  e.toLoc = TubeLoc("02H", -2.5f);
  // The plain location is set as well, so the first expectation shows that the from-to pair takes
  // precedence over it.
  e.loc = TubeLoc("AV1", 0);
  EXPECT_EQ("01H +1.00 02H -2.50", Narrow(line(e).getField(LOC_FIELD, true)));
  // Clearing the start alone is enough to fall back to the location, even though the end landmark
  // is still set.
  e.fromLoc.clear();
  EXPECT_EQ("AV1  +0.00", Narrow(line(e).getField(LOC_FIELD, true))) << "without a start, the location";
}

TEST_F(Editor, LocationPatternsOfATypedLine) {
  ReportEntry before = Call(1, 1, 1, "VOL");
  // A starting location of AV1 +3.00 makes an unrecognised pattern visible, because the old value
  // then survives.
  before.loc = TubeLoc("AV1", 3.0f);
  struct Case {
    char const *typed;
    char const *loc, *from, *to;
    float locOffset, fromOffset, toOffset;
  } const cases[] = {
      {"TEH +24.25", "TEH", "", "", 24.25f, 0, 0},
      {"01H +1.00 02H -2.50", "AV1", "01H", "02H", 3.0f, 1.0f, -2.5f},
      {"teh +24.25", "AV1", "", "", 3.0f, 0, 0},
      {"TEH", "AV1", "", "", 3.0f, 0, 0},
  };
  for (Case const &c : cases) {
    // One landmark with an offset replaces the location. Two of them fill the from and to ends and
    // leave AV1 +3.00 in place. A lower-case landmark, or one without an offset, changes nothing.
    ReportEntry e = parsed({{ROW_FIELD, "1"}, {COL_FIELD, "1"}, {LOC_FIELD, c.typed}, {CODE_FIELD, "VOL"}}, before);
    EXPECT_EQ(c.loc, Narrow(e.loc.landmark)) << c.typed;
    EXPECT_FLOAT_EQ(c.locOffset, e.loc.offset) << c.typed;
    EXPECT_EQ(c.from, Narrow(e.fromLoc.landmark)) << c.typed;
    EXPECT_EQ(c.to, Narrow(e.toLoc.landmark)) << c.typed;
    EXPECT_FLOAT_EQ(c.fromOffset, e.fromLoc.offset) << c.typed;
    EXPECT_FLOAT_EQ(c.toOffset, e.toLoc.offset) << c.typed;
  }
}

TEST_F(Editor, TheVoltsWordNamesTheMeasurement) {
  ReportEntry before = Call(1, 1, 1, "VOL");
  // The entry starts with a type other than Vpp, which separates two cases: "2.50" without a word
  // switches the type to Vpp, while a blank field keeps both 9 and Vmr. A typed word matches in
  // either case and is stored in its standard spelling, so "vmr" becomes "Vmr".
  before.meas.type_name = "Vmr";
  before.meas.volts = 9;
  struct Case {
    char const *typed;
    double volts;
    char const *type;
  } const cases[] = {{"2.50 vmr", 2.5, "Vmr"}, {"2.50", 2.5, "Vpp"}, {"1.5 VPP", 1.5, "Vpp"}, {"", 9, "Vmr"}};
  for (Case const &c : cases) {
    ReportEntry e = parsed({{ROW_FIELD, "1"}, {COL_FIELD, "1"}, {VOLTS_FIELD, c.typed}}, before);
    EXPECT_DOUBLE_EQ(c.volts, e.meas.volts) << c.typed;
    EXPECT_EQ(c.type, Narrow(e.meas.type_name)) << c.typed;
  }
}

TEST_F(Editor, TubesStandardsAndTextLines) {
  ReportEntry tube = parsed({{ROW_FIELD, "  3"}, {COL_FIELD, " 10"}});
  EXPECT_FALSE(tube.isHeader());
  EXPECT_EQ(3, tube.row);
  EXPECT_EQ(10, tube.col);

  // Row and column 999 mark a standard, so the line remains a field line, unlike row 11 below,
  // which has no tube in the model.
  ReportEntry std999 = parsed({{ROW_FIELD, "999"}, {COL_FIELD, "999"}});
  EXPECT_FALSE(std999.isHeader());
  EXPECT_EQ(999, std999.row);
  EXPECT_EQ(999, std999.col);
  EXPECT_EQ(0, std999.sec) << "no section field: section 0";
  EXPECT_TRUE(std999.isStd());

  ReportEntry unknown = parsed({{ROW_FIELD, " 11"}, {COL_FIELD, "  1"}, {CODE_FIELD, "DNT"}});
  ASSERT_TRUE(unknown.isHeader()) << "row 11 is not in the model";
  // The whole typed line becomes header cells, blanks included, so the characters keep their
  // columns: the row in cells 0 to 2, the column in 4 to 6 and the code from 24.
  EXPECT_EQ(293, unknown.header.getCount());
  EXPECT_EQ(" 11   1", Narrow(unknown.getText()).substr(0, 7));
  EXPECT_EQ("DNT", Narrow(unknown.getText()).substr(24, 3));
}

TEST_F(Editor, CodeAndPercentRules) {
  struct Case {
    char const *code, *pcnt;
    char const *defect;
    int percent;
    bool nddFlag;
  } const cases[] = {
      {"", " 40%", "", 40, true}, {"", "", "NDD", 0, false}, {"NDD", "", "NDD", 0, true},
      {"W_R", "", "W R", 0, false}, {"DNT", "abc", "DNT", 0, false},
  };
  for (Case const &c : cases) {
    ReportEntry before = Call(1, 1, 1, "VOL");
    // The flag is on before parsing, so the row with blank code and percent shows that the parse
    // clears it. With 40% and no code the flag stays on and the defect is empty.
    before.setFlag(ReportEntry::NDD_FLAG);
    // An underscore in a typed code stands for a blank, so "W_R" is stored as "W R". A percent
    // that is no number, such as "abc", gives 0.
    ReportEntry e = parsed({{ROW_FIELD, "1"}, {COL_FIELD, "1"}, {CODE_FIELD, c.code}, {PCNT_FIELD, c.pcnt}}, before);
    EXPECT_EQ(c.defect, Narrow(e.defect)) << c.code << "/" << c.pcnt;
    EXPECT_EQ(c.percent, e.pcnt) << c.code << "/" << c.pcnt;
    // The flag is compared only for the blank and NDD codes, so nddFlag has no effect in the last
    // two rows of the table. The std::string operands make this a comparison of text and not of
    // pointers.
    if (c.defect != std::string("W R") && c.defect != std::string("DNT")) {
      EXPECT_EQ(c.nddFlag, e.showNDD()) << c.code << "/" << c.pcnt;
    }
  }
}

TEST_F(Editor, TheOtherParsedFields) {
  ReportEntry before = Call(4, 1, 1, "VOL");
  before.outage = "R21";
  ReportEntry e = parsed({{ROW_FIELD, "1"},
                          {COL_FIELD, "2"},
                          {CHAN_FIELD, " M 1"},
                          {EXT_FIELD, "TEH 03C"},
                          {UTIL1_FIELD, " A B"},
                          {DEG_FIELD, "45"},
                          {PROBE_SN_FIELD, " SN7 "},
                          {PROBE_SIZE_FIELD, "610"},
                          {FILE_FIELD, "  12"},
                          {OUTAGE_FIELD, "X99"},
                          {FILENAME_FIELD, "ecdata\\a.DAT"}},
                         before);
  // Blanks are dropped from the channel even between characters, so " M 1" becomes "M1".
  EXPECT_EQ("M1", Narrow(e.chan));
  EXPECT_EQ("TEH", Narrow(e.begTest.landmark));
  EXPECT_EQ("03C", Narrow(e.endTest.landmark));
  EXPECT_EQ(" A B    ", Narrow(e.util1)) << "untrimmed";
  EXPECT_DOUBLE_EQ(45, e.meas.angle);
  EXPECT_EQ("SN7", Narrow(e.probe.serial));
  EXPECT_EQ(610, e.probe.size);
  EXPECT_EQ(12, e.fileNum);
  EXPECT_EQ("R21", Narrow(e.outage)) << "typing over the outage changes only the line";
  EXPECT_EQ("ecdata\\a.DAT", Narrow(e.fileName)) << "the field's padding is no part of the path";
  // With a single landmark in the extent, it becomes the beginning and the end stays empty.
  ReportEntry one = parsed({{ROW_FIELD, "1"}, {COL_FIELD, "2"}, {EXT_FIELD, "TEH"}});
  EXPECT_EQ("TEH", Narrow(one.begTest.landmark));
  EXPECT_EQ("", Narrow(one.endTest.landmark));
}

TEST_F(Editor, AFormattedLineParsesBackToTheSameFields) {
  ReportEntry e = Call(7, 2, 5, "VOL", 38);
  e.chan = "M2";
  e.loc = TubeLoc("02H", 0.5f);
  e.meas.type_name = "Vpp";
  e.meas.volts = 1.85;
  e.begTest = TubeLoc("TEH", 0);
  e.endTest = TubeLoc("TEC", 0);
  // Parsing starts from a copy of the entry, so a field that formatting writes and parsing
  // misreads alters the second line. Lines are compared rather than entries, which leaves out any
  // value that has no field.
  ReportEntry back = e;
  editor->parseReportLine(back, line(e));
  EXPECT_EQ(line(e), line(back));
}

// Line operations and the cut buffer

TEST_F(Editor, CopiedRowsArePastedInTheirOrder) {
  fill(12);
  editor->setSelection(4, 0, 2, 292); // rows 3 to 5 (1-based), chosen upward
  editor->copyLines();
  EXPECT_FALSE(editor->hasRowsSelected());
  // The flag is reset after the setup, so the check at the end depends on the paste and not on
  // filling the report.
  report.setIsEdited(false);
  // The paste goes in front of the current row. Index 9 holds file 10, so the copies of 3, 4 and 5
  // land between 9 and 10.
  editor->setCurRow(9, false, false);
  editor->insertCutBuff();
  std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4, 5, 10, 11, 12};
  EXPECT_EQ(expected, files());
  EXPECT_TRUE(report.edited);
}

TEST_F(Editor, DeletingLinesCutsThemAndOutsideTheEntriesChangesNothing) {
  fill(5);
  // The bounds may come in either order: 3 and 1 remove indexes 1 to 3, which are files 2, 3 and
  // 4.
  editor->deleteLines(3, 1, false);
  EXPECT_EQ(std::vector<int>({1, 5}), files());
  ASSERT_EQ(3, ReportEditor::cut_buff.getCount());
  editor->setCurRow(0, false, false);
  editor->insertCutBuff();
  EXPECT_EQ(std::vector<int>({2, 3, 4, 1, 5}), files());
  // Five entries occupy indexes 0 to 4, so both ranges are partly outside. Such a range is refused
  // as a whole and not trimmed to the entries it does cover.
  editor->deleteLines(3, 5, false);
  editor->deleteLines(-1, 0, false);
  EXPECT_EQ(5, report.numEntry());
}

TEST_F(Editor, ATextLineAndAFieldLineTurnIntoEachOther) {
  fill(1);
  // The text line is made from the formatted fields, so it begins with the row and column labels.
  // The entry keeps its file number meanwhile, and the second toggle brings it back as a field
  // line.
  editor->toggleHeader(0);
  ASSERT_TRUE(report[0].isHeader());
  EXPECT_EQ("  1   1", Narrow(report[0].getText()).substr(0, 7));
  editor->toggleHeader(0);
  EXPECT_FALSE(report[0].isHeader());
  EXPECT_EQ(1, report[0].fileNum) << "the fields it held";
}

// Global change and update

TEST_F(Editor, TheLinesOfEachRange) {
  fill(10);
  editor->setCurRow(4, false, false);
  editor->setSelection(6, 0, 2, 292); // an upward selection
  struct Case {
    int kind, first, last;
  } const cases[] = {{LINES_ALL, 0, 9}, {LINES_SELECTED, 2, 6}, {LINES_FROM_HERE_DOWN, 4, 9}, {LINES_FROM_HERE_UP, 0, 4},
                     {7, -1, -1}};
  for (Case const &c : cases) {
    // Starting both at 0 shows that an unknown kind, such as 7, really writes -1 to them.
    int first = 0, last = 0;
    editor->getUpdateLines(c.kind, first, last);
    EXPECT_EQ(c.first, first) << c.kind;
    EXPECT_EQ(c.last, last) << c.kind;
  }
  editor->clearSelection();
  int first = 0, last = 0;
  editor->getUpdateLines(LINES_SELECTED, first, last);
  EXPECT_EQ(-1, first) << "no selection, no lines";
  // With no current row the upward range is 0 to -1, which a loop from first to last runs zero
  // times.
  editor->setCurRow(-1, false, false);
  editor->getUpdateLines(LINES_FROM_HERE_UP, first, last);
  EXPECT_EQ(0, first);
  EXPECT_EQ(-1, last);
}

TEST_F(Editor, AGlobalChangeFromStarWritesEveryFieldLineButNoTextLine) {
  fill(3);
  // The text line goes in at index 1, which leaves the field lines at 0, 2 and 3.
  report.insertEntry(1, TextLine("REEL 1"), false);
  ReportField code = *editor->getSchema().nameToField(CODE_FIELD);
  editor->globalChange(code, JString("*"), JString("DNT"), LINES_ALL);
  for (int i : {0, 2, 3}) EXPECT_EQ("DNT", Narrow(report[i].defect)) << i;
  EXPECT_EQ("REEL 1", Narrow(report[1].getText()));
  EXPECT_TRUE(report.edited);
}

TEST_F(Editor, AGlobalChangeComparesWithTheLeadingBlanks) {
  fill(3);
  report[1].row = 5;
  ReportField row = *editor->getSchema().nameToField(ROW_FIELD);
  // The old value is compared with the formatted label, which is "  5" in three cells, so "5"
  // alone finds nothing.
  editor->globalChange(row, JString("5"), JString("  6"), LINES_ALL);
  EXPECT_EQ(5, report[1].row) << "the row label is right-aligned";
  editor->globalChange(row, JString("  5"), JString("  6"), LINES_ALL);
  EXPECT_EQ(6, report[1].row);
  EXPECT_EQ(1, report[0].row);
}

TEST_F(Editor, AGlobalChangeOfAnUpwardSelectionChangesTheLinesItNames) {
  fill(6);
  // Rows 4 up to 1 are selected, so indexes 0 and 5 must keep VOL.
  editor->setSelection(4, 0, 1, 292);
  ReportField code = *editor->getSchema().nameToField(CODE_FIELD);
  editor->globalChange(code, JString("*"), JString("SVI"), LINES_SELECTED);
  std::vector<std::string> codes;
  for (int i = 0; i < report.numEntry(); ++i) codes.push_back(Narrow(report[i].defect));
  EXPECT_EQ(std::vector<std::string>({"VOL", "SVI", "SVI", "SVI", "SVI", "VOL"}), codes);
}

TEST_F(Editor, AGlobalUpdateCopiesOnlyTheChosenFieldsIntoTheRange) {
  fill(8);
  // This text line lies inside the selected range, so the update has to pass over it. It also
  // raises the count to nine, with the last two lines outside the range.
  report.insertEntry(4, TextLine("REEL 2"), false);
  ReportEntry source;
  source.site.site_code = "NEW";
  source.site.comp_name = "SG-B";
  source.calNum = 9;
  // The outage is set in the source but missing from the mask, so it must not reach any entry.
  source.outage = "R99";
  editor->setSelection(2, 0, 6, 292); // lines 3 to 7
  editor->globalUpdate(source, LINES_SELECTED, UPDATE_SITE | UPDATE_CAL);
  for (int i = 0; i < report.numEntry(); ++i) {
    if (report[i].isHeader()) continue;
    bool inRange = i >= 2 && i <= 6;
    EXPECT_EQ(inRange ? "NEW" : "", Narrow(report[i].site.site_code)) << i;
    EXPECT_EQ(inRange ? 9 : 1, report[i].calNum) << i;
    EXPECT_EQ("", Narrow(report[i].outage)) << i;
  }
  EXPECT_EQ("Site, Cal", Narrow(UpdateFieldNames(UPDATE_SITE | UPDATE_CAL)));
  // 0x1FF sets the nine lowest bits, one for each name, and the names come out in bit order.
  EXPECT_EQ("Site, Leg, Outage, Analyst, Operator, Probe, Cal, OperType, Sec", Narrow(UpdateFieldNames(0x1FF)));
}

// Removing a file's entries

TEST_F(Editor, RemovingAFilesEntriesAnnouncesTheRowBeforeThem) {
  fill(5);
  // File 2 now owns indexes 1 and 3, so the removal has to handle rows that are not adjacent.
  report[3].fileNum = 2;
  // The recorder is not passed to the report or the editor: constructing it is enough to receive
  // messages. It is created after the setup, so messages from filling the report are not counted.
  struct Recorder : ReportHandler {
    std::vector<std::pair<int, int>> seen;
    void reportMessageHandler(ReportMsg *m) override { seen.push_back({m->type, m->index}); }
  } recorder;
  EXPECT_EQ(2, editor->removeFileEntries(2));
  EXPECT_EQ(std::vector<int>({1, 3, 5}), files());
  ASSERT_EQ(2u, recorder.seen.size()) << "edited flag, then the removal";
  EXPECT_EQ(REPORT_MSG_REMOVE_ENTRIES, recorder.seen[1].first);
  EXPECT_EQ(0, recorder.seen[1].second) << "the row before the lowest removed";
  EXPECT_EQ(0, editor->removeFileEntries(42));
  // The current row may be one past the last entry, here index 3 of three entries, and nothing is
  // removed there.
  editor->setCurRow(report.numEntry(), false, false);
  EXPECT_EQ(0, editor->removeCurRowEntries()) << "the blank row after the last entry";
}

// Printing's pages

TEST(ReportPages, RowsPerPageGiveUpTitleHeaderAndFooter) {
  // With line height 10 and room 100, 25 entries give pages of 10, 10 and 5. An empty report still
  // gets one page with no rows, but zero or negative room gives no pages at all.
  struct Case {
    int entries, line, room, title, header, footer;
    std::vector<std::pair<int, int>> pages; // first row, rows
  } const cases[] = {
      {10, 10, 100, 0, 0, 0, {{0, 10}}},
      {25, 10, 100, 0, 0, 0, {{0, 10}, {10, 10}, {20, 5}}},
      {10, 10, 100, 20, 10, 30, {{0, 7}, {7, 3}}},
      {0, 10, 100, 20, 0, 0, {{0, 0}}},
      {5, 10, 0, 0, 0, 0, {}},
      {5, 10, -40, 0, 0, 0, {}},
  };
  for (Case const &c : cases) {
    JArray<ReportPrintPage> pages = PaginateReport(c.entries, c.line, c.room, c.title, c.header, c.footer);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < pages.getCount(); ++i) got.push_back({pages[i].firstRow, pages[i].numRows});
    EXPECT_EQ(c.pages, got) << c.entries << " entries, room " << c.room;
    // The cases without room have no page to index. A lone page is both first and last.
    if (pages.getCount()) {
      EXPECT_TRUE(pages[0].first);
      EXPECT_TRUE(pages[pages.getCount() - 1].last);
    }
  }
}

// Plain text

TEST_F(Editor, ThePlainTextExportIsOneByteRowPerEntry) {
  report.addEntry(TextLine("DEMO CAL 1"));
  ReportEntry e = Call(3, 2, 5, "VOL", 38);
  e.meas.type_name = "Vpp";
  e.meas.volts = 1.85;
  e.chan = "1";
  e.loc = TubeLoc("02H", 0.5f);
  e.leg = 0;
  e.fileName = "ecdata\\000001.CAL\\0003_002_005_000.DAT";
  report.addEntry(e);
  report.addEntry(TextLine("caf\xE9"));
  // The cell held 0xE9 and now holds 0x01E9. Its low byte is again 0xE9, so the expected row is
  // the same as for the unchanged text.
  report[2].header[3].ch = 0x01E9; // outside 8 bits: the low byte
  TempDir tmp;
  std::wstring path = tmp.file(L"plain.txt");
  editor->storePlainText(JString(path.c_str()));
  // The entry time is not fixed by the test, so the expected text is taken from the entry itself.
  std::string time = Narrow(e.entryTime.to_string());
  std::string expected = PlainLine().from(0, "DEMO CAL 1").line() +
                         PlainLine()
                             .at("ROW", "  2")
                             .at("COL", "  5")
                             .at("VOLTS", "  1.85 Vpp")
                             .at("CODE", "VOL")
                             .at("  % ", " 38%")
                             .at("CH", "   1")
                             .at("LOCATION", "02H  +0.50")
                             .at("OTYP", "PRI")
                             .at("CAL", "   1")
                             .at("LEG", "COLD LEG")
                             .at("FILE", "   3")
                             .at("SIZE", "  0")
                             .at("TIME", time)
                             .at("FILE NAME", "ecdata\\000001.CAL\\0003_002_005_000.DAT")
                             .line() +
                         PlainLine().from(0, "caf\xE9").line();
  // Reading raw bytes keeps line ends and the 0xE9 byte exactly as stored.
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  EXPECT_EQ(expected, std::string(bytes.begin(), bytes.end()));
}
