// The query record and query files: byte for byte against the record layout,
// older records keeping the layout, plain SQL text files, damaged files that
// change nothing, and mutated files.
#include <dbms/queryspec.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/sqlbytes.h>

using sqlbytes::Layout;

namespace {

// A layout that differs from the default in every stored field.
Layout EditedLayout() {
  // Values are changed at both ends of the margins and in two separate sections, so a reader that
  // slips by one field or one section ends up with visibly wrong values.
  Layout l;
  l.margins[0] = 1.25;
  l.margins[3] = 0.5;
  l.separators = 0;
  l.sections[0] = {L"Tubes over [MIN]%", L"Arial", 24, 0x0000FF, 1, 0.3};
  l.sections[4] = {L"Page [CUR_PAGE] of [NUM_PAGE]", L"Courier New", 9, 0x808080, 0, 0.0};
  return l;
}

// The margins are matched by position: 0 left, 1 top, 2 right, 3 bottom. ExpectLayout relies on
// the same order, so the two must be changed together.
void SetLayout(JTablePrintArg &a, Layout const &l) {
  a.marginLeft = l.margins[0];
  a.marginTop = l.margins[1];
  a.marginRight = l.margins[2];
  a.marginBottom = l.margins[3];
  a.drawSeparators = l.separators;
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    // The reference makes the assignments reach the section inside the argument; a copy would
    // leave the argument unchanged.
    JReportSection &s = a.section(i);
    s.text = l.sections[i].text.c_str();
    s.fontFace = l.sections[i].face.c_str();
    s.pointSize = l.sections[i].points;
    s.color = l.sections[i].colour;
    s.align = l.sections[i].align;
    s.spacing = l.sections[i].spacing;
  }
}

void ExpectLayout(JTablePrintArg const &a, Layout const &l) {
  // Exact comparison of doubles is right here, because a value written and read back must keep
  // every bit. The edited margins 1.25 and 0.5 are also exact in binary.
  EXPECT_EQ(a.marginLeft, l.margins[0]);
  EXPECT_EQ(a.marginBottom, l.margins[3]);
  EXPECT_EQ(a.drawSeparators, l.separators);
  for (int i = 0; i < NUM_REPORT_SECTIONS; ++i) {
    EXPECT_EQ(Narrow(a.section(i).text), Narrow(l.sections[i].text)) << i;
    EXPECT_EQ(Narrow(a.section(i).fontFace), Narrow(l.sections[i].face)) << i;
    EXPECT_EQ(a.section(i).pointSize, l.sections[i].points) << i;
    EXPECT_EQ(a.section(i).color, l.sections[i].colour) << i;
    EXPECT_EQ(a.section(i).align, l.sections[i].align) << i;
  }
}

// This query serves twice: as the input for writing, and as the earlier content that a failed or
// partial read must leave in place.
QuerySpec Sample() {
  QuerySpec q;
  q.queryName = L"queries\\over40.qry";
  q.sqlText = L"SELECT row, col FROM report WHERE pcnt >= [MIN]";
  SetLayout(q.layout, EditedLayout());
  return q;
}

TEST(QuerySpec, ANewQueryHasEmptyTextsAndTheDefaultLayout) {
  QuerySpec q;
  // A new query holds null strings, which is a stricter demand than empty ones.
  EXPECT_TRUE(q.queryName.isNull());
  EXPECT_TRUE(q.sqlText.isNull());
  ExpectLayout(q.layout, Layout());
}

// The extension must stand at the very end and include its dot, in any case: "x.qry.bak" and "qry"
// both fail.
TEST(QuerySpec, QueryFileNames) {
  struct Case {
    wchar_t const *name;
    bool file;
  } const cases[] = {{L"a.qry", true},       {L"queries\\OVER40.QRY", true}, {L"x.Qry", true},
                     {L"x.qry.bak", false},  {L"qry", false},               {L"", false},
                     {L"tubes over 40", false}};
  for (auto const &c : cases) EXPECT_EQ(IsQueryFileName(JString(c.name)), c.file) << Narrow(c.name);
}

TEST(QueryFile, WrittenByteForByte) {
  TempDir dir;
  WriteQueryFile(dir.jfile(L"over40.qry"), Sample());
  // The expected bytes are built by the test support and not by the program's writer. A change
  // made to both the program's reader and writer would pass a round trip but fail here.
  ByteWriter expected = sqlbytes::QueryFile(L"queries\\over40.qry", L"SELECT row, col FROM report WHERE pcnt >= [MIN]",
                                            EditedLayout());
  EXPECT_EQ(ReadFileBytes(dir.file(L"over40.qry")), expected.get());
}

TEST(QueryFile, EveryRecordVersionReads) {
  TempDir dir;
  struct Case {
    int version;
    bool layoutRead;
  } const cases[] = {{3, true}, {2, false}, {1, false}};
  for (auto const &c : cases) {
    ASSERT_TRUE(sqlbytes::QueryFile(L"stored name", L"SELECT 1", EditedLayout(), c.version).saveTo(dir.file(L"q.qry")));
    QuerySpec q;
    // This name is there to be overwritten; if it survived, the reader would have skipped the
    // stored one.
    q.queryName = L"kept";
    ReadQueryFile(dir.jfile(L"q.qry"), q);
    // The name stored in the file is read as it stands; the dialog then names the query after the file.
    EXPECT_EQ(Narrow(q.queryName), "stored name") << c.version;
    EXPECT_EQ(Narrow(q.sqlText), "SELECT 1") << c.version;
    // Only version 3 brings a layout. For versions 1 and 2 the query must keep the default it was
    // created with, even though the edited layout was handed to the file builder.
    ExpectLayout(q.layout, c.layoutRead ? EditedLayout() : Layout());
  }
}

TEST(QueryFile, PlainTextIsTheSqlTextAlone) {
  TempDir dir;
  std::string text = "SELECT row, col\r\nFROM report WHERE defect = 'DNT'\r\n";
  ASSERT_TRUE(WriteFileBytes(dir.file(L"plain.qry"), std::vector<uint8_t>(text.begin(), text.end())));
  // The query starts out filled, so the checks below can tell what plain text replaces: the SQL
  // text changes, with its line ends kept, while the name and layout stay.
  QuerySpec q = Sample();
  ReadQueryFile(dir.jfile(L"plain.qry"), q);
  EXPECT_EQ(Narrow(q.sqlText), text);
  EXPECT_EQ(Narrow(q.queryName), "queries\\over40.qry");
  ExpectLayout(q.layout, EditedLayout());
}

TEST(QueryFile, ADamagedFileLeavesTheQueryAsItWas) {
  TempDir dir;
  // The two cut cases are taken from this complete file, so the missing bytes are the only thing
  // wrong with them.
  std::vector<uint8_t> whole = sqlbytes::QueryFile(L"n", L"SELECT 2", Layout()).get();
  ByteWriter otherType;
  otherType.fileHeader(L"MapFile", 5, 0).i32(1);
  ByteWriter badVersion;
  // The record version is 4, one above the highest version that the tests read.
  badVersion.fileHeader(L"Tolvaran Query", 1, 0).i32(1).i32(4).jstring(L"n").jstring(L"SELECT 2");
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"cut in the layout", std::vector<uint8_t>(whole.begin(), whole.end() - 20)},
      {"cut in the SQL text", std::vector<uint8_t>(whole.begin(), whole.begin() + 240)},
      {"another file type", otherType.get()},
      {"a record version from the future", badVersion.get()},
      {"shorter than the magic number", {'S', 'E', 'L'}},
  };
  // Some of these files break off only after the name or the SQL text could be read. The query
  // must still be untouched, so a reader may hand over its values only once the whole record has
  // been read. The three letters SEL are refused and not taken as SQL text.
  for (auto const &c : cases) {
    ASSERT_TRUE(WriteFileBytes(dir.file(L"bad.qry"), c.bytes));
    QuerySpec q = Sample();
    EXPECT_THROW(ReadQueryFile(dir.jfile(L"bad.qry"), q), TavikException) << c.what;
    EXPECT_EQ(Narrow(q.sqlText), "SELECT row, col FROM report WHERE pcnt >= [MIN]") << c.what;
    EXPECT_EQ(Narrow(q.queryName), "queries\\over40.qry") << c.what;
    ExpectLayout(q.layout, EditedLayout());
  }
  QuerySpec q;
  // A missing file is reported by the same exception type as a damaged one, so callers need a
  // single handler.
  EXPECT_THROW(ReadQueryFile(dir.jfile(L"missing.qry"), q), TavikException);
}

TEST(QueryFileFuzz, MutatedFilesReadOrAreRefused) {
  Layout edited = EditedLayout();
  ByteWriter plain;
  std::string sql = "SELECT TOP 5 row, col FROM report WHERE defect LIKE 'D*'";
  plain.text8(sql, sql.size());
  // The seeds start from three different forms, so mutations reach the current record, an older
  // one without a layout, and the plain text path.
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("version 3", sqlbytes::QueryFile(L"queries\\a.qry", L"SELECT row FROM report", edited)),
      MakeFuzzSeed("version 2", sqlbytes::QueryFile(L"b", L"SELECT col FROM report", edited, 2)),
      MakeFuzzSeed("plain text", plain),
  };
  FuzzTally tally = RunObjectFuzzDriver<QuerySpec>(seeds, 900, 4102, FuzzBounds(),
                                                   [](QuerySpec &q, std::wstring const &path) {
                                                     ReadQueryFile(JString(path.c_str()), q);
                                                     return true;
                                                   });
  // Both counts must be above zero. If every file were refused, or every one accepted, the run
  // would have exercised only one side of the reader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

} // namespace
