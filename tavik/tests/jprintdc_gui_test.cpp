// The Print dialog of JPrintDC::choose on a real window: the choices it
// returns (pages, copies, collation) and what they do to the jobs printed after.
#include <gtest/gtest.h>
#include <tavik/jprintdc.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/printed.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <dlgs.h>
#include <functional>
#include <string>

// Drives the modal Print dialog from within its own message loop. JPrintDC::choose does not return
// until the dialog closes, so a test first hands its action to WhenTheDialogShows and only then
// calls choose. A timer looks for the visible dialog, takes the action out of userAction, the one
// slot they share, and runs it; the action has to press a button or choose never returns.
// Afterwards the tests read the choices from the printer object, and one prints the copies and
// checks the PDFs.
static TestApplication app("Print Test");

namespace {

class TestPrinter : public JPrintDC {
public:
  // The copy count in the driver's own settings, or -1 when there are none to lock. The handle is
  // unlocked only after a successful lock.
  int driverCopies() {
    DEVMODEW *mode = static_cast<DEVMODEW *>(GlobalLock(printDlg.hDevMode));
    int copies = mode ? mode->dmCopies : -1;
    if (mode) GlobalUnlock(printDlg.hDevMode);
    return copies;
  }
};

// What the user does in the dialog once it shows, from a timer inside its loop.
std::function<void(HWND)> userAction;
// "#32770" is the window class of system dialogs. Returning TRUE goes on to the next window; FALSE
// ends the search at the first visible dialog.
BOOL CALLBACK TakeShownDialog(HWND h, LPARAM out) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (wcscmp(cls, L"#32770") || !IsWindowVisible(h)) return TRUE;
  *reinterpret_cast<HWND *>(out) = h;
  return FALSE;
}
// Looks only at windows of the calling thread, so a dialog of another program is not taken.
HWND FindDialog() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &TakeShownDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}
void CALLBACK ActInDialog(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindDialog();
  if (!dialog) return; // not shown yet: the timer comes again
  KillTimer(nullptr, id);
  // The timer is stopped and the slot emptied before the action runs: an action may pump messages,
  // and a further tick would otherwise run it again.
  std::function<void(HWND)> action = userAction;
  userAction = nullptr;
  if (action) action(dialog);
}
void WhenTheDialogShows(std::function<void(HWND)> action) {
  userAction = std::move(action);
  // Without a window the system ignores the id 0 and makes up its own; ActInDialog receives that
  // one and stops the timer with it.
  SetTimer(nullptr, 0, 200, &ActInDialog);
}

// Sent, not posted: the dialog has handled the click when this returns.
void Press(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

class PrintDialogGui : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
    RegisterToolkitClasses();
    JArgList list;
    list.add(WA_X, 40);
    list.add(WA_Y, 40);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 100);
    owner = MakeWindow(nullptr, &list);
    owner->show(true);
    Settle();
  }
  void TearDown() override {
    delete owner;
    PumpPending();
  }
  JWindow *owner = nullptr;
};

} // namespace

TEST_F(PrintDialogGui, PagesAndCopiesChosenInTheDialog) {
  TestPrinter p;
  bool pagesOffered = false;
  WhenTheDialogShows([&](HWND dialog) {
    // Read while the dialog is up, since its controls are gone once choose returns.
    pagesOffered = IsWindowEnabled(GetDlgItem(dialog, rad3)) != 0;
    Press(dialog, rad3);
    SetDlgItemTextW(dialog, edt1, L"1");
    SetDlgItemTextW(dialog, edt2, L"3");
    SetDlgItemTextW(dialog, edt3, L"2");
    Settle(100);
    SaveWindowBmp(dialog, L"print_dialog_pages");
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(p.choose(owner, true));
  EXPECT_TRUE(pagesOffered);
  EXPECT_EQ(p.getPageFlag(), static_cast<unsigned>(PD_PAGENUMS));
  EXPECT_FALSE(p.isAllPage());
  // The dialog counts pages from 1 and the printer object from 0, so 1 to 3 becomes 0 to 2.
  EXPECT_EQ(p.getFirstPage(), 0);
  EXPECT_EQ(p.getLastPage(), 2);
  EXPECT_EQ(p.getNumCopy(), 2);
  EXPECT_TRUE(p.getCollate());
  EXPECT_EQ(p.driverCopies(), 1); // the caller repeats the job instead

  // The caller's way: the whole job once per copy, each job one copy.
  std::wstring title = UniqueDocTitle(L"copies");
  for (int copy = 0; copy < p.getNumCopy(); ++copy) {
    ASSERT_TRUE(p.startDoc(JString(title.c_str())));
    ASSERT_TRUE(p.startPage());
    p.setFont(L"Arial", 20, 0, FW_NORMAL);
    p.wprintf(p.pixelsPerInch(), p.pixelsPerInch(), "Copy %d", copy + 1);
    p.endPage();
    p.endDoc();
  }
  std::vector<PrintedPdf> pdfs = WaitForPdfs(title, 2);
  RemovePdfs(pdfs);
  ASSERT_EQ(pdfs.size(), 2u);
  EXPECT_EQ(pdfs[0].pages, 1);
  EXPECT_EQ(pdfs[1].pages, 1);
  EXPECT_TRUE(KeepPrintedPages(pdfs[1], L"print_second_copy", {{1, "Copy 2"}}));
}

TEST_F(PrintDialogGui, WithoutAPageRangeAllPagesArePrinted) {
  TestPrinter p;
  bool pagesOffered = true;
  WhenTheDialogShows([&](HWND dialog) {
    pagesOffered = IsWindowEnabled(GetDlgItem(dialog, rad3)) != 0;
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(p.choose(owner, false));
  EXPECT_FALSE(pagesOffered);
  EXPECT_TRUE(p.isAllPage());
  EXPECT_EQ(p.getPageFlag(), 0u);
  // -1 at both ends stands for no range.
  EXPECT_EQ(p.getFirstPage(), -1);
  EXPECT_EQ(p.getLastPage(), -1);
  EXPECT_EQ(p.getNumCopy(), 1);
}

TEST_F(PrintDialogGui, APageRangeIsNotKeptWhenTheNextDialogOffersNone) {
  TestPrinter p;
  WhenTheDialogShows([](HWND dialog) {
    Press(dialog, rad3);
    SetDlgItemTextW(dialog, edt1, L"2");
    SetDlgItemTextW(dialog, edt2, L"4");
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(p.choose(owner, true));
  EXPECT_EQ(p.getFirstPage(), 1);
  EXPECT_EQ(p.getLastPage(), 3);
  WhenTheDialogShows([](HWND dialog) { Press(dialog, IDOK); });
  // The same printer object is used again, so the range 1 to 3 from the first dialog must be
  // cleared by this call.
  ASSERT_TRUE(p.choose(owner, false));
  EXPECT_TRUE(p.isAllPage());
  EXPECT_EQ(p.getFirstPage(), -1);
}

TEST_F(PrintDialogGui, TheChoiceStaysForLaterDialogsAndJobs) {
  TestPrinter p;
  p.setLandscapeMode();
  // The dialog opens on the printer and orientation already chosen.
  std::wstring shownPrinter;
  WhenTheDialogShows([&](HWND dialog) {
    wchar_t name[64] = {};
    GetDlgItemTextW(dialog, cmb4, name, 64);
    shownPrinter = name;
    Press(dialog, IDOK);
  });
  ASSERT_TRUE(p.choose(owner, false));
  EXPECT_EQ(shownPrinter, L"PDF");
  EXPECT_TRUE(p.isLandscape());
}

TEST_F(PrintDialogGui, CancellingTheDialogChoosesNothing) {
  TestPrinter p;
  // The action still has to close the dialog; choose then returns false and the copies and
  // orientation keep their starting values.
  WhenTheDialogShows([](HWND dialog) { Press(dialog, IDCANCEL); });
  EXPECT_FALSE(p.choose(owner, true));
  EXPECT_EQ(p.getNumCopy(), 1);
  EXPECT_EQ(p.getOrientation(), 0);
}
