/*
 * Starts programs with a changed environment, waits for them within a time limit, and finds
 * processes and windows from outside. A StartedProgram holds the process handles; the run
 * functions build one, wait on it and let its destructor clean up. While waiting, a poll callback
 * can act on the running program, which is how its message boxes get answered. Window searches
 * pass a small struct through EnumWindows to a callback that fills it in, and the functions that
 * await something repeat their search until it succeeds or the time is up.
 */
#include <testsupport/process.h>
#include <tlhelp32.h>
#include <algorithm>
#include <cwctype>
#include <map>

namespace {

// Environment names ignore case on Windows, so a change to "PATH" must replace an existing "Path"
// and not add a second entry. The same order also sorts the finished block.
struct NoCase {
  bool operator()(std::wstring const &a, std::wstring const &b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
      return std::towupper(x) < std::towupper(y);
    });
  }
};

// The current environment with the changes applied, as a sorted block.
std::vector<wchar_t> EnvironmentBlock(EnvChanges const &changes) {
  std::map<std::wstring, std::wstring, NoCase> vars;
  std::vector<std::wstring> hidden; // "=C:" style entries keep their place in front
  wchar_t *block = GetEnvironmentStringsW();
  for (wchar_t const *p = block; *p; p += wcslen(p) + 1) {
    std::wstring entry(p);
    // The search skips the first character, because an entry such as "=C:=C:\work" begins with an
    // equals sign that is part of its name.
    size_t eq = entry.find(L'=', 1);
    if (entry[0] == L'=' || eq == std::wstring::npos)
      hidden.push_back(entry);
    else
      vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(block);
  // An empty value removes the variable; a variable cannot be set to an empty text this way.
  for (auto const &c : changes) {
    if (c.second.empty())
      vars.erase(c.first);
    else
      vars[c.first] = c.second;
  }
  std::vector<wchar_t> out;
  auto add = [&out](std::wstring const &s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  };
  for (auto const &h : hidden) add(h);
  for (auto const &v : vars) add(v.first + L"=" + v.second);
  // The block ends with an empty string, so one more null follows the last entry's own.
  out.push_back(0);
  return out;
}

} // namespace

StartedProgram::StartedProgram(std::wstring const &commandLine, EnvChanges const &env, bool inheritHandles) {
  // CreateProcessW may write into the command line it is given, so it gets a writable copy that
  // ends in a null.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  std::vector<wchar_t> block = EnvironmentBlock(env);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, inheritHandles, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), nullptr, &si, &process))
    process = PROCESS_INFORMATION();
}

StartedProgram::~StartedProgram() {
  if (!started()) return;
  // A program that is still running is ended here. Termination is asynchronous, hence the second
  // wait, of at most five seconds, before the handles are closed.
  if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, 5000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

// Without a poll this is one wait of the full time. With one it waits in steps of 50 ms and polls
// between them: a timeout of 100 gives three waits and two polls. Time spent inside the poll is
// not counted. A program that outlasts the limit is terminated, and its result is not marked as
// ended.
ProgramResult StartedProgram::wait(DWORD timeoutMs, std::function<void(DWORD)> const &poll) {
  ProgramResult result;
  if (!started()) return result;
  result.started = true;
  DWORD const step = 50;
  for (DWORD waited = 0;; waited += step) {
    if (WaitForSingleObject(process.hProcess, poll ? step : timeoutMs) == WAIT_OBJECT_0) {
      result.ended = true;
      GetExitCodeProcess(process.hProcess, &result.exitCode);
      return result;
    }
    if (!poll || waited >= timeoutMs) break;
    poll(process.dwProcessId);
  }
  TerminateProcess(process.hProcess, 255);
  WaitForSingleObject(process.hProcess, 5000);
  return result;
}

ProgramResult RunProgram(std::wstring const &commandLine, EnvChanges const &env, bool inheritHandles,
                         DWORD timeoutMs) {
  StartedProgram program(commandLine, env, inheritHandles);
  return program.wait(timeoutMs);
}

namespace {

std::wstring WindowText(HWND hwnd) {
  wchar_t text[4096] = {};
  GetWindowTextW(hwnd, text, 4096);
  return text;
}

// The box's message: the text of its static controls (the icon has none).
std::wstring BoxText(HWND box) {
  std::wstring text;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t cls[64] = {};
    GetClassNameW(child, cls, 64);
    if (_wcsicmp(cls, L"Static") == 0) text += WindowText(child);
  }
  return text;
}

struct BoxSearch {
  DWORD processId;
  std::vector<HWND> found;
};

// Goes on after a match, unlike the other callbacks here, since a program may show several boxes
// at once.
BOOL CALLBACK CollectBoxes(HWND hwnd, LPARAM param) {
  auto search = reinterpret_cast<BoxSearch *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t cls[16] = {};
  GetClassNameW(hwnd, cls, 16);
  if (owner == search->processId && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770")
    search->found.push_back(hwnd);
  return TRUE;
}

} // namespace

// New entries are added to `boxes` in the order the boxes are found; what the caller had in it
// stays.
ProgramResult RunProgramAnsweringBoxes(std::wstring const &commandLine, std::vector<AnsweredBox> &boxes,
                                       EnvChanges const &env, DWORD timeoutMs) {
  std::vector<HWND> answered;
  StartedProgram program(commandLine, env);
  return program.wait(timeoutMs, [&](DWORD processId) {
    // A closed box's handle may come back for the next one.
    answered.erase(std::remove_if(answered.begin(), answered.end(), [](HWND h) { return !IsWindow(h); }),
                   answered.end());
    BoxSearch search{processId, {}};
    EnumWindows(&CollectBoxes, reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.found) {
      if (std::find(answered.begin(), answered.end(), box) != answered.end()) continue;
      // Noted before it is answered: the box may still be open at the next poll and must not be
      // recorded or clicked a second time.
      answered.push_back(box);
      boxes.push_back({WindowText(box), BoxText(box)});
      WORD id = IDOK;
      DWORD_PTR def = 0;
      // Asks the box for its default button and falls back to OK. The time limit keeps a hung
      // program from blocking the test.
      if (SendMessageTimeoutW(box, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, 2000, &def) && HIWORD(def) == DC_HASDEFID)
        id = LOWORD(def);
      // Posted rather than sent, because the click may open another box, and a sent message would
      // not return until that one was closed.
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
  });
}

std::wstring Quoted(std::wstring const &path) { return L"\"" + path + L"\""; }

HANDLE AwaitChild(wchar_t const *exeName, DWORD *pid, unsigned boundMs) {
  return AwaitChildOf(GetCurrentProcessId(), exeName, pid, boundMs);
}

// Takes a new snapshot about every 100 ms and returns a handle that the caller must close. After
// the time is up it returns null and leaves `pid` as it was; with a bound of 0 it does not look at
// all.
HANDLE AwaitChildOf(DWORD parent, wchar_t const *exeName, DWORD *pid, unsigned boundMs) {
  for (unsigned waited = 0; waited < boundMs; waited += 100) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry))
      if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, exeName) == 0) {
        CloseHandle(snap);
        *pid = entry.th32ProcessID;
        return OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                           entry.th32ProcessID);
      }
    CloseHandle(snap);
    Sleep(100);
  }
  return nullptr;
}

namespace {
struct TitleSearch {
  DWORD pid;
  std::wstring title;
};

BOOL CALLBACK FindTitle(HWND hwnd, LPARAM param) {
  auto *search = reinterpret_cast<TitleSearch *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t text[512] = {};
  // Windows without a title are passed over, as the text call returns 0 for them.
  if (owner != search->pid || !IsWindowVisible(hwnd) || !GetWindowTextW(hwnd, text, 512)) return TRUE;
  search->title = text;
  return FALSE;
}
} // namespace

std::wstring VisibleTitleOf(DWORD pid) {
  TitleSearch search = {pid, L""};
  EnumWindows(&FindTitle, reinterpret_cast<LPARAM>(&search));
  return search.title;
}

namespace {
struct WindowSearch {
  DWORD process;
  std::wstring titleStart;
  std::wstring className;
  HWND found;
};

// Process 0, an empty title start and an empty class name each match any window. The title is
// compared exactly, the class name without regard to case.
BOOL CALLBACK FindStartingWith(HWND hwnd, LPARAM param) {
  auto *s = reinterpret_cast<WindowSearch *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if ((s->process && owner != s->process) || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t text[512] = {}, cls[128] = {};
  GetWindowTextW(hwnd, text, 512);
  GetClassNameW(hwnd, cls, 128);
  if (std::wstring(text).rfind(s->titleStart, 0) != 0) return TRUE;
  if (!s->className.empty() && _wcsicmp(cls, s->className.c_str()) != 0) return TRUE;
  s->found = hwnd;
  return FALSE;
}
} // namespace

HWND AwaitWindowOf(DWORD process, std::wstring const &titleStart, std::wstring const &className, unsigned boundMs) {
  for (unsigned waited = 0;; waited += 50) {
    WindowSearch s = {process, titleStart, className, nullptr};
    EnumWindows(&FindStartingWith, reinterpret_cast<LPARAM>(&s));
    // The check comes after the search, so a bound of 0 still gets one look.
    if (s.found || waited >= boundMs) return s.found;
    Sleep(50);
  }
}
