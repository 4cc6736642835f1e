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

} // namespace programwindow
