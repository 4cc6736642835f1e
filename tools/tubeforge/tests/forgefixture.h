// The ground of the component builder's window tests: its main window on the
// test's copy of the demo project (reloaded from the project's own component
// file before each test), the boxes answered and recorded, the status texts.
#pragma once
#include <tubeforge/tubeforge.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

class ForgeFixture : public ::testing::Test {
protected:
  // The demo project's component as the test program found it.
  static std::vector<uint8_t> const &demoModel() {
    static std::vector<uint8_t> bytes = ReadFileBytes(DEFAULT_COMP_FILE);
    return bytes;
  }

  void SetUp() override {
    RegisterToolkitClasses();
    ASSERT_FALSE(demoModel().empty());
    ASSERT_TRUE(WriteFileBytes(DEFAULT_COMP_FILE, demoModel()));
    ASSERT_TRUE(SG.load(JString(DEFAULT_COMP_FILE), true));
    if (App) App->setExitCode(0);
    forge = make();
  }

  void TearDown() override {
    closeForge();
    if (App) App->setExitCode(0);
  }

  static TubeForge *make() {
    JArgList list = WindowArgs(20, 20, 760, 560, true);
    list.add(WA_BUTTON_BAR, true);
    TubeForge *f = MakeTubeForge(L"TubeForge", &list);
    static_cast<TestApplication *>(App)->setMainWindow(f);
    f->configureAll(false);
    f->show(true);
    Settle();
    return f;
  }

  void closeForge() {
    static_cast<TestApplication *>(App)->setMainWindow(nullptr);
    if (forge && WindowFromHandle(forgeHandle()) == forge) delete forge;
    forge = nullptr;
    PumpPending();
  }

  HWND forgeHandle() const { return handle ? handle : (forge ? forge->getWindow() : nullptr); }
  // The close handler may delete the window: true when it did.
  bool closeAsks() {
    handle = forge->getWindow();
    forge->closeHandler();
    PumpPending();
    bool closed = WindowFromHandle(handle) != forge;
    if (closed) {
      forge = nullptr;
      // The main window's end asks the loop to quit; no loop of the tests may take that.
      MSG quit;
      while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
      }
    }
    handle = nullptr;
    return closed;
  }

  std::string field(int index) { return Narrow(forge->getMessageWin()->field(index)->getText()); }
  std::string status() { return field(0); }
  std::string undoText() {
    wchar_t text[256] = {};
    GetMenuStringW(forge->getMenu(), CMD_UNDO, text, 256, MF_BYCOMMAND);
    return Narrow(text);
  }
  bool undoGreyed() { return (GetMenuState(forge->getMenu(), CMD_UNDO, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  // The map pixel of a tube's centre.
  JPOINT pixelOf(int row, int col, int sec = 0) {
    Tube const &t = SG[SG.findTube(row, col, sec)];
    return JPOINT(forge->getMap()->X_to_x(t.center.x), forge->getMap()->Y_to_y(t.center.y));
  }

  BoxRecorder boxes;
  TubeForge *forge = nullptr;
  HWND handle = nullptr;
};
