/*
 * Lists the files of a data set's open cal in a table and lets the user change the data set, cal,
 * directory and format. Most changes alter data_set first and then run fillCalList, refreshTable
 * and setCaption, so that the combo box, rows and title agree with it. The table is given no
 * texts: it asks cellHandler for each cell, which builds it from data_set->cal through
 * GetTlistCell. The row count must therefore be set again whenever the entries of the cal change.
 * OK or a double click reads the file of the current row.
 */
#include <basislib/dialogtext.h>
#include <basislib/caladmindlg.h>
#include <basislib/datalinker.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/project.h>
#include <basislib/tlistdlg.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jlabel.h>
#include <tavik/jmenu.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/tavik.h>

namespace {

// A COLORREF is laid out as 0x00BBGGRR, so this is blue 255, green 255 and red 128.
COLORREF const TUBE_BACKGROUND = 0xFFFF80; // light cyan: numbers from the file's name
COLORREF const OTHER_BACKGROUND = 0xE9E9E9;
COLORREF const GAP_BACKGROUND = 0xA0A0A0;
int const TABLE_ROWS = 20;

wchar_t const *LegName(int leg) {
  switch (leg) {
  case 0: return L"OUTLET";
  case 1: return L"INLET";
  case 2: return L"UBEND";
  default: return L"???";
  }
}

bool IsTubeColumn(int column) { return column == TLIST_SEC || column == TLIST_ROW || column == TLIST_COL; }

JString TubeText(CalEntry const &e, int column, SteamGen const &model) {
  if (e.type == CAL_ENTRY_DATA) {
    // The axis numbers for tubeLabel are 0 for row, 1 for column and 2 for section.
    int axis = column == TLIST_ROW ? 0 : column == TLIST_COL ? 1 : 2;
    int number = axis == 0 ? e.row : axis == 1 ? e.col : e.sec;
    return model.tubeLabel(axis, number);
  }
  // Entries without a tube show their kind once, in the COL column, and stars in the other tube
  // columns.
  if (column != TLIST_COL) return JString(L"  ***");
  switch (e.type) {
  case CAL_ENTRY_MESSAGE: return JString(L"  MSG");
  case CAL_ENTRY_EOD: return JString(L"  EOD");
  // GetTlistCell returns early for CAL_ENTRY_NONE and for types past CAL_ENTRY_SUMMARY, so those
  // do not get this text.
  default: return JString(L"  SUM");
  }
}

} // namespace

// ---------------------------------------------------------------- plain parts

JString TlistCalText(CalInfo const &cal) {
  wchar_t mark = cal.in_project ? L' ' : L'*';
  // A leg of -1 means that none is known. Both formats fill ten places before the mark (10, or 3 +
  // 1 + 6), so the marks line up in the fixed font of the combo box.
  if (cal.leg == -1) return FormatText("%10d %c", cal.cal_num, mark);
  return FormatText("%3d %6U %c", cal.cal_num, LegName(cal.leg), mark);
}

int TlistOpenCalIndex(CalList const &list, int calNum, int leg) {
  int found = -1;
  for (int i = 0; i < list.numCal(); ++i)
    if (list[i].cal_num == calNum && (list[i].leg == -1 || list[i].leg == leg)) found = i;
  return found;
}

TlistCell GetTlistCell(CalEntry const &e, int column, SteamGen const &model) {
  TlistCell cell{JString(), TABLE_DEFAULT_COLOR};
  // An empty entry is drawn as a grey gap row without text in any column.
  if (e.type == CAL_ENTRY_NONE) {
    cell.background = GAP_BACKGROUND;
    return cell;
  }
  bool other = e.type != CAL_ENTRY_DATA;
  if (other) cell.background = OTHER_BACKGROUND;
  else if (IsTubeColumn(column)) cell.background = TUBE_BACKGROUND;
  if (IsTubeColumn(column) || column == TLIST_TIME) {
    // This depends on the order of the CAL_ENTRY values: types after CAL_ENTRY_SUMMARY keep their
    // background but leave the tube and time columns blank.
    if (e.type > CAL_ENTRY_SUMMARY) return cell;
  }
  JDateTime time = e.time;
  switch (column) {
  case TLIST_SEC:
  case TLIST_ROW:
  case TLIST_COL: cell.text = TubeText(e, column, model); break;
  case TLIST_SIZE: cell.text = FormatText("%10D", static_cast<long>(e.size)); break;
  case TLIST_TIME:
    // The time appears just for data entries with a row number of 990 or more; row 989 leaves the
    // cell blank.
    if (e.type == CAL_ENTRY_DATA && e.row >= 990) cell.text = FormatText("%{%H:%M}t", &time);
    break;
  case TLIST_DUPL:
    // The second of three duplicates shows as " 2/3", and a file without duplicates shows nothing.
    if (e.dup_count > 1) cell.text = FormatText("%2d/%d", e.dup_index, e.dup_count);
    break;
  case TLIST_QA:
    if (e.report_count > 0) cell.text = FormatText("%2d", e.report_count);
    break;
  case TLIST_CREATE: cell.text = FormatText("%t", &time); break;
  case TLIST_FILE: cell.text = FormatText(" %S", &e.file_name); break;
  default: break;
  }
  return cell;
}

bool AcceptDataDir(JString const &chosen, JString const &projDir, JString &dir) {
  JString rel = GetRelPath(projDir, chosen);
  if (rel == chosen || rel == JString(L"ecdata\\")) {
    dir = rel;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- opening

void ShowTlist(JWindow *parent, JToggleButton *toggle, int dset) {
  // A missing toggle is allowed, but one that has just been switched off must not open the dialog.
  // The Dset check protects the constructor, which uses the data set without testing it.
  if ((toggle && !toggle->isSet()) || dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  ShowModal(new TlistDlg(parent, dset), toggle);
}

TlistDlg::TlistDlg(JWindow *parent, int dset)
    : JDialog(parent, L"Tlist", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), data_set(Dset[dset]), dset_button(nullptr),
      show_file_button(nullptr), cal_box(nullptr), table(nullptr), col_id() {
  dir_dlg.setInitialDir(L"[TOLVARAN_DIR]");
  // Format commands are numbered by linker position, so the sorting comes before init and anything
  // that builds the menu.
  DataLinker::Sort();
  init(nullptr, &empty_arg_list);
  makeControls();
  configureAll(false);
  fillCalList();
  Cal &cal = data_set->cal;
  if (cal.cal_num != -1) {
    // The open cal is scanned afresh. It is cleared first because scanCal adds entries to those
    // already there.
    cal.clear();
    cal.setPollTime();
    if (data_set->linker) data_set->linker->scanCal(cal);
  }
  refreshTable();
  setCaption();
  table->setFocus();
}

TlistDlg::~TlistDlg() {}

void TlistDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Close Cal", CMD_CLOSE_CAL, MENU_SEPARATOR, MENU_ITEM,
                  L"&Print ...\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_POPUP, L"&Cal", MENU_ITEM, L"&Admin ...",
                  CMD_ADMIN, MENU_END_POPUP, MENU_POPUP, L"&Data", MENU_ITEM, L"Set Default", CMD_SET_DEFAULT,
                  MENU_SEPARATOR, MENU_ITEM, L"&Directory ...", CMD_DIRECTORY, MENU_END_POPUP, MENU_END);
  // The formats in the registry's sorted order, the native one first.
  HMENU formats = CreatePopupMenu();
  // The command is CMD_FORMAT plus the linker's index, and menuHandler subtracts it again. A null
  // linker is skipped but keeps its number, so the later commands still match their indexes.
  for (int i = 0; i < DataLinker::NumLinker(); ++i) {
    DataLinker *l = DataLinker::GetLinker(i);
    if (!l) continue;
    AppendMenuItem(formats, l->getName(), CMD_FORMAT + i);
    if (i == 0) AppendMenuW(formats, MF_SEPARATOR, 0, nullptr);
  }
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(formats), L"&Format");
}

void TlistDlg::initMenuHandler(unsigned, HMENU menu) {
  // The message also comes for popup menus. Handling the menu bar alone is enough, as MF_BYCOMMAND
  // finds items in submenus too.
  if (menu != getMenu()) return;
  // Without a linker the index -1 matches no item, so all check marks are removed.
  int current = data_set->linker ? data_set->linker->getIndex() : -1;
  for (int i = 0; i < DataLinker::NumLinker(); ++i)
    CheckMenuItem(menu, CMD_FORMAT + i, MF_BYCOMMAND | (i == current ? MF_CHECKED : MF_UNCHECKED));
}

void TlistDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return; // notifications of controls, not commands
  int cmd = static_cast<int>(id);
  // The number of formats is known at run time only, so this range is tested ahead of the switch.
  if (cmd >= CMD_FORMAT && cmd < CMD_FORMAT + DataLinker::NumLinker()) {
    setFormat(cmd - CMD_FORMAT);
    return;
  }
  switch (cmd) {
  case CMD_PRINT: print(); break;
  case CMD_CLOSE_CAL: closeCal(); break;
  case CMD_ADMIN:
    // The cal list and the rows are rebuilt after the admin dialog, whatever was done in it.
    ShowCalAdmin(this, data_set);
    fillCalList();
    refreshTable();
    break;
  case CMD_SET_DEFAULT: setDataDir(JString(L"ecdata\\")); break;
  case CMD_DIRECTORY: chooseDataDir(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

void TlistDlg::makeControls() {
  dset_button = AddDataSetLabel(this, true);
  dset_button->addEventHandler(new MouseEventHandler<TlistDlg>(
      this, &TlistDlg::dsetHandler, Event::MOUSE_PRESS | Event::MOUSE_LEFT | Event::MOUSE_RIGHT));
  show_file_button = addPushButton(L"SHOW FILE", SIDE_LEFT);
  show_file_button->addEventHandler(
      new MouseEventHandler<TlistDlg>(this, &TlistDlg::showFileHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  JArgList boxArgs;
  boxArgs.add(WA_TEXT_FONT, DEFAULT_FIXED_FONT);
  boxArgs.add(WA_FONT, DEFAULT_FIXED_FONT);
  boxArgs.add(WA_SORT, 1);
  cal_box = MakeComboBox(titleBar(), &boxArgs, JString(L"CAL"), 12);
  addButton(cal_box, SIDE_LEFT);
  cal_box->addEventHandler(new ComboBoxHandler<TlistDlg>(this, &TlistDlg::calBoxHandler));

  JArgList args;
  args.add(WA_NUM_DISP_ROW, TABLE_ROWS);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  args.add(WA_SHOW_ENTRY, 1);
  args.add(WA_ENTRY_BASE, 0);
  table = MakeTableWin(clientForm, &args);
  // Columns that are not added keep -1, as TLIST_SEC does for a model without sections; kindOf
  // relies on this.
  for (int &c : col_id) c = -1;
  int width = SG.max_width > 0 ? SG.max_width : 3;
  if (SG.hasSecs()) col_id[TLIST_SEC] = table->addCol(SG.sec_name, COL_WIDTH, width, COL_ALIGN, 2);
  col_id[TLIST_ROW] = table->addCol(SG.row_name, COL_WIDTH, width, COL_ALIGN, 2);
  col_id[TLIST_COL] = table->addCol(SG.col_name, COL_WIDTH, width, COL_ALIGN, 2);
  col_id[TLIST_SIZE] = table->addCol(JString(L"SIZE"), COL_WIDTH, 10);
  col_id[TLIST_TIME] = table->addCol(JString(L"TIME"), COL_WIDTH, 5);
  col_id[TLIST_DUPL] = table->addCol(JString(L"DUPL"), COL_WIDTH, 5);
  col_id[TLIST_QA] = table->addCol(JString(L"QA"), COL_WIDTH, 3);
  table->markNumDispCol();
  col_id[TLIST_CREATE] = table->addCol(JString(L"CREATE TIME"), COL_WIDTH, 19);
  col_id[TLIST_FILE] = table->addCol(JString(L"FILE NAME"), COL_WIDTH, 80);
  table->disableIsModified();
  table->enableDoubleClicks(true);
  table->addEventHandler(new TableWinCellEventHandler<TlistDlg>(this, &TlistDlg::cellHandler));
  table->addEventHandler(new TableWinMouseEventHandler<TlistDlg>(this, &TlistDlg::tableMouseHandler));
  clientForm->attachForm(table, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
}

int TlistDlg::kindOf(int col) const {
  for (int k = 0; k < TLIST_NUM_COL; ++k)
    if (col_id[k] == col && col >= 0) return k;
  return -1;
}

// ---------------------------------------------------------------- cals and the table

int TlistDlg::fillCalList() {
  data_set->getCalList();
  CalList const &list = data_set->cal_list;
  cal_box->clear(false);
  // The box is sorted, so the list index goes along as the item number; calBoxHandler passes the
  // number it gets back to selectCal.
  for (int i = 0; i < list.numCal(); ++i) cal_box->addString(i, TlistCalText(list[i]));
  // -1 is also the item number of "Cal Closed", so that line is selected both when no cal is open
  // and when the open one is not in the new list.
  int open = data_set->cal.cal_num == -1 ? -1 : TlistOpenCalIndex(list, data_set->cal.cal_num, data_set->cal.leg);
  cal_box->addString(-1, L"Cal Closed");
  cal_box->setCurItem(open);
  return open;
}

void TlistDlg::selectCal(int index) {
  if (index < 0 || index >= data_set->cal_list.numCal()) return;
  Cal &cal = data_set->cal;
  // cal refers to the data set's own cal, so this assignment replaces the one that was open. The
  // steps below then scan its files, mark it open and call setCal, in that order.
  cal = data_set->cal_list[index];
  cal.setPollTime();
  if (data_set->linker) data_set->linker->scanCal(cal);
  cal.open = true;
  data_set->setCal();
  table->setNumRow(cal.numEntry());
  // A newly chosen cal starts at its top, whereas refreshTable goes to the entry of the loaded
  // header.
  table->setFirstRow(0);
  table->update(-1);
}

void TlistDlg::closeCal() {
  data_set->closeCal();
  refreshTable();
}

void TlistDlg::refreshTable() {
  data_set->qaReport();
  table->setNumRow(data_set->cal.numEntry());
  int current = static_cast<int>(data_set->header.entry_number);
  // The entry number of the header may not be a row of this cal, for instance after it was closed;
  // then no row is current and the table starts at the top.
  if (table->isValidRow(current)) {
    table->setCurRow(current, true);
  } else {
    table->clearCurRow();
    table->setFirstRow(0);
  }
  table->update(-1);
}

void TlistDlg::setCaption() {
  // Data sets count from 0 inside the program and from 1 on the screen.
  JDialog::setCaption("TLIST %d - %S %S", data_set->dset + 1, &data_set->format_name, &data_set->data_dir);
  // The cast requires that AddDataSetLabel made a JLabel.
  static_cast<JLabel *>(dset_button)->setText(FormatText("DSET %d", data_set->dset + 1));
}

void TlistDlg::showDataSet(int dset) {
  // The test comes before data_set is changed, so the other methods can use the pointer without
  // checking it.
  if (dset < 0 || dset >= NUM_DSET || !Dset[dset]) return;
  data_set = Dset[dset];
  fillCalList();
  refreshTable();
  setCaption();
}

void TlistDlg::setDataDir(JString const &dir) {
  // Choosing the same directory again leaves the open cal alone.
  if (dir == data_set->data_dir) {
    if (App) App->mprintf("Data directory unchanged.");
    return;
  }
  data_set->data_dir = dir;
  // The open cal belongs to the old directory, so it is closed before the list is read again.
  data_set->cal.close();
  fillCalList();
  refreshTable();
  setCaption();
  setIsModified(true);
  if (data_set->dset >= 0 && data_set->dset < NUM_DSET) {
    DataSetOpt[data_set->dset].data_dir = dir;
    // The choice is stored at once and does not wait for the dialog to be closed with OK.
    DataSetOpt.store();
  }
  if (App) App->mprintf("Data dir: %S", &dir);
}

void TlistDlg::chooseDataDir() {
  dir_dlg.setInitialDir(data_set->data_dir);
  JString chosen = dir_dlg.getDirName(this);
  if (chosen.isNull()) return;
  JString dir;
  if (!AcceptDataDir(chosen, Proj.getProjDir(), dir)) {
    ErrorBox(this, ERRCODE(2, 1129), "The only data directory allowed within the project directory is ecdata\\");
    return;
  }
  setDataDir(dir);
}

void TlistDlg::setFormat(int linkerIndex) {
  // Choosing the checked format again does nothing; otherwise it would close the open cal.
  if (data_set->linker && linkerIndex == data_set->linker->getIndex()) return;
  data_set->setDataLinker(linkerIndex);
  data_set->cal.close();
  fillCalList();
  refreshTable();
  setCaption();
  setIsModified(true);
}

void TlistDlg::print() {
  if (!printer.choose(this, false)) return;
  JString project = Proj.getProjName(), site = Proj.siteCode(), comp = Proj.compName();
  JDateTime now; // the current time
  JTablePrintArg args(JString(L"Tlist"));
  args.section(RS_PAGE_HEADER).text.set("TLIST Project=%S Site=%S Component=%S Cal=%d", &project, &site, &comp,
                                        data_set->cal.cal_num);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Quellaform %U,  %t", QUELLAFORM_REV, &now);
  table->print(printer, args);
}

// ---------------------------------------------------------------- events

void TlistDlg::okHandler() {
  int row = table->curRow();
  // With no valid current row, readFile gets -1 in place of a row.
  data_set->readFile(table->isValidRow(row) ? row : -1, DataSet::READ_REPORT_TABLE);
  JDialog::okHandler();
}

void TlistDlg::dataSetMessageHandler(DataSetMsg *msg) {
  // Messages about other data sets are ignored. For a changed file list just the row count and the
  // cells are renewed, so the current row is not moved as refreshTable would do.
  if (!msg || msg->data_set != data_set || msg->type != DSET_MSG_FILE_LIST_CHANGE) return;
  table->setNumRow(data_set->cal.numEntry());
  table->update(-1);
}

void TlistDlg::dsetHandler(JWindow *, MouseEvent *e) {
  int d = ShiftedDataSet(this, *e, data_set->dset);
  // A negative result means that there is no data set to change to.
  if (d >= 0) showDataSet(d);
}

void TlistDlg::showFileHandler(JWindow *, MouseEvent *) {
  int row = table->curRow();
  if (row < 0 || row >= data_set->cal.numEntry()) return;
  data_set->showDialog(this, data_set->cal[row]);
}

void TlistDlg::calBoxHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  int item = cal_box->getCurItem();
  if (item == -1) closeCal();
  else selectCal(item);
  table->setFocus();
}

void TlistDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT) return;
  int kind = kindOf(col);
  // The table may ask for a row that the cal no longer has, so the row is checked against the
  // entries and not against the table.
  if (kind < 0 || row < 0 || row >= data_set->cal.numEntry()) return;
  TlistCell cell = GetTlistCell(data_set->cal[row], kind, SG);
  e->text = cell.text;
  // The default colour is not written, which leaves the background that the event came with.
  if (cell.background != TABLE_DEFAULT_COLOR) e->background = cell.background;
}

void TlistDlg::tableMouseHandler(JTableWin *, MouseEvent *e, int, int) {
  if (e && (e->kind & Event::MOUSE_DOUBLE) && (e->kind & Event::MOUSE_LEFT)) okHandler();
}
