// The file list (TLIST) dialog: where the analyst chooses a data set's format
// (data linker), data directory, cal and file. It lists the cals the data
// set's linker finds under the data directory and the files of the open cal;
// OK or a double click reads the chosen file. The texts of the cal box and the
// table's cells, and the data-directory rule, are plain functions.
#pragma once
#include <basislib/dataset.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class ComboBoxEvent;
class JComboBox;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;
class SteamGen;

// The kinds of the file table's columns (the section column only on models with sections).
enum TlistColumn {
  TLIST_SEC, TLIST_ROW, TLIST_COL, TLIST_SIZE, TLIST_TIME, TLIST_DUPL, TLIST_QA, TLIST_CREATE, TLIST_FILE,
  TLIST_NUM_COL
};

struct BASISLIB_API TlistCell {
  JString text;
  COLORREF background; // TABLE_DEFAULT_COLOR: the table's own
};

// A cal of the cal box: "%3d %6U %c" (number, leg name, "*" when not in the
// project) or "%10d %c" without a leg.
BASISLIB_API JString TlistCalText(CalInfo const &cal);
// The item of the open cal: the last cal of that number whose leg is -1 or the open leg; -1 when none.
BASISLIB_API int TlistOpenCalIndex(CalList const &list, int calNum, int leg);
// A cell of the file table for one cal entry.
BASISLIB_API TlistCell GetTlistCell(CalEntry const &entry, int column, SteamGen const &model);
// A data directory chosen inside the project folder must be "ecdata\"; one
// outside is taken as it is. Gives the directory to use, or false.
BASISLIB_API bool AcceptDataDir(JString const &chosen, JString const &projDir, JString &dir);

class BASISLIB_API TlistDlg : public JDialog, public DataSetHandler {
public:
  enum { CMD_PRINT = 0, CMD_CLOSE_CAL = 1, CMD_ADMIN = 2, CMD_SET_DEFAULT = 3, CMD_DIRECTORY = 4, CMD_FORMAT = 5 };

  TlistDlg(JWindow *parent, int dset);
  ~TlistDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void dataSetMessageHandler(DataSetMsg *msg) override;

  int fillCalList();
  void selectCal(int index);
  void closeCal();
  void refreshTable();
  void setCaption();
  void showDataSet(int dset);
  void setDataDir(JString const &dir);
  void chooseDataDir();
  void setFormat(int linkerIndex);
  void print();

  DataSet *dataSet() const { return data_set; }
  JTableWin *getTable() const { return table; }
  JComboBox *getCalBox() const { return cal_box; }
  JWindow *getDsetButton() const { return dset_button; }
  JWindow *getShowFileButton() const { return show_file_button; }
  int columnId(int kind) const { return col_id[kind]; }
  JDirDlg &dirChooser() { return dir_dlg; }

  void dsetHandler(JWindow *w, MouseEvent *e);
  void showFileHandler(JWindow *w, MouseEvent *e);
  void calBoxHandler(JWindow *w, ComboBoxEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  void makeControls();
  int kindOf(int col) const;

  DataSet *data_set;
  JDirDlg dir_dlg;
  JWindow *dset_button, *show_file_button;
  JComboBox *cal_box;
  JTableWin *table;
  int col_id[TLIST_NUM_COL];
};

// From the main window's TLIST toggle, for data set dset (0 to 3).
BASISLIB_API void ShowTlist(JWindow *parent, JToggleButton *toggle, int dset);
