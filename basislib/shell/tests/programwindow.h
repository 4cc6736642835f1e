// The main window of the analysis program started by a test: the visible
// window of that process whose caption names the project.
#pragma once
#include <windows.h>
#include <string>

namespace programwindow {

struct Found {
  DWORD process;
  HWND window;
};

inline BOOL CALLBACK FindMain(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Found *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t caption[512] = {};
  GetWindowTextW(hwnd, caption, 512);
  if (owner == found->process && IsWindowVisible(hwnd) && std::wstring(caption).find(L"Project=") != std::wstring::npos) {
    found->window = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Null while the process shows no such window.
inline HWND MainWindowOf(DWORD process) {
  Found found = {process, nullptr};
  EnumWindows(&FindMain, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

struct Prefixed {
  DWORD process;
  std::wstring const *prefix;
  HWND window;
};

inline BOOL CALLBACK FindPrefixed(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Prefixed *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t caption[512] = {};
  GetWindowTextW(hwnd, caption, 512);
  if (owner == found->process && IsWindowVisible(hwnd) && std::wstring(caption).rfind(*found->prefix, 0) == 0) {
    found->window = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process whose caption begins with the
// prefix (a dialog that names its file after it); null while there is none.
inline HWND TopWindowStartingWith(DWORD process, std::wstring const &prefix) {
  Prefixed found = {process, &prefix, nullptr};
  EnumWindows(&FindPrefixed, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

struct Labelled {
  std::wstring const *text;
  HWND window;
};

inline BOOL CALLBACK FindLabelled(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Labelled *>(param);
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  if (IsWindowVisible(hwnd) && *found->text == text) {
    found->window = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The visible window inside `parent` that shows this text (a toolkit dialog's
// OK and Cancel, whose labels publish their text); null when none.
inline HWND ChildWithText(HWND parent, std::wstring const &text) {
  Labelled found = {&text, nullptr};
  EnumChildWindows(parent, &FindLabelled, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

} // namespace programwindow
