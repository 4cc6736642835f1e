// The query fill on the demo project's database: records turned into tubes
// (a tube named twice listed once, a record of no tube counted, highlighted
// and warned about), label columns, a missing field, the dialog's OK before
// Execute, a new entry taking the query history's symbol, a symbol changed
// in the legend kept for the next entry, editing an entry's query, and a
// legend update executing the query again.
#include "../../main/tests/dbasefixture.h"
#include "../../reports/tests/reporttable.h"
#include <dbms/queryfill.h>
#include <dbms/queryresult.h>
#include <tavik/jbutton.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/daotest.h>
#include <testsupport/dialogdriver.h>

using namespace dbasefixture;

namespace {

wchar_t const TEN_SQL[] = L"SELECT sec, row, col, defect FROM report WHERE defect = 'TEN' ORDER BY row, col";


QueryFillDlg *ShownQueryFill() {
  HWND h = GetForegroundWindow();
  auto *d = h ? dynamic_cast<QueryFillDlg *>(WindowFromHandle(h)) : nullptr;
  return d && IsWindowVisible(h) ? d : nullptr;
}

class QueryFills : public DbmsGround {
protected:
  void SetUp() override {
    RegisterMapFillTypes();
    DbmsGround::SetUp();
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    // Ten report rows: R2 C3 three times, six other tubes, and R99 C99, which
    // the demo model (10 rows, 20 columns) does not have.
    int const tubes[10][2] = {{2, 3}, {2, 3}, {2, 3}, {1, 1}, {1, 2}, {3, 4}, {5, 5}, {6, 7}, {10, 20}, {99, 99}};
    for (auto const &t : tubes) reporttable::AddTubeRow(db->database(), t[0], t[1], L"TEN");
    boxes.clear();
  }

  int typeIndex(wchar_t const *keyword) {
    for (int i = 0; i < MapFillType::count(); ++i)
      if (MapFillType::keywordAt(i) == keyword) return i;
    return -1;
  }

  // The QUERY button pressed and the steps run in its dialog until it closed.
  bool pressQuery(std::vector<TickSteps::Step> steps) {
    TickSteps ticks(std::move(steps));
    int i = typeIndex(L"QUERY");
    JToggleButton *t = db->fillToggles[i];
    t->setState(1);
    bool accepted = MapFillType::at(i)->createWithDialog(db, t);
    t->setState(0);
    EXPECT_TRUE(ticks.done());
    return accepted;
  }

  std::wstring writeQuery(wchar_t const *name, wchar_t const *sql) {
    QuerySpec q;
    q.sqlText = sql;
    std::wstring path = file(std::wstring(L"queries\\") + name);
    WriteQueryFile(JString(path.c_str()), q);
    return path;
  }
};

} // namespace

TEST_F(QueryFills, TenRecordsGiveTenHitsSevenTubesAndOneWarning) {
  QueryFill fill;
  fill.query.queryName = L"queries\\ten.qry";
  fill.query.sqlText = TEN_SQL;
  QueryResult result;
  fill.result = &result;
  ASSERT_TRUE(fill.apply(db));
  EXPECT_EQ(10, fill.hits);
  EXPECT_EQ(7, fill.tubes.getCount());
  EXPECT_EQ(fill.tubes[0], SG.findTube(1, 1, 0)); // in record order, R2 C3 once
  EXPECT_EQ(fill.tubes[2], SG.findTube(2, 3, 0));
  EXPECT_EQ(fill.tubes[3], SG.findTube(3, 4, 0));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Query \"ten.qry\"\nreturned 1 record that is for a tube that does\nnot exist in the current component.\n\n"
            "Choose \"OK\" to show the valid tubes in the map.\n\n"
            "Choose \"Cancel\" to see the invalid tubes highlighted\nin the query results.",
            boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1091)"));
  // Only the record of no tube is white on red.
  for (int r = 0; r < result.numRecords(); ++r) {
    bool invalid = r == result.numRecords() - 1;
    EXPECT_EQ(invalid ? 0x0000FFu : 0xFFFFFFu, result.record(r).backColor) << r;
    EXPECT_EQ(invalid ? 0xFFFFFFu : 0u, result.record(r).textColor) << r;
  }
  // The model's marks are exactly the entry's tubes.
  int marked = 0;
  for (int i = 0; i < SG.numTube(); ++i) marked += SG[i].mark ? 1 : 0;
  EXPECT_EQ(7, marked);

  // Two records of no tube take the plural; Cancel is the answer returned.
  reporttable::AddTubeRow(db->database(), 50, 50, L"TEN");
  boxes.clear();
  boxes.answer(IDCANCEL);
  EXPECT_EQ(IDCANCEL, fill.mapRecords(db, &result));
  ASSERT_TRUE(fill.apply(db));
  EXPECT_NE(std::string::npos, boxes.lastText().find("returned 2 records that are for tubes that do\nnot exist"));
  EXPECT_EQ(11, fill.hits);
  EXPECT_EQ(7, fill.tubes.getCount());
}

TEST_F(QueryFills, LabelColumnsAndMissingFields) {
  CDaoDatabase &d = db->database();
  MakeTable(d, L"labels", {Field(L"row", dbText, 10), Field(L"col", dbText, 10)});
  d.Execute(L"INSERT INTO labels VALUES ('4', '12')");
  d.Execute(L"INSERT INTO labels VALUES ('10', '1')");
  struct Case {
    wchar_t const *sql;
    int answer;
    std::vector<std::string> tubes;
    char const *box;
  };
  std::vector<Case> const cases = {
      // Text columns go through the model's labels; no sec field in a model without sections.
      {L"SELECT row, col FROM labels", QueryFill::MAP_OK_ALL, {"4-12", "10-1"}, nullptr},
      {L"SELECT row FROM labels", QueryFill::MAP_MISSING_FIELD, {},
       "Cannot display in map since this query\nis missing the following fields:\n\t'col'\n"},
      {L"SELECT defect FROM report", QueryFill::MAP_MISSING_FIELD, {},
       "Cannot display in map since this query\nis missing the following fields:\n\t'row'\n\t'col'\n"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.sql));
    QueryFill fill;
    fill.query.sqlText = c.sql;
    fill.tubes.add(0);
    QueryResult result;
    ASSERT_TRUE(result.execute(&d, JString(), JString(c.sql)));
    boxes.clear();
    EXPECT_EQ(c.answer, fill.mapRecords(db, &result));
    std::vector<std::string> ids;
    for (int i = 0; i < fill.tubes.getCount(); ++i)
      ids.push_back(std::to_string(SG[fill.tubes[i]].row) + "-" + std::to_string(SG[fill.tubes[i]].col));
    EXPECT_EQ(c.tubes, ids);
    if (!c.box) {
      EXPECT_EQ(0u, boxes.count());
      continue;
    }
    ASSERT_EQ(1u, boxes.count());
    EXPECT_EQ(c.box, boxes.lastText());
    EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1090)"));
  }
}

TEST_F(QueryFills, AFailedQueryKeepsTheTubesAndANewEntryTakesTheHistorysSymbol) {
  // A failing query: apply is false and the entry keeps what it had.
  QueryFill broken;
  broken.query.sqlText = L"SELECT nothing FROM nowhere";
  broken.tubes.add(5);
  broken.hits = 1;
  EXPECT_FALSE(broken.apply(db));
  EXPECT_EQ(1, broken.tubes.getCount());
  EXPECT_EQ(1, broken.hits);
  ASSERT_EQ(1u, boxes.count()); // the result store's own report of the failure
  boxes.clear();

  std::wstring path = writeQuery(L"tenfill.qry", TEN_SQL);
  QueryHist.setSymbol(JString(L"queries\\tenfill.qry"), L'Q', 0x00FF00);
  int okBeforeExecute = -1;
  std::vector<std::string> columns;
  bool accepted = pressQuery({[&] {
                                QueryFillDlg *d = ShownQueryFill();
                                if (!d) return false;
                                EXPECT_FALSE(d->isInTransaction()); // table mode 1
                                d->loadQueryFile(JString(path.c_str()));
                                PostClick(d->getOkButton());
                                return true;
                              },
                              [&] {
                                QueryFillDlg *d = ShownQueryFill();
                                if (!d || boxes.count() < 1) return false;
                                okBeforeExecute = static_cast<int>(boxes.count());
                                EXPECT_EQ("Must execute a valid query first!", boxes.lastText());
                                EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1092)"));
                                d->runQuery();
                                EXPECT_TRUE(d->validQuery);
                                EXPECT_EQ(10, d->queryResult().numRecords());
                                EXPECT_EQ(0, db->legend.numEntry()); // executing maps nothing
                                WaitForPaint(d->getWindow());
                                // Cancel in the warning about the record of no tube: the
                                // dialog stays, on that record, shown white on red.
                                boxes.answer(IDCANCEL);
                                PostClick(d->getOkButton());
                                return true;
                              },
                              [&] {
                                QueryFillDlg *d = ShownQueryFill();
                                if (!d || boxes.count() < 2) return false;
                                EXPECT_NE(std::string::npos, boxes.lastTitle().find("(03-1091)"));
                                EXPECT_EQ(9, d->getResultWin()->curRow());
                                EXPECT_EQ(0x0000FFu, d->queryResult().record(9).backColor);
                                EXPECT_EQ(0, db->legend.numEntry());
                                WaitForPaint(d->getWindow());
                                SaveWindowBmp(d->getWindow(), L"dbms_query_fill");
                                // The highlight as drawn: red just inside the cell's left edge.
                                JTableWin *table = d->getResultWin();
                                DCRect cell = table->getCellRect(9, 1);
                                HWND cells = *table->cellWin();
                                HDC dc = GetDC(cells);
                                COLORREF drawn =
                                    GetPixel(dc, cell.x + 2 - table->getScrollOffset(), cell.y + cell.height / 2);
                                ReleaseDC(cells, dc);
                                EXPECT_EQ(0x0000FFu, drawn);
                                PostClick(d->getOkButton()); // OK in the warning this time
                                return true;
                              }});
  ASSERT_TRUE(accepted);
  EXPECT_EQ(1, okBeforeExecute);
  ASSERT_EQ(1, db->legend.numEntry());
  auto *made = dynamic_cast<QueryFill *>(db->legend[0]);
  ASSERT_NE(nullptr, made);
  EXPECT_EQ("tenfill.qry", Narrow(made->description));
  EXPECT_EQ(L'Q', made->symbol);
  EXPECT_EQ(0x00FF00u, made->colour);
  EXPECT_EQ(7, made->tubes.getCount());
  EXPECT_EQ(7, made->visible);
  EXPECT_EQ(10, made->hits);
  EXPECT_EQ(nullptr, made->result);
  EXPECT_EQ("Query queries\\tenfill.qry Fill", Narrow(db->undoLabel()));
  EXPECT_EQ(L'Q', SG[SG.findTube(2, 3, 0)].symbol);

  // A symbol changed through the legend is kept under the query's name.
  db->legend.setEntrySymbol(0, L'K', 0x0000FF);
  wchar_t symbol = 0;
  unsigned long colour = 0;
  QueryHistoryList stored;
  ASSERT_TRUE(stored.load());
  ASSERT_TRUE(stored.getSymbol(JString(L"queries\\tenfill.qry"), symbol, colour));
  EXPECT_EQ(L'K', symbol);
  EXPECT_EQ(0x0000FFu, colour);
}

TEST_F(QueryFills, EditingAnEntrysQueryAndUpdatingTheLegend) {
  auto *entry = new QueryFill;
  entry->query.queryName = L"queries\\ten.qry";
  entry->query.sqlText = L"SELECT row, col FROM report WHERE defect = 'TEN' AND row = 2";
  entry->apply(db);
  db->addLegendEntry(entry, true);
  ASSERT_EQ(1, entry->tubes.getCount());

  // Cancel after a change, answered Yes: the query is kept, the tubes are not re-made.
  TickSteps edit({[&] {
                    QueryFillDlg *d = ShownQueryFill();
                    if (!d) return false;
                    EXPECT_FALSE(d->isFull());
                    EXPECT_EQ(Narrow(entry->query.sqlText), Narrow(d->getEditor()->getText()));
                    d->getEditor()->setText(JString(TEN_SQL), true);
                    d->getEditor()->setIsModified(true);
                    boxes.answer(IDYES);
                    PostClick(d->getCancelButton());
                    return true;
                  }});
  EXPECT_FALSE(entry->edit(db));
  EXPECT_TRUE(edit.done());
  EXPECT_EQ(Narrow(TEN_SQL), Narrow(entry->query.sqlText));
  EXPECT_EQ(1, entry->tubes.getCount());
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ("Do you wish to save changes to the query?", boxes.lastText());

  // UPDATE executes the query again.
  boxes.clear();
  boxes.answer(IDOK);
  db->legend.update(db);
  EXPECT_EQ(7, entry->tubes.getCount());
  EXPECT_EQ(10, entry->hits);
  EXPECT_EQ(7, entry->visible);
}
