// Ground of the acquisition panel's window tests: the simulated devices of
// the run tree, a main window holding a panel of up to four probes, the
// program around it watched through AcqShell (message lines, title bar and
// tester menus, disk sizes injected), and an open cal for every data set.
#pragma once
#include "../../datamodel/tests/basistest.h"
#include <basislib/acqpanel.h>
#include <basislib/acqshell.h>
#include <basislib/testoptions.h>
#include <gtest/gtest.h>
#include <simpusher/simpusher.h>
#include <simtester/simtester.h>
#include <tavik/jarglist.h>
#include <tavik/jmainwin.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <vector>

// What the panel asked of the program around it.
struct ShellLog {
  struct Line {
    int line;
    int code;
    std::string text;
    COLORREF fg, bg;
  };
  std::vector<Line> lines;
  std::vector<bool> titleBar, menus;
  unsigned long long freeBytes = 100000ull * 1024000ull;
  unsigned long long calBytes = 0;

  static ShellLog *current;
  bool saw(std::string const &text) const {
    for (Line const &l : lines)
      if (l.text == text) return true;
    return false;
  }
};

class TestPanel : public AcqPanel {
public:
  std::function<void(int)> onBlock;
  std::vector<std::string> calls;

  TestPanel(JWindow *parent, JArgList *args, int probes) {
    num_probes = probes;
    init(parent, args);
  }
  void dataProcessedHandler(int probe) override {
    if (onBlock) onBlock(probe);
  }
  void showAcqState(int probe, bool on) override { note("acq", probe, on); }
  void showOnoffState(int probe, bool on) override { note("onoff", probe, on); }
  void fileOpenHandler(int probe) override { note("open", probe, true); }
  void fileCloseHandler(int probe) override { note("close", probe, true); }
  void stopAcqHandler(int probe) override { note("stopped", probe, true); }

private:
  void note(char const *what, int probe, bool on) {
    calls.push_back(std::string(what) + " " + std::to_string(probe) + (on ? " on" : " off"));
  }
};

class AcqMain : public JMainWin {
public:
  AcqMain() : JMainWin(L"Acquisition") {}
};

class AcqPanelWindow : public ::testing::Test {
protected:
  static int const CAL_BASE = 60; // cals of the tests, beside the demo project's
  WithDataSets dataSets;
  ShellLog shell;
  AcqShellServices savedShell = AcqShell;
  // One main window for all tests of a program: destroying a top-level
  // window takes long under Wine, its children do not.
  static JMainWin *main;
  TestPanel *panel = nullptr;
  std::vector<JWindow *> extras; // other windows of a test, destroyed with its panel

  static void SetUpTestSuite() {
    TesterType::LoadDLL();
    PusherType::LoadDLL();
    RegisterToolkitClasses();
    JArgList list = WindowArgs(30, 30, 420, 160, true);
    main = new AcqMain;
    main->init(nullptr, &list);
    main->show(true);
  }
  static void TearDownTestSuite() {
    delete main;
    main = nullptr;
  }

  void SetUp() override {
    ShellLog::current = &shell;
    AcqShell.enableTitleBar = [](bool on) { ShellLog::current->titleBar.push_back(on); };
    AcqShell.enableTesterMenus = [](bool on) { ShellLog::current->menus.push_back(on); };
    AcqShell.showMessage = [](int line, ERRCODE code, JString const &text, COLORREF fg, COLORREF bg) {
      ShellLog::current->lines.push_back({line, code.number, Narrow(text), fg, bg});
    };
    AcqShell.freeDiskSpace = [](JString const &) { return ShellLog::current->freeBytes; };
    AcqShell.calSize = [](Cal const &) { return ShellLog::current->calBytes; };
  }
  void TearDown() override {
    for (JWindow *w : extras) delete w;
    delete panel; // its testers and pushers with it
    panel = nullptr;
    AcqShell = savedShell;
    for (int p = 0; p < NUM_DSET; ++p) simtester::Command()(p, "config", 1);
    PumpPending();
  }

  // A panel of n probes on the simulated devices at the rate; with `configured`
  // every tester announces its configuration and the test waits for all of them.
  void makePanel(int probes, int rate, bool configured = true) {
    for (int p = 0; p < probes; ++p) {
      simtester::Command()(p, "rate", rate);
      simtester::Command()(p, "config", configured ? 1 : 0);
    }
    JArgList args;
    args.add(WA_TESTER_TYPE, L"SIMULATED");
    args.add(WA_PUSHER_TYPE, L"SIMULATED PUSHER");
    args.add(WA_RPC_SOURCE, 1);
    panel = new TestPanel(main->mainForm(), &args, probes);
    main->mainForm()->attachForm(panel, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    if (configured) {
      ASSERT_TRUE(PumpUntil([&] {
        for (int p = 0; p < probes; ++p)
          if (!panel->config_set[p]) return false;
        return true;
      }));
    }
    // The options of these tests, set after the panel loaded the project's.
    TestOpt.tubeMustExist = false;
    TestOpt.minFreeDisk = 10;
    TestOpt.maxCalSize = 0;
    TestOpt.refreshInterval = 0;
    TestOpt.autoBalance = false;
  }

  void openCal(int probe, int calNum) {
    TolvaranHeader h;
    h.cal_num = static_cast<uint32_t>(calNum);
    h.leg = 1;
    Dset[probe]->cal.create(Dset[probe]->data_dir, h);
  }

  void runFor(unsigned ms) {
    DWORD end = GetTickCount() + ms;
    PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, ms + 2000);
  }
};

inline ShellLog *ShellLog::current = nullptr;
inline JMainWin *AcqPanelWindow::main = nullptr;
