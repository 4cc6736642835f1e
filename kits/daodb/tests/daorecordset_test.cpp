// Recordsets: counting, bookmarks, live values, edits, new rows and deletions
// written back for rows of one table; results of joins held as they were read.
#include "testdb.h"

namespace {

class Recordsets : public TestDb {
protected:
  void SetUp() override {
    TestDb::SetUp();
    MakeTable(db, L"tubes",
              {Field(L"id", dbLong, 0, "R-A"), Field(L"row", dbInteger, 0, "R--", L"0"),
               Field(L"col", dbInteger, 0, "R--", L"0"), Field(L"x", dbSingle, 0, "R--", L"0"),
               Field(L"is_marked", dbBoolean, 0, "---", L"0")});
    MakeTable(db, L"labels", {Field(L"row", dbInteger, 0, "R--"), Field(L"label", dbText, 10, "R--")});
    for (int r = 1; r <= 5; ++r) {
      std::wstring sql = L"INSERT INTO tubes (row, col, x) VALUES (" + std::to_wstring(r) + L", " +
                         std::to_wstring(10 * r) + L", " + std::to_wstring(r) + L".5)";
      exec(sql.c_str());
      std::wstring label = L"INSERT INTO labels (row, label) VALUES (" + std::to_wstring(r) + L", 'R" +
                           std::to_wstring(r) + L"')";
      exec(label.c_str());
    }
  }
};

TEST_F(Recordsets, CountAndBookmarks) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, L"SELECT row, col FROM tubes WHERE row > 1 ORDER BY row DESC");
  EXPECT_EQ(rs.GetRecordCount(), 4);
  EXPECT_FALSE(rs.IsBOF());
  std::vector<COleVariant> marks;
  std::vector<short> rows;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    marks.push_back(rs.GetBookmark());
    rows.push_back(rs.GetFieldValue(L"ROW").iVal);
  }
  EXPECT_EQ(rows, (std::vector<short>{5, 4, 3, 2}));
  EXPECT_EQ(DaoError([&] { rs.MoveNext(); }), 3021);
  EXPECT_EQ(DaoError([&] { rs.GetFieldValue(0); }), 3021);
  rs.SetBookmark(marks[2]);
  EXPECT_EQ(rs.GetFieldValue(1).iVal, 30);
  EXPECT_TRUE(rs.GetBookmark() == marks[2]);
  EXPECT_FALSE(rs.GetBookmark() == marks[1]);
  EXPECT_EQ(DaoError([&] { rs.SetBookmark(COleVariant(99L)); }), 3159);
  EXPECT_EQ(DaoError([&] { rs.SetBookmark(COleVariant(L"1")); }), 3159);

  CDaoRecordset none(&db);
  none.Open(dbOpenDynaset, L"SELECT row FROM tubes WHERE row > 100");
  EXPECT_TRUE(none.IsEOF());
  EXPECT_TRUE(none.IsBOF());
  EXPECT_EQ(none.GetRecordCount(), 0);
  EXPECT_EQ(none.GetFieldCount(), 1);
}

// The fields of a one-table result are read from the table each time.
TEST_F(Recordsets, LiveValuesEditsAndDeletesAreWrittenBack) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, L"SELECT r.row, r.col * 2 AS twice, r.x FROM tubes r WHERE r.row <= 3 ORDER BY r.row");
  EXPECT_TRUE(rs.CanUpdate());
  CDaoFieldInfo info;
  rs.GetFieldInfo(0, info);
  EXPECT_TRUE(info.attributes & dbUpdatableField);
  rs.GetFieldInfo(1, info);
  EXPECT_FALSE(info.attributes & dbUpdatableField);
  // A change made by another statement shows at once.
  EXPECT_EQ(rs.GetFieldValue(L"x").fltVal, 1.5f);
  exec(L"UPDATE tubes SET x = 9.5 WHERE row = 1");
  EXPECT_EQ(rs.GetFieldValue(L"x").fltVal, 9.5f);
  rs.Edit();
  rs.SetFieldValue(L"row", COleVariant(static_cast<short>(11)));
  rs.SetFieldValue(L"x", COleVariant(2.25));
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 11);
  EXPECT_EQ(DaoError([&] { rs.SetFieldValue(L"twice", COleVariant(1L)); }), 3164);
  rs.Update();
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 11);
  EXPECT_EQ(rs.GetFieldValue(L"twice").lVal, 20); // as the query computed it
  EXPECT_EQ(Column(db, L"SELECT x FROM tubes WHERE row = 11"), std::vector<std::string>{"2.25"});
  // Deleting a row: the next move skips it, its bookmark is no longer valid.
  rs.MoveNext();
  COleVariant deleted = rs.GetBookmark();
  rs.Delete();
  EXPECT_EQ(DaoError([&] { rs.GetFieldValue(0); }), 3167);
  rs.MoveNext();
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 3);
  EXPECT_EQ(DaoError([&] { rs.SetBookmark(deleted); }), 3159);
  EXPECT_EQ(rs.GetRecordCount(), 2);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM tubes"), std::vector<std::string>{"4"});
  // A row deleted by another statement is reported as deleted.
  exec(L"DELETE FROM tubes WHERE row = 3");
  EXPECT_EQ(DaoError([&] { rs.GetFieldValue(0); }), 3167);
  // The counter is not edited; a refused edit leaves the row as it was.
  rs.MoveFirst();
  rs.Edit();
  rs.SetFieldValue(L"row", COleVariant(40000L));
  EXPECT_EQ(DaoError([&] { rs.Update(); }), 3349);
  rs.CancelUpdate();
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 11);
  EXPECT_EQ(DaoError([&] { rs.Update(); }), 3020);
}

TEST_F(Recordsets, NewRowsAndTheLastModifiedBookmark) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"tubes");
  rs.AddNew();
  EXPECT_EQ(rs.GetFieldValue(L"row").vt, VT_NULL);
  rs.SetFieldValue(L"row", COleVariant(static_cast<short>(7)));
  rs.SetFieldValue(L"col", COleVariant(L"70"));
  rs.Update();
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 1); // still on the first row
  rs.SetBookmark(rs.GetLastModifiedBookmark());
  EXPECT_EQ(rs.GetFieldValue(L"row").iVal, 7);
  EXPECT_EQ(rs.GetFieldValue(L"id").lVal, 6);
  EXPECT_EQ(rs.GetFieldValue(L"is_marked").boolVal, VARIANT_FALSE);
  EXPECT_EQ(rs.GetRecordCount(), 6);
  // An explicit counter value.
  rs.AddNew();
  rs.SetFieldValue(L"id", COleVariant(3000L));
  rs.Update();
  rs.SetBookmark(rs.GetLastModifiedBookmark());
  EXPECT_EQ(rs.GetFieldValue(L"id").lVal, 3000);
  // The dynaset of a query adds to its table too.
  CDaoRecordset q(&db);
  q.Open(dbOpenDynaset, L"SELECT row, col FROM tubes WHERE row > 100");
  q.AddNew();
  q.SetFieldValue(0, COleVariant(static_cast<short>(101)));
  q.Update();
  EXPECT_EQ(q.GetRecordCount(), 1);
  q.SetBookmark(q.GetLastModifiedBookmark());
  EXPECT_EQ(q.GetFieldValue(L"col").iVal, 0);
}

// A table of many rows is read as it is reached, in the order the rows were added.
TEST_F(Recordsets, ATableOfManyRows) {
  db.getWorkspace().BeginTrans();
  for (int i = 0; i < 700; ++i) exec(L"INSERT INTO labels (row, label) VALUES (100, 'many')");
  db.getWorkspace().CommitTrans();
  CDaoRecordset rs(&db);
  rs.Open(dbOpenTable, L"labels");
  EXPECT_EQ(Narrow(rs.GetFieldValue(L"label").getText()), "R1");
  long n = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) ++n;
  EXPECT_EQ(n, 705);
  EXPECT_EQ(rs.GetRecordCount(), 705);
}

TEST_F(Recordsets, JoinedResultsAreHeldAndCannotBeChanged) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, L"SELECT t.row, l.label FROM tubes t, labels l WHERE t.row = l.row ORDER BY t.row");
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(rs.GetRecordCount(), 5);
  EXPECT_EQ(DaoError([&] { rs.Edit(); }), 3027);
  EXPECT_EQ(DaoError([&] { rs.AddNew(); }), 3027);
  EXPECT_EQ(DaoError([&] { rs.Delete(); }), 3027);
  exec(L"UPDATE labels SET label = 'changed'");
  EXPECT_EQ(Narrow(rs.GetFieldValue(1).getText()), "R1");
  CDaoFieldInfo info;
  rs.GetFieldInfo(L"label", info, DaoAllInfo);
  EXPECT_EQ(info.type, dbText);
  EXPECT_EQ(info.size, 10);
  EXPECT_EQ(Narrow(info.sourceTable), "labels");
  // Grouped results of one table are held too.
  CDaoRecordset grouped(&db);
  grouped.Open(dbOpenDynaset, L"SELECT count(*) FROM tubes");
  EXPECT_FALSE(grouped.CanUpdate());
  EXPECT_EQ(grouped.GetFieldValue(0).lVal, 5);
  // A statement that returns no rows opens no recordset.
  CDaoRecordset action(&db);
  EXPECT_EQ(DaoError([&] { action.Open(dbOpenDynaset, L"DELETE FROM tubes"); }), 3219);
  EXPECT_EQ(Column(db, L"SELECT count(*) FROM tubes"), std::vector<std::string>{"5"});
}

} // namespace
