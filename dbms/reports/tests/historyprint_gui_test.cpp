// The history dialog's Print on the test printer: one landscape job "Tlist"
// with the page header "HISTORY: Site %S Comp %S", the table's titles and
// rows, the page footer and the version line; the demo model has no
// sections, so neither the dialog nor the page has a section column.
#include "historydialog.h"
#include <testsupport/printed.h>

using namespace historydialog;

namespace {
class HistoryPrint : public Ground {};
} // namespace

TEST_F(HistoryPrint, TheTableIsPrintedLandscapeWithItsHeader) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  seed(goldenhistory::Rows());
  writeOptions(repairhistorybytes::HistoryOptionsFile(L"", KEEP_ALL_OUTAGES, {}, {}));
  std::vector<std::wstring> earlier = PdfPathsTitled(L"Tlist");
  ASSERT_TRUE(run({[&] {
    TolvaranHistoryDlg *d = Shown();
    if (!d) return false;
    d->menuHandler(TolvaranHistoryDlg::CMD_FETCH, 0);
    d->menuHandler(TolvaranHistoryDlg::CMD_PRINT, 0);
    boxes.answer(IDNO);
    PostClick(d->getCancelButton());
    return true;
  }}));
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Tlist", earlier, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_TRUE(pdfs[0].rotated) << "landscape";
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dbms_history_print",
                               {{1, "HISTORY: Site DMO Comp SG-A"},
                                {1, "ENTRY"},
                                {1, "VOLTS"},
                                {1, "KEEP"},
                                {1, "01H -1.00 TO 02H +2.00"},
                                {1, "2024 SPRING"},
                                {1, "Page 1 of 1"},
                                {1, "Tlist"}}));
  RemovePdfs(pdfs);
}
