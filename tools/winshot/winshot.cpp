// winshot [--close] <picture> <program file name>
// Waits (a minute at most) for the main window of a running program (its
// largest visible top-level window), waits until it has painted, and saves it
// as <screens folder>\<picture>.bmp, frame and caption included. It prints
// where the window's clock pane lies in the picture ("clock <left> <top>
// <right> <bottom>", when a pane shows the date and time), so that pictures
// can be compared without it. With --close (the build's own pictures) it
// first gives the clock its second to show, then closes the program.
#include <testsupport/screenshot.h>
#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

DWORD const BOUND_MS = 60000;
DWORD const CLOCK_MS = 2500; // a clock that writes every second

std::vector<DWORD> ProcessesNamed(wchar_t const *name) {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (bool more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (_wcsicmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return found;
}

struct Search {
  std::vector<DWORD> processes;
  HWND best;
  long area;
};

BOOL CALLBACK Largest(HWND w, LPARAM param) {
  auto *s = reinterpret_cast<Search *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  bool ours = false;
  for (DWORD p : s->processes) ours = ours || p == owner;
  RECT r;
  if (!ours || !IsWindowVisible(w) || !GetWindowRect(w, &r)) return TRUE;
  long area = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
  if (area > s->area) {
    s->best = w;
    s->area = area;
  }
  return TRUE;
}

HWND MainWindowOf(wchar_t const *program) {
  Search s = {ProcessesNamed(program), nullptr, 0};
  if (!s.processes.empty()) EnumWindows(&Largest, reinterpret_cast<LPARAM>(&s));
  return s.best;
}

// A date and time as the clock pane writes it: digits with two '/' and two ':'.
bool LooksLikeTime(wchar_t const *text) {
  int slashes = 0, colons = 0;
  for (; *text; ++text) {
    slashes += *text == L'/';
    colons += *text == L':';
  }
  return slashes == 2 && colons == 2;
}

struct Clock {
  HWND window;
};

BOOL CALLBACK FindClock(HWND w, LPARAM param) {
  wchar_t text[64] = {};
  GetWindowTextW(w, text, 64);
  if (!IsWindowVisible(w) || !LooksLikeTime(text)) return TRUE;
  reinterpret_cast<Clock *>(param)->window = w;
  return FALSE;
}

} // namespace

int main(int argc, char **argv) {
  int first = 1;
  bool close = argc > 1 && std::string(argv[1]) == "--close";
  if (close) ++first;
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: winshot [--close] <picture> <program file name>\n");
    return 2;
  }
  std::string picture = argv[first], program = argv[first + 1];
  std::wstring programName(program.begin(), program.end());
  HWND main = nullptr;
  for (DWORD start = GetTickCount(); !(main = MainWindowOf(programName.c_str())); Sleep(50))
    if (GetTickCount() - start > BOUND_MS) {
      std::fprintf(stderr, "winshot: no window of %s appeared\n", program.c_str());
      return 1;
    }
  if (!WaitForPaint(main, BOUND_MS)) std::fprintf(stderr, "winshot: %s did not finish painting\n", program.c_str());
  Clock clock = {nullptr};
  for (DWORD start = GetTickCount(); close && GetTickCount() - start < CLOCK_MS; Sleep(50)) {
    EnumChildWindows(main, &FindClock, reinterpret_cast<LPARAM>(&clock));
    if (clock.window) break;
  }
  if (clock.window) WaitForPaint(main, BOUND_MS);
  if (SaveWindowBmp(main, std::wstring(picture.begin(), picture.end())).empty()) {
    std::fprintf(stderr, "winshot: the picture could not be saved\n");
    return 1;
  }
  if (!clock.window) EnumChildWindows(main, &FindClock, reinterpret_cast<LPARAM>(&clock));
  if (clock.window) {
    RECT window, pane;
    GetWindowRect(main, &window);
    GetWindowRect(clock.window, &pane);
    std::printf("clock %ld %ld %ld %ld\n", pane.left - window.left, pane.top - window.top, pane.right - window.left,
                pane.bottom - window.top);
  }
  if (close) PostMessageW(main, WM_CLOSE, 0, 0);
  return 0;
}
