// The set-up dialog on real windows over a file of the demo cal: refused
// without an open cal; the "ALL" page with fixed balance set by a click on a
// test coil; "&Undo Load Cal" greyed until a load; the filter-coefficient
// listing opened in Notepad; Cancel with and without changes.
#include "../../datamodel/tests/demodialog.h"
#include <basislib/setupdlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jtabwin.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>

static TestApplication app("Setup Dialog Test");

TestApplication &TheApp() { return app; }

namespace {

SetupDlg *Shown() { return ShownWindow<SetupDlg>(); }

// Tests the greyed bit of the menu item's state. If the menu had no such command, GetMenuState
// would return -1, with all bits set, and this would say greyed.
bool UndoGreyed(SetupDlg *d) {
  return (GetMenuState(d->getMenu(), SetupDlg::CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

class SetupDialogGui : public DemoDialogTest {
protected:
  // A copy of the fixed-balance flags, so that the states before, during and after the dialog can
  // be compared.
  std::vector<bool> flags() {
    std::vector<bool> f;
    for (int i = 0; i < ds->numChan(); ++i) f.push_back(ds->chans[i].fixed_bal);
    return f;
  }
  // The base class must be named in the call, because this method hides its toggle that takes a
  // caption.
  JToggleButton *toggle() { return DemoDialogTest::toggle(L"SETUP"); }
};

} // namespace

TEST_F(SetupDialogGui, RefusedWithoutAnOpenCal) {
  // The fixture comes with an open cal, so it has to be closed first. The refusal must also leave
  // the toggle button up and no dialog behind.
  ds->closeCal();
  JToggleButton *t = toggle();
  ShowSetup(owner, t);
  EXPECT_FALSE(t->getState());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Open a cal first.", boxes.lastText());
  EXPECT_EQ(nullptr, SetupDlg::current);
}

TEST_F(SetupDialogGui, FixedBalanceByCoilCoefficientsAndCancel) {
  // All flags are cleared before the set-up is stored, so that the click has something to turn on
  // and Load Cal Setup reads a known state.
  for (int i = 0; i < ds->numChan(); ++i) ds->chans[i].fixed_bal = false;
  ASSERT_TRUE(ds->storeSetup(ds->makeCalSetupFileName(), false)) << "the cal set-up that Load Cal Setup reads";
  std::vector<bool> before = flags(), clicked;
  int clickedCoil = ds->chans[0].test_coil;
  struct {
    std::string caption, notepadTitle;
    int rows = 0;
    // Each of these starts at the opposite of what is expected below, so a step that never ran
    // can't pass unnoticed.
    bool undoGreyed = false, modified = false, undoAfterLoad = true;
  } seen;
  TickSteps steps({[&] {
                     SetupDlg *d = Shown();
                     if (!d) return false;
                     seen.caption = CaptionOf(d);
                     seen.undoGreyed = UndoGreyed(d);
                     JTabWin *tabs = d->getTabs();
                     // "ALL" is the last page, so it is found by counting from the end.
                     tabs->setCurTab(tabs->numChild() - 1, true); // "ALL"
                     seen.rows = d->getAllTable()->numRow();
                     return true;
                   },
                   [&] {
                     SetupDlg *d = Shown();
                     SaveWindowBmp(d->getWindow(), L"setup_dialog");
                     // The click is posted, so its effect comes after this step has ended. The
                     // next step waits for it through isAnyModified.
                     PostCellClick(d->getAllTable(), 0, SETUP_TEST_COIL);
                     return true;
                   },
                   [&] {
                     SetupDlg *d = Shown();
                     if (!d->isAnyModified()) return false;
                     seen.modified = true;
                     clicked = flags();
                     d->command(SetupDlg::CMD_FILTER_COEFF);
                     DWORD pid = 0;
                     // Waits up to 30 seconds for the process and then, in the loop, as long again
                     // for the title, since a process exists before its window shows the file's
                     // name.
                     HANDLE notepad = AwaitChild(L"notepad.exe", &pid, 30000);
                     for (int waited = 0; notepad && waited < 30000; waited += 100) {
                       seen.notepadTitle = Narrow(VisibleTitleOf(pid));
                       if (seen.notepadTitle.find("filter_coeff") != std::string::npos) break;
                       Sleep(100);
                     }
                     if (notepad) {
                       // Notepad is a process of its own and would stay open after the test. It is
                       // ended and waited for before its handle is closed.
                       TerminateProcess(notepad, 0);
                       WaitForSingleObject(notepad, 10000);
                       CloseHandle(notepad);
                     }
                     d->command(SetupDlg::CMD_LOAD_CAL);
                     seen.undoAfterLoad = UndoGreyed(d);
                     // The answer must be in place before the click, because Cancel with changes
                     // opens the question at once when the click is handled.
                     boxes.answer(IDNO); // Cancel: do not save
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  // Returns when the dialog is closed; by then the steps above have run from inside it.
  ShowSetup(owner, toggle());
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("Setup - ", seen.caption) << "no set-up loaded yet";
  EXPECT_TRUE(seen.undoGreyed);
  EXPECT_EQ(ds->numChan(), seen.rows);
  EXPECT_TRUE(seen.modified);
  // The click was on channel 0's test coil, so the channels that share this coil must be set and
  // all others must have stayed off.
  for (int i = 0; i < ds->numChan(); ++i)
    EXPECT_EQ(ds->chans[i].test_coil == clickedCoil, static_cast<bool>(clicked[i])) << i;
  EXPECT_NE(std::string::npos, seen.notepadTitle.find("filter_coeff")) << seen.notepadTitle;
  EXPECT_FALSE(seen.undoAfterLoad) << "a load keeps an undo point";
  EXPECT_EQ(before, flags()) << "No reloads the set-up kept when the dialog opened";
  EXPECT_EQ("No changes to setup.", owner->status());
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"temp\\prev.set"));
  // ds writes this set-up to the cal's own place, so it would otherwise be picked up by later
  // reads of the cal.
  DeleteFileW(ds->makeCalSetupFileName()); // the next test reads files without it
}

TEST_F(SetupDialogGui, CancelWithoutChangesClosesAtOnce) {
  TickSteps steps({[&] {
    SetupDlg *d = Shown();
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  ShowSetup(owner, toggle());
  ASSERT_TRUE(steps.done());
  // The text of the box is added to the failure message only if there was one, as lastText has
  // nothing to give otherwise.
  EXPECT_EQ(0u, boxes.count()) << (boxes.count() ? boxes.lastText() : std::string());
  EXPECT_EQ("No changes to setup.", owner->status());
}
