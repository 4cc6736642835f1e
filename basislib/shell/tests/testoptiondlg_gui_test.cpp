// The "Test Options" dialog on real windows: filled from TestOpt, stepped and
// clicked as a user would, stored by OK with its status line, Cancel with its
// question, and the toggle button that opens it.
#include "shellbytes.h"
#include <basislib/testoptiondlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Built before any test runs. Its name heads the title of error boxes, as the failed store test
// expects.
static TestApplication app("Test Options Test");

namespace {
// Stands in for the main window of the program. The dialog reports its result in the first field
// of this window's message line, which status() reads back.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Acquisition") {}
  // Construction and init are separate steps, and the window is not usable between them. The
  // caller owns the result; TearDown deletes it.
  static Owner *make() {
    JArgList list = WindowArgs(10, 10, 300, 80, true);
    Owner *w = new Owner;
    w->init(nullptr, &list);
    return w;
  }
  std::string status() { return Narrow(getMessageWin()->field(0)->getText()); }
};

class TestOptionsGui : public ::testing::Test {
protected:
  // The toolkit classes are registered before the first window is made, and the owner is shown and
  // settled before a test opens the dialog. TestOpt is a global, so each test starts from its
  // defaults.
  void SetUp() override {
    RegisterToolkitClasses();
    owner = Owner::make();
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
    TestOpt = TestOptions();
  }
  // The application lets go of the window before it is deleted, so it never points to a dead one.
  // Messages still waiting are then handled, and TestOpt is reset so that no changed option
  // reaches another test.
  void TearDown() override {
    app.setMainWindow(nullptr);
    delete owner;
    PumpPending();
    TestOpt = TestOptions();
  }
  // An empty result is how the tests tell that nothing was stored.
  std::vector<uint8_t> storedFile() { return ReadFileBytes(project.file(L"config\\test\\test.opt")); }

  fixture::InProject project;
  BoxRecorder boxes;
  Owner *owner = nullptr;
};
} // namespace

TEST_F(TestOptionsGui, FilledFromTheOptionsAndStoredByOk) {
  TestOpt.calTimeout = 90;
  TestOpt.maxCalSize = 0;
  TestOpt.triggerChannel = 0;
  TestOpt.autoLocate = false;
  TestOpt.autoAnalyze = false;
  TestOpt.acquireDuring = PUSHER_PUSH;
  // What the dialog shows is copied out while it is open, because the checks run after
  // ShowTestOptions has returned.
  struct {
    std::string calTimeout, maxCalSize, acquireDuring, jogSpeed, displayBuffer;
    int triggerChannel;
    bool modified;
  } shown = {};
  bool locateFollowed = false;
  // The steps must be set up before ShowTestOptions is called, since they work on the dialog while
  // that call is running. A step that returns false is tried again later, which covers the time
  // before the dialog exists; one that returns true hands over to the next.
  TickSteps steps({[&] {
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     if (!d) return false;
                     TestOptionControls const &c = d->getControls();
                     shown = {Narrow(c.calTimeout->getText()),      Narrow(c.maxCalSize->getText()),
                              Narrow(c.acquireDuring->getText()),   Narrow(c.jogSpeed->getText()),
                              Narrow(c.displayBufferSize->getText()), c.triggerChannel->getValue(),
                              d->isAnyModified()};
                     SaveWindowBmp(d->getWindow(), L"test_options");
                     c.calTimeout->arrowHandler(1, false);        // 95 minutes
                     c.maxCalSize->arrowHandler(1, true);         // 10 MB
                     c.triggerChannel->arrowHandler(1, false);    // shown 2, stored 1
                     c.jogSpeed->arrowHandler(-1, false);         // 5.9 in/sec
                     PostCheck(c.autoAnalyze);                    // analysing needs locating
                     return true;
                   },
                   [&] {
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     // The check was only posted, so its effect cannot be read in the step that
                     // sent it. This step repeats until the button has changed, and only then
                     // looks at autoLocate and presses OK.
                     if (!d->getControls().autoAnalyze->getState()) return false;
                     locateFollowed = d->getControls().autoLocate->getState();
                     SaveWindowBmp(d->getWindow(), L"test_options_changed");
                     PostClick(d->getOkButton());
                     return true;
                   }});
  JToggleButton *button = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"TEST OPTIONS");
  // The button has to be set first: with an unset button ShowTestOptions opens nothing.
  button->setState(true, false, false);
  ShowTestOptions(owner, button);
  EXPECT_TRUE(steps.done());
  EXPECT_FALSE(button->getState()); // the dialog gave its button back

  EXPECT_EQ(shown.calTimeout, "01:30");
  EXPECT_EQ(shown.maxCalSize, "UNLIMITED");
  EXPECT_EQ(shown.acquireDuring, "PUSH");
  EXPECT_EQ(shown.jogSpeed, "6.0");
  EXPECT_EQ(shown.displayBuffer, "50,000");
  EXPECT_EQ(shown.triggerChannel, 1);
  EXPECT_FALSE(shown.modified);
  EXPECT_TRUE(locateFollowed);

  EXPECT_EQ(TestOpt.calTimeout, 95);
  EXPECT_EQ(TestOpt.maxCalSize, 10);
  EXPECT_EQ(TestOpt.triggerChannel, 1);
  // 6.0 less a step of 0.1 has no exact binary form, so the speed is compared with a tolerance.
  EXPECT_FLOAT_EQ(TestOpt.jogSpeed, 5.9f);
  EXPECT_TRUE(TestOpt.autoAnalyze);
  EXPECT_TRUE(TestOpt.autoLocate);
  EXPECT_EQ(owner->status(), "Saved changes to test options.");

  TestOptions back; // the file's bytes are checked by the file's own test
  ASSERT_TRUE(back.load());
  EXPECT_EQ(back.calTimeout, 95);
  EXPECT_EQ(back.maxCalSize, 10);
  EXPECT_EQ(back.triggerChannel, 1);
  EXPECT_TRUE(back.autoAnalyze && back.autoLocate);
  EXPECT_EQ(back.acquireDuring, PUSHER_PUSH);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TestOptionsGui, OkWithoutChangesStoresNothing) {
  TickSteps steps({[&] {
    TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
    if (!d) return false;
    PostClick(d->getOkButton());
    return true;
  }});
  // The button is optional; with nullptr the dialog opens all the same.
  ShowTestOptions(owner, nullptr);
  EXPECT_TRUE(steps.done());
  // OK compares before it stores: with nothing modified it writes no file, and the status line
  // says so.
  EXPECT_EQ(owner->status(), "No changes to test options.");
  EXPECT_TRUE(storedFile().empty());
}

TEST_F(TestOptionsGui, SwitchingAutoLocateOffSwitchesAutoAnalyzeOff) {
  TestOpt.autoAnalyze = true;
  // Starts as true so that the check below fails if the second step never runs.
  bool analyzeAfter = true;
  TickSteps steps({[&] {
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     if (!d) return false;
                     // autoLocate is on by default, so this click switches it off. Analysing needs
                     // locating, so autoAnalyze has to go off with it.
                     PostCheck(d->getControls().autoLocate);
                     return true;
                   },
                   [&] {
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     if (d->getControls().autoLocate->getState()) return false;
                     analyzeAfter = d->getControls().autoAnalyze->getState();
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  // The answer is queued beforehand, because the question comes up inside ShowTestOptions, when
  // the test can no longer step in.
  boxes.answer(IDNO);
  ShowTestOptions(owner, nullptr);
  EXPECT_FALSE(analyzeAfter);
  EXPECT_TRUE(TestOpt.autoAnalyze); // answered no: nothing taken
}

TEST_F(TestOptionsGui, CancelAfterAChangeAsks) {
  int shownCount = 0;
  TickSteps steps({[&] {
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     if (!d) return false;
                     d->getControls().rpmTolerance->arrowHandler(1, false);
                     PostClick(d->getCancelButton()); // answered Cancel: the dialog stays
                     return true;
                   },
                   [&] {
                     // The first Cancel click is only posted, so this waits until its question has
                     // been asked. Finding the dialog after that proves that answering Cancel kept
                     // it open.
                     if (boxes.count() < 1) return false;
                     TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
                     if (!d) return false;
                     ++shownCount;
                     PostClick(d->getCancelButton()); // answered No: closed, nothing taken
                     return true;
                   }});
  // Answers are used in the order they are queued: Cancel for the first question, No for the
  // second.
  boxes.answer(IDCANCEL);
  boxes.answer(IDNO);
  ShowTestOptions(owner, nullptr);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(shownCount, 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  // The low four bits of a message box type hold the button set; the mask drops the icon and
  // default button flags.
  EXPECT_EQ(boxes.last().type & 0xF, static_cast<unsigned>(MB_YESNOCANCEL));
  // The arrow had raised the value in the dialog, but the option keeps its default 1, since the
  // dialog's values are not taken on No.
  EXPECT_EQ(TestOpt.rpmTolerance, 1);
  EXPECT_EQ(owner->status(), "No changes to test options.");
  EXPECT_TRUE(storedFile().empty());
}

TEST_F(TestOptionsGui, CancelAnsweredYesSaves) {
  TickSteps steps({[&] {
    TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
    if (!d) return false;
    d->getControls().persist->arrowHandler(1, true);
    PostClick(d->getCancelButton());
    return true;
  }});
  // Yes must end as OK does: the values are taken, the file is written and the status reports the
  // save. The arrow moved persist from 0 to 10.
  boxes.answer(IDYES);
  ShowTestOptions(owner, nullptr);
  EXPECT_EQ(TestOpt.persist, 10);
  EXPECT_EQ(owner->status(), "Saved changes to test options.");
  TestOptions back;
  ASSERT_TRUE(back.load());
  EXPECT_EQ(back.persist, 10);
}

TEST_F(TestOptionsGui, AnUnsetButtonOpensNothing) {
  // A new button is unset and is left that way, so the call must return without opening the
  // dialog.
  JToggleButton *button = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"TEST OPTIONS");
  ShowTestOptions(owner, button);
  EXPECT_TRUE(FindWindowW(nullptr, L"Test Options") == nullptr);
}

// A store that fails is reported by its box, and no success is claimed.
TEST_F(TestOptionsGui, AFailedStoreClaimsNoSuccess) {
  TestOpt.extraText = JString(1000001, L'x'); // longer than any reader takes: the write fails part-way
  TickSteps steps({[&] {
    TestOptionDlg *d = OpenDialog<TestOptionDlg>(L"Test Options");
    if (!d) return false;
    // Some change is needed here, because OK without one would skip the store and never reach the
    // failure. One step takes calWarning from 10 to 11.
    d->getControls().calWarning->arrowHandler(1, false);
    PostClick(d->getOkButton());
    return true;
  }});
  // Puts a known text in the status line. If it is still there afterwards, neither the saved nor
  // the unchanged message was written.
  owner->mprintf("before");
  ShowTestOptions(owner, nullptr);
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Test Options Test (01-1014)");
  EXPECT_NE(boxes.lastText().find("Invalid length=1000001"), std::string::npos) << boxes.lastText();
  EXPECT_EQ(owner->status(), "before");
  EXPECT_EQ(TestOpt.calWarning, 11); // kept for this run
  EXPECT_TRUE(storedFile().empty());
  EXPECT_EQ(FolderNames(project.file(L"config\\test")), std::vector<std::wstring>{}); // nothing left behind
}
