// The upgrade of older project databases, on databases in the project's
// "dbms\" folder (the test program's current folder is a copy of the demo
// project) and elsewhere: the one question, the backup, the numbered log,
// what No, other folders and read-only files leave, the table views and the
// alias tables.
#include <basislib/project.h>
#include <dbms/daoaccess.h>
#include <dbms/dbupgrade.h>
#include <dbms/projectschema.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>
#include <testsupport/projectdb.h>
#include <tavik/jsystem.h>

namespace {

// Drives UpgradeDatabase on database files written for each test and checks what it asked, logged
// and changed. A test makes a file through file() or old(), queues the button to press with
// boxes.answer, and calls connect(), which reopens the fixture's one db and runs the upgrade. It
// then looks at the recorded boxes, the log and the tables. Where nothing may change, the file's
// bytes are taken before connecting and compared after db is closed. Paths are relative, so the
// tests depend on the current folder being the project's.
std::string Full(std::wstring const &relative) {
  wchar_t full[MAX_PATH];
  GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  return Narrow(full);
}

// The test program runs in a copy of the demo project, which the analysis
// library opened while it loaded and made the current folder.
void ExpectTheProjectFolder() {
  ASSERT_FALSE(Proj.noProject);
  ASSERT_EQ(Narrow(GetCurrentDir()), Narrow(Proj.getProjDir()));
}

// Shared by the tests: db and log are reused by successive connect() calls, and boxes keeps
// counting across them until cleared. Files must be named through file() or old() to be removed at
// the end.
class Upgrade : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT in the helper returns only from the helper, so the folders are still made,
    // but googletest then skips the test body.
    ExpectTheProjectFolder();
    CreateDirectoryW(L"dbms", nullptr);
    CreateDirectoryW(L"elsewhere", nullptr);
  }
  void TearDown() override {
    // An open database would keep its file from being deleted.
    db.Close();
    for (auto const &f : made) {
      // The read-only test leaves its file with an attribute that makes DeleteFileW fail, so it is
      // reset first.
      SetFileAttributesW(f.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(f.c_str());
      // One test puts a folder where the backup would go. For ordinary files this call just fails,
      // as does DeleteFileW for the folder.
      RemoveDirectoryW(f.c_str());
    }
  }
  // A file of the test, removed at its end (its backup too).
  std::wstring file(std::wstring const &relative) {
    made.push_back(relative);
    // Swaps the extension, so dbms\old.mdb also registers dbms\old._db. The backup is listed even
    // if none is ever made; deleting a missing file does no harm.
    std::wstring backup = relative.substr(0, relative.rfind(L'.')) + L"._db";
    made.push_back(backup);
    return relative;
  }
  std::wstring old(std::wstring const &relative, ProjectDbShape const &shape = ProjectDbShape::Oldest()) {
    // Despite the name it writes any shape given; only the default is the oldest revision.
    WriteProjectDatabase(file(relative), shape);
    return relative;
  }
  void connect(std::wstring const &relative, SteamGen const &model = SG) {
    // Lets a test connect again, to the same file or another, without closing first. The log is
    // not reset here: tests that expect a count of 0 on a second connection rely on
    // UpgradeDatabase starting it afresh.
    db.Close();
    db.Open(relative.c_str());
    UpgradeDatabase(nullptr, db, log, model);
  }
  bool hasField(wchar_t const *table, wchar_t const *field) {
    // Opening a table that does not exist throws, so these two helpers are for tables known to be
    // there; TableExists is used to ask about the table itself.
    CDaoTableDef td(&db);
    td.Open(table);
    return FieldExists(td, field);
  }
  bool hasIndex(wchar_t const *table, wchar_t const *index) {
    CDaoTableDef td(&db);
    td.Open(table);
    return IndexExists(td, index);
  }

  std::vector<std::wstring> made;
  CDaoDatabase db;
  UpgradeLog log;
  BoxRecorder boxes;
};

// The views are named after their table with a # added. These five are the tables that have sec,
// row and col, whose numbers the views can show as labels.
wchar_t const *const VIEWS[] = {L"report#", L"repairs#", L"plan_entry#", L"tube_set_entry#", L"tubes#"};

TEST_F(Upgrade, ACurrentDatabaseIsAskedNothing) {
  // Two origins of a current database are tried: the product's own creation code, and the test
  // helper's default shape.
  ASSERT_TRUE(CreateProjectDatabase(file(L"dbms\\current.mdb").c_str(), 2000));
  old(L"dbms\\built.mdb", ProjectDbShape());
  for (wchar_t const *path : {L"dbms\\current.mdb", L"dbms\\built.mdb"}) {
    // The second round meets the views and alias rows that the first one wrote, and must replace
    // them without a question or duplicate rows.
    for (int connection = 0; connection < 2; ++connection) {
      connect(path);
      EXPECT_EQ(boxes.count(), 0u) << Narrow(path) << (boxes.count() ? ": " + boxes.lastText() : "");
      EXPECT_EQ(log.count, 0) << Narrow(log.text);
      // Cuts the four characters of .mdb and adds ._db: no backup may appear when nothing is
      // converted.
      EXPECT_EQ(GetFileAttributesW((std::wstring(path).substr(0, std::wstring(path).size() - 4) + L"._db").c_str()),
                INVALID_FILE_ATTRIBUTES);
      for (wchar_t const *view : VIEWS) EXPECT_TRUE(QueryExists(db, view)) << Narrow(view);
      // The leg names of the project's model, and the row of no leg.
      EXPECT_EQ(Column(db, L"SELECT [index] || ' ' || leg FROM leg_alias ORDER BY [index]"),
                (std::vector<std::string>{"-1 NONE", "0 " + Narrow(SG.outlet_name), "1 " + Narrow(SG.inlet_name)}));
      EXPECT_EQ(Column(db, L"SELECT count(*) FROM row_alias"), std::vector<std::string>{"0"});
    }
  }
  // The report's view shows each row's leg by its name.
  db.Execute(L"INSERT INTO report (leg, site_code, outage, comp, oper_type, analyst_id, oper_id, entry_time)"
             L" VALUES (0, 'S', 'O', 'C', 'PRI', 'AA1', 'AA1', 45000)");
  // The insert went into built.mdb, the last one connected. It left defect out, so the condition
  // finds that row, and its leg 0 comes back as the outlet's name.
  EXPECT_EQ(Column(db, L"SELECT leg FROM [report#] WHERE defect IS NULL"), std::vector<std::string>{Narrow(SG.outlet_name)});
}

TEST_F(Upgrade, AnOldDatabaseIsConvertedAfterOneQuestionAndABackup) {
  std::wstring path = old(L"dbms\\old.mdb");
  // Taken before the connection, to compare with the backup.
  std::vector<uint8_t> before = FileBytes(path);
  boxes.answer(IDYES);
  connect(path);
  // The question, then the summary of what was done.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.all()[0].text, L"Do you wish to convert:\n\n\t\"" + std::wstring(db.GetName()) +
                                     L"\"\n\nto 6.2 format?\n\nWarning:\n\n    Choosing NO  will cause some "
                                     L"operations to fail.\n\n    Choosing YES will cause modifications to the "
                                     L"database.\n    A backup will be made to \"dbms\\old._db\"");
  // The mask keeps only the button part of the flags, so an icon flag does not disturb the
  // comparison.
  EXPECT_EQ(boxes.all()[0].type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
  // Equal to the last byte, which shows that the copy was made before the first change.
  EXPECT_EQ(FileBytes(L"dbms\\old._db"), before);
  EXPECT_EQ(boxes.lastText(), "Conversions:\n"
                              "    1) Deleted display_format table.\n"
                              "    2) Created repairs table.\n"
                              "    3) Modified report table.\n"
                              "    4) Modified landmarks table.\n"
                              "    5) Modified tube_sets table.\n"
                              "    6) Modified plans and plan_entry tables.\n"
                              "    7) Modified tubes table.\n"
                              "    8) Created row_alias table.\n"
                              "    9) Created col_alias table.\n"
                              "    10) Created sec_alias table.\n"
                              "    11) Created leg_alias table.\n");
  EXPECT_TRUE(boxes.last().type & MB_ICONINFORMATION);

  // What each step made.
  EXPECT_FALSE(TableExists(db, L"display_format"));
  EXPECT_TRUE(TableExists(db, L"repairs"));
  for (wchar_t const *f : {L"util1", L"util2", L"plan"}) EXPECT_TRUE(hasField(L"report", f)) << Narrow(f);
  // The two separate indexes give way to one primary key. As in CreateLandmarksTable it needs
  // land_set, which both existing landmarks get as 0 below.
  EXPECT_FALSE(hasIndex(L"landmarks", L"number"));
  EXPECT_FALSE(hasIndex(L"landmarks", L"name"));
  EXPECT_TRUE(hasIndex(L"landmarks", L"primary_key"));
  EXPECT_EQ(Column(db, L"SELECT land_set FROM landmarks"), (std::vector<std::string>{"0", "0"}));
  for (wchar_t const *f : {L"entry_num", L"color", L"symbol"}) EXPECT_TRUE(hasField(L"tube_set_entry", f));
  EXPECT_TRUE(hasField(L"tubes", L"x") && hasField(L"tubes", L"y"));
  for (wchar_t const *t : {L"row_alias", L"col_alias", L"sec_alias", L"leg_alias"}) EXPECT_TRUE(TableExists(db, t));
  for (wchar_t const *view : VIEWS) EXPECT_TRUE(QueryExists(db, view)) << Narrow(view);
  // Plans are named by their old identity; the old fields are gone; the relation joins them.
  EXPECT_EQ(Column(db, L"SELECT name FROM plans"), std::vector<std::string>{"SITE1_SG-A_2019_3"});
  // The entries carry the new plan name and are numbered from 0, which makes name plus entry_num a
  // usable key.
  EXPECT_EQ(Column(db, L"SELECT name || ':' || entry_num FROM plan_entry ORDER BY entry_num"),
            (std::vector<std::string>{"SITE1_SG-A_2019_3:0", "SITE1_SG-A_2019_3:1"}));
  for (wchar_t const *f : {L"site_code", L"comp", L"outage", L"plan_num", L"file_name"})
    EXPECT_FALSE(hasField(L"plans", f)) << Narrow(f);
  EXPECT_FALSE(hasField(L"plan_entry", L"is_analyzed"));
  EXPECT_TRUE(hasIndex(L"plans", L"name"));
  EXPECT_TRUE(hasIndex(L"plan_entry", L"name"));
  // The converted table has its key under the name primary, whereas CreatePlanEntryTable calls it
  // primary_key. Code that looks up an index by name has to allow for both.
  EXPECT_TRUE(hasIndex(L"plan_entry", L"primary"));
  EXPECT_FALSE(hasIndex(L"plan_entry", L"plan_id"));
  // A newly created project database has two relations, but the conversion adds only the one
  // between plans and plan_entry.
  ASSERT_EQ(db.GetRelationCount(), 1);
  // Proves that the relation cascades: the entries go with their plan.
  db.Execute(L"DELETE FROM plans");
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"0"});

  // The next connection finds it current.
  boxes.clear();
  // The boxes were cleared just above because the count would otherwise still include the first
  // two.
  connect(path);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(log.count, 0);
}

TEST_F(Upgrade, NoMakesNoBackupAndChangesNothing) {
  std::wstring path = old(L"dbms\\declined.mdb");
  std::vector<uint8_t> before = FileBytes(path);
  boxes.answer(IDNO);
  connect(path);
  // Only the question: after No there is no summary.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_FALSE(log.accepted);
  // The log lists the changes the database needs, the same 11 as in the conversion above, even
  // though none was made. accepted is what tells the two cases apart.
  EXPECT_EQ(log.count, 11);
  db.Close();
  EXPECT_EQ(FileBytes(path), before);
  EXPECT_EQ(GetFileAttributesW(L"dbms\\declined._db"), INVALID_FILE_ATTRIBUTES);
  // The next connection asks again.
  boxes.answer(IDNO);
  // The boxes were not cleared, so the count of 2 below is one question from each connection.
  connect(path);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(Upgrade, ADatabaseOutsideTheProjectsDbmsFolderIsNotConverted) {
  // One file lies in a sibling of dbms, the other directly in the project's folder; being inside
  // the project is not enough. No answer is queued, since the single box only informs.
  for (std::wstring path : {old(L"elsewhere\\outside.mdb"), old(L"outside.mdb")}) {
    boxes.clear();
    std::vector<uint8_t> before = FileBytes(path);
    connect(path);
    ASSERT_EQ(boxes.count(), 1u) << Narrow(path);
    // The message gives the full path although the database was opened by a relative one.
    EXPECT_EQ(boxes.lastText(), "Database " + Full(path) +
                                    "\nwill not be converted to rev 6.2 format\nsince it is not in the current project.");
    EXPECT_TRUE(boxes.last().type & MB_ICONINFORMATION);
    db.Close();
    EXPECT_EQ(FileBytes(path), before);
  }
  // A current database there has no views or aliases rewritten either.
  ASSERT_TRUE(CreateProjectDatabase(file(L"elsewhere\\current.mdb").c_str(), 2000));
  boxes.clear();
  connect(L"elsewhere\\current.mdb");
  EXPECT_EQ(boxes.count(), 0u);
  // CreateProjectDatabase makes no views itself, so this shows that the connection added none.
  EXPECT_FALSE(QueryExists(db, L"report#"));
}

// The project's folder is found whatever the case of its name.
TEST_F(Upgrade, TheDbmsFolderInAnyCase) {
  ASSERT_TRUE(CreateProjectDatabase(file(L"dbms\\cased.mdb").c_str(), 2000));
  connect(L"DBMS\\cased.mdb");
  EXPECT_TRUE(IsProjectDatabase(db));
  // The view can only come from the connection, so its presence proves that DBMS was taken for the
  // project's dbms folder.
  EXPECT_TRUE(QueryExists(db, L"report#"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Upgrade, EveryChangeIsAskedForUtil2Too) {
  ProjectDbShape shape;
  // Everything else is current, so this one missing field alone must bring up the question, the
  // backup and a log numbered from 1.
  shape.reportUtil2 = false;
  boxes.answer(IDYES);
  connect(old(L"dbms\\util2.mdb", shape));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(Narrow(log.text), "    1) Modified report table.\n");
  EXPECT_TRUE(hasField(L"report", L"util2"));
}

TEST_F(Upgrade, AReadOnlyDatabaseIsNotTouched) {
  std::wstring path = old(L"dbms\\readonly.mdb");
  std::vector<uint8_t> before = FileBytes(path);
  // Set after the bytes are read and before connecting. The upgrade must neither ask nor report,
  // as the zero boxes below show.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  connect(path);
  EXPECT_EQ(boxes.count(), 0u);
  db.Close();
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(Upgrade, AFailedBackupDeclinesTheConversion) {
  std::wstring path = old(L"dbms\\nobackup.mdb");
  std::vector<uint8_t> before = FileBytes(path);
  ASSERT_TRUE(CreateDirectoryW(L"dbms\\nobackup._db", nullptr)); // nothing can be copied over a folder
  boxes.answer(IDYES);
  connect(path);
  // The question answered Yes, then the error; no summary follows.
  ASSERT_EQ(boxes.count(), 2u);
  // rfind with position 0 tests whether the text starts with this; what follows it is left open.
  EXPECT_EQ(boxes.lastText().rfind("Could not back up \"dbms\\nobackup.mdb\" to \"dbms\\nobackup._db\".", 0), 0u)
      << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1110)"), std::string::npos);
  // Yes was answered, yet accepted ends false: without a backup the conversion must not go on.
  EXPECT_FALSE(log.accepted);
  db.Close();
  EXPECT_EQ(FileBytes(path), before);
}

SteamGen Model(std::vector<wchar_t const *> rows, std::vector<wchar_t const *> cols, std::vector<wchar_t const *> secs) {
  SteamGen m;
  // A label's position is the number it stands for. With rows "", A and B, row 1 is A, row 2 is B
  // and row 0 has no label.
  for (auto r : rows) m.row_lab.add(JString(r));
  for (auto c : cols) m.col_lab.add(JString(c));
  for (auto s : secs) m.sec_lab.add(JString(s));
  m.outlet_name = L"OUT";
  m.inlet_name = L"IN";
  return m;
}

TEST_F(Upgrade, TheViewsJoinTheAliasTablesThatHaveLabels) {
  ASSERT_TRUE(CreateProjectDatabase(file(L"dbms\\views.mdb").c_str(), 2000));
  // Opened directly, not through connect(), because AliasViewSql is tested here on its own, before
  // any view is written.
  db.Open(L"dbms\\views.mdb");
  CDaoTableDef tubes(&db);
  tubes.Open(L"tubes");
  // The three cases are all labels present, some missing and none at all. A list counts as
  // labelled if one entry is not empty: "" and A join row_alias, while a lone "" leaves sec as a
  // plain number.
  struct Case {
    SteamGen model;
    char const *sql;
  } const cases[] = {
      {Model({L"A"}, {L"1"}, {L"HL"}),
       "SELECT sa.sec, ra.row, ca.col, x, y, is_periph, is_marked\nFROM tubes r, row_alias ra, col_alias ca, sec_alias "
       "sa\nWHERE r.row = ra.[index]\nAND r.col = ca.[index]\nAND r.sec = sa.[index]\n"},
      {Model({L"", L"A"}, {L"1"}, {L""}),
       "SELECT sec, ra.row, ca.col, x, y, is_periph, is_marked\nFROM tubes r, row_alias ra, col_alias ca\nWHERE r.row = "
       "ra.[index]\nAND r.col = ca.[index]\n"},
      {Model({}, {}, {}), "SELECT sec, row, col, x, y, is_periph, is_marked\nFROM tubes r\n"},
  };
  for (auto const &c : cases) EXPECT_EQ(Narrow(AliasViewSql(tubes, c.model)), c.sql);
  CDaoTableDef report(&db);
  report.Open(L"report");
  std::string sql = Narrow(AliasViewSql(report, Model({}, {}, {})));
  // Leg names come from the inlet and outlet names, not from a label list, so leg_alias is joined
  // even with a model that has no labels.
  EXPECT_NE(sql.find(", la.leg, "), std::string::npos) << sql;
  EXPECT_EQ(sql.substr(sql.find("\nFROM")), "\nFROM report r, leg_alias la\nWHERE r.leg = la.[index]\n");
  tubes.Close();
  report.Close();
  db.Close();

  // After a connection the views show the labels of the model.
  SteamGen model = Model({L"", L"A", L"B"}, {L"", L"C1", L"C2"}, {});
  connect(L"dbms\\views.mdb", model);
  // sec is left out and takes its default of 0. Row 2 and column 1 are looked up in the model
  // above and give B and C1.
  db.Execute(L"INSERT INTO tubes (row, col) VALUES (2, 1)");
  EXPECT_EQ(Column(db, L"SELECT row || '-' || col FROM [tubes#]"), std::vector<std::string>{"B-C1"});
  // The empty label at 0 is not stored, so the numbering starts at 1.
  EXPECT_EQ(Column(db, L"SELECT [index] || ' ' || row FROM row_alias ORDER BY [index]"),
            (std::vector<std::string>{"1 A", "2 B"}));
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM sec_alias"), std::vector<std::string>{"0"});
  EXPECT_EQ(Column(db, L"SELECT [index] || ' ' || leg FROM leg_alias ORDER BY [index]"),
            (std::vector<std::string>{"-1 NONE", "0 OUT", "1 IN"}));
}

// The alias tables are refilled together: a failure leaves all four as they were.
TEST_F(Upgrade, ARefillThatFailsLeavesTheAliasTables) {
  ASSERT_TRUE(CreateProjectDatabase(file(L"dbms\\refill.mdb").c_str(), 2000));
  // Fills the tables with A and C, the state that the failed refill must leave behind.
  connect(L"dbms\\refill.mdb", Model({L"A"}, {L"C"}, {}));
  // The row label is valid and differs from A, so a row_alias that kept its own refill would show
  // NEW. The column label has 64 characters and does not fit the 50 of the field.
  SteamGen tooLong = Model({L"NEW"}, {L"a label far longer than the fifty characters of the alias column"}, {});
  connect(L"dbms\\refill.mdb", tooLong);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText().rfind("Could not modify 'col_alias' table.\n\n[", 0), 0u) << boxes.lastText();
  EXPECT_NE(boxes.lastTitle().find("(03-1029)"), std::string::npos);
  // The failure must also end the transaction, or later work on this database would be held in it
  // uncommitted.
  EXPECT_FALSE(db.getWorkspace().IsInTransaction());
  // row_alias itself did not fail; A is back only because all the refills are undone together.
  EXPECT_EQ(Column(db, L"SELECT row FROM row_alias"), std::vector<std::string>{"A"});
  EXPECT_EQ(Column(db, L"SELECT col FROM col_alias"), std::vector<std::string>{"C"});
}

} // namespace
