// The history dialog: the history of earlier inspections as a table, for the
// tube a data set has on screen or for all tubes; sorted by column titles, a
// row's location found in the current file, other history files opened or
// imported, the table printed. Modeless, at most one at a time. The order of
// entries, the cells and their colours are plain functions.
#pragma once
#include <basislib/dataset.h>
#include <basislib/history.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class JComboBox;
class JLabel;
class JTableWin;
class JTablePrintArg;
class JToggleButton;
class TableWinCellEvent;

// The history check opens the dialog of a data set's tube; a hook set here
// takes the dialog's place (tests and programs that show history elsewhere).
typedef void (*HistoryDialogHook)(DataSet *ds, void *context);
BASISLIB_API void SetHistoryDialogHook(HistoryDialogHook hook, void *context);

// The dialog of the data set's tube, owned by the main window; nothing while one is open.
BASISLIB_API void ShowHistory(DataSet *ds);
// From the HISTORY toggle, for data set `dset` (0 to 3): nothing unless the
// toggle is set or while a dialog is open; loads the history file first.
BASISLIB_API void ShowHistory(JWindow *parent, JToggleButton *button, int dset);

enum HistoryScope { HISTORY_ALL_TUBES = 0, HISTORY_CURRENT_TUBE = 1 };

// Sort keys, all ascending; the first key that tells two entries apart decides.
enum HistoryKey { HK_OUTAGE = 1, HK_ROW, HK_COL, HK_SEC, HK_DEFECT, HK_VOLTS, HK_PHASE, HK_PCNT };
BASISLIB_API int CompareHistory(HistoryEntry const &a, HistoryEntry const &b, JArray<int> const &keys);
BASISLIB_API void SortHistory(JArray<HistoryEntry> &list, JArray<int> const &keys);
// The keys of the "All Tubes" scope: section, row, column, outage, indication.
BASISLIB_API JArray<int> AllTubesKeys();

// The table's fields; the section field is a column only when the model has sections.
enum HistoryField {
  HF_ENTRY, HF_SEC, HF_ROW, HF_COL, HF_VOLTS, HF_DEG, HF_IND, HF_PCNT, HF_CHAN, HF_LOCATION, HF_EXTENT,
  HF_DATE, HF_OUTAGE, HF_PROBE, HF_SIZE, HF_CAL, HF_LEG, HF_ANALYST, HF_OPER, HF_NUM_FIELD
};
BASISLIB_API JString HistoryCellText(HistoryEntry const &e, int row, int field);
// The background of a cell; the ENTRY column keeps the table's.
BASISLIB_API COLORREF HistoryCellBackground(HistoryEntry const &e, int field);
// The keys and status message of a click on a field's title; false for a
// title that does not sort.
BASISLIB_API bool HistorySortOfField(int field, JArray<int> &keys, JString &message);

class BASISLIB_API HistoryDlg : public JDialog, public DataSetHandler {
public:
  enum { CMD_OPEN, CMD_PRINT_SETUP, CMD_PRINT, CMD_IMPORT_REZIVIDUDO, CMD_IMPORT_ZEZA };

  HistoryDlg(JWindow *parent, DataSet *ds);
  ~HistoryDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void dataSetMessageHandler(DataSetMsg *msg) override;

  // The open dialog, or null.
  static HistoryDlg *Open() { return open; }

  void refresh();
  void setScope(int scope);
  void sortByField(int field);
  // The commands, once their file is chosen.
  bool openFile(JString const &path);
  bool importFile(JString const &path, wchar_t const *folder);
  void print();
  JTablePrintArg printArgs() const;
  // A left click on a row: the indication's place in the current file.
  void gotoEntry(int row);

  History const &getHistory() const { return history; }
  JArray<HistoryEntry> const &getShown() const { return shown; }
  int getScope() const { return scope; }
  JTableWin *getTable() const { return table; }
  JComboBox *getScopeBox() const { return scopeBox; }
  JLabel *getCountLabel() const { return countLabel; }
  int fieldOfColumn(int col) const { return fields[col]; }
  int columnOfField(int field) const;
  JFileDlg &getOpenChooser() { return openChooser; }
  JFileDlg &getImportChooser() { return importChooser; }

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void cellMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
  void scopeHandler(JWindow *w, ComboBoxEvent *e);

private:
  void makeControls();
  void makeTable();
  bool isCurrentTube(HistoryEntry const &e) const;
  JString choosePath(JFileDlg &chooser, wchar_t const *title);

  static HistoryDlg *open;

  DataSet *dataSet;
  History history;
  JArray<HistoryEntry> shown;
  JArray<int> keys;
  int scope;
  JPrintDC printerDC;
  JFileDlg openChooser;
  JFileDlg importChooser;
  JComboBox *scopeBox;
  JLabel *countLabel;
  JTableWin *table;
  JArray<int> fields; // the field of each column
};
