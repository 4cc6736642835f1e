// Queries: stored ones (views, action and parameter queries), bracketed names
// as columns or parameters, fail-on-error, and the fields a query returns.
#include "testdb.h"

namespace {

// Checks queries from their text to their effect: stored ones, temporary ones made with a null
// name, and statements run directly. The fixture fills report with three rows (pcnt 10, 40 and 95)
// and row_alias with a letter for each row number, and most expected results are worked out from
// these. store() saves a query through Create and Append; a query that is only created can be
// inspected without being saved.
class Queries : public TestDb {
protected:
  void SetUp() override {
    // The base set-up has to run first, as it supplies db.
    TestDb::SetUp();
    // The rule on pcnt, 0 to 100, is what the fail-on-error test breaks. The inserts leave out
    // recd_num, which is a counter.
    MakeTable(db, L"report",
              {Field(L"recd_num", dbLong, 0, "R-A"), Field(L"row", dbInteger, 0, "R--", L"0"),
               Field(L"col", dbInteger, 0, "R--", L"0"), Field(L"leg", dbInteger, 0, "R--", L"1"),
               Field(L"pcnt", dbInteger, 0, "---", L"", L">= 0 and <= 100"), Field(L"defect", dbText, 50)});
    MakeTable(db, L"row_alias", {Field(L"index", dbInteger, 0, "R--", L"0"), Field(L"row", dbText, 50, "R--")},
              {Index(L"primary_key", {L"index"}, true, true)});
    // The column index is bracketed because INDEX is an SQL keyword.
    for (wchar_t const *sql : {L"INSERT INTO report (row, col, pcnt, defect) VALUES (1, 1, 10, 'VOL')",
                               L"INSERT INTO report (row, col, pcnt, defect) VALUES (2, 5, 40, 'WAR')",
                               L"INSERT INTO report (row, col, pcnt, defect) VALUES (3, 9, 95, 'VOL')",
                               L"INSERT INTO row_alias ([index], row) VALUES (1, 'A')",
                               L"INSERT INTO row_alias ([index], row) VALUES (2, 'B')",
                               L"INSERT INTO row_alias ([index], row) VALUES (3, 'C')"})
      exec(sql);
  }
  void store(wchar_t const *name, wchar_t const *sql) {
    CDaoQueryDef q(&db);
    q.Create(name, sql);
    // Append is the step that stores the query.
    q.Append();
  }
};

TEST_F(Queries, StoredSelectQueriesAreViewsUsableAsTables) {
  store(L"report#", L"SELECT ra.row, r.col, r.defect\nFROM report r, row_alias ra\nWHERE r.row = ra.[index]");
  ASSERT_EQ(db.GetQueryDefCount(), 1);
  CDaoQueryDefInfo info;
  db.GetQueryDefInfo(0, info, DaoAllInfo);
  EXPECT_EQ(Narrow(info.name), "report#");
  EXPECT_EQ(info.type, dbQSelect);
  EXPECT_TRUE(info.returnsRecords);
  // The stored text is given back with its brackets.
  EXPECT_NE(Narrow(info.sql).find("ra.[index]"), std::string::npos);
  // Not a table of the database, but usable as one, bracketed or not.
  EXPECT_EQ(db.GetTableDefCount(), 2);
  // Text compares without case, so 'vol' finds rows 1 and 3, whose letters are A and C.
  EXPECT_EQ(Column(db, L"SELECT row FROM [report#] WHERE defect = 'vol' ORDER BY col"),
            (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report# WHERE col > 1"), std::vector<std::string>{"2"});
  // A new text replaces the old one and its view.
  CDaoQueryDef q(&db);
  q.Open(L"REPORT#");
  // Only row 3, with 95, is above 50, which leaves the letter C. The query is opened under another
  // case of its name.
  q.SetSQL(L"SELECT ra.row FROM report r, row_alias ra WHERE r.row = ra.[index] AND r.pcnt > 50");
  EXPECT_EQ(Column(db, L"SELECT * FROM [report#]"), std::vector<std::string>{"C"});
  // A text the engine cannot read is refused, and the stored one stays.
  EXPECT_NE(DaoError([&] { q.SetSQL(L"SELECT FROM WHERE"); }), 0);
  EXPECT_EQ(Column(db, L"SELECT * FROM [report#]"), std::vector<std::string>{"C"});
  EXPECT_EQ(DaoError([&] { store(L"report#", L"SELECT 1"); }), 3012);
  // Queries and tables share one set of names: a query called like the table report is refused
  // with 3012, as is a second report#.
  EXPECT_EQ(DaoError([&] { store(L"report", L"SELECT 1"); }), 3012);
  db.DeleteQueryDef(L"report#");
  EXPECT_EQ(db.GetQueryDefCount(), 0);
  // Deleting the query removes its view as well, so the name can no longer be read as a table.
  EXPECT_NE(DaoError([&] { Column(db, L"SELECT * FROM [report#]"); }), 0);
  EXPECT_EQ(DaoError([&] { db.GetQueryDefInfo(L"report#", info); }), 3265);
}

TEST_F(Queries, StoredActionAndParameterQueries) {
  store(L"clear_low", L"DELETE FROM report WHERE pcnt < [Limit]");
  store(L"by_defect", L"SELECT row FROM report WHERE defect = [Code] ORDER BY row");
  CDaoQueryDefInfo info;
  db.GetQueryDefInfo(L"clear_low", info);
  EXPECT_EQ(info.type, dbQDelete);
  EXPECT_FALSE(info.returnsRecords);
  // Neither is a view (one changes rows, the other asks for a value).
  EXPECT_EQ(DaoError([&] { Column(db, L"SELECT * FROM by_defect"); }), 3078);

  CDaoQueryDef select(&db);
  select.Open(L"by_defect");
  ASSERT_EQ(select.GetParameterCount(), 1);
  CDaoParameterInfo param;
  select.GetParameterInfo(0, param);
  EXPECT_EQ(Narrow(param.name), "Code");
  EXPECT_EQ(param.type, dbText);
  // The parameter is found whatever its case, and the value 'vol' matches the two VOL rows.
  select.SetParamValue(L"code", COleVariant(L"vol"));
  CDaoRecordset rs(&db);
  rs.Open(&select);
  EXPECT_EQ(rs.GetRecordCount(), 2);
  // The new value goes to the recordset, by position, and Requery runs the query again with it.
  // The one WAR row has row number 2.
  rs.SetParamValue(0, COleVariant(L"WAR"));
  rs.Requery();
  EXPECT_EQ(rs.GetRecordCount(), 1);
  EXPECT_EQ(rs.GetFieldValue(0).iVal, 2);

  CDaoQueryDef action(&db);
  action.Open(L"clear_low");
  // The text "50" has to be compared as a number: 10 and 40 are below it, 95 is not. SQLite sorts
  // any number before any text, so a plain text value would delete all three rows.
  action.SetParamValue(0, COleVariant(L"50"));
  action.Execute(dbFailOnError);
  EXPECT_EQ(action.GetRecordsAffected(), 2);
  EXPECT_EQ(Column(db, L"SELECT row FROM report"), std::vector<std::string>{"3"});
}

// A bracketed name is the column or table it names (any case) or an alias
// the statement defines; any other is a parameter.
TEST_F(Queries, BracketedNamesAreColumnsOrParameters) {
  // Parameters are listed in the order in which they first appear. [x] and [X] are one parameter,
  // kept as first written, and brackets inside a string literal are plain text.
  struct Case {
    wchar_t const *sql;
    std::vector<char const *> params;
  } const cases[] = {
      {L"SELECT [ROW], [Col] FROM report WHERE [defect] = 'VOL'", {}},
      {L"SELECT row FROM report WHERE pcnt > [Min Percent] AND defect = [Code]", {"Min Percent", "Code"}},
      {L"SELECT row FROM report WHERE pcnt > [x] OR pcnt < [X]", {"x"}},
      {L"SELECT r.[row] FROM [report] r WHERE r.[col] > 0", {}},
      {L"SELECT row AS [Tube Row] FROM report ORDER BY [Tube Row]", {}},
      {L"SELECT ra.[index] FROM row_alias ra WHERE [row] = [tube]", {"tube"}},
      {L"SELECT row FROM report WHERE defect = '[not a name]'", {}},
      {L"UPDATE report SET defect = [New Code] WHERE recd_num = [Record]", {"New Code", "Record"}},
  };
  for (auto const &c : cases) {
    CDaoQueryDef q(&db);
    // The null name makes a temporary query, so the cases do not collide with one another.
    q.Create(nullptr, c.sql);
    std::vector<std::string> got;
    for (int i = 0; i < q.GetParameterCount(); ++i) {
      CDaoParameterInfo p;
      q.GetParameterInfo(i, p);
      got.push_back(Narrow(p.name));
    }
    std::vector<std::string> expected(c.params.begin(), c.params.end());
    EXPECT_EQ(got, expected) << Narrow(c.sql);
  }
  // A parameter without a value is null.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report WHERE defect = [Code] OR [Code] IS NULL"),
            std::vector<std::string>{"3"});
}

TEST_F(Queries, FailOnErrorUndoesTheWholeStatement) {
  // The third row would break the rule: no row changes.
  EXPECT_EQ(DaoError([&] { exec(L"UPDATE report SET pcnt = pcnt + 10"); }), 3317);
  EXPECT_EQ(Column(db, L"SELECT pcnt FROM report ORDER BY row"), (std::vector<std::string>{"10", "40", "95"}));
  // The doubled values are 20, 80 and 190; the last breaks the rule, so none of the three new rows
  // stays.
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO report (row, col, pcnt) SELECT row, col, pcnt * 2 FROM report"); }),
            3317);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"3"});
  // Inside a transaction the earlier statements stay until the rollback.
  db.getWorkspace().BeginTrans();
  exec(L"DELETE FROM report WHERE row = 1");
  // The failed update undoes only itself. The delete before it still holds, which leaves two rows,
  // and the transaction stays open for the caller to end.
  EXPECT_NE(DaoError([&] { exec(L"UPDATE report SET pcnt = 200"); }), 0);
  EXPECT_TRUE(db.getWorkspace().IsInTransaction());
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"2"});
  db.getWorkspace().Rollback();
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"3"});
}

TEST_F(Queries, WhatIsNotRunAsAnActionQuery) {
  struct Case {
    wchar_t const *sql;
    long error;
  } const cases[] = {
      {L"SELECT * FROM report", 3065},
      {L"DELETE FROM report WHERE row = 1; DELETE FROM report", 3142},
      {L"PRAGMA foreign_keys = OFF", 3001},
      {L"ATTACH 'other.db' AS other", 3001},
      {L"COMMIT", 3001},
      {L"DELETE FROM nowhere", 3078},
      {L"UPDATE report SET nosuchfield = 1", 3070},
      {L"DELETE FORM report", 3075},
  };
  for (auto const &c : cases) EXPECT_EQ(DaoError([&] { exec(c.sql); }), c.error) << Narrow(c.sql);
  // Three rows also prove that the first half of the two-statement text was not run before the
  // refusal.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"3"});
  // A closing semicolon and line break do not count as a second statement.
  exec(L"DELETE FROM report WHERE row = 1;\n");
  EXPECT_EQ(db.GetRecordsAffected(), 1);
}

// What a query's fields are: a table column's field with its source, or an
// expression's by its values.
TEST_F(Queries, FieldsOfAQueryNameTheirSource) {
  CDaoQueryDef q(&db);
  // Two columns are called row in their tables. The alias changes only the first one's field name,
  // while its source field stays row; type and source table tell the two apart.
  q.Create(nullptr, L"SELECT r.row AS tube_row, ra.row, count(*) AS n, avg(pcnt) AS mean, 'x' AS label\n"
                    L"FROM report r, row_alias ra WHERE r.row = ra.[index] GROUP BY r.row, ra.row");
  ASSERT_EQ(q.GetFieldCount(), 5);
  struct Case {
    char const *name;
    short type;
    char const *table, *field;
  } const cases[] = {{"tube_row", dbInteger, "report", "row"},
                     {"row", dbText, "row_alias", "row"},
                     {"n", dbLong, "", ""},
                     {"mean", dbDouble, "", ""},
                     {"label", dbText, "", ""}};
  // The last three fields are expressions, so their source table and source field are empty and
  // their types follow the values: a count is a Long, an average a Double, a literal Text.
  for (int i = 0; i < 5; ++i) {
    CDaoFieldInfo f;
    q.GetFieldInfo(i, f, DaoAllInfo);
    EXPECT_EQ(Narrow(f.name), cases[i].name);
    EXPECT_EQ(f.type, cases[i].type) << cases[i].name;
    EXPECT_EQ(Narrow(f.sourceTable), cases[i].table) << cases[i].name;
    EXPECT_EQ(Narrow(f.sourceField), cases[i].field) << cases[i].name;
  }
  CDaoQueryDef action(&db);
  action.Create(nullptr, L"DELETE FROM report");
  // A query that returns no rows has no fields, and asking for their count is not an error.
  EXPECT_EQ(action.GetFieldCount(), 0);
}

} // namespace
