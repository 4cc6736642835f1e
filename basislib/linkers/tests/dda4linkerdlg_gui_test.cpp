// The DDA4 viewer on a real window: a data file's header dump with the
// boards' channel table, printed on the test printer, and other files shown
// through the chooser's way in.
#include "foreignbytes.h"
#include "foreigntest.h"
#include <basislib/dda4datalinker.h>
#include <basislib/dda4linkerdlg.h>
#include <tavik/jtablewin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Constructed during static initialization, so it exists before a test starts.
static TestApplication app("DDA4 Viewer Test");

using namespace foreigntest;

namespace {
// Presses OK in the Print dialog once it shows, from a timer inside its loop.
void CALLBACK PressOkInPrintDialog(HWND, UINT, UINT_PTR id, DWORD) {
  // #32770 is the window class Windows gives its standard dialogs. No title is asked for, so
  // another dialog of that class on the screen could be found instead.
  HWND dialog = FindWindowW(L"#32770", nullptr);
  // Returning with the timer still running means another try at its next tick.
  if (!dialog || !IsWindowVisible(dialog)) return;
  // The timer ends before the click, so it cannot press OK a second time while the click is being
  // handled.
  KillTimer(nullptr, id);
  SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
}
} // namespace

TEST(DDA4ViewerGui, AHeaderDumpWithItsBoardsShownAndPrinted) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  RegisterToolkitClasses();
  TempDir tmp;
  BoxRecorder boxes;
  std::wstring file = tmp.file(L"001002003004.T");
  std::wstring message = tmp.file(L"002000000000.M");
  foreignbytes::DDA4LayoutA(foreignbytes::DDA4Fields()).saveTo(file);
  foreignbytes::ScreenCells(1024, {"PROBE CHANGED"}).saveTo(message);
  std::wstring caption = L"DDA4 - " + file;
  std::vector<std::string> board2;
  std::string firstRow, messageRow, title;
  bool printing = false;
  // The steps run while viewFile below is showing its dialog, so they have to be set up first. A
  // step returning false is tried again later; true moves on to the next. Values are copied out
  // here and checked once the dialog has closed.
  TickSteps steps({[&] {
                     DDA4LinkerDlg *d = OpenDialog<DDA4LinkerDlg>(caption.c_str());
                     if (!d) return false;
                     for (int c = 0; c < 9; ++c) board2.push_back(Text(d->getTable()->getCellString(2, c)));
                     DDA4DataLinker &anser = static_cast<DDA4DataLinker &>(Linker(L"Anser"));
                     firstRow = anser.getScreen().rowText(0);
                     wchar_t text[64] = {};
                     GetWindowTextW(d->getWindow(), text, 64);
                     title = Narrow(text);
                     SaveWindowBmp(d->getWindow(), L"dda4_viewer_header");
                     return true;
                   },
                   [&] {
                     DDA4LinkerDlg *d = OpenDialog<DDA4LinkerDlg>(caption.c_str());
                     // The Print dialog runs its own message loop, in which this step can be
                     // called again. The flag keeps that call from printing twice.
                     if (printing) return false;
                     printing = true;
                     // Started before print, which does not return until the Print dialog is
                     // answered.
                     SetTimer(nullptr, 0, 200, &PressOkInPrintDialog);
                     d->print(true);
                     // Follows the printing so that the header dump is what gets printed. It also
                     // changes the caption, by which the next step finds the window.
                     d->showFile(JString(message.c_str()));
                     return true;
                   },
                   [&] {
                     std::wstring shown = L"DDA4 - " + message;
                     DDA4LinkerDlg *d = OpenDialog<DDA4LinkerDlg>(shown.c_str());
                     if (!d) return false;
                     messageRow = static_cast<DDA4DataLinker &>(Linker(L"Anser")).getScreen().rowText(0);
                     SaveWindowBmp(d->getWindow(), L"dda4_viewer_message");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  Linker(L"Anser").viewFile(nullptr, JString(tmp.path().c_str()), JString(file.c_str()));
  ASSERT_TRUE(steps.done());
  // Column 0 is the frequency and columns 1 to 8 are the coils. Mask 0x11 puts channel 2 under
  // coil 1 and channel 3 under coil 5.
  EXPECT_EQ((std::vector<std::string>{" 300", "2", "", "", "", "3", "", "", ""}), board2)
      << "board 3: FREQ, then the channels of coils 1 and 5";
  EXPECT_EQ(0u, firstRow.find("FILE IDENT 55550200")) << firstRow;
  EXPECT_EQ(0u, messageRow.find("PROBE CHANGED")) << messageRow;
  EXPECT_EQ(0u, boxes.count());

  std::vector<PrintedPdf> pdfs = WaitForPdfs(L"SUMMARY", 1);
  ASSERT_EQ(1u, pdfs.size());
  EXPECT_EQ(1, pdfs[0].pages);
  // The printed page must be looked at and kept before RemovePdfs deletes it.
  EXPECT_TRUE(KeepPrintedPages(pdfs[0], L"dda4_viewer_print", {{1, "IDENT"}, {1, "DELAY"}}));
  RemovePdfs(pdfs);
}
