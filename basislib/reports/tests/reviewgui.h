// Ground of the review dialogs' window tests: presses posted to table cells and
// titles as the mouse gives them, the shown dialog of a class, its caption, and
// a main window with a status line that owns the dialogs.
#pragma once
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/windowtest.h>
#include <string>

// A press and release of a button on a cell, with the keys held in `keys` (MK_SHIFT, MK_CONTROL).
inline void PostCellPress(JTableWin *t, int row, int col, UINT down, UINT up, WPARAM keys = 0) {
  DCRect r = t->getCellRect(row, col);
  LPARAM at = MAKELPARAM(r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
  PostMessageW(t->cellWin()->getWindow(), down, keys, at);
  PostMessageW(t->cellWin()->getWindow(), up, keys, at);
}
inline void PostCellClick(JTableWin *t, int row, int col) {
  PostCellPress(t, row, col, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
}
inline void PostCellDoubleClick(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  LPARAM at = MAKELPARAM(r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2);
  PostMessageW(t->cellWin()->getWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(t->cellWin()->getWindow(), WM_LBUTTONUP, 0, at);
}
inline void PostTitleClick(JTableWin *t, int col, UINT down = WM_LBUTTONDOWN, UINT up = WM_LBUTTONUP) {
  JTableCol const &c = t->getCol(col);
  LPARAM at = MAKELPARAM((c.left() + c.right()) / 2 - t->getScrollOffset(), t->getTitleHeight() / 2);
  PostMessageW(t->titleWin()->getWindow(), down, 0, at);
  PostMessageW(t->titleWin()->getWindow(), up, 0, at);
}

inline std::string CellText(JTableWin *t, int row, int col) { return Narrow(t->getCellString(row, col)); }

// The visible toolkit window of class D that is highest on the screen, or null.
template <class D> D *ShownWindow() {
  for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
    if (IsWindowVisible(h))
      if (D *d = dynamic_cast<D *>(WindowFromHandle(h))) return d;
  return nullptr;
}

inline std::string CaptionOf(JWindow *w) {
  wchar_t text[256] = {};
  GetWindowTextW(w->getWindow(), text, 255);
  return Narrow(text);
}

// The text of a window's first message field (the status line of a main window).
inline std::string MessageText(JWindow *w) {
  JMessageWin *m = w->getMessageWin();
  return m ? Narrow(m->field(0)->getText()) : std::string();
}

class StatusWindow : public JMainWin {
public:
  explicit StatusWindow(wchar_t const *title) : JMainWin(title) {}
  static StatusWindow *open(TestApplication &app, wchar_t const *title, int width = 300, int height = 80) {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(10, 10, width, height, true);
    StatusWindow *w = new StatusWindow(title);
    w->init(nullptr, &list);
    w->configureAll(false);
    w->show(true);
    app.setMainWindow(w);
    Settle();
    return w;
  }
  static void close(TestApplication &app, StatusWindow *w) {
    app.setMainWindow(nullptr);
    delete w;
    PumpPending();
  }
  std::string status() { return MessageText(this); }
};
