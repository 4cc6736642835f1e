// The "Setup Diff" dialog: asks whether a set-up file whose raw channels
// differ from the data set's in frequency, coils or context is loaded anyway,
// showing each raw channel's current values beside the file's.
#pragma once
#include <basislib/channel.h>
#include <tavik/jdialog.h>

class DataSet;
class JLabel;
class JTableWin;
class TableWinCellEvent;

// The columns of the dialog's table.
enum SetupDiffColumn {
  SETUP_DIFF_CHAN,
  SETUP_DIFF_FREQ,
  SETUP_DIFF_SLOT,
  SETUP_DIFF_TEST_COIL,
  SETUP_DIFF_PROBE_COIL,
  SETUP_DIFF_FILE_FREQ,
  SETUP_DIFF_FILE_SLOT,
  SETUP_DIFF_FILE_TEST_COIL,
  SETUP_DIFF_FILE_PROBE_COIL,
  SETUP_DIFF_NUM_COL
};

// A cell as the table shows it: text and colours (-1: the table's own).
struct BASISLIB_API SetupDiffCell {
  JString text;
  COLORREF foreground;
  COLORREF background;
};

// Row `row` (the data set's channel and the file's channel of that number)
// in column `col`; rows at or beyond the data set's channels show nothing.
BASISLIB_API SetupDiffCell GetSetupDiffCell(DataSet const &ds, JArray<Channel> const &fileChans, int row, int col);

class BASISLIB_API SetupDiffDlg : public JDialog {
public:
  SetupDiffDlg(JWindow *parent, DataSet *ds, JArray<Channel> const &fileChans, JString const &file);
  ~SetupDiffDlg() override;

  JLabel *getWarning() const { return warning; }
  JTableWin *getTable() const { return table; }
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

private:
  DataSet *data_set;
  JArray<Channel> file_chans;
  JString file_name;
  JLabel *warning;
  JTableWin *table;
  int col_id[SETUP_DIFF_NUM_COL];
};

// True when the analyst answers "YES"; "NO" and the close box answer false.
BASISLIB_API bool ShowSetupDiff(JWindow *parent, DataSet *ds, JArray<Channel> const &fileChans, JString const &file);
