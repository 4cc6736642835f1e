// The conversion as an engine without a window: small text reports through the
// text view's reader and a format into entries (a table of expected entries
// each), stored the way STORE stores them (a byte-exact report file each),
// and the parsing of locations, extents and paths on their own.
#include "../src/textscan.h"
#include "conversionfixtures.h"
#include <basislib/defectlist.h>
#include <dbms/dbvalues.h>
#include <dbms/reportconversion.h>
#include <dbms/textreport.h>
#include <gtest/gtest.h>
#include <testsupport/paths.h>
#include <cstring>
#include <cwchar>

using namespace convtest;

namespace {

// One conversion the way the dialog runs it: read as the text view reads,
// converted with the format, stored with the settings.
struct Conversion {
  // Starts as the default layout; a test that needs other columns clears reportFields and adds its
  // own rules before it calls convert.
  ReportConvSpec convFormat;
  // Carries settings both ways: the constructor fills it from the test's settings, the conversion
  // writes into it what it finds in header lines or in the path, and store completes the entries
  // from it. So convert has to run before store.
  ReportConvOptions options;
  Report report;
  // The settings in the order the conversion reported them. A setting found twice is listed twice,
  // which lets a test check the order as well as the set.
  std::vector<ConvSetting> told;
  TempDir tmp;

  explicit Conversion(StoreSettings const &s = StoreSettings()) {
    options.cal = s.cal;
    options.leg = s.leg;
    options.sec = s.sec;
    options.analyst = s.analyst.c_str();
    options.oper = s.oper.c_str();
    options.probe = s.probe.c_str();
    options.probeSerial = s.serial.c_str();
    options.operType = s.operType.c_str();
  }
  // Reading and converting share the path because the filename rules take values from it, while
  // the lines come from the file itself. The converted entries end up in report.
  void convert(std::wstring const &path) {
    JArray<JString> lines;
    ReadTextReportLines(JString(path.c_str()), lines);
    ReportConversion conversion(convFormat, options);
    // The callback holds this object's address, which is good for as long as the local conversion
    // that calls it.
    conversion.settingChanged = [this](ConvSetting s) { told.push_back(s); };
    conversion.convertLines(JString(path.c_str()), lines, report);
  }
  // Completes the entries in place and then writes them, so the report differs afterwards: a test
  // that wants to see the entries as converted has to compare them before this call. The time
  // passed here is what entries get when the conversion found no date; a date from a header line
  // goes before it.
  std::vector<uint8_t> store(long time = StoreSettings().time) {
    CompleteConvertedEntries(report, options, Proj.site, Proj.outage, JDateTime(time));
    BoxRecorder boxes;
    // Success and silence are checked apart, since a store could return true and still have shown
    // a message box.
    EXPECT_TRUE(report.storeReport(tmp.jfile(L"stored.rep"), false));
    EXPECT_EQ(boxes.count(), 0u);
    return ReadFileBytes(tmp.file(L"stored.rep"));
  }
};

// Works on its own copy of the list, so the caller's list still describes the entries before STORE
// and both states can be compared in one test.
std::vector<Seen> CompletedAll(std::vector<Seen> list, StoreSettings const &s = StoreSettings()) {
  for (auto &e : list) e = Completed(e, s);
  return list;
}

// The common layout: section, row, column, volts, degrees, percent, channel,
// location, begin and end test, analyst, oper type, file name and index.
std::wstring DefaultLine(std::wstring const &row, std::wstring const &col, std::wstring const &volts,
                         std::wstring const &deg, std::wstring const &pcnt, std::wstring const &chan,
                         std::wstring const &loc, std::wstring const &analyst, std::wstring const &operType,
                         std::wstring const &file, size_t width) {
  // Section 0 and the extent TEH to TEC are fixed here. Width 0 leaves the line at its natural
  // length: a 14-character file name at column 105 gives 119 characters. A width of 70 gives a
  // line that stops between the extent and the analyst.
  return Cols({{0, L"  0"}, {4, row}, {8, col}, {12, volts}, {18, deg}, {22, pcnt}, {26, chan}, {30, loc},
               {55, L"TEH"}, {58, L"TEC"}, {82, analyst}, {88, operType}, {105, file}},
              width);
}

// The first and last column both belong to the field, so 0 to 2 takes three characters. A rule
// that goes by fixed columns or by a part of the path leaves the keyword empty.
ConvField Rule(int type, int part, int first, int last, wchar_t const *keyword = L"") {
  ConvField f(type, first, last);
  f.part = part;
  f.keyword = keyword;
  return f;
}

} // namespace

TEST(ReportConversion, TheDefaultLayoutWithShortLinesAndHeaderLines) {
  // Has a section, row, column and volts and would make an entry by its content. It becomes a
  // header because it is the third line with text and the default layout has three header lines;
  // the blank line before it is not counted and makes no entry.
  std::wstring const header3 = Cols({{0, L"  1"}, {4, L"  1"}, {8, L"  1"}, {12, L" 9.99"}});
  std::wstring const e1 = DefaultLine(L"  2", L"  5", L" 1.85", L" 60", L" 38", L"1", L"02H +0.50", L"AA1",
                                      L"primary", L"SGA-R02C05-003", 0);
  // The percent columns hold letters here, so they give the entry its code DNT and no percent. AV1
  // without an offset becomes a location with offset 0.
  std::wstring const e2 = DefaultLine(L"  3", L" 10", L" 0.95", L" 10", L"DNT", L"4", L"AV1", L"BB2", L"Secondary",
                                      L"SGA-R03C10-004", 0);
  // Reaches the extent but not the analyst: it takes no analyst, not the line above's.
  std::wstring const e3 =
      DefaultLine(L"  5", L" 10", L" 1.60", L" 40", L"   ", L"1", L"01H -1.25 02H +0.50", L"", L"", L"", 70);
  // The row columns are blank, which makes the line a header although it comes after the header
  // lines. The rules still run over it, so its section, column, volts and degrees are kept.
  std::wstring const noRow = Cols({{0, L"  0"}, {8, L"  7"}, {12, L" 0.50"}, {18, L" 20"}});
  // The two lengths are what the cases rest on: a full line that reaches the file name, and one
  // that ends before the analyst columns. A slip in the column table would otherwise test
  // something else without notice.
  ASSERT_EQ(e1.size(), 119u);
  ASSERT_EQ(e3.size(), 70u);

  Conversion run;
  std::wstring path = run.tmp.file(L"plant.rpt");
  ASSERT_TRUE(WriteTextReport(path, {L"DEMO POWER - EDDY CURRENT INSPECTION REPORT", L"",
                                     L"SG-A  2024 SPRING  PAGE 1", header3, e1, e2, L"", e3, noRow, L"END OF REPORT"}));
  run.convert(path);

  Seen i1;
  i1.sec = 0, i1.row = 2, i1.col = 5, i1.volts = 1.85, i1.angle = 60, i1.pcnt = 38, i1.chan = L"1";
  // The oper type is brought to a standard spelling: "primary" is expected as PRI, while
  // "Secondary" in the next entry is just put in capitals.
  i1.loc = {L"02H", 0.5f}, i1.beg = L"TEH", i1.end = L"TEC", i1.analyst = L"AA1", i1.operType = L"PRI";
  // The index is read from the digits at the end of the file name: "-003" gives 3.
  i1.fileName = L"SGA-R02C05-003", i1.fileNum = 3;
  Seen i2;
  i2.sec = 0, i2.row = 3, i2.col = 10, i2.volts = 0.95, i2.angle = 10, i2.defect = L"DNT", i2.chan = L"4";
  i2.loc = {L"AV1", 0}, i2.beg = L"TEH", i2.end = L"TEC", i2.analyst = L"BB2", i2.operType = L"SECONDARY";
  i2.fileName = L"SGA-R03C10-004", i2.fileNum = 4;
  Seen i3;
  i3.sec = 0, i3.row = 5, i3.col = 10, i3.volts = 1.6, i3.angle = 40, i3.chan = L"1";
  i3.from = {L"01H", -1.25f}, i3.to = {L"02H", 0.5f}, i3.beg = L"TEH", i3.end = L"TEC";
  // A header after the header lines holds the numbers its rules read, with -1 for the row that was
  // blank. The three headers at the top were not read by the rules and keep the values Header
  // gives them.
  Seen h4 = Header(noRow);
  h4.sec = 0, h4.row = -1, h4.col = 7, h4.volts = 0.5, h4.angle = 20;
  // Words where the row and column are expected give -1 for both, and so a header.
  Seen h5 = Header(L"END OF REPORT");
  h5.row = h5.col = -1;
  std::vector<Seen> const converted = {Header(L"DEMO POWER - EDDY CURRENT INSPECTION REPORT"),
                                       Header(L"SG-A  2024 SPRING  PAGE 1"),
                                       Header(header3),
                                       i1,
                                       i2,
                                       i3,
                                       h4,
                                       h5};
  EXPECT_EQ(Describe(run.report), Describe(converted));
  // Nothing is reported, because the default layout takes its values into the entries and finds no
  // setting for the whole report.
  EXPECT_TRUE(run.told.empty());
  // Each rule keeps what it took from the last line it read.
  EXPECT_EQ(Narrow(run.convFormat.reportFields[0].value), "END");
  // The last line has 13 characters, and a rule that takes nothing from it holds an empty text,
  // not what an earlier line gave it.
  EXPECT_EQ(Narrow(run.convFormat.reportFields[10].value), "");

  // Built from the expected entries and not from the report, so the file is checked against a list
  // that the conversion had no part in.
  std::vector<Seen> const stored = CompletedAll(converted);
  std::vector<uint8_t> bytes = run.store();
  EXPECT_EQ(Describe(run.report), Describe(stored));
  EXPECT_TRUE(SameBytes(bytes, ReportFileOf(stored).get()));
}

TEST(ReportConversion, KeywordHeadersGiveProbeAnalystCalAndDate) {
  Conversion run;
  ReportConvSpec &convFormat = run.convFormat;
  convFormat.headerLines = 2;
  // The default rules have to go first, or they would go on reading their own columns beside the
  // five added here.
  convFormat.reportFields.clear();
  convFormat.addReportField(RF_ROW, 0, 2);
  convFormat.addReportField(RF_COL, 4, 6);
  convFormat.addReportField(RF_VOLTS, 8, 12);
  convFormat.addReportField(RF_CODE, 14, 16);
  convFormat.addReportField(RF_SEC, 18, 20); // over blank columns: section 0
  // For a keyword rule the columns count from the end of the keyword, wherever it stands in the
  // line. Columns 0 to 9 after "PROBE:" are " 610-SM" on the later line, and the blanks are
  // trimmed.
  convFormat.keywordFields.add(Rule(KF_PROBE, KP_KEYWORD, 0, 9, L"PROBE:"));
  convFormat.keywordFields.add(Rule(KF_DATE_TIME, KP_KEYWORD, 0, 20, L"DATE:"));
  // "CAL " includes its blank, so column 0 is the first digit: "0012" gives 12, though the keyword
  // stands in the middle of the date line.
  convFormat.keywordFields.add(Rule(KF_CAL, KP_KEYWORD, 0, 3, L"CAL "));
  // Needs no keyword and reads columns 40 to 44 of the line. The date line has 36 characters and
  // the others are shorter still, so no later line replaces HS7.
  convFormat.keywordFields.add(Rule(KF_ANALYST, KP_FIXED_COLS, 40, 44));
  std::wstring path = run.tmp.file(L"keywords.rpt");
  // The second PROBE line comes after the two header lines and between two entries, to show that
  // keywords are looked for there too.
  ASSERT_TRUE(WriteTextReport(path, {Cols({{0, L"PROBE: 720-UL-ABC  EXTRA"}, {40, L"HS7"}}),
                                     L"DATE: 04/03/2024 10:00:00   CAL 0012",
                                     Cols({{0, L"  2"}, {4, L"  5"}, {8, L" 1.85"}, {14, L"DNT"}}, 21),
                                     L"PROBE: 610-SM",
                                     Cols({{0, L"  3"}, {4, L" 10"}, {8, L" 0.95"}, {14, L"WAR"}}, 21)}));
  run.convert(path);

  // The ten characters after the keyword; a later header line wins.
  EXPECT_EQ(Narrow(run.options.probe), "610-SM");
  EXPECT_EQ(Narrow(run.options.analyst), "HS7");
  EXPECT_EQ(run.options.cal, 12);
  // The expected time goes through the library's own parser. The check that it is above zero keeps
  // two failed readings from passing as equal.
  long date = StringToDateTime(L"04/03/2024 10:00:00").getSeconds();
  ASSERT_GT(date, 0);
  EXPECT_EQ(run.options.convDate.getSeconds(), date);
  // Within a line the settings come in the order of the rules: the first line gives probe and
  // analyst, the second cal, the fourth probe again. The date is put into the options without a
  // report of its own.
  EXPECT_EQ(run.told, (std::vector<ConvSetting>{CS_PROBE, CS_ANALYST, CS_CAL, CS_PROBE}));
  EXPECT_EQ(Narrow(convFormat.keywordFields[0].value), "610-SM");

  Seen i1;
  i1.sec = 0, i1.row = 2, i1.col = 5, i1.volts = 1.85, i1.defect = L"DNT";
  Seen i2;
  i2.sec = 0, i2.row = 3, i2.col = 10, i2.volts = 0.95, i2.defect = L"WAR";
  // The line is beyond the header lines, so the column rules read it as well, and it ends as a
  // header for want of a row and column.
  Seen probe2 = Header(L"PROBE: 610-SM");
  probe2.row = probe2.col = -1, probe2.sec = 0;
  probe2.volts = 10; // "10-SM" in the volts columns
  std::vector<Seen> converted = {Header(Cols({{0, L"PROBE: 720-UL-ABC  EXTRA"}, {40, L"HS7"}})),
                                 Header(L"DATE: 04/03/2024 10:00:00   CAL 0012"), i1, probe2, i2};
  EXPECT_EQ(Describe(run.report), Describe(converted));

  StoreSettings found;
  // The stored time is the date of the header line, although store is called with its default
  // time.
  found.cal = 12, found.probe = L"610-SM", found.analyst = L"HS7", found.time = date;
  std::vector<Seen> stored = CompletedAll(converted, found);
  std::vector<uint8_t> bytes = run.store();
  EXPECT_EQ(Describe(run.report), Describe(stored));
  EXPECT_TRUE(SameBytes(bytes, ReportFileOf(stored).get()));
}

TEST(ReportConversion, FilenameRulesGiveCalOperTypeAndAnalyst) {
  Conversion run;
  // Columns 0 to 4 of "00012_resolution" give cal 12 and columns 6 to 15 give "resolution", which
  // becomes RES. The name is counted without directory and extension.
  run.convFormat.filenameFields.add(Rule(FF_CAL, FP_FILENAME, 0, 4));
  run.convFormat.filenameFields.add(Rule(FF_OPER_TYPE, FP_FILENAME, 6, 15));
  // Ten columns over a directory name of three characters: a field that reaches past the end takes
  // what is there.
  run.convFormat.filenameFields.add(Rule(FF_ANALYST, FP_DIRECTORY, 0, 9));
  // The directory has to exist before the report can be written into it, and its name is the
  // analyst the third rule finds.
  CreateDirectoryW(run.tmp.file(L"AA1").c_str(), nullptr);
  std::wstring path = run.tmp.file(L"AA1\\00012_resolution.rpt");
  // The analyst and oper type are left empty so that the entry has none of its own and STORE has
  // to fill them in from the path.
  std::wstring line = DefaultLine(L"  2", L"  5", L" 1.85", L" 60", L" 38", L"1", L"02H +0.50", L"", L"", L"", 0);
  // Two blank lines stand among the headers. Counted by lines with text, HEADER 3 is the third and
  // last header line and the entry follows it.
  ASSERT_TRUE(WriteTextReport(path, {L"HEADER", L"", L"", L"HEADER 2", L"HEADER 3", line}));
  run.convert(path);
  EXPECT_EQ(run.options.cal, 12);
  EXPECT_EQ(Narrow(run.options.operType), "RES");
  EXPECT_EQ(Narrow(run.options.analyst), "AA1");
  EXPECT_EQ(run.told, (std::vector<ConvSetting>{CS_CAL, CS_OPER_TYPE, CS_ANALYST}));
  // The settings found in the path lead to the name of the stored report, with the cal filled up
  // to five digits.
  EXPECT_EQ(Narrow(ConvertedReportPath(run.options.cal, run.options.operType)), "reports\\00012_RES.rep");

  Seen i;
  i.sec = 0, i.row = 2, i.col = 5, i.volts = 1.85, i.angle = 60, i.pcnt = 38, i.chan = L"1";
  i.loc = {L"02H", 0.5f}, i.beg = L"TEH", i.end = L"TEC";
  StoreSettings found;
  found.cal = 12, found.operType = L"RES", found.analyst = L"AA1";
  std::vector<Seen> stored = CompletedAll({Header(L"HEADER"), Header(L"HEADER 2"), Header(L"HEADER 3"), i}, found);
  std::vector<uint8_t> bytes = run.store();
  EXPECT_EQ(Describe(run.report), Describe(stored));
  EXPECT_TRUE(SameBytes(bytes, ReportFileOf(stored).get()));
}

TEST(ReportConversion, PercentAgainstCodeAndTheMeasurementKind) {
  // The list of defects is shared by the whole program and decides what kind a measurement is. The
  // test puts three known codes in its place and restores the saved list in its last line.
  DefectList saved = DefLst;
  DefLst.clear();
  Defect d;
  // PCNT and DNT require a measurement and WAR a code. In the expected texts this shows as "V="
  // for the first kind and "volts=" for the other.
  for (auto const &code : {std::make_pair(L"PCNT", DEFECT_REQ_MEAS), std::make_pair(L"DNT", DEFECT_REQ_MEAS),
                           std::make_pair(L"WAR", DEFECT_REQ_CODE)}) {
    d.name = code.first;
    d.required = code.second;
    DefLst.insert(d, DefLst.numDefect());
  }
  // Four tubes in row 1, columns 1 to 4: the first two have their text in the percent columns, the
  // last two in the code columns. Lines of 23 characters make sure that both fields are reached
  // even where they are blank.
  std::vector<std::wstring> lines;
  for (auto const &p : {std::make_pair(L" 45", L"   "), std::make_pair(L"DNT", L"   "),
                        std::make_pair(L"   ", L"DNT"), std::make_pair(L"   ", L"WAR")})
    lines.push_back(Cols({{0, L"  1"}, {4, L"  " + std::to_wstring(lines.size() + 1)}, {10, L" 1.00"},
                          {16, p.first}, {20, p.second}},
                         23));
  struct Case {
    bool withCode;
    std::vector<std::string> expected;
  } const cases[] = {
      // Percent alone: digits (blanks too) are a percent checked as "PCNT", letters a code that is not checked.
      {false,
       {"0/1/1 cal=-1 leg=-1 V=1/0 pcnt=45", "0/1/2 cal=-1 leg=-1 volts=1/0 def=DNT", "0/1/3 cal=-1 leg=-1 V=1/0",
        "0/1/4 cal=-1 leg=-1 V=1/0"}},
      // A code rule after it: its code (an empty one too) is the code checked.
      {true,
       {"0/1/1 cal=-1 leg=-1 volts=1/0 pcnt=45", "0/1/2 cal=-1 leg=-1 volts=1/0",
        "0/1/3 cal=-1 leg=-1 V=1/0 def=DNT", "0/1/4 cal=-1 leg=-1 volts=1/0 def=WAR"}},
  };
  for (Case const &c : cases) {
    Conversion run;
    run.convFormat.headerLines = 0;
    run.convFormat.reportFields.clear();
    run.convFormat.addReportField(RF_ROW, 0, 2);
    run.convFormat.addReportField(RF_COL, 4, 6);
    // Column 8 is blank in these lines and gives section 0. Without a section rule the lines would
    // become headers.
    run.convFormat.addReportField(RF_SEC, 8, 8);
    run.convFormat.addReportField(RF_VOLTS, 10, 14);
    run.convFormat.addReportField(RF_PERCENT, 16, 18);
    // Added after the percent rule, so it runs later and has the last word on the code.
    if (c.withCode) run.convFormat.addReportField(RF_CODE, 20, 22);
    std::wstring path = run.tmp.file(L"codes.rpt");
    ASSERT_TRUE(WriteTextReport(path, lines));
    run.convert(path);
    EXPECT_EQ(Describe(run.report), c.expected) << "with code " << c.withCode;
    if (!c.withCode) continue;
    std::vector<Seen> stored;
    // Gathered before store, which completes the report's entries in place; afterwards they would
    // already hold the values this list is meant to predict.
    for (int i = 0; i < run.report.numEntry(); ++i) stored.push_back(Completed(SeenOf(run.report[i])));
    std::vector<uint8_t> bytes = run.store();
    EXPECT_TRUE(SameBytes(bytes, ReportFileOf(stored).get()));
  }
  DefLst = saved;
}

TEST(ReportConversion, HeaderLinesAreCutOrPaddedToTheReportWidth) {
  int width = StandardWidth();
  // The short line has to be padded and the long one cut, so the width must leave room for both;
  // the loop below goes at least 40 characters beyond it.
  ASSERT_GT(width, 100);
  std::wstring longLine;
  for (int i = 0; longLine.size() < static_cast<size_t>(width) + 40; ++i) longLine += L"LONG-" + std::to_wstring(i) + L" ";
  Conversion run;
  // Makes both lines headers whatever they contain, so that nothing but their length is at issue.
  run.convFormat.headerLines = 2;
  std::wstring path = run.tmp.file(L"widths.rpt");
  ASSERT_TRUE(WriteTextReport(path, {longLine, L"SHORT"}));
  run.convert(path);
  ASSERT_EQ(run.report.numEntry(), 2);
  EXPECT_EQ(run.report[0].header.getCount(), width);
  EXPECT_EQ(run.report[1].header.getCount(), width);
  EXPECT_EQ(W(run.report[0].getText()), longLine.substr(0, static_cast<size_t>(width)));
  EXPECT_EQ(W(run.report[1].getText()), L"SHORT" + std::wstring(static_cast<size_t>(width) - 5, L' '));
  std::vector<uint8_t> bytes = run.store();
  std::vector<reportbytes::EntryRec> records = {RecordOf(Header(longLine), longLine), RecordOf(Header(L"SHORT"))};
  EXPECT_TRUE(SameBytes(bytes, reportbytes::ReportFile(records).get()));
}

TEST(ReportConversion, LinesBecomeHeadersWithoutATubeOrWithinTheHeaderLines) {
  struct Case {
    char const *what;
    // An empty list keeps the default rules. To ask for no rules, a case gives one of type -1,
    // which clears the list and is then not added.
    std::vector<std::pair<int, std::pair<int, int>>> rules; // type, columns
    int headerLines;
    wchar_t const *line;
    int lineNumber;
    bool header;
    int sec;
  } const cases[] = {
      {"default layout, first lines", {}, 3, L"  0   2   5", 3, true, -1},
      {"default layout, after them", {}, 3, L"  0   2   5", 4, false, 0},
      {"no section rule", {{RF_ROW, {0, 2}}, {RF_COL, {4, 6}}}, 0, L"  2   5", 1, true, -1},
      {"section over blanks", {{RF_SEC, {8, 9}}, {RF_ROW, {0, 2}}, {RF_COL, {4, 6}}}, 0, L"  2   5    x", 1, false, 0},
      {"row over blanks", {{RF_SEC, {0, 0}}, {RF_ROW, {2, 4}}, {RF_COL, {6, 8}}}, 0, L"0       5", 1, true, 0},
      {"row not reached", {{RF_SEC, {0, 0}}, {RF_COL, {2, 3}}, {RF_ROW, {20, 22}}}, 0, L"0 12", 1, true, 0},
      {"no rules at all", {{-1, {0, 0}}}, 0, L"  0   2   5", 1, true, -1},
  };
  for (Case const &c : cases) {
    ReportConvSpec convFormat;
    ReportConvOptions options;
    convFormat.headerLines = c.headerLines;
    if (!c.rules.empty()) convFormat.reportFields.clear();
    for (auto const &r : c.rules)
      if (r.first >= 0) convFormat.addReportField(r.first, r.second.first, r.second.second);
    ReportConversion conversion(convFormat, options);
    ReportEntry entry;
    // Set to -1 to tell a section that was not read from one that was read as 0.
    entry.sec = -1;
    conversion.parseLine(c.lineNumber, c.line, entry);
    EXPECT_EQ(entry.isHeader(), c.header) << c.what;
    EXPECT_EQ(entry.sec, c.sec) << c.what;
  }
}

TEST(ReportConversion, LocationPatternsInTheirOrder) {
  // One character beyond the limits, paired in the table with landmarks and second signs of
  // exactly the permitted length, so that a limit that is off by one shows up on either side.
  std::wstring longLand(MAX_LANDMARK + 1, L'A');
  std::wstring longSign(MAX_FIRST_SIGN + 1, L'+');
  struct Case {
    std::wstring text;
    std::string expected;
  } const cases[] = {
      {L"02H +1.25", "loc=02H@1.25"},
      {L"02H -1.25", "loc=02H@-1.25"},
      {L"AV1 - 0.75", "loc=AV1@-0.75"},
      {L"02H -1.25 03H +0.50", "from=02H@-1.25 to=03H@0.5"},
      {L"  TSH  +  1.5   TSC -2  ", "from=TSH@1.5 to=TSC@-2"},
      {L"TSH 1.5 TSC -2.0", "from=TSH@1.5 to=TSC@-2"},
      {L"TSH1.5TSC2", "loc=TSH1@0.5"}, // letters and digits run together, as a scan reads them
      {L"07-09", "loc=07-09@0"},
      {L"TSH+1.25", "loc=TSH@1.25"},
      {L"TSH 3", "loc=TSH@3"},
      {L"TSH 1e2", "loc=TSH@100"},
      {L"tsh +1.0", "loc=tsh +1.0@0"},
      {L"TSH", "loc=TSH@0"},
      {L"", ""},
      {L"TSH -", "loc=TSH -@0"},
      // A landmark or sign longer than its field fails the pattern; the last takes the whole text.
      {longLand + L" +1.0", "loc=" + Narrow(longLand) + " +1.0@0"},
      {std::wstring(MAX_LANDMARK, L'B') + L" +1.0", "loc=" + std::string(MAX_LANDMARK, 'B') + "@1"},
      {L"TSH " + longSign + L"1.0", "loc=TSH " + Narrow(longSign) + "1.0@0"},
      {L"TSH -1.0 TSC " + std::wstring(MAX_SECOND_SIGN + 1, L'-') + L"2", "loc=TSH@-1"},
      {L"TSH -1.0 TSC " + std::wstring(MAX_SECOND_SIGN, L'-') + L"2", "from=TSH@-1 to=TSC@-2"},
  };
  ReportConvSpec convFormat;
  ReportConvOptions options;
  ReportConversion conversion(convFormat, options);
  for (Case const &c : cases) {
    ReportEntry e;
    // Left from an earlier reading, so to speak: an empty text has to clear the old landmark and
    // set the old offset of 7 back to -1, or they would show in the result.
    e.loc.landmark = L"OLD";
    e.fromLoc.point = 7;
    conversion.parseLocation(e, c.text.c_str());
    Seen s = SeenOf(e);
    std::string got;
    // An offset of -1 without a landmark is the unset state and is left out, so an empty text
    // gives an empty result.
    if (!s.loc.land.empty() || s.loc.point != -1) got += "loc=" + LocText(s.loc);
    if (!s.from.land.empty() || s.from.point != -1) got += "from=" + LocText(s.from);
    if (!s.to.land.empty()) got += " to=" + LocText(s.to);
    EXPECT_EQ(got, c.expected) << Narrow(c.text);
  }
}

// Volts, degrees and offsets are read to the same double as the C library
// reads them, short plain numbers included (they take a quicker road).
TEST(ReportConversion, NumbersReadToTheCLibrarysValues) {
  // A double keeps 15 significant decimal digits surely, so texts with 15 and 16 digits are both
  // here, beside exponents, a missing digit on one side of the point and letters after the number.
  wchar_t const *const texts[] = {L"1.85",  L"-1.25", L"+0.50", L"0.1",   L"0.3",  L"2.675", L"5.",
                                  L".5",    L"-0",    L"-0.0",  L"9.95",  L"1e3",  L"2.5E-2",
                                  L"123456789012345", L"1234567890123456", L"0.123456789012345",
                                  L"99999999999999.9", L"0.00000000000001", L"12.34abc"};
  for (wchar_t const *text : texts) {
    // The start value of -7 is in none of the texts, so a scan that leaves the result untouched is
    // noticed.
    double got = -7, expected = std::wcstod(text, nullptr);
    int n = ScanRealAt(text, static_cast<int>(std::wcslen(text)), &got);
    EXPECT_GT(n, 0) << Narrow(text);
    // Compares the bytes because 0.0 == -0.0 is true: a lost sign in "-0" would pass an ordinary
    // comparison.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << Narrow(text) << ": " << got << " against " << expected;
  }
}

TEST(ReportConversion, ExtentsAreTwoWordsCutAtTheirSizes) {
  // Different letters show where the second word comes from: it has to be the Ys after the blank,
  // not the Xs left over from a first word that was cut.
  std::wstring w100(100, L'X'), w95(95, L'Y');
  struct Case {
    std::wstring text;
    std::wstring beg, end;
  } const cases[] = {
      {L"TEH TEC", L"TEH", L"TEC"},
      {L"01H", L"01H", L""},
      {L"", L"", L""},
      {L"  A   B  C", L"A", L"B"},
      {w100 + L" " + w95, w100.substr(0, MAX_FIRST_WORD), w95.substr(0, MAX_SECOND_WORD)},
  };
  ReportConvSpec convFormat;
  ReportConvOptions options;
  ReportConversion conversion(convFormat, options);
  for (Case const &c : cases) {
    ReportEntry e;
    // Old values in both ends, which must be gone even when the text is empty or has one word.
    e.begTest.landmark = L"OLD";
    e.endTest.point = 5;
    conversion.parseExtent(e, c.text.c_str());
    EXPECT_EQ(W(e.begTest.landmark), c.beg) << Narrow(c.text);
    EXPECT_EQ(W(e.endTest.landmark), c.end) << Narrow(c.text);
    EXPECT_EQ(e.endTest.point, -1);
  }
}

TEST(ReportConversion, ThePartsOfAReportPath) {
  std::wstring longName(300, L'n');
  struct Case {
    std::wstring path;
    // The directory is the last one alone, without those above it. With a single separator there
    // is no such name between two of them: "\\file.txt" gives the separator itself and
    // "reports\\file" nothing. The extension starts at the last dot, and a name cut at its limit
    // does not lose it.
    std::wstring dir, name, ext;
  } const cases[] = {
      {L"C:\\reports\\sg-a\\00012_primary.rpt", L"sg-a", L"00012_primary", L".rpt"},
      {L"Z:/x/y/file.tar.gz", L"y", L"file.tar", L".gz"},
      {L"\\file.txt", L"\\", L"file", L".txt"},
      {L"reports\\file", L"", L"file", L""},
      {L"C:file.rpt", L"", L"file", L".rpt"},
      {L"C:\\a\\" + longName + L".rpt", L"a", longName.substr(0, MAX_PATH_PART), L".rpt"},
      {L"", L"", L"", L""},
  };
  for (Case const &c : cases) {
    ReportPathParts parts = SplitReportPath(c.path.c_str());
    EXPECT_EQ(W(parts.directory), c.dir) << Narrow(c.path);
    EXPECT_EQ(W(parts.fileName), c.name) << Narrow(c.path);
    EXPECT_EQ(W(parts.extension), c.ext) << Narrow(c.path);
  }
}

TEST(ReportConversion, TheStoredNameAndItsCal) {
  // Characters such as slashes, colons, stars and brackets are dropped from the oper type while
  // dots stay: "..\\..\\x" becomes "....x", one file name within the reports directory and not a
  // way out of it.
  EXPECT_EQ(Narrow(ConvertedReportPath(12, L"PRI")), "reports\\00012_PRI.rep");
  EXPECT_EQ(Narrow(ConvertedReportPath(999, L"S/E:C*")), "reports\\00999_SEC.rep");
  EXPECT_EQ(Narrow(ConvertedReportPath(1, L"..\\..\\x")), "reports\\00001_....x.rep");
  EXPECT_EQ(Narrow(ConvertedReportPath(2, L"[TEMP]")), "reports\\00002_TEMP.rep");
  // The range is 1 to 999, although the file name has room for five digits.
  for (int cal : {0, -1, 1000, 100000}) EXPECT_FALSE(IsStorableCal(cal)) << cal;
  for (int cal : {1, 999}) EXPECT_TRUE(IsStorableCal(cal)) << cal;
}

TEST(ReportConversion, StoreKeepsWhatEntriesCarryAndLeavesHeadersAlone) {
  Report report;
  ReportEntry own;
  // Whatever STORE could fill in is already set here, to values other than those it would use, so
  // an overwritten field is seen.
  own.calNum = 3, own.sec = 2, own.leg = 1;
  own.site.site_code = L"OWN", own.site.comp_name = L"SG-B";
  own.outage = L"2019 FALL";
  own.probe.type = L"P", own.probe.serial = L"S";
  own.analyst.id = L"A", own.oper.id = L"O", own.operType = L"TER";
  own.entryTime = JDateTime(1000L);
  report.addEntry(own);
  ReportEntry header;
  header.calNum = -1, header.sec = -1;
  // A null time, as well as cal and section of -1, marks what has to be the same after the call;
  // the header size is what makes this entry a header.
  header.entryTime.makeNull();
  header.setHeaderSize(3);
  report.addEntry(header);
  ReportConvOptions options;
  // Differs from the entry's own leg 1, and since 0 is a real leg it would be written if the entry
  // had none.
  options.leg = 0;
  CompleteConvertedEntries(report, options, Proj.site, Proj.outage, JDateTime(5000L));
  Seen s = SeenOf(report[0]);
  // Row and column were not set and show the entry's defaults of 1. The time stays 1000 against
  // the 5000 passed in.
  EXPECT_EQ(Describe(s), "2/1/1 cal=3 leg=1 ana=A oper=O typ=TER probe=P/S t=1000 site");
  EXPECT_EQ(Narrow(report[0].site.site_code), "OWN");
  EXPECT_EQ(Narrow(report[0].outage), "2019 FALL");
  EXPECT_EQ(report[1].calNum, -1);
  EXPECT_EQ(report[1].leg, -1);
  EXPECT_TRUE(report[1].entryTime.isNull());
  EXPECT_TRUE(report[1].outage.isNull());
}
