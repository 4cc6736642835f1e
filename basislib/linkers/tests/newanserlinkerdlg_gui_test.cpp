// The New Anser viewer on a real window: a data file's header dump printed
// on the test printer with the dialog's own printer, then a message.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/newanserdatalinker.h>
#include <basislib/newanserlinkerdlg.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// The test runs the viewer from start to close without a user: viewFile holds the test until the
// dialog ends, while TickSteps works through its steps meanwhile. The texts seen on the way are
// stored and compared after viewFile returns.
static TestApplication app("New Anser Viewer Test");

using namespace foreigntest;

namespace {
// Runs on a repeating timer and returns until the print dialog, of the standard class #32770, is
// visible. The timer is stopped before the click, because SendDlgItemMessageW waits for the click
// to be handled and another tick could come in during that time.
void CALLBACK PressOkInPrintDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindWindowW(L"#32770", nullptr);
  if (!dialog || !IsWindowVisible(dialog)) return;
  KillTimer(nullptr, id);
  SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
}
} // namespace

TEST(NewAnserViewerGui, AHeaderDumpShownPrintedAndAMessage) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  RegisterToolkitClasses();
  TempDir tmp;
  BoxRecorder boxes;
  std::wstring file = tmp.file(L"001002003004.T"), message = tmp.file(L"002000000000.M");
  foreignbytes::NewAnserBytes(foreignbytes::NewAnserFields()).saveTo(file);
  foreignbytes::ScreenCells(1024, {"PROBE CHANGED"}).saveTo(message);
  auto &linker = static_cast<NewAnserDataLinker &>(Linker(L"New Anser"));
  std::wstring caption = L"New Anser - " + file;
  std::string firstRow, messageRow;
  bool printing = false;
  // A step that returns false is tried again on a later tick; true moves on to the next one.
  TickSteps steps({[&] {
                     NewAnserLinkerDlg *d = OpenDialog<NewAnserLinkerDlg>(caption.c_str());
                     if (!d) return false;
                     firstRow = linker.getScreen().rowText(0);
                     SaveWindowBmp(d->getWindow(), L"new_anser_viewer_header");
                     return true;
                   },
                   [&] {
                     NewAnserLinkerDlg *d = OpenDialog<NewAnserLinkerDlg>(caption.c_str());
                     // The print dialog runs its own message loop, so ticks can enter this step
                     // again while print has not returned. The flag turns them away, otherwise a
                     // second print would start.
                     if (printing) return false;
                     printing = true;
                     // Set before print, which does not return until the print dialog is closed.
                     SetTimer(nullptr, 0, 200, &PressOkInPrintDialog);
                     d->print(false);
                     d->showFile(JString(message.c_str()));
                     return true;
                   },
                   [&] {
                     // showFile changes the caption to the message's path, so finding this caption
                     // shows that the new file has been loaded.
                     std::wstring shown = L"New Anser - " + message;
                     NewAnserLinkerDlg *d = OpenDialog<NewAnserLinkerDlg>(shown.c_str());
                     if (!d) return false;
                     messageRow = linker.getScreen().rowText(0);
                     PostClick(d->getOkButton());
                     return true;
                   }});
  linker.viewFile(nullptr, JString(tmp.path().c_str()), JString(file.c_str()));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ(0u, firstRow.find("FILE IDENT 55550200")) << firstRow;
  EXPECT_EQ(0u, messageRow.find("PROBE CHANGED")) << messageRow;
  EXPECT_EQ(0u, boxes.count());

  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"ANSER SUMMARY", 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"new_anser_viewer_print", {{1, "IDENT"}, {1, "NA-CFG"}}));
  // Removes the printed files, so that they are not found again by a later wait for the same
  // title.
  RemovePdfs(pdfs);
}
