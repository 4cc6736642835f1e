/*
 * Wraps Win32 calls in plain functions for paths, the current directory, system folders, OS and
 * file versions, visible window counts, a folder dialog and trace texts for window messages. The
 * module, current and full path functions hand a lambda to PathFrom, which turns failure and an
 * overlong result alike into an empty string, so callers test for that instead of an error code.
 * The window count carries its tally through the LPARAM of the enumeration callback. A trace text
 * is built in two stages, the details first and the handle prefix after, and ends in one static
 * buffer.
 */
#include <tavik/jsystem.h>
#include <tavik/japp.h>
#include <tavik/jmacro.h>
#include <tavik/jwindow.h>
#include "startup.h"
#include <shlobj.h>
#include <cstdio>
#include <vector>

namespace {

// A null window gives a null handle, which the shell calls below take as having no owner window.
HWND HandleOf(JWindow *window) { return window ? window->getWindow() : nullptr; }

// A text from a system call that fills a buffer of MAX_PATH units and gives
// the length, 0 on failure, or the size it wanted when the buffer is too small.
template <class Fill> JString PathFrom(Fill fill) {
  wchar_t buf[MAX_PATH + 1] = {};
  DWORD n = fill(buf, MAX_PATH);
  // The last test also covers a cut-off module path: GetModuleFileNameW then returns the size it
  // was given, 260, while the other two calls return the larger size they need. A result of 259
  // units is the longest that passes.
  if (n == 0 || n >= MAX_PATH) return JString();
  buf[n] = 0;
  return JString(buf);
}

} // namespace

JString GetModulePath() {
  return PathFrom([](wchar_t *buf, DWORD size) { return GetModuleFileNameW(nullptr, buf, size); });
}

JString GetCurrentDir() {
  return PathFrom([](wchar_t *buf, DWORD size) { return GetCurrentDirectoryW(size, buf); });
}

// Macros in the path are expanded first. With mustSucceed false, both a failed expansion and a
// refused directory come back as false; with it true, both leave as a TavikException.
bool SetCurrentDir(JString path, bool mustSucceed) {
  JString target;
  try {
    target = ReplaceMacros(path);
  } catch (TavikException &) {
    if (mustSucceed) throw;
    return false;
  }
  if (SetCurrentDirectoryW(target)) return true;
  if (!mustSucceed) return false;
  // Taken straight after the failed call, because later system calls can overwrite the thread's
  // last error.
  JString reason = GetWin32Error();
  throw TavikException(1, "Could not set current directory to \"%S\".\n%S", &target, &reason);
}

// The path is resolved against the current directory and need not exist. Unlike SetCurrentDir,
// this expands no macros.
JString GetFullPath(JString path) {
  return PathFrom([&](wchar_t *buf, DWORD size) { return GetFullPathNameW(path, size, buf, nullptr); });
}

// The folder is a CSIDL number. An unavailable folder gives an empty string, except for the
// program files folder, which falls back to a fixed path. FALSE asks the shell not to create a
// missing folder.
JString GetSystemPath(JWindow *window, int folder) {
  wchar_t buf[MAX_PATH + 1] = {};
  if (!SHGetSpecialFolderPathW(HandleOf(window), buf, folder, FALSE)) buf[0] = 0;
  buf[MAX_PATH] = 0;
  if (!buf[0] && folder == CSIDL_PROGRAM_FILES) return JString(L"C:\\Program Files");
  return JString(buf);
}

JString GetDesktopPath(JWindow *window) { return GetSystemPath(window, CSIDL_DESKTOPDIRECTORY); }

int GetOSVersion() {
  OSVERSIONINFOW info = {};
  // GetVersionExW reads this size to tell which structure it was given and fails when it is not
  // set.
  info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  BOOL ok = GetVersionExW(&info);
#pragma GCC diagnostic pop
  if (!ok) Fatal(__FILE__, __LINE__, "GetVersionEx failed");
  // Only the major number is passed on, so systems that differ just in the minor number look the
  // same to callers.
  return static_cast<int>(info.dwMajorVersion);
}

// False means that no version resource could be sized. True with both strings untouched means that
// there is one but its fixed part could not be read, so callers should give the strings a known
// value beforehand.
bool GetFileVersion(JString path, JString &fileVersion, JString &productVersion) {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return false;
  // VerQueryValueW sets fixed to point into this block and copies nothing, so the block has to
  // live until both strings are written.
  std::vector<BYTE> block(size);
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT fixedSize = 0;
  if (!GetFileVersionInfoW(path, 0, size, block.data()) ||
      !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize) || !fixed ||
      fixedSize < sizeof(VS_FIXEDFILEINFO))
    return true;
  // Each 32-bit half holds two 16-bit numbers, the high word first. With 0x00020005 in MS and
  // 0x00010007 in LS the text is "2,5,1,7", separated by commas and not by dots.
  fileVersion.set("%d,%d,%d,%d", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
  productVersion.set("%d,%d,%d,%d", HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
                     HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
  return true;
}

namespace {
// Carries the process to look for into the enumeration callback and the running count back out.
struct TopLevelCount {
  DWORD processId;
  int count;
};

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
  auto *tally = reinterpret_cast<TopLevelCount *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner == tally->processId && IsWindowVisible(hwnd)) ++tally->count;
  // TRUE keeps the enumeration going; FALSE would end it at this window and leave the count short.
  return TRUE;
}
} // namespace

int CountVisibleTopLevels(DWORD processId) {
  TopLevelCount tally = {processId, 0};
  // EnumWindows returns only after the last callback, so the tally can live on the stack.
  EnumWindows(&CountTopLevel, reinterpret_cast<LPARAM>(&tally));
  return tally.count;
}

// Counts for the process that owns the main window. Without an application or a main window, or
// with a handle that is no longer valid, the result is 0.
int GetTopLevelCount() {
  HWND hwnd = App ? MainWindowHandleOf(App) : nullptr;
  DWORD processId = 0;
  if (!hwnd || !GetWindowThreadProcessId(hwnd, &processId)) return 0;
  return CountVisibleTopLevels(processId);
}

void GetOpenDir(JWindow *window) {
  LPITEMIDLIST drives = nullptr;
  SHGetSpecialFolderLocation(HandleOf(window), CSIDL_DRIVES, &drives);
  BROWSEINFOW info = {};
  info.hwndOwner = HandleOf(window);
  // If the lookup failed this is still null, and the dialog then starts at the root of the shell
  // namespace.
  info.pidlRoot = drives;
  info.lpszTitle = L"Hello World";
  info.ulFlags = BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_RETURNONLYFSDIRS;
  // The new dialog style needs COM on this thread, in a single-threaded apartment.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
  // The shell allocates item lists with the COM task allocator and leaves it to the caller to free
  // them.
  if (chosen) CoTaskMemFree(chosen);
  if (drives) CoTaskMemFree(drives);
  // Every successful CoInitializeEx needs its counterpart, including S_FALSE for a thread that was
  // initialised already. A failure, such as a thread in another apartment mode, took no reference
  // and must not release one.
  if (SUCCEEDED(com)) CoUninitialize();
}

// Message names for traces

namespace {

// Holds the result of WinMsgString. The next call overwrites it, so a caller that needs two texts
// at once must copy the first.
char msgText[256];

struct NamedMessage {
  UINT message;
  char const *name;
};

// Messages named without details.
NamedMessage const plainMessages[] = {
    {WM_DESTROY, "WM_DESTROY"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_ENTERIDLE, "WM_ENTERIDLE"},
};

// Mouse button and move messages, shown with their flags and position.
NamedMessage const mouseMessages[] = {
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},       {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},       {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},   {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"}, {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"},
    {WM_MBUTTONUP, "WM_MBUTTONUP"},       {WM_MBUTTONDBLCLK, "WM_MBUTTONDBLCLK"},
};

// Linear search; null tells DescribeMessage to try its next source.
char const *FindName(NamedMessage const *table, size_t count, UINT message) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].message == message) return table[i].name;
  return nullptr;
}

// The cast to short restores the sign: 0xFFFB becomes -5, as happens for points left of the window
// or on a monitor left of the primary one.
int LowX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int HighY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }
// Keeps the low 32 bits, which suffice to identify a window handle in 64-bit processes too and
// match the %x formats.
unsigned Handle32(UINT_PTR value) { return static_cast<unsigned>(value); }

// The low word of wParam names the child's event and decides how lParam is read: as the child's
// handle for creation and destruction, as a packed position for the buttons.
void ParentNotifyText(char *out, size_t size, WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
  case WM_CREATE: std::snprintf(out, size, "WM_CREATE child %x", Handle32(lParam)); break;
  case WM_DESTROY: std::snprintf(out, size, "WM_DESTROY child %x", Handle32(lParam)); break;
  case WM_LBUTTONDOWN: std::snprintf(out, size, "WM_LBUTTONDOWN (%d,%d)", LowX(lParam), HighY(lParam)); break;
  case WM_RBUTTONDOWN: std::snprintf(out, size, "WM_RBUTTONDOWN (%d,%d)", LowX(lParam), HighY(lParam)); break;
  case WM_MBUTTONDOWN: std::snprintf(out, size, "WM_MBUTTONDOWN (%d,%d)", LowX(lParam), HighY(lParam)); break;
  default: std::snprintf(out, size, "WM_???");
  }
}

// The message's name and details; false for a message without a name here.
bool DescribeMessage(char *out, size_t size, UINT message, WPARAM wParam, LPARAM lParam) {
  // The tables come first, so a message listed there never reaches the switch; one that needs its
  // own details must stay out of both tables.
  if (char const *name = FindName(plainMessages, sizeof plainMessages / sizeof *plainMessages, message)) {
    std::snprintf(out, size, "%s", name);
    return true;
  }
  if (char const *name = FindName(mouseMessages, sizeof mouseMessages / sizeof *mouseMessages, message)) {
    std::snprintf(out, size, "%s flags=%x x=%d y=%d", name, Handle32(wParam), LowX(lParam), HighY(lParam));
    return true;
  }
  switch (message) {
  case WM_CREATE: {
    auto const *cs = reinterpret_cast<CREATESTRUCTW const *>(lParam);
    // For WM_CREATE lParam is a pointer, and without one the name alone is printed.
    if (cs)
      std::snprintf(out, size, "WM_CREATE x=%d y=%d width=%d height=%d", cs->x, cs->y, cs->cx, cs->cy);
    else
      std::snprintf(out, size, "WM_CREATE");
    return true;
  }
  case WM_MOVE: std::snprintf(out, size, "WM_MOVE x=%3d y=%3d", LowX(lParam), HighY(lParam)); return true;
  case WM_SIZE:
    // The words stay unsigned here, unlike in WM_MOVE, since a client size is never negative and
    // may exceed 32767.
    std::snprintf(out, size, "WM_SIZE width=%3d height=%3d", LOWORD(lParam), HIWORD(lParam));
    return true;
  case WM_ACTIVATE:
    std::snprintf(out, size, "WM_ACTIVATE act=%d min=%d hwnd=%x", LOWORD(wParam), HIWORD(wParam),
                  Handle32(lParam));
    return true;
  case WM_SETFOCUS: std::snprintf(out, size, "WM_SETFOCUS hwnd=%x", Handle32(wParam)); return true;
  case WM_GETTEXT:
    std::snprintf(out, size, "WM_GETTEXT bytes=%d buff=%p", static_cast<int>(wParam),
                  reinterpret_cast<void *>(lParam));
    return true;
  case WM_ERASEBKGND: std::snprintf(out, size, "WM_ERASEBKGND hdc=%x", Handle32(wParam)); return true;
  case WM_SHOWWINDOW:
    std::snprintf(out, size, "WM_SHOWWINDOW show=%d status=%d", static_cast<int>(wParam), static_cast<int>(lParam));
    return true;
  case WM_SETCURSOR:
    std::snprintf(out, size, "WM_SETCURSOR hwnd=%x hit=%d msg=%d", Handle32(wParam), LOWORD(lParam), HIWORD(lParam));
    return true;
  case WM_GETMINMAXINFO: {
    auto const *info = reinterpret_cast<MINMAXINFO const *>(lParam);
    std::snprintf(out, size, "WM_GETMINMAXINFO min size (%d,%d)", info ? static_cast<int>(info->ptMinTrackSize.x) : 0,
                  info ? static_cast<int>(info->ptMinTrackSize.y) : 0);
    return true;
  }
  case WM_COMMAND: std::snprintf(out, size, "WM_COMMAND wParm=%x", Handle32(wParam)); return true;
  case WM_SYSCOMMAND: std::snprintf(out, size, "WM_SYSCOMMAND wParm=%x", Handle32(wParam)); return true;
  case WM_NCMOUSEMOVE:
    std::snprintf(out, size, "WM_NCMOUSEMOVE x=%d y=%d", LowX(lParam), HighY(lParam));
    return true;
  case WM_PARENTNOTIFY: {
    // The longest text is a button name with two six-character numbers, "WM_MBUTTONDOWN
    // (-32768,-32768)", 30 characters plus the terminator.
    char event[64];
    ParentNotifyText(event, sizeof event, wParam, lParam);
    std::snprintf(out, size, "WM_PARENTNOTIFY event %s", event);
    return true;
  }
  }
  return false;
}

} // namespace

char const *WinMsgString(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The prefix adds 14 characters to at most 199 here, so the joined text always fits into the 256
  // bytes of msgText.
  char details[200];
  unsigned handle = Handle32(reinterpret_cast<UINT_PTR>(hwnd));
  // An upper-case HWND marks a message that was described, a lower-case one a message given only
  // by its number in hex.
  if (DescribeMessage(details, sizeof details, message, wParam, lParam))
    std::snprintf(msgText, sizeof msgText, "HWND=%08X %s", handle, details);
  else
    std::snprintf(msgText, sizeof msgText, "hwnd=%08X unknown msg=%x", handle, message);
  return msgText;
}
