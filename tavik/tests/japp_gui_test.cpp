// The application object with a real main window: the owner of message boxes,
// the loop's main-window steps and accelerators, closing with the exit code,
// and the tool-tip preference.
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <tavik/jregistry.h>
#include <tavik/jwindow.h>
#include <testsupport/boxes.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

// The tests drive one static application object through init, run and close with small windows
// made here, and read its effects from recorded boxes, the log file and the registry. Messages are
// posted before run is called, since run does not return until the loop ends. As the object
// outlives each test, the fixture detaches the main window and a test that sets an exit code puts
// it back. Which window is active decides much of the behaviour, so the tests assert it before
// they rely on it.
static TestApplication app("Owner Test");

namespace {

UINT const REFRESH_COMMAND = 101;

// A main window with an accelerator table (F5 gives REFRESH_COMMAND).
class MainWindow : public JWindow {
public:
  std::vector<unsigned> commands;
  int configured = 0;
  // Points to a flag of the test that the destructor sets; the flag must outlive the window.
  bool *deleted = nullptr;

  // The object is built in full before init runs, so that the overrides of this class are in force
  // when the native window and its menu are made.
  static MainWindow *make(int x, int y) {
    JArgList list;
    list.add(WA_X, x);
    list.add(WA_Y, y);
    list.add(WA_CLIENT_WIDTH, 200);
    list.add(WA_CLIENT_HEIGHT, 120);
    auto *w = new MainWindow;
    w->init(nullptr, &list);
    return w;
  }
  ~MainWindow() override {
    if (deleted) *deleted = true;
  }
  void makeMenu(HMENU &menu, HACCEL &table) override {
    menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, REFRESH_COMMAND, L"&Refresh");
    // FVIRTKEY makes the entry match the key code of a WM_KEYDOWN, the message the tests post, and
    // not a character.
    ACCEL refresh = {FVIRTKEY, VK_F5, REFRESH_COMMAND};
    table = CreateAcceleratorTableW(&refresh, 1);
  }
  void menuHandler(unsigned id, unsigned) override { commands.push_back(id); }
  void configure(bool) override { ++configured; }
};

JWindow *PlainTop(int x, int y) {
  JArgList list;
  list.add(WA_X, x);
  list.add(WA_Y, y);
  list.add(WA_CLIENT_WIDTH, 160);
  list.add(WA_CLIENT_HEIGHT, 100);
  JWindow *w = MakeWindow(nullptr, &list);
  return w;
}

JWindow *PlainChild(JWindow *parent) {
  JArgList list;
  list.add(WA_X, 10);
  list.add(WA_Y, 10);
  list.add(WA_WIDTH, 50);
  list.add(WA_HEIGHT, 30);
  return MakeWindow(parent, &list);
}

JMainWin *restored;
// JMainWin serves only as a pointer type here. The cast carries a window through the hooks and
// back, and the object is not used as a JMainWin.
JWindow *AsWindow(JMainWin *w) { return reinterpret_cast<JWindow *>(w); }
void RestoreState(JMainWin *w) { restored = w; }

class AppGui : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterToolkitClasses();
    restored = nullptr;
  }
  // The application object lets go of its main window before the windows are deleted, so it is not
  // left with a pointer to a dead one.
  void TearDown() override {
    app.setMainWindow(nullptr);
    for (JWindow *w : windows) delete w;
    Settle();
  }
  // Takes no ownership: a window that outlives its test must also go through keep, while one that
  // deletes itself on closing must not.
  void useAsMainWindow(JWindow *w) {
    app.setMainWindow(w);
    MainWindowHooks hooks = {};
    hooks.asWindow = &AsWindow;
    hooks.restoreState = &RestoreState;
    SetMainWindowHooks(hooks);
  }
  JWindow *keep(JWindow *w) {
    windows.push_back(w);
    return w;
  }
  std::vector<JWindow *> windows;
  BoxRecorder boxes;
};

TEST_F(AppGui, BoxOwnerIsTheGivenWindowsTopLevelWindow) {
  JWindow *a = keep(PlainTop(40, 40));
  JWindow *child = PlainChild(a);
  JWindow *b = keep(PlainTop(300, 40));
  a->show(true);
  b->show(true);
  SetActiveWindow(b->getWindow());
  Settle();
  ASSERT_EQ(GetActiveWindow(), b->getWindow());

  // The other top-level window is the active one, so an owner equal to the first can only come
  // from the child that was passed. The code's two parts appear in the title as 01-0005.
  ErrorBox(child, ERRCODE(1, 5), "child's box");
  EXPECT_EQ(boxes.last().owner, a->getWindow());
  EXPECT_EQ(boxes.last().type, static_cast<unsigned>(MB_TASKMODAL | MB_ICONERROR | MB_OK));
  EXPECT_EQ(boxes.lastTitle(), "Owner Test (01-0005)");

  // No window given: the thread's active window.
  InfoBox("active's box");
  EXPECT_EQ(boxes.last().owner, b->getWindow());
  EXPECT_EQ(boxes.last().type & MB_TOPMOST, 0u);
  // A window without a native window yet counts as none.
  WarnBox(static_cast<JWindow *>(nullptr), ERRCODE(1, 1), "none");
  EXPECT_EQ(boxes.last().owner, b->getWindow());
}

TEST_F(AppGui, BoxOwnerIsTheMainWindowWhenNothingIsActive) {
  JWindow *main = keep(PlainTop(40, 40)); // never shown, so never active
  Settle();
  ASSERT_EQ(GetActiveWindow(), nullptr);
  InfoBox("before");
  EXPECT_EQ(boxes.last().owner, nullptr);
  // A box without an owner is made topmost; once a main window can own it, the flag is gone.
  EXPECT_EQ(boxes.last().type & MB_TOPMOST, static_cast<unsigned>(MB_TOPMOST));

  useAsMainWindow(main);
  InfoBox("after");
  EXPECT_EQ(boxes.last().owner, main->getWindow());
  EXPECT_EQ(boxes.last().type & MB_TOPMOST, 0u);
}

TEST_F(AppGui, RunShowsTheMainWindowAndTranslatesItsAcceleratorsWhileItIsActive) {
  MainWindow *main = MainWindow::make(40, 40);
  keep(main);
  useAsMainWindow(main);
  app.init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
  EXPECT_EQ(app.getMenu(), GetMenu(main->getWindow()));
  EXPECT_NE(app.getMenu(), nullptr);

  PostMessageW(main->getWindow(), WM_KEYDOWN, VK_F5, 0);
  // Windows hands out WM_QUIT only when no posted messages are left, so the key before it is still
  // handled. The 17 comes back as the result of run.
  PostQuitMessage(17);
  EXPECT_EQ(app.run(), 17u);
  EXPECT_TRUE(main->isWindowVisible());
  EXPECT_GE(main->configured, 1);
  EXPECT_EQ(restored, reinterpret_cast<JMainWin *>(main));
  EXPECT_EQ(main->commands, std::vector<unsigned>{REFRESH_COMMAND});

  // While another top-level window is active the key stays a key.
  JWindow *other = keep(PlainTop(300, 40));
  other->show(true);
  SetActiveWindow(other->getWindow());
  Settle();
  ASSERT_EQ(GetActiveWindow(), other->getWindow());
  // The first run left one command in the list, which would hide whether this key gives another.
  main->commands.clear();
  PostMessageW(main->getWindow(), WM_KEYDOWN, VK_F5, 0);
  PostQuitMessage(0);
  app.run();
  EXPECT_TRUE(main->commands.empty());
}

// The object of the main window is gone once it is closed: nothing of the
// application object may reach it afterwards.
TEST_F(AppGui, ClosingTheMainWindowEndsTheLoopWithTheExitCode) {
  // Not passed to keep: closing deletes this window, and TearDown would delete it a second time.
  MainWindow *main = MainWindow::make(40, 40);
  bool deleted = false;
  main->deleted = &deleted;
  useAsMainWindow(main);
  app.init(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
  app.setExitCode(3);
  // Posted, not sent, so that the close is handled inside the loop that run starts.
  PostMessageW(main->getWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(app.run(), 3u);
  EXPECT_TRUE(deleted);

  EXPECT_FALSE(app.isForegroundWindow());
  EXPECT_EQ(app.getMenu(), nullptr);
  app.err_printf(ERRCODE(1, 2), "gone");
  app.mprintf("gone");
  app.close();
  InfoBox("after");
  EXPECT_EQ(boxes.last().owner, GetActiveWindow());
  // The application object is shared, so a later test would otherwise start with exit code 3.
  app.setExitCode(0);
}

TEST_F(AppGui, CloseAndForwardersReachTheMainWindow) {
  MainWindow *main = MainWindow::make(40, 40);
  keep(main);
  useAsMainWindow(main);
  main->show(true);
  SetForegroundWindow(main->getWindow());
  Settle();
  // Windows may refuse to bring a window to the foreground, so the answer is compared with the
  // system's own and not with true.
  EXPECT_EQ(app.isForegroundWindow(), GetForegroundWindow() == main->getWindow());

  LARGE_INTEGER size = {};
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  // The log's size before the two messages marks where to start reading, so older entries cannot
  // satisfy the checks. If the file does not exist yet, the zeroed data gives offset 0.
  GetFileAttributesExW(JDebug::getLogFileName(), GetFileExInfoStandard, &data);
  size.LowPart = data.nFileSizeLow;
  size.HighPart = static_cast<LONG>(data.nFileSizeHigh);
  app.err_printf(ERRCODE(1, 2), "forwarded %d", 7);
  app.warn_printf(ERRCODE(3, 4), "warned");
  // Sharing for writing lets the file be opened even while the log still has it open.
  HANDLE h = CreateFileW(JDebug::getLogFileName(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
  char buffer[512] = {};
  DWORD n = 0;
  ReadFile(h, buffer, sizeof buffer - 1, &n, nullptr);
  CloseHandle(h);
  std::string log(buffer, n);
  EXPECT_NE(log.find("ERROR(01-0002) forwarded 7\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING(03-0004) warned\r\n"), std::string::npos) << log;

  // close takes the user's road: refused while another window is open.
  JWindow *other = keep(PlainTop(300, 40));
  other->show(true);
  Settle();
  app.close();
  Settle();
  EXPECT_TRUE(IsWindow(main->getWindow()));
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Cannot exit while dialogs are open!");
}

// ---- tool-tip preference -----------------------------------------------------

class ToolTipPreference : public AppGui {
protected:
  // The tests change the real preference of the current user, so its value is saved first.
  // hadValue tells a stored 0 from no value at all, which saved alone could not.
  void SetUp() override {
    AppGui::SetUp();
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD size = sizeof saved;
      hadValue = RegQueryValueExW(key, L"Use Tool Tips", nullptr, nullptr, reinterpret_cast<BYTE *>(&saved),
                                  &size) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  }
  void TearDown() override {
    HKEY key;
    // Opens the key or creates it if it is missing. A value that was there is written back, and
    // one that was not is removed.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      if (hadValue)
        RegSetValueExW(key, L"Use Tool Tips", 0, REG_DWORD, reinterpret_cast<BYTE *>(&saved), sizeof saved);
      else
        RegDeleteValueW(key, L"Use Tool Tips");
      RegCloseKey(key);
    }
    AppGui::TearDown();
  }
  static DWORD stored() {
    // If no DWORD can be read, 0xDEAD stays, which matches neither the 0 nor the 1 that the test
    // expects.
    DWORD value = 0xDEAD, size = sizeof value;
    RegGetValueW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, L"Use Tool Tips", RRF_RT_REG_DWORD, nullptr, &value,
                 &size);
    return value;
  }
  bool hadValue = false;
  DWORD saved = 0;
};

TEST_F(ToolTipPreference, StoredInTheRegistryAndReadOnlyWithAnActiveWindow) {
  EXPECT_TRUE(JAppClass::setUseToolTip(1));
  EXPECT_EQ(stored(), 1u);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(JAppClass::getUseToolTip()); // no active window, whatever the registry holds

  JWindow *w = keep(PlainTop(40, 40));
  w->show(true);
  SetActiveWindow(w->getWindow());
  Settle();
  ASSERT_EQ(GetActiveWindow(), w->getWindow());
  EXPECT_TRUE(JAppClass::getUseToolTip());
  // The window is still active here, so the false read below comes from the stored 0.
  EXPECT_TRUE(JAppClass::setUseToolTip(0));
  EXPECT_EQ(stored(), 0u);
  EXPECT_FALSE(JAppClass::getUseToolTip());

  RegDeleteKeyValueW(HKEY_CURRENT_USER, PREFERENCES_SUBKEY, L"Use Tool Tips");
  EXPECT_FALSE(JAppClass::getUseToolTip()); // a missing value reads as false, silently
  EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
