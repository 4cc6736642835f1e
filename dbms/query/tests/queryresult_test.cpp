// The query result store on a small table: rows, bookmarks and run time;
// formats from the display formats; values as texts (booleans by their
// words, nulls empty, formats that do not suit the value replaced); tube
// coordinates through the model's labels; edits and deletions that the
// database refuses; parameters from the macros and the history while the
// map's UPDATE runs.
#include <dbms/dbase.h>
#include <dbms/dbmsoptions.h>
#include <dbms/queryhistory.h>
#include <dbms/queryresult.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Puts a global back as it was when the test ends.
template <class T> class Kept {
public:
  // The reference and the copy are both taken here, so the object must exist before the guard and
  // outlive it. Because the destructor does the restoring, an ASSERT that leaves the test early
  // still puts the value back.
  explicit Kept(T &value) : place(value), saved(value) {}
  ~Kept() { place = saved; }

private:
  T &place;
  T saved;
};

// Each test gets its own database in a temporary folder, while the macros, the history and the
// table formats are globals. These are emptied both before and after a test, so no test depends on
// what ran before it.
class Results : public ::testing::Test {
protected:
  void SetUp() override {
    db.Create(folder.file(L"results.mdb").c_str());
    // The field order matters: tests that run SELECT * address the fields by position, so 0 is
    // row, 3 is perm, 4 is pcnt, 5 is note and 6 is seen. A new column belongs at the end.
    MakeTable(db, L"t",
              {Field(L"row", dbInteger), Field(L"col", dbInteger), Field(L"sec", dbText, 10), Field(L"perm", dbBoolean),
               Field(L"pcnt", dbLong), Field(L"note", dbText, 200), Field(L"seen", dbDate)});
    MakeTable(db, L"u", {Field(L"row", dbInteger), Field(L"tag", dbText, 10)});
    // Dates go in as day numbers: 43831 is 1/1/2020, 43832 is the next midnight and 43832.5 is
    // noon of that day. A true boolean is stored as -1.
    db.Execute(L"INSERT INTO t VALUES (1, 1, 'HOT', -1, 12, 'first', 43831)");
    db.Execute(L"INSERT INTO t VALUES (2, 5, 'COLD', 0, 45, NULL, NULL)");
    db.Execute(L"INSERT INTO t VALUES (3, 4, NULL, 0, NULL, 'third', 43832.5)");
    // This row holds the awkward values: 70000 does not fit in 16 bits, the section is a number
    // written as text, and row 10 comes after 3 only when sorted as a number.
    db.Execute(L"INSERT INTO t VALUES (10, 2, '1', -1, 70000, 'ten', 43832)");
    db.Execute(L"INSERT INTO u VALUES (1, 'a')");
    FmtLst.tables.clear();
    DbmsOpt.userMacros.clear();
    DbmsOpt.systemMacros.clear();
    QueryHist.clearAll();
    // The path is relative to the working directory. The file must be gone before each test, since
    // two tests conclude from its presence or absence whether the history was written.
    DeleteFileW(L"config\\dbms\\query_history.opt");
  }
  void TearDown() override {
    // The parameter test switches this on and leaves it on, also when an ASSERT ends it early, so
    // it is reset here for the tests that follow.
    MapUpdateRunning = false;
    DbmsOpt.userMacros.clear();
    DbmsOpt.systemMacros.clear();
    QueryHist.clearAll();
    FmtLst.tables.clear();
  }

  // Here row is the position in the result, not the value of the column named row: after ORDER BY
  // row, position 3 is the record with row 10. Without a format the field's own display format is
  // used.
  std::string Text(QueryResult &r, int row, int field, wchar_t const *format = nullptr) {
    JString text;
    r.getFieldText(r.record(row), field, format ? format : static_cast<wchar_t const *>(r.fieldFormat(field).format),
                   text);
    return Narrow(text);
  }

  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

TEST_F(Results, RowsBookmarksFormatsAndRunTime) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"all"), JString(L"SELECT * FROM t ORDER BY row")));
  // A failed run leaves -1.0 here, so any value from zero up shows that the query ran and was
  // timed.
  EXPECT_GE(r.getRunTime(), 0.0);
  ASSERT_EQ(r.numRecords(), 4);
  ASSERT_EQ(r.numFields(), 7);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(r.record(i).bookmark.isEmpty());
    EXPECT_EQ(r.record(i).owner, &r);
    EXPECT_EQ(r.record(i).backColor, 0xFFFFFFu);
    // Each row is compared with the rows before it, which covers all six pairs of four rows. Two
    // equal bookmarks would make two rows show the same record.
    for (int k = 0; k < i; ++k) EXPECT_NE(r.record(i).bookmark, r.record(k).bookmark);
  }
  EXPECT_EQ(Narrow(r.fieldFormat(0).title), "ROW");
  EXPECT_EQ(Narrow(r.fieldFormat(3).format), "T F");
  // Read back in any order: each row shows its own record.
  EXPECT_EQ(Text(r, 3, 0), "10");
  EXPECT_EQ(Text(r, 0, 5), "first");
  EXPECT_EQ(Text(r, 2, 0), "3");
  // The stored 43832 has no fraction, yet the default date format still writes the time as
  // midnight.
  EXPECT_EQ(Text(r, 3, 6), "01/02/2020 00:00:00");

  // A second run replaces every row, and one without records keeps its formats.
  ASSERT_TRUE(r.execute(&db, JString(L"none"), JString(L"SELECT row, note FROM t WHERE row > 99")));
  // With no record to read, the two fields must come from the query itself and not from a first
  // row.
  EXPECT_EQ(r.numRecords(), 0);
  EXPECT_EQ(r.numFields(), 2);
  EXPECT_GE(r.getRunTime(), 0.0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Results, FormatsComeFromTheTableColumnUnderTheResultsName) {
  TableFormat t;
  // The format is filed under T while the table is t, so the match must ignore case.
  t.name = L"T";
  FieldFormat pcnt;
  // The defaults come first, because the title and format set below are meant to replace what they
  // put there.
  pcnt.setDefaults(JString(L"pcnt"), dbLong);
  pcnt.title = L"PERCENT";
  pcnt.format = L"%5d%%";
  t.fields.add(pcnt);
  FmtLst.tables.add(t);
  QueryResult r;
  // Only row 1 is in both tables, so the join gives one record with pcnt 12. The alias hides the
  // column's name, and the format can be found only through the table column behind it.
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT t.pcnt AS through, u.tag FROM t, u WHERE t.row = u.row")));
  EXPECT_EQ(Narrow(r.fieldFormat(0).name), "through");
  EXPECT_EQ(Narrow(r.fieldFormat(0).title), "PERCENT");
  // The width of 5 pads 12 with three spaces, and the doubled percent sign prints as one.
  EXPECT_EQ(Text(r, 0, 0), "   12%");
  EXPECT_EQ(r.findField(L"THROUGH"), 0);
}

TEST_F(Results, ValuesAsTexts) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"all"), JString(L"SELECT * FROM t ORDER BY row")));
  // Both numbers are positions from 0, so {1, 3} is the perm value of the record with row 2. The
  // same value appears under several formats to show that the format, and not only the type,
  // decides the text.
  struct Case {
    int row, field;
    wchar_t const *format;
    char const *text;
  } const cases[] = {
      {0, 3, L"Yes No", "Yes"},
      {1, 3, L"Yes No", "No"},
      {0, 3, L"%d", "-1"},
      {1, 3, L"%d", "0"},
      {0, 3, L"T F", "T"},
      {1, 2, L"%U", "COLD"},
      {2, 2, L"%U", ""},            // null
      {2, 4, L"%d", ""},            // null
      {1, 6, L"%Y", ""},            // null date
      {0, 4, L"%04d", "0012"},
      {0, 4, L"%x", "c"},
      {0, 4, L"%U", "12"},          // a text format for a number: the number's own
      {0, 4, L"%s %d", "12"},       // two conversions: none of them
      {0, 5, L"%d", "first"},       // a number format for a text
      {0, 5, L"<%-7U>", "<first  >"},
      {0, 5, L"%U \u00b0C", "first \xb0" "C"},
      {2, 6, L"%Y-%m-%d %H:%M", "2020-01-02 12:00"},
      {2, 6, L"%Q", "01/02/2020 12:00:00"}, // an unknown field: the default pattern
      {0, 6, L"%#d %B %Y", "1 January 2020"},
  };
  for (auto const &c : cases)
    EXPECT_EQ(Text(r, c.row, c.field, c.format), c.text) << c.row << " " << c.field << " " << Narrow(c.format);
  // Each word of a boolean format is cut to 89 characters.
  std::wstring longWord(100, L'y');
  // The joined string is a temporary that lives until the end of this statement, long enough for
  // Text to use the pointer.
  EXPECT_EQ(Text(r, 0, 3, (longWord + L" n").c_str()), std::string(89, 'y'));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Results, FindField) {
  QueryResult r;
  // Before the first run there are no fields, so a lookup gives -1 and does not fail.
  EXPECT_EQ(r.findField(L"row"), -1);
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT col, row FROM t")));
  EXPECT_EQ(r.findField(L"ROW"), 1);
  EXPECT_EQ(r.findField(L"Col"), 0);
  EXPECT_EQ(r.findField(L""), -1);
  EXPECT_EQ(r.findField(nullptr), -1);
  EXPECT_EQ(r.findField(L"sec"), -1);
}

TEST_F(Results, TubeCoordinatesThroughTheModelsLabels) {
  // The labels belong to the global model, so they are restored when this test ends, also after a
  // failed ASSERT.
  Kept<JArray<JString>> labels(SG.sec_lab);
  SG.sec_lab.clear();
  // The position in this list is the section number: the empty label takes 0, which makes HOT 1
  // and COLD 2. A null section also gives 0.
  for (wchar_t const *l : {L"", L"HOT", L"COLD"}) SG.sec_lab.add(JString(l));
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT row, pcnt, sec FROM t ORDER BY row")));
  struct Case {
    int record, field, kind, coord;
  } const cases[] = {
      {0, 0, 0, 1},    {3, 0, 0, 10},          // Integer
      {0, 1, 1, 12},   {3, 1, 1, 70000 - 65536}, // Long, its low 16 bits
      {2, 1, 1, 0},                            // a null number
      {0, 2, 2, 1},    {1, 2, 2, 2},           // section labels
      {3, 2, 2, 1},                            // a number written as text
      {2, 2, 2, 0},                            // no section
      {0, -1, 2, 0},                           // no field
      {9, 0, 0, -1},                           // no such record
  };
  // The two kinds of absence differ: a null value or a field of -1 gives 0, while a record past
  // the end gives -1. For pcnt 70000 the expected coordinate is 4464.
  for (auto const &c : cases) EXPECT_EQ(r.getTubeCoord(c.record, c.field, c.kind), c.coord) << c.record << " " << c.field;
}

TEST_F(Results, EditsThatDoNotConvertChangeNothing) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT row, pcnt, note FROM t ORDER BY row")));
  EXPECT_TRUE(r.setFieldText(r.record(0), 1, JString(L"33")));
  EXPECT_TRUE(r.setFieldText(r.record(0), 2, JString(L"changed")));
  EXPECT_FALSE(r.setFieldText(r.record(1), 1, JString(L"forty")));
  // This must be an ASSERT, since last() below needs a recorded box. A count of one also shows
  // that the two good edits raised none.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().title.find(L"(03-1065)"), std::wstring::npos);
  EXPECT_NE(boxes.last().text.find(L"Could not convert string to value."), std::wstring::npos);
  // A cleared number becomes null.
  EXPECT_TRUE(r.setFieldText(r.record(3), 1, JString(L" ")));
  // The values are read by a new query, so this checks the database and not the result's own copy.
  // Row 2 keeps 45 after the refused edit; row 3 was null from the start and row 10 was cleared.
  EXPECT_EQ(Column(db, L"SELECT pcnt FROM t ORDER BY row"), (std::vector<std::string>{"33", "45", "<null>", "<null>"}));
  EXPECT_EQ(Column(db, L"SELECT note FROM t WHERE row = 1"), std::vector<std::string>{"changed"});
  EXPECT_EQ(Text(r, 0, 1), "33");
}

TEST_F(Results, ADeleteTheDatabaseRefusesKeepsTheRow) {
  QueryResult joined;
  ASSERT_TRUE(joined.execute(&db, JString(L"q"), JString(L"SELECT t.row, u.tag FROM t, u WHERE t.row = u.row")));
  // The result draws on two tables and the delete is refused. The row must stay in the list, or
  // the display would no longer match the database.
  EXPECT_FALSE(joined.deleteRecord(0));
  EXPECT_EQ(joined.numRecords(), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().title.find(L"(03-1064)"), std::wstring::npos);

  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT row, note FROM t ORDER BY row")));
  EXPECT_TRUE(r.deleteRecord(1));
  EXPECT_EQ(r.numRecords(), 3);
  // Later rows move up after a delete: position 1 held row 2 and now holds row 3, still tied to
  // its own record.
  EXPECT_EQ(Text(r, 1, 0), "3");
  EXPECT_EQ(Column(db, L"SELECT row FROM t ORDER BY row"), (std::vector<std::string>{"1", "3", "10"}));
}

TEST_F(Results, InsertedRowsGetTheirRecordWhenTypedIn) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT row, note FROM t ORDER BY row")));
  // The new row goes in before position 1, so the record with row 2 moves to position 2 and must
  // still be found there.
  r.insertRecord(1);
  ASSERT_EQ(r.numRecords(), 5);
  EXPECT_EQ(Text(r, 1, 0), ""); // no record behind it yet
  EXPECT_EQ(Text(r, 2, 0), "2");
  // The first text typed into the row creates its record. Until then the row exists only in the
  // result, as the empty text above shows.
  EXPECT_TRUE(r.setFieldText(r.record(1), 0, JString(L"7")));
  EXPECT_EQ(Text(r, 1, 0), "7");
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t WHERE row = 7"), std::vector<std::string>{"1"});
  // An inserted row that was never typed in goes without a database delete.
  r.insertRecord(0);
  EXPECT_TRUE(r.deleteRecord(0));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Results, ARecordDeletedElsewhereShowsEmptyCells) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT row, note FROM t ORDER BY row")));
  // This goes straight to the database, so the result still lists the row. Its lost record must
  // give empty text without a message box, and the row after it must still read correctly.
  db.Execute(L"DELETE FROM t WHERE row = 2");
  EXPECT_EQ(Text(r, 1, 0), "");
  EXPECT_EQ(Text(r, 2, 0), "3");
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Results, FailuresAndTheDialect) {
  QueryResult r;
  EXPECT_FALSE(r.execute(&db, JString(L"bad"), JString(L"SELECT nothing FROM nowhere")));
  EXPECT_EQ(r.getRunTime(), -1.0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().title.find(L"(03-1078)"), std::wstring::npos);
  EXPECT_NE(boxes.last().text.find(L"Could not execute table query."), std::wstring::npos);
  // User queries run in the dialect of user queries.
  ASSERT_TRUE(r.execute(&db, JString(L"q"), JString(L"SELECT TOP 1 row & '-' & note FROM t WHERE perm = True "
                                                     L"AND seen < #1/2/2020#")));
  // Row 1 alone passes both conditions: row 10 is also perm, but its date is exactly 1/2/2020 and
  // the comparison is strict.
  ASSERT_EQ(r.numRecords(), 1);
  EXPECT_EQ(Text(r, 0, 0, L"%U"), "1-first");
  // No database connected.
  CDaoDatabase closed;
  // The failed query above left a box, so the recorder is emptied to make the last text belong to
  // the next call.
  boxes.clear();
  EXPECT_FALSE(r.execute(&closed, JString(L"q"), JString(L"SELECT 1")));
  EXPECT_EQ(boxes.lastText(), "Connect to a database first.");
}

TEST_F(Results, ParametersFromMacrosAndHistoryDuringAMapUpdate) {
  MapUpdateRunning = true;
  JString sql(L"SELECT row FROM t WHERE pcnt >= [Min Pcnt] ORDER BY row");
  // A null pointer means that the source holds no value for the parameter. The history always
  // holds 60, so the first two cases show that a macro wins over it.
  struct Case {
    char const *what;
    wchar_t const *user, *system, *history;
    char const *rows;
  } const cases[] = {
      {"user macro first", L"40", L"10", L"60", "2|10"},
      {"then the system macro", nullptr, L"10", L"60", "1|2|10"},
      {"then the history, names in any case", nullptr, nullptr, L"60", "10"},
  };
  for (auto const &c : cases) {
    // All three sources are emptied at each turn, or a macro from one case would answer the next.
    DbmsOpt.userMacros.clear();
    DbmsOpt.systemMacros.clear();
    QueryHist.clearAll();
    if (c.user) DbmsOpt.userMacros.set(JString(L"[MIN PCNT]"), "%U", c.user);
    if (c.system) DbmsOpt.systemMacros.set(JString(L"[MIN PCNT]"), "%U", c.system);
    QueryHist.setValueText(JString(L"OVER"), JString(L"min pcnt"), JString(c.history));
    QueryResult r;
    ASSERT_TRUE(r.execute(&db, JString(L"Over"), sql)) << c.what;
    std::string rows;
    for (int i = 0; i < r.numRecords(); ++i) rows += (i ? "|" : "") + Text(r, i, 0);
    // The limit of 40 takes pcnt 45 and 70000, 10 also takes 12, and 60 leaves 70000 alone. Row 3
    // never appears, because its null pcnt meets no limit.
    EXPECT_EQ(rows, c.rows) << c.what;
  }
  EXPECT_EQ(boxes.count(), 0u);
  // A value from the history is remembered again under the query's name; macro values are not.
  QueryHistValue remembered;
  // The loop empties the history at each turn, so this entry belongs to the last case, the one
  // answered from the history. Query and parameter names are both found in another case.
  EXPECT_TRUE(QueryHist.lookupValue(JString(L"over"), JString(L"MIN PCNT"), remembered));
  EXPECT_EQ(Narrow(remembered.value), "60");
  EXPECT_NE(GetFileAttributesW(L"config\\dbms\\query_history.opt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Results, AQueryWithoutParametersLeavesTheHistoryAlone) {
  QueryResult r;
  ASSERT_TRUE(r.execute(&db, JString(L"plain"), JString(L"SELECT row FROM t")));
  // SetUp deleted the file, so its absence means that this run did not write one.
  EXPECT_EQ(GetFileAttributesW(L"config\\dbms\\query_history.opt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(QueryHist.entries.getCount(), 0);
}

TEST(FormatFieldValue, KindsAndFormats) {
  // These cases need no database, since the function works from the value and the format alone. A
  // double under %d falls back to "2.50", and a boolean format with one word falls back to the
  // number. Text put in for %U leaves the rest as it is, so "%U%%" keeps both percent signs.
  struct Case {
    COleVariant value;
    wchar_t const *format;
    char const *text;
  } const cases[] = {
      {COleVariant(short(-7)), L"%d", "-7"},
      {COleVariant(static_cast<unsigned char>(200)), L"%4d", " 200"},
      {COleVariant(1234567L), L"%D", "1,234,567"},
      {COleVariant(2.5), L"%.1f", "2.5"},
      {COleVariant(2.5f), L"%e", "2.500000e+000"},
      {COleVariant(2.5), L"%d", "2.50"},
      {COleVariant(L"x"), L"[%U]", "[x]"},
      {COleVariant(L"100%"), L"%U%%", "100%%"},
      {COleVariant::Null(), L"%d", ""},
      {COleVariant(short(-1), VT_BOOL), L"On Off", "On"},
      {COleVariant(short(0), VT_BOOL), L"On Off", "Off"},
      {COleVariant(short(0), VT_BOOL), L"On", "0"},
  };
  for (auto const &c : cases) {
    JString text;
    FormatFieldValue(c.value, c.format, text);
    EXPECT_EQ(Narrow(text), c.text) << Narrow(c.format);
  }
}

} // namespace
