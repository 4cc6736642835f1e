// The tube dialog in the main window of dbms: a double click on the demo
// map opens "Tube - %S" with the Report tab and the user tabs of the options
// (tabs without a name or SQL left out), a second tube shown in the same
// dialog, the macros of a tab's SQL, the View menu's entry per tab, the
// current tab kept for the next dialog, and the Report tab printed on the
// test printer.
#include "../../main/tests/dbasefixture.h"
#include "reporttable.h"
#include <dbms/maptools.h>
#include <dbms/querywin.h>
#include <dbms/tubedlg.h>
#include <basislib/reporteditor.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jtabwin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>

using namespace dbasefixture;

namespace {


// The names of the dialog's tabs in order.
std::vector<std::string> TabNames(JTabWin *tabs) {
  std::vector<std::string> names;
  for (int i = 0; tabs->getTab(i); ++i) names.push_back(Narrow(tabs->getTab(i)->name));
  return names;
}

std::string WindowCaption(JWindow *w) {
  wchar_t text[256] = {};
  GetWindowTextW(w->getWindow(), text, 256);
  return Narrow(text);
}

class TubeDialog : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    DBMSOptions options;
    TubeInfoTab repairs;
    repairs.name = L"Repairs";
    repairs.sql = L"SELECT row, col, defect FROM report WHERE row = [ROW] AND col = [COL#] AND defect = 'TBX'";
    TubeInfoTab unnamed; // the default SQL text, no name: no tab
    TubeInfoTab empty;
    empty.name = L"Empty";
    empty.sql = L"";
    options.tubeInfoTabs.add(repairs);
    options.tubeInfoTabs.add(unnamed);
    options.tubeInfoTabs.add(empty);
    writeOptions(options);
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    // No placement saved by an earlier run: the first dialog opens on the Report tab.
    TubeDlg *probe = new TubeDlg(db, db);
    RegDeleteKeyW(HKEY_CURRENT_USER, probe->getModuleSubkey());
    delete probe;
    reporttable::AddTubeRow(db->database(), 2, 3, L"TBX");
    reporttable::AddTubeRow(db->database(), 2, 3, L"TBX");
    reporttable::AddTubeRow(db->database(), 4, 5, L"TBX");
    boxes.clear();
  }

  void TearDown() override {
    if (CurTubeDlg) delete CurTubeDlg;
    DbmsGround::TearDown();
  }

  // A person's double click on the tube in the map.
  void doubleClickTube(int row, int col) {
    Tube const &t = SG[SG.findTube(row, col, 0)];
    int x = db->map->X_to_x(t.center.x), y = db->map->Y_to_y(t.center.y);
    HWND h = db->map->getWindow();
    PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PostMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpPending();
  }

  std::vector<std::string> reportRows() {
    std::vector<std::string> rows;
    Report const &r = *CurTubeDlg->reportEditor()->getReport();
    for (int i = 0; i < r.numEntry(); ++i)
      rows.push_back(std::to_string(r[i].row) + "-" + std::to_string(r[i].col) + " " + Narrow(r[i].defect));
    return rows;
  }
};

} // namespace

TEST(TubeMacros, EveryMacroAndTheLabelsQuoted) {
  ScopedModel model{1, 40, 40};
  SG.col_lab.resize(40, true);
  for (int i = 0; i < 40; ++i) SG.col_lab[i].set("%d", i);
  SG.col_lab[7] = L"O'7";        // an apostrophe inside a label is doubled
  SG.col_lab[8] = L"[ROW]";      // a label that holds a macro: replaced in a later pass
  struct Case {
    wchar_t const *sql;
    short row, col, sec;
    char const *expanded;
  };
  std::vector<Case> const cases = {
      {L"SELECT * FROM repairs WHERE row = [ROW] AND col = [COL#]", 12, 34, 0,
       "SELECT * FROM repairs WHERE row = 12 AND col = '34'"},
      {L"[ROW] [COL] [SEC] [ROW#] [COL#] [SEC#]", 3, 4, 0, "3 4 0 '3' '4' '0'"},
      {L"col = [COL#]", 1, 7, 0, "col = 'O''7'"},
      {L"col = [COL#]", 12, 8, 0, "col = '12'"},
      {L"no macros, [row] in lower case", 1, 1, 0, "no macros, [row] in lower case"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.sql));
    EXPECT_EQ(c.expanded, Narrow(ExpandTubeMacros(JString(c.sql), c.row, c.col, c.sec)));
  }
}

TEST_F(TubeDialog, ADoubleClickOpensTheTubeAndASecondShowsTheOtherTubeInTheSameDialog) {
  ASSERT_EQ(nullptr, CurTubeDlg);
  doubleClickTube(2, 3);
  ASSERT_TRUE(PumpUntil([] { return CurTubeDlg && IsWindowVisible(CurTubeDlg->getWindow()); }));
  TubeDlg *first = CurTubeDlg;
  JString id = SG.idToString(2, 3, 0);
  EXPECT_EQ("Tube - " + Narrow(id), WindowCaption(first));
  EXPECT_EQ((std::vector<std::string>{"Report", "Repairs"}), TabNames(first->tabs()));
  ASSERT_EQ(1, first->userTabs().getCount());
  EXPECT_EQ("Repairs", Narrow(first->userTabs()[0].name));
  EXPECT_EQ(0, first->currentTab());
  EXPECT_EQ((std::vector<std::string>{"2-3 TBX", "2-3 TBX"}), reportRows());
  EXPECT_EQ("Report Query\n\nSELECT *\nFROM report\nWHERE sec=0\nAND row=2\nAND col=3\nORDER BY outage,sec,row,col",
            [&] {
              boxes.clear();
              first->showQuery();
              return boxes.count() ? boxes.lastText() : std::string();
            }());
  WaitForPaint(first->getWindow());
  SaveWindowBmp(first->getWindow(), L"dbms_tube_dialog");

  // The user tab runs its query for the tube; the View menu names it.
  first->tabs()->setCurTab(1, true);
  PumpPending();
  EXPECT_EQ(1, first->currentTab());
  EXPECT_EQ(2, first->userTabWin(0)->result().numRecords());
  first->initMenuHandler(WM_INITMENU, first->getMenu());
  EXPECT_EQ("Repairs Query ...", MenuText(first->getMenu(), TD_QUERY));
  boxes.clear();
  first->showQuery();
  EXPECT_EQ("Repairs Query\n\nSELECT row, col, defect FROM report WHERE row = 2 AND col = '3' AND defect = 'TBX'",
            boxes.lastText());
  boxes.clear();
  WaitForPaint(first->getWindow());
  SaveWindowBmp(first->getWindow(), L"dbms_tube_dialog_user_tab");

  // A second tube: the same dialog, the current tab read again for it alone.
  doubleClickTube(4, 5);
  ASSERT_TRUE(PumpUntil([&] { return WindowCaption(first).find("5") != std::string::npos; }));
  EXPECT_EQ(first, CurTubeDlg);
  EXPECT_EQ("Tube - " + Narrow(SG.idToString(4, 5, 0)), WindowCaption(first));
  EXPECT_EQ(1, first->userTabWin(0)->result().numRecords());
  EXPECT_EQ((std::vector<std::string>{"2-3 TBX", "2-3 TBX"}), reportRows()); // not read again
  first->tabs()->setCurTab(0, true);
  PumpPending();
  first->initMenuHandler(WM_INITMENU, first->getMenu());
  EXPECT_EQ("Report Query ...", MenuText(first->getMenu(), TD_QUERY));
  EXPECT_EQ((std::vector<std::string>{"4-5 TBX"}), reportRows());
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();

  // Closing deletes it; the next opens on the tab current at closing.
  first->tabs()->setCurTab(1, true);
  PumpPending();
  PostClick(first->getOkButton());
  ASSERT_TRUE(PumpUntil([] { return CurTubeDlg == nullptr; }));
  doubleClickTube(1, 1);
  ASSERT_TRUE(PumpUntil([] { return CurTubeDlg != nullptr; }));
  EXPECT_EQ(1, CurTubeDlg->currentTab());
  CurTubeDlg->tabs()->setCurTab(0, true);
}

TEST_F(TubeDialog, WithoutUserTabsOnlyReportAndNoDatabaseNothingIsRead) {
  DbmsOpt.tubeInfoTabs.clear();
  ShowTubeDlg(db, db, 2, 3, 0);
  ASSERT_NE(nullptr, CurTubeDlg);
  EXPECT_EQ((std::vector<std::string>{"Report"}), TabNames(CurTubeDlg->tabs()));
  EXPECT_EQ(2u, reportRows().size());
  db->database().Close();
  boxes.clear();
  CurTubeDlg->setTube(4, 5, 0);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Connect to a database first.", boxes.lastText());
  EXPECT_EQ(2u, reportRows().size()); // what it showed stays
}

TEST_F(TubeDialog, TheReportTabPrintsOnTheTestPrinter) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  ShowTubeDlg(db, db, 2, 3, 0);
  ASSERT_NE(nullptr, CurTubeDlg);
  CurTubeDlg->tabs()->setCurTab(0, true);
  std::vector<std::wstring> before = PdfPathsTitled(L"Report");
  WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
  CurTubeDlg->print();
  EXPECT_EQ("The report is printing.", Narrow(CurTubeDlg->getMessageWin()->field(0)->getText()));
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Report", before, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dbms_tube_report_print",
                               {{1, "Report"}, {1, "FROM report"}, {1, "TBX"}, {1, "Page 1 of 1"}, {1, "Analyst ____"}}));
  RemovePdfs(pdfs);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
}
