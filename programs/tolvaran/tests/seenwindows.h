// The analysis program as a person sees it, from outside its process: its
// windows found by the texts they show (labels and buttons carry their text
// as their window text), their rectangles and the pixels on the screen.
#pragma once
#include <windows.h>
#include <testsupport/screenshot.h>
#include <string>
#include <utility>
#include <vector>

namespace seen {

inline std::wstring Text(HWND w) {
  wchar_t text[512] = {};
  GetWindowTextW(w, text, 512);
  return text;
}

struct ProcessWindows {
  DWORD process;
  std::vector<HWND> found;
};

inline BOOL CALLBACK CollectOfProcess(HWND w, LPARAM param) {
  auto *s = reinterpret_cast<ProcessWindows *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->process && IsWindowVisible(w)) s->found.push_back(w);
  return TRUE;
}

// Every visible top-level window of the process.
inline std::vector<HWND> TopWindows(DWORD process) {
  ProcessWindows s = {process, {}};
  EnumWindows(&CollectOfProcess, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

inline BOOL CALLBACK Collect(HWND w, LPARAM param) {
  if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND> *>(param)->push_back(w);
  return TRUE;
}

// The visible windows inside `top` (at any depth).
inline std::vector<HWND> Descendants(HWND top) {
  std::vector<HWND> all;
  EnumChildWindows(top, &Collect, reinterpret_cast<LPARAM>(&all));
  return all;
}

// Its visible direct children.
inline std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> direct;
  for (HWND w : Descendants(parent))
    if (GetParent(w) == parent) direct.push_back(w);
  return direct;
}

inline RECT ScreenRect(HWND w) {
  RECT r = {};
  GetWindowRect(w, &r);
  return r;
}

inline long Area(HWND w) {
  RECT r = ScreenRect(w);
  return static_cast<long>(r.right - r.left) * (r.bottom - r.top);
}

// Every visible window inside `top` whose text starts with `prefix`, left to right.
inline std::vector<HWND> TitledFrom(HWND top, std::wstring const &prefix) {
  std::vector<HWND> found;
  for (HWND w : Descendants(top))
    if (Text(w).compare(0, prefix.size(), prefix) == 0) found.push_back(w);
  for (size_t i = 1; i < found.size(); ++i)
    for (size_t j = i; j > 0 && ScreenRect(found[j]).left < ScreenRect(found[j - 1]).left; --j)
      std::swap(found[j], found[j - 1]);
  return found;
}

// The visible window inside `top` whose text is `text`; null when none.
inline HWND Titled(HWND top, std::wstring const &text) {
  for (HWND w : Descendants(top))
    if (Text(w) == text) return w;
  return nullptr;
}

// The largest of the windows without text and without children of their own.
inline HWND LargestBlank(std::vector<HWND> const &candidates) {
  HWND best = nullptr;
  for (HWND w : candidates)
    if (Text(w).empty() && Children(w).empty() && (!best || Area(w) > Area(best))) best = w;
  return best;
}

// A Lissajous view of the current screen: its data-set title ("DSET=1 ROW=2
// TUB=5"), channel and span labels, its next-file button and its drawing window.
struct Liss {
  HWND view = nullptr, title = nullptr, channel = nullptr, span = nullptr, file = nullptr, drawing = nullptr;
};

inline bool AllDigits(std::wstring const &t) {
  bool any = false;
  for (wchar_t c : t) {
    if (c == L' ') continue;
    if (c < L'0' || c > L'9') return false;
    any = true;
  }
  return any;
}

inline std::vector<Liss> LissViews(HWND main) {
  std::vector<Liss> views;
  for (HWND title : TitledFrom(main, L"DSET=")) {
    Liss v;
    v.title = title;
    HWND form = GetParent(title);
    v.view = GetParent(form);
    for (HWND label : Children(form)) {
      std::wstring t = Text(label);
      if (label == title) continue;
      if (AllDigits(t)) v.span = label;
      else if (t.find(L" C") != std::wstring::npos) v.channel = label;
    }
    std::vector<HWND> files = TitledFrom(v.view, L"FILE ");
    v.file = files.empty() ? nullptr : files[0];
    v.drawing = LargestBlank(Children(v.view));
    views.push_back(v);
  }
  return views;
}

// A strip chart: its data-set label ("DSET 1"), channel label and data window.
struct Strip {
  HWND chart = nullptr, title = nullptr, channel = nullptr, data = nullptr;
};

inline std::vector<Strip> StripCharts(HWND main) {
  std::vector<Strip> strips;
  for (HWND title : TitledFrom(main, L"DSET ")) {
    Strip s;
    s.title = title;
    s.chart = GetParent(title);
    for (HWND w : Children(s.chart))
      if (w != title && !Text(w).empty()) s.channel = w;
    s.data = LargestBlank(Children(s.chart));
    strips.push_back(s);
  }
  return strips;
}

// The location bar: the form whose data-set label shows the number alone ("1"); its bar window.
inline HWND LocationBar(HWND main) {
  for (HWND label : Descendants(main)) {
    std::wstring t = Text(label);
    if (t.size() != 1 || t[0] < L'1' || t[0] > L'4') continue;
    std::vector<HWND> parts = Children(GetParent(label));
    if (parts.size() == 3) return LargestBlank(parts);
  }
  return nullptr;
}

// The pixels of the window's client area, row by row, once it painted. They
// are read from the picture of its top-level window (another program's inner
// windows are not read back one by one), so nothing may lie over it.
inline std::vector<COLORREF> Pixels(HWND w) {
  HWND top = GetAncestor(w, GA_ROOT);
  int width = 0;
  std::vector<COLORREF> all = WindowPixels(top, &width);
  std::vector<COLORREF> out;
  if (width <= 0) return out;
  int height = static_cast<int>(all.size()) / width;
  RECT r = {};
  GetClientRect(w, &r);
  MapWindowPoints(w, top, reinterpret_cast<POINT *>(&r), 2);
  for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < height; ++y)
    for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < width; ++x)
      out.push_back(all[static_cast<size_t>(y) * width + x]);
  return out;
}

// How many pixels of the window's client area have exactly this colour.
inline int CountColour(HWND w, COLORREF colour) {
  int count = 0;
  for (COLORREF c : Pixels(w)) count += c == colour;
  return count;
}

// The window's client rectangle in the client coordinates of its top-level window.
inline RECT RectInTop(HWND w) {
  RECT r = {};
  GetClientRect(w, &r);
  MapWindowPoints(w, GetAncestor(w, GA_ROOT), reinterpret_cast<POINT *>(&r), 2);
  return r;
}

} // namespace seen
