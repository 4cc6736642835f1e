// Ground shared by the window tests of single dialogs: a plain main window for
// the dialog to belong to, and a person's click on a table cell.
#pragma once
#include <tavik/jmainwin.h>
#include <tavik/jtablewin.h>
#include <testsupport/windowtest.h>

// A main window with nothing in it but its name.
class PlainMain : public JMainWin {
public:
  explicit PlainMain(wchar_t const *name) : JMainWin(name) {}
};

// A plain main window shown at the top left with a message area, as the
// application's main window.
inline PlainMain *ShowPlainMain(TestApplication &app, wchar_t const *name) {
  RegisterToolkitClasses();
  JArgList list = WindowArgs(10, 10, 300, 120, true);
  PlainMain *main = new PlainMain(name);
  main->init(nullptr, &list);
  app.setMainWindow(main);
  main->show(true);
  return main;
}

// The main window of ShowPlainMain gone, with what its going left to handle.
inline void ClosePlainMain(TestApplication &app, PlainMain *main) {
  app.setMainWindow(nullptr);
  delete main;
  PumpPending();
}

// A person's click on a cell of a table: button 0 left, 1 right.
inline void ClickCell(JTableWin *table, int row, int col, int button = 0) {
  DCRect r = table->getCellRect(row, col);
  POINT p = {r.x + r.width / 2 - table->getScrollOffset(), r.y + r.height / 2};
  ClientToScreen(*table->cellWin(), &p);
  MouseTo(p.x, p.y);
  MouseClick(button);
}
