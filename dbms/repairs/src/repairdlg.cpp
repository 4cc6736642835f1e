// The repairs dialog: its construction and layout, reading and writing the
// repairs in its transaction, the filters and totals, the selection in step
// with the map, the table's cells and clicks, and OK and Cancel. The menu's
// commands are in repaircommands.cpp.
#include <dbms/repairdlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/repairinfodlg.h>
#include <dbms/repairstore.h>
#include <dbms/savechanges.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <component/steamgen.h>
#include <daodb/daorecordset.h>
#include <tavik/jcombobox.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

namespace {

ERRCODE const FETCH_FAILED(DBMS_MODULE, 1093);
ERRCODE const NO_SUCH_TUBE(DBMS_MODULE, 1095);
ERRCODE const CLEAR_FAILED(DBMS_MODULE, 1098);

// Given to SetTransactionHolder while the dialog's transaction is open; endTransaction replaces it
// with an empty name.
wchar_t const HOLDER[] = L"Repairs";

struct ViewEntry {
  int code;
  wchar_t const *text;
};
// Each text carries its code because the order shown is not that of the enum: Selected (4) stands
// before Need Heat Numbers (3).
ViewEntry const VIEWS[] = {{VIEW_ALL, L"All"},
                           {VIEW_SCHEDULED, L"Scheduled"},
                           {VIEW_COMPLETED, L"Completed"},
                           {VIEW_SELECTED, L"Selected"},
                           {VIEW_NEED_HEAT_NUMBERS, L"Need Heat Numbers"}};

// The columns on which a right click opens the global change. The entry number and the tube's
// section, row and column are left out, matching the columns that makeTable sets to view mode.
bool IsEditable(int kind) {
  return kind == RC_OUTAGE || kind == RC_REPAIR_TYPE || kind == RC_TYPE || kind == RC_DATE_SCHEDULED ||
         kind == RC_DATE_COMPLETED;
}

} // namespace

// Null until a dialog is constructed; the constructor sets it and the destructor clears it, which
// is what keeps the dialog to one at a time.
RepairDlg *RepairDlg::open;

bool ShowRepairDlg(DBase *db) {
  if (!db || !CheckConnected(db->database())) return false;
  if (RepairDlg *shown = RepairDlg::Open()) {
    shown->show(true);
    SetForegroundWindow(shown->getWindow());
    return false;
  }
  // The constructor already begins the transaction and reads the repairs, so whether it succeeded
  // is known before anything is shown.
  RepairDlg *dlg = new RepairDlg(db);
  // Without a transaction of its own nothing it did could be kept apart from others' work.
  if (!dlg->holdsTransaction()) {
    // The destructor also resets the open pointer, so a later request can try again with a new
    // dialog.
    delete dlg;
    return false;
  }
  return ShowDialog(dlg);
}

// The order matters: the options are loaded before the title bar shows them, and the combo boxes,
// table and totals label exist before refilter fills them. Reading comes before refilter, which
// builds the visible list from the repairs.
RepairDlg::RepairDlg(DBase *db)
    : JDialog(db, L"Repairs", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dbase(db), recordset(nullptr), began(false),
      modified(false), outageBox(nullptr), typeBox(nullptr), viewBox(nullptr), totalsLabel(nullptr), table(nullptr) {
  open = this;
  recordset = new CDaoRecordset(&db->database());
  options.load();
  init(nullptr, &empty_arg_list);
  makeTitleBar();
  makeTable();
  configureAll(false);
  printer.setLandscapeMode();
  fetchRepairs();
  setCaption("Repairs");
  modified = false;
  refilter();
}

// After OK or Cancel the began flag is already false, so nothing is rolled back a second time. The
// rollback comes before the recordset is deleted.
RepairDlg::~RepairDlg() {
  // A dialog that goes without OK or Cancel keeps nothing of what it did.
  if (began) endTransaction(false);
  delete recordset;
  if (open == this) open = nullptr;
}

void RepairDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP,
                  MENU_POPUP, L"&Edit", MENU_ITEM, L"Select All", CMD_SELECT_ALL, MENU_ITEM, L"Select Duplicates",
                  CMD_SELECT_DUPLICATES, MENU_ITEM, L"Select All Sched", CMD_SELECT_SCHEDULED, MENU_ITEM,
                  L"Select Selected Date", CMD_SELECT_SAME_DATE, MENU_ITEM, L"Select Selected Tubes",
                  CMD_SELECT_MAP_TUBES, MENU_ITEM, L"Clear Selections", CMD_CLEAR_SELECTIONS, MENU_SEPARATOR,
                  MENU_ITEM, L"Delete Selected Repairs", CMD_DELETE_SELECTED, MENU_SEPARATOR, MENU_ITEM,
                  L"&Edit Repairs", CMD_EDIT, MENU_END_POPUP, MENU_POPUP, L"&View", MENU_ITEM, L"Show In Map",
                  CMD_SHOW_IN_MAP, MENU_END_POPUP, MENU_POPUP, L"&Schedule", MENU_ITEM, L"&Selected Tubes",
                  CMD_SCHEDULE_SELECTED, MENU_ITEM, L"&Tubes With Symbols", CMD_SCHEDULE_SYMBOLS, MENU_END_POPUP,
                  MENU_POPUP, L"&Complete", MENU_ITEM, L"&All Scheduled Repairs", CMD_COMPLETE_ALL, MENU_ITEM,
                  L"&Selected Repairs", CMD_COMPLETE_SELECTED, MENU_END_POPUP, MENU_END);
}

void RepairDlg::menuHandler(unsigned id, unsigned code) {
  // In a Win32 command message the code is 0 for a menu item and 1 for an accelerator key, so both
  // pass.
  if (code > 1) return; // notifications of controls, not commands
  switch (id) {
  case CMD_PRINT: print(); break;
  case CMD_SELECT_ALL: selectAll(); break;
  case CMD_SELECT_DUPLICATES: findDuplicates(true); break;
  case CMD_SELECT_SCHEDULED: selectScheduled(); break;
  case CMD_SELECT_SAME_DATE: selectSameDate(); break;
  case CMD_SELECT_MAP_TUBES: selectMapTubes(); break;
  case CMD_CLEAR_SELECTIONS: clearSelections(true); break;
  case CMD_DELETE_SELECTED: deleteSelected(); break;
  // Index 0 starts the editor at the first visible repair, whatever is selected.
  case CMD_EDIT: EditRepairs(this, dbase, 0); break;
  case CMD_SHOW_IN_MAP: showInMap(); break;
  case CMD_SCHEDULE_SELECTED:
  // Both commands share one method, which tells them apart by the id: selected tubes for one,
  // tubes with symbols for the other.
  case CMD_SCHEDULE_SYMBOLS: scheduleRepairs(static_cast<int>(id)); break;
  case CMD_COMPLETE_ALL: completeAll(); break;
  case CMD_COMPLETE_SELECTED: completeSelected(); break;
  default: break;
  }
}

// ---------------------------------------------------------------- layout

void RepairDlg::makeTitleBar() {
  outageBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Filter Outage"), 12);
  // Only the text is set here. The outages to choose from are filled in by comboHandler whenever
  // the box opens, since they depend on the repairs, which have not been read yet.
  outageBox->setText(options.outageFilter);
  typeBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Repair Type"), 18);
  typeBox->addString(L"All");
  typeBox->setText(options.typeFilter);
  viewBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"View"), 18);
  for (ViewEntry const &v : VIEWS) viewBox->addString(v.code, v.text);
  viewBox->setCurItem(options.view);
  for (JComboBox *box : {outageBox, typeBox, viewBox}) {
    box->addEventHandler(new ComboBoxHandler<RepairDlg>(this, &RepairDlg::comboHandler));
    addButton(box, SIDE_LEFT);
  }
}

// Each addCol is paired with an add to columns, so that columns[i] tells what table column i
// shows. A new column needs both calls at the same place, or the handlers would treat cells as the
// wrong kind.
void RepairDlg::makeTable() {
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 15);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_EDIT);
  table = MakeTableWin(clientForm, &args);
  table->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_ALIGN, 2, COL_MODE, TM_VIEW, COL_BUTTON, 1);
  columns.add(RC_ENTRY);
  table->addCol(JString(L"OUTAGE"), COL_WIDTH, 8);
  columns.add(RC_OUTAGE);
  // The section column exists only for models with sections, so later positions vary: the row
  // column is number 3 with sections and 2 without. Code that needs a position therefore asks
  // columnOf.
  if (SG.hasSecs()) {
    table->addCol(SG.sec_name, COL_WIDTH, SG.sec_width, COL_ALIGN, 2, COL_MODE, TM_VIEW);
    columns.add(RC_SEC);
  }
  table->addCol(SG.row_name, COL_WIDTH, SG.row_width, COL_ALIGN, 2, COL_MODE, TM_VIEW);
  columns.add(RC_ROW);
  table->addCol(SG.col_name, COL_WIDTH, SG.col_width, COL_ALIGN, 2, COL_MODE, TM_VIEW);
  columns.add(RC_COL);
  table->addCol(JString(L"REPAIR TYPE"), COL_WIDTH, 18);
  columns.add(RC_REPAIR_TYPE);
  table->addCol(JString(L"TYPE"), COL_WIDTH, 23);
  columns.add(RC_TYPE);
  table->addCol(JString(L"DATE SCHEDULED"), COL_WIDTH, 16);
  columns.add(RC_DATE_SCHEDULED);
  table->addCol(JString(L"DATE COMPLETED"), COL_WIDTH, 16);
  columns.add(RC_DATE_COMPLETED);
  table->addEventHandler(new TableWinCellEventHandler<RepairDlg>(this, &RepairDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<RepairDlg>(this, &RepairDlg::tableMouseHandler));

  JArgList labelArgs;
  labelArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  labelArgs.add(WA_SHADOW_STYLE, 0);
  labelArgs.add(WA_BORDERWIDTH, 1);
  labelArgs.add(WA_JUST_X, 0);
  // The four line breaks give the label five lines from the start, as many as RepairTotalsText
  // puts in it.
  totalsLabel = MakeLabel(clientForm, &labelArgs, L"Total = xxxxxxxxx\n\n\n\n");
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_BOTTOM);
  clientForm->attachForm(totalsLabel, SIDE_TOP);
  clientForm->attach(totalsLabel, SIDE_LEFT, table);
}

// For example, RC_SEC gives -1 when the model has no sections.
int RepairDlg::columnOf(int kind) const {
  for (int i = 0; i < columns.getCount(); ++i)
    if (columns[i] == kind) return i;
  return -1;
}

// ---------------------------------------------------------------- the database

void RepairDlg::fetchRepairs() {
  CDaoDatabase &db = dbase->database();
  if (!db.IsOpen() || !DbBeginTrans(db)) return;
  began = true;
  SetTransactionHolder(JString(HOLDER));
  try {
    ReadRepairs(db, *recordset, list.repairs);
  } catch (CDaoException &e) {
    DaoErrorBox(e, FETCH_FAILED, "Could not fetch repairs.");
  }
}

// Does not commit by itself: with commit true, StoreRepairs has already done so, and only the flag
// and the holder's name are cleared. With false it also rolls back, provided the database is still
// open.
void RepairDlg::endTransaction(bool commit) {
  began = false;
  SetTransactionHolder(JString());
  if (!commit && dbase->database().IsOpen()) DbRollback(dbase->database());
}

bool RepairDlg::storeRepairs() {
  CDaoDatabase &db = dbase->database();
  // Without a transaction or an open database there is nothing to write, and true lets OK close
  // the dialog.
  if (!began || !db.IsOpen()) return true;
  if (!StoreRepairs(db, *recordset, list.repairs)) {
    // Everything stays as it was before the attempt: OK may be tried again.
    table->draw();
    updateTotals();
    return false;
  }
  endTransaction(true);
  modified = false;
  return true;
}

// Called once the transaction has ended. A failure to close the recordset is reported but does not
// stop the lists from being emptied; the visible list goes along with the repairs because it holds
// indices into them.
void RepairDlg::clearRepairs() {
  if (dbase->database().IsOpen() && recordset->IsOpen()) {
    try {
      recordset->Close();
    } catch (CDaoException &e) {
      DaoErrorBox(e, CLEAR_FAILED, "Could not clear repair records.");
    }
  }
  list.repairs.clear();
  list.clearVisible();
  table->update(0);
}

// ---------------------------------------------------------------- filters and totals

void RepairDlg::sortRepairs() { list.sort(); }

// Every change of view or filter ends up here. The visible list is rebuilt first, then the table
// gets its new row count, returns to the top and is redrawn. The project's outage is fetched anew
// each time, so the Current filter follows it.
void RepairDlg::setView(int view) {
  options.view = view;
  viewBox->setCurItem(view);
  list.refilter(view, options.outageFilter, options.typeFilter, Proj.getOutage());
  table->update(list.numVisible());
  table->setFirstRow(0);
  table->draw();
  updateTotals();
}

void RepairDlg::refilter() { setView(options.view); }

void RepairDlg::updateTotals() { totalsLabel->setText(RepairTotalsText(list.totals())); }

// ---------------------------------------------------------------- selection

void RepairDlg::drawMapTube(int tube) {
  if (dbase->map) dbase->map->drawTube(tube);
}

void RepairDlg::mapSelectionChanged() { dbase->showCounts(); }

// Takes an index into list.repairs, not a table row. Without additive, all other repairs and all
// map tubes are deselected first, but this repair keeps its flag until it is flipped: toggling the
// only selected repair therefore leaves nothing selected.
void RepairDlg::toggleSelect(int repair, bool additive, bool redraw) {
  if (repair < 0 || repair >= list.repairs.getCount()) return;
  if (!additive) {
    for (int i = 0; i < list.repairs.getCount(); ++i)
      if (i != repair) list.repairs[i].selected = false;
    // Only tubes that were selected are repainted, one by one, which spares a redraw of the whole
    // map.
    for (int t = 0; t < SG.numTube(); ++t)
      if (SG[t].selected) {
        SG[t].selected = false;
        drawMapTube(t);
      }
  }
  RepairEntry &r = list.repairs[repair];
  r.selected = !r.selected;
  int tube = SG.findTube(r.row, r.col, r.sec);
  // The repair's own flag stays flipped even when the model has no such tube; only the map has
  // nothing to mark.
  if (tube < 0) {
    JString id = SG.idToString(r.row, r.col, r.sec);
    err_printf(NO_SUCH_TUBE, "Tube %S does not exist.", &id);
  } else {
    SG[tube].selected = r.selected;
    drawMapTube(tube);
  }
  mapSelectionChanged();
  // Callers that toggle many repairs pass false and refresh the table and totals once at the end.
  if (redraw) {
    table->draw();
    updateTotals();
  }
}

// Covers every repair, hidden ones included, and the map's tubes as well. With no map open the
// model's selection is cleared directly, so the two stay in step.
void RepairDlg::clearSelections(bool redraw) {
  for (int i = 0; i < list.repairs.getCount(); ++i) list.repairs[i].selected = false;
  if (dbase->map) dbase->map->clearSelected();
  else SG.clearSelected();
  if (redraw) {
    table->draw();
    updateTotals();
  }
}

// Compares the text the table shows, so a date must be given in its displayed form, and repairs
// hidden by the filters are not touched. The filters are not applied again, so row numbers hold
// throughout the loop even when a changed value no longer passes them.
void RepairDlg::globalChange(int tableColumn, JString const &from, JString const &to) {
  modified = true;
  for (int row = 0; row < list.numVisible(); ++row)
    if (GlobalChangeMatches(table->getCellString(row, tableColumn), from)) table->setCellString(row, tableColumn, to);
  table->draw();
}

// ---------------------------------------------------------------- cells and clicks

void RepairDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (row < 0 || row >= list.numVisible() || col < 0 || col >= columns.getCount()) return;
  RepairEntry &r = list.shown(row);
  int kind = columns[col];
  if (e->kind == TableWinCellEvent::GET_TEXT) {
    if (r.selected) e->background = GetSysColor(COLOR_BTNFACE);
    if (kind == RC_ENTRY) {
      // The entry number is the position in the visible list counted from 1, so it changes with
      // the filters and does not identify a repair.
      e->Set("%d", row + 1);
      if (r.selected) e->shadowStyle = 10;
    } else {
      e->text = RepairCellText(r, kind, SG);
    }
  } else if (e->kind == TableWinCellEvent::SET_TEXT) {
    // A column that takes no value leaves the dialog's modified flag and the totals alone.
    if (!SetRepairCell(r, kind, e->text)) return;
    modified = true;
    // A date typed in or cleared moves the repair between scheduled and completed.
    updateTotals();
  }
}

void RepairDlg::tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  if (!e || row < 0 || row >= list.numVisible() || col < 0 || col >= columns.getCount()) return;
  int repair = list.visible[row];
  int kind = columns[col];
  if (kind == RC_ENTRY && e->kind == (Event::MOUSE_LEFT | Event::MOUSE_PRESS)) {
    // A plain click replaces the selection, while Shift adds this repair to it or takes it out.
    toggleSelect(repair, e->isShifted(), true);
  } else if (kind == RC_ENTRY && e->kind == (Event::MOUSE_RIGHT | Event::MOUSE_RELEASE)) {
    toggleSelect(repair, false, true);
    // A right click must leave exactly this repair selected. If it was selected before, the first
    // toggle switches it off and this one switches it on again; if it was not, the first toggle
    // was enough.
    if (!list.repairs[repair].selected) toggleSelect(repair, false, true);
    updateTotals();
    // The editor steps through visible repairs, so it gets the row and not the index into
    // list.repairs.
    EditRepairs(this, dbase, row);
  } else if (IsEditable(kind) && e->kind == (Event::MOUSE_RIGHT | Event::MOUSE_RELEASE)) {
    ShowRepairChangeDlg(this, t, row, col);
  }
}

// The text shown is saved before the list is cleared and put back afterwards, so refilling leaves
// the chosen filter as it is, even if no repair has that value any longer.
void RepairDlg::fillList(JComboBox *box, JArray<JString> const &texts, bool withCurrent) {
  JString shown = box->getCurString();
  box->clear(false);
  box->addString(L"All");
  if (withCurrent) box->addString(L"Current");
  for (int i = 0; i < texts.getCount(); ++i) box->addString(static_cast<wchar_t const *>(texts[i]));
  box->setText(shown);
}

void RepairDlg::comboHandler(JWindow *, ComboBoxEvent *e) {
  JComboBox *box = e->comboBox;
  // The choices are rebuilt at each opening, so outages and types that were typed in or scheduled
  // meanwhile can be chosen.
  if (e->kind == ComboBoxEvent::OPENING) {
    if (box == outageBox) fillList(outageBox, list.distinctOutages(), true);
    else if (box == typeBox) fillList(typeBox, list.distinctTypes(), false);
    return;
  }
  if (e->kind != ComboBoxEvent::SELECTED) return;
  if (box == viewBox) {
    // The view is passed on as its code, while the two filters below are kept as the text chosen.
    setView(viewBox->getCurItem());
    return;
  }
  JString chosen = box->getCurString();
  if (box == outageBox) options.outageFilter = chosen;
  else if (box == typeBox) options.typeFilter = chosen;
  else return;
  mprintf("Limit to %S.", &chosen);
  refilter();
}

// ---------------------------------------------------------------- OK and Cancel

void RepairDlg::okHandler() {
  // A failed writing keeps the dialog open with every edit: OK may be tried again.
  if (!storeRepairs()) return;
  // Runs only after the commit, because StoreRepairs writes through the recordset that is closed
  // here.
  clearRepairs();
  options.store();
  JDialog::okHandler();
}

void RepairDlg::cancelHandler() {
  if (!ConfirmCancel(*this, modified)) return;
  // This also brings back rows that deleteSelected removed, since those deletions ran inside the
  // same transaction.
  if (began) endTransaction(false);
  clearRepairs();
  // The view and filters are kept even on Cancel; only the work on the repairs is given up.
  options.store();
  JDialog::cancelHandler();
}
