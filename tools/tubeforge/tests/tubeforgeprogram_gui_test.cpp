// The component builder as a program of the suite: tubeforge.exe started by
// the analysis program's main window on this test's copy of the demo project
// and waited for (an edit saved: exit code 1 and the component loaded again;
// no edit, or an export alone: 0), and on a component file by itself, where
// closing a changed model saves it after the question. The program is driven
// from here with its menu commands, as a user's choices reach it.
#include <component/steamgen.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/layoutlist.h>
#include <basislib/openproject.h>
#include <basislib/project.h>
#include <basislib/quelmain.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/windowtest.h>
#include <thread>

static TestApplication app("Quellaform");

namespace {

// The commands of tubeforge's menu, as its window takes them.
enum ForgeCommand { FORGE_SAVE = 1, FORGE_EXPORT = 5, FORGE_NEW = 8, FORGE_EXIT = 20, FORGE_SET_PERIPH = 22,
                    FORGE_DELETE_TICKS = 227 };

struct Search {
  DWORD pid;
  std::wstring prefix, className;
  HWND found;
};

BOOL CALLBACK Visit(HWND h, LPARAM p) {
  auto *s = reinterpret_cast<Search *>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(h, &owner);
  // Asking a window of this process for its text would wait for this
  // process's own thread, which may be waiting for the program.
  if (owner != s->pid) return TRUE;
  wchar_t title[512] = {}, cls[64] = {};
  GetWindowTextW(h, title, 512);
  GetClassNameW(h, cls, 64);
  bool match = s->className.empty() ? std::wstring(title).compare(0, s->prefix.size(), s->prefix) == 0
                                    : s->className == cls;
  if (owner == s->pid && IsWindowVisible(h) && match) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// A visible window of the process: by the start of its title, or by its class.
HWND WindowOf(DWORD pid, std::wstring const &prefix, std::wstring const &className = L"", DWORD boundMs = 30000) {
  for (DWORD start = GetTickCount(); GetTickCount() - start < boundMs; Sleep(50)) {
    Search s = {pid, prefix, className, nullptr};
    EnumWindows(&Visit, reinterpret_cast<LPARAM>(&s));
    if (s.found) return s.found;
  }
  return nullptr;
}

// Waits for the started tubeforge and gives its main window the commands;
// FILL_DIALOG fills the file dialog that the command before opened, and
// ANSWER_YES presses Yes in the box that it showed (recording its text).
enum { FILL_DIALOG = -1, ANSWER_YES = -2 };

class Driver {
public:
  Driver(std::vector<int> commands, std::wstring file = L"")
      : worker([this, commands, file] {
          DWORD pid = 0;
          HANDLE child = AwaitChild(L"tubeforge.exe", &pid, 60000);
          if (!child) return;
          CloseHandle(child);
          HWND main = WindowOf(pid, L"Component - ");
          if (!main) return;
          started = true;
          for (int command : commands) {
            if (command >= 0) {
              PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(command), 0);
              continue;
            }
            HWND dialog = WindowOf(pid, L"", L"#32770");
            if (!dialog) return;
            Sleep(200);
            if (command == ANSWER_YES) {
              wchar_t title[256] = {};
              GetWindowTextW(dialog, title, 256);
              boxTitle = title;
              PressButton(dialog, IDYES);
            } else {
              SetFileNameField(dialog, file);
              PressButton(dialog, IDOK);
            }
            WaitUntilGone(dialog);
          }
        }) {}
  ~Driver() { join(); }
  void join() {
    if (worker.joinable()) worker.join();
  }
  bool started = false;
  std::wstring boxTitle;

private:
  std::thread worker;
};

class ForgeProgram : public ::testing::Test {
protected:
  static QuelMain *main;
  static void SetUpTestSuite() {
    RegisterToolkitClasses();
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    DataSet::init();
    JArgList list = WindowArgs(20, 20, 700, 400, true);
    list.add(WA_BUTTON_BAR, true);
    main = MakeQuelMain(L"QuelMain", &list);
    app.setMainWindow(main);
    main->show(true);
    Settle();
  }
  static void TearDownTestSuite() {
    app.setMainWindow(nullptr);
    delete main;
    main = nullptr;
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
    PumpPending();
  }
  void SetUp() override {
    static std::vector<uint8_t> demo = ReadFileBytes(DEFAULT_COMP_FILE);
    ASSERT_TRUE(WriteFileBytes(DEFAULT_COMP_FILE, demo));
    ASSERT_TRUE(Proj.loadSteamGen());
  }
  BoxRecorder boxes;
};
QuelMain *ForgeProgram::main = nullptr;

TEST_F(ForgeProgram, AnEditSavedGivesOneAndTheAnalysisProgramLoadsTheComponentAgain) {
  ASSERT_EQ(SG.numTube(), 200);
  {
    Driver driver({FORGE_NEW, FORGE_SAVE, FORGE_EXIT});
    main->menuHandler(CMD_TUBEFORGE, 0);
    driver.join();
    EXPECT_TRUE(driver.started);
  }
  EXPECT_EQ(SG.numTube(), 0); // the model tubeforge saved
  EXPECT_EQ(Narrow(SG.model_name), "default");
  // The exit code itself, through the start the analysis program uses.
  Driver again({FORGE_SET_PERIPH, FORGE_SAVE, FORGE_EXIT});
  EXPECT_EQ(OpenProject(L"tubeforge", Proj.getProjDir(), OPEN_WAIT), 1u);
}

TEST_F(ForgeProgram, NoEditGivesZeroAndNothingIsLoadedAgain) {
  SG.model_name = L"IN MEMORY";
  {
    Driver driver({FORGE_EXIT});
    main->startTubeForge();
  }
  EXPECT_EQ(Narrow(SG.model_name), "IN MEMORY");
  Driver again({FORGE_EXIT});
  EXPECT_EQ(OpenProject(L"tubeforge", Proj.getProjDir(), OPEN_WAIT), 0u);
}

TEST_F(ForgeProgram, AnExportAloneGivesZero) {
  TempDir dir;
  std::wstring file = dir.file(L"exported.cmp");
  Driver driver({FORGE_EXPORT, -1, FORGE_EXIT}, file);
  EXPECT_EQ(OpenProject(L"tubeforge", Proj.getProjDir(), OPEN_WAIT), 0u);
  driver.join();
  SteamGen exported;
  ASSERT_TRUE(exported.load(JString(file.c_str()), true));
  EXPECT_EQ(exported.numTube(), 200);
}

// A component file by itself; closing a changed model asks, and Yes saves it.
TEST_F(ForgeProgram, OnAFileClosingWithYesSavesAndGivesOne) {
  TempDir dir;
  SteamGen model(SG);
  MapTick tick;
  model.map_ticks.add(tick);
  std::wstring file = dir.file(L"model.cmp");
  ASSERT_TRUE(model.store(JString(file.c_str()), false));
  Driver driver({FORGE_DELETE_TICKS, FORGE_EXIT, ANSWER_YES});
  EXPECT_EQ(OpenProject(L"tubeforge", JString(file.c_str()), OPEN_WAIT), 1u);
  driver.join();
  EXPECT_TRUE(driver.started);
  EXPECT_EQ(driver.boxTitle, L"TubeForge");
  SteamGen saved;
  ASSERT_TRUE(saved.load(JString(file.c_str()), true));
  EXPECT_EQ(saved.numTick(), 0);
}

} // namespace
