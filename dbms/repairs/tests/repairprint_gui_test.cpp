// The repairs dialog's Print on the test printer: the print dialog first
// (cancelled, nothing is printed), then one landscape job "Repairs" with the
// page header "REPAIRS <time>", the table and the version line "Repair List".
#include "repairdialog.h"
#include <testsupport/printed.h>

using namespace repairdialog;
using namespace repairtable;

namespace {
class RepairPrint : public Ground {};
} // namespace

TEST_F(RepairPrint, TheListIsPrintedLandscapeAfterThePrintDialog) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  seed({At(2, 5), At(4, 10, L"Sleeve"), At(7, 3, L"Plug", L"2022 FALL", COMPLETED)});
  std::vector<std::wstring> before = PdfPathsTitled(L"Repairs");
  bool busy = false;
  ASSERT_TRUE(run({[&] {
    if (busy) return false;
    RepairDlg *d = Shown();
    if (!d) return false;
    busy = true;
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDCANCEL, BM_CLICK, 0, 0); });
    d->menuHandler(RepairDlg::CMD_PRINT, 0);
    WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
    d->menuHandler(RepairDlg::CMD_PRINT, 0);
    PostClick(d->getCancelButton());
    return true;
  }}));
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Repairs", before, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PdfPathsTitled(L"Repairs").size(), before.size() + 1) << "the cancelled print dialog printed nothing";
  EXPECT_TRUE(pdfs[0].rotated) << "landscape";
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dbms_repairs_print",
                               {{1, "REPAIRS "},
                                {1, "ENTRY"},
                                {1, "REPAIR TYPE"},
                                {1, "DATE COMPLETED"},
                                {1, "Sleeve"},
                                {1, "2022 FALL"},
                                {1, "Page 1 of 1"},
                                {1, "Repair List"}}));
  RemovePdfs(pdfs);
}
