/*
 * Starts helper programs, creates shortcuts, drains window messages and answers small questions
 * about the desktop. The editor functions meet in _StartEditor, which checks the file, builds a
 * quoted command line and asks for a window size; it and StartMordask launch through StartProcess.
 * Nothing waits for a started program, and a failed launch comes back as false.
 */
#include <tavik/jdesktop.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <tavik/jwindow.h>
#include <objbase.h>
#include <shlobj.h>
#include <cwchar>
#include <vector>

namespace {

int const EDITOR_MARGIN = 20;

// CreateProcessW may write into the command line, so it gets a copy of its own.
bool StartProcess(wchar_t const *application, JString const &commandLine, STARTUPINFOW &startup) {
  // The range runs one past the length so that the terminating null is copied too.
  std::vector<wchar_t> line(static_cast<wchar_t const *>(commandLine),
                            static_cast<wchar_t const *>(commandLine) + commandLine.length() + 1);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  // Closing the handles does not end the new process; it only gives up this side's references,
  // which would otherwise leak with each launch.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

// A quoted argument; backslashes before the closing quote are doubled so that
// they do not escape it.
JString Quoted(wchar_t const *text) {
  JString quoted(L"\"");
  quoted += text;
  int trailing = 0;
  for (int i = quoted.length() - 1; i > 0 && quoted[i] == L'\\'; --i) ++trailing;
  for (int i = 0; i < trailing; ++i) quoted += L'\\';
  quoted += L'"';
  return quoted;
}

} // namespace

JString EditorCommandLine(wchar_t const *program, wchar_t const *file) {
  // The program is quoted only if it contains a space, the file whenever there is one: notepad and
  // C:\a b.txt give notepad "C:\a b.txt".
  JString line = std::wcschr(program, L' ') ? Quoted(program) : JString(program);
  if (file && *file) {
    line += L' ';
    line += Quoted(file);
  }
  return line;
}

bool _StartEditor(wchar_t const *program, wchar_t const *file, bool mustExist) {
  if (!program || !*program) return false;
  // Without a file name mustExist has no effect and the editor is started with no argument.
  bool named = file && *file;
  if (named && mustExist && !FileExists(JString(file))) {
    ErrorBox(ERRCODE(1, 1021), "File \"%U\" does not exist.", file);
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  // Windows ignores the position and size fields unless these flags are set. A screen 1920 wide
  // gives a width of 1920 - 40 = 1880.
  startup.dwFlags = STARTF_USEPOSITION | STARTF_USESIZE;
  startup.dwX = EDITOR_MARGIN;
  startup.dwY = EDITOR_MARGIN;
  startup.dwXSize = static_cast<DWORD>(ScreenWidth() - 2 * EDITOR_MARGIN);
  startup.dwYSize = static_cast<DWORD>(ScreenHeight() - 2 * EDITOR_MARGIN);
  // No application name: Windows finds the editor on its search path.
  return StartProcess(nullptr, EditorCommandLine(program, file), startup);
}

bool StartNotePad(wchar_t const *file, bool mustExist) { return _StartEditor(L"notepad", file, mustExist); }

bool StartWordPad(wchar_t const *file, bool mustExist) { return _StartEditor(L"wordpad", file, mustExist); }

bool StartMordask() {
  JString program;
  try {
    program = ReplaceMacros(L"[TOLVARAN_DIR]\\bin\\mordask.exe");
  } catch (TavikException &) {
    return false; // not reported: mordask is a helper outside the system
  }
  JString commandLine;
  // The program path is passed separately as the application name, so the command line holds
  // nothing but this process's id.
  commandLine.set("%d", static_cast<int>(GetCurrentProcessId()));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  return StartProcess(program, commandLine, startup);
}

HRESULT CreateLink(wchar_t const *target, wchar_t const *linkFile, wchar_t const *description,
                   wchar_t const *arguments) {
  // CoInitialize fails if the thread already uses COM in another mode. The shortcut is still
  // attempted then, and only a successful call is balanced by CoUninitialize.
  HRESULT com = CoInitialize(nullptr);
  IShellLinkW *link = nullptr;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, reinterpret_cast<void **>(&link));
  if (SUCCEEDED(result)) {
    link->SetPath(target);
    link->SetDescription(description ? description : L"");
    link->SetArguments(arguments ? arguments : L"");
    link->SetShowCmd(SW_SHOWMAXIMIZED);
    IPersistFile *file = nullptr;
    // The same shell object does the saving, through its IPersistFile interface. Both interfaces
    // are released before COM is closed.
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file));
    if (SUCCEEDED(result)) {
      result = file->Save(linkFile, TRUE);
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

int GetGDIObjectCount() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

int GetUserObjectCount() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)); }

bool StartMaximized() {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  // wShowWindow has a meaning only when the flag is set, so the flag is tested first.
  return (startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow == SW_SHOWMAXIMIZED;
}

void FlushPaintMessages() {
  MSG msg;
  // PM_REMOVE does not take away a WM_PAINT while its window still has an invalid region. The loop
  // ends because the window procedures validate what they paint; one that did not would keep it
  // running.
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Dispatching runs window procedures before this returns, so callers must expect their state to
// change. After a quit message the rest of the queue is left for the message loop.
void FlushEvents() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Taken by mistake: the message loop must still see it and end the program.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The list must end with a null JWindow pointer, since that alone stops the loop when no window is
// modified. A null first argument gives false.
bool IsAnyModified(JWindow *window, ...) {
  va_list args;
  va_start(args, window);
  bool modified = false;
  for (JWindow *w = window; w; w = va_arg(args, JWindow *))
    if (w->getIsModified()) {
      modified = true;
      break;
    }
  va_end(args);
  return modified;
}

void Beep(unsigned type) { MessageBeep(type); }

namespace {
struct ZoneName {
  int hours;
  char const *name;
};

ZoneName const zoneNames[] = {{-9, "AKST"}, {-8, "PST"}, {-7, "PDT"}, {-6, "MDT"}, {-5, "EST"},
                              {-4, "EDT"},  {-3, "ADT"}, {0, "GMT"},  {1, "BST"},  {2, "EET"},
                              {3, "MSK"},   {4, "MSD"},  {8, "WST"},  {9, "CST"}};
} // namespace

// Offsets missing from the table get three blanks as their name. The sign is always printed: 3
// gives "MSK (GMT+3)" and 0 gives "GMT (GMT+0)".
JString GetTimeZoneString(int hours) {
  char const *name = "   ";
  for (auto const &zone : zoneNames)
    if (zone.hours == hours) name = zone.name;
  JString text;
  text.set("%s (GMT%+2d)", name, hours);
  return text;
}
