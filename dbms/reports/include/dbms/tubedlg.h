// TubeDlg: what the project database holds about one tube. Its first tab,
// "Report", shows every row of the report table for the tube in the
// analysis library's report editor; each further tab is a user tab of the
// program's options (a name and an SQL text whose macros stand for the
// tube's row, column and section) showing that query's result. There is at
// most one tube dialog: a double click on another tube shows that tube in
// the open dialog. The current tab is read again whenever the tube or the tab
// changes; each tab prints, and its SQL text can be shown.
#pragma once
#include <dbms/dbmsoptions.h>
#include <basislib/report.h>
#include <tavik/jdialog.h>
#include <tavik/jtableprint.h>

class CDaoRecordset;
class DBase;
class JQueryWin;
class JTabWin;
class ReportEditor;
class TabEvent;

enum TubeDlgCommand { TD_PRINT = 0, TD_QUERY = 1 };

class TubeDlg : public JDialog {
public:
  TubeDlg(JWindow *parent, DBase *db);
  // Clears CurTubeDlg.
  ~TubeDlg() override;
  // The current tab, saved with the dialog's placement.
  int getInitialTab() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;

  // Shows the tube: the caption "Tube - %S" and the current tab read again.
  void setTube(short row, short col, short sec);
  void updateTab(int tab);
  void queryReport();
  // The user tab's query (index into the user tabs) run by its window.
  void queryTab(int index);
  // The report tab's SQL text for the tube.
  JString reportQuery() const;
  // The user tab's SQL text with the tube's macros replaced.
  JString expandMacros(int tab) const;
  void showQuery();
  void print();

  int currentTab() const;
  JTabWin *tabs() const { return tabWin; }
  ReportEditor *reportEditor() const { return editor; }
  Report const &shownReport() const { return report; }
  JArray<TubeInfoTab> const &userTabs() const { return tabCopies; }
  JQueryWin *userTabWin(int index) const { return tabWins[index]; }
  short tubeRow() const { return row; }
  short tubeCol() const { return col; }
  short tubeSec() const { return sec; }
  JTablePrintArg &reportPrintArg() { return reportArgs; }
  JTablePrintArg &userPrintArg() { return userArgs; }

  void tabEvent(JWindow *w, TabEvent *e);

private:
  void makeTabs();

  DBase *db;
  short row, col, sec;
  JTabWin *tabWin;
  ReportEditor *editor;
  JPrintDC printer;
  JTablePrintArg reportArgs, userArgs;
  Report report;
  JArray<TubeInfoTab> tabCopies;
  JArray<JQueryWin *> tabWins; // index for index with tabCopies
};

// The one open tube dialog, null when there is none.
extern TubeDlg *CurTubeDlg;

// Reads the report row the recordset stands on into the entry, by column name.
void ReadReportEntry(CDaoRecordset &rs, ReportEntry &entry);

// The six macros of the tube ([ROW], [ROW#], [COL], [COL#], [SEC], [SEC#])
// replaced in the text, in up to 5 passes. The label macros are quoted with
// apostrophes, an apostrophe inside a label doubled.
JString ExpandTubeMacros(JString const &sql, short row, short col, short sec);
