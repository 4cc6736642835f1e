// The layout of a printed table without a printer: the defaults of the print
// arguments, the page arithmetic, the column edges, and the arguments' record
// in a print option file, byte for byte.
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jtableprint.h>
#include <tavik/tavik.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <climits>
#include <string>
#include <vector>

namespace {

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// The expected values of one section, in the order in which the record stores them. Lists in
// braces fill it by position, so the order of the fields matters. The computed height is absent
// because it is not stored.
struct Section {
  std::wstring text, face;
  int points;
  uint32_t colour;
  int align;
  double spacing;
};

// The record of the arguments as laid out: version, four margins, separators,
// the section count, then each section record.
ByteWriter ArgBytes(double const margins[4], int separators, std::vector<Section> const &sections,
                    int count = INT_MIN) {
  ByteWriter w;
  // With 4 bytes for an integer and 8 for a double, the part before the first section takes 4 + 32
  // + 4 + 4 = 44 bytes.
  w.i32(1);
  for (int i = 0; i < 4; ++i) w.f64(margins[i]);
  w.i32(separators);
  // INT_MIN means "take the size of the list". A plain -1 could not serve as this mark, because a
  // test writes -1 as a count of its own.
  w.i32(count != INT_MIN ? count : static_cast<int>(sections.size()));
  for (auto const &s : sections)
    w.i32(1).jstring(s.text).jstring(s.face).i32(s.points).u32(s.colour).i32(s.align).f64(s.spacing);
  return w;
}

// The sections in the order of the RS_ indexes, so that entry i can be compared with section(i)
// and single entries can be changed by index.
std::vector<Section> DefaultSections() {
  // Built from the revision constant, so the expected text follows when the revision changes.
  std::wstring version = L"Tolvaran Quellaform " + std::wstring(QUELLAFORM_REV);
  return {
      {L"", L"Times New Roman", 20, 0, 0, 0.1}, {L"", L"Times New Roman", 12, 0, 1, 0.1},
      {L"", L"Times New Roman", 10, 0, 1, 0.1}, {L"", L"Courier New", 10, 0, 1, 0.2},
      {L"", L"Times New Roman", 10, 0, 2, 0.1}, {L"", L"Times New Roman", 12, 0, 1, 0.1},
      {version, L"Times New Roman", 7, 0, 2, 0.0},
  };
}

// Saves through the same IO method that ReadArgs loads with; the mode the file was opened in
// decides the direction. The file is closed before a test reads its bytes.
void WriteArgs(JTablePrintArg &a, std::wstring const &path) {
  JFile f;
  f.open(path.c_str(), L"wb");
  a.IO(f);
  f.close();
}

// Loads into an existing object, so what the record does not hold keeps its earlier value. An
// exception from IO passes on to the caller, which the test of refused counts relies on.
void ReadArgs(JTablePrintArg &a, std::wstring const &path) {
  JFile f;
  f.open(path.c_str(), L"rb");
  a.IO(f);
  f.close();
}

// Rows per page, for the page tables below.
struct Expect {
  // places is the number of rows the page has room for, which can exceed numRows: a last page with
  // 25 rows and 38 places has 13 blank ones.
  int firstRow, numRows, places;
};

void CheckPages(std::vector<TablePage> const &got, std::vector<Expect> const &want, std::string const &name) {
  // A difference in size has to end the function here, because the loop indexes both lists up to
  // the size of got.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].firstRow, want[k].firstRow) << name << " page " << k;
    EXPECT_EQ(got[k].numRows, want[k].numRows) << name << " page " << k;
    EXPECT_EQ(got[k].places, want[k].places) << name << " page " << k;
    // The two flags follow from the position alone, so a single page is both first and last.
    EXPECT_EQ(got[k].first, k == 0) << name << " page " << k;
    EXPECT_EQ(got[k].last, k + 1 == got.size()) << name << " page " << k;
  }
}

} // namespace

TEST(TablePrintArgs, DefaultsOfTheSections) {
  JTablePrintArg a;
  EXPECT_EQ(Text(a.title), "Tolvaran Output");
  EXPECT_DOUBLE_EQ(a.marginLeft, 0.75);
  EXPECT_DOUBLE_EQ(a.marginTop, 0.5);
  EXPECT_DOUBLE_EQ(a.marginRight, 0.5);
  EXPECT_DOUBLE_EQ(a.marginBottom, 0.25);
  EXPECT_EQ(a.drawSeparators, 1);
  EXPECT_EQ(a.pageChoice, 0);
  EXPECT_EQ(a.macros.numEntry(), 0);
  // The same list serves as the expected bytes in the record tests, so a changed default has to be
  // entered there once.
  std::vector<Section> want = DefaultSections();
  char const *const names[] = {"Report Title", "Report Header", "Page Header", "Report Body",
                               "Page Footer",  "Report Footer", "Report Version"};
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    JReportSection const &s = a.section(i);
    EXPECT_EQ(Narrow(JTablePrintArg::sectionName(i)), names[i]);
    EXPECT_EQ(Text(s.text), Narrow(want[i].text)) << i;
    EXPECT_EQ(Text(s.fontFace), Narrow(want[i].face)) << i;
    EXPECT_EQ(s.pointSize, want[i].points) << i;
    // The static lookups must agree with what the constructor has set, section by section.
    EXPECT_EQ(s.pointSize, JTablePrintArg::defaultPtSize(i)) << i;
    EXPECT_EQ(s.align, want[i].align) << i;
    EXPECT_EQ(s.align, JTablePrintArg::defaultAlign(i)) << i;
    EXPECT_EQ(s.color, 0u) << i;
    EXPECT_DOUBLE_EQ(s.spacing, want[i].spacing) << i;
  }
  // Indexes outside the sections are answered with fallbacks: 12 points, and alignment 1 in the
  // next check.
  EXPECT_EQ(JTablePrintArg::defaultPtSize(99), 12);
  EXPECT_EQ(JTablePrintArg::defaultAlign(-1), 1);
}

TEST(TablePrintArgs, SetDefaultsKeepsTextsAndRestoresTheVersionLine) {
  JTablePrintArg a(JString("Job"));
  a.section(RS_REPORT_TITLE).text = "My Title";
  a.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  // The version line is the one text that setDefaults must put back; the other texts, the title
  // and the macros are the user's and stay.
  a.section(RS_REPORT_VERSION).text = "edited";
  a.section(RS_REPORT_HEADER).pointSize = 30;
  a.section(RS_REPORT_HEADER).fontFace = "Arial";
  a.section(RS_PAGE_HEADER).color = 0x123456;
  a.marginLeft = 2;
  a.drawSeparators = 0;
  a.macros.set(JString("[MINE]"), "%d", 5);
  // Everything changed above is checked below, either as kept or as reset.
  a.setDefaults();
  EXPECT_EQ(Text(a.section(RS_REPORT_TITLE).text), "My Title");
  EXPECT_EQ(Text(a.section(RS_PAGE_FOOTER).text), "Page [CUR_PAGE] of [NUM_PAGE]");
  EXPECT_EQ(Text(a.section(RS_REPORT_VERSION).text), "Tolvaran Quellaform " + Narrow(QUELLAFORM_REV));
  EXPECT_EQ(a.section(RS_REPORT_HEADER).pointSize, 12);
  EXPECT_EQ(Text(a.section(RS_REPORT_HEADER).fontFace), "Times New Roman");
  EXPECT_EQ(a.section(RS_PAGE_HEADER).color, 0u);
  EXPECT_DOUBLE_EQ(a.marginLeft, 0.75);
  EXPECT_EQ(a.drawSeparators, 1);
  EXPECT_EQ(Text(a.title), "Job");
  EXPECT_EQ(a.macros.numEntry(), 1);

  // Copies carry everything, the computed heights and macros included.
  a.section(RS_REPORT_TITLE).height = 123;
  a.pageChoice = 1;
  JTablePrintArg b;
  b = a;
  EXPECT_EQ(b.section(RS_REPORT_TITLE).height, 123);
  EXPECT_EQ(b.pageChoice, 1);
  EXPECT_EQ(b.macros.numEntry(), 1);
  EXPECT_EQ(Text(b.title), "Job");
}

TEST(TablePrintArithmetic, MarginsInsetAndColumnEdges) {
  EXPECT_EQ(InchesToPixels(300, 0.75), 225);
  // 300 * 0.333 is 99.9, and the result is 99: margins are cut to whole pixels, not rounded.
  EXPECT_EQ(InchesToPixels(300, 0.333), 99);
  EXPECT_EQ(InchesToPixels(600, 0.25), 150);
  // Unlike the margins, the inset is rounded to the nearest pixel: 16.8 becomes 17 at 1200 dots
  // per inch.
  EXPECT_EQ(TablePrintInset(300), 4);  // 4.2
  EXPECT_EQ(TablePrintInset(600), 8);  // 8.4
  EXPECT_EQ(TablePrintInset(1200), 17); // 16.8
  EXPECT_EQ(TablePrintInset(0), 0);
  // A column takes one character more than its width, at 25 pixels each, plus the inset of 4 on
  // both sides. Width 10 gives 11 * 25 + 8 = 283, width 4 gives 133 and width 0 still gives 33, so
  // the edges are 225, 508, 641 and 674.
  std::vector<int> edges = TableColumnEdges(225, {10, 4, 0}, 25, 4);
  std::vector<int> const want = {225, 225 + 11 * 25 + 8, 225 + 11 * 25 + 8 + 5 * 25 + 8,
                                 225 + 11 * 25 + 8 + 5 * 25 + 8 + 25 + 8};
  EXPECT_EQ(edges, want);
  // There is one edge more than there are columns, so without columns the left edge remains.
  EXPECT_EQ(TableColumnEdges(10, {}, 25, 4), std::vector<int>{10});
}

TEST(TablePagination, PagesAndRowPlaces) {
  // Row height 10; 400 pixels of room on a full page: 40 row places. The
  // report title and header take 5 rows' height, the report footer 2.
  TablePageSpace s;
  // 520 - 120 leaves the 400 pixels. A first page then has (400 - 50) / 10 = 35 places, a last
  // page 38, and a page that is both has 33.
  s.pageHeight = 520;
  s.fixedHeight = 120;
  s.rowHeight = 10;
  s.firstPageExtra = 50;
  s.lastPageExtra = 20;
  // With 114 rows, 35 and 40 go on the first two pages and 39 are left. That is more than the 38
  // places beside the footer but within the 40 of a page without it, so they fill a third page and
  // the footer goes on a fourth with no rows. With 34 rows the same happens at once: 33 places
  // with the footer, 35 without.
  struct Case {
    std::string name;
    int rows;
    // These replace the values in s for one case. An extra of 395 leaves 5 pixels on the first
    // page, less than a row, so that page has no places and the rows begin on the second.
    int firstExtra, lastExtra;
    std::vector<Expect> pages;
  } const cases[] = {
      {"fits one page", 20, 50, 20, {{0, 20, 33}}},
      {"exactly one page", 33, 50, 20, {{0, 33, 33}}},
      {"one page without a report footer", 35, 50, 0, {{0, 35, 35}}},
      {"no rows", 0, 50, 20, {{0, 0, 33}}},
      // 35, 40 and 25 rows; the last page has 38 places, 13 of them blank.
      {"three pages", 100, 50, 20, {{0, 35, 35}, {35, 40, 40}, {75, 25, 38}}},
      {"last page exactly full", 113, 50, 20, {{0, 35, 35}, {35, 40, 40}, {75, 38, 38}}},
      // The rows left fit a page only without the report footer: the footer
      // gets a page of its own instead of rows going missing.
      {"footer after a full page", 75, 50, 20, {{0, 35, 35}, {35, 40, 40}, {75, 0, 38}}},
      {"footer after the rest", 114, 50, 20, {{0, 35, 35}, {35, 40, 40}, {75, 39, 40}, {114, 0, 38}}},
      {"footer after the first page", 34, 50, 20, {{0, 34, 35}, {34, 0, 38}}},
      {"no room for rows on the first page", 5, 395, 20, {{0, 0, 0}, {0, 5, 38}}},
  };
  for (auto const &c : cases) {
    s.firstPageExtra = c.firstExtra;
    s.lastPageExtra = c.lastExtra;
    std::vector<TablePage> pages = PaginateTable(s, c.rows);
    CheckPages(pages, c.pages, c.name);
    // Every row is on exactly one page.
    int next = 0;
    for (auto const &p : pages) {
      EXPECT_EQ(p.firstRow, next) << c.name;
      EXPECT_LE(p.numRows, p.places) << c.name;
      next += p.numRows;
    }
    EXPECT_EQ(next, c.rows) << c.name;
  }
}

TEST(TablePagination, NoPagesWhenNothingFits) {
  struct Case {
    std::string name;
    int pageHeight, fixed, rowHeight, rows;
  } const cases[] = {
      {"fixed parts fill the page", 500, 500, 10, 3},
      {"fixed parts overflow", 500, 900, 10, 0},
      {"not one row fits", 500, 495, 10, 3},
      {"no row height", 500, 100, 0, 3},
  };
  for (auto const &c : cases) {
    // The two zeros are the first and last page extras, so only the fixed height and the row
    // height decide. 500 - 495 leaves 5 pixels, half a row. In the overflow case there are no rows
    // at all and still no page, as the fixed parts themselves do not fit.
    TablePageSpace s = {c.pageHeight, c.fixed, 0, 0, c.rowHeight};
    EXPECT_TRUE(PaginateTable(s, c.rows).empty()) << c.name;
  }
  // Room for the fixed parts but not one row: an empty table still prints its page.
  TablePageSpace s = {500, 495, 0, 0, 10};
  ASSERT_EQ(PaginateTable(s, 0).size(), 1u);
}

TEST(TablePrintRecord, WrittenByteForByte) {
  JTablePrintArg a;
  // The four margins all differ, so two of them stored in the wrong order would show in the bytes.
  a.marginLeft = 1.25;
  a.marginTop = 0.5;
  a.marginRight = 0.0;
  a.marginBottom = 2.0;
  a.drawSeparators = 0;
  a.section(RS_REPORT_TITLE).text = "Title\nSecond line";
  a.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  a.section(RS_PAGE_FOOTER).color = 0x00FF0080;
  a.section(RS_REPORT_HEADER).fontFace = "Arial";
  a.section(RS_REPORT_HEADER).pointSize = 14;
  a.section(RS_REPORT_HEADER).align = 0;
  a.section(RS_REPORT_HEADER).spacing = 0.35;
  a.section(RS_REPORT_HEADER).height = 999; // computed: never stored
  TempDir tmp;
  std::wstring path = tmp.file(L"args.bin");
  WriteArgs(a, path);

  std::vector<Section> sections = DefaultSections();
  sections[RS_REPORT_TITLE].text = L"Title\nSecond line";
  sections[RS_PAGE_FOOTER].text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  sections[RS_PAGE_FOOTER].colour = 0x00FF0080;
  sections[RS_REPORT_HEADER] = {L"", L"Arial", 14, 0, 0, 0.35};
  // Stored in the order left, top, right, bottom.
  double const margins[4] = {1.25, 0.5, 0.0, 2.0};
  // Comparing hex dumps instead of byte lists lets a failure show where the records differ.
  EXPECT_EQ(HexDump(ReadFileBytes(path)), HexDump(ArgBytes(margins, 0, sections).get()));

  // Starts with a title of its own, to show that loading leaves it alone.
  JTablePrintArg back(JString("Other"));
  ReadArgs(back, path);
  EXPECT_DOUBLE_EQ(back.marginLeft, 1.25);
  EXPECT_DOUBLE_EQ(back.marginBottom, 2.0);
  EXPECT_EQ(back.drawSeparators, 0);
  EXPECT_EQ(Text(back.section(RS_REPORT_TITLE).text), "Title\nSecond line");
  EXPECT_EQ(back.section(RS_PAGE_FOOTER).color, 0x00FF0080u);
  EXPECT_EQ(Text(back.section(RS_REPORT_HEADER).fontFace), "Arial");
  EXPECT_DOUBLE_EQ(back.section(RS_REPORT_HEADER).spacing, 0.35);
  EXPECT_EQ(Text(back.title), "Other"); // not stored
}

TEST(TablePrintRecord, RecordVersionsAreNotChecked) {
  std::vector<Section> sections = DefaultSections();
  sections[RS_REPORT_FOOTER].text = L"end";
  double const margins[4] = {1, 1, 1, 1};
  ByteWriter w;
  // The bytes are put together here because ArgBytes writes 1 for both versions; this record has 7
  // at the start and 42 before each section.
  w.i32(7);
  for (double m : margins) w.f64(m);
  // First the separators flag, then the section count. The 7 here is the count, which must be
  // right, and not a version.
  w.i32(1).i32(7);
  for (auto const &s : sections)
    w.i32(42).jstring(s.text).jstring(s.face).i32(s.points).u32(s.colour).i32(s.align).f64(s.spacing);
  TempDir tmp;
  std::wstring path = tmp.file(L"v.bin");
  ASSERT_TRUE(w.saveTo(path));
  JTablePrintArg a;
  ReadArgs(a, path);
  EXPECT_EQ(Text(a.section(RS_REPORT_FOOTER).text), "end");
  EXPECT_DOUBLE_EQ(a.marginTop, 1.0);
}

TEST(TablePrintRecord, ASectionCountOtherThanSevenIsRefused) {
  double const margins[4] = {1, 1, 1, 1};
  std::vector<Section> six = DefaultSections();
  // The records with six and eight sections are complete and agree with their own count, so the
  // count alone is the reason to refuse them.
  six.pop_back();
  std::vector<Section> eight = DefaultSections();
  eight.push_back({L"extra", L"Arial", 9, 0, 1, 0});
  struct Case {
    std::string name;
    ByteWriter bytes;
    // The number the error text must name. The huge and the negative count have no section data
    // behind them, so the error must come from the count itself and not from running out of bytes.
    int count;
  } const cases[] = {
      {"six", ArgBytes(margins, 1, six), 6},
      {"eight", ArgBytes(margins, 1, eight), 8},
      {"huge", ArgBytes(margins, 1, {}, 0x7FFFFFFF), 0x7FFFFFFF},
      {"negative", ArgBytes(margins, 1, {}, -1), -1},
  };
  for (auto const &c : cases) {
    TempDir tmp;
    std::wstring path = tmp.file(L"bad.bin");
    ASSERT_TRUE(c.bytes.saveTo(path));
    JTablePrintArg a;
    // Set before loading, to show below that a refused record leaves the sections' texts
    // untouched.
    a.section(RS_REPORT_TITLE).text = "kept";
    try {
      ReadArgs(a, path);
      // Reached only when ReadArgs returns without throwing; without it such a case could pass the
      // try block unnoticed.
      ADD_FAILURE() << c.name << ": no error";
    } catch (TavikException &e) {
      EXPECT_EQ(e.kind, 1) << c.name;
      EXPECT_EQ(Text(e.text),
                "The print options hold " + std::to_string(c.count) + " sections; 7 are expected.")
          << c.name;
    }
    EXPECT_EQ(Text(a.section(RS_REPORT_TITLE).text), "kept") << c.name;
  }
}
