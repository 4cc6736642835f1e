/*
 * Starts another program of the installation on a project, then waits for it, hands the project
 * over to it or lets it run alongside. OpenProject builds the command line, fills the start
 * information and creates the process. In a hand-over the log handle, the window placement and the
 * release of the lock all come before the process is created, and the caller closes afterwards.
 * EditProject is the waiting case: it takes a nonzero exit code as the sign that the project
 * changed.
 */
#include <basislib/openproject.h>
#include <basislib/project.h>
#include <tavik/japp.h>
#include <tavik/jdebug.h>
#include <tavik/jmacro.h>
#include <tavik/jmainwin.h>
#include <cstdlib>

namespace {

ERRCODE const CHILD_NOT_STARTED(2, 1201);

bool IsInputMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
         (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

// Runs the caller's own messages while it waits, but drops its input: its
// windows repaint and its timers run, clicks and keys are lost.
void PumpWithoutInput() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (IsInputMessage(msg.message)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Waits in slices of 50 ms and pumps after each one that times out. Any other wait result, a
// failed wait included, ends the loop.
unsigned long WaitForChild(HANDLE process) {
  while (WaitForSingleObject(process, 50) == WAIT_TIMEOUT) PumpWithoutInput();
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  return code;
}

// The drive and folder of the path, as the system's splitter gives them.
JString FolderOf(JString const &path) {
  wchar_t drive[_MAX_DRIVE], dir[_MAX_DIR];
  _wsplitpath(path, drive, dir, nullptr, nullptr);
  JString folder(drive);
  folder += dir;
  return folder;
}

// The caller's main window placement goes to the child.
void TakePlacement(STARTUPINFOW &start) {
  JMainWin *main = App ? App->getMainWindow() : nullptr;
  HWND hwnd = main ? main->getWindow() : nullptr;
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  if (!hwnd || !GetWindowPlacement(hwnd, &placement)) return;
  start.wShowWindow = static_cast<WORD>(placement.showCmd);
  if (placement.showCmd == SW_SHOWMAXIMIZED) return;
  RECT r;
  if (!GetWindowRect(hwnd, &r)) return;
  // Windows applies this position and size only where the child creates its window with
  // CW_USEDEFAULT. A maximized caller has returned above and passes on just its show state.
  start.dwFlags |= STARTF_USEPOSITION | STARTF_USESIZE;
  start.dwX = static_cast<DWORD>(r.left);
  start.dwY = static_cast<DWORD>(r.top);
  start.dwXSize = static_cast<DWORD>(r.right - r.left);
  start.dwYSize = static_cast<DWORD>(r.bottom - r.top);
}

} // namespace

JString OpenProjectCommandLine(wchar_t const *program, JString const &projectPath, JString const &options) {
  JString line;
  // For queladmin, C:\P1\project.evn and /E the line is "[TOLVARAN_DIR]\bin\queladmin.exe"
  // "C:\P1\project.evn" /E before the macros are replaced. The options stay unquoted so that they
  // can hold several arguments.
  line.set("\"[TOLVARAN_DIR]\\bin\\%U.exe\" \"%S\" %S", program, &projectPath, &options);
  return ReplaceMacros(line);
}

unsigned long OpenProject(wchar_t const *program, JString const &projectPath, JString const &options, int flags) {
  if (projectPath.isNull()) return 0;
  JString line = OpenProjectCommandLine(program, projectPath, options);
  bool handOver = (flags & OPEN_HAND_OVER) != 0;
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESHOWWINDOW;
  start.wShowWindow = (flags & OPEN_NORMAL_SIZE) ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED;
  if (handOver) {
    wchar_t handle[32];
    // The child receives the handle as a decimal number, which means something there only if the
    // handle is inheritable; CreateProcessW below runs with inheritance on.
    swprintf(handle, 32, L"%lu", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(JDebug::getHandle())));
    SetEnvironmentVariableW(L"TOLVARAN_LOGFILE", handle);
    TakePlacement(start);
    // The child finds the project free: the caller has stored its state and lets its lock go.
    Proj.closeLockFile();
  }
  // An empty folder becomes null in the call below, and the child then starts in the caller's
  // current folder.
  JString folder = FolderOf(projectPath);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(nullptr, line, nullptr, nullptr, TRUE, 0, nullptr, folder.notNull() ? static_cast<wchar_t const *>(folder) : nullptr, &start,
                      &info)) {
    if (handOver) {
      // The caller stays: it says so and takes its project back.
      ErrorBox(CHILD_NOT_STARTED, "Could not start\n%S", &line);
      Proj.createLockFile();
    }
    return 0;
  }
  unsigned long result = 0;
  if (handOver) {
    if (App) App->close();
  } else if (flags & OPEN_WAIT) {
    result = WaitForChild(info.hProcess);
  }
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return result;
}

unsigned long OpenProject(wchar_t const *program, JString const &projectPath, int flags) {
  return OpenProject(program, projectPath, JString(), flags);
}

unsigned long EditProject() {
  // The caller keeps its lock meanwhile, as only a hand-over releases it. A result of 0 also
  // covers a child that did not start.
  unsigned long result = OpenProject(L"queladmin", Proj.projFile, JString(L"/E"), OPEN_WAIT | OPEN_NORMAL_SIZE);
  if (result) {
    if (App) App->mprintf("Project modified.");
    Proj.loadProject();
  } else if (App) {
    App->mprintf("Project unchanged.");
  }
  return result;
}
