// The "RPC Motor Config" dialog on real windows: one frame per probe shown,
// a motor chosen from the motor table (its values shown and locked), none
// chosen (unlocked with the values last copied), OK storing, Cancel not.
#include "shellbytes.h"
#include <basislib/lookuplists.h>
#include <basislib/rpcconfigdlg.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jframe.h>
#include <tavik/jmainwin.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Runs EditRpcMotorConfig on real windows and checks three things: what the controls show, what
// the global RpcOpt holds and which bytes are stored. The call returns only once the dialog has
// closed, so a test sets up its TickSteps beforehand and the steps work the dialog from inside the
// call. A step returns false while what it waits for has not happened yet, and true when its part
// is done. Choices and clicks are posted, so their effect is seen in a later step.
static TestApplication app("Motor Config Test");

namespace {
// A snapshot by value: the expectations run after the dialog has closed, when its controls can no
// longer be asked.
struct ProbeShown {
  std::string type, rpm, volts, factor, ir;
  bool rpmEnabled, voltsEnabled, factorEnabled, irEnabled;
};

// Asks about the control's own enabled state; a disabled parent would not show here.
bool Enabled(JWindow *w) { return IsWindowEnabled(w->getWindow()) != 0; }

// The braces fill ProbeShown by position, four flags after five texts, so the order must follow
// the struct. The motor type has no flag.
ProbeShown Shown(RpcConfigDlg *d, int probe) {
  RpcProbeControls const &p = d->getControls(probe);
  return {Narrow(p.motorType->getText()), Narrow(p.maxRpm->getText()), Narrow(p.maxVolts->getText()),
          Narrow(p.calFactor->getText()), Narrow(p.irComp->getText()), Enabled(p.maxRpm), Enabled(p.maxVolts),
          Enabled(p.calFactor),           Enabled(p.irComp)};
}

// The titles of the dialog's frames, in the order they stand.
std::vector<std::string> FrameTitles(JWindow *w) {
  std::vector<std::string> titles;
  // Walks the children in their Z order, which is the order the titles are compared in.
  for (HWND child = GetWindow(w->getWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (JFrame *frame = dynamic_cast<JFrame *>(WindowFromHandle(child))) titles.push_back(Narrow(frame->getTitle()));
    JWindow *inner = WindowFromHandle(child);
    // Descends only into windows the toolkit knows; a frame's own title comes before those nested
    // in it.
    if (inner)
      for (std::string const &t : FrameTitles(inner)) titles.push_back(t);
  }
  return titles;
}

class Host : public JMainWin {
public:
  Host() : JMainWin(L"Acquisition") {}
};

class RpcConfigGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    // The table must be on disk before a dialog opens. Of each row the tests look for the speed,
    // the volts and the IR compensation: 1800, 8.5 and 30 for MX-20.
    fixture::MotorTable({{L"MX-20", 1.0, 1800, 30, 2.0, 8.5, L"big"}, {L"MX-5", 0.5, 600, 12, 1.0, 4.5, L"small"}})
        .saveTo(project.place(L"tables\\motor.tbl"));
    RpcOpt = RpcMotorOptions();
    // Only the second probe differs from the defaults, which shows that each frame reads its own
    // entry.
    RpcOpt[1].maxRpm = 450.0;
    RpcOpt[1].irComp = 3;
    JArgList list = WindowArgs(10, 10, 200, 60);
    owner = new Host;
    owner->init(nullptr, &list);
    button = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"RPC CONFIG");
    // The dialog opens only for a set button, as the last test shows.
    button->setState(true, false, false);
  }
  void TearDown() override {
    // RpcOpt and MotorLst are globals that outlive the fixture, so both are put back before the
    // next test.
    RpcOpt = RpcMotorOptions();
    MotorLst.clear();
    delete owner;
    PumpPending();
  }
  // A file that was never stored reads as empty, which the Cancel test relies on.
  std::vector<uint8_t> storedFile() { return ReadFileBytes(project.file(L"config\\test\\rpcmotor.opt")); }

  // Declared first, so the project is there before the other members and goes after them.
  fixture::InProject project;
  BoxRecorder boxes;
  Host *owner = nullptr;
  JToggleButton *button = nullptr;
};
} // namespace

TEST_F(RpcConfigGui, AMotorFromTheTableLocksItsValuesAndOkStores) {
  ProbeShown opened, chosen, unchosen;
  std::vector<std::string> titles;
  TickSteps steps({[&] {
                     RpcConfigDlg *d = OpenDialog<RpcConfigDlg>(L"RPC Motor Config");
                     if (!d) return false;
                     titles = FrameTitles(d);
                     opened = Shown(d, 1);
                     // Only posts the choice; the next step waits until it has reached the
                     // dialog's copy.
                     PostChoice(d->getControls(1).motorType, 0); // the table's first motor
                     return true;
                   },
                   [&] {
                     RpcConfigDlg *d = OpenDialog<RpcConfigDlg>(L"RPC Motor Config");
                     // The copy holds the edits until OK, so a type in it means the table's values
                     // have arrived and can be captured.
                     if (d->getCopy()[1].motorType.isNull()) return false;
                     chosen = Shown(d, 1);
                     SaveWindowBmp(d->getWindow(), L"rpc_motor_config");
                     d->getControls(1).calFactor->arrowHandler(1, false); // 1.010
                     d->getControls(0).maxVolts->arrowHandler(-1, false); // 6.9 V
                     // The table's two motors are entries 0 and 1, so 2 is the empty entry after
                     // them.
                     PostChoice(d->getControls(1).motorType, 2);            // none
                     return true;
                   },
                   [&] {
                     RpcConfigDlg *d = OpenDialog<RpcConfigDlg>(L"RPC Motor Config");
                     if (d->getCopy()[1].motorType.notNull()) return false;
                     // Captured before the arrow below changes the speed, so it still shows 1800.
                     unchosen = Shown(d, 1);
                     d->getControls(1).maxRpm->arrowHandler(1, false); // 1810 RPM, by hand now
                     PostClick(d->getOkButton());
                     return true;
                   }});
  EXPECT_TRUE(EditRpcMotorConfig(owner, button, 2));
  EXPECT_TRUE(steps.done());
  // The count passed in, 2, decides how many frames there are.
  EXPECT_EQ(titles, (std::vector<std::string>{"PROBE 1", "PROBE 2"}));

  EXPECT_EQ(opened.type, "");
  EXPECT_EQ(opened.rpm, "450");
  EXPECT_EQ(opened.volts, "7.0");
  EXPECT_EQ(opened.factor, "1.000");
  EXPECT_EQ(opened.ir, "3");
  EXPECT_TRUE(opened.rpmEnabled && opened.voltsEnabled && opened.factorEnabled && opened.irEnabled);

  EXPECT_EQ(chosen.type, "MX-20");
  EXPECT_EQ(chosen.rpm, "1800");
  EXPECT_EQ(chosen.volts, "8.5");
  EXPECT_EQ(chosen.ir, "30");
  EXPECT_FALSE(chosen.rpmEnabled || chosen.voltsEnabled || chosen.irEnabled);
  // The calibration factor does not come from the motor table, so it stays open to editing.
  EXPECT_TRUE(chosen.factorEnabled);

  EXPECT_EQ(unchosen.type, "");
  EXPECT_EQ(unchosen.rpm, "1800"); // the values last copied
  EXPECT_TRUE(unchosen.rpmEnabled && unchosen.voltsEnabled && unchosen.irEnabled);

  // All four probes are stored though only two were shown; the last two keep their defaults.
  std::vector<fixture::RpcMotor> expected(4);
  // The stepped volts and factor are taken from RpcOpt because repeated decimal steps need not
  // equal 6.9 or 1.01 exactly. The byte comparison needs the exact doubles, and the EXPECT_NEAR
  // lines check their size.
  expected[0].maxVolts = RpcOpt[0].maxVolts;
  expected[1] = {L"", 1810.0, 8.5, RpcOpt[1].calFactor, 30};
  EXPECT_NEAR(RpcOpt[0].maxVolts, 6.9, 1e-9);
  EXPECT_NEAR(RpcOpt[1].calFactor, 1.01, 1e-9);
  EXPECT_EQ(HexDump(storedFile()), HexDump(fixture::RpcMotorFile(expected).get()));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(RpcConfigGui, CancelChangesNothing) {
  TickSteps steps({[&] {
                     RpcConfigDlg *d = OpenDialog<RpcConfigDlg>(L"RPC Motor Config");
                     if (!d) return false;
                     PostChoice(d->getControls(0).motorType, 1);
                     return true;
                   },
                   [&] {
                     RpcConfigDlg *d = OpenDialog<RpcConfigDlg>(L"RPC Motor Config");
                     // Cancelling before the choice arrived would prove nothing, so this waits
                     // until the copy has changed.
                     if (d->getCopy()[0].motorType.isNull()) return false;
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  EXPECT_FALSE(EditRpcMotorConfig(owner, button, 4));
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(RpcOpt[0].motorType.isNull());
  // Still the default 300; the chosen MX-5 would have made it 600.
  EXPECT_EQ(RpcOpt[0].maxRpm, 300.0);
  EXPECT_TRUE(storedFile().empty());
}

TEST_F(RpcConfigGui, AnUnsetButtonOpensNothing) {
  button->setState(false, false, false);
  EXPECT_FALSE(EditRpcMotorConfig(owner, button, 4));
  EXPECT_TRUE(FindWindowW(nullptr, L"RPC Motor Config") == nullptr);
}
