// Ground shared by the window tests of the plug-in types' pages: a main window
// whose client is one tab window, and clicks delivered to a control.
#pragma once
#include <tavik/jmainwin.h>
#include <tavik/jtabwin.h>
#include <testsupport/windowtest.h>

class PagesWindow : public JMainWin {
public:
  JTabWin *tabs = nullptr;

  PagesWindow(wchar_t const *title, int width, int height) : JMainWin(title) {
    RegisterToolkitClasses();
    JArgList list = WindowArgs(40, 40, width, height);
    init(nullptr, &list);
    JArgList none;
    tabs = MakeTabWin(mainForm(), &none);
    mainForm()->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  }
  // Once the pages are in: laid out and shown.
  void open() {
    configureAll(false);
    show(true);
    Settle();
  }
};

// A left click straight to the control's window procedure.
inline void ClickWindow(JWindow *w) {
  SendMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  PumpPending();
}
