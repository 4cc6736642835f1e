/*
 * The Setup window: a tab for each channel type and an ALL table with the channels of one data
 * set, plus commands to load, store and undo setups. Changes go straight into the data set, so the
 * constructor first stores the setup in a temporary file, which cancelHandler() loads back when
 * the user declines to save. The plain functions at the top read and change a DataSet without a
 * window, and the event handlers call them and redraw. One dialog exists at a time, found through
 * SetupDlg::current.
 */
#include <basislib/dialogtext.h>
#include <basislib/chantype.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/setupdlg.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jdesktop.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

// Null while no setup dialog exists; the constructor sets it and the destructor clears it.
SetupDlg *SetupDlg::current = nullptr;

namespace {

wchar_t const DEGREE = 0x00B0;
wchar_t const COEFF_FILE[] = L"temp\\filter_coeff.txt";

// Without a layout the answer is false, and the dialog then has neither button bar nor data set
// label.
bool ShowsDataSets() {
  Layout *layout = Lay;
  return layout && layout->showDataSet();
}

} // namespace

// ---------------------------------------------------------------- plain parts

JString GetSetupCell(DataSet const &ds, int row, int column) {
  // An empty string is the answer for a row out of range and, by the default case, for an unknown
  // column.
  if (row < 0 || row >= ds.numChan()) return JString();
  Channel const &c = ds.chans[row];
  switch (column) {
  case SETUP_CHAN: return FormatText("%3d", row + 1);
  case SETUP_NAME: return c.type_name == L"RAW" ? c.getFreqLabel(CHAN_NAME_SHORT) : c.getChanLabel(CHAN_NAME_SHORT);
  // Scales the span by 10/248 and drops the fraction: 248 shows as 10, and 300 as 12.
  case SETUP_SPAN: return FormatText("%D", static_cast<long>(c.span * 10 / 248));
  // A factor of exactly 1 is left blank, so only scaled channels show a number.
  case SETUP_YFAC: return c.y_factor == 1.0 ? JString() : FormatText("%.2f", c.y_factor);
  case SETUP_ROT: return FormatText("%3d%C", c.rotation, DEGREE);
  case SETUP_TEST_COIL: return FormatText("%3d", c.test_coil);
  case SETUP_PROBE_COIL: return FormatText("%3d", c.probe_coil);
  case SETUP_BAL: return c.fixed_bal ? JString(L"SAV") : JString();
  default: return JString();
  }
}

// Returns true when a channel was changed, which tells the caller to redraw. A press on BAL flips
// that channel alone; a press on a coil column sets all channels with the same coil.
bool SetupCellPress(DataSet &ds, int row, int column) {
  if (row < 0 || row >= ds.numChan()) return false;
  Channel &clicked = ds.chans[row];
  if (column == SETUP_BAL) {
    clicked.fixed_bal = !clicked.fixed_bal;
    return true;
  }
  if (column != SETUP_TEST_COIL && column != SETUP_PROBE_COIL) return false;
  // Value and coil are read before the loop, which also changes the clicked channel. If that
  // channel has test coil 2 and is not fixed, every channel on test coil 2 becomes fixed, whatever
  // its state was.
  bool value = !clicked.fixed_bal;
  bool byTest = column == SETUP_TEST_COIL;
  int coil = byTest ? clicked.test_coil : clicked.probe_coil;
  for (int i = 0; i < ds.numChan(); ++i) {
    Channel &c = ds.chans[i];
    if ((byTest ? c.test_coil : c.probe_coil) == coil) c.fixed_bal = value;
  }
  return true;
}

void SetupBalTitlePress(DataSet &ds) {
  // The first channel decides the new state for all, so an empty set has to leave before chans[0]
  // is read.
  if (ds.numChan() == 0) return;
  bool value = !ds.chans[0].fixed_bal;
  for (int i = 0; i < ds.numChan(); ++i) ds.chans[i].fixed_bal = value;
}

void WriteFilterCoeff(DataSet &ds, JString const &path) {
  JFile f;
  f.setFileName(path);
  f.open(L"w");
  f.print("Filter Coeff\n");
  for (int i = 0; i < ds.numChan(); ++i) {
    Channel &c = ds.chans[i];
    JString label = c.getChanLabel(CHAN_NAME_SHORT);
    f.print("%d %S\n", i + 1, &label);
    // A channel without a type gets just its number and label.
    if (c.type) c.type->printCoeff(&f, &c);
    f.print("\n");
  }
  f.close();
}

// ---------------------------------------------------------------- opening

void ShowSetup(JWindow *parent, JToggleButton *toggle) {
  DataSet *ds = Dset[0];
  if (!ds || !ds->cal.isOpen()) {
    // The dialog will not open, so the button that asked for it is put back to off.
    if (toggle) toggle->setState(false, false, false);
    ErrorBox(parent, ERRCODE(2, 1106), "Open a cal first.");
    return;
  }
  // With a dialog already open a second request does nothing.
  if (SetupDlg::current) return;
  ShowDialog(new SetupDlg(parent), toggle);
}

void UpdateSetupDlg() {
  SetupDlg *d = SetupDlg::current;
  if (!d) return;
  // selectPage() refreshes only the page in front, so the ALL table is updated separately below.
  d->selectPage();
  d->getAllTable()->setNumRow(d->dataSet()->numChan());
  d->getAllTable()->update(-1);
}

SetupDlg::SetupDlg(JWindow *parent)
    : JDialog(parent, L"Setup", ShowsDataSets() ? DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN | 4 : DIALOG_MESSAGE_WIN | 4),
      data_set(Dset[0]), page(0), prev_file(L"temp\\prev.set"), undo_file(L"temp\\undo.set"), tabs(nullptr),
      all_table(nullptr), col_id(), dset_label(nullptr), undo_enabled(false) {
  current = this;
  init(nullptr, &empty_arg_list);
  if (ShowsDataSets()) {
    dset_label = AddDataSetLabel(this, false);
    dset_label->addEventHandler(new MouseEventHandler<SetupDlg>(
        this, &SetupDlg::dsetHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  }
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  tabs->addEventHandler(new TabEventHandler<SetupDlg>(this, &SetupDlg::tabHandler));
  // The channel types must add their tabs before the ALL table does. Tabs 0 to numChanType() - 1
  // are then the types and ALL has index numChanType(), which selectPage(), tabHandler() and the
  // saved-tab check below rely on.
  ChanType::chanMainAll(tabs);
  ChanType::setDataSet(0, data_set);

  JArgList args;
  args.add(WA_TAB_NAME, L"ALL");
  args.add(WA_NUM_DISP_ROW, 25);
  args.add(WA_COL_ALIGN, 2);
  args.add(WA_BORDERWIDTH, 1);
  all_table = MakeTableWin(tabs, &args);
  // Indexed by the SETUP_ column numbers, like the cases of GetSetupCell(); a new column needs its
  // place in both.
  struct {
    wchar_t const *title;
    int width; // 0: the title's width
    int align;
  } const columns[SETUP_NUM_COL] = {{L"CHAN#", 0, 2}, {L"NAME", 10, 2},       {L"SPAN", 7, 2},
                                    {L"YFAC", 5, 2},  {L"ROT", 4, 2},         {L"TEST\nCOIL", 5, 0},
                                    {L"PROBE\nCOIL", 5, 0}, {L"BAL", 0, 0}};
  for (int c = 0; c < SETUP_NUM_COL; ++c) {
    JString title(columns[c].title);
    if (c == SETUP_CHAN)
      col_id[c] = all_table->addCol(title, COL_BUTTON, 1, COL_MODE, TM_SELECT);
    else if (columns[c].width == 0)
      col_id[c] = all_table->addCol(title, COL_ALIGN, columns[c].align);
    else
      col_id[c] = all_table->addCol(title, COL_WIDTH, columns[c].width, COL_ALIGN, columns[c].align);
  }
  // The table does not track changes itself; tableMouseHandler() marks the dialog as modified
  // instead.
  all_table->disableIsModified();
  all_table->addEventHandler(new TableWinCellEventHandler<SetupDlg>(this, &SetupDlg::cellHandler));
  all_table->addEventHandler(new TableWinMouseEventHandler<SetupDlg>(this, &SetupDlg::tableMouseHandler));
  all_table->addEventHandler(new TableWinTitleEventHandler<SetupDlg>(this, &SetupDlg::titleMouseHandler));
  // Calls the base class on purpose: this class's own getInitialTab() returns the tab now in
  // front, not the saved one. The limit includes numChanType() because that is the ALL tab.
  int saved = JDialog::getInitialTab();
  if (saved > 0 && saved <= ChanType::numChanType()) tabs->setCurTab(saved, false);

  chooser.setInitialDir(data_set->cal.getDirName(), false);
  chooser.setInitialFileName(GetFilePart(data_set->makeCalSetupFileName()));
  chooser.setDefaultExt(L"SET");
  chooser.setFilter(L"Setup (*.SET)", L"*.SET");
  // The state that cancelHandler() goes back to, so it is stored before the user can change
  // anything.
  data_set->storeSetup(prev_file, false);
  configureAll(false);
  selectPage();
  setCaption();
  // Comes last, so that filling the pages does not count as a change by the user.
  clearAllModified();
}

SetupDlg::~SetupDlg() { current = nullptr; }

// Returns 0 as long as the tabs have not been made.
int SetupDlg::getInitialTab() { return tabs ? tabs->getCurTab() : 0; }

// Translates the table's column id into a SETUP_ number. For an unknown id the result is -1, which
// the cell functions treat as a column without text or action.
int SetupDlg::kindOf(int col) const {
  for (int k = 0; k < SETUP_NUM_COL; ++k)
    if (col_id[k] == col) return k;
  return -1;
}

void SetupDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...", CMD_OPEN, MENU_SEPARATOR, MENU_ITEM,
                  L"Save Copy &As ...", CMD_SAVE_COPY, MENU_END_POPUP, MENU_POPUP, L"&Cal", MENU_ITEM,
                  L"Load Cal Setup", CMD_LOAD_CAL, MENU_ITEM, L"Store Cal Setup ...", CMD_STORE_CAL, MENU_END_POPUP,
                  MENU_POPUP, L"&Edit", MENU_ITEM, L"&Undo Load Cal", CMD_UNDO, MENU_END_POPUP, MENU_POPUP, L"&Util",
                  MENU_ITEM, L"&Zero Data Offsets", CMD_ZERO_OFFSETS, MENU_ITEM, L"&Show Filter Coeff",
                  CMD_FILTER_COEFF, MENU_END_POPUP, MENU_END);
  // There is nothing to undo until a setup has been loaded.
  EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | MF_GRAYED);
}

void SetupDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  // Everything up to CMD_FILTER_COEFF goes to command(), so a new command of this dialog has to be
  // numbered within that range or this test has to change.
  if (id <= CMD_FILTER_COEFF) command(static_cast<int>(id));
  else JDialog::menuHandler(id, code);
}

// The flag is kept even when there is no menu yet to update.
void SetupDlg::enableUndo(bool on) {
  undo_enabled = on;
  if (HMENU menu = getMenu()) EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// Has to run before a load, while the data set still holds the old setup. There is one undo file,
// so each load replaces the previous undo point.
void SetupDlg::keepUndoPoint() {
  enableUndo(true);
  data_set->storeSetup(undo_file, false);
}

// Cases that end in break may have changed the setup or its file name, so they go on to refresh
// page and caption. Cases that return skip this, as do cancelled file choosers.
void SetupDlg::command(int cmd) {
  switch (cmd) {
  case CMD_OPEN: {
    JString file = chooser.getOpenFileName(this, nullptr);
    if (file.isNull()) return;
    keepUndoPoint();
    data_set->loadSetup(file, true, false);
    break;
  }
  case CMD_SAVE_COPY: {
    JString file = chooser.getSaveAsFileName(this, nullptr);
    if (file.isNull()) return;
    data_set->storeSetup(file, false);
    break;
  }
  case CMD_LOAD_CAL:
    // Marks the dialog as changed, so that OK goes through storeSetup() and Cancel asks first.
    setIsModified(true);
    keepUndoPoint();
    data_set->loadSetup();
    break;
  case CMD_STORE_CAL: data_set->storeSetup(this); break;
  case CMD_UNDO:
    data_set->loadSetup(undo_file, true, false);
    // An undo works once; the next load makes a new undo point.
    enableUndo(false);
    break;
  case CMD_ZERO_OFFSETS:
    data_set->zeroOffsets();
    tabs->update();
    return;
  case CMD_FILTER_COEFF: showFilterCoeff(); return;
  default: return;
  }
  selectPage();
  setCaption();
}

void SetupDlg::showFilterCoeff() {
  try {
    // The editor is started only after the file was written; an exception ends in the message
    // below instead.
    WriteFilterCoeff(*data_set, JString(COEFF_FILE));
  } catch (TavikException &e) {
    e.popupMessage(ERRCODE(2, 1032), "Could not write the filter coefficients.");
    return;
  }
  StartNotePad(COEFF_FILE, true);
}

void SetupDlg::selectPage() {
  int cur = tabs->getCurTab();
  // Any index past the channel types is the ALL table. In that case page keeps the last channel
  // type shown.
  if (cur >= 0 && cur < ChanType::numChanType()) {
    page = cur;
    ChanType::setDataSet(page, data_set);
  } else {
    all_table->setNumRow(data_set->numChan());
    all_table->setFirstRow(0);
    all_table->update(-1);
  }
}

void SetupDlg::setCaption() {
  JString file = GetFilePart(data_set->setup_file);
  JDialog::setCaption("Setup - %S", &file);
  // The label exists only when the layout shows data sets.
  if (dset_label) static_cast<JLabel *>(dset_label)->setText(FormatText("DSET %d", data_set->dset + 1));
}

void SetupDlg::showDataSet(int dset) {
  // A number out of range or an empty slot is ignored, and the current data set stays.
  if (dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  data_set = Dset[dset];
  selectPage();
  // Done even when a type page is in front, because selectPage() would then leave the table with
  // the old set's row count.
  all_table->setNumRow(data_set->numChan());
  all_table->update(-1);
  setCaption();
}

void SetupDlg::dsetHandler(JWindow *, MouseEvent *e) {
  int d = ShiftedDataSet(this, *e, data_set->dset);
  // A negative result means there is no data set to switch to.
  if (d >= 0) showDataSet(d);
}

void SetupDlg::tabHandler(JWindow *, TabEvent *e) {
  // Does the same as selectPage(), but goes by the event's index instead of asking the tab window.
  if (e->index >= 0 && e->index < ChanType::numChanType()) {
    page = e->index;
    ChanType::setDataSet(page, data_set);
  } else {
    all_table->setNumRow(data_set->numChan());
    all_table->setFirstRow(0);
    all_table->update(-1);
  }
}

void SetupDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  int kind = kindOf(col);
  e->text = GetSetupCell(*data_set, row, kind);
  // The channel cell of the current row gets a different shadow from the others, which marks the
  // selected row.
  if (kind == SETUP_CHAN) e->shadowStyle = row == all_table->curRow() ? 10 : 5;
}

void SetupDlg::tableMouseHandler(JTableWin *, MouseEvent *e, int row, int col) {
  // Both bits, press and left button, must be set; testing for a non-zero result would also let a
  // release of the left button through.
  if (!e || (e->kind & (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) != (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) return;
  int kind = kindOf(col);
  if (!SetupCellPress(*data_set, row, kind)) return;
  // A press on BAL changes one cell. A press on a coil can change any row, so the whole BAL column
  // is redrawn.
  if (kind == SETUP_BAL) all_table->drawCell(row, col);
  else all_table->drawCol(col_id[SETUP_BAL]);
  setIsModified(true);
}

void SetupDlg::titleMouseHandler(JTableWin *, MouseEvent *e, int col) {
  // Only the BAL title reacts to a click; its handler sets or clears every channel at once.
  if (!e || !(e->kind & Event::MOUSE_PRESS) || !(e->kind & Event::MOUSE_LEFT) || kindOf(col) != SETUP_BAL) return;
  SetupBalTitlePress(*data_set);
  all_table->drawCol(col);
}

void SetupDlg::okHandler() {
  if (!isAnyModified()) {
    JDialog::okHandler();
    return;
  }
  // A cancel while storing keeps the dialog open with its changes. Without changes, nothing is
  // stored at all.
  if (data_set->storeSetup(this) == IDCANCEL) return;
  JDialog::okHandler();
}

void SetupDlg::cancelHandler() {
  if (isAnyModified()) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    // okHandler() stores and closes by itself, or stays open if storing is cancelled, so nothing
    // more may happen here.
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    // The answer No brings back the setup stored when the dialog opened, then goes on to close.
    default: data_set->loadSetup(prev_file, true, false); break;
    }
  }
  if (App) App->mprintf("No changes to setup.");
  JDialog::cancelHandler();
}
