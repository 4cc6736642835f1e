// The access layer: fields and indexes from compact descriptions, existence
// tests, stored queries, FindField, transactions that say whether they worked,
// and the database error boxes.
#include <dbms/daoaccess.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/daotest.h>
#include <testsupport/paths.h>

namespace {

// Gives each test a new, empty database in its own temporary folder, and records the message
// boxes. Members are destroyed in reverse order, so the database goes before the folder that holds
// its file.
class Access : public ::testing::Test {
protected:
  void SetUp() override { db.Create(folder.file(L"access.mdb").c_str()); }
  TempDir folder;
  CDaoDatabase db;
  BoxRecorder boxes;
};

TEST(FieldTypeNames, ByTheirCodes) {
  struct Case {
    int type;
    char const *name;
  } const cases[] = {{1, "Boolean"}, {2, "Byte"},   {3, "Integer"},     {4, "Long"},  {5, "Currency"},
                     {6, "Single"},  {7, "Double"}, {8, "Date"},        {9, ""},      {10, "Text"},
                     {11, "Long Binary"}, {12, "Memo"}, {0, ""}, {13, ""}, {-1, ""}};
  // The empty names are the gaps at 0 and 9 and the codes just outside the table, 13 and -1.
  for (auto const &c : cases) EXPECT_EQ(Narrow(FieldTypeName(c.type)), c.name) << c.type;
}

// The first five fields are created before the table is appended, the other four are added to the
// stored table, and both groups are read back from the engine.
TEST_F(Access, FieldsFromTheirCompactDescriptions) {
  CDaoTableDef td(&db);
  td.Create(L"t");
  // The size 99 must be ignored for a Long: the engine reports 4.
  CreateField(td, L"id", dbLong, 99, L"", L"", "R-A");
  CreateField(td, L"n", dbInteger, 50, L"0", L">= 0", "R--");
  CreateField(td, L"name", dbText, 20, L"", L"", "-Z-");
  // The 'Z' has no effect on a field that is not text, so zero length is expected to stay off.
  CreateField(td, L"flag", dbBoolean, 0, L"1", L"", "-Z-");
  // A text size of 0 is passed on as it is, and the engine makes it 255.
  CreateField(td, L"plan", dbText, 0, L"", L"", "---");
  td.Append();
  td.Open(L"t");
  // No default, so the field is not required; the ones added below have a default and are.
  AddField(td, L"util1", dbText, nullptr, 0, 50, false);
  AddField(td, L"land_set", dbLong, L"0", 0, 0, false);
  AddField(td, L"label", dbText, L"", 0, 0, true);
  AddField(td, L"x", dbSingle, L"0", 0, 0, true);
  struct Case {
    wchar_t const *name;
    short type;
    long size;
    bool required, zero;
    long counter;
    char const *def;
  } const cases[] = {
      {L"id", dbLong, 4, true, false, dbAutoIncrField, ""},    {L"n", dbInteger, 2, true, false, 0, "0"},
      {L"name", dbText, 20, false, true, 0, ""},               {L"flag", dbBoolean, 1, false, false, 0, "1"},
      {L"plan", dbText, 255, false, false, 0, ""},             {L"util1", dbText, 50, false, false, 0, ""},
      {L"land_set", dbLong, 4, true, false, 0, "0"},           {L"label", dbText, 255, true, true, 0, "\"\""},
      {L"x", dbSingle, 4, true, false, 0, "0"},
  };
  for (auto const &c : cases) {
    CDaoFieldInfo f;
    td.GetFieldInfo(c.name, f, DaoAllInfo);
    EXPECT_EQ(f.type, c.type) << Narrow(c.name);
    EXPECT_EQ(f.size, c.size) << Narrow(c.name);
    EXPECT_EQ(f.required, c.required) << Narrow(c.name);
    EXPECT_EQ(f.allowZeroLength, c.zero) << Narrow(c.name);
    // Only the counter bit is compared, as the engine may report other attributes as well.
    EXPECT_EQ(f.attributes & dbAutoIncrField, c.counter) << Narrow(c.name);
    EXPECT_EQ(Narrow(f.defaultValue), c.def) << Narrow(c.name);
  }
  // The empty default of a required text is taken by rows that give none.
  db.Execute(L"INSERT INTO t (n) VALUES (1)");
  // Joining with a null would give null, so "<>" shows that the label holds the empty text and not
  // a null.
  EXPECT_EQ(Column(db, L"SELECT '<' || label || '>' FROM t"), std::vector<std::string>{"<>"});
}

TEST_F(Access, IndexesOfUpToTwentyFields) {
  std::vector<std::wstring> names;
  CDaoTableDef td(&db);
  td.Create(L"wide");
  // Twenty-one fields, one more than an index takes.
  for (int i = 0; i < 21; ++i) {
    names.push_back(L"f" + std::to_wstring(i));
    CreateField(td, names.back().c_str(), dbLong, 0, L"", L"", "---");
  }
  CreateIndex(td, L"pk", INDEX_PRIMARY | INDEX_UNIQUE | INDEX_REQUIRED, L"f0", L"");
  td.Append();
  td.Open(L"wide");
  // The pointers stay valid because the list of names no longer changes after the loop.
  auto n = [&](int i) { return names[i].c_str(); };
  CreateIndex(td, L"twenty", 0, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), n(11), n(12), n(13),
              n(14), n(15), n(16), n(17), n(18), n(19), L"");
  // CreateIndex reads up to 21 names, so the engine sees the surplus one and refuses the index; a
  // loop that stopped at 20 would quietly leave out the last field.
  EXPECT_NE(DaoError([&] {
              CreateIndex(td, L"more", 0, n(0), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9), n(10), n(11),
                          n(12), n(13), n(14), n(15), n(16), n(17), n(18), n(19), n(20), L"");
            }),
            0);
  CDaoIndexInfo info;
  td.GetIndexInfo(L"pk", info);
  EXPECT_TRUE(info.primary && info.unique && info.required);
  EXPECT_FALSE(info.ignoreNulls || info.foreign);
  td.GetIndexInfo(L"twenty", info);
  EXPECT_EQ(info.fields.getCount(), 20);
  // The refused index must leave nothing behind.
  EXPECT_FALSE(IndexExists(td, L"more"));
}

TEST_F(Access, ExistenceTestsAndStoredQueries) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  CDaoTableDef td(&db);
  td.Open(L"t");
  EXPECT_TRUE(TableExists(db, L"t"));
  EXPECT_FALSE(TableExists(db, L"u"));
  EXPECT_TRUE(FieldExists(td, L"n"));
  EXPECT_FALSE(FieldExists(td, L"m"));
  EXPECT_FALSE(IndexExists(td, L"n"));
  EXPECT_FALSE(QueryExists(db, L"q"));
  StoreQuery(db, L"q", L"SELECT n FROM t");
  EXPECT_TRUE(QueryExists(db, L"q"));
  // Storing under a used name replaces the SQL, so the database still has one query at the end.
  StoreQuery(db, L"q", L"SELECT n + 1 AS m FROM t");
  CDaoQueryDefInfo info;
  db.GetQueryDefInfo(L"q", info, DaoAllInfo);
  EXPECT_EQ(Narrow(info.sql), "SELECT n + 1 AS m FROM t");
  EXPECT_EQ(db.GetQueryDefCount(), 1);
  // The definition is closed before its table is deleted.
  td.Close();
  EXPECT_TRUE(DeleteTable(db, L"t"));
  // The table is gone by now, so the lookup inside DeleteTable fails and gives false.
  EXPECT_FALSE(DeleteTable(db, L"t"));
  // Neither the existence tests nor the failed deletion may show a box.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Access, FindFieldIsExactAndTakesTheFirst) {
  MakeTable(db, L"t", {Field(L"row", dbInteger), Field(L"col", dbInteger)});
  CDaoRecordset rs(&db);
  // The columns stand in another order than in the table, and one stands twice: the index counts
  // in the query, and of the two at 1 and 2 the first is found.
  rs.Open(dbOpenDynaset, L"SELECT col, row, row FROM t");
  EXPECT_EQ(FindField(rs, L"row"), 1);
  EXPECT_EQ(FindField(rs, L"col"), 0);
  EXPECT_EQ(FindField(rs, L"ROW"), -1);
  EXPECT_EQ(FindField(rs, L""), -1);
}

TEST_F(Access, CheckConnectedWarnsWhenNoDatabaseIsOpen) {
  EXPECT_TRUE(CheckConnected(db));
  EXPECT_EQ(boxes.count(), 0u);
  db.Close();
  EXPECT_FALSE(CheckConnected(db));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Connect to a database first.");
  // The title shows the module in two digits and then the code.
  EXPECT_NE(boxes.lastTitle().find("(03-1053)"), std::string::npos);
  EXPECT_TRUE(boxes.last().type & MB_ICONWARNING);
}

// Each transaction call says whether it worked, after its own error box.
TEST_F(Access, TransactionsSayWhetherTheyWorked) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  // No transaction has begun, so the engine's own error 3034 must reach the box.
  EXPECT_FALSE(DbCommitTrans(db));
  EXPECT_EQ(boxes.lastText(), "Could not commit transaction.\n\n[3034] DAO.Workspace You tried to commit or roll back "
                              "a transaction without first beginning a transaction.");
  EXPECT_NE(boxes.lastTitle().find("(03-1055)"), std::string::npos);
  EXPECT_FALSE(DbRollback(db));
  EXPECT_NE(boxes.lastTitle().find("(03-1056)"), std::string::npos);
  EXPECT_TRUE(DbBeginTrans(db));
  // The transaction begun above is still open, and the engine refuses a second one.
  EXPECT_FALSE(DbBeginTrans(db));
  EXPECT_NE(boxes.lastTitle().find("(03-1054)"), std::string::npos);
  db.Execute(L"INSERT INTO t (n) VALUES (1)");
  EXPECT_TRUE(DbRollback(db));
  // One box each for the commit, the rollback and the second begin; the calls that worked added
  // none.
  EXPECT_EQ(boxes.count(), 3u);
  {
    // The block ends without a commit, and the object's end must undo row 2.
    DbTransaction work(db);
    ASSERT_TRUE(work.began());
    db.Execute(L"INSERT INTO t (n) VALUES (2)");
  }
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM t"), std::vector<std::string>{"0"});
  {
    DbTransaction work(db);
    db.Execute(L"INSERT INTO t (n) VALUES (3)");
    EXPECT_TRUE(work.commit());
  }
  EXPECT_EQ(Column(db, L"SELECT n FROM t"), std::vector<std::string>{"3"});
  db.Close();
  // With the database closed, beginning fails with a fourth box instead of an exception.
  EXPECT_FALSE(DbBeginTrans(db));
  EXPECT_EQ(boxes.count(), 4u);
}

// A savepoint undoes the work after it alone when it is not released; the
// transaction and the work before it go on.
TEST_F(Access, ASavepointNotReleasedUndoesOnlyItsOwnWork) {
  MakeTable(db, L"t", {Field(L"n", dbLong)});
  ASSERT_TRUE(DbBeginTrans(db));
  db.Execute(L"INSERT INTO t (n) VALUES (1)");
  try {
    DbSavepoint write(db, L"write");
    db.Execute(L"INSERT INTO t (n) VALUES (2)");
    // This throws, so release is skipped; the savepoint's destructor takes back row 2 before the
    // handler is entered.
    db.Execute(L"INSERT INTO no_such_table (n) VALUES (3)");
    write.release();
  } catch (CDaoException &) {
  }
  {
    // The same name can be used again once the first savepoint has been undone.
    DbSavepoint write(db, L"write");
    db.Execute(L"INSERT INTO t (n) VALUES (4)");
    write.release();
  }
  EXPECT_TRUE(DbCommitTrans(db));
  EXPECT_EQ(Column(db, L"SELECT n FROM t ORDER BY n"), (std::vector<std::string>{"1", "4"}));
  // Savepoints report through exceptions, so even the failed insert showed no box.
  EXPECT_EQ(boxes.count(), 0u);
}

// While a dialog holds the transaction, beginning another is refused with a
// warning that names the dialog, and no transaction is nested in it.
TEST_F(Access, ADialogHoldingTheTransactionRefusesEveryOtherOne) {
  EXPECT_TRUE(CheckNoTransactionHolder());
  ASSERT_TRUE(DbBeginTrans(db));
  // The transaction is begun before the name is set; the other way round, DbBeginTrans would
  // refuse the holder too.
  SetTransactionHolder(JString(L"Repairs"));
  EXPECT_FALSE(CheckNoTransactionHolder());
  EXPECT_FALSE(DbBeginTrans(db));
  {
    // This transaction never began, so its end must not roll back the one the dialog holds.
    DbTransaction other(db);
    EXPECT_FALSE(other.began());
  }
  // One warning each from the check, from DbBeginTrans and from the DbTransaction object.
  ASSERT_EQ(boxes.count(), 3u);
  for (RecordedBox const &b : boxes.all()) {
    EXPECT_EQ(Narrow(b.text), "The Repairs dialog is open and holds the database's changes until its OK or "
                              "Cancel.\nClose it first.");
    EXPECT_NE(Narrow(b.title).find("(03-1097)"), std::string::npos);
  }
  EXPECT_TRUE(db.getWorkspace().IsInTransaction()) << "the holder's transaction goes on";
  // The holder is shared by the whole program, so it must be cleared here, or transactions in
  // later tests would be refused as well.
  SetTransactionHolder(JString());
  EXPECT_EQ(Narrow(TransactionHolder()), "");
  EXPECT_TRUE(DbRollback(db));
  EXPECT_TRUE(DbBeginTrans(db));
  EXPECT_TRUE(DbRollback(db));
  EXPECT_EQ(boxes.count(), 3u);
}

TEST_F(Access, ErrorBoxesShowTheMessageCodeSourceAndDescription) {
  // The message's own arguments are filled in first; number, source and description follow after
  // an empty line.
  DaoErrorBox(CDaoException(3022, L"DAO.Recordset", L"Duplicate."), ERRCODE(3, 1021), "Could not upload %s.", "it");
  EXPECT_EQ(boxes.lastText(), "Could not upload it.\n\n[3022] DAO.Recordset Duplicate.");
  EXPECT_NE(boxes.lastTitle().find("(03-1021)"), std::string::npos);
  EXPECT_TRUE(boxes.last().type & MB_ICONERROR);
  DaoErrorBox(CDaoException(), ERRCODE(3, 1032), "Could not connect to database.");
  EXPECT_EQ(boxes.lastText(), "Could not connect to database.\n\n[-1] ???");
  OleErrorBox(COleException(DISP_E_TYPEMISMATCH), ERRCODE(3, 1057), "Could not parse date/time.");
  // The number is DISP_E_TYPEMISMATCH, 0x80020005, read as a signed 32-bit value.
  EXPECT_EQ(boxes.lastText(), "Could not parse date/time.\n\nSCODE[-2147352571]");
  EXPECT_NE(boxes.lastTitle().find("(03-1057)"), std::string::npos);
}

} // namespace
