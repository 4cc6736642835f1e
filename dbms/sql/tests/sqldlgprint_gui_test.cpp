// Printed on the test printer: a query's report with its sections and report
// macros, the current page alone, and the schema viewer's Print All of every
// table's indexes; read back from the PDFs.
#include "sqlground.h"
#include <dbms/schemadlg.h>
#include <tavik/jtabwin.h>
#include <testsupport/printed.h>

using namespace sqlground;

// Runs a print command inside an open modal window and judges it by the PDFs that come out. Each
// test notes the PDFs already bearing the expected title, prepares steps to act once the window
// shows, opens the window and returns when a step has closed it. The PDFs that were not in the
// first list are then awaited, read for text and removed. That list must be taken before printing,
// or older output would be taken for new.
TEST_F(SqlGround, TheQueryReportWithItsMacros) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::vector<std::wstring> before = PdfPathsTitled(L"Report");
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                d->queryRecord().queryName = L"queries\\tubes.qry";
                d->queryRecord().sqlText = L"SELECT row, col, defect FROM t ORDER BY row, defect";
                d->queryRecord().layout.section(RS_REPORT_TITLE).text = L"Report of [QUERY NAME]";
                d->queryRecord().layout.section(RS_PAGE_FOOTER).text = L"Records [QUERY RECORDS] tubes [QUERY TOTAL TUBES]";
                d->setReportControls();
                PostClick(d->getExecuteButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // Execution was only posted by the step before, so this one holds back until the
                // result has the four rows that SqlGround puts into t.
                if (!d || d->queryResult().numRecords() != 4) return false;
                // The answer to the print dialog is arranged before the command that opens it, and
                // once for each of the two commands.
                WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                d->menuHandler(SQ_PRINT, 0);
                WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
                d->menuHandler(SQ_PRINT_PAGE, 0);
                PostClick(d->getCancelButton());
                return true;
              }});
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText(); // the layout set as loaded: nothing to save
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Report", before, 2);
  ASSERT_EQ(pdfs.size(), 2u);
  for (PrintedPdf const &pdf : pdfs) EXPECT_EQ(pdf.pages, 1);
  // The macros show derived values: "queries\tubes.qry" prints as "tubes", without folder and
  // extension. The four records name R1 C1, R2 C3 twice and R9 C99; the last is no tube of the
  // demo model, so two tubes are counted.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"sql_query_report",
                               {{1, "Report of tubes"}, {1, "Records 4 tubes 2"}, {1, "DEFECT"}, {1, "DNT"}, {1, "WAR"}}));
  RemovePdfs(pdfs);
}

TEST_F(SqlGround, PrintAllOfTheSchemaPrintsEveryTablesIndexes) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  TempDir dir;
  CDaoDatabase small;
  small.Create(dir.file(L"small.mdb").c_str());
  MakeTable(small, L"report", {Field(L"row", dbInteger), Field(L"col", dbInteger)},
            {Index(L"tube", {L"row", L"col"}, false, true)});
  MakeTable(small, L"plans", {Field(L"name", dbText, 50)}, {Index(L"pk", {L"name"}, true, true)});
  std::vector<std::wstring> before = PdfPathsTitled(L"Indexes");
  TickSteps steps({[&] {
                     HWND h = GetForegroundWindow();
                     JSchemaInfoDlg *d = h ? dynamic_cast<JSchemaInfoDlg *>(WindowFromHandle(h)) : nullptr;
                     if (!d) return false;
                     d->getTabs()->setCurTab(1, true);
                     d->menuHandler(JSchemaInfoDlg::PRINT_ALL, 0);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  // Returns only after the step has pressed OK, so the steps have to exist before this call.
  ShowSchemaInfo(db, &small);
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Indexes", before, 2);
  ASSERT_EQ(pdfs.size(), 2u);
  // The PDF of plans comes first although report was created first, so the two checks depend on
  // the order in which the tables are printed.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"sql_schema_indexes_plans",
                               {{1, "TABLE plans"}, {1, "INDEX NAME"}, {1, "pk"}, {1, "Page 1 of 1"}}));
  EXPECT_TRUE(KeepPrintedPages(pdfs[1], L"sql_schema_indexes_report", {{1, "TABLE report"}, {1, "tube"}}));
  RemovePdfs(pdfs);
}
