// Ground of the history dialog's window tests: the main window of dbms over a
// copy of the demo project whose report table holds the test's rows, the
// dialog run modally with steps on its own loop, and what a person reads of
// it (rows, the keep count, cell colours).
#pragma once
#include "../../main/tests/dbasefixture.h"
#include "../../../basislib/reports/tests/reviewgui.h"
#include "goldenhistory.h"
#include <dbms/tolvaranhistorydlg.h>
#include <tavik/jbutton.h>
#include <tavik/jprompt.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/repairhistorybytes.h>

namespace historydialog {

inline TolvaranHistoryDlg *Shown() { return ShownWindow<TolvaranHistoryDlg>(); }

// "row/col outage code" of each kept entry, in table order.
inline std::string Kept(TolvaranHistoryDlg *d) {
  std::string s;
  for (int i = 0; i < d->entries.getCount(); ++i) {
    HistoryEntry const &e = d->entries[i];
    if (e.keep)
      s += std::to_string(e.row) + "/" + std::to_string(e.col) + " " + Narrow(e.outage) + " " + Narrow(e.defect) + "; ";
  }
  return s;
}

inline std::string KeepCount(TolvaranHistoryDlg *d) { return Narrow(d->getKeepLabel()->getText()); }

// The colour inside a cell, off its text.
inline COLORREF CellColour(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  return WindowPixel(t->cellWin()->getWindow(), r.x + 3 - t->getScrollOffset(), r.y + 2);
}

// A cell's centre on the screen.
inline POINT CellOnScreen(JTableWin *t, int row, int col) {
  DCRect r = t->getCellRect(row, col);
  POINT p = {r.x + r.width / 2 - t->getScrollOffset(), r.y + r.height / 2};
  ClientToScreen(t->cellWin()->getWindow(), &p);
  return p;
}

class Ground : public dbasefixture::DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    DeleteFileW(file(L"config\\dbms\\history.opt").c_str());
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    db->database().Execute(L"DELETE FROM report");
  }
  void seed(std::vector<reporttable::Row> const &rows) { reporttable::AddRows(db->database(), rows); }
  void writeOptions(ByteWriter const &bytes) { ASSERT_TRUE(bytes.saveTo(file(L"config\\dbms\\history.opt"))); }
  // Runs the dialog from the main window's command with the steps on its loop; true when all ran.
  bool run(std::vector<TickSteps::Step> steps) {
    TickSteps ticks(std::move(steps));
    db->commandHandler(DB_CREATE_HISTORY);
    return ticks.done();
  }
};

} // namespace historydialog
