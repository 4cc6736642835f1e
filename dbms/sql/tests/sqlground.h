// Ground for the SQL dialog's window tests: the main window of dbms on a copy
// of the demo project, a small table "t" in its database, and the dialog
// opened as a person opens it, by the main window's SQL toggle.
#pragma once
#include "../../main/tests/dbasefixture.h"
#include "windowground.h"
#include <dbms/sqldlg.h>
#include <tavik/jbutton.h>
#include <tavik/jeditcontrol.h>
#include <testsupport/daotest.h>
#include <testsupport/dialogdriver.h>

namespace sqlground {

using namespace dbasefixture;

// The SQL dialog when it is the active window.
inline SQLDlg *ShownSql() {
  HWND h = GetForegroundWindow();
  SQLDlg *d = h ? dynamic_cast<SQLDlg *>(WindowFromHandle(h)) : nullptr;
  return d && IsWindowVisible(h) ? d : nullptr;
}

inline std::string MessageField(JWindow *w, int field) {
  return Narrow(w->getMessageWin()->field(field)->getText());
}

inline std::string Caption(JWindow *w) {
  wchar_t text[512] = {};
  GetWindowTextW(w->getWindow(), text, 512);
  return Narrow(text);
}

// Keys typed as a person types them.
inline void Type(std::wstring const &text) {
  for (wchar_t c : text) {
    SHORT vk = VkKeyScanW(c);
    bool shift = (vk >> 8) & 1;
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(static_cast<WORD>(vk & 0xFF));
    KeyUp(static_cast<WORD>(vk & 0xFF));
    if (shift) KeyUp(VK_SHIFT);
  }
}

class SqlGround : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
    ASSERT_TRUE(db->isConnected());
    CDaoDatabase &d = db->database();
    MakeTable(d, L"t", {Field(L"row", dbInteger), Field(L"col", dbInteger), Field(L"pcnt", dbLong),
                        Field(L"defect", dbText, 10)});
    // Tubes of the demo model (10 rows, 20 columns): R2 C3 twice, R9 C99 none.
    d.Execute(L"INSERT INTO t VALUES (1, 1, 10, 'DNT')");
    d.Execute(L"INSERT INTO t VALUES (2, 3, 45, 'DSI')");
    d.Execute(L"INSERT INTO t VALUES (2, 3, 50, 'PIT')");
    d.Execute(L"INSERT INTO t VALUES (9, 99, 70, 'WAR')");
    boxes.clear();
  }

  std::vector<std::string> column(wchar_t const *sql) { return Column(db->database(), sql); }

  // Runs the steps inside the dialog that the SQL toggle opens, until it closed.
  void withDialog(std::vector<TickSteps::Step> steps) {
    TickSteps ticks(std::move(steps));
    PostClick(db->sqlToggle);
    ASSERT_TRUE(PumpUntil([&] { return ticks.done() && !ShownSql(); }, 60000));
    PumpPending();
  }

  // Types the text into the SQL editor and releases EXECUTE on it.
  static void Run(SQLDlg *d, wchar_t const *sql) {
    d->getEditor()->setText(JString(sql), true);
    PostClick(d->getExecuteButton());
  }
};

} // namespace sqlground
