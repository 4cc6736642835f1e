/*
 * Shows the channels of a data set next to those of a setup file and asks whether to load the file
 * anyway. GetSetupDiffCell() works out text and colours of one cell without needing a window, and
 * the dialog's cellHandler() calls it whenever the table asks for a cell, so the dialog keeps no
 * cell texts. ShowSetupDiff() runs the dialog modally and returns its answer. The dialog holds the
 * data set by pointer, so the set must outlive it.
 */
#include <basislib/dataset.h>
#include <basislib/setupdiffdlg.h>
#include <tavik/japp.h>
#include <tavik/jfolder.h>
#include <tavik/jgrid.h>
#include <tavik/jlabel.h>
#include <tavik/jtablewin.h>

namespace {

// Limits the height of the table; with more channels it gets a scrollbar.
int const MAX_ROWS_SHOWN = 20;
COLORREF const FILE_BACKGROUND = 0xFFFF80; // light cyan: values from the file
COLORREF const DIFFERS_TEXT = 0xFFFFFF;
// A COLORREF has red in its lowest byte, then green, then blue. This is therefore red, and the
// warning colour below is yellow.
COLORREF const DIFFERS_BACKGROUND = 0x0000FF;
COLORREF const WARNING_BACKGROUND = 0x00FFFF;

struct ColumnLayout {
  char const *title;
  int width; // 0: the title's width
  bool right;
};

// Indexed by the SETUP_DIFF_ column numbers, so the order here must follow theirs.
ColumnLayout const COLUMNS[SETUP_DIFF_NUM_COL] = {
    {"CHAN", 0, true},
    {"CURRENT\nFREQ", 8, true},
    {"CURRENT\nSLOT", 4, false},
    {"CURRENT\nTEST\nCOIL", 5, false},
    {"CURRENT\nPROBE\nCOIL", 5, false},
    {"SETUP FILE\nFREQ", 8, true},
    {"SETUP FILE\nSLOT", 4, false},
    {"SETUP FILE\nTEST\nCOIL", 5, false},
    {"SETUP FILE\nPROBE\nCOIL", 5, false},
};

// The value a column compares: frequency, context, test coil, probe coil.
int Value(Channel const &c, int which) {
  switch (which) {
  case 0: return c.freq;
  case 1: return c.context;
  case 2: return c.test_coil;
  default: return c.probe_coil;
  }
}

// Contexts are stored from 0 and shown from 1: context 0 appears as 1. Coils are shown as stored.
JString Shown(Channel const &c, int which) {
  JString s;
  if (which == 0)
    s = FormatFreq(c.freq);
  else
    s.set("%3d", which == 1 ? c.context + 1 : Value(c, which));
  return s;
}

} // namespace

SetupDiffCell GetSetupDiffCell(DataSet const &ds, JArray<Channel> const &fileChans, int row, int col) {
  // The default colour means "not set", and the handler then leaves the table's own colour alone.
  SetupDiffCell cell{JString(), TABLE_DEFAULT_COLOR, TABLE_DEFAULT_COLOR};
  bool fromFile = col >= SETUP_DIFF_FILE_FREQ;
  if (fromFile) cell.background = FILE_BACKGROUND;
  // A row or column out of range gives an empty cell. The file's columns keep their background
  // even there.
  if (row < 0 || row >= ds.numChan() || col < 0 || col >= SETUP_DIFF_NUM_COL) return cell;
  Channel const &current = ds.chans[row];
  if (col == SETUP_DIFF_CHAN) {
    cell.text = current.getChanLabel(CHAN_NAME_ID);
    return cell;
  }
  if (!fromFile) {
    // Both halves list their four values in the same order, so subtracting the first column of a
    // half gives the index Value() expects: the test coil is 2 in either half.
    cell.text = Shown(current, col - SETUP_DIFF_FREQ);
    return cell;
  }
  // A file with fewer channels than the data set leaves its cells blank below its last one, and
  // they are not marked as different.
  if (row >= fileChans.getCount()) return cell;
  int which = col - SETUP_DIFF_FILE_FREQ;
  Channel const &stored = fileChans[row];
  cell.text = Shown(stored, which);
  // Compares the stored numbers, not the shown texts. Only the file's side is coloured; the
  // current side stays plain.
  if (Value(stored, which) != Value(current, which)) {
    cell.foreground = DIFFERS_TEXT;
    cell.background = DIFFERS_BACKGROUND;
  }
  return cell;
}

bool ShowSetupDiff(JWindow *parent, DataSet *ds, JArray<Channel> const &fileChans, JString const &file) {
  return ShowModal(new SetupDiffDlg(parent, ds, fileChans, file));
}

SetupDiffDlg::SetupDiffDlg(JWindow *parent, DataSet *ds, JArray<Channel> const &fileChans, JString const &file)
    : JDialog(parent, L"Setup Diff", DIALOG_MESSAGE_WIN), data_set(ds), file_chans(fileChans), file_name(file),
      warning(nullptr), table(nullptr), col_id() {
  // The question is answered with the dialog's own OK and Cancel buttons under these labels.
  okText = L"YES";
  cancelText = L"NO";
  init(nullptr, &empty_arg_list);
  // Data sets count from 0 inside and from 1 on screen.
  setCaption("Setup Diff - DSET %d", ds->dset + 1);

  JArgList columnArgs;
  columnArgs.add(WA_NUM_GRID_COL, 1);
  columnArgs.add(WA_MARGIN_HEIGHT, 10);
  columnArgs.add(WA_OUTER_MARGINS, false);
  JWindow *column = MakeRowCol(clientForm, &columnArgs);
  clientForm->attachForm(column, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  // The %S below takes the address of a string, so the path needs a variable that lives through
  // the call.
  JString shownName = GetRelPath(file_name);
  JString text;
  text.set("  \n  WARNING:\n\n     Setup file '%S'  \n     has different frequencies, coils, or contexts  \n     than the "
           "current one.\n\n     Do you wish to load it anyway?\n",
           &shownName);
  JArgList labelArgs;
  labelArgs.add(WA_BORDERWIDTH, 1);
  labelArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  labelArgs.add(WA_SHADOW_STYLE, 0);
  labelArgs.add(WA_BACKGROUND, WARNING_BACKGROUND);
  labelArgs.add(WA_ALIGN_X, 1);
  labelArgs.add(WA_JUST_X, 0);
  warning = MakeLabel(column, &labelArgs, text);

  int shownRows = ds->numChan() < MAX_ROWS_SHOWN ? ds->numChan() : MAX_ROWS_SHOWN;
  JArgList tableArgs;
  tableArgs.add(WA_BORDERWIDTH, 1);
  tableArgs.add(WA_TABLE_MODE, 1);
  // One row is displayed even for a data set without channels.
  tableArgs.add(WA_NUM_DISP_ROW, shownRows > 0 ? shownRows : 1);
  tableArgs.add(WA_VERTICAL_SCROLLBAR, ds->numChan() > MAX_ROWS_SHOWN);
  table = MakeTableWin(column, &tableArgs);
  // The table's events name a column by the id that addCol() returns, so the ids are kept for
  // cellHandler() to search.
  for (int c = 0; c < SETUP_DIFF_NUM_COL; ++c) {
    ColumnLayout const &column = COLUMNS[c];
    JString title(column.title);
    if (c == SETUP_DIFF_CHAN)
      col_id[c] = table->addCol(title, COL_BUTTON, 1, COL_ALIGN, 2);
    else if (column.right)
      col_id[c] = table->addCol(title, COL_WIDTH, column.width, COL_ALIGN, 2);
    else
      col_id[c] = table->addCol(title, COL_WIDTH, column.width);
  }
  table->addEventHandler(new TableWinCellEventHandler<SetupDiffDlg>(this, &SetupDiffDlg::cellHandler));
  table->setNumRow(ds->numRawChan());
  configureAll(false);
}

SetupDiffDlg::~SetupDiffDlg() {}

void SetupDiffDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  // Turns the table's column id back into a column number. An unknown id ends at
  // SETUP_DIFF_NUM_COL, for which GetSetupDiffCell() returns an empty cell.
  int which = 0;
  while (which < SETUP_DIFF_NUM_COL && col_id[which] != col) ++which;
  SetupDiffCell cell = GetSetupDiffCell(*data_set, file_chans, row, which);
  e->text = cell.text;
  if (cell.foreground != TABLE_DEFAULT_COLOR) e->foreground = cell.foreground;
  if (cell.background != TABLE_DEFAULT_COLOR) e->background = cell.background;
}
