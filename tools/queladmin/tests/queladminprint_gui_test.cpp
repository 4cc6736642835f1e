// File | Print: the window's picture on one page of the test printer.
#include "adminfixture.h"
#include <testsupport/printed.h>

using namespace adminfixture;

TEST_F(AdminTest, TheWindowPrintsOnOnePageOfThePrinter) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  // PDFs with the same title may remain from earlier runs, so the paths listed here let the wait
  // below pick out what this test prints.
  std::vector<std::wstring> before = PdfPathsTitled(L"QuelAdmin");
  // The press of OK is arranged before the command is sent, since nobody is there to answer the
  // dialog once it shows.
  WhenPrintDialogShows([](HWND dialog) { SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0); });
  admin->commandHandler(QA_PRINT);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"QuelAdmin", before, 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_FALSE(pdfs[0].rotated);
  EXPECT_NE(std::string::npos, pdfs[0].bytes.find("/Image")) << "the window's picture";
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"queladmin_print", {}));
  RemovePdfs(pdfs);
}
