// queladmin.exe itself, installed in an installation folder of the test's own
// (its bin folder holds the program and the toolkit, so that folder is its
// "[TOLVARAN_DIR]"): started by the analysis program's edit command on a
// project, an edit typed and saved ends it with 1 and the caller reads the
// project again, nothing changed ends it with 0; and a new project made with
// the program's own menu and project chooser.
#include "adminfixture.h"
#include <basislib/openproject.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <algorithm>
#include <functional>
#include <thread>

using namespace adminfixture;

namespace {

struct EditSearch {
  std::wstring text;
  HWND found;
};

BOOL CALLBACK FindEdit(HWND hwnd, LPARAM param) {
  auto *s = reinterpret_cast<EditSearch *>(param);
  wchar_t cls[32] = {}, text[512] = {};
  GetClassNameW(hwnd, cls, 32);
  SendMessageW(hwnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  if (_wcsicmp(cls, L"Edit") == 0 && s->text == text) {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A key pressed and released as the keyboard gives it, with Control held when asked.
void Press(WORD key, bool control = false) {
  if (control) KeyDown(VK_CONTROL);
  KeyDown(key);
  KeyUp(key);
  if (control) KeyUp(VK_CONTROL);
}

class CallerMain : public JMainWin {
public:
  CallerMain() : JMainWin(L"Analysis") {}
};

class QuelAdminProgram : public AdminGround {
protected:
  void SetUp() override {
    AdminGround::SetUp();
    for (wchar_t const *file : {L"queladmin.exe", L"tavik.dll"})
      ASSERT_TRUE(CopyFileW((TreeDir() + L"\\bin\\" + file).c_str(), (install + L"\\bin\\" + file).c_str(), FALSE));
  }
  std::wstring program() { return install + L"\\bin\\queladmin.exe"; }
};

// The analysis program's side: its main window with the message area, the project, the edit command.
class EditCaller {
public:
  explicit EditCaller(std::wstring const &project) {
    app(); // as in a program, the application object comes before its windows
    RegisterToolkitClasses();
    JArgList args = WindowArgs(10, 10, 400, 100, true);
    main = new CallerMain;
    main->init(nullptr, &args);
    app().setMainWindow(main);
    main->show(true);
    ok = Proj.loadProject(JString(project.c_str()));
  }
  ~EditCaller() {
    app().setMainWindow(nullptr);
    delete main;
  }
  static TestApplication &app() {
    static TestApplication application("Tolvaran");
    return application;
  }
  std::string status() { return Narrow(main->getMessageWin()->field(0)->getText()); }
  bool ok = false;

private:
  CallerMain *main = nullptr;
};

} // namespace

TEST_F(QuelAdminProgram, AnEditSavedInEditModeEndsWithOneAndTheCallerReloadsTheProject) {
  ScopedEnv dir(L"TOLVARAN_DIR", install);
  EditCaller caller(p1);
  ASSERT_TRUE(caller.ok);
  std::vector<uint8_t> before = ReadFileBytes(p1 + L"\\project.evn");
  std::string caption;
  bool saved = false;
  std::thread user([&] {
    HWND window = AwaitWindowOf(0, L"QuelAdmin EDIT Project: ");
    if (!window) return;
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    caption = Narrow(text);
    EditSearch notes = {L"Demo project made by the build.", nullptr};
    EnumChildWindows(window, &FindEdit, reinterpret_cast<LPARAM>(&notes));
    if (notes.found) {
      RECT r;
      GetWindowRect(notes.found, &r);
      MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
      MouseClick(0);
      DWORD thread = GetWindowThreadProcessId(notes.found, nullptr);
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      for (int waited = 0; waited < 10000; waited += 20) {
        if (GetGUIThreadInfo(thread, &info) && info.hwndFocus == notes.found) break;
        Sleep(20);
      }
      Press(VK_END);
      for (WORD key : {WORD(VK_SPACE), WORD('X')}) Press(key);
      Press('S', true);
      for (int waited = 0; waited < 20000 && !saved; waited += 50) {
        saved = ReadFileBytes(p1 + L"\\project.evn") != before;
        Sleep(50);
      }
    }
    SaveWindowBmp(window, L"queladmin_program_edit");
    PostMessageW(window, WM_CLOSE, 0, 0);
  });
  unsigned long code = EditProject();
  user.join();
  EXPECT_EQ("QuelAdmin EDIT Project: " + Narrow(p1), caption);
  EXPECT_TRUE(saved);
  EXPECT_EQ(1u, code);
  EXPECT_EQ("Project modified.", caller.status());
  EXPECT_EQ("Demo project made by the build. x", Narrow(Proj.notes)); // read again from the file
  EXPECT_TRUE(Exists(install + L"\\config\\queladmin.opt"));           // its installation's options, stored at exit
  EXPECT_FALSE(Exists(p1 + L"\\temp\\queladmin_lock.tmp"));
}

TEST_F(QuelAdminProgram, NothingChangedInEditModeEndsWithZero) {
  ScopedEnv dir(L"TOLVARAN_DIR", install);
  EditCaller caller(p1);
  ASSERT_TRUE(caller.ok);
  std::vector<uint8_t> before = ReadFileBytes(p1 + L"\\project.evn");
  std::thread user([&] {
    HWND window = AwaitWindowOf(0, L"QuelAdmin EDIT Project: ");
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
  });
  unsigned long code = EditProject();
  user.join();
  EXPECT_EQ(0u, code);
  EXPECT_EQ("Project unchanged.", caller.status());
  EXPECT_EQ(before, ReadFileBytes(p1 + L"\\project.evn"));
}

TEST_F(QuelAdminProgram, ANewProjectFromTheMenuAndTheChooser) {
  for (wchar_t const *f : {L"screen_layouts\\layouts.scr", L"display_formats\\display_format.opt",
                           L"defect_lists\\defect_list.def", L"report_macros\\macros.rep"})
    Write(install + L"\\system\\" + f, "default");
  Write(install + L"\\system\\comp\\project.cmp", Read(p1 + L"\\config\\system\\project.cmp"));
  StartedProgram started(Quoted(program()) + L" " + Quoted(p1));
  ASSERT_TRUE(started.started());
  HWND window = AwaitWindowOf(started.id(), L"QuelAdmin  Project: ");
  ASSERT_NE(nullptr, window);
  PostMessageW(window, WM_COMMAND, QA_NEW, 0);
  HWND chooser = AwaitWindowOf(started.id(), L"New Project", L"Tolvaran Project Chooser");
  ASSERT_NE(nullptr, chooser);
  // The chooser starts in the project's folder: up one level, then the new name.
  int parentRow = static_cast<int>(std::count(p1.begin(), p1.end(), L'\\')) - 1;
  HWND list = GetDlgItem(chooser, 101);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(parentRow), 0);
  SendMessageW(chooser, WM_COMMAND, MAKEWPARAM(101, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
  SendMessageW(GetDlgItem(chooser, 103), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"NEWE"));
  PostMessageW(chooser, WM_COMMAND, IDOK, 0);
  std::wstring folder = tmp.file(L"NEWE");
  // The log opens in Notepad when the project is made.
  DWORD notepadId = 0;
  HANDLE notepad = AwaitChildOf(started.id(), L"notepad.exe", &notepadId, 30000);
  ASSERT_NE(nullptr, notepad);
  TerminateProcess(notepad, 0);
  WaitForSingleObject(notepad, 10000);
  CloseHandle(notepad);
  EXPECT_TRUE(Exists(folder + L"\\project.evn"));
  EXPECT_EQ("default", Read(folder + L"\\config\\system\\layouts.scr"));
  EXPECT_TRUE(IsFolder(folder + L"\\tester_configs\\VELD-200"));
  EXPECT_NE(std::string::npos, Read(temp + L"\\project_create.log").find("* Create  : " + Narrow(folder)));
  HWND now = AwaitWindowOf(started.id(), L"QuelAdmin  Project: " + folder);
  ASSERT_NE(nullptr, now);
  PostMessageW(now, WM_CLOSE, 0, 0);
  ProgramResult result = started.wait(30000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(1u, result.exitCode);
}

// The analysis program's own command: tolvaran.exe starts the installed
// queladmin.exe in edit mode on its project and waits for it; the edit typed
// and saved there reaches the project file.
TEST_F(QuelAdminProgram, TheAnalysisProgramStartsItInEditModeAndWaitsForIt) {
  // The installed program keeps its options in the run tree's config folder: put back as it was.
  std::wstring options = TreeDir() + L"\\config\\queladmin.opt";
  bool hadOptions = Exists(options);
  std::vector<uint8_t> savedOptions = hadOptions ? ReadFileBytes(options) : std::vector<uint8_t>();
  std::vector<uint8_t> before = ReadFileBytes(p1 + L"\\project.evn");
  StartedProgram analysis(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(p1),
                          {{L"TEMP", temp}, {L"TMP", temp}});
  ASSERT_TRUE(analysis.started());
  HWND main = AwaitWindowOf(analysis.id(), L"  Project=");
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_COMMAND, 22, 0); // Tools | QuelAdmin ...
  DWORD adminId = 0;
  HANDLE admin = AwaitChildOf(analysis.id(), L"queladmin.exe", &adminId, 30000);
  ASSERT_NE(nullptr, admin);
  HWND window = AwaitWindowOf(adminId, L"QuelAdmin EDIT Project: " + p1);
  ASSERT_NE(nullptr, window);
  PostMessageW(window, WM_COMMAND, QA_SAVE, 0);
  for (int waited = 0; waited < 20000 && ReadFileBytes(p1 + L"\\project.evn") == before; waited += 50) Sleep(50);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(admin, 30000));
  DWORD code = 99;
  GetExitCodeProcess(admin, &code);
  CloseHandle(admin);
  EXPECT_EQ(1u, code); // the project was stored: the analysis program reads it again
  EXPECT_NE(before, ReadFileBytes(p1 + L"\\project.evn"));
  // The analysis program goes on once queladmin has ended.
  main = AwaitWindowOf(analysis.id(), L"  Project=");
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult result = analysis.wait(60000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(0u, result.exitCode);
  if (hadOptions) WriteFileBytes(options, savedOptions);
  else DeleteFileW(options.c_str());
}
