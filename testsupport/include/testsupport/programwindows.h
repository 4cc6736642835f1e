// Finding and pressing the windows of a program that a test started: its
// visible top-level windows by title, its controls by id, posted clicks, and
// waiting for a condition with a bound. Header only.
#pragma once
#include <windows.h>
#include <string>

namespace programwindows {

struct Found {
  DWORD process;
  HWND window;
  std::wstring title; // empty: the main window ("Project=" in its caption)
  bool prefix;        // the title is the caption's beginning
};

inline BOOL CALLBACK FindTop(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Found *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t caption[512] = {};
  GetWindowTextW(hwnd, caption, 512);
  std::wstring text(caption);
  bool wanted = found->title.empty() ? text.find(L"Project=") != std::wstring::npos
                 : found->prefix      ? text.rfind(found->title, 0) == 0
                                      : text == found->title;
  if (owner == found->process && IsWindowVisible(hwnd) && wanted) {
    found->window = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The process's visible top-level window of that title (empty: its main window).
inline HWND TopWindow(DWORD process, std::wstring const &title = L"") {
  Found found = {process, nullptr, title, false};
  EnumWindows(&FindTop, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

// The process's visible top-level window whose title begins with the prefix
// (a dialog that names its file in its caption).
inline HWND TopWindowStartingWith(DWORD process, std::wstring const &prefix) {
  Found found = {process, nullptr, prefix, true};
  EnumWindows(&FindTop, reinterpret_cast<LPARAM>(&found));
  return found.window;
}

struct Control {
  int id;
  HWND hwnd;
};

inline BOOL CALLBACK FindControl(HWND hwnd, LPARAM param) {
  auto *c = reinterpret_cast<Control *>(param);
  if (GetDlgCtrlID(hwnd) == c->id && IsWindowVisible(hwnd)) {
    c->hwnd = hwnd;
    return FALSE;
  }
  return TRUE;
}

inline HWND ControlOf(HWND main, int id) {
  Control c = {id, nullptr};
  EnumChildWindows(main, &FindControl, reinterpret_cast<LPARAM>(&c));
  return c.hwnd;
}

// A press and release of the left (0) or right (1) button.
inline void Post(HWND w, int button) {
  UINT down = button == 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, up = button == 0 ? WM_LBUTTONUP : WM_RBUTTONUP;
  PostMessageW(w, down, button == 0 ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w, up, 0, MAKELPARAM(3, 3));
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

inline std::wstring Caption(HWND w) {
  wchar_t text[512] = {};
  GetWindowTextW(w, text, 512);
  return text;
}

template <class F> bool WaitFor(F done, DWORD ms) {
  DWORD end = GetTickCount() + ms;
  while (!done()) {
    if (static_cast<int>(GetTickCount() - end) >= 0) return false;
    Sleep(50);
  }
  return true;
}

// The dialog that a button of the program opens, its title beginning with
// `prefix`: the button (found anew by `button` each time) is pressed again
// while none shows, since a press that came while the screen was still being
// set up is lost; null when none showed after `attempts` tries of 3 s.
template <class Button> HWND PressUntilShown(DWORD process, Button button, std::wstring const &prefix, int attempts = 10) {
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < attempts && !dialog; ++attempt) {
    if (HWND b = button()) Post(b, 0);
    WaitFor([&] { return (dialog = TopWindowStartingWith(process, prefix)) != nullptr; }, 3000);
  }
  return dialog;
}

// Presses a toolkit dialog's OK; false when it shows none.
inline bool PressOk(HWND dialog) {
  HWND ok = ChildWithText(dialog, L"OK");
  if (ok) Post(ok, 0);
  return ok != nullptr;
}

} // namespace programwindows
