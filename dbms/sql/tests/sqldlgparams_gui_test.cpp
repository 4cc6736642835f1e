// Query parameters in real windows: the SQL dialog's query asks for its one
// parameter (named twice in two cases) in the parameter dialog, where the
// value is typed into the table; the next run of the query of that name
// offers the value typed before.
// While the map's UPDATE runs, the dialog stays away only when every
// parameter has a value, an empty one counting as missing. The dialog's Edit
// menu clears the query's history or all of it; Cancel stops the query
// without a box.
#include "sqlground.h"
#include <dbms/dbmsoptions.h>
#include <dbms/dbvalues.h>
#include <dbms/queryhistory.h>
#include <dbms/queryparams.h>
#include <dbms/queryresult.h>
#include <testsupport/screenshot.h>

using namespace sqlground;

namespace {

// Gives the parameter dialog only when it is the visible foreground window. With another window in
// front the cast gives null, so steps built on this wait until the dialog can take keys.
JParamDlg *ShownParams() {
  HWND h = GetForegroundWindow();
  JParamDlg *d = h ? dynamic_cast<JParamDlg *>(WindowFromHandle(h)) : nullptr;
  return d && IsWindowVisible(h) ? d : nullptr;
}

// A parameter without a value reads as an empty text instead of being converted.
std::string ValueOf(QueryParam const &p) {
  return p.value.vt == VT_EMPTY ? std::string() : Narrow(VariantToText(p.value, ""));
}

// The query history, the macros and MapUpdateRunning are shared by the whole program and can each
// decide whether the dialog appears, so they are cleared around each test.
class Params : public SqlGround {
protected:
  void SetUp() override {
    SqlGround::SetUp();
    QueryHist.clearAll();
    DbmsOpt.userMacros.clear();
    DbmsOpt.systemMacros.clear();
  }
  void TearDown() override {
    MapUpdateRunning = false;
    QueryHist.clearAll();
    DbmsOpt.userMacros.clear();
    DbmsOpt.systemMacros.clear();
    SqlGround::TearDown();
  }
};

} // namespace

TEST_F(Params, TheDialogAsksTheValueAndOffersItAgainNextTime) {
  // The two spellings differ only in case and have to become one parameter. With 45 the second
  // condition matches no row, so the records come from pcnt alone.
  wchar_t const *sql = L"SELECT row, pcnt FROM t WHERE pcnt >= [Min Pcnt] OR row = [MIN PCNT] ORDER BY row, pcnt";
  std::vector<std::string> names, offered;
  std::string title;
  int rowsFirst = -1, rowsSecond = -1;
  withDialog({[&] {
                SQLDlg *d = ShownSql();
                if (!d) return false;
                d->queryRecord().queryName = L"Band"; // values are remembered per query name
                Run(d, sql);
                return true;
              },
              [&] {
                JParamDlg *p = ShownParams();
                if (!p) return false;
                WaitForPaint(p->getWindow());
                title = Caption(p);
                for (int i = 0; i < p->edited().getCount(); ++i) names.push_back(Narrow(p->edited()[i].name));
                // The click opens the cell for editing; the keys follow in a step of their own,
                // once the dialog is in front again.
                ClickCell(p->getTable(), 0, JParamDlg::PC_VALUE);
                return true;
              },
              [&] {
                if (!ShownParams()) return false;
                Type(L"45\r");
                return true;
              },
              [&] {
                JParamDlg *p = ShownParams();
                // Waits until Enter has carried the typed text from the cell into the parameter.
                // OK pressed earlier could miss it.
                if (!p || ValueOf(p->edited()[0]) != "45") return false;
                WaitForPaint(p->getWindow());
                SaveWindowBmp(p->getWindow(), L"sql_parameters");
                PostClick(p->getOkButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                if (!d || !d->queryResult().isOpen()) return false;
                rowsFirst = d->queryResult().numRecords();
                Run(d, sql);
                return true;
              },
              [&] {
                JParamDlg *p = ShownParams();
                if (!p) return false;
                offered.push_back(ValueOf(p->edited()[0]));
                // The source tells where the offered value came from: the history kept for this
                // query, not a macro.
                offered.push_back(Narrow(QueryParam::sourceName(p->edited()[0].source)));
                PostClick(p->getOkButton());
                return true;
              },
              [&] {
                SQLDlg *d = ShownSql();
                // The first result may still be there, so the sign to go on is that the parameter
                // dialog has closed.
                if (!d || ShownParams()) return false;
                rowsSecond = d->queryResult().numRecords();
                boxes.answer(IDNO);
                PostClick(d->getCancelButton());
                return true;
              }});
  // One parameter for both spellings; rows 2 (45, 50) and 9 (70).
  EXPECT_EQ(names, std::vector<std::string>{"Min Pcnt"});
  EXPECT_EQ(title, "Band Parameters");
  EXPECT_EQ(rowsFirst, 3);
  EXPECT_EQ(offered, (std::vector<std::string>{"45", "SQL Query"}));
  EXPECT_EQ(rowsSecond, 3);
  EXPECT_EQ(boxes.count(), 1u) << boxes.lastText(); // the save question alone
}

// Runs the query without the SQL dialog. The minimum comes from a user macro and the maximum from
// the history, so a case can take away either source by itself.
TEST_F(Params, DuringTheMapUpdateOnlyMissingValuesAreAskedFor) {
  JString sql(L"SELECT row FROM t WHERE pcnt >= [Min Pcnt] AND pcnt <= [max pcnt] ORDER BY row, pcnt");
  struct Case {
    char const *what;
    bool mapUpdate;
    // A null minMacro sets no macro at all, while an empty maxHistory is stored as an empty value.
    wchar_t const *minMacro, *maxHistory;
    bool asked;
  } const cases[] = {
      {"both have values", true, L"40", L"60", false},
      {"an empty value is missing", true, L"40", L"", true},
      {"a value missing", true, nullptr, L"60", true},
      {"outside the map update", false, L"40", L"60", true},
  };
  for (auto const &c : cases) {
    MapUpdateRunning = c.mapUpdate;
    DbmsOpt.userMacros.clear();
    QueryHist.clearAll();
    // The macro's name carries the brackets and the history's does not; both differ in case from
    // the query's text and still have to be found.
    if (c.minMacro) DbmsOpt.userMacros.set(JString(L"[MIN PCNT]"), "%U", c.minMacro);
    QueryHist.setValueText(JString(L"Band"), JString(L"MAX PCNT"), JString(c.maxHistory));
    bool asked = false;
    // Set up before execute, which does not return while the dialog is open. In a case that asks
    // nothing the step never finds a dialog, and asked stays false.
    TickSteps steps({[&] {
      JParamDlg *p = ShownParams();
      if (!p) return false;
      asked = true;
      PostClick(p->getOkButton());
      return true;
    }});
    QueryResult r;
    bool ran = r.execute(&db->database(), JString(L"Band"), sql);
    EXPECT_EQ(asked, c.asked) << c.what;
    // The query runs in each case, even where OK is pressed with a value still missing.
    EXPECT_TRUE(ran) << c.what;
    // Between 40 and 60 lie 45 and 50 but not 70. The count is checked only where the values were
    // taken without asking.
    if (!c.asked) EXPECT_EQ(r.numRecords(), 2) << c.what; // 45 and 50
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
}

// Each pass stores both values anew, since the one before removed them.
TEST_F(Params, TheHistoryClearedFromTheEditMenuAndCancelStopsTheQueryQuietly) {
  struct Case {
    unsigned command;
    bool bandKept, otherKept;
  } const cases[] = {{JParamDlg::CLEAR_QUERY_HISTORY, false, true}, {JParamDlg::CLEAR_ALL_HISTORY, false, false}};
  for (auto const &c : cases) {
    QueryHist.setValueText(JString(L"Band"), JString(L"Min"), JString(L"40"));
    // The same parameter name under another query shows that the history is kept by query and
    // parameter together.
    QueryHist.setValueText(JString(L"Other"), JString(L"Min"), JString(L"50"));
    TickSteps steps({[&] {
      JParamDlg *p = ShownParams();
      if (!p) return false;
      // The history is cleared at once, before the posted Cancel is handled, so the checks below
      // also show that Cancel does not bring it back.
      p->menuHandler(c.command, 0);
      PostClick(p->getCancelButton());
      return true;
    }});
    QueryResult r;
    EXPECT_FALSE(r.execute(&db->database(), JString(L"Band"), JString(L"SELECT row FROM t WHERE pcnt > [Min]")));
    // Execute could return false for other reasons; finished steps prove that the dialog was shown
    // and cancelled.
    EXPECT_TRUE(steps.done());
    // A run time of -1 means that the query never ran.
    EXPECT_EQ(r.getRunTime(), -1);
    QueryHistValue v;
    EXPECT_EQ(QueryHist.lookupValue(JString(L"Band"), JString(L"Min"), v), c.bandKept) << c.command;
    EXPECT_EQ(QueryHist.lookupValue(JString(L"Other"), JString(L"Min"), v), c.otherKept) << c.command;
  }
  EXPECT_EQ(boxes.count(), 0u) << boxes.lastText();
}
