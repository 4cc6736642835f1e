// Ground of the test panel's window tests: a plan of two demo tubes in the
// test's project, test options that let acquisition go, an open cal for data
// set 1, and an acquisition screen on the simulated tester and pusher.
#pragma once
#include "standardfixture.h"
#include <standard/testpanel.h>
#include <basislib/acqshell.h>
#include <basislib/defectlist.h>
#include <basislib/logon.h>
#include <basislib/testoptions.h>
#include <component/steamgen.h>
#include <simtester/simtester.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>

inline std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }
inline std::wstring Text(JLabel *l) { return l ? W(l->getText()) : L"<none>"; }

inline void Click(JWindow *w, int button = 0, bool shift = false) {
  UINT down = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, up = button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP;
  WPARAM keys = (button == 0 ? MK_LBUTTON : MK_RBUTTON) | (shift ? MK_SHIFT : 0);
  BYTE state[256];
  GetKeyboardState(state);
  BYTE saved = state[VK_SHIFT];
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
  SendMessageW(w->getWindow(), down, keys, MAKELPARAM(3, 3));
  SendMessageW(w->getWindow(), up, shift ? MK_SHIFT : 0, MAKELPARAM(3, 3));
  state[VK_SHIFT] = saved;
  SetKeyboardState(state);
}

// Two tubes of the demo model in a plan of the test's project.
inline void WritePlan(wchar_t const *name) {
  CreateDirectoryW(L"plans", nullptr);
  InspPlan plan;
  plan.addEntry(2, 5, 0);
  plan.addEntry(3, 10, 0);
  plan.lookupTube(2, 5, 0); // the plan starts at its first tube
  ASSERT_TRUE(plan.storePlan(JString(name)));
}

inline int StoredDone(wchar_t const *name, int entry) {
  InspPlan plan;
  if (!plan.loadPlan(JString(name), false)) return -1;
  return entry < plan.numEntry() ? plan[entry].done : -1;
}

class TestPanelWindow : public StandardWindow {
protected:
  static int const CAL = 70;
  TestPanel *panel = nullptr;
  BoxRecorder boxes;

  AcqShellServices savedShell = AcqShell;

  static void SetUpTestSuite() {
    TesterType::LoadDLL();
    PusherType::LoadDLL();
    StandardWindow::SetUpTestSuite();
  }

  void SetUp() override {
    // Room on the disk, whatever the machine has.
    AcqShell.freeDiskSpace = [](JString const &) { return 100000ull * 1024000ull; };
    AcqShell.calSize = [](Cal const &) { return 0ull; };
    WritePlan(L"plans\\two.pln");
    TestOpt.load();
    TestOpt.planFileName = L"plans\\two.pln";
    TestOpt.tubeMustExist = true;
    TestOpt.warnIfDone = true;
    TestOpt.calTimeout = 240;
    TestOpt.autoLocate = false;
    TestOpt.autoAnalyze = false;
    TestOpt.autoBalance = false;
    TestOpt.minFreeDisk = 1;
    TestOpt.maxCalSize = 0;
    TestOpt.store();
    simtester::Command()(0, "rate", 2000);
    simtester::Command()(0, "config", 1);
    TolvaranHeader h;
    h.cal_num = CAL;
    h.leg = 1;
    Dset[0]->cal.create(Dset[0]->data_dir, h);
    makeLayout(L"Acquire");
    layout->s.comp[COMP_TEST] = true;
    layout->s.comp[COMP_REPORT] = true;
    layout->s.testerType = L"SIMULATED";
    layout->s.pusherType = L"SIMULATED PUSHER";
    show();
    panel = layout->getTestPanel();
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(PumpUntil([&] { return panel->config_set[0]; }));
    Dset[0]->sendDataSetMsg(DSET_MSG_NEW_CAL);
  }

  void TearDown() override {
    StandardWindow::TearDown(); // the panel with its tester and pusher
    AcqShell = savedShell;
  }

  void acquire(unsigned ms = 400, bool standard = false) {
    Click(panel->acquireToggle(), 0, standard);
    ASSERT_TRUE(panel->acquireToggle()->isSet()) << (boxes.count() ? boxes.lastText() : std::string());
    DWORD end = GetTickCount() + ms;
    PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, ms + 2000);
    Click(panel->acquireToggle());
    EXPECT_FALSE(panel->acquireToggle()->isSet());
  }
};

