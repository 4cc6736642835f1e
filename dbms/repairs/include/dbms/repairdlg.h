// The repairs dialog: the repairs of the project database in a table,
// filtered by outage, repair type and state, counted, selected in step with
// the tubesheet map, scheduled for tubes of the map, completed, deleted,
// printed and shown in the map. It stays open beside the main window, at most
// one at a time, and everything it does to the database happens inside one
// transaction begun when it reads the repairs: committed by OK, rolled back
// by Cancel. While it holds the transaction every other command that writes
// the database is refused.
#pragma once
#include <dbms/repairlist.h>
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>

class CDaoRecordset;
class ComboBoxEvent;
class DBase;
class JComboBox;
class JLabel;
class JTableWin;
class JTablePrintArg;
class TableWinCellEvent;

// Map popup Repairs ... (53): the dialog on the main window's database, beside
// it; a second request shows the open one. Whether it was accepted.
bool ShowRepairDlg(DBase *db);

class RepairDlg : public JDialog {
public:
  enum Command {
    CMD_PRINT = 0,
    CMD_SELECT_ALL = 1,
    CMD_SELECT_DUPLICATES = 2,
    CMD_SELECT_SCHEDULED = 3,
    CMD_SELECT_SAME_DATE = 4,
    CMD_SELECT_MAP_TUBES = 5,
    CMD_CLEAR_SELECTIONS = 6,
    CMD_DELETE_SELECTED = 7,
    CMD_EDIT = 8,
    CMD_SHOW_IN_MAP = 9,
    CMD_SCHEDULE_SELECTED = 10,
    CMD_SCHEDULE_SYMBOLS = 11,
    CMD_COMPLETE_ALL = 12,
    CMD_COMPLETE_SELECTED = 13
  };

  explicit RepairDlg(DBase *db);
  ~RepairDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // The open dialog, or null.
  static RepairDlg *Open() { return open; }
  // It began its transaction (and so may be shown).
  bool holdsTransaction() const { return began; }

  // Reading and writing.
  void fetchRepairs();
  bool storeRepairs();
  void clearRepairs();

  // The list, its filters and totals.
  void sortRepairs();
  void setView(int view);
  void refilter();
  void updateTotals();
  void toggleSelect(int repair, bool additive, bool redraw);
  void clearSelections(bool redraw);
  void globalChange(int tableColumn, JString const &from, JString const &to);
  void setModified() { modified = true; }
  bool isModified() const { return modified; }

  // The menu's commands.
  void print();
  JTablePrintArg printArgs() const;
  void selectAll();
  int findDuplicates(bool select);
  void selectScheduled();
  void selectSameDate();
  void selectMapTubes();
  void deleteSelected();
  void scheduleRepairs(int command);
  void completeAll();
  void completeSelected();
  // Two legend entries, the completed repairs' tubes then the scheduled ones'.
  void showInMap();

  RepairList list;
  RepairOptions options;

  DBase *getDBase() const { return dbase; }
  JTableWin *getTable() const { return table; }
  JComboBox *getOutageBox() const { return outageBox; }
  JComboBox *getTypeBox() const { return typeBox; }
  JComboBox *getViewBox() const { return viewBox; }
  JLabel *getTotalsLabel() const { return totalsLabel; }
  JPrintDC &getPrinter() { return printer; }
  // What a column of the table shows (RepairColumn), and the column that shows it (-1: none).
  int columnKind(int col) const { return columns[col]; }
  int columnOf(int kind) const;

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void comboHandler(JWindow *w, ComboBoxEvent *e);

private:
  void makeTitleBar();
  void makeTable();
  void fillList(JComboBox *box, JArray<JString> const &texts, bool withCurrent);
  void drawMapTube(int tube);
  void mapSelectionChanged();
  void selectVisible(bool (*wanted)(RepairEntry const &));
  void endTransaction(bool commit);
  void addMapEntry(bool completed);

  static RepairDlg *open;

  DBase *dbase;
  JPrintDC printer;
  CDaoRecordset *recordset;
  bool began;    // the dialog's transaction is open
  bool modified; // anything changed, added or deleted
  JComboBox *outageBox, *typeBox, *viewBox;
  JLabel *totalsLabel;
  JTableWin *table;
  JArray<int> columns; // the kind of each table column
};
