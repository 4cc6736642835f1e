// Driving the shell's dialogs on real windows from steps that run inside
// their modal loops: finding the dialog, clicks as the mouse gives them, and
// a choice made in a combo box's drop-down list.
#pragma once
#include <tavik/jcombobox.h>
#include <tavik/jdevcontext.h>
#include <tavik/jdialog.h>
#include <string>

// The shown toolkit dialog with this caption, or null.
template <class D> D *OpenDialog(wchar_t const *caption) {
  HWND h = FindWindowW(nullptr, caption);
  return h && IsWindowVisible(h) ? dynamic_cast<D *>(WindowFromHandle(h)) : nullptr;
}

// A press and release of the left button posted to a window.
inline void PostClick(JWindow *w, int x = 3, int y = 3) {
  PostMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  PostMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Opens the box's list and clicks its row, all posted so that the list's own loop takes them.
inline void PostChoice(JComboBox *box, int index) {
  int rowHeight = 0;
  {
    JDisplayInfo dc;
    dc.setFont(box->getTextFont());
    dc.stringExtent(L"A", 1, nullptr, &rowHeight);
  }
  HWND hwnd = box->getWindow();
  LPARAM inBox = MAKELPARAM(box->getBoxRect().x + 5, box->getBoxRect().y + 5);
  PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inBox);
  PostMessageW(hwnd, WM_LBUTTONUP, 0, inBox);
  // The list window exists once the box was built; it is filled when it opens.
  HWND list = box->getList() ? box->getList()->getWindow() : nullptr;
  LPARAM onRow = MAKELPARAM(10, index * rowHeight + rowHeight / 2);
  PostMessageW(list, WM_MOUSEMOVE, 0, onRow);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, onRow);
  PostMessageW(list, WM_LBUTTONUP, 0, onRow);
}

inline std::string TextOf(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i] & 0xFF);
  return out;
}
