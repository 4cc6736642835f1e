// The history dialog of the tube database: the outage and indication code
// filters beside each other above the history table, one row per entry of
// the history built from the report table or opened from a history file, the
// keep count, and the commands that fetch, open, store, print and clear the
// history. Modal over the main window; the data behind it is historybuild.h's.
#pragma once
#include <dbms/historybuild.h>
#include <dbms/historyoptions.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jprintdc.h>

class DBase;
class JPromptLab;
class JTableWin;
class JTablePrintArg;
class JToggleButton;
class TableWinCellEvent;
class ToggleButtonEvent;

// Database | Create History ... (63): the dialog on the main window's database, modal.
void ShowHistoryDlg(DBase *db);

class TolvaranHistoryDlg : public JDialog {
public:
  enum Command { CMD_OPEN, CMD_SAVE, CMD_SAVE_AS, CMD_PRINT_SETUP, CMD_PRINT, CMD_CLEAR, CMD_FETCH };
  // The fields of the history table; the section field is a column only when the model has sections.
  enum Field {
    F_ENTRY, F_SEC, F_ROW, F_COL, F_VOLTS, F_DEG, F_IND, F_PCNT, F_CHAN, F_LOCATION, F_EXTENT, F_DATE, F_OUTAGE,
    F_KEEP, F_PROBE, F_SIZE, F_CAL, F_LEG, F_ANALYST, F_OPER
  };

  explicit TolvaranHistoryDlg(DBase *dbase);
  ~TolvaranHistoryDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // The history's data and files.
  void fetchOutages();
  void fetchDefects();
  void fetchHistory();
  void numberEntries(JArray<HistoryEntry> &list) { NumberHistoryEntries(list); }
  void applyFilters(bool toTop);
  void sortEntries(JArray<HistoryEntry> &list, int key, bool remember);
  void openHistory();
  // Open with the file already chosen.
  void openHistoryFile(JString const &path);
  bool storeHistory(JString const &path);
  bool saveHistory();
  bool saveHistoryAs();
  void clearHistory();

  // The window.
  void refreshTable(bool toTop);
  void refreshAll();
  void updateCaption();
  void printHistory();
  JTablePrintArg printArgs() const;
  // Moves the outage filter at `from` to `to` (clamped), as a Ctrl-drag does.
  void moveOutage(int from, int to);

  DBMSHistoryOptions options;
  JArray<HistoryEntry> entries;
  bool fromFile;
  int sortKey;

  JTableWin *getOutageTable() const { return outageTable; }
  JTableWin *getDefectTable() const { return defectTable; }
  JTableWin *getHistoryTable() const { return historyTable; }
  JPromptLab *getKeepLabel() const { return keepLabel; }
  JToggleButton *getModeToggle(int mode) const { return modeToggles[mode]; }
  JFileDlg &getFileDlg() { return fileDlg; }
  JPrintDC &getPrinter() { return printer; }
  int fieldOfColumn(int col) const { return fields[col]; }
  int columnOfField(int field) const;
  int getDragRow() const { return dragRow; }

  // Handlers.
  void modeHandler(JWindow *w, ToggleButtonEvent *e);
  void outageCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void outageMouse(JTableWin *t, MouseEvent *e, int row, int col);
  void outageTitle(JTableWin *t, MouseEvent *e, int col);
  void defectCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void defectMouse(JTableWin *t, MouseEvent *e, int row, int col);
  void defectTitle(JTableWin *t, MouseEvent *e, int col);
  void historyCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void historyTitle(JTableWin *t, MouseEvent *e, int col);

private:
  JWindow *makeFilterPanels();
  void makeOutagePanel(JWindow *parent);
  void makeDefectPanel(JWindow *parent);
  void makeHistoryTable(JWindow *above);
  JTableWin *makeFilterTable(JWindow *parent);
  void fetchTimed(void (TolvaranHistoryDlg::*fetch)());
  void fetchOutagesNow();
  void fetchDefectsNow();
  void fetchHistoryNow();

  DBase *dbase;
  JPrintDC printer;
  JFileDlg fileDlg;
  JPromptLab *keepLabel;
  JToggleButton *modeToggles[3];
  JTableWin *outageTable;
  JTableWin *defectTable;
  JTableWin *historyTable;
  int dragRow;
  JArray<int> fields; // the field of each history column
};
