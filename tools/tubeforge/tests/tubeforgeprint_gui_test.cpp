// Printing from the component builder on the test printer: the print preview
// (its picture) and its PRINT, the File menu's Print, and the parameters
// dialog's list of landmarks.
#include "forgefixture.h"
#include <tavik/jtabwin.h>
#include <testsupport/printed.h>
#include <tubeforge/mappreview.h>
#include <tubeforge/paramdlg.h>

// Prints through real windows and judges the result by the PDF that comes out. Each test first
// notes the PDFs already present under a title, arranges the OK for the print dialog, then starts
// the command and waits for one new PDF, which must have a single page and is removed at the end.
// Where a dialog of the program is in between, TickSteps works it while the opening call is still
// running.
static TestApplication app("TubeForge");

namespace {

using ForgePrint = ForgeFixture;

// Must be called before the print is started, since the caller is then busy until the dialog
// closes. OK is posted, not sent, so the callback returns before the dialog acts on it.
void PressOkOnPrint() {
  WhenPrintDialogShows([](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); });
}

TEST_F(ForgePrint, ThePreviewShowsAndPrintsTheMap) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  // Filled by the step while the preview is open and checked after the menu command has returned.
  int paper = 0, tubes = 0;
  TickSteps steps({[&] {
    MapPreviewDlg *d = OpenDialog<MapPreviewDlg>(L"Component Print Preview");
    if (!d) return false;
    d->getPreviewWin()->update();
    SaveWindowBmp(d->getWindow(), L"tubeforge_print_preview");
    paper = CountWindowPixels(d->getPreviewWin()->getWindow(), RGB(255, 255, 255));
    tubes = CountWindowPixels(d->getPreviewWin()->getWindow(), RGB(0, 0, 0));
    PressOkOnPrint();
    PostClick(d->getPrintButton());
    return true;
  }});
  forge->menuHandler(CMD_PRINT_PREVIEW, 0);
  ASSERT_TRUE(steps.done());
  // Lower bounds, not exact counts: they show that white paper and black drawing are there without
  // fixing the layout.
  EXPECT_GT(paper, 10000);
  EXPECT_GT(tubes, 200);
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Map", before, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"tubeforge_print_preview_page", {}));
  RemovePdfs(pdfs);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ForgePrint, TheFileMenuPrintsTheMap) {
  ASSERT_FALSE(PdfDir().empty());
  std::vector<std::wstring> before = PdfPathsTitled(L"Map");
  PressOkOnPrint();
  forge->menuHandler(CMD_PRINT, 0);
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Map", before, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"tubeforge_print_map", {}));
  RemovePdfs(pdfs);
}

TEST_F(ForgePrint, TheLandmarksOfTheParametersDialog) {
  ASSERT_FALSE(PdfDir().empty());
  std::vector<std::wstring> before = PdfPathsTitled(L"Tlist");
  TickSteps steps({[&] {
    ParamDlg *d = OpenDialog<ParamDlg>(L"Parameters for model 'DEMO-SG'");
    if (!d) return false;
    d->getTabs()->setCurTab(ParamDlg::TAB_LANDMARKS, false);
    PressOkOnPrint();
    PostMessageW(d->getWindow(), WM_COMMAND, ParamDlg::CMD_PRINT, 0);
    return true;
  },
                   [&] {
                     ParamDlg *d = OpenDialog<ParamDlg>(L"Parameters for model 'DEMO-SG'");
                     // The dialog is cancelled only once the new PDF is listed: with 2 before,
                     // this step waits until there are 3.
                     if (PdfPathsTitled(L"Tlist").size() <= before.size()) return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  ShowParamDlg(forge, nullptr);
  std::vector<PrintedPdf> pdfs = WaitForNewPdfs(L"Tlist", before, 1);
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(pdfs[0].pages, 1);
  // Read at run time, so the expected heading follows whichever project is open.
  JString project = Proj.getProjName();
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"tubeforge_landmarks",
                               {{1, "LANDMARKS LIST[0] Project=" + Narrow(project)},
                                {1, "Page 1 of 1"},
                                {1, "Tolvaran Quellaform 6.2"},
                                {1, "AV1"}}));
  RemovePdfs(pdfs);
}

} // namespace
