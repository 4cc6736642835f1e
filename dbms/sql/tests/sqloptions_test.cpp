// The SQL options file: versions 1 to 3 read, version 3 written byte for
// byte, values kept within the dialog's ranges, a damaged file changing
// nothing, and mutated files.
#include <dbms/sqloptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/sqlbytes.h>

namespace {

// Checks the SQL options against files built independently by sqlbytes. One set of values, Stored,
// serves as the common source: it is written through SQLOptions and compared as bytes, read back
// in three versions, pushed out of range, cut short and mutated. Its values differ from the
// defaults, so a field that was not read shows up. Files go to a temporary folder, except in the
// test of the defaults, which only asks for names and values, and the fuzz test, whose driver
// supplies the paths.
std::vector<std::string> Texts(JArray<JString> const &list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.getCount(); ++i) out.push_back(Narrow(list[i]));
  return out;
}

// The empty text between two quick queries is deliberate: a blank entry has to keep its place,
// which is why three entries are expected after a load.
sqlbytes::SqlOptions Stored() {
  sqlbytes::SqlOptions o;
  o.editorLines = 20;
  o.editorChars = 100;
  o.resultRows = 30;
  int lines[6] = {3, 4, 5, 6, 7, 8};
  for (int i = 0; i < 6; ++i) o.sectionLines[i] = lines[i];
  o.margins[0] = 1.0;
  o.margins[1] = 0.75;
  o.margins[2] = 0.25;
  o.margins[3] = 0.5;
  o.separators = 0;
  o.recent = {L"queries\\over40.qry", L"C:\\elsewhere\\plugged.qry"};
  o.quick = {L"queries\\over40.qry", L"", L"queries\\dnt.qry"};
  return o;
}

TEST(SQLOptions, DefaultsAndTheDialogsFile) {
  SQLOptions o;
  EXPECT_EQ(Narrow(o.getFileName()), "config\\dbms\\sql.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "SQL Options");
  EXPECT_EQ(o.getVersion(), 3);
  EXPECT_EQ(o.editorLines, 15);
  EXPECT_EQ(o.editorChars, 80);
  EXPECT_EQ(o.resultRows, 15);
  // Seven sections are asked for although a file carries only six line counts; the section at
  // index 3 answers 0.
  int const lines[7] = {5, 8, 8, 0, 10, 6, 2};
  for (int s = 0; s < 7; ++s) EXPECT_EQ(o.sectionLines(s), lines[s]) << s;
  EXPECT_EQ(o.leftMargin, 0.75);
  EXPECT_EQ(o.bottomMargin, 0.25);
  EXPECT_EQ(o.drawSeparators, 1);
  // The dialog's name becomes the file's name within the same folder, so dialogs with different
  // names keep separate options.
  o.setDialogName("query_fill");
  EXPECT_EQ(Narrow(o.getFileName()), "config\\dbms\\query_fill.opt");
}

TEST(SQLOptions, StoredByteForByte) {
  TempDir dir;
  sqlbytes::SqlOptions s = Stored();
  SQLOptions o;
  o.editorLines = s.editorLines;
  o.editorChars = s.editorChars;
  o.resultRows = s.resultRows;
  for (int i = 0; i < 6; ++i) o.lines[i] = s.sectionLines[i];
  o.leftMargin = s.margins[0];
  o.topMargin = s.margins[1];
  o.rightMargin = s.margins[2];
  o.bottomMargin = s.margins[3];
  o.drawSeparators = s.separators;
  for (auto const &r : s.recent) o.recentQueries.add(JString(r.c_str()));
  for (auto const &q : s.quick) o.quickQueries.add(JString(q.c_str()));
  ASSERT_TRUE(o.store(dir.jfile(L"sql.opt"), false));
  // The expected bytes come from a separate builder, so a change in the order or width of any
  // stored field fails here even if SQLOptions could still read its own files.
  EXPECT_EQ(ReadFileBytes(dir.file(L"sql.opt")), sqlbytes::SqlOptionsFile(s, 3).get());
}

TEST(SQLOptions, EveryVersionReads) {
  TempDir dir;
  sqlbytes::SqlOptions s = Stored();
  for (int version = 1; version <= 3; ++version) {
    ASSERT_TRUE(sqlbytes::SqlOptionsFile(s, version).saveTo(dir.file(L"sql.opt")));
    SQLOptions o;
    o.lines[0] = 33; // what a file without line counts leaves alone
    // Unlike the line counts, these do not survive an older file: version 1 has no margins, and
    // 4.0 becomes the default 0.75. The recent query added here is gone after every load, replaced
    // by the file's list or by an empty one.
    o.leftMargin = 4.0;
    o.recentQueries.add(JString(L"gone.qry"));
    ASSERT_TRUE(o.load(dir.jfile(L"sql.opt"), false)) << version;
    EXPECT_EQ(o.editorLines, 20) << version;
    EXPECT_EQ(o.editorChars, 100) << version;
    EXPECT_EQ(o.resultRows, 30) << version;
    EXPECT_EQ(o.lines[0], version >= 3 ? 3 : 33) << version;
    // The 2 is the default count, left standing because versions 1 and 2 bring no line counts.
    EXPECT_EQ(o.lines[5], version >= 3 ? 8 : 2) << version;
    EXPECT_EQ(o.leftMargin, version >= 2 ? 1.0 : 0.75) << version;
    EXPECT_EQ(o.drawSeparators, version >= 2 ? 0 : 1) << version;
    std::vector<std::string> recent;
    if (version >= 2) recent = {"queries\\over40.qry", "C:\\elsewhere\\plugged.qry"};
    EXPECT_EQ(Texts(o.recentQueries), recent) << version;
    EXPECT_EQ(Texts(o.quickQueries).size(), version >= 2 ? 3u : 0u) << version;
  }
}

TEST(SQLOptions, ValuesStayWithinTheDialogsRanges) {
  TempDir dir;
  sqlbytes::SqlOptions s = Stored();
  // Each value breaks one limit and is moved to the nearest bound instead of the file being
  // refused: 100000 editor lines become 30, -5 characters become 50, 0 result rows become 5, and a
  // margin of 1e9 becomes 5.0. The separators are a flag, so 7 becomes 1.
  s.editorLines = 100000;
  s.editorChars = -5;
  s.resultRows = 0;
  s.sectionLines[2] = 1000;
  s.margins[1] = -3;
  s.margins[2] = 1e9;
  s.separators = 7;
  // Twelve equal entries come back as ten: the list is cut at its limit, and duplicates are not
  // merged.
  s.recent.assign(12, L"queries\\x.qry");
  ASSERT_TRUE(sqlbytes::SqlOptionsFile(s, 3).saveTo(dir.file(L"sql.opt")));
  SQLOptions o;
  ASSERT_TRUE(o.load(dir.jfile(L"sql.opt"), false));
  EXPECT_EQ(o.editorLines, 30);
  EXPECT_EQ(o.editorChars, 50);
  EXPECT_EQ(o.resultRows, 5);
  EXPECT_EQ(o.lines[2], 40);
  EXPECT_EQ(o.topMargin, 0.0);
  EXPECT_EQ(o.rightMargin, 5.0);
  EXPECT_EQ(o.drawSeparators, 1);
  EXPECT_EQ(o.recentQueries.getCount(), 10);
}

TEST(SQLOptions, ADamagedFileChangesNothing) {
  TempDir dir;
  std::vector<uint8_t> whole = sqlbytes::SqlOptionsFile(Stored(), 3).get();
  // The file loses its last ten bytes. The load has to fail as a whole with one message, leaving
  // 22 editor lines and not the 20 that the file holds.
  whole.resize(whole.size() - 10);
  ASSERT_TRUE(WriteFileBytes(dir.file(L"sql.opt"), whole));
  BoxRecorder boxes;
  SQLOptions o;
  o.editorLines = 22;
  o.quickQueries.add(JString(L"queries\\mine.qry"));
  EXPECT_FALSE(o.load(dir.jfile(L"sql.opt"), false));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(o.editorLines, 22);
  EXPECT_EQ(Texts(o.quickQueries), std::vector<std::string>{"queries\\mine.qry"});
}

TEST(SQLOptionsFuzz, MutatedFilesLoadOrAreRefused) {
  BoxRecorder boxes;
  sqlbytes::SqlOptions s = Stored();
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("version 3", sqlbytes::SqlOptionsFile(s, 3)),
                                 MakeFuzzSeed("version 2", sqlbytes::SqlOptionsFile(s, 2)),
                                 MakeFuzzSeed("version 1", sqlbytes::SqlOptionsFile(s, 1))};
  FuzzTally tally = RunObjectFuzzDriver<SQLOptions>(seeds, 900, 4103, FuzzBounds(),
                                                    [](SQLOptions &o, std::wstring const &path) {
                                                      return o.load(JString(path.c_str()), false);
                                                    });
  // Both outcomes are required: with no file taken the mutations would only exercise the refusal,
  // and with none refused they would not reach it.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

} // namespace
