// The "Set Volts" dialog on real windows: its choices as the option file gives
// them, check boxes that choose one of their group, what OK applies and stores,
// the refusal of values out of range, and Cancel's question.
#include "setvoltsbytes.h"
#include "viewsgui.h"
#include <basislib/setvolts.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>

// Built before the tests run and shared by them; SetUp and TearDown change its main window.
static TestApplication app("Set Volts Test");

namespace {

// Null means the dialog is not up yet, so the steps below return false in that case.
SetVoltsDlg *OpenVolts() { return OpenDialog<SetVoltsDlg>(L"Set Volts"); }

// Replaces the prompt's text as typing over all of it would.
void PostTyped(JPromptBase *prompt, wchar_t const *text) {
  // The focus has to be set first, because the messages go to whatever GetFocus returns. Selecting
  // from 0 to -1 covers the whole text, so the first character replaces it. The messages are
  // posted and take effect only when the dialog's loop handles them, which is why callers check
  // the text in a later step.
  prompt->setFocus();
  PostMessageW(GetFocus(), EM_SETSEL, 0, -1);
  for (wchar_t const *c = text; *c; ++c) PostMessageW(GetFocus(), WM_CHAR, *c, 0);
}

class SetVoltsGui : public ::testing::Test {
protected:
  // The option file lies below this folder. Each test gets a fresh fixture, so a choice stored by
  // one test cannot become the starting choice of another.
  InTempFolder project;
  BoxRecorder boxes;
  ViewsMain *owner = nullptr;
  DataSet *ds = nullptr;

  void SetUp() override {
    RegisterToolkitClasses();
    LoadViewTypes();
    JArgList list;
    list.add(WA_X, 10);
    list.add(WA_Y, 10);
    list.add(WA_CLIENT_WIDTH, 320);
    list.add(WA_CLIENT_HEIGHT, 60);
    list.add(WA_MESSAGE_BOX, true);
    owner = new ViewsMain;
    owner->init(nullptr, &list);
    owner->configureAll(false);
    owner->show(true);
    app.setMainWindow(owner);
    Settle();
    ds = new DataSet(0);
    FillDataSet(*ds, 4, 100, [](int c, int i) { return JPoint<int>(c * i, i); });
    int amplitudes[] = {200, 40, 50, 0}; // coils 1, 2, 1, 2
    for (int c = 0; c < 4; ++c) {
      ds->chans[c].volts_per_unit = 0.5;
      // Channel 3 has amplitude 0 and gets no measurement, which lets the tests tell "Same Volts"
      // from "Same Ratio".
      if (!amplitudes[c]) continue;
      ds->chans[c].meas = Meas(JString(L"Vpp"));
      ds->chans[c].meas.amplitude = amplitudes[c];
    }
  }
  void TearDown() override {
    // The application must let go of the window before it is deleted, or it would keep a dangling
    // pointer. Messages still waiting are handled last, so they do not reach the next test.
    app.setMainWindow(nullptr);
    delete owner;
    delete ds;
    PumpPending();
  }
  std::vector<double> conversions() const {
    std::vector<double> v;
    for (int c = 0; c < ds->numChan(); ++c) v.push_back(ds->chans[c].volts_per_unit);
    return v;
  }
  std::vector<uint8_t> storedFile() { return ReadFileBytes(project.file(L"config\\system\\set_volts.opt")); }
  std::string status() { return Narrow(owner->getMessageWin()->field(0)->getText()); }
};

} // namespace

TEST_F(SetVoltsGui, OpensOnTheDefaultsAndAppliesTheChoicesByOk) {
  bool ratioShown = false, allShown = false, othersOff = true;
  std::string prompt;
  TickSteps steps({[&] {
                     SetVoltsDlg *d = OpenVolts();
                     if (!d) return false;
                     // The states are kept in variables and checked after the dialog has closed.
                     ratioShown = d->getPropagateToggle(SAME_RATIO)->getState();
                     allShown = d->getWhichToggle(ALL_CHANNELS)->getState();
                     othersOff = !d->getPropagateToggle(SAME_VOLTS)->getState() &&
                                 !d->getWhichToggle(THIS_CHANNEL)->getState() && !d->getWhichToggle(THIS_COIL)->getState();
                     prompt = Narrow(d->getVoltsPrompt()->getText());
                     SaveWindowBmp(d->getWindow(), L"set_volts");
                     PostCheck(d->getPropagateToggle(SAME_VOLTS));
                     PostCheck(d->getWhichToggle(THIS_COIL));
                     PostTyped(d->getVoltsPrompt(), L"10");
                     return true;
                   },
                   [&] {
                     SetVoltsDlg *d = OpenVolts();
                     // The posted click on THIS_COIL may not have been handled yet; its state
                     // shows when the group can be checked and OK pressed.
                     if (!d || !d->getWhichToggle(THIS_COIL)->getState()) return false;
                     EXPECT_FALSE(d->getWhichToggle(ALL_CHANNELS)->getState()) << "one of the group";
                     EXPECT_FALSE(d->getPropagateToggle(SAME_RATIO)->getState());
                     PostClick(d->getOkButton());
                     return true;
                   }});
  // The steps are set up before this call because it returns after the dialog has closed, so the
  // results can be checked on the next lines.
  SetVolts(owner, nullptr, ds, &ds->chans[0]);
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(ratioShown);
  EXPECT_TRUE(allShown);
  EXPECT_TRUE(othersOff);
  EXPECT_EQ("4", prompt);
  // 10 V over amplitude 200 gives 0.05 and over 50 gives 0.2. Channels 1 and 3 belong to coil 2
  // and keep 0.5.
  std::vector<double> expected = {0.05, 0.5, 0.2, 0.5}; // "Same Volts" on the channels of coil 1
  EXPECT_EQ(expected, conversions());
  EXPECT_EQ(HexDump(setvoltsbytes::SetVoltsFile({SAME_VOLTS, THIS_COIL, 10.0f}).get()), HexDump(storedFile()));
}

TEST_F(SetVoltsGui, OutOfRangeIsRefusedYetStoredAndZeroResetsEveryChannel) {
  // Runs one whole visit to the dialog: type the text, wait until the prompt shows it, then press
  // OK. Pressing OK in the first step could apply the old text.
  auto enter = [&](wchar_t const *text) {
    TickSteps steps({[&] {
                       SetVoltsDlg *d = OpenVolts();
                       if (!d) return false;
                       PostTyped(d->getVoltsPrompt(), text);
                       return true;
                     },
                     [&] {
                       SetVoltsDlg *d = OpenVolts();
                       if (!d || Narrow(d->getVoltsPrompt()->getText()) != Narrow(text))
                         return false;
                       PostClick(d->getOkButton());
                       return true;
                     }});
    SetVolts(owner, nullptr, ds, &ds->chans[0]);
    EXPECT_TRUE(steps.done()) << Narrow(text);
  };
  enter(L"1000.5");
  EXPECT_EQ("Volts must be greater then 0.001 and less than  1000.0", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1108)"));
  EXPECT_EQ((std::vector<double>{0.5, 0.5, 0.5, 0.5}), conversions());
  // A second options object reads the file itself, so this shows what was stored and not what the
  // dialog remembers. 1000.5 is exact in a float, so plain equality holds.
  SetVoltsOptions stored;
  ASSERT_TRUE(stored.load());
  EXPECT_EQ(1000.5f, stored.volts) << "the value entered is kept";

  std::string shown;
  // The next visit starts from the stored value even though it was refused. Cancel without a
  // change leaves it as it is.
  TickSteps look({[&] {
    SetVoltsDlg *d = OpenVolts();
    if (!d) return false;
    shown = Narrow(d->getVoltsPrompt()->getText());
    PostClick(d->getCancelButton());
    return true;
  }});
  SetVolts(owner, nullptr, ds, &ds->chans[0]);
  EXPECT_EQ("1000.5", shown);

  boxes.clear();
  enter(L"1000");
  EXPECT_EQ(0u, boxes.count()) << "1000 is taken";
  // The upper limit itself is allowed: 1000 V over amplitude 200 gives 5 V per unit.
  EXPECT_DOUBLE_EQ(5.0, ds->chans[0].volts_per_unit);

  enter(L"0");
  // Zero is not treated as out of range. It sets 0.01 on all four channels, including channel 3,
  // which has no measurement.
  EXPECT_EQ((std::vector<double>{0.01, 0.01, 0.01, 0.01}), conversions());
  EXPECT_EQ("(02-1107) Conversion set to .01 on all channels.", status());
}

TEST_F(SetVoltsGui, CancelAfterAChangeAsksAndYesApplies) {
  TickSteps steps({[&] {
                     SetVoltsDlg *d = OpenVolts();
                     if (!d) return false;
                     PostTyped(d->getVoltsPrompt(), L"8");
                     return true;
                   },
                   [&] {
                     SetVoltsDlg *d = OpenVolts();
                     if (!d || Narrow(d->getVoltsPrompt()->getText()) != "8") return false;
                     PostClick(d->getCancelButton()); // answered Cancel: the dialog stays
                     return true;
                   },
                   [&] {
                     // Waits for the first question to be recorded, so the second press of Cancel
                     // meets a dialog that has already been told to stay.
                     if (boxes.count() < 1) return false;
                     SetVoltsDlg *d = OpenVolts();
                     if (!d) return false;
                     PostClick(d->getCancelButton()); // answered Yes: applied as OK does
                     return true;
                   }});
  // The answers are queued before the dialog opens and are used in this order, one for each
  // question.
  boxes.answer(IDCANCEL);
  boxes.answer(IDYES);
  SetVolts(owner, nullptr, ds, &ds->chans[0]);
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(2u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_DOUBLE_EQ(8.0 / 200, ds->chans[0].volts_per_unit);
  // Channel 3 has no amplitude of its own, but the ratio comes from the channel passed in: 8 / 200
  // = 0.04 goes to it as well.
  EXPECT_DOUBLE_EQ(8.0 / 200, ds->chans[3].volts_per_unit) << "same ratio on all channels";

  // Unchanged, Cancel closes without asking and applies nothing.
  boxes.clear();
  TickSteps quiet({[&] {
    SetVoltsDlg *d = OpenVolts();
    if (!d) return false;
    PostClick(d->getCancelButton());
    return true;
  }});
  // Put back to 0.5, so that applying any stored volts again would show as a different value.
  ds->chans[0].volts_per_unit = 0.5;
  SetVolts(owner, nullptr, ds, &ds->chans[0]);
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(0.5, ds->chans[0].volts_per_unit);
}

TEST_F(SetVoltsGui, AnUnsetToggleOpensNothing) {
  // The toggle is passed in its unset state. No steps are set up to close a dialog, so the call
  // has to return by itself.
  JToggleButton *toggle = MakeToggleButton(owner->mainForm(), &empty_arg_list, L"VOLTS");
  SetVolts(owner, toggle, ds, &ds->chans[0]);
  EXPECT_EQ(nullptr, FindWindowW(nullptr, L"Set Volts"));
}
