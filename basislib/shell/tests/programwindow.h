// Windows of a program started by a test: its main window (the visible window
// of that process whose caption names the project), its dialogs by caption,
// and what they show.
#pragma once
#include <windows.h>
#include <string>

namespace programwindow {

// A visible top-level window of the process whose caption passes the check; null when none.
template <class Check> HWND TopWindowWhere(DWORD process, Check check) {
  struct Search {
    DWORD process;
    Check *check;
    HWND window;
    static BOOL CALLBACK visit(HWND hwnd, LPARAM param) {
      auto *s = reinterpret_cast<Search *>(param);
      DWORD owner = 0;
      GetWindowThreadProcessId(hwnd, &owner);
      wchar_t caption[512] = {};
      GetWindowTextW(hwnd, caption, 512);
      if (owner != s->process || !IsWindowVisible(hwnd) || !(*s->check)(std::wstring(caption))) return TRUE;
      s->window = hwnd;
      return FALSE;
    }
  } search = {process, &check, nullptr};
  EnumWindows(&Search::visit, reinterpret_cast<LPARAM>(&search));
  return search.window;
}

// Null while the process shows no such window.
inline HWND MainWindowOf(DWORD process) {
  return TopWindowWhere(process, [](std::wstring const &c) { return c.find(L"Project=") != std::wstring::npos; });
}

// A visible top-level window of the process whose caption begins with the
// prefix (a dialog that names its file after it); null while there is none.
inline HWND TopWindowStartingWith(DWORD process, std::wstring const &prefix) {
  return TopWindowWhere(process, [&](std::wstring const &c) { return c.rfind(prefix, 0) == 0; });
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
