// The "SpoolRun-100 <n>" dialog on real windows against the simulated pusher
// (fixture "spoolrun_pusherconfigdlg_gui_sim"): the modes and their speed
// ranges, a bad address refused, OK storing the options and the registry
// values, and in advanced mode the register view writing registers bit by
// bit and reading register 3. Opened through configure, as the acquisition
// panel opens it.
#include "../../testing/pusherhost.h"
#include <spoolrun/pusherconfigdlg.h>
#include <simclient/simcontrol.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jmainwin.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jprompt.h>
#include <tavik/jregistry.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>
#include <memory>

// Drives the real dialog with posted clicks while configure holds it open in its modal loop. Each
// test first lists its steps, then calls open(), which returns when the dialog has closed; the
// steps run meanwhile. A step returns false until the dialog shows the effect of the step before
// it, and then does its own part. Findings go into local variables and are mostly checked after
// the dialog is gone. The fixture points the pusher at the simulator through the registry.
static TestApplication app("SpoolRun-100 Dialog Test");

using testing::HasSubstr;

namespace {

// Null while the dialog is not open, which the steps take as a reason to try again. The 1 in the
// title is probe 0.
PusherConfigDlg *Dialog() { return OpenDialog<PusherConfigDlg>(L"SpoolRun-100 1"); }

std::string MessageText(JDialog *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }

// A left press and release at the middle of a cell of the register view.
void PressCell(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  // The cell's place is in table coordinates; the scroll offset turns it into one of the window.
  LPARAM at = MAKELPARAM(r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
  HWND w = t->cellWin()->getWindow();
  // Posted, not sent: the press is handled after the step has returned, so its effect can be
  // looked at in a later step at the earliest.
  PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(w, WM_LBUTTONUP, 0, at);
}

std::string Cell(JTableWin *t, int row, int col) { return Narrow(t->getCellString(row, col)); }

// The pusher holds a pointer to the host, so the host is declared before it and outlives it.
class PusherDialog : public testing::Test {
protected:
  SimControl sim{"spoolrun_pusherconfigdlg_gui_sim"};
  BoxRecorder boxes;
  PusherHost host;
  std::unique_ptr<SpoolRunPusher> pusher;
  std::unique_ptr<PusherDialogGround> ground;

  void SetUp() override {
    ASSERT_TRUE(sim.available()) << "run by CTest with its simulator fixture";
    ASSERT_TRUE(sim.reset());
    // The address must be in the registry before the pusher is made, because its constructor reads
    // it.
    JRegistry r;
    r.createKey(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(0));
    r.storeValue(L"TCP_ADDR", JString(sim.address().c_str()));
    // The options are global and were loaded at program start, so each test sets them back to the
    // defaults.
    PusherOpt = PusherOptions();
    pusher.reset(dynamic_cast<SpoolRunPusher *>(PusherType::MakePusher(JString("SpoolRun-100"), 0, &host)));
    ground.reset(new PusherDialogGround(app));
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp, and the key is deleted so that the simulator's
    // address does not stay in the user's registry.
    ground.reset();
    pusher.reset();
    RegDeleteKeyW(HKEY_CURRENT_USER, SpoolRunPusher::RegistryKey(0));
  }
  bool open() { return ground->open(*pusher); }
  TickSteps::Step bounded(std::function<bool()> body) {
    // The second function removes the dialog when a step has to be given up; otherwise open()
    // would stay in its modal loop.
    return ground->bounded(body, [] {
      if (PusherConfigDlg *d = Dialog()) d->deleteSelf();
    });
  }
};

TEST_F(PusherDialog, ModesShowTheirSpeedRangesAndABadAddressIsRefused) {
  // Both start as the opposite of what is expected, so a step that did not run cannot pass for a
  // success.
  bool fixedEnabled = true, userEnabled = false;
  double r6Max = 0, userMax = 0;
  std::string bad;
  size_t boxesAtOk = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     // The default record holds 48, but its mode is a fixed one and shows that
                     // mode's 110.
                     EXPECT_DOUBLE_EQ(110.0, d->getMaxSpeed()->getValue()) << "mode 1 by default";
                     PostChoice(d->getModeBox(), 1); // "R6"
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // The handler sets the mode and shows the speeds in one go, so once the mode
                     // is seen the fields are up to date too.
                     if (!d || d->getCopy().probes[0].mode != SpoolRunProbeOptions::R6) return false;
                     r6Max = d->getMaxSpeed()->getValue();
                     fixedEnabled = d->getMaxSpeed()->isEnabled();
                     PostChoice(d->getModeBox(), 2); // "User Defined"
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || d->getCopy().probes[0].mode != SpoolRunProbeOptions::USER_DEFINED) return false;
                     // Still the record's 48: the fixed modes were just displayed, and copyForm
                     // has not run yet.
                     userMax = d->getMaxSpeed()->getValue();
                     userEnabled = d->getMaxSpeed()->isEnabled();
                     d->getMaxSpeed()->setValue(30.0);
                     // Refused at OK, with the speed of 30 typed along with it.
                     d->getAddressPrompt()->setText(JString("255.255.255.255"));
                     PostClick(d->getOkButton());
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || boxes.count() == 0) return false;
                     // Counted before the second OK, so the number belongs to the refused one
                     // alone.
                     boxesAtOk = boxes.count();
                     bad = MessageText(d);
                     SaveWindowBmp(d->getWindow(), L"spoolrun_dialog_bad_address");
                     // The dialog is still open after the refusal. With the simulator's address
                     // the second OK goes through and ends open().
                     d->getAddressPrompt()->setText(JString(sim.address().c_str()));
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open());
  // Stops here if the steps did not finish, since the values below would then be just their
  // starting ones.
  ASSERT_TRUE(steps.done());
  EXPECT_DOUBLE_EQ(40.0, r6Max);
  EXPECT_FALSE(fixedEnabled);
  EXPECT_DOUBLE_EQ(48.0, userMax) << "user defined: the record's own";
  EXPECT_TRUE(userEnabled);
  ASSERT_EQ(1u, boxesAtOk);
  // The box gives the general error; the reason, with its own code, is in the dialog's message
  // area.
  EXPECT_EQ("Invalid options.", Narrow(boxes.all()[0].text));
  EXPECT_THAT(Narrow(boxes.all()[0].title), HasSubstr("(11-1001)"));
  EXPECT_EQ("(11-1000) Bad IP address.", bad);
  // The refused OK must not have reached enableTestPanel, so one call is expected from two
  // presses.
  EXPECT_EQ(1, host.enabled);
  EXPECT_EQ(SpoolRunProbeOptions::USER_DEFINED, PusherOpt.probes[0].mode) << "OK took the copy";
  EXPECT_DOUBLE_EQ(30.0, PusherOpt.probes[0].maxSpeed);
  // The pusher looks up its record anew, so it follows the stored options without being made
  // again.
  EXPECT_FLOAT_EQ(30.0f, pusher->getMaxSpeed());
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(L"config\\test\\spoolrun.opt"));
}

TEST_F(PusherDialog, TheRegisterViewWritesBitsAndReadsRegister3) {
  std::string hex0, hex1, hex3, bit15, afterClear;
  int cyan = 0;
  TickSteps steps({bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d) return false;
                     // Code 0 is what a menu choice sends. The form is rebuilt by this, so the
                     // next step fetches the table anew.
                     d->menuHandler(PusherConfigDlg::CMD_ADVANCED, 0);
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || !d->getRegisterTable()) return false;
                     JTableWin *t = d->getRegisterTable();
                     // Two toggles in one register add up: 8000 and then 0001 make 8001. Column 9
                     // is bit 16 - 9 = 7, which is 0080.
                     PressCell(t, 0, 1);  // register 0, bit 15
                     PressCell(t, 0, 16); // register 0, bit 0
                     PressCell(t, 1, 9);  // register 1, bit 7
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     // Register 1 was pressed last and posted messages are handled in order, so
                     // register 0 is done as well.
                     if (!d || d->registerValue(1) != 0x0080) return false;
                     // Changed in the simulator behind the dialog's back, so the view can get this
                     // value just by reading it.
                     EXPECT_EQ("OK", sim.command("set 3 beef"));
                     PressCell(d->getRegisterTable(), 3, 5); // any bit of register 3 reads it
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || d->registerValue(3) != 0xBEEF) return false;
                     JTableWin *t = d->getRegisterTable();
                     hex0 = Cell(t, 0, REGISTER_COL_HEX);
                     hex1 = Cell(t, 1, REGISTER_COL_HEX);
                     hex3 = Cell(t, 3, REGISTER_COL_HEX);
                     bit15 = Cell(t, 0, 1);
                     // Counts pixels in the colour that the dialog gives its HEX column; the two
                     // values must be kept the same.
                     cyan = CountWindowPixels(t->cellWin()->getWindow(), RGB(128, 255, 255));
                     SaveWindowBmp(d->getWindow(), L"spoolrun_dialog_registers");
                     PressCell(t, 1, REGISTER_COL_ADDR); // register 1 back to 0
                     return true;
                   }),
                   bounded([&] {
                     PusherConfigDlg *d = Dialog();
                     if (!d || d->registerValue(1) != 0) return false;
                     // The simulator is asked directly, so this checks what arrived there and not
                     // what the view shows.
                     afterClear = sim.command("registers");
                     PostClick(d->getOkButton());
                     return true;
                   })});
  EXPECT_TRUE(open());
  ASSERT_TRUE(steps.done());
  EXPECT_EQ("8001", hex0);
  EXPECT_EQ("0080", hex1);
  EXPECT_EQ("BEEF", hex3);
  EXPECT_EQ("1", bit15);
  EXPECT_GT(cyan, 40) << "the HEX column on its own colour";
  // Register 0 keeps its two bits, register 1 went from 0080 back to 0, and register 3 still has
  // the value set from outside.
  EXPECT_EQ("OK 8001 0000 0000 beef", afterClear);
  EXPECT_TRUE(PusherOpt.advanced) << "the advanced mode went into the options with OK";
}

} // namespace
