// Print on the test printer: three copies chosen in the printer dialog give
// three one-page jobs "Map", whose page shows the header, the legend with its
// totals, the model line and the footer.
#include "dbasefixture.h"
#include <testsupport/printed.h>
#include <dlgs.h>

using namespace dbasefixture;

TEST_F(DbmsGround, ThreeCopiesGiveThreeOnePageJobsNamedMap) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  makeWindow();
  db->legend.header.headerTemplate = L"DEMO TUBESHEET\n[SITE CODE] [COMPONENT NAME]";
  db->legend.header.footerTemplate = L"Printed by [PROJECT NAME]";
  TestFill *first = addEntry({1, 2, 3}, L"first entry");
  first->hits = 5;
  addEntry({3, 4}, L"second entry");
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  WhenPrintDialogShows([](HWND dialog) {
    SetDlgItemTextW(dialog, edt3, L"3");
    SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
  });
  db->commandHandler(DB_PRINT);
  EXPECT_EQ(0u, boxes.count()) << boxes.lastText();
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Map", before, 3);
  ASSERT_EQ(3u, pdfs.size());
  for (PrintedPdf const &pdf : pdfs) EXPECT_EQ(1, pdf.pages);
  std::string name = Narrow(Proj.getProjName());
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dbms_map_print",
                               {{1, "DEMO TUBESHEET"},
                                {1, "DMO SG-A"},
                                {1, "DESCRIPTION"},
                                {1, "first entry"},
                                {1, "second entry"},
                                {1, "Model DEMO-SG (200 tubes)"},
                                {1, "196 open tubes"},
                                {1, "Printed by " + name}}));
  RemovePdfs(pdfs);
}
