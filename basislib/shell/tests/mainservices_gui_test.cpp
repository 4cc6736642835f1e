// The main window's title-bar toggles and menu editors open the library's own
// windows: each toggle stays pressed while its window is open and is released
// when the window closes; the loaders the main window calls at start are set.
#include "../../datamodel/tests/basistest.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/layoutlist.h>
#include <basislib/quelmain.h>
#include <gtest/gtest.h>
#include <tavik/jbutton.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/windowtest.h>
#include <functional>
#include <string>
#include <vector>

// Opens the library's windows through a real QuelMain and checks that each one appears under its
// title and goes away again. The main window and the demo data set are made once and shared by the
// tests, while message boxes are recorded for each test. openAndClose() does the main work: it
// sets up a step that finds and closes the window, and only then calls the opener, because an
// opener may run a message loop of its own and not return until its window has closed.
static TestApplication app("Quellaform");

namespace {

// Visible top-level windows of this thread other than the main window.
std::vector<HWND> OtherWindows() {
  std::vector<HWND> found;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        // The callback captures nothing, so that it can be passed to Windows; the vector reaches
        // it through the LPARAM. Mp may be null, in which case no window is left out.
        if (IsWindowVisible(h) && (!Mp || h != Mp->getWindow())) reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// A visible top-level window of this thread whose title starts with the prefix.
HWND FindTitled(std::wstring const &prefix) {
  struct Search {
    std::wstring prefix;
    HWND found;
  } search{prefix, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        auto *s = reinterpret_cast<Search *>(p);
        wchar_t title[256] = {};
        GetWindowTextW(h, title, 256);
        // Only the first characters, as many as the prefix has, are compared, so a title may go on
        // after it.
        if (IsWindowVisible(h) && std::wstring(title).compare(0, s->prefix.size(), s->prefix) == 0) {
          s->found = h;
          // FALSE ends the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class MainServicesGui : public ::testing::Test {
protected:
  static QuelMain *main;
  BoxRecorder boxes;

  // The order matters: window classes, curve and channel types and data sets are set up before the
  // main window is made, and the demo calibration is opened before its data file is read.
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    DataSet::init();
    JArgList list = WindowArgs(20, 20, 760, 480, true);
    list.add(WA_BUTTON_BAR, true);
    main = MakeQuelMain(L"QuelMain", &list);
    app.setMainWindow(main);
    main->show(true);
    Settle();
    for (int d = 0; d < NUM_DSET; ++d) Dset[d]->name = L"PRI";
    ASSERT_TRUE(OpenDemoCal(*Dset[0]));
    ASSERT_TRUE(Dset[0]->readFile(3, DataSet::READ_NO_HISTORY));
  }
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete main;
    main = nullptr;
    // The layouts are global and are deleted here after the main window; clearing each pointer
    // keeps a deleted one from being used again.
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    PumpPending();
  }

  // Runs open() and, inside whatever loop runs then, waits for the window
  // titled `prefix`, notes the toggle's state while it shows and closes it.
  void openAndClose(std::wstring const &prefix, std::function<void()> const &open, JToggleButton *toggle) {
    HWND seen = nullptr;
    bool pressedWhileOpen = false;
    // Ten seconds, less than the 15 allowed below, so that a window that never comes is reported
    // by the step itself, with the titles of those that opened instead.
    DWORD giveUp = GetTickCount() + 10000;
    TickSteps steps({[&] {
      seen = FindTitled(prefix);
      if (!seen && GetTickCount() < giveUp) return false;
      if (!seen) {
        // Whatever opened instead is closed, so that the test goes on.
        for (HWND other : OtherWindows()) {
          wchar_t title[256] = {};
          GetWindowTextW(other, title, 256);
          ADD_FAILURE() << "instead: \"" << Narrow(title) << "\"";
          PostMessageW(other, WM_CLOSE, 0, 0);
        }
        return true;
      }
      // Read before the close is posted, since closing releases the toggle. Without a toggle this
      // stays false and is not checked.
      pressedWhileOpen = toggle && toggle->getState() != 0;
      PostMessageW(seen, WM_CLOSE, 0, 0);
      return true;
    }});
    open();
    // If open() ran its own loop, the step is already done here; if it returned at once, the step
    // runs while this pumps messages.
    EXPECT_TRUE(PumpUntil([&] { return steps.done(); }, 15000)) << Narrow(prefix.c_str());
    // The question about saving is the only box allowed. The record is then cleared so that the
    // next window starts with none.
    for (auto const &box : boxes.all())
      EXPECT_EQ(box.text, L"Do you wish to save changes?") << Narrow(prefix.c_str()) << ": " << Narrow(box.text);
    boxes.clear();
    // A failure here leaves only this helper, so the caller's loop still goes on to its next
    // window.
    ASSERT_NE(seen, nullptr) << Narrow(prefix.c_str());
    // A window may be destroyed or merely hidden on closing, and either counts as closed.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(seen) || !IsWindowVisible(seen); }, 10000));
    if (toggle) {
      EXPECT_TRUE(pressedWhileOpen) << Narrow(prefix.c_str());
      // The release may come after the window has gone, so it is waited for rather than read once.
      EXPECT_TRUE(PumpUntil([&] { return toggle->getState() == 0; }, 5000)) << Narrow(prefix.c_str());
    }
  }
};
QuelMain *MainServicesGui::main = nullptr;

void PressToggle(JToggleButton *t) {
  // Calling the handler directly bypasses the button, so its pressed state is set by hand first.
  t->setState(1);
  ToggleButtonEvent e(t, true, 0, Event::MOUSE_LEFT);
  Mp->toggleHandler(t, &e);
}

} // namespace

TEST_F(MainServicesGui, LoadersAreSet) {
  EXPECT_NE(MainServices.loadTesterTypes, nullptr);
  EXPECT_NE(MainServices.loadPusherTypes, nullptr);
  EXPECT_NE(MainServices.loadLandmarkOptions, nullptr);
  EXPECT_NE(MainServices.loadReportMacros, nullptr);
  EXPECT_NE(MainServices.acqPanelPacket, nullptr);
}

TEST_F(MainServicesGui, ToggleOpensItsWindowAndIsReleasedWhenItCloses) {
  struct Case {
    JToggleButton *toggle;
    wchar_t const *title;
  } const cases[] = {
      {main->summaryToggle, L"Summary"},   {main->curveToggle, L"Curve"},     {main->autoLocToggle, L"Auto Loc 1"},
      {main->historyToggle, L"History"},   {main->reportToggle, L"Report 1"}, {main->compareToggle, L"Compare"},
  };
  for (auto const &c : cases) {
    ASSERT_NE(c.toggle, nullptr) << Narrow(c.title);
    openAndClose(c.title, [&] { PressToggle(c.toggle); }, c.toggle);
  }
}

TEST_F(MainServicesGui, MenuEditorsOpenTheirDialogs) {
  struct Case {
    int command;
    wchar_t const *title;
  } const cases[] = {
      {CMD_DEFECT_LIST, L"Defect List"}, {CMD_LANDMARKS, L"Landmarks"}, {CMD_REPORT_MACROS, L"Edit Macros"},
  };
  // These dialogs have no toggle, so null is passed and only opening and closing are checked.
  for (auto const &c : cases)
    openAndClose(c.title, [&] { main->menuHandler(c.command, 0); }, nullptr);
}
