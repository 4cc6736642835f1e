// Database files: making and opening them, files that are no database,
// read-only files, the lists of tables, transactions and relations.
#include "testdb.h"

namespace {

// Runs the database and workspace classes against real files. Each test starts with db open on a
// new file at path(), supplied by TestDb. DaoError runs a call and gives its DAO error number, and
// Column gives a query's values as text. Several tests close the file and open it again, or
// compare its bytes, to show what reached the disk and not just what the object holds. Relations
// adds two filled tables to the fixture but leaves the relation itself to relate(), so a test can
// first change the rows.
class Databases : public TestDb {};

TEST_F(Databases, ANewDatabaseKeepsItsFormatAndLocale) {
  EXPECT_TRUE(db.IsOpen());
  EXPECT_TRUE(db.CanUpdate());
  EXPECT_EQ(Narrow(db.GetName()), Narrow(path()));
  EXPECT_EQ(Narrow(db.GetProperty(L"Version")), "4.0");
  EXPECT_EQ(Narrow(db.GetProperty(L"Locale")), Narrow(DAO_LANG_GENERAL));
  // The property does not exist until it is set, hence 3270 here. After the set, the close and the
  // reopen below it must come from the file.
  EXPECT_EQ(DaoError([&] { db.GetProperty(L"Format Year"); }), 3270);
  db.SetProperty(L"Format Year", L"1997");
  db.Close();
  db.Open(path().c_str());
  EXPECT_EQ(Narrow(db.GetProperty(L"Format Year")), "1997");
  EXPECT_EQ(db.GetTableDefCount(), 0);
  EXPECT_EQ(db.GetQueryDefCount(), 0);
  EXPECT_EQ(db.GetRelationCount(), 0);

  CDaoDatabase jet3;
  jet3.Create(folder.file(L"old.mdb").c_str(), DAO_LANG_GENERAL, dbVersion30);
  EXPECT_EQ(Narrow(jet3.GetProperty(L"Version")), "3.0");
}

TEST_F(Databases, MakingADatabaseOverAFileFailsAndKeepsTheFile) {
  std::wstring other = folder.file(L"other.mdb");
  WriteBytes(other, "precious");
  CDaoDatabase second;
  // Create refuses any existing file with 3204, whatever it holds; a missing folder gives the
  // different error 3044.
  EXPECT_EQ(DaoError([&] { second.Create(other.c_str()); }), 3204);
  EXPECT_FALSE(second.IsOpen());
  std::vector<uint8_t> expected = {'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'};
  EXPECT_EQ(FileBytes(other), expected);
  EXPECT_EQ(DaoError([&] { second.Create(folder.file(L"no such folder\\x.mdb").c_str()); }), 3044);
}

// A file that is not an SQLite database is refused, and not a byte of it changes.
TEST_F(Databases, FilesThatAreNoDatabaseAreRefusedUntouched) {
  db.Close();
  std::string header(100, '\0');
  // An SQLite file starts with a 100-byte header whose first 16 bytes are this text and its
  // closing zero. The explicit length 16 keeps that zero, which a plain C string would lose.
  header.replace(0, 16, std::string("SQLite format 3\0", 16));
  // The short header has the 15 visible characters but not the zero, so it counts as a foreign
  // file (3343). The last two cases carry the full mark and fail later, on the rest of the
  // content.
  struct Case {
    char const *what;
    std::string bytes;
    long error;
  } const cases[] = {
      {"empty", "", 3343},
      {"text", "Standard Jet DB and nothing more", 3343},
      {"short header", "SQLite format 3", 3343},
      {"header only", header, 3049},
      {"header and garbage", header + std::string(4000, 'x'), 3049},
  };
  for (auto const &c : cases) {
    std::wstring file = folder.file(L"bad.mdb");
    WriteBytes(file, c.bytes);
    CDaoDatabase bad;
    long error = DaoError([&] { bad.Open(file.c_str()); });
    // Where 3049 is expected, 3343 passes as well; where 3343 is expected, nothing else does.
    EXPECT_TRUE(error == c.error || (c.error == 3049 && error == 3343)) << c.what << ": " << error;
    EXPECT_FALSE(bad.IsOpen()) << c.what;
    std::vector<uint8_t> expected(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(FileBytes(file), expected) << c.what;
    // A journal beside the file would mean that opening had begun to write.
    EXPECT_EQ(GetFileAttributesW((file + L"-journal").c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
  }
  CDaoDatabase missing;
  // Opening does not create a file: a missing one gives 3024.
  EXPECT_EQ(DaoError([&] { missing.Open(folder.file(L"missing.mdb").c_str()); }), 3024);
}

TEST_F(Databases, AReadOnlyFileIsOpenedForReadingOnly) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  exec(L"INSERT INTO t (n) VALUES (1)");
  db.Close();
  // The bytes are taken after the close, so that the insert is in the file and the comparison
  // below measures only the read-only session.
  std::vector<uint8_t> before = FileBytes(path());
  ASSERT_TRUE(SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_READONLY));
  db.Open(path().c_str());
  EXPECT_FALSE(db.CanUpdate());
  EXPECT_EQ(Column(db, L"SELECT n FROM t"), std::vector<std::string>{"1"});
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO t (n) VALUES (2)"); }), 3027);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"t");
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(DaoError([&] { rs.AddNew(); }), 3027);
  rs.Close();
  db.Close();
  // The attribute is cleared so that the next open meets a writable file and only its read-only
  // argument can explain the result. Windows also refuses to delete a file that has this
  // attribute.
  SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FileBytes(path()), before);
  // Asked for reading only, a writable file is read-only too.
  db.Open(path().c_str(), false, true);
  EXPECT_FALSE(db.CanUpdate());
}

TEST_F(Databases, TablesAreListedByNameWithoutTheEnginesOwn) {
  // The names are made out of order and in mixed case. The expected list ignores case: by
  // character code "Report" would come first, before "alias".
  for (wchar_t const *name : {L"tubes", L"Report", L"alias", L"plans"}) MakeTable(db, name, {Field(L"n", dbLong)});
  ASSERT_EQ(db.GetTableDefCount(), 4);
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    CDaoTableDefInfo info;
    db.GetTableDefInfo(i, info);
    names.push_back(Narrow(info.name));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"alias", "plans", "Report", "tubes"}));
  exec(L"INSERT INTO report (n) VALUES (5)");
  CDaoTableDefInfo info;
  db.GetTableDefInfo(L"REPORT", info, DaoSecondaryInfo);
  EXPECT_EQ(Narrow(info.name), "Report");
  EXPECT_EQ(info.recordCount, 1);
  // The library's own table is reported as not found, just like a name that does not exist.
  EXPECT_EQ(DaoError([&] { db.GetTableDefInfo(L"daodb_fields", info); }), 3265);
  EXPECT_EQ(DaoError([&] { db.GetTableDefInfo(L"missing", info); }), 3265);
  db.DeleteTableDef(L"alias");
  EXPECT_EQ(db.GetTableDefCount(), 3);
  EXPECT_EQ(DaoError([&] { db.DeleteTableDef(L"alias"); }), 3265);
  // Table names ignore case, so TUBES collides with tubes (3010).
  EXPECT_EQ(DaoError([&] { MakeTable(db, L"TUBES", {Field(L"n", dbLong)}); }), 3010);
}

TEST_F(Databases, OneTransactionAtATime) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  CDaoWorkspace &ws = db.getWorkspace();
  EXPECT_EQ(DaoError([&] { ws.CommitTrans(); }), 3034);
  EXPECT_EQ(DaoError([&] { ws.Rollback(); }), 3034);
  ws.BeginTrans();
  EXPECT_TRUE(ws.IsInTransaction());
  // Transactions do not nest. The refused second begin leaves the first one open, and the rollback
  // below still ends it.
  EXPECT_EQ(DaoError([&] { ws.BeginTrans(); }), 3003);
  exec(L"INSERT INTO t (n) VALUES (1)");
  // Making a table belongs to the transaction too: after the rollback only t is counted.
  MakeTable(db, L"made_inside", {Field(L"n", dbLong)});
  ws.Rollback();
  EXPECT_FALSE(ws.IsInTransaction());
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t"), std::vector<std::string>{"0"});
  EXPECT_EQ(db.GetTableDefCount(), 1);
  ws.BeginTrans();
  exec(L"INSERT INTO t (n) VALUES (2)");
  ws.CommitTrans();
  // Reopening shows that the commit reached the file.
  db.Close();
  db.Open(path().c_str());
  EXPECT_EQ(Column(db, L"SELECT n FROM t"), std::vector<std::string>{"2"});
}

// A savepoint undoes only what came after it, inside a transaction that goes
// on; it is refused outside one, and ends with the transaction.
TEST_F(Databases, SavepointsUndoOnlyTheirOwnWork) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  CDaoWorkspace &ws = db.getWorkspace();
  EXPECT_EQ(DaoError([&] { ws.BeginSavepoint(L"write"); }), 3034);
  EXPECT_EQ(DaoError([&] { ws.RollbackToSavepoint(L"write"); }), 3034);
  ws.BeginTrans();
  exec(L"DELETE FROM t");
  exec(L"INSERT INTO t (n) VALUES (1)");
  ws.BeginSavepoint(L"write");
  exec(L"INSERT INTO t (n) VALUES (2)");
  ws.BeginSavepoint(L"inner");
  exec(L"INSERT INTO t (n) VALUES (3)");
  // Releasing the inner savepoint hands its row 3 to the outer one. Rolling back to "write" then
  // removes rows 2 and 3 and the new table, and leaves row 1.
  ws.ReleaseSavepoint(L"inner");
  MakeTable(db, L"made_after", {Field(L"n", dbLong)});
  ws.RollbackToSavepoint(L"write");
  EXPECT_TRUE(ws.IsInTransaction());
  EXPECT_EQ(Column(db, L"SELECT n FROM t"), std::vector<std::string>{"1"});
  EXPECT_EQ(db.GetTableDefCount(), 1) << "the table made after the savepoint is gone";
  // RollbackToSavepoint also ends the savepoint, unlike SQL's ROLLBACK TO, which keeps it open.
  // The name is therefore free to be used again below.
  EXPECT_NE(DaoError([&] { ws.ReleaseSavepoint(L"write"); }), 0) << "the savepoint has ended";

  ws.BeginSavepoint(L"write");
  exec(L"INSERT INTO t (n) VALUES (4)");
  ws.ReleaseSavepoint(L"write");
  ws.CommitTrans();
  EXPECT_EQ(Column(db, L"SELECT n FROM t ORDER BY n"), (std::vector<std::string>{"1", "4"}));

  // A rollback of the transaction takes the work of its savepoints with it.
  ws.BeginTrans();
  ws.BeginSavepoint(L"write");
  exec(L"INSERT INTO t (n) VALUES (5)");
  ws.Rollback();
  EXPECT_FALSE(ws.IsInTransaction());
  // The two rows are 1 and 4, committed before; row 5 went with the transaction although its
  // savepoint was never released.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t"), std::vector<std::string>{"2"});
  // The transaction is checked before the name: outside one, even a bad name gives 3034.
  EXPECT_EQ(DaoError([&] { ws.BeginSavepoint(L"bad.name"); }), 3034) << "no transaction";
  ws.BeginTrans();
  EXPECT_NE(DaoError([&] { ws.BeginSavepoint(L"bad.name"); }), 0) << "not a name";
  ws.Rollback();
}

class Relations : public TestDb {
protected:
  void SetUp() override {
    // The base set-up comes first because it supplies the database that the tables are made in.
    TestDb::SetUp();
    MakeTable(db, L"plans",
              {Field(L"name", dbText, 50, "R--"), Field(L"desc", dbMemo, 0, "-Z-"), Field(L"active", dbBoolean)},
              {Index(L"primary_key", {L"name"}, true, true)});
    MakeTable(db, L"plan_entry", {Field(L"name", dbText, 50, "R--"), Field(L"entry_num", dbLong, 0, "R--", L"0")},
              {Index(L"primary_key", {L"name", L"entry_num"}, true, true), Index(L"name", {L"name"})});
    exec(L"INSERT INTO plans (name) VALUES ('A')");
    exec(L"INSERT INTO plans (name) VALUES ('B')");
    // The entry with a small 'a' belongs to plan 'A', since names compare without case. The
    // cascade test relies on this.
    for (wchar_t const *sql : {L"INSERT INTO plan_entry (name, entry_num) VALUES ('A', 0)",
                               L"INSERT INTO plan_entry (name, entry_num) VALUES ('a', 1)",
                               L"INSERT INTO plan_entry (name, entry_num) VALUES ('B', 0)"})
      exec(sql);
  }
  void relate() {
    db.CreateRelation(L"plans_rel", L"plans", L"plan_entry", dbRelationUpdateCascade | dbRelationDeleteCascade,
                      L"name", L"name");
  }
};

// A relation added to tables that hold rows cascades deletes and renames.
TEST_F(Relations, CascadeDeletesAndUpdates) {
  relate();
  ASSERT_EQ(db.GetRelationCount(), 1);
  CDaoRelationInfo info;
  db.GetRelationInfo(0, info, DaoAllInfo);
  EXPECT_EQ(Narrow(info.name), "plans_rel");
  EXPECT_EQ(Narrow(info.table), "plans");
  EXPECT_EQ(Narrow(info.foreignTable), "plan_entry");
  // The two cascade flags together: 0x100 for updates and 0x1000 for deletes.
  EXPECT_EQ(info.attributes, 0x1100);
  ASSERT_EQ(info.fields.getCount(), 1);
  EXPECT_EQ(Narrow(info.fields[0].foreignName), "name");
  // The rows and the indexes of the foreign table are as before.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"3"});
  CDaoTableDef td(&db);
  td.Open(L"plan_entry");
  EXPECT_EQ(td.GetIndexCount(), 2);

  // Takes both entries of the plan, 'A' and 'a', and leaves only B's.
  exec(L"DELETE FROM plans WHERE name = 'A'");
  EXPECT_EQ(Column(db, L"SELECT name FROM plan_entry"), std::vector<std::string>{"B"});
  exec(L"UPDATE plans SET name = 'C' WHERE name = 'B'");
  EXPECT_EQ(Column(db, L"SELECT name FROM plan_entry"), std::vector<std::string>{"C"});
  EXPECT_EQ(DaoError([&] { exec(L"INSERT INTO plan_entry (name, entry_num) VALUES ('Z', 0)"); }), 3201);
  // Tables and fields of a relation stay while it does.
  EXPECT_EQ(DaoError([&] { db.DeleteTableDef(L"plan_entry"); }), 3303);
  // The name plans_rel is taken, so a second relation under it gives 3012.
  EXPECT_EQ(DaoError([&] { relate(); }), 3012);

  db.DeleteRelation(L"plans_rel");
  EXPECT_EQ(db.GetRelationCount(), 0);
  exec(L"INSERT INTO plan_entry (name, entry_num) VALUES ('Z', 0)");
  exec(L"DELETE FROM plans");
  // The entries C and Z remain: with the relation gone, deleting all the plans no longer cascades,
  // and Z needed no plan.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"2"});
  EXPECT_EQ(DaoError([&] { db.DeleteRelation(L"plans_rel"); }), 3265);
}

TEST_F(Relations, RefusedWhenTheDataOrTheIndexesDoNotAllowIt) {
  // An entry without a plan makes the relation impossible. The failed attempt must leave no
  // relation behind and all four entries in place.
  exec(L"INSERT INTO plan_entry (name, entry_num) VALUES ('orphan', 0)");
  EXPECT_EQ(DaoError([&] { relate(); }), 3201);
  EXPECT_EQ(db.GetRelationCount(), 0);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"4"});
  // The primary field needs a unique index of its own.
  EXPECT_EQ(DaoError([&] {
              // With the roles swapped, plan_entry would be the primary table. Its name has only a
              // plain index, and its unique index spans name and entry_num together, hence 3173.
              db.CreateRelation(L"back", L"plan_entry", L"plans", 0, L"name", L"name");
            }),
            3173);
  exec(L"DELETE FROM plan_entry WHERE name = 'orphan'");
  relate();
  // Inside a transaction the table that others refer to is not made again
  // (a Boolean field, which its triggers use, goes only by making it again).
  db.getWorkspace().BeginTrans();
  CDaoTableDef td(&db);
  td.Open(L"plans");
  EXPECT_EQ(DaoError([&] { td.DeleteField(L"active"); }), 3211);
  // A memo field can be dropped even inside the transaction. The rollback brings it back, and the
  // open table definition shows all three fields without being reopened.
  td.DeleteField(L"desc");
  db.getWorkspace().Rollback();
  EXPECT_EQ(td.GetFieldCount(), 3);
  td.DeleteField(L"active");
  // Making plans again must not set off the delete cascade, so all three entries are still there.
  // The delete of B below then shows that the relation still works.
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"3"});
  exec(L"DELETE FROM plans WHERE name = 'B'");
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM plan_entry"), std::vector<std::string>{"2"});
}

} // namespace
