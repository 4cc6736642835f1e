// The "SpoolRun-200 <n>" dialog on real windows against the simulated
// controller (fixture "spoolrun200_pusherconfigdlg_gui_ctl"): JOG held and
// let go, the controller's own lines in the log, the encoders read into it,
// a bad address and the refused OK, the advanced mode kept in the registry
// with the typed values, refused torque limits and moves, and Cancel's
// question. Opened as the acquisition panel opens it, through configure.
#include "controllersim.h"
#include "pusherhost.h"
#include <spoolrun200/pusherconfigdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jprompt.h>
#include <tavik/jpromptdlg.h>
#include <tavik/jtablewin.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <gmock/gmock.h>
#include <algorithm>

// Drives a real dialog from inside its own open() call: a scenario builds its TickSteps list
// first, and open() comes back once the dialog has closed. A step that returns false is tried
// again, so it doubles as a wait for a command at the simulator, a message or a log line;
// returning true hands over to the next step. What the steps see is copied into locals, because
// the dialog is gone when the expectations after open() run. The last step of each list clicks OK
// or Cancel, which lets open() return.
static TestApplication app("SpoolRun-200 Dialog Test");

using testing::HasSubstr;

namespace {

// The title counts probes from 1 while the code counts from 0: the pusher made for probe 0 shows
// up as "SpoolRun-200 1". Gives null while no such dialog is open, so the steps test the result
// before they use it.
PusherConfigDlg *Dialog() { return OpenDialog<PusherConfigDlg>(L"SpoolRun-200 1"); }

// Empty both when there is no message window and when its text is blank, so a step can wait on
// empty() without telling the two apart.
std::string MessageText(JDialog *d) {
  JMessageWin *m = d->getMessageWin();
  return m ? Narrow(m->field(0)->getText()) : std::string();
}

// Counts pure red only, RGB(255, 0, 0); any other shade does not count. The window must have been
// painted before this is called, or there is nothing to find.
int RedInMessageArea(JDialog *d) {
  JMessageWin *m = d->getMessageWin();
  return m ? CountWindowPixels(m->field(0)->getWindow(), RGB(255, 0, 0)) : 0;
}

// Posts the message instead of sending it, so the handler runs from the message loop after the
// step has returned and not nested inside the step. The down message carries MK_LBUTTON as a real
// press would; for the up message the button is already released, so the key state is 0.
void Post(JWindow *w, UINT message) {
  WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
  PostMessageW(w->getWindow(), message, keys, MAKELPARAM(4, 4));
}

// Compares only the start of a line, so "Motor Position = " matches whatever number follows. A
// logged line shorter than the text does not match.
bool HasLogLine(PusherConfigDlg *d, std::string const &text) {
  for (PusherLogLine const &l : d->getLog())
    if (l.text.compare(0, text.size(), text) == 0) return true;
  return false;
}

// Answers the toolkit's prompt dialog of that title with the text.
bool Answer(wchar_t const *title, char const *text) {
  JPromptDlg *prompt = OpenDialog<JPromptDlg>(title);
  // False means the prompt has not appeared yet. The click that opens it is only posted, so a step
  // that returns this result simply tries again.
  if (!prompt) return false;
  prompt->getPrompt()->setText(JString(text));
  PostClick(prompt->getOkButton());
  return true;
}

// Fixture for one pusher, probe 0, wired to the simulator. The pusher is given a pointer to host,
// so host is declared before it and outlives it.
class PusherDialog : public testing::Test {
protected:
  ControllerSim sim{"spoolrun200_pusherconfigdlg_gui_ctl"};
  InTempFolder project;
  BoxRecorder boxes;
  PusherHost host;
  std::unique_ptr<SpoolRunPusher> pusher;
  std::unique_ptr<PusherDialogGround> ground;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
    project.place(L"config\\test\\x");
    // The registry values have to be there before the pusher is made: MakeSpoolRun200 is passed
    // the probe number and the host, but no address.
    PointPusherAt(0, sim.address());
    pusher.reset(MakeSpoolRun200(0, &host));
    ground.reset(new PusherDialogGround(app));
  }
  // Goes in the reverse order of SetUp: the ground that opens dialogs on the pusher first, then
  // the pusher, then its registry key. It also runs after a failed assertion in SetUp, when both
  // pointers may still be null; reset() accepts that.
  void TearDown() override {
    ground.reset();
    pusher.reset();
    DeletePusherKey(0);
  }
  bool open(bool advanced) {
    // Stored before the dialog opens, so each test picks its own mode and does not depend on what
    // an earlier one left in the registry. The result of open() tells OK (true) from Cancel
    // (false).
    PusherConfigDlg::StoreAdvanced(advanced);
    return ground->open(*pusher);
  }
  // Pairs a step with the cleanup for when it never succeeds. The cleanup deletes a prompt left
  // open before the dialog beneath it; without it the open() call would have no one to end it.
  TickSteps::Step bounded(std::function<bool()> body) {
    return ground->bounded(body, [] {
      for (wchar_t const *title : {L"Set Torque Limit", L"Move To"})
        if (JDialog *prompt = OpenDialog<JDialog>(title)) prompt->deleteSelf();
      if (PusherConfigDlg *d = Dialog()) d->deleteSelf();
    });
  }

  // Needs the whole command to be equal, arguments included: "XQ #PROFILE,1" is not found by
  // asking for "XQ #PROFILE".
  bool commanded(std::string const &command) {
    std::vector<std::string> all = sim.commands();
    return std::find(all.begin(), all.end(), command) != all.end();
  }
};

// Press and release are separate steps, each confirmed by the command that reaches the simulator,
// so the state text is read while the button is really held and again after the stop.
TEST_F(PusherDialog, JogHeldMovesLettingGoStopsAndTheControllersLinesAreLogged) {
  std::string pressedState, releasedState, shot;
  size_t logged = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || !d->button(PusherConfigDlg::B_JOG)) return false;
                     Post(d->button(PusherConfigDlg::B_JOG), WM_LBUTTONDOWN);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // Waiting for the profile command proves that the press was handled.
                     // Releasing earlier could let the stop overtake the state this step wants to
                     // record.
                     if (!d || !commanded("XQ #PROFILE,1")) return false;
                     pressedState = d->getState();
                     Post(d->button(PusherConfigDlg::B_JOG), WM_LBUTTONUP);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || !commanded("XQ #STOPALL,2")) return false;
                     releasedState = d->getState();
                     // This line comes from the controller unasked, while the TPB value is only
                     // fetched when READ ENC asks for it. The next step waits for both in the log,
                     // whichever arrives first.
                     sim.send("MOTOR ALARM 7");
                     sim.set("TPB", "9496");
                     PostClick(d->button(PusherConfigDlg::B_READ_ENC));
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || !HasLogLine(d, "MOTOR ALARM 7") || !HasLogLine(d, "Motor Position = "))
                       return false;
                     // Size and screenshot are taken before OK is posted, while the dialog and its
                     // window still exist.
                     logged = d->getLog().size();
                     shot = Narrow(SaveWindowBmp(d->getWindow(), L"spoolrun200_dialog_advanced"));
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open(true));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("JOG   10.0", pressedState);
  EXPECT_EQ("JOG    0.0", releasedState);
  EXPECT_GE(logged, 5u);
  EXPECT_FALSE(shot.empty());
  EXPECT_EQ(1, host.enabled) << "OK enables the test panel";
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(PusherDialog, TheLogShowsItsLinesWithTheStateAndTheTimeBetween) {
  std::vector<std::string> cells;
  int buttonFace = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     sim.set("TPB", "9496");
                     PostClick(d->button(PusherConfigDlg::B_READ_ENC));
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // Four lines must be in before the table is read, since the step looks at
                     // rows 0 and 1.
                     if (!d || d->getLog().size() < 4) return false;
                     JTableWin *t = d->getLogTable();
                     // Columns 0 to 3 of the first row are line number, time, state and text. The
                     // state is expected empty because no motion button was pressed.
                     for (int c = 0; c < 4; ++c) cells.push_back(Narrow(t->getCellString(0, c)));
                     cells.push_back(Narrow(t->getCellString(1, 1)));
                     buttonFace = CountWindowPixels(t->cellWin()->getWindow(), GetSysColor(COLOR_BTNFACE));
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open(true));
  ASSERT_TRUE(steps.done());
  ASSERT_EQ(5u, cells.size());
  EXPECT_EQ("    1", cells[0]);
  EXPECT_EQ("  0.0000", cells[1]) << "the first line has no time before it";
  EXPECT_EQ("", cells[2]);
  EXPECT_EQ("Poly Enc  = 9,496", cells[3]);
  // The time between two lines varies from run to run, so only its width is checked: eight
  // characters, as in "  0.0000".
  EXPECT_EQ(8u, cells[4].size());
  EXPECT_GT(buttonFace, 50) << "the LINE column in the look of a button";
}

TEST_F(PusherDialog, ABadAddressIsRefusedAtEveryActionAndAtOK) {
  std::string message, afterFix;
  int red = 0;
  size_t boxesAtOk = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     d->getAddressPrompt()->setText(JString("0.0.0.0"));
                     // Only the press is posted, with no release: the action is expected on button
                     // down, and so is the address check that goes with it.
                     Post(d->getOpenButton(), WM_LBUTTONDOWN);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || MessageText(d).empty()) return false;
                     message = MessageText(d);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     // Taken one step after the text was seen, because the text is set before the
                     // window is redrawn.
                     red = RedInMessageArea(d); // a tick later: painted
                     SaveWindowBmp(d->getWindow(), L"spoolrun200_dialog_bad_address");
                     PostClick(d->getOkButton());
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // The box is the sign that OK was refused. The dialog is still open behind
                     // it, so the same run can go on to correct the address and click OK again.
                     if (!d || boxes.count() == 0) return false;
                     // Counted here, before the second OK, so that the number belongs to the
                     // refused attempt alone.
                     boxesAtOk = boxes.count();
                     d->getAddressPrompt()->setText(JString(sim.address().c_str()));
                     d->getDisabledBox()->setState(true, true, false);
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open(false));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("(18-1000) Bad IP address.", message);
  EXPECT_GT(red, 100) << "white on red";
  ASSERT_EQ(1u, boxesAtOk);
  EXPECT_EQ("Invalid options.", Narrow(boxes.all()[0].text));
  EXPECT_THAT(Narrow(boxes.all()[0].title), HasSubstr("(18-1001)"));
  EXPECT_TRUE(commanded("OP ,$0000")) << "OPEN still acted, on the address the pusher had";
  // OK stored the address, the disabled flag and the options.
  std::unique_ptr<SpoolRunPusher> again(MakeSpoolRun200(0, &host));
  EXPECT_EQ(JString(sim.address().c_str()), again->getAddress());
  EXPECT_TRUE(again->isDisabled());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(project.file(L"config\\test\\spoolrun200-0.opt").c_str()));
}

// Switches plain, advanced, plain within one open() call. Each step looks the dialog and its
// controls up again, since the bench buttons come and go with the mode.
TEST_F(PusherDialog, AdvancedModeIsStoredAndKeepsTheTypedValues) {
  bool plainHasBench = true, advancedHasBench = false, checked = false;
  int polyInAdvanced = 0, polyAgain = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     plainHasBench = d->button(PusherConfigDlg::B_JOG) != nullptr;
                     SaveWindowBmp(d->getWindow(), L"spoolrun200_dialog_plain");
                     // Typed but not confirmed by OK. The value has to survive both switches,
                     // although the form is laid out anew each time.
                     d->getPolySpi()->setValue(3000);
                     d->menuHandler(PusherConfigDlg::CMD_ADVANCED, 0);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     advancedHasBench = d->button(PusherConfigDlg::B_JOG) != nullptr;
                     polyInAdvanced = d->getPolySpi()->getValue();
                     // The check mark is set when the menu is about to pop up. No menu is opened
                     // here, so the handler is called by hand before the mark is read.
                     d->initMenuHandler(WM_INITMENUPOPUP, d->getMenu());
                     checked = IsMenuItemChecked(d->getMenu(), PusherConfigDlg::CMD_ADVANCED);
                     EXPECT_TRUE(PusherConfigDlg::LoadAdvanced());
                     d->menuHandler(PusherConfigDlg::CMD_ADVANCED, 0);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     polyAgain = d->getPolySpi()->getValue();
                     EXPECT_FALSE(PusherConfigDlg::LoadAdvanced());
                     EXPECT_EQ(nullptr, d->button(PusherConfigDlg::B_JOG));
                     // The answer must be in place before Cancel is clicked, because the changed
                     // 3000 makes the dialog ask at once.
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   })});
  EXPECT_FALSE(open(false));
  ASSERT_TRUE(steps.done());
  EXPECT_FALSE(plainHasBench);
  EXPECT_TRUE(advancedHasBench);
  EXPECT_TRUE(checked);
  EXPECT_EQ(3000, polyInAdvanced);
  EXPECT_EQ(3000, polyAgain);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  // The mode switches had carried the typed 3000 into the pusher's parameters; answering No has to
  // bring the default back.
  EXPECT_EQ(PusherParam::DEFAULT_POLY_SPI, pusher->param().polySpi) << "No undid what the form had copied";
}

// Each button opens a prompt, the next step answers it, and the one after reads the message. A
// message stays until it is replaced, so the later waits look for words the earlier message lacks.
TEST_F(PusherDialog, ARefusedTorqueLimitOrMoveIsShownAsRefused) {
  std::string torque, moved, notMoved;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     PostClick(d->button(PusherConfigDlg::B_SET_TORQUE));
                     return true;
                   }),
                   bounded([&] { return Answer(L"Set Torque Limit", "12"); }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || MessageText(d).empty()) return false;
                     torque = MessageText(d);
                     PostClick(d->button(PusherConfigDlg::B_MOVE_TO));
                     return true;
                   }),
                   bounded([&] { return Answer(L"Move To", "5"); }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // The torque refusal may still be showing, so a non-empty text is not enough.
                     // The search is case-sensitive: "Move to 5.000000" matches, "Could not move
                     // to" would not.
                     if (!d || MessageText(d).find("Move to") == std::string::npos) return false;
                     moved = MessageText(d);
                     // Set only after the first move has been reported, so 5 goes through and 6 is
                     // refused by the controller itself.
                     EXPECT_EQ("OK", sim.command("refuse #PROFILE"));
                     PostClick(d->button(PusherConfigDlg::B_MOVE_TO));
                     return true;
                   }),
                   bounded([&] { return Answer(L"Move To", "6"); }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || MessageText(d).find("Could not") == std::string::npos) return false;
                     notMoved = MessageText(d);
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open(true));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("(18-1008) Torque limit 12.000000 refused (0 to 9.99).", torque);
  // 12 is above the 9.99 limit, so the value is turned down before anything is sent. The refused
  // move differs: there the controller does the refusing.
  EXPECT_FALSE(commanded("TLA=12.000000"));
  EXPECT_EQ("Move to 5.000000", moved);
  EXPECT_EQ("(18-1008) Could not move to 6.000000.", notMoved);
}

// Three bench controls in a row, each step waiting for the effect of the one before, so that the
// commands reach the simulator in a fixed order.
TEST_F(PusherDialog, JogSpeedStepsTheSlideFollowsThePointerAndTheUtilMenuActs) {
  std::string stepped, atMinimum;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || !d->button(PusherConfigDlg::B_JOG_SPD)) return false;
                     HWND speed = d->button(PusherConfigDlg::B_JOG_SPD)->getWindow();
                     PostMessageW(speed, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(4, 4)); // +1.0
                     PostMessageW(speed, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(4, 4));
                     PostMessageW(speed, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(4, 4)); // -0.1
                     PostMessageW(speed, WM_RBUTTONUP, 0, MAKELPARAM(4, 4));
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // From 10.0, +1.0 and -0.1 give 10.9. The threshold of 10.85 holds back the
                     // starting value and leaves room for rounding in the sum.
                     if (!d || pusher->param().jogSpeed < 10.85) return false;
                     stepped = Narrow(static_cast<JLabel *>(d->button(PusherConfigDlg::B_JOG_SPD))->getText());
                     HWND speed = d->button(PusherConfigDlg::B_JOG_SPD)->getWindow();
                     PostMessageW(speed, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(4, 4)); // to the minimum
                     PostMessageW(speed, WM_MBUTTONUP, 0, MAKELPARAM(4, 4));
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // The middle button goes straight to the minimum, 0.20, well below the 1
                     // tested here; 10.9 keeps the step waiting.
                     if (!d || pusher->param().jogSpeed > 1) return false;
                     atMinimum = Narrow(static_cast<JLabel *>(d->button(PusherConfigDlg::B_JOG_SPD))->getText());
                     HWND slide = d->button(PusherConfigDlg::B_SLIDE)->getWindow();
                     PostMessageW(slide, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
                     PostMessageW(slide, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 10)); // 10 pixels up: 0.2 inch
                     PostMessageW(slide, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // MOAB is the last command of the slide after the button is let go. Waiting
                     // for it keeps the menu commands from mixing with the slide's.
                     if (!d || !commanded("MOAB")) return false;
                     d->menuHandler(PusherConfigDlg::CMD_MARK_LIMIT, 0);
                     d->menuHandler(PusherConfigDlg::CMD_CLEAR_LIMITS, 0);
                     d->menuHandler(PusherConfigDlg::CMD_NULL_ENCODER, 0);
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open(true));
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("JOG SPD\n10.90", stepped);
  EXPECT_EQ("JOG SPD\n0.20", atMinimum);
  // Keeps only the commands named here, in the order sent, so other traffic does not disturb the
  // exact comparison. BLB= is matched by its start because the value depends on where the probe
  // stands. Cleared limits are the two ends of a signed 32-bit number.
  std::vector<std::string> sent = Only(sim.commands(), {"PT", "PA", "BL", "FL", "DP", "BN", "MOAB"});
  // The slide moved the probe a little: the reverse limit is marked where it stands.
  EXPECT_THAT(sent, testing::ElementsAre("PT1", "PA 1026", "PT0", "MOAB", testing::StartsWith("BLB="),
                                         "BL -2147483648,-2147483648", "FL 2147483647,2147483647", "DP 0,0", "BN"));
}

} // namespace
