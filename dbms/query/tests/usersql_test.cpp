// The dialect of user queries: statements as analysts write them, run on a
// small table through the translator and the database layer, with what each
// returns; the texts the translator must leave alone; what goes to the engine
// untranslated and fails there; and mutated statements.
#include <dbms/daoaccess.h>
#include <dbms/usersql.h>
#include <gtest/gtest.h>
#include <cstring>
#include <testsupport/daotest.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

namespace {

// The four rows are chosen so that each condition in the tests picks out a different set. Changing
// a value here changes the expected rows of many statements.
class Dialect : public ::testing::Test {
protected:
  void SetUp() override {
    db.Create(folder.file(L"dialect.mdb").c_str());
    MakeTable(db, L"rep",
              {Field(L"row", dbInteger), Field(L"col", dbInteger), Field(L"sec", dbInteger), Field(L"defect", dbText, 10),
               Field(L"pcnt", dbLong), Field(L"seen", dbDate), Field(L"perm", dbBoolean), Field(L"note", dbText, 50)});
    // 1/1/2020, 1/2/2020 12:00:00, 1/2/2020 and 2/29/2020 6:00:00 as date numbers.
    db.Execute(L"INSERT INTO rep VALUES (1, 1, 0, 'DNT', 12, 43831, 0, 'ok')");
    // The null note is what the joining and Nz cases need, and the half day separates noon from
    // the midnight stored for row 3.
    db.Execute(L"INSERT INTO rep VALUES (2, 5, 0, 'DSI', 45, 43832.5, -1, NULL)");
    // The note has two spaces on each side of six letters, so its length is 10 and trimming it
    // leaves "spaced".
    db.Execute(L"INSERT INTO rep VALUES (3, 4, 1, 'PIT', 40, 43832, 0, '  spaced  ')");
    db.Execute(L"INSERT INTO rep VALUES (10, 2, 1, 'DNT', 80, 43890.25, -1, 'a*b')");
  }

  // The rows of the translated statement's first field, joined by "|".
  std::string Rows(std::wstring const &sql) {
    // The translated text is kept in a variable, so the pointer passed to Column stays valid for
    // the whole loop.
    std::wstring translated = TranslateUserSql(sql);
    std::string out;
    // The separator is added only once something has been joined, so the values 1, 2 and 10 become
    // "1|2|10".
    for (auto const &v : Column(db, translated.c_str())) out += (out.empty() ? "" : "|") + v;
    return out;
  }

  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

TEST_F(Dialect, StatementsReturnWhatAccessWouldReturn) {
  // A few results rest on exact values. True counts as -1, so 11 -True is 12 and finds row 1; the
  // two minus signs must not meet, or they would start a comment. In row & ':' & col + 1 the sum
  // comes first, 4 + 1, which gives "3:5". The upper limit 11:59:59 lies one second before row 2,
  // which is therefore left out.
  struct Case {
    wchar_t const *sql;
    char const *rows;
  } const cases[] = {
      // Dates.
      {L"SELECT row FROM rep WHERE seen = #1/2/2020#", "3"},
      {L"SELECT row FROM rep WHERE seen >= #1/2/2020 12:00:00# ORDER BY row", "2|10"},
      {L"SELECT row FROM rep WHERE seen = #2/29/2020 6:00:00#", "10"},
      {L"SELECT row FROM rep WHERE seen BETWEEN #01/01/2020# AND #1/2/2020 11:59:59# ORDER BY row", "1|3"},
      // TOP, also in a sub-query and after DISTINCT.
      {L"SELECT TOP 2 row FROM rep ORDER BY row DESC", "10|3"},
      {L"SELECT DISTINCT TOP 1 defect FROM rep ORDER BY defect", "DNT"},
      {L"SELECT row FROM rep WHERE row IN (SELECT TOP 1 row FROM rep ORDER BY pcnt DESC)", "10"},
      {L"select top 3 row, col from rep order by row;", "1|2|3"},
      // & joins texts; a null is the empty text; arithmetic binds closer.
      {L"SELECT defect & '-' & note FROM rep WHERE row = 2", "DSI-"},
      {L"SELECT row & ':' & col + 1 FROM rep WHERE row = 3", "3:5"},
      {L"SELECT defect & pcnt * 2 FROM rep WHERE row = 1", "DNT24"},
      {L"SELECT row FROM rep WHERE defect & note = 'DNTok'", "1"},
      {L"SELECT count(*) & ' rows' FROM rep", "4 rows"},
      {L"SELECT rep.defect&rep.row FROM rep WHERE row = 10", "DNT10"},
      // LIKE patterns; % and _ keep working.
      {L"SELECT row FROM rep WHERE defect LIKE 'D*' ORDER BY row", "1|2|10"},
      {L"SELECT row FROM rep WHERE defect LIKE \"D?I\"", "2"},
      {L"SELECT row FROM rep WHERE defect NOT LIKE '*T' ORDER BY row", "2"},
      {L"SELECT row FROM rep WHERE note LIKE '%spaced%'", "3"},
      // Booleans and texts in double quotes.
      {L"SELECT row FROM rep WHERE perm = True ORDER BY row", "2|10"},
      {L"SELECT row FROM rep WHERE perm = yes ORDER BY row", "2|10"},
      {L"SELECT row FROM rep WHERE perm = No ORDER BY row", "1|3"},
      {L"SELECT row FROM rep WHERE perm = FALSE AND defect = \"PIT\"", "3"},
      {L"SELECT row FROM rep WHERE pcnt = 11 -True", "1"},
      // The functions.
      {L"SELECT IIF(pcnt >= 40, 'PLUG', 'OK') FROM rep ORDER BY row", "OK|PLUG|PLUG|PLUG"},
      {L"SELECT Nz(note, 'none') FROM rep WHERE row = 2", "none"},
      {L"SELECT '<' & NZ(note) & '>' FROM rep WHERE row = 2", "<>"},
      {L"SELECT LEFT(defect, 2) FROM rep WHERE row = 2", "DS"},
      {L"SELECT Right(defect, 2) FROM rep WHERE row = 2", "SI"},
      {L"SELECT '<' & RIGHT(defect, 0) & '>' FROM rep WHERE row = 2", "<>"},
      {L"SELECT RIGHT(defect, 9) FROM rep WHERE row = 2", "DSI"},
      {L"SELECT MID(defect, 2, 1) FROM rep WHERE row = 2", "S"},
      {L"SELECT MID(defect, 2) FROM rep WHERE row = 2", "SI"},
      {L"SELECT LEN(note) FROM rep WHERE row = 3", "10"},
      {L"SELECT UCASE(LEFT(note, 1)) & LCASE(MID(note, 2)) FROM rep WHERE row = 1", "Ok"},
      {L"SELECT '[' & TRIM(note) & ']' FROM rep WHERE row = 3", "[spaced]"},
      {L"SELECT YEAR(seen) & '-' & MONTH(seen) & '-' & DAY(seen) FROM rep WHERE row = 10", "2020-2-29"},
      {L"SELECT row FROM rep WHERE Date() <= Now() AND Now() < Date() + 1 AND row = 1", "1"},
      {L"SELECT row FROM rep WHERE YEAR(seen) = 2020 AND MONTH(seen) = 2", "10"},
  };
  // A failure prints the statement and its translation, which shows whether the translator or the
  // engine gave the wrong result.
  for (auto const &c : cases) {
    EXPECT_EQ(Rows(c.sql), c.rows) << Narrow(c.sql) << "\n -> " << Narrow(TranslateUserSql(std::wstring(c.sql)));
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Date() must follow the local clock, so the year is compared with local time and not with UTC.
  EXPECT_EQ(Rows(L"SELECT YEAR(Date()) FROM rep WHERE row = 1"), std::to_string(now.wYear));
}

TEST_F(Dialect, BracketedNamesStayColumnsOrParameters) {
  // A bracketed name that matches a column stays that column, and any other becomes a parameter.
  // This statement has both kinds, and one parameter is written in two different cases.
  CDaoQueryDef query(&db);
  query.Create(L"", TranslateUserSql(std::wstring(L"SELECT [row] FROM rep WHERE defect = [Which Defect] "
                                                  L"AND pcnt >= [min pcnt] AND pcnt < [MIN PCNT] + 70"))
                        .c_str());
  // The two spellings of the minimum count as one parameter, so there are two and not three.
  ASSERT_EQ(query.GetParameterCount(), 2);
  query.SetParamValue(0, COleVariant(L"DNT"));
  // The parameters are numbered as they first appear, so 1 is the minimum. It is given as text but
  // must compare as a number: pcnt from 20 up to but not including 90 leaves only row 10 among the
  // DNT rows.
  query.SetParamValue(1, COleVariant(L"20"));
  CDaoRecordset rs(&db);
  rs.Open(&query);
  std::vector<long> rows;
  // The column row is a 16-bit integer, so its value is in iVal. A wider column would have to be
  // read from another member.
  for (; !rs.IsEOF(); rs.MoveNext()) rows.push_back(rs.GetFieldValue(0).iVal);
  EXPECT_EQ(rows, std::vector<long>{10});
}

TEST_F(Dialect, StoredQueriesKeepTheirTextAndReadAsViewsInTheDialect) {
  wchar_t const *text = L"SELECT row, defect & '/' & col AS tube FROM rep WHERE defect LIKE 'D*' AND seen < #1/2/2020 6:00:00#";
  // The name contains a space, so the query that reads it below has to put it in brackets.
  StoreQuery(db, L"early d", text);
  CDaoQueryDefInfo info;
  db.GetQueryDefInfo(L"early d", info, DaoAllInfo);
  // The stored text must be the one the user wrote and not its translation, so that it can be
  // shown and edited again in the same dialect.
  EXPECT_EQ(Narrow(info.sql), Narrow(text));
  // The pattern takes rows 1, 2 and 10, and the date limit, 43832.25 as a number, leaves only row
  // 1 with its column 1.
  EXPECT_EQ(Column(db, L"SELECT tube FROM [early d]"), std::vector<std::string>{"DNT/1"});
  // A text the engine cannot read even so is refused.
  EXPECT_NE(DaoError([&] { StoreQuery(db, L"broken", L"SELECT FROM WHERE &"); }), 0);
}

TEST(DialectText, WhatIsLeftAlone) {
  // These cases compare texts only and need no database. A # that ends a name must not open a
  // date, and a date that does not exist, such as 2/30, stays as written. For 12/29/1899 6:00:00
  // the day is -1 and the quarter day counts away from zero, giving -1.25. The brackets around it
  // keep its minus from joining the one before it into a comment.
  struct Case {
    wchar_t const *sql;
    wchar_t const *translated;
  } const cases[] = {
      // Names, parameters, view names, strings and comments.
      {L"SELECT * FROM [report#] WHERE [Min Pcnt] <= pcnt", L"SELECT * FROM [report#] WHERE [Min Pcnt] <= pcnt"},
      {L"SELECT * FROM report# WHERE seen > #1/2/2020#", L"SELECT * FROM report# WHERE seen > 43832"},
      {L"SELECT 'It''s * ? & #1/1/2020# yes', \"say \"\"hi\"\"\" FROM t",
       L"SELECT 'It''s * ? & #1/1/2020# yes', 'say \"hi\"' FROM t"},
      {L"/* & True */ SELECT 1 -- LIKE 'a*'", L"/* & True */ SELECT 1 -- LIKE 'a*'"},
      {L"SELECT t.yes, t.True FROM t", L"SELECT t.yes, t.True FROM t"},
      // The LIMIT goes before a trailing comment.
      {L"SELECT TOP 5 * FROM t -- the five\n", L"SELECT * FROM t LIMIT 5 -- the five\n"},
      {L"SELECT TOP 5 * FROM t;", L"SELECT * FROM t LIMIT 5;"},
      // Forms that are not translated.
      {L"SELECT TOP 10 PERCENT * FROM t", L"SELECT TOP 10 PERCENT * FROM t"},
      {L"SELECT * FROM t WHERE d = #13/1/2020#", L"SELECT * FROM t WHERE d = #13/1/2020#"},
      {L"SELECT * FROM t WHERE d = #2/30/2020#", L"SELECT * FROM t WHERE d = #2/30/2020#"},
      {L"SELECT LEFT(a) FROM t", L"SELECT LEFT(a) FROM t"},
      {L"SELECT Format(d, 'yyyy') FROM t", L"SELECT Format(d, 'yyyy') FROM t"},
      {L"SELECT * FROM a LEFT JOIN b ON a.x = b.x", L"SELECT * FROM a LEFT JOIN b ON a.x = b.x"},
      {L"SELECT 'unterminated", L"SELECT 'unterminated"},
      {L"SELECT ((a)", L"SELECT ((a)"},
      {L"", L""},
      // Dates before 1900 are negative numbers, kept apart from a minus.
      {L"SELECT x-#12/29/1899 6:00:00#", L"SELECT x-(-1.25)"},
  };
  // The comparison is character by character, so a changed space or letter case in the translation
  // also fails.
  for (auto const &c : cases) EXPECT_EQ(Narrow(TranslateUserSql(std::wstring(c.sql))), Narrow(c.translated)) << Narrow(c.sql);
}

TEST_F(Dialect, UntranslatedFormsFailInTheEngine) {
  // The translator passes these forms on unchanged, so the user gets an error from the engine and
  // not rows from a statement that was only half translated.
  wchar_t const *const statements[] = {
      L"TRANSFORM Count(row) SELECT defect FROM rep GROUP BY defect PIVOT sec",
      L"SELECT DISTINCTROW row FROM rep",
      L"SELECT DLookup('row', 'rep', 'pcnt > 40') FROM rep",
      L"SELECT TOP 50 PERCENT row FROM rep",
  };
  for (wchar_t const *sql : statements)
    EXPECT_NE(DaoError([&] { Column(db, TranslateUserSql(std::wstring(sql)).c_str()); }), 0) << Narrow(sql);
}

TEST(DialectFuzz, MutatedStatementsTranslateInBoundedSpace) {
  // Together the statements use the rules for TOP, dates, joining, patterns, booleans, double
  // quotes and functions, so that mutations break each of them in the middle.
  char const *const statements[] = {
      "SELECT TOP 5 row & ':' & col, IIF(pcnt >= [Min], 'PLUG', Nz(note)) FROM report WHERE defect LIKE \"D*\" "
      "AND entry_time > #1/2/2020 12:30:00# AND is_perm = Yes ORDER BY row",
      "SELECT UCASE(LEFT(defect, 1)) & LCASE(MID(defect, 2)), RIGHT(comment, 3), LEN(TRIM(comment)) FROM report "
      "WHERE row IN (SELECT TOP 3 row FROM report# WHERE YEAR(entry_time) = YEAR(Date()) AND Now() > 0) -- last",
      "UPDATE report SET comment = comment & ' (' & NZ(defect, 'none') & ')' WHERE pcnt > 40 AND note LIKE 'a?c'",
  };
  std::vector<FuzzSeed> seeds;
  for (char const *s : statements) {
    ByteWriter w;
    // The length leaves out the closing zero, so the seed holds the statement's characters alone.
    w.text8(s, std::strlen(s));
    seeds.push_back(MakeFuzzSeed("statement", w));
  }
  FuzzTally tally = RunFuzzDriver(seeds, 1500, 4101, FuzzBounds(), [](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Each byte becomes one character, whatever its value, so no mutated file can fail on decoding
    // before it reaches the translator.
    std::wstring sql(bytes.begin(), bytes.end());
    // The length is passed along because a mutated statement can contain zero characters, at which
    // a plain C string would end.
    JString out = TranslateUserSql(JString::fromUnits(sql.data(), static_cast<int>(sql.size())));
    // Every rule adds a bounded amount per character of the statement.
    EXPECT_LE(static_cast<size_t>(out.length()), 16 * sql.size() + 64);
    return true;
  });
  // No statement may be refused: the translator has to return a text for all 1500 inputs, however
  // broken, and leave the error to the engine.
  EXPECT_EQ(tally.taken, 1500);
}

} // namespace
