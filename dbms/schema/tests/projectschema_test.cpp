// The project database: its twelve tables with their fields, indexes and
// rules, the two relations, and making the file.
#include <dbms/projectschema.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// GoogleTest builds a new fixture for each TEST_F, so every test starts from its own empty
// database file. Members are destroyed in reverse order of declaration: db goes before folder, so
// keep folder declared first. boxes already exists when SetUp runs, which lets a test see message
// boxes raised while the database was being made.
class Schema : public ::testing::Test {
protected:
  // A failed ASSERT here returns before Open, and GoogleTest then skips the test body, so no test
  // runs against a database that was not made.
  void SetUp() override {
    ASSERT_TRUE(CreateProjectDatabase(path(), 2000));
    db.Open(path());
  }
  JString path() const { return folder.jfile(L"project.mdb"); }
  void exec(std::wstring const &sql) { db.Execute(sql.c_str()); }
  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

// Names come back in the order of the table's own field indexes and are not sorted, which is what
// lets FieldsInTheirOrder check positions as well as presence.
std::vector<std::string> FieldNames(CDaoDatabase &db, wchar_t const *table) {
  CDaoTableDef td(&db);
  td.Open(table);
  std::vector<std::string> names;
  for (int i = 0; i < td.GetFieldCount(); ++i) {
    CDaoFieldInfo f;
    td.GetFieldInfo(i, f);
    names.push_back(Narrow(f.name));
  }
  return names;
}

TEST_F(Schema, TwelveTablesTwoRelationsNoQueries) {
  // Covers the creation done in SetUp: making a database successfully must not show a message box.
  EXPECT_EQ(boxes.count(), 0u);
  std::vector<std::string> tables;
  for (int i = 0; i < db.GetTableDefCount(); ++i) {
    CDaoTableDefInfo info;
    db.GetTableDefInfo(i, info);
    tables.push_back(Narrow(info.name));
  }
  // The whole vectors are compared, so one extra table of any kind, a missing one or a different
  // order fails. The expected names are in alphabetical order.
  EXPECT_EQ(tables, (std::vector<std::string>{"col_alias", "landmarks", "leg_alias", "plan_entry", "plans", "repairs",
                                              "report", "row_alias", "sec_alias", "tube_set_entry", "tube_sets",
                                              "tubes"}));
  EXPECT_EQ(db.GetQueryDefCount(), 0);
  // An ASSERT rather than an EXPECT, because the loop below reads relations 0 and 1 by index.
  ASSERT_EQ(db.GetRelationCount(), 2);
  struct Relation {
    char const *name, *table, *foreign;
  } const relations[] = {{"plans_rel", "plans", "plan_entry"}, {"tubes_rel", "tube_sets", "tube_set_entry"}};
  for (int i = 0; i < 2; ++i) {
    CDaoRelationInfo info;
    db.GetRelationInfo(i, info, DaoAllInfo);
    EXPECT_EQ(Narrow(info.name), relations[i].name);
    EXPECT_EQ(Narrow(info.table), relations[i].table);
    EXPECT_EQ(Narrow(info.foreignTable), relations[i].foreign);
    // 0x1100 is DAO's dbRelationUpdateCascade (0x100) plus dbRelationDeleteCascade (0x1000);
    // RelationsCascade exercises both effects with real rows.
    EXPECT_EQ(info.attributes, 0x1100);
    // Guards the two reads of fields[0] that follow. One field also means that an entry is tied to
    // its parent by name alone.
    ASSERT_EQ(info.fields.getCount(), 1);
    EXPECT_EQ(Narrow(info.fields[0].name), "name");
    EXPECT_EQ(Narrow(info.fields[0].foreignName), "name");
  }
  EXPECT_EQ(Narrow(db.GetProperty(FORMAT_YEAR_PROPERTY)), "2000");
  EXPECT_EQ(Narrow(db.GetProperty(L"Version")), "4.0");
  EXPECT_EQ(Narrow(db.GetProperty(L"Locale")), ";LANGID=0x0409;CP=1252;COUNTRY=0");
}

// The order of the fields is part of the schema under test: moving a field within its table fails
// here even if its type and rules stay the same.
TEST_F(Schema, FieldsInTheirOrder) {
  struct Table {
    wchar_t const *name;
    std::vector<std::string> fields;
  } const tables[] = {
      {L"report",
       {"recd_num", "sec", "row", "col", "chan", "meas_type", "volts", "phase", "pcnt", "defect", "loc_land", "loc_off",
        "loc_pnt", "beg_test", "end_test", "site_code", "outage", "comp", "leg", "cal_num", "file_num", "id",
        "from_land", "from_off", "from_pnt", "to_land", "to_off", "to_pnt", "dig_volts", "loc_dist", "oper_type",
        "analyst_id", "oper_id", "util1", "util2", "plan", "probe_type", "probe_model", "probe_size", "probe_sn",
        "entry_time", "file_name", "comment"}},
      {L"repairs",
       {"sec", "row", "col", "repair_type", "type", "material", "vendor", "loc_land", "loc_off", "date_scheduled",
        "date_completed", "is_perm", "heat1", "heat2", "length", "site_code", "comp", "outage", "reason", "comment"}},
      {L"landmarks", {"number", "type", "name", "leg", "pos", "angle", "first_row", "last_row", "land_set"}},
      {L"plans", {"name", "probe_model", "beg_test", "end_test", "create_time", "desc"}},
      {L"plan_entry", {"name", "entry_num", "sec", "row", "col", "is_done"}},
      {L"tube_sets", {"name", "desc"}},
      {L"tube_set_entry", {"name", "entry_num", "sec", "row", "col", "color", "symbol"}},
      {L"tubes", {"sec", "row", "col", "x", "y", "is_periph", "is_marked"}},
      {L"row_alias", {"index", "row"}},
      {L"col_alias", {"index", "col"}},
      {L"sec_alias", {"index", "sec"}},
      {L"leg_alias", {"index", "leg"}},
  };
  for (auto const &t : tables) EXPECT_EQ(FieldNames(db, t.name), t.fields) << Narrow(t.name);
}

// Fields of every kind the schema uses, as the metadata keeps them.
TEST_F(Schema, FieldInformation) {
  struct Case {
    wchar_t const *table, *field;
    short type;
    long size;
    // flags has three fixed places: R for required, Z for zero length allowed, A for
    // auto-increment, with '-' where one is off. So "R-A" for recd_num is a required counter, and
    // "-Z-" is an optional text that may be empty.
    char const *flags, *def, *rule;
  } const cases[] = {
      {L"report", L"recd_num", dbLong, 4, "R-A", "", ""},
      {L"report", L"sec", dbInteger, 2, "R--", "0", ">= 0 and <= 999"},
      {L"report", L"chan", dbText, 50, "---", "", ""},
      {L"report", L"volts", dbSingle, 4, "---", "", ""},
      {L"report", L"pcnt", dbInteger, 2, "---", "", ">= 0 and <= 100"},
      {L"report", L"site_code", dbText, 50, "R--", "", ""},
      {L"report", L"leg", dbInteger, 2, "R--", "1", ""},
      {L"report", L"cal_num", dbInteger, 2, "R--", "1", ">= 0"},
      {L"report", L"plan", dbText, 255, "---", "", ""},
      {L"report", L"entry_time", dbDate, 8, "R--", "", ""},
      {L"report", L"file_name", dbText, 255, "---", "", ""},
      {L"report", L"comment", dbMemo, 0, "---", "", ""},
      {L"repairs", L"type", dbText, 50, "-Z-", "", ""},
      {L"repairs", L"is_perm", dbBoolean, 1, "---", "1", ""},
      {L"repairs", L"reason", dbText, 100, "-Z-", "", ""},
      {L"repairs", L"comment", dbMemo, 0, "-Z-", "", ""},
      {L"landmarks", L"leg", dbInteger, 2, "R--", "0", ">= -1 and <= 2"},
      {L"landmarks", L"last_row", dbInteger, 2, "R--", "999", ">= 0"},
      {L"landmarks", L"land_set", dbLong, 4, "R--", "0", ">= 0"},
      {L"plans", L"desc", dbMemo, 0, "-Z-", "", ""},
      {L"plan_entry", L"is_done", dbBoolean, 1, "R--", "0", ""},
      {L"tube_set_entry", L"color", dbLong, 4, "R--", "0", ""},
      {L"tubes", L"x", dbSingle, 4, "R--", "0", ""},
      {L"tubes", L"is_marked", dbBoolean, 1, "---", "0", ""},
      {L"leg_alias", L"leg", dbText, 50, "R--", "", ""},
  };
  for (auto const &c : cases) {
    CDaoTableDef td(&db);
    td.Open(c.table);
    CDaoFieldInfo f;
    // DaoAllInfo asks for the complete description, since the default and the rule are compared
    // too; FieldNames needs only the name and leaves the argument out.
    td.GetFieldInfo(c.field, f, DaoAllInfo);
    std::string where = Narrow(c.table) + "." + Narrow(c.field);
    std::string flags = std::string(f.required ? "R" : "-") + (f.allowZeroLength ? "Z" : "-") +
                        ((f.attributes & dbAutoIncrField) ? "A" : "-");
    EXPECT_EQ(f.type, c.type) << where;
    EXPECT_EQ(f.size, c.size) << where;
    EXPECT_EQ(flags, c.flags) << where;
    EXPECT_EQ(Narrow(f.defaultValue), c.def) << where;
    EXPECT_EQ(Narrow(f.validationRule), c.rule) << where;
  }
}

TEST_F(Schema, IndexesWithTheirFlags) {
  struct Table {
    wchar_t const *name;
    // The flag part may be empty: "tube_id::sec,row,col" is a plain index on three fields, while
    // "primary_key:PU:name,land_set" is primary and unique. The order of the fields counts, and
    // tube_id differs in it between report and repairs.
    std::vector<std::string> indexes; // "name:flags:fields"
  } const tables[] = {
      {L"report",
       {"cal_num::cal_num", "chan::chan", "defect::defect", "loc_land::loc_land", "oper_type::oper_type",
        "outage::outage", "pcnt::pcnt", "phase::phase", "recd_num:PU:recd_num", "tube_id::sec,row,col",
        "volts::volts"}},
      {L"repairs", {"repair::repair_type", "tube_id::row,col,sec"}},
      {L"landmarks", {"primary_key:PU:name,land_set"}},
      {L"plans", {"primary_key:PU:name"}},
      {L"plan_entry", {"name::name", "primary_key:PU:name,entry_num"}},
      {L"tube_sets", {"primary_key:PU:name"}},
      {L"tube_set_entry", {"name::name", "primary_key:PU:name,entry_num"}},
      {L"tubes", {"marked::is_marked", "primary_key:PU:sec,row,col"}},
      {L"row_alias", {"primary_key:PU:index"}},
  };
  for (auto const &t : tables) {
    CDaoTableDef td(&db);
    td.Open(t.name);
    std::vector<std::string> got;
    for (int i = 0; i < td.GetIndexCount(); ++i) {
      CDaoIndexInfo index;
      td.GetIndexInfo(i, index);
      std::string text = Narrow(index.name) + ":" + (index.primary ? "P" : "") + (index.unique ? "U" : "") +
                         (index.ignoreNulls ? "I" : "") + (index.required ? "R" : "") + ":";
      for (int k = 0; k < index.fields.getCount(); ++k) text += (k ? "," : "") + Narrow(index.fields[k].name);
      got.push_back(text);
    }
    EXPECT_EQ(got, t.indexes) << Narrow(t.name);
  }
}

// value is SQL source text, pasted into the statement as it stands, so a text value has to carry
// its own quotes, as in L"'S'", while numbers go bare.
struct Value {
  wchar_t const *column, *value;
};

// The required fields of a report row with a value each.
std::vector<Value> const REQUIRED = {{L"site_code", L"'S'"},  {L"outage", L"'O'"},     {L"comp", L"'C'"},
                                     {L"oper_type", L"'PRI'"}, {L"analyst_id", L"'AA1'"}, {L"oper_id", L"'AA1'"},
                                     {L"entry_time", L"45000"}};

// Builds two parallel lists in one pass, so each column keeps its value's position. {sec, 5} and
// {pcnt, 7} give "(sec, pcnt) VALUES (5, 7)". An empty vector would give empty parentheses.
std::wstring ReportInsert(std::vector<Value> values) {
  std::wstring columns, list;
  for (auto const &v : values) {
    columns += (columns.empty() ? L"" : L", ") + std::wstring(v.column);
    list += (list.empty() ? L"" : L", ") + std::wstring(v.value);
  }
  return L"INSERT INTO report (" + columns + L") VALUES (" + list + L")";
}

// Without arguments it gives a row with just the required fields; a column adds one more pair at
// the end. value must be given whenever column is, because a std::wstring is built from it.
std::wstring ReportInsert(wchar_t const *column = nullptr, wchar_t const *value = nullptr) {
  std::vector<Value> values = REQUIRED;
  if (column) values.push_back({column, value});
  return ReportInsert(values);
}

TEST_F(Schema, TheRulesOfReportRows) {
  exec(ReportInsert());
  // The counter accepts an explicit number and goes on from it: the first row gets 1, this one
  // 500, and the next insert without a number 501.
  exec(ReportInsert(L"recd_num", L"500"));
  exec(ReportInsert());
  EXPECT_EQ(Column(db, L"SELECT recd_num FROM report ORDER BY recd_num"), (std::vector<std::string>{"1", "500", "501"}));
  // Joins four columns that the insert left out, to show that their defaults reach a stored row:
  // sec 0, leg 1, cal_num 1 and file_num 0.
  EXPECT_EQ(Column(db, L"SELECT sec || '/' || leg || '/' || cal_num || '/' || file_num FROM report WHERE recd_num = 1"),
            std::vector<std::string>{"0/1/1/0"});
  // 3317 is the engine's error for a broken validation rule: 1000 is just past the 999 allowed for
  // sec, and 101 just past the 100 for pcnt. 3022, two lines down, is a duplicate key, as 500 is
  // already taken.
  EXPECT_EQ(DaoError([&] { exec(ReportInsert(L"sec", L"1000")); }), 3317);
  EXPECT_EQ(DaoError([&] { exec(ReportInsert(L"pcnt", L"101")); }), 3317);
  EXPECT_EQ(DaoError([&] { exec(ReportInsert(L"recd_num", L"500")); }), 3022);
  // Every required field is refused when it is missing.
  for (size_t i = 0; i < REQUIRED.size(); ++i) {
    // A new copy each time round, so exactly one field is missing per insert; 3314 is the error
    // for a required field left null.
    std::vector<Value> values = REQUIRED;
    values.erase(values.begin() + static_cast<long>(i));
    EXPECT_EQ(DaoError([&] { exec(ReportInsert(values)); }), 3314) << Narrow(REQUIRED[i].column);
  }
  // Only the three inserts at the top remain: none of the refused statements left a row behind.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM report"), std::vector<std::string>{"3"});
}

TEST_F(Schema, RelationsCascade) {
  exec(L"INSERT INTO plans (name, create_time) VALUES ('P1', 45000)");
  exec(L"INSERT INTO plans (name, create_time) VALUES ('P2', 45000)");
  for (int i = 0; i < 3; ++i)
    exec(L"INSERT INTO plan_entry (name, entry_num, row, col) VALUES ('P1', " + std::to_wstring(i) + L", 1, 1)");
  exec(L"INSERT INTO plan_entry (name, entry_num, row, col) VALUES ('P2', 0, 1, 1)");
  // P1 has three entries and P2 one. Deleting the plan must take its three entries along and leave
  // P2's alone.
  exec(L"DELETE FROM plans WHERE name = 'P1'");
  EXPECT_EQ(Column(db, L"SELECT name FROM plan_entry"), std::vector<std::string>{"P2"});
  exec(L"INSERT INTO tube_sets (name) VALUES ('PL')");
  exec(L"INSERT INTO tube_set_entry (name, entry_num, row, col) VALUES ('PL', 0, 3, 4)");
  // Renaming the parent must rewrite the name in its entries; without the update cascade the entry
  // would still read PL.
  exec(L"UPDATE tube_sets SET name = 'Plugged' WHERE name = 'PL'");
  EXPECT_EQ(Column(db, L"SELECT name FROM tube_set_entry"), std::vector<std::string>{"Plugged"});
  // 3201 is the error for an entry whose parent does not exist, so a tube set has to be stored
  // before its entries.
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO tube_set_entry (name, entry_num) VALUES ('none', 0)"); }), 3201);
}

// Only 1997 gives the 3.0 file format here; the other years give 4.0, including 1990, which is
// accepted rather than refused. The property keeps the year as passed, so 2000 and 2002 stay
// distinct although their files have the same version.
TEST(ProjectDatabase, TheFormatYearIsKept) {
  TempDir folder;
  struct Case {
    int year;
    char const *version;
  } const cases[] = {{1997, "3.0"}, {2000, "4.0"}, {2002, "4.0"}, {1990, "4.0"}};
  for (auto const &c : cases) {
    // Each year gets its own file name, because creation fails where a file already exists.
    JString path = folder.jfile(std::to_wstring(c.year) + L".mdb");
    ASSERT_TRUE(CreateProjectDatabase(path, c.year));
    CDaoDatabase db;
    db.Open(path);
    EXPECT_EQ(Narrow(db.GetProperty(L"Version")), c.version) << c.year;
    EXPECT_EQ(Narrow(db.GetProperty(FORMAT_YEAR_PROPERTY)), std::to_string(c.year));
  }
}

TEST(ProjectDatabase, MakingOneOverAFileFailsAndKeepsIt) {
  TempDir folder;
  BoxRecorder boxes;
  JString path = folder.jfile(L"project.mdb");
  WriteBytes(folder.file(L"project.mdb"), "an older file");
  EXPECT_FALSE(CreateProjectDatabase(path, 2000));
  ASSERT_EQ(boxes.count(), 1u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
  // engine's own wording after the error number is left open. 3204 is DAO's "database already
  // exists".
  EXPECT_EQ(boxes.lastText().rfind("Could not create database.\n\n[3204] ", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1015)"), std::string::npos);
  std::string kept = "an older file";
  // The failure path must not delete a file that this call did not create. The next test covers
  // the opposite case, where the file is its own and has to go.
  EXPECT_EQ(FileBytes(folder.file(L"project.mdb")), std::vector<uint8_t>(kept.begin(), kept.end()));
}

// Passed to CreateProjectDatabase as the step that makes the tables, to force a failure after the
// file exists. The first call's result is dropped because only the second is meant to fail.
bool FailingTables(CDaoDatabase &db) {
  CreateReportTable(db);
  // A table that exists already cannot be made again: its builder reports it.
  return CreateReportTable(db);
}

TEST(ProjectDatabase, AFailedTableRemovesTheFileMade) {
  TempDir folder;
  BoxRecorder boxes;
  JString path = folder.jfile(L"dbms\\new\\project.mdb");
  EXPECT_FALSE(CreateProjectDatabase(path, 2000, FailingTables));
  // Exactly one box: the table's builder has reported the failure, and CreateProjectDatabase must
  // not add another of its own.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText().rfind("Could not create 'report' table.\n\n[3010] ", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1005)"), std::string::npos);
  EXPECT_EQ(GetFileAttributesW(folder.file(L"dbms\\new\\project.mdb").c_str()), INVALID_FILE_ATTRIBUTES);
  // The folders of a new file are made; the file then is.
  EXPECT_TRUE(CreateProjectDatabase(path, 2000));
  // Still the one box from the failed attempt, so the second attempt at the same path succeeded
  // silently. It could not have done so with the first file still in place.
  EXPECT_EQ(boxes.count(), 1u);
}

} // namespace
