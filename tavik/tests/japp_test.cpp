// Library start-up (BOOT_DIR, TOLVARAN_DIR, the values read at load), the
// application object and the entry point that programs take from the toolkit.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Changes only A to Z, byte by byte, so the other bytes of a narrowed path stay as they are. The
// expected folders are written in lower case, and the temporary path needs the same form before
// they are joined to it.
std::string Lower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "name=value" lines of a helper's report.
std::map<std::string, std::string> ReadReport(std::wstring const &path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path.c_str());
  std::string line;
  while (std::getline(in, line)) {
    // The split is at the first '=', so "a=b=c" gives "a" and "b=c". A line without one is
    // skipped, and a repeated name keeps its last value. A report that could not be opened gives
    // an empty map, whose lookups yield empty texts.
    size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return values;
}

TEST(LibraryFolders, FollowTheLibrarysPath) {
  struct Case {
    wchar_t const *path;
    char const *boot;
    char const *tolvaran; // null: not set
  };
  // Boot is the library's folder in lower case. The second folder is what stands before the first
  // component that is exactly bin, in capitals or not: C:\A\bin\B\bin gives c:\a. Names that
  // merely contain bin, such as cabin and binary, do not count.
  Case const cases[] = {
      {L"D:\\X\\Bin\\tavik.dll", "d:\\x\\bin", "d:\\x"},
      {L"D:\\X\\tavik.dll", "d:\\x", nullptr},
      {L"C:\\Prog\\Sys\\BIN\\tavik.dll", "c:\\prog\\sys\\bin", "c:\\prog\\sys"},
      {L"C:\\A\\bin\\B\\bin\\tavik.dll", "c:\\a\\bin\\b\\bin", "c:\\a"},
      {L"C:\\bin\\tavik.dll", "c:\\bin", "c:"},
      {L"C:\\tavik.dll", "c:", nullptr},
      {L"C:\\cabin\\binary\\tavik.dll", "c:\\cabin\\binary", nullptr},
      {L"\\\\Server\\Share\\Bin\\tavik.dll", "\\\\server\\share\\bin", "\\\\server\\share"},
  };
  for (auto const &c : cases) {
    JString boot, tolvaran;
    bool hasTolvaran = LibraryFolders(c.path, boot, tolvaran);
    EXPECT_EQ(Narrow(static_cast<wchar_t *>(boot)), c.boot) << Narrow(c.path);
    EXPECT_EQ(hasTolvaran, c.tolvaran != nullptr) << Narrow(c.path);
    // A null expectation must not reach the comparison, which would read it as a text.
    if (c.tolvaran) {
      EXPECT_EQ(Narrow(static_cast<wchar_t *>(tolvaran)), c.tolvaran) << Narrow(c.path);
    }
  }
}

// The library copied with its run time into <temp>\<folder> and loaded there.
std::map<std::string, std::string> LoadCopyIn(TempDir const &temp, std::wstring const &folder) {
  std::wstring dir = temp.path();
  size_t start = 0;
  // CreateDirectoryW makes one level at a time, so the path grows by one component a round: X\Bin
  // creates X, then X\Bin. The call fails harmlessly for a level that already exists.
  while (start <= folder.size()) {
    size_t slash = folder.find(L'\\', start);
    dir += L"\\" + folder.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
    CreateDirectoryW(dir.c_str(), nullptr);
    if (slash == std::wstring::npos) break;
    start = slash + 1;
  }
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((TreeDir() + L"\\bin\\*.dll").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name(found.cFileName);
      // rfind with position 0 is a prefix test, so the run-time libraries match whatever suffix
      // their file names carry.
      bool wanted = name == L"tavik.dll" || name.rfind(L"libstdc++", 0) == 0 || name.rfind(L"libgcc", 0) == 0 ||
                    name.rfind(L"libwinpthread", 0) == 0;
      if (wanted) CopyFileW((TreeDir() + L"\\bin\\" + name).c_str(), (dir + L"\\" + name).c_str(), FALSE);
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  std::wstring report = temp.file(L"report.txt");
  ProgramResult run = RunProgram(Quoted(TestBinDir() + L"\\bootdir_probe.exe") + L" " +
                                 Quoted(dir + L"\\tavik.dll") + L" " + Quoted(report));
  // EXPECT rather than ASSERT, because the fatal form returns without a value and does not compile
  // in a function that returns a map.
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
  return ReadReport(report);
}

TEST(LibraryStartUp, SetsBootAndTolvaranDirFromWhereItIsLoaded) {
  TempDir temp;
  std::string base = Lower(Narrow(temp.path()));
  // A bin folder in the temporary path itself would be the first one found, and TOLVARAN_DIR would
  // then end there instead of below base.
  ASSERT_EQ(base.find("\\bin\\"), std::string::npos) << "the build folder must not lie below a bin folder";
  struct Case {
    wchar_t const *folder;
    char const *boot;
    char const *tolvaran;
  };
  Case const cases[] = {
      {L"X\\Bin", "\\x\\bin", "\\x"},
      {L"Y", "\\y", nullptr},
      {L"A\\bin\\B\\BIN", "\\a\\bin\\b\\bin", "\\a"},
  };
  for (auto const &c : cases) {
    auto report = LoadCopyIn(temp, c.folder);
    EXPECT_EQ(report["loaded"], "1") << Narrow(c.folder);
    EXPECT_EQ(report["BOOT_DIR"], base + c.boot) << Narrow(c.folder);
    EXPECT_EQ(report["TOLVARAN_DIR"], c.tolvaran ? base + c.tolvaran : "(unset)") << Narrow(c.folder);
  }
}

// The variables were filled when the library was loaded and are compared here with a fresh query.
// Two are derived: the caption height leaves out one border, so 23 and 1 would give 22, and the
// menu height is one more than the metric.
TEST(LibraryStartUp, ReadsSystemValuesAtLoad) {
  EXPECT_EQ(BUTTON_FACE_COLOR, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(BUTTON_TEXT_COLOR, GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(BORDER_COLOR, GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(BORDER_WIDTH, GetSystemMetrics(SM_CXBORDER));
  EXPECT_EQ(FRAME_WIDTH, GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(CAPTION_HEIGHT, GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER));
  EXPECT_EQ(MENU_HEIGHT, GetSystemMetrics(SM_CYMENU) + 1);
  EXPECT_EQ(SHADOW_WIDTH, GetSystemMetrics(SM_CXEDGE));
  struct Cursor {
    HCURSOR value;
    wchar_t const *id;
  };
  Cursor const cursors[] = {
      {APPSTARTING_CURSOR, IDC_APPSTARTING}, {ARROW_CURSOR, IDC_ARROW},       {CROSS_CURSOR, IDC_CROSS},
      {HELP_CURSOR, IDC_HELP},               {IBEAM_CURSOR, IDC_IBEAM},       {NO_CURSOR, IDC_NO},
      {SIZEALL_CURSOR, IDC_SIZEALL},         {SIZENESW_CURSOR, IDC_SIZENESW}, {SIZENS_CURSOR, IDC_SIZENS},
      {SIZEWE_CURSOR, IDC_SIZEWE},           {SIZENWSE_CURSOR, IDC_SIZENWSE}, {UPARROW_CURSOR, IDC_UPARROW},
      {WAIT_CURSOR, IDC_WAIT},
  };
  for (auto const &c : cursors) {
    EXPECT_NE(c.value, nullptr);
    // With a null instance LoadCursorW returns the shared system cursor, so loading it again gives
    // the same handle.
    EXPECT_EQ(c.value, LoadCursorW(nullptr, c.id));
  }
  EXPECT_EQ(DEFAULT_VAR_FONT, GetStockObject(ANSI_VAR_FONT));
  EXPECT_EQ(DEFAULT_FIXED_FONT, GetStockObject(ANSI_FIXED_FONT));
  EXPECT_NE(hInstTavik, nullptr);
  EXPECT_NE(GetProcAddress(hInstTavik, "WinMain"), nullptr);
}

TEST(WinMain, RunsInitMainAndTheLoopAndEndsWithTheExitCode) {
  TempDir temp;
  std::wstring report = temp.file(L"winmain.txt");
  std::wstring program = Quoted(TestBinDir() + L"\\winmain_app.exe");
  // The report path stays unquoted because the reported command line is compared below with this
  // very text. The 7 is the exit code asked for.
  ProgramResult run = RunProgram(program + L" " + report + L" 7");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 7u);
  auto values = ReadReport(report);
  EXPECT_EQ(values["command line"], Narrow(report) + " 7");
  EXPECT_EQ(values["instance is program"], "1");
  EXPECT_EQ(values["app is this"], "1");
  EXPECT_EQ(values["class hInst is program"], "1");
  EXPECT_EQ(values["Tavik Window style"], "11 atom=1");
  EXPECT_EQ(values["Tavik Popup style"], "2056 atom=1");
  EXPECT_EQ(values["extra bytes"], std::to_string(sizeof(void *)));

  // Without setExitCode the program ends with 0.
  run = RunProgram(program + L" " + report);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0u);
}

class SampleApp : public JAppClass {
public:
  JString getAppName() override { return JString(L"Quellaform"); }
  JMainWin *mainWindowField() const { return mainWin; }
  char *commandLineField() const { return commandLine; }
};

// The test process has no application object of its own; each test that makes
// one puts that state back.
class AppObject : public ::testing::Test {
protected:
  // The destructor of an application object leaves App as it is, and a test's local objects are
  // gone when this runs. Without the reset the next test would start with a pointer to a dead
  // object.
  void TearDown() override { App = nullptr; }
};

TEST_F(AppObject, ConstructorSetsAppAndDestructorLeavesIt) {
  char line[] = "a b";
  auto *app = new SampleApp;
  EXPECT_EQ(App, app);
  EXPECT_EQ(app->getExitCode(), 0u);
  EXPECT_EQ(app->getMainWindow(), nullptr);
  app->init(GetModuleHandleW(nullptr), nullptr, line, SW_SHOWMAXIMIZED);
  EXPECT_EQ(app->instance(), GetModuleHandleW(nullptr));
  EXPECT_EQ(app->prevInst(), nullptr);
  EXPECT_EQ(app->getShowCommand(), SW_SHOWMAXIMIZED);
  // EXPECT_EQ on two char pointers compares addresses, not texts: init keeps the caller's buffer,
  // so the buffer must outlive the use of the command line.
  EXPECT_EQ(app->commandLineField(), line);
  app->setExitCode(42);
  EXPECT_EQ(app->getExitCode(), 42u);
  delete app;
  EXPECT_EQ(App, app); // the destructor does not reset App
  App = nullptr;

  SampleApp first, second;
  EXPECT_EQ(App, &second); // the last one constructed wins
}

TEST_F(AppObject, ForwardersDoNothingWithoutAnApplicationObject) {
  App = nullptr;
  BoxRecorder boxes;
  App->err_printf(ERRCODE(1, 1), "e");
  App->err_printf(2, ERRCODE(1, 1), "e");
  App->warn_printf(ERRCODE(1, 1), "w");
  App->warn_printf(2, ERRCODE(1, 1), "w");
  App->mprintf("m");
  App->mprintf(1, "m");
  App->mprintf(1, 0xFF, 0xFF00, "m");
  App->close();
  EXPECT_FALSE(App->isForegroundWindow());
  EXPECT_EQ(App->getMenu(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

// Neither init nor a window is set up here, so App points to a live object without a main window.
// The calls must still return, with false or null where they give a result, and no message box may
// be counted.
TEST_F(AppObject, ForwardersDoNothingWithoutAMainWindow) {
  SampleApp app;
  BoxRecorder boxes;
  app.err_printf(ERRCODE(1, 1), "e");
  app.warn_printf(ERRCODE(1, 1), "w");
  app.mprintf("m");
  app.close();
  EXPECT_FALSE(app.isForegroundWindow());
  EXPECT_EQ(app.getMenu(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
