// The SQL dialog's queries in files: query files of each kind loaded (a
// damaged one changing nothing), stored under a name that becomes current,
// imported; quick buttons (seven give five columns) that load and run their
// query; the tubes a result names; results exported as text; and the reduced
// form of the map's dialog.
#include "sqlground.h"
#include <component/steamgen.h>
#include <dbms/daoaccess.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>
#include <testsupport/sqlbytes.h>

using namespace sqlground;

namespace {

// ASSERT_TRUE in a void helper leaves only the helper, so a failed write is reported here while
// the calling test goes on. The name inside the record is the same for each file; a loaded query
// goes by its path instead.
void WriteQuery(std::wstring const &path, std::wstring const &sql) {
  ASSERT_TRUE(sqlbytes::QueryFile(L"written", sql).saveTo(path));
}

} // namespace

// All loads happen in one showing of the dialog, so each starts from what the one before left.
// That order matters: the older record is judged by the title edited before it, the damaged file
// by the plain one loaded before it.
TEST_F(SqlGround, QueryFilesOfEachKind) {
  CreateDirectoryW(L"queries", nullptr);
  sqlbytes::Layout layout;
  // This text marks the layout of the file, so a title read back from the dialog tells whether the
  // file's layout or the shown one was used.
  layout.sections[0].text = L"from the file";
  ASSERT_TRUE(sqlbytes::QueryFile(L"v3", L"SELECT row FROM t WHERE pcnt > 40", layout).saveTo(L"queries\\v3.qry"));
  ASSERT_TRUE(sqlbytes::QueryFile(L"v2", L"SELECT col FROM t", layout, 2).saveTo(L"queries\\v2.qry"));
  std::string plain = "SELECT defect FROM t\r\nWHERE row = 2";
  ASSERT_TRUE(WriteFileBytes(L"queries\\plain.qry", std::vector<uint8_t>(plain.begin(), plain.end())));
  std::vector<uint8_t> damaged = sqlbytes::QueryFile(L"x", L"SELECT 1").get();
  // Only the tail is cut off, so the beginning still reads as a query record and the load has to
  // fail without having passed on any part of it.
  damaged.resize(damaged.size() - 30);
  ASSERT_TRUE(WriteFileBytes(L"queries\\damaged.qry", damaged));
  // The file to import lies outside the queries folder, so finding it there afterwards shows that
  // the import made a copy and took the copy's name.
  TempDir outside;
  WriteQuery(outside.file(L"imported.qry"), L"SELECT pcnt FROM t");

  struct Seen {
    std::string name, sql, title, message, caption;
  };
  std::vector<Seen> seen;
  // Takes a snapshot of the dialog after a step. The controls are read into the record first, so
  // the title is the one shown, and the strings are copied because the dialog is gone when they
  // are compared.
  auto look = [&](SQLDlg *d) {
    d->getReportControls();
    seen.push_back({Narrow(d->queryRecord().queryName), Narrow(d->queryRecord().sqlText),
                    Narrow(d->queryRecord().layout.section(0).text), MessageField(d, 0), Caption(d)});
  };
  withDialog({[&] {
    SQLDlg *d = ShownSql();
    if (!d) return false;
    d->loadQueryFile(JString(L"queries\\v3.qry"));
    look(d);
    d->queryRecord().layout.section(0).text = L"edited";
    // Puts the edited record into the controls. Without this the next look() would read the old
    // title back over the edit.
    d->setReportControls();
    d->loadQueryFile(JString(L"queries\\v2.qry"));
    look(d);
    d->loadQueryFile(JString(L"queries\\plain.qry"));
    look(d);
    d->loadQueryFile(JString(L"queries\\damaged.qry"));
    look(d);
    d->importQuery(JString(outside.file(L"imported.qry").c_str()));
    look(d);
    // Stored under another name, which becomes current.
    d->getEditor()->setText(JString(L"SELECT row, col FROM t"), true);
    d->storeQueryFile(JString(L"queries\\saved.qry"), true);
    look(d);
    PostClick(d->getOkButton());
    return true;
  }});
  // Stops here when the steps did not all run, since the lines below index up to seen[5].
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_EQ(seen[0].name, "queries\\v3.qry");
  EXPECT_EQ(seen[0].sql, "SELECT row FROM t WHERE pcnt > 40");
  EXPECT_EQ(seen[0].title, "from the file");
  // The message and the caption show the bare file name, while the record's name keeps its folder.
  EXPECT_EQ(seen[0].message, "Loaded \"v3.qry\".");
  EXPECT_EQ(seen[0].caption, "Query File - v3.qry ");
  // An older record keeps the layout shown.
  EXPECT_EQ(seen[1].sql, "SELECT col FROM t");
  EXPECT_EQ(seen[1].title, "edited");
  // (The editor shows each line break as one line feed.)
  EXPECT_EQ(seen[2].sql, "SELECT defect FROM t\nWHERE row = 2");
  EXPECT_EQ(seen[2].name, "queries\\plain.qry");
  // A damaged file changes nothing.
  EXPECT_EQ(seen[3].name, "queries\\plain.qry");
  EXPECT_EQ(seen[3].sql, seen[2].sql);
  // One box in the whole showing, that of the damaged file: OK asks nothing after the edited text
  // was stored.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().title.find(L"(03-1070)"), std::wstring::npos);
  // The first 26 characters are exactly this sentence; what follows it in the box is left open.
  EXPECT_EQ(Narrow(boxes.last().text).substr(0, 26), "Could not read query file.");
  EXPECT_EQ(seen[4].name, "queries\\imported.qry");
  EXPECT_EQ(seen[4].sql, "SELECT pcnt FROM t");
  EXPECT_TRUE(Exists(L"queries\\imported.qry"));
  EXPECT_EQ(seen[5].name, "queries\\saved.qry");
  EXPECT_EQ(seen[5].message, "Stored \"saved.qry\".");
  EXPECT_EQ(seen[5].caption, "Query File - saved.qry ");
  QuerySpec back;
  ReadQueryFile(JString(L"queries\\saved.qry"), back);
  EXPECT_EQ(Narrow(back.sqlText), "SELECT row, col FROM t");
  EXPECT_EQ(Narrow(back.queryName), "queries\\imported.qry"); // the name it had when it was written
}

// A query chosen from the database is saved to a file named like the query, without folder or
// extension, and the dialog goes on showing it as a database query.
TEST_F(SqlGround, SaveOfAStoredQueryWritesAFileOfItsName) {
  StoreQuery(db->database(), L"plugged", L"SELECT row FROM t WHERE defect = 'PLG'");
  withDialog({[&] {
    SQLDlg *d = ShownSql();
    if (!d) return false;
    // The choice has to load the query at once, because the save follows in the same step.
    d->getStoredQueries()->selectString(L"plugged", true);
    // Called directly instead of through a posted command, so the save is finished when the
    // caption is checked.
    d->menuHandler(SQ_SAVE, 0);
    EXPECT_EQ(Caption(d), "DBMS Query - plugged ");
    PostClick(d->getOkButton());
    return true;
  }});
  QuerySpec written;
  ReadQueryFile(JString(L"plugged"), written);
  EXPECT_EQ(Narrow(written.sqlText), "SELECT row FROM t WHERE defect = 'PLG'");
}

TEST_F(SqlGround, SevenQuickQueriesGiveFiveColumnsAndRunTheirQuery) {
  CreateDirectoryW(L"queries", nullptr);
  SQLOptions options;
  // The options are kept per dialog name, so the name is set before they are stored here and again
  // before they are loaded below.
  options.setDialogName("sql");
  for (int i = 1; i <= 7; ++i) {
    // The fourth name has 42 characters without its folder, long enough to need a line break in
    // its button.
    std::wstring name = i == 4 ? L"queries\\tubes_with_a_very_long_name_over_forty.qry"
                               : L"queries\\q" + std::to_wstring(i) + L".qry";
    // Each query has its own limit, 10 to 70, so the records tell something about which button was
    // pressed.
    WriteQuery(name, L"SELECT row, col FROM t WHERE pcnt > " + std::to_wstring(i * 10));
    options.quickQueries.add(JString(name.c_str()));
  }
  ASSERT_TRUE(options.store());
  // The start values are ones the test does not expect, so a step that never ran fails the
  // comparisons.
  int columns = 0, rows = 0, buttons = 0, records = -1;
  std::string longLabel, caption;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                columns = d->getQuickGrid()->getNumCol();
                rows = d->getQuickGrid()->getNumRow();
                buttons = d->getQuickButtons().getCount();
                longLabel = Narrow(static_cast<JLabel *>(d->getQuickButtons()[3])->getText());
                WaitForPaint(d->getWindow());
                SaveWindowBmp(d->getWindow(), L"sql_dialog_quick");
                // The click is only posted and is handled after this step returns; the next step
                // waits for its result.
                PostClick(d->getQuickButtons()[2]); // "q3": pcnt > 30
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // Returning false has the step tried again, here until the query has run. Values
                // 45, 50 and 70 pass the limit of 30, but they also pass q4's limit of 40, so the
                // caption and the recent queries settle which file was run.
                if (!d || d->queryResult().numRecords() != 3) return false;
                records = d->queryResult().numRecords();
                caption = Caption(d);
                PostClick(d->getOkButton());
                return true;
              }});
  EXPECT_EQ(columns, 5);
  // Seven buttons in five columns fill one row and two cells of the next.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(buttons, 7);
  EXPECT_NE(longLabel.find('\n'), std::string::npos) << longLabel;
  EXPECT_EQ(records, 3);
  EXPECT_EQ(caption, "Query File - q3.qry ");
  SQLOptions stored;
  stored.setDialogName("sql");
  ASSERT_TRUE(stored.load());
  // Guards the index below; the query just run is expected at the front of the stored list.
  ASSERT_GE(stored.recentQueries.getCount(), 1);
  EXPECT_EQ(Narrow(stored.recentQueries[0]), "queries\\q3.qry");
}

// Counting a result's tubes also marks them. Each tube counts once however many records name it,
// and a result without a column field gives -1 and leaves the marks alone.
TEST_F(SqlGround, TubesOfAResult) {
  int counted = -2, withoutCol = -2;
  short markAfterRefusal = 0;
  int tubeR2C3 = SG.findTube(2, 3, 0);
  int tubeR1C1 = SG.findTube(1, 1, 0);
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                Run(d, L"SELECT row, col FROM t");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || d->queryResult().numRecords() != 4) return false;
                counted = d->countResultTubes(); // R1 C1 and R2 C3 (twice); R9 C99 is no tube
                EXPECT_EQ(SG[tubeR2C3].mark, 1);
                // A mark that counting does not set itself: if the refused count cleared or set
                // marks before noticing the missing field, the 7 would be lost.
                SG[tubeR1C1].mark = 7;
                Run(d, L"SELECT row, pcnt FROM t");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // Both queries give four records, so the wait is for the field that only the
                // second one has.
                if (!d || d->queryResult().findField(L"pcnt") < 0) return false;
                withoutCol = d->countResultTubes();
                markAfterRefusal = SG[tubeR1C1].mark;
                // The answer is set before the click, since the save question comes up while the
                // posted click is handled.
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(counted, 2);
  EXPECT_EQ(withoutCol, -1);
  EXPECT_EQ(markAfterRefusal, 7);
  // The marks live in the shared SG and would otherwise reach later tests.
  SG.clearMarks(0);
}

TEST_F(SqlGround, TheReducedFormOfTheMapsDialog) {
  SQLOptions fill;
  fill.setDialogName("query_fill");
  // A quick query is stored for this dialog name, so the missing buttons come from the reduced
  // form and not from an empty list.
  fill.quickQueries.add(JString(L"queries\\q1.qry"));
  ASSERT_TRUE(fill.store());
  std::vector<int> greyed, enabled;
  bool hasStoredQueries = true, hasQuickButtons = true, inTransaction = true;
  // The steps have to exist before ShowModal, which returns only once the dialog has been closed
  // by them.
  TickSteps steps({[&] {
    SQLDlg *d = ShownSql();
    if (!d) return false;
    // The ids are sorted into two lists in the order given here, and the expected lists follow
    // that order, so moving an id here means moving it there.
    for (int id : {SQ_NEW, SQ_SAVE_AS, SQ_IMPORT, SQ_EXPORT, SQ_STORE_QUERY, SQ_STORE_QUERY_AS, SQ_DELETE_QUERY,
                   SQ_OPEN, SQ_SAVE, SQ_PRINT, SQ_TABLES, SQ_EXPORT_RESULTS})
      (Grayed(d->getMenu(), id) ? greyed : enabled).push_back(id);
    hasStoredQueries = d->getStoredQueries() != nullptr;
    hasQuickButtons = d->getQuickGrid() != nullptr;
    inTransaction = d->isInTransaction();
    WaitForPaint(d->getWindow());
    SaveWindowBmp(d->getWindow(), L"sql_dialog_reduced");
    PostClick(d->getCancelButton());
    return true;
  }});
  ShowModal(new SQLDlg(db, &db->database(), "query_fill", 1, false));
  EXPECT_EQ(greyed, (std::vector<int>{0, 3, 4, 5, 26, 27, 28}));
  EXPECT_EQ(enabled, (std::vector<int>{1, 2, 17, 25, 29}));
  EXPECT_FALSE(hasStoredQueries);
  EXPECT_FALSE(hasQuickButtons);
  EXPECT_FALSE(inTransaction);
  EXPECT_FALSE(db->database().getWorkspace().IsInTransaction());
}

TEST_F(SqlGround, ResultsExportedAsText) {
  // A two-digit row and a two-letter defect, both shorter than the widths 5 and 3, make the
  // padding visible in each column.
  db->database().Execute(L"INSERT INTO t VALUES (12, 1, 5, 'AB')");
  FormatList kept = FmtLst;
  // Replaces the shared format list by one with table "t" alone, differing between calls only in
  // the two widths. The list is put back after the dialog closes.
  auto widths = [](int row, int defect) {
    TableFormat t;
    t.name = L"t";
    FieldFormat f;
    f.setDefaults(JString(L"row"), dbInteger);
    f.width = row;
    t.fields.add(f);
    f.setDefaults(JString(L"defect"), dbText);
    f.width = defect;
    t.fields.add(f);
    FmtLst.tables.clear();
    FmtLst.tables.add(t);
  };
  std::wstring padded = tmp.file(L"padded.txt"), unpadded = tmp.file(L"unpadded.txt"), none = tmp.file(L"none.txt");
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                // The widths are set before the query runs, so that its result is built with them.
                widths(5, 3);
                Run(d, L"SELECT row, defect FROM t WHERE row >= 2 ORDER BY row, defect");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // Row 2 twice, row 9 and the added row 12; row 1 is left out by the condition.
                if (!d || d->queryResult().numRecords() != 4) return false;
                EXPECT_TRUE(d->getResultWin()->exportText(JString(padded.c_str())));
                widths(0, 0);
                Run(d, L"SELECT row, defect FROM t WHERE row = 12");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || d->queryResult().numRecords() != 1) return false;
                EXPECT_TRUE(d->getResultWin()->exportText(JString(unpadded.c_str())));
                Run(d, L"SELECT row, defect FROM t WHERE row < 0");
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // A count of zero could also come from a result that is not open, so both are
                // asked before the export.
                if (!d || d->queryResult().numRecords() != 0 || !d->queryResult().isOpen()) return false;
                EXPECT_TRUE(d->getResultWin()->exportText(JString(none.c_str())));
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  FmtLst = kept;
  auto text = [](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
  };
  // Right-aligned to the widths, no title line; width 0 pads nothing; no records, an empty file.
  EXPECT_EQ(text(padded), "|    2|DSI|\r\n|    2|PIT|\r\n|    9|WAR|\r\n|   12| AB|\r\n");
  EXPECT_EQ(text(unpadded), "|12|AB|\r\n");
  // Checked apart from the contents, so that an export which wrote no file is not taken for an
  // empty one.
  EXPECT_NE(GetFileAttributesW(none.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(text(none), "");
  EXPECT_EQ(boxes.count(), 1u) << boxes.lastText(); // the save question alone
}
