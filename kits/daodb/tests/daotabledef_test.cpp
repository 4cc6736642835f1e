// Tables: what each field type stores and reads back, what the engine
// enforces (ranges, sizes, required fields, zero-length texts, rules,
// defaults, counters), field information, indexes, texts without regard to
// case, and fields added and deleted.
#include "testdb.h"
#include <cmath>

namespace {

// Adds nothing to TestDb; it gives the tests below their own suite name, and each of them starts
// with an empty database from SetUp.
class Tables : public TestDb {};

// A table with one field of every type the layer keeps.
void MakeAllTypes(CDaoDatabase &db) {
  // The flag text passed to Field has three places: R for required, Z for zero-length text
  // allowed, A for the counter. FieldInformationReadsBackAsCreated checks how they read back.
  MakeTable(db, L"t",
            {Field(L"id", dbLong, 0, "R-A"), Field(L"b", dbBoolean), Field(L"y", dbByte), Field(L"i", dbInteger),
             Field(L"l", dbLong), Field(L"c", dbCurrency), Field(L"s", dbSingle), Field(L"d", dbDouble),
             Field(L"dt", dbDate), Field(L"tx", dbText, 10), Field(L"m", dbMemo), Field(L"bin", dbLongBinary)});
}

TEST_F(Tables, EveryTypeReadsBackAsItsVariantKind) {
  MakeAllTypes(db);
  COleDateTime when(2024, 4, 3, 10, 30, 15);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"t");
  rs.AddNew();
  rs.SetFieldValue(L"b", COleVariant(1L));
  rs.SetFieldValue(L"y", COleVariant(200L));
  // The variants written are deliberately not of the stored kind: this text has to become a 16-bit
  // integer, just as the Long 200 above becomes a byte. The kinds checked below therefore come
  // from the field, not from what was written.
  rs.SetFieldValue(L"i", COleVariant(L"-1234"));
  rs.SetFieldValue(L"l", COleVariant(123456789L));
  // The second argument counts ten-thousandths, so this is 12.34, read back below as 12 * 10000 +
  // 3400 = 123400.
  rs.SetFieldValue(L"c", COleVariant(COleCurrency(12, 3400)));
  rs.SetFieldValue(L"s", COleVariant(1.1));
  rs.SetFieldValue(L"d", COleVariant(1.1));
  rs.SetFieldValue(L"dt", COleVariant(when));
  rs.SetFieldValue(L"tx", COleVariant(L"abc"));
  rs.SetFieldValue(L"m", COleVariant(L"a long text"));
  rs.Update();
  // Update does not leave the recordset standing on the row it added, so the reads below need this
  // move first.
  rs.SetBookmark(rs.GetLastModifiedBookmark());

  struct Case {
    wchar_t const *field;
    VARTYPE kind;
  } const cases[] = {{L"id", VT_I4}, {L"b", VT_BOOL}, {L"y", VT_UI1}, {L"i", VT_I2},    {L"l", VT_I4},
                     {L"c", VT_CY},  {L"s", VT_R4},   {L"d", VT_R8},  {L"dt", VT_DATE}, {L"tx", VT_BSTR},
                     {L"m", VT_BSTR}, {L"bin", VT_NULL}};
  // Neither id nor bin was set above: the counter filled id, while bin stayed empty and so reads
  // back as VT_NULL.
  for (auto const &c : cases) EXPECT_EQ(rs.GetFieldValue(c.field).vt, c.kind) << Narrow(c.field);
  EXPECT_EQ(rs.GetFieldValue(L"b").boolVal, VARIANT_TRUE);
  EXPECT_EQ(rs.GetFieldValue(L"y").bVal, 200);
  EXPECT_EQ(rs.GetFieldValue(L"i").iVal, -1234);
  EXPECT_EQ(rs.GetFieldValue(L"c").cyVal.int64, 123400);
  EXPECT_EQ(rs.GetFieldValue(L"s").fltVal, 1.1f);
  EXPECT_EQ(rs.GetFieldValue(L"d").dblVal, 1.1);
  EXPECT_EQ(rs.GetFieldValue(L"dt").date, when.getDate());
  EXPECT_EQ(Narrow(rs.GetFieldValue(L"m").getText()), "a long text");
  // A Single is stored as the float it was rounded to, so the engine compares that value.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t WHERE s = 1.1"), std::vector<std::string>{"0"});
  // A Double keeps 1.1 with the same precision as the literal in the SQL, so here the row is
  // found.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t WHERE d = 1.1"), std::vector<std::string>{"1"});
}

TEST_F(Tables, BooleansAreMinusOneOrZeroWhateverIsWritten) {
  // The default is written as 1, not -1, so that row 3, which leaves b out, shows that defaults
  // are converted too.
  MakeTable(db, L"t", {Field(L"n", dbLong), Field(L"b", dbBoolean, 0, "---", L"1")});
  exec(L"INSERT INTO t (n, b) VALUES (1, 5)");
  exec(L"INSERT INTO t (n, b) VALUES (2, 0)");
  exec(L"INSERT INTO t (n) VALUES (3)");
  exec(L"UPDATE t SET b = 7 WHERE n = 2");
  // Three ways of writing are covered: 5 by an insert, 7 by an update, and 1 by the default. Each
  // must end as -1.
  EXPECT_EQ(Column(db, L"SELECT b FROM t ORDER BY n"), (std::vector<std::string>{"-1", "-1", "-1"}));
  exec(L"UPDATE t SET b = 0 WHERE n = 3");
  // Comparing with -1 finds rows written as 5 and 7, so the converted value is what is stored, not
  // just what is shown on reading.
  EXPECT_EQ(Column(db, L"SELECT n FROM t WHERE b = -1 ORDER BY n"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(Tables, DatesCompareAndSortAsDates) {
  MakeTable(db, L"t", {Field(L"n", dbLong), Field(L"dt", dbDate)});
  struct Row {
    long n;
    COleDateTime when;
  } const rows[] = {{1, COleDateTime(2024, 1, 2, 0, 0, 0)}, {2, COleDateTime(1999, 12, 31, 23, 59, 59)},
                    {3, COleDateTime(2024, 1, 1, 12, 0, 0)}};
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"t");
  for (auto const &r : rows) {
    rs.AddNew();
    rs.SetFieldValue(L"n", COleVariant(r.n));
    rs.SetFieldValue(L"dt", COleVariant(r.when));
    rs.Update();
  }
  // Row 2 is from 1999, and row 3 is noon of the day before row 1. A comparison of the dates as
  // month-first text would put 12/31/1999 last.
  EXPECT_EQ(Column(db, L"SELECT n FROM t ORDER BY dt"), (std::vector<std::string>{"2", "3", "1"}));
  CDaoQueryDef q(&db);
  // No field is called after, so the bracketed name becomes the query's first parameter, number 0.
  q.Create(nullptr, L"SELECT n FROM t WHERE dt > [after] ORDER BY n");
  q.SetParamValue(0, COleVariant(COleDateTime(2024, 1, 1, 0, 0, 0)));
  CDaoRecordset later(&db);
  later.Open(&q);
  // Midnight on 1 January 2024 lies before row 3 (noon that day) and row 1 (the next day), but
  // after row 2. The count must be full right after opening, without a move to the last row.
  EXPECT_EQ(later.GetRecordCount(), 2);
}

// What the engine refuses, by the DAO error it gives; nothing of a refused row stays.
TEST_F(Tables, EnforcesRangesSizesRequiredZeroLengthAndRules) {
  // Field p has a rule but no default, so inserts that leave it out store Null there. Such rows
  // are accepted below, which means that a Null passes a rule.
  MakeTable(db, L"t",
            {Field(L"n", dbInteger, 0, "R--", L"0", L">= 0 and <= 999"), Field(L"p", dbInteger, 0, "---", L"", L">= 0 and <= 100"),
             Field(L"leg", dbInteger, 0, "---", L"0", L">= -1 and <= 2"), Field(L"req", dbText, 50, "R--"),
             Field(L"opt", dbText, 5), Field(L"z", dbText, 5, "-Z-"), Field(L"l", dbLong), Field(L"y", dbByte)});
  // An error of 0 marks a row that must be accepted. Pairs sit on both sides of a limit: five
  // characters fit opt and six do not; -1 fits leg and 3 does not. The value 40000 breaks the rule
  // of n as well as the 16-bit range, and the range error is the one expected.
  struct Case {
    wchar_t const *sql;
    long error;
  } const cases[] = {
      {L"INSERT INTO t (n, req) VALUES (1000, 'x')", 3317},
      {L"INSERT INTO t (n, req) VALUES (-1, 'x')", 3317},
      {L"INSERT INTO t (n, req, p) VALUES (1, 'x', 101)", 3317},
      {L"INSERT INTO t (n, req, leg) VALUES (1, 'x', 3)", 3317},
      {L"INSERT INTO t (n, req, leg) VALUES (1, 'x', -1)", 0},
      {L"INSERT INTO t (n) VALUES (1)", 3314},
      {L"INSERT INTO t (n, req) VALUES (1, '')", 3315},
      {L"INSERT INTO t (n, req, opt) VALUES (1, 'x', '')", 3315},
      {L"INSERT INTO t (n, req, z) VALUES (1, 'x', '')", 0},
      {L"INSERT INTO t (n, req, opt) VALUES (1, 'x', 'abcdef')", 3163},
      {L"INSERT INTO t (n, req, opt) VALUES (1, 'x', 'abcde')", 0},
      {L"INSERT INTO t (n, req) VALUES (40000, 'x')", 3349},
      {L"INSERT INTO t (n, req, l) VALUES (1, 'x', 2147483648)", 3349},
      {L"INSERT INTO t (n, req, y) VALUES (1, 'x', 256)", 3349},
      {L"INSERT INTO t (n, req, l) VALUES (1, 'x', 'abc')", 3421},
      {L"INSERT INTO t (n, req, l) VALUES (1, 'x', 1.5)", 3421},
  };
  // Counts the accepted inserts, three in this list, so that a refused insert that still left a
  // row behind would show in the total.
  long rows = 0;
  for (auto const &c : cases) {
    EXPECT_EQ(DaoError([&] { exec(c.sql); }), c.error) << Narrow(c.sql);
    if (!c.error) ++rows;
  }
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t"), std::vector<std::string>{std::to_string(rows)});
  // The rule is named in the description.
  EXPECT_NE(DaoDescription([&] { exec(L"INSERT INTO t (n, req, p) VALUES (1, 'x', 101)"); }).find(">= 0 and <= 100"),
            std::string::npos);
  // The same limits hold for values written through a recordset.
  CDaoRecordset rs(&db);
  // The failed Update calls below leave the new row open for editing: values are corrected and
  // Update is tried again without another AddNew.
  rs.Open(dbOpenTable, L"t");
  rs.AddNew();
  rs.SetFieldValue(L"req", COleVariant(L"x"));
  rs.SetFieldValue(L"n", COleVariant(40000L));
  EXPECT_EQ(DaoError([&] { rs.Update(); }), 3349);
  // Puts n back within its limits, so that the next error can come only from opt, whose 8
  // characters exceed its size of 5.
  rs.SetFieldValue(L"n", COleVariant(5L));
  rs.SetFieldValue(L"opt", COleVariant(L"too long"));
  EXPECT_EQ(DaoError([&] { rs.Update(); }), 3163);
  // Drops the row that is still being edited; without this it would stay pending to the end of the
  // test.
  rs.CancelUpdate();
}

TEST_F(Tables, DefaultsAndTheCounter) {
  // Defaults are expressions, so a text default carries its own quotes. The quoted empty text
  // given for s is a real default, unlike an empty default string, which means there is none; s
  // also needs Z to be allowed to hold it.
  MakeTable(db, L"t",
            {Field(L"id", dbLong, 0, "R-A"), Field(L"n", dbInteger, 0, "R--", L"7"), Field(L"s", dbText, 20, "RZ-", L"\"\""),
             Field(L"w", dbText, 20, "---", L"\"none\""), Field(L"b", dbBoolean, 0, "---", L"1"), Field(L"x", dbSingle, 0, "---", L"0")});
  exec(L"INSERT INTO t DEFAULT VALUES");
  exec(L"INSERT INTO t (id) VALUES (1000)");
  exec(L"INSERT INTO t DEFAULT VALUES");
  // The first row gets 1, the second brings its own 1000, and the third continues from the highest
  // number with 1001.
  EXPECT_EQ(Column(db, L"SELECT id FROM t ORDER BY id"), (std::vector<std::string>{"1", "1000", "1001"}));
  CDaoRecordset rs(&db);
  // Row 1 was inserted without a single value, so all five fields read here come from their
  // defaults.
  rs.Open(dbOpenDynaset, L"SELECT n, s, w, b, x FROM t WHERE id = 1");
  EXPECT_EQ(rs.GetFieldValue(0).iVal, 7);
  EXPECT_EQ(Narrow(rs.GetFieldValue(1).getText()), "");
  EXPECT_EQ(Narrow(rs.GetFieldValue(2).getText()), "none");
  EXPECT_EQ(rs.GetFieldValue(3).boolVal, VARIANT_TRUE);
  EXPECT_EQ(rs.GetFieldValue(4).fltVal, 0.0f);
  // The counter goes on after a deleted row and after explicit numbers.
  exec(L"DELETE FROM t WHERE id = 1001");
  // The highest id left is 1000, yet the new row must get 1002: a number that was given out is not
  // used again, even when its row is gone.
  exec(L"INSERT INTO t DEFAULT VALUES");
  EXPECT_EQ(Column(db, L"SELECT max(id) FROM t"), std::vector<std::string>{"1002"});
}

TEST_F(Tables, FieldInformationReadsBackAsCreated) {
  MakeTable(db, L"t",
            {Field(L"id", dbLong, 0, "R-A"), Field(L"sec", dbInteger, 0, "R--", L"0", L">= 0 and <= 999"),
             Field(L"name", dbText, 50, "R--"), Field(L"note", dbText, 0, "-Z-"), Field(L"comment", dbMemo, 0, "-Z-"),
             Field(L"flag", dbBoolean, 0, "---", L"1"), Field(L"when", dbDate, 0, "R--")});
  CDaoTableDef td(&db);
  td.Open(L"t");
  // Stops the test on a wrong count, because the loop below pairs fields with cases by position.
  ASSERT_EQ(td.GetFieldCount(), 7);
  // Some values differ from what was passed at creation: a text of size 0 becomes 255 long,
  // number, date and Boolean fields report their width in bytes, a memo reports 0, and each field
  // gains dbUpdatableField.
  struct Case {
    wchar_t const *name;
    short type;
    long size;
    bool required, zero;
    long attributes;
    char const *def, *rule;
  } const cases[] = {
      {L"id", dbLong, 4, true, false, dbAutoIncrField | dbUpdatableField, "", ""},
      {L"sec", dbInteger, 2, true, false, dbUpdatableField, "0", ">= 0 and <= 999"},
      {L"name", dbText, 50, true, false, dbUpdatableField, "", ""},
      {L"note", dbText, 255, false, true, dbUpdatableField, "", ""},
      {L"comment", dbMemo, 0, false, true, dbUpdatableField, "", ""},
      {L"flag", dbBoolean, 1, false, false, dbUpdatableField, "1", ""},
      {L"when", dbDate, 8, true, false, dbUpdatableField, "", ""},
  };
  for (int i = 0; i < 7; ++i) {
    CDaoFieldInfo f;
    td.GetFieldInfo(i, f, DaoAllInfo);
    Case const &c = cases[i];
    EXPECT_EQ(Narrow(f.name), Narrow(c.name));
    EXPECT_EQ(f.type, c.type) << Narrow(c.name);
    EXPECT_EQ(f.size, c.size) << Narrow(c.name);
    EXPECT_EQ(f.required, c.required) << Narrow(c.name);
    EXPECT_EQ(f.allowZeroLength, c.zero) << Narrow(c.name);
    EXPECT_EQ(f.attributes, c.attributes) << Narrow(c.name);
    EXPECT_EQ(Narrow(f.defaultValue), c.def) << Narrow(c.name);
    EXPECT_EQ(Narrow(f.validationRule), c.rule) << Narrow(c.name);
    EXPECT_EQ(Narrow(f.sourceTable), "t");
    EXPECT_EQ(Narrow(f.sourceField), Narrow(c.name));
  }
  CDaoFieldInfo byName;
  // The field was created as name, so finding it as NAME shows that lookup by name ignores case.
  td.GetFieldInfo(L"NAME", byName, DaoAllInfo);
  EXPECT_EQ(byName.size, 50);
  EXPECT_EQ(DaoError([&] { td.GetFieldInfo(L"missing", byName); }), 3265);
}

TEST_F(Tables, IndexesByTheirNamesWithinEachTableWithTheirFlags) {
  // Tables a and b both have an index called name. An index name has to be unique only within its
  // table, so creating the second must not collide with the first.
  MakeTable(db, L"a", {Field(L"name", dbText, 50, "R--"), Field(L"n", dbLong)},
            {Index(L"primary_key", {L"name"}, true, true), Index(L"name", {L"name", L"n"})});
  MakeTable(db, L"b", {Field(L"name", dbText, 50)}, {Index(L"name", {L"name"})});
  CDaoTableDef td(&db);
  td.Open(L"a");
  ASSERT_EQ(td.GetIndexCount(), 2);
  CDaoIndexInfo index;
  td.GetIndexInfo(L"primary_key", index);
  EXPECT_TRUE(index.primary);
  EXPECT_TRUE(index.unique);
  // The same object is filled again, so the flags set by primary_key must be overwritten with
  // false here.
  td.GetIndexInfo(L"name", index);
  EXPECT_FALSE(index.primary);
  EXPECT_FALSE(index.unique);
  // Guards the access to fields[1] on the next line.
  ASSERT_EQ(index.fields.getCount(), 2);
  EXPECT_EQ(Narrow(index.fields[1].name), "n");
  // Texts are unique without regard to case.
  exec(L"INSERT INTO a (name) VALUES ('Abc')");
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO a (name) VALUES ('aBC')"); }), 3022);
  // An index added to a table with rows, and one deleted.
  exec(L"INSERT INTO b (name) VALUES ('x')");
  exec(L"INSERT INTO b (name) VALUES ('X')");
  CDaoTableDef tb(&db);
  tb.Open(L"b");
  // The rows x and X count as equal, so a unique index over them cannot be built.
  EXPECT_EQ(DaoError([&] { tb.CreateIndex(Index(L"unique_name", {L"name"}, false, true)); }), 3022);
  tb.CreateIndex(Index(L"by_name", {L"name"}, false, false));
  // Two indexes, name and by_name: the refused unique_name has left no trace.
  EXPECT_EQ(tb.GetIndexCount(), 2);
  tb.DeleteIndex(L"name");
  ASSERT_EQ(tb.GetIndexCount(), 1);
  // After the deletion by_name moves up to position 0.
  tb.GetIndexInfo(0, index);
  EXPECT_EQ(Narrow(index.name), "by_name");
  EXPECT_EQ(DaoError([&] { tb.DeleteIndex(L"name"); }), 3265);
  // At most 20 fields.
  std::vector<CDaoFieldInfo> many;
  // Filled completely before any c_str() is taken: twenty and more hold pointers into these
  // strings, and growing the vector later could move the strings and leave the pointers dangling.
  std::vector<std::wstring> names;
  for (int i = 0; i < 21; ++i) names.push_back(L"f" + std::to_wstring(i));
  for (auto const &n : names) many.push_back(Field(n.c_str(), dbLong));
  MakeTable(db, L"wide", many);
  std::vector<wchar_t const *> twenty, more;
  // The first 20 names go to twenty and the last one to more. The insert below then puts the 20 in
  // front of it, which gives 21 fields, one over the limit.
  for (int i = 0; i < 21; ++i) (i < 20 ? twenty : more).push_back(names[i].c_str());
  CDaoTableDef tw(&db);
  tw.Open(L"wide");
  tw.CreateIndex(Index(L"twenty", twenty));
  more.insert(more.begin(), twenty.begin(), twenty.end());
  EXPECT_EQ(DaoError([&] { tw.CreateIndex(Index(L"more", more)); }), 3190);
}

TEST_F(Tables, TextsCompareAndSortWithoutRegardToCase) {
  MakeTable(db, L"t", {Field(L"code", dbText, 10)});
  for (wchar_t const *sql : {L"INSERT INTO t VALUES ('ndd')", L"INSERT INTO t VALUES ('Vol')",
                             L"INSERT INTO t VALUES ('NDD')", L"INSERT INTO t VALUES ('abc')"})
    exec(sql);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t WHERE code = 'Ndd'"), std::vector<std::string>{"2"});
  // In plain character order NDD and Vol would sort before m and be missing here. The two
  // spellings of ndd compare as equal, so rowid settles their order by insertion.
  EXPECT_EQ(Column(db, L"SELECT code FROM t WHERE code > 'm' ORDER BY code, rowid"),
            (std::vector<std::string>{"ndd", "NDD", "Vol"}));
}

TEST_F(Tables, FieldsAddedAndDeletedKeepTheRows) {
  MakeTable(db, L"t", {Field(L"id", dbLong, 0, "R-A"), Field(L"name", dbText, 20, "R--"), Field(L"n", dbLong)},
            {Index(L"name", {L"name"}, false, true)});
  exec(L"INSERT INTO t (name, n) VALUES ('a', 1)");
  exec(L"INSERT INTO t (name, n) VALUES ('b', 2)");
  CDaoTableDef td(&db);
  td.Open(L"t");
  // Required with a default: the rows take it; a checked text; a Boolean with its triggers.
  td.CreateField(Field(L"land_set", dbLong, 0, "R--", L"0"));
  td.CreateField(Field(L"plan", dbText, 255));
  td.CreateField(Field(L"done", dbBoolean, 0, "R--", L"0"));
  EXPECT_EQ(td.GetFieldCount(), 6);
  EXPECT_EQ(Column(db, L"SELECT land_set FROM t ORDER BY id"), (std::vector<std::string>{"0", "0"}));
  // The Boolean field joined an existing table, so this write checks that conversion to -1 works
  // for added fields too.
  exec(L"UPDATE t SET done = 1, plan = 'p'");
  EXPECT_EQ(Column(db, L"SELECT done FROM t"), (std::vector<std::string>{"-1", "-1"}));
  // Deleting makes the table again: rows, counter, indexes and triggers stay.
  td.DeleteField(L"n");
  td.DeleteField(L"plan");
  // Six fields less n and plan leave id, name, land_set and done.
  EXPECT_EQ(td.GetFieldCount(), 4);
  EXPECT_EQ(Column(db, L"SELECT name FROM t ORDER BY id"), (std::vector<std::string>{"a", "b"}));
  // Writing 3 must still store -1 in the table made again. The new id must be 3, following the two
  // rows that were carried over.
  exec(L"INSERT INTO t (name, done) VALUES ('c', 3)");
  EXPECT_EQ(Column(db, L"SELECT id FROM t WHERE name = 'c'"), std::vector<std::string>{"3"});
  EXPECT_EQ(Column(db, L"SELECT done FROM t WHERE name = 'c'"), std::vector<std::string>{"-1"});
  // The unique index is still enforced, and still ignores case: A collides with the a of the first
  // row.
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO t (name) VALUES ('A')"); }), 3022);
  EXPECT_EQ(td.GetIndexCount(), 1);
  // A field that an index uses cannot go; nor a field that is not there.
  EXPECT_EQ(DaoError([&] { td.DeleteField(L"name"); }), 3280);
  // Field n existed once but was deleted above, so this is the error for a missing field.
  EXPECT_EQ(DaoError([&] { td.DeleteField(L"n"); }), 3265);
  EXPECT_EQ(DaoError([&] { td.CreateField(Field(L"NAME", dbText, 5)); }), 3191);
  // A required field without a default cannot join a table that has rows.
  EXPECT_NE(DaoError([&] { td.CreateField(Field(L"must", dbLong, 0, "R--")); }), 0);
  // None of the four refused calls above has changed the field list.
  EXPECT_EQ(td.GetFieldCount(), 4);
}

// Names that are words of SQL work wherever the layer writes SQL.
TEST_F(Tables, KeywordsAsNames) {
  MakeTable(db, L"plans", {Field(L"name", dbText, 50, "R--"), Field(L"desc", dbMemo, 0, "-Z-"), Field(L"index", dbInteger)},
            {Index(L"primary_key", {L"name"}, true, true), Index(L"index", {L"index"})});
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"plans");
  rs.AddNew();
  rs.SetFieldValue(L"name", COleVariant(L"p1"));
  rs.SetFieldValue(L"desc", COleVariant(L"first"));
  rs.SetFieldValue(L"index", COleVariant(3L));
  rs.Update();
  // SQL written by hand needs brackets around these names; the recordset calls above pass them
  // bare, and the layer has to quote them.
  EXPECT_EQ(Column(db, L"SELECT [desc] FROM plans WHERE [index] = 3"), std::vector<std::string>{"first"});
  CDaoTableDef td(&db);
  td.Open(L"plans");
  td.CreateField(Field(L"order", dbLong));
  // A deletion makes the table again, so the layer has to write out the remaining names, including
  // index and order, together with both indexes.
  td.DeleteField(L"desc");
  EXPECT_EQ(Column(db, L"SELECT name FROM plans"), std::vector<std::string>{"p1"});
}

// A table made by plain SQL, without the layer's records, is described from the engine's schema.
TEST_F(Tables, TablesWithoutTheLayersRecords) {
  exec(L"CREATE TABLE EXAMDATA (PRIMEKEY INTEGER PRIMARY KEY, TUBEROW SMALLINT NOT NULL, EXAMCHAN VARCHAR(10),"
       L" EXAIVOLT DOUBLE DEFAULT 0, EXAMLOG DATETIME, NOTEPTR TEXT)");
  exec(L"CREATE UNIQUE INDEX exam_row ON EXAMDATA (TUBEROW)");
  CDaoTableDef td(&db);
  // Opened in lower case although the table was created in capitals.
  td.Open(L"examdata");
  // Kinds and sizes come from the declared column types: VARCHAR(10) gives a text of 10, TEXT a
  // memo, SMALLINT a 2-byte integer. Required follows NOT NULL alone, so the primary key column
  // reads as not required.
  struct Case {
    short type;
    long size;
    bool required;
  } const cases[] = {{dbLong, 4, false}, {dbInteger, 2, true}, {dbText, 10, false}, {dbDouble, 8, false},
                     {dbDate, 8, false}, {dbMemo, 0, false}};
  ASSERT_EQ(td.GetFieldCount(), 6);
  for (int i = 0; i < 6; ++i) {
    CDaoFieldInfo f;
    td.GetFieldInfo(i, f, DaoAllInfo);
    EXPECT_EQ(f.type, cases[i].type) << i;
    EXPECT_EQ(f.size, cases[i].size) << i;
    EXPECT_EQ(f.required, cases[i].required) << i;
  }
  CDaoIndexInfo index;
  td.GetIndexInfo(L"exam_row", index);
  EXPECT_TRUE(index.unique);
}

} // namespace
