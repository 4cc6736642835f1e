// The history dialog's window: its construction and layout, the cells of its
// three tables and the clicks on them.
#include <dbms/tolvaranhistorydlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <basislib/project.h>
#include <basislib/historydlg.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jfolder.h>
#include <tavik/jframe.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jprompt.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <cmath>

namespace {

COLORREF const GREEN = RGB(0, 255, 0);
COLORREF const BLACK = RGB(0, 0, 0);
COLORREF const WHITE = RGB(255, 255, 255);
COLORREF const SHADED = RGB(233, 233, 233);
COLORREF const ODD_OUTAGE = RGB(128, 255, 255);

wchar_t const *const MODE_LABELS[3] = {L" Keep Latest Selected Outage", L" Keep All Selected Outages",
                                       L" Keep All Outages"};

// Column ids of the two filter tables.
enum { OC_ENTRY, OC_OUTAGE, OC_USE };
// These ids are compared with the column numbers in table events, so their order must be that of
// the addCol calls. Column 0 of both filter tables is added by makeFilterTable, the others by the
// panel that calls it.
enum { DC_ENTRY, DC_CODE, DC_COUNT, DC_VOLTS, DC_PCNT, DC_USE };

// Only YES sets a color; NO leaves the background as the table gave it.
void UseCell(TableWinCellEvent *e, bool use) {
  if (use) {
    e->text = L"YES";
    e->background = GREEN;
  } else {
    e->text = L"NO";
  }
}

// Tests the whole kind for equality, so a drag or a press does not count, and a null event is
// simply false.
bool IsLeftRelease(MouseEvent const *e) { return e && e->kind == (Event::MOUSE_LEFT | Event::MOUSE_RELEASE); }

// The field of the analysis program's history table that shows the same text.
int SharedField(int field) {
  switch (field) {
  case TolvaranHistoryDlg::F_ENTRY: return HF_ENTRY;
  case TolvaranHistoryDlg::F_SEC: return HF_SEC;
  case TolvaranHistoryDlg::F_ROW: return HF_ROW;
  case TolvaranHistoryDlg::F_COL: return HF_COL;
  case TolvaranHistoryDlg::F_VOLTS: return HF_VOLTS;
  case TolvaranHistoryDlg::F_DEG: return HF_DEG;
  case TolvaranHistoryDlg::F_IND: return HF_IND;
  case TolvaranHistoryDlg::F_PCNT: return HF_PCNT;
  case TolvaranHistoryDlg::F_CHAN: return HF_CHAN;
  case TolvaranHistoryDlg::F_LOCATION: return HF_LOCATION;
  case TolvaranHistoryDlg::F_EXTENT: return HF_EXTENT;
  case TolvaranHistoryDlg::F_DATE: return HF_DATE;
  case TolvaranHistoryDlg::F_OUTAGE: return HF_OUTAGE;
  case TolvaranHistoryDlg::F_PROBE: return HF_PROBE;
  case TolvaranHistoryDlg::F_SIZE: return HF_SIZE;
  case TolvaranHistoryDlg::F_CAL: return HF_CAL;
  case TolvaranHistoryDlg::F_LEG: return HF_LEG;
  case TolvaranHistoryDlg::F_ANALYST: return HF_ANALYST;
  case TolvaranHistoryDlg::F_OPER: return HF_OPER;
  // F_KEEP has no counterpart and ends here; historyCell writes that column itself.
  default: return -1;
  }
}

// The sort of a click on a history title: its key and message; false for a title that does not sort.
bool TitleSort(int field, int &key, char const *&message) {
  switch (field) {
  case TolvaranHistoryDlg::F_ROW: key = HSK_ROW, message = "Sort by row, col, indication."; return true;
  case TolvaranHistoryDlg::F_COL: key = HSK_COL, message = "Sort by col, row, indication."; return true;
  case TolvaranHistoryDlg::F_IND: key = HSK_CODE, message = "Sort by indication."; return true;
  case TolvaranHistoryDlg::F_VOLTS: key = HSK_VOLTS, message = "Sort by volts."; return true;
  case TolvaranHistoryDlg::F_DEG: key = HSK_PHASE, message = "Sort by phase."; return true;
  case TolvaranHistoryDlg::F_PCNT: key = HSK_PCNT, message = "Sort by pcnt."; return true;
  default: return false;
  }
}

} // namespace

void ShowHistoryDlg(DBase *db) {
  // The null test stands first so that db->database() is not reached without a DBase.
  if (!db || !CheckConnected(db->database())) return;
  ShowModal(new TolvaranHistoryDlg(db));
}

// The order matters: the options are loaded before the file dialog takes its path from them, the
// tables exist before they are refreshed, and refreshAll comes after both fetches because it takes
// the row counts from the options and entries. clearAllModified is last, so that nothing done
// while building counts as a change.
TolvaranHistoryDlg::TolvaranHistoryDlg(DBase *dbase)
    : JDialog(dbase, L"History", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), fromFile(false), sortKey(0), dbase(dbase),
      keepLabel(nullptr), modeToggles{}, outageTable(nullptr), defectTable(nullptr), historyTable(nullptr),
      dragRow(0) {
  options.load();
  init(nullptr, &empty_arg_list);
  printer.setLandscapeMode();
  clientForm->setDefaultVerticalOffset(5);
  JArgList keepArgs;
  keepArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  keepArgs.add(WA_STRIP_SPACES, 0); // the count stays aligned
  keepLabel = MakePromptLab(buttonBar, &keepArgs, JString(L"Keep"), 20);
  addButton(keepLabel, SIDE_LEFT);
  // The panels are made first, as the argument, because the history table is attached below the
  // window they return.
  makeHistoryTable(makeFilterPanels());
  configureAll(false);
  fileDlg.setFilter(L"History Files (*.hst)", L"*.hst");
  fileDlg.setInitialDir(L"history\\tolvaran\\", false);
  fileDlg.setDefaultExt(L"hst");
  if (options.historyFile.notNull()) fileDlg.setInitialPath(options.historyFile);
  fetchOutages();
  fetchDefects();
  refreshAll();
  clearAllModified();
}

TolvaranHistoryDlg::~TolvaranHistoryDlg() = default;

void TolvaranHistoryDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Open ...\tCtrl+O", CMD_OPEN, MENU_ITEM, L"&Save\tCtrl+S",
                  CMD_SAVE, MENU_ITEM, L"Save &As ...", CMD_SAVE_AS, MENU_SEPARATOR, MENU_ITEM, L"Print Set&up ...",
                  CMD_PRINT_SETUP, MENU_ITEM, L"&Print\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Edit",
                  MENU_ITEM, L"&Clear History ...", CMD_CLEAR, MENU_END_POPUP, MENU_POPUP, L"&Database", MENU_ITEM,
                  L"&Fetch History", CMD_FETCH, MENU_END_POPUP, MENU_END);
}

void TolvaranHistoryDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_OPEN: openHistory(); break;
  case CMD_SAVE: saveHistory(); break;
  case CMD_SAVE_AS: saveHistoryAs(); break;
  case CMD_PRINT_SETUP: printer.choose(this, false); break;
  case CMD_PRINT: printHistory(); break;
  case CMD_CLEAR: clearHistory(); break;
  case CMD_FETCH: fetchHistory(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- layout

JTableWin *TolvaranHistoryDlg::makeFilterTable(JWindow *parent) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 8);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_VIEW);
  JTableWin *t = MakeTableWin(parent, &args);
  t->addCol(JString(L"ENTRY"), COL_WIDTH, 0, COL_BUTTON, 1, COL_ALIGN, 2);
  return t;
}

void TolvaranHistoryDlg::makeOutagePanel(JWindow *parent) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", "Outage Filter");
  JArgList packArgs;
  packArgs.add(WA_MARGIN_HEIGHT, 5);
  packArgs.add(WA_MARGIN_WIDTH, 5);
  JRowPack *pack = MakeRowPack(frame, &packArgs);
  JArgList gridArgs;
  gridArgs.add(WA_NUM_GRID_COL, 1);
  JGrid *grid = MakeGrid(pack, &gridArgs);
  JArgList toggleArgs;
  toggleArgs.add(WA_CHECK_BOX, 2);
  toggleArgs.add(WA_FONT, DEFAULT_VAR_FONT);
  for (int mode = 0; mode < 3; ++mode) {
    // The button's place in modeToggles is its mode number: modeHandler stores that index in
    // options.outageMode, and refreshAll checks the button with the same index.
    modeToggles[mode] = MakeToggleButton(grid, &toggleArgs, MODE_LABELS[mode]);
    modeToggles[mode]->addEventHandler(
        new ToggleButtonHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::modeHandler));
  }
  outageTable = makeFilterTable(pack);
  outageTable->addCol(JString(L"OUTAGE"), COL_WIDTH, 10);
  outageTable->addCol(JString(L"USE"), COL_WIDTH, 0);
  outageTable->addEventHandler(
      new TableWinCellEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::outageCell));
  outageTable->addEventHandler(
      new TableWinMouseEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::outageMouse));
  outageTable->addEventHandler(
      new TableWinTitleEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::outageTitle));
}

void TolvaranHistoryDlg::makeDefectPanel(JWindow *parent) {
  JFrame *frame = MakeFrame(parent, &empty_arg_list, "%s", "Defect Filter");
  JArgList packArgs;
  packArgs.add(WA_MARGIN_HEIGHT, 5);
  packArgs.add(WA_MARGIN_WIDTH, 5);
  JRowPack *pack = MakeRowPack(frame, &packArgs);
  defectTable = makeFilterTable(pack);
  defectTable->addCol(JString(L"CODE"), COL_WIDTH, 5);
  defectTable->addCol(JString(L"COUNT"), COL_WIDTH, 7, COL_ALIGN, 2);
  // VOLTS and PCNT are button columns because defectMouse steps their thresholds under the mouse.
  defectTable->addCol(JString(L"VOLTS"), COL_WIDTH, 9, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  defectTable->addCol(JString(L"PCNT"), COL_WIDTH, 7, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  defectTable->addCol(JString(L"USE"), COL_WIDTH, 0);
  defectTable->addEventHandler(
      new TableWinCellEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::defectCell));
  defectTable->addEventHandler(
      new TableWinMouseEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::defectMouse));
  defectTable->addEventHandler(
      new TableWinTitleEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::defectTitle));
}

JWindow *TolvaranHistoryDlg::makeFilterPanels() {
  JArgList rowArgs;
  rowArgs.add(WA_NUM_GRID_ROW, 1);
  JRowCol *panels = MakeRowCol(clientForm, &rowArgs);
  makeOutagePanel(panels);
  makeDefectPanel(panels);
  clientForm->attachForm(panels, SIDE_LEFT, SIDE_TOP);
  return panels;
}

void TolvaranHistoryDlg::makeHistoryTable(JWindow *above) {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 20);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  historyTable = MakeTableWin(clientForm, &args);
  // The section, row and column titles come from the steam generator in use, and these three
  // columns share its largest width.
  int tube = SG.max_width;
  struct Column {
    int field;
    JString title;
    int width;
    int align; // 0: the table's
  };
  // The order here is the order on the screen. Each entry carries its field id, so a column can be
  // moved within the list without touching the code that fills or sorts it.
  Column const columns[] = {
      {F_ENTRY, L"ENTRY", 7, 0},      {F_SEC, SG.sec_name, tube, 0},  {F_ROW, SG.row_name, tube, 0},
      {F_COL, SG.col_name, tube, 0},  {F_VOLTS, L"VOLTS", 6, 2},      {F_DEG, L"DEG", 4, 0},
      {F_IND, L"IND", 4, 2},          {F_PCNT, L"PCNT", 0, 0},        {F_CHAN, L"CHAN", 0, 2},
      {F_LOCATION, L"LOCATION", 28, 0}, {F_EXTENT, L"EXTENT", 8, 0}, {F_DATE, L"DATE", 10, 0},
      {F_OUTAGE, L"OUTAGE", 7, 0},    {F_KEEP, L"KEEP", 4, 0},        {F_PROBE, L"PROBE", 14, 2},
      {F_SIZE, L"SIZE", 4, 2},        {F_CAL, L"CAL", 4, 0},          {F_LEG, L"LEG", 6, 0},
      {F_ANALYST, L"ANALYST", 8, 2},  {F_OPER, L"OPER", 8, 2}};
  for (Column const &c : columns) {
    // A generator without sections has no SEC column, so the later columns move one place left:
    // F_ROW is column 2 with sections and column 1 without.
    if (c.field == F_SEC && !SG.hasSecs()) continue;
    if (c.field == F_ENTRY) historyTable->addCol(c.title, COL_WIDTH, c.width, COL_BUTTON, 1);
    else if (c.align) historyTable->addCol(c.title, COL_WIDTH, c.width, COL_ALIGN, c.align);
    else historyTable->addCol(c.title, COL_WIDTH, c.width);
    // Each added column is recorded at the same index in fields, which is how historyCell and
    // historyTitle turn a column number back into a field. An addCol without this add would shift
    // every column after it.
    fields.add(c.field);
    if (c.field == F_KEEP) historyTable->markNumDispCol();
  }
  historyTable->addEventHandler(
      new TableWinCellEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::historyCell));
  historyTable->addEventHandler(
      new TableWinTitleEventHandler<TolvaranHistoryDlg>(this, &TolvaranHistoryDlg::historyTitle));
  clientForm->attachForm(historyTable, SIDE_LEFT);
  clientForm->attach(historyTable, SIDE_TOP, above);
}

// The reverse of fields: returns the column that shows a field, or -1 if it has none, as F_SEC
// does without sections. Callers must test for -1 before using it as a column.
int TolvaranHistoryDlg::columnOfField(int field) const {
  for (int i = 0; i < fields.getCount(); ++i)
    if (fields[i] == field) return i;
  return -1;
}

// ---------------------------------------------------------------- showing

void TolvaranHistoryDlg::refreshTable(bool toTop) {
  historyTable->update(entries.getCount());
  if (toTop) historyTable->setFirstRow(0);
  // The kept count is padded to 7 places, so the text after it does not shift as the number grows.
  keepLabel->wprintf("%7D of %D", CountKept(entries), entries.getCount());
}

// Brings every control in line with options and entries, for use when either has been replaced as
// a whole. The selection is dropped because its row numbers may no longer mean the same entries.
void TolvaranHistoryDlg::refreshAll() {
  historyTable->clearSelection(false);
  refreshTable(false);
  outageTable->update(options.outages.getCount());
  defectTable->update(options.defects.getCount());
  for (int mode = 0; mode < 3; ++mode) modeToggles[mode]->setState(mode == options.outageMode, false, false);
  updateCaption();
}

void TolvaranHistoryDlg::updateCaption() {
  if (!fromFile) {
    // %S takes the address of a JString, so the returned strings are held in named variables until
    // the caption is set.
    JString site = Proj.siteCode(), comp = Proj.compName();
    setCaption("History DBMS - Site: %S Comp: %S", &site, &comp);
  } else {
    JString file = GetRelPath(L"history", options.historyFile);
    setCaption("History File - %S", &file);
  }
}

void TolvaranHistoryDlg::outageCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= options.outages.getCount()) return;
  OutageFilter const &f = options.outages[row];
  switch (col) {
  case OC_ENTRY: e->Set("%3d", row + 1); break;
  case OC_OUTAGE: e->text = f.outage; break;
  case OC_USE: UseCell(e, f.use); break;
  }
}

void TolvaranHistoryDlg::defectCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= options.defects.getCount()) return;
  DefectFilter const &f = options.defects[row];
  switch (col) {
  case DC_ENTRY: e->Set("%3d", row + 1); break;
  // A filter with an empty code is shown as a percent sign, so the row is not taken for a blank
  // one.
  case DC_CODE: e->text = f.code.notNull() ? f.code : JString(L"%"); break;
  case DC_COUNT: e->Set("%D", f.count); break;
  case DC_VOLTS:
    // A negative threshold means none and leaves the cell empty: 0 shows as ">= 0.00", -0.01 shows
    // nothing. PCNT follows the same rule with -1.
    if (f.minVolts >= 0) e->Set(">= %.2f", f.minVolts);
    break;
  case DC_PCNT:
    if (f.minPcnt >= 0) e->Set(">= %d%%", f.minPcnt);
    break;
  case DC_USE: UseCell(e, f.use); break;
  }
}

// Fills one cell from entries through the column's field id, then lays colors over each other:
// shading by tube, a color for odd outages in the OUTAGE column, and green for a kept entry in the
// KEEP column. A later assignment replaces an earlier one.
void TolvaranHistoryDlg::historyCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= entries.getCount() || col < 0 ||
      col >= fields.getCount())
    return;
  HistoryEntry const &h = entries[row];
  int field = fields[col];
  if (field == F_KEEP) e->text = h.keep ? L"YES" : L"NO";
  else e->text = HistoryCellText(h, row, SharedField(field));
  // The entry number is drawn as a button, so it takes none of the row colors below.
  if (field == F_ENTRY) return;
  // The lowest bit of tube_seq alternates the shading, so entries with the same number share a
  // color: 6 is white, 7 is shaded. outage_seq works the same way for its own column.
  e->background = (h.tube_seq & 1) ? SHADED : WHITE;
  if (field == F_OUTAGE && (h.outage_seq & 1)) e->background = ODD_OUTAGE;
  if (field == F_KEEP && h.keep) {
    e->background = GREEN;
    e->foreground = BLACK;
  }
}

// ---------------------------------------------------------------- clicks

void TolvaranHistoryDlg::modeHandler(JWindow *, ToggleButtonEvent *e) {
  for (int mode = 0; mode < 3; ++mode)
    if (modeToggles[mode] == e->button) options.outageMode = mode;
  for (int mode = 0; mode < 3; ++mode) modeToggles[mode]->setState(mode == options.outageMode, false, false);
  applyFilters(false);
}

// Moves one outage so that it ends at index to, then filters again because the list's order has
// changed. A target beyond either end is brought to that end; a bad source or a move onto itself
// does nothing.
void TolvaranHistoryDlg::moveOutage(int from, int to) {
  int n = options.outages.getCount();
  if (from < 0 || from >= n) return;
  if (to >= n) to = n - 1;
  if (to < 0) to = 0;
  if (to == from) return;
  // The entry is copied before it is removed. The target index applies to the shortened list:
  // moving A in A B C D from 0 to 2 leaves B C D, and inserting at 2 gives B C A D.
  OutageFilter moved = options.outages[from];
  options.outages.remove(from);
  options.outages.insert(moved, to);
  outageTable->draw();
  applyFilters(false);
}

void TolvaranHistoryDlg::outageMouse(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!e) return;
  // With Control held, the ENTRY column is for dragging a row to a new place: the press notes the
  // row in dragRow, the drag scrolls the table as needed, and the release moves the row.
  if (col == OC_ENTRY && e->isControl()) {
    JWindow *cells = t->cellWin();
    if (e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS)) {
      cells->setCursor(CROSS_CURSOR);
      int c = 0;
      t->pointToCell(e->point, dragRow, c);
    } else if ((e->kind & Event::MOUSE_DRAG) && (e->kind & Event::MOUSE_LEFT)) {
      t->assurePointVisible(e->point);
    } else if (IsLeftRelease(e)) {
      cells->setCursor(ARROW_CURSOR);
      // Releasing the button outside the table's cells gives up the move, though the cursor is
      // restored either way.
      if (cells->isPointerInWindow()) {
        int target = row, c = 0;
        t->pointToCell(e->point, target, c);
        if (target != dragRow) moveOutage(dragRow, target);
      }
    }
    // Control events on the ENTRY column end here, whatever their kind, and do not reach the USE
    // toggle below.
    return;
  }
  // The row is checked because it indexes the options directly. The cell is redrawn before the
  // filters run, so the click shows at once.
  if (col == OC_USE && IsLeftRelease(e) && row >= 0 && row < options.outages.getCount()) {
    options.outages[row].use = !options.outages[row].use;
    t->drawCell(row, col);
    applyFilters(false);
  }
}

void TolvaranHistoryDlg::outageTitle(JTableWin *t, MouseEvent *e, int col) {
  if (col != OC_USE || !IsLeftRelease(e) || options.outages.getCount() == 0) return;
  // All rows take the opposite of the first row's value, not each its own opposite: YES, NO, YES
  // becomes NO, NO, NO, and a second click makes them all YES. The empty list was turned away
  // above, since row 0 is read here.
  bool use = !options.outages[0].use;
  for (int i = 0; i < options.outages.getCount(); ++i) options.outages[i].use = use;
  t->drawCol(col);
  applyFilters(false);
}

// USE toggles on a left release, while VOLTS and PCNT go through StepValue, which gets every mouse
// event of the cell. f is a reference into options, so a change is stored at once. Other columns
// leave without drawing.
void TolvaranHistoryDlg::defectMouse(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!e || row < 0 || row >= options.defects.getCount()) return;
  DefectFilter &f = options.defects[row];
  if (col == DC_USE) {
    if (!IsLeftRelease(e)) return;
    f.use = !f.use;
    t->drawCell(row, col);
    applyFilters(false);
    return;
  }
  bool stepped = false;
  if (col == DC_VOLTS) {
    // The lower limit is one step below 0, so stepping down from 0.00 reaches -0.01, which
    // defectCell shows as an empty cell. The rounding below keeps that value: -0.01 * 100 + 0.5 is
    // -0.5, whose floor is -1, and -1 / 100 is -0.01 again.
    stepped = StepValue(f.minVolts, -0.01, 100.0, 0.01, *e, true);
    // Thresholds are hundredths: steps add no binary rounding to them.
    f.minVolts = std::floor(f.minVolts * 100 + 0.5) / 100;
  } else if (col == DC_PCNT) {
    // Whole percents need no rounding; -1 is the step below 0 that leaves the cell empty.
    stepped = StepValue(f.minPcnt, -1, 100, 1, *e, true);
  } else {
    return;
  }
  t->drawCell(row, col);
  // The history is filtered again only for a step made by a press; after other events only the
  // cell is redrawn.
  if (stepped && (e->kind & Event::MOUSE_PRESS)) applyFilters(false);
}

void TolvaranHistoryDlg::defectTitle(JTableWin *t, MouseEvent *e, int col) {
  if (col != DC_USE || !IsLeftRelease(e) || options.defects.getCount() == 0) return;
  // As in outageTitle, the first row decides: every defect takes the opposite of its value,
  // whatever each had before.
  bool use = !options.defects[0].use;
  for (int i = 0; i < options.defects.getCount(); ++i) options.defects[i].use = use;
  t->drawCol(col);
  applyFilters(false);
}

void TolvaranHistoryDlg::historyTitle(JTableWin *, MouseEvent *e, int col) {
  if (!IsLeftRelease(e) || col < 0 || col >= fields.getCount()) return;
  int key = 0;
  char const *message = nullptr;
  // The column is turned into a field first, because its number depends on whether SEC is shown.
  // Clicking COL thus sorts by column, row and indication with or without sections.
  if (TitleSort(fields[col], key, message)) {
    mprintf("%s", message);
    // The entries themselves are reordered, not just their display, so the refresh below is needed
    // for the rows to match. It keeps the scroll position, since toTop is false.
    sortEntries(entries, key, true);
  }
  refreshTable(false);
  mprintf("Done sorting history.");
}
