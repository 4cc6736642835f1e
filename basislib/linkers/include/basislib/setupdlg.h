// The set-up dialog: one page per channel type (built by the channel-type
// plug-ins) and a page "ALL" listing every channel of the data set, with menus
// that open, store and copy set-up files, load and store the open cal's set-up,
// undo the last load, zero the data offsets and list the filter coefficients.
// The "ALL" table's cells, its fixed-balance clicks and the coefficient listing
// are plain functions.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class DataSet;
class JTabWin;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TabEvent;
class TableWinCellEvent;

enum SetupColumn { SETUP_CHAN, SETUP_NAME, SETUP_SPAN, SETUP_YFAC, SETUP_ROT, SETUP_TEST_COIL, SETUP_PROBE_COIL,
                   SETUP_BAL, SETUP_NUM_COL };

// A cell of the "ALL" table.
BASISLIB_API JString GetSetupCell(DataSet const &ds, int row, int column);
// A left press on a cell of the "ALL" table: BAL toggles the channel's fixed
// balance; TEST COIL and PROBE COIL set it on every channel of that coil to
// the opposite of the clicked channel's. True when something changed.
BASISLIB_API bool SetupCellPress(DataSet &ds, int row, int column);
// A press on the BAL title: every channel takes the opposite of the first one's flag.
BASISLIB_API void SetupBalTitlePress(DataSet &ds);
// Writes "temp\filter_coeff.txt" (or `path`); throws TavikException.
BASISLIB_API void WriteFilterCoeff(DataSet &ds, JString const &path);

class BASISLIB_API SetupDlg : public JDialog {
public:
  enum { CMD_OPEN = 0, CMD_SAVE_COPY = 1, CMD_LOAD_CAL = 2, CMD_STORE_CAL = 3, CMD_UNDO = 4, CMD_ZERO_OFFSETS = 5,
         CMD_FILTER_COEFF = 6 };

  explicit SetupDlg(JWindow *parent);
  ~SetupDlg() override;
  int getInitialTab() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void command(int cmd);
  void showDataSet(int dset);
  void selectPage();
  void setCaption();
  void showFilterCoeff();
  bool isUndoEnabled() const { return undo_enabled; }

  DataSet *dataSet() const { return data_set; }
  JTabWin *getTabs() const { return tabs; }
  JTableWin *getAllTable() const { return all_table; }
  JWindow *getDsetLabel() const { return dset_label; }
  JFileDlg &fileChooser() { return chooser; }
  JString const &prevFile() const { return prev_file; }
  JString const &undoFile() const { return undo_file; }

  void tabHandler(JWindow *w, TabEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleMouseHandler(JTableWin *t, MouseEvent *e, int col);
  void dsetHandler(JWindow *w, MouseEvent *e);

  static SetupDlg *current;

private:
  void keepUndoPoint();
  void enableUndo(bool on);
  int kindOf(int col) const;

  DataSet *data_set;
  int page;
  JFileDlg chooser;
  JString prev_file, undo_file;
  JTabWin *tabs;
  JTableWin *all_table;
  int col_id[SETUP_NUM_COL];
  JWindow *dset_label;
  bool undo_enabled;
};

// From the main window's SETUP toggle; refused without an open cal in data set 1.
BASISLIB_API void ShowSetup(JWindow *parent, JToggleButton *toggle);
// The open dialog follows new and deleted channels.
BASISLIB_API void UpdateSetupDlg();
