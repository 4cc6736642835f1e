// The shown toolkit dialog of a class on the test's thread, whatever its
// caption says at the moment (the driver dialogs put the file in it).
#pragma once
#include <tavik/jwindow.h>

template <class D> D *ShownDialog() {
  struct Search {
    D *found = nullptr;
    static BOOL CALLBACK visit(HWND h, LPARAM p) {
      auto *s = reinterpret_cast<Search *>(p);
      if (!IsWindowVisible(h)) return TRUE;
      s->found = dynamic_cast<D *>(WindowFromHandle(h));
      return s->found ? FALSE : TRUE;
    }
  } search;
  EnumThreadWindows(GetCurrentThreadId(), &Search::visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// A press and release posted to the middle of a table cell: button 0 left, 1 right.
template <class T> void PostCellClick(T *table, int row, int col, int button = 0, WPARAM keys = 0) {
  DCRect r = table->getCellRect(row, col);
  LPARAM at = MAKELPARAM(r.x + r.width / 2 - table->getScrollOffset(), r.y + r.height / 2);
  HWND cells = table->cellWin()->getWindow();
  UINT down = button ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, up = button ? WM_RBUTTONUP : WM_LBUTTONUP;
  PostMessageW(cells, down, keys | (button ? MK_RBUTTON : MK_LBUTTON), at);
  PostMessageW(cells, up, keys, at);
}
