/*
 * Edits the lookup tables, one tab and one grid for each. The lists live in a model filled from
 * the global tables; the grids hold no data of their own and ask cellHandler for each cell's text
 * and colour. Edits change the model first and then update the grid. Only okHandler gives the
 * model back to the globals and stores them, and the changed flag decides whether that happens.
 * The same dialog serves master and project tables, differing in caption and in whether import is
 * offered.
 */
#include <basislib/lookuptabledlg.h>
#include <basislib/lookuptables.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jsystem.h>
#include <tavik/jtableprint.h>
#include <tavik/jtabwin.h>
#include <tavik/jtablewin.h>

namespace {
ERRCODE const BAD_PROBE_SIZE(2, 1091);
int const SHOWN_ROWS = 20;
} // namespace

LookupTableDlg::LookupTableDlg(JWindow *parent, bool master)
    : JDialog(parent, L"Lookup Tables", DIALOG_MESSAGE_WIN | DIALOG_MESSAGE_BESIDE_BUTTONS), tabWin(nullptr),
      tables{}, current(0), owner(parent), master(master), changed(false), storedFlag(nullptr) {
  init(nullptr, &empty_arg_list);
  makeTables();
  // The order matters: the globals are loaded, the model takes them, and only then can the grids,
  // built above, be updated from it.
  LoadLookupTables();
  model.takeGlobals();
  updateAll();
  // Asks the base class on purpose, as the override here returns current, which is still 0. A
  // saved tab outside the range falls back to the first.
  int saved = JDialog::getInitialTab();
  selectTab(saved >= 0 && saved < LookupTableModel::NUM_TAB ? saved : 0);
  configureAll(false);
}

LookupTableDlg::~LookupTableDlg() {}

int LookupTableDlg::getInitialTab() { return current; }

void LookupTableDlg::makeTables() {
  tabWin = MakeTabWin(getClientForm(), &empty_arg_list);
  getClientForm()->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  tabWin->addEventHandler(new TabEventHandler<LookupTableDlg>(this, &LookupTableDlg::tabHandler));
  for (int tab = 0; tab < LookupTableModel::NUM_TAB; ++tab) {
    JString name = LookupTableModel::tabName(tab);
    JArgList args;
    args.add(WA_TAB_NAME, static_cast<wchar_t const *>(name));
    args.add(WA_NUM_DISP_ROW, SHOWN_ROWS);
    args.add(WA_BORDERWIDTH, 1);
    args.add(WA_TABLE_MODE, static_cast<int>(TM_EDIT));
    args.add(WA_ALLOW_INSERT, true);
    args.add(WA_VERTICAL_SCROLLBAR, true);
    JTableWin *table = MakeTableWin(tabWin, &args);
    // The row number takes grid column 0, so model column c sits in grid column c + 1. cellHandler
    // has to convert both ways.
    table->addCol(JString(L"NUM"), COL_WIDTH, 4, COL_BUTTON, 1, COL_MODE, static_cast<int>(TM_VIEW));
    for (int c = 0; c < LookupTableModel::numColumn(tab); ++c) {
      LookupColumn col = LookupTableModel::column(tab, c);
      table->addCol(JString(col.title), COL_WIDTH, col.width, COL_ALIGN, col.right ? 2 : 1, COL_INSERT_DELETE, 1);
    }
    table->addEventHandler(new TableWinCellEventHandler<LookupTableDlg>(this, &LookupTableDlg::cellHandler));
    tables[tab] = table;
  }
}

// Finds which list a grid event belongs to; -1 means the grid is not one of the tabs, and
// cellHandler then ignores the event.
int LookupTableDlg::tabOf(JTableWin const *table) const {
  for (int tab = 0; tab < LookupTableModel::NUM_TAB; ++tab)
    if (tables[tab] == table) return tab;
  return -1;
}

void LookupTableDlg::updateAll() {
  for (int tab = 0; tab < LookupTableModel::NUM_TAB; ++tab) model.list(tab).update(tables[tab]);
}

JString LookupTableDlg::tabCaption() const {
  // The cast is needed only because list has no const form; nothing is changed through it.
  JString file = const_cast<LookupTableModel &>(model).list(current).fileName;
  JString caption;
  if (master) {
    JString full = GetFullPath(file);
    caption.set("Master Table - %S", &full);
  } else {
    JString relative = GetRelPath(file);
    caption.set("Project Table - %S", &relative);
  }
  return caption;
}

void LookupTableDlg::selectTab(int tab) {
  current = tab;
  // Skipped when the tab window is already there, as it is when the user's own click led here
  // through tabHandler.
  if (tabWin->getCurTab() != tab) tabWin->setCurTab(tab, false);
  JString name = LookupTableModel::tabName(tab);
  mprintf("%S", &name);
  setCaption(tabCaption());
}

void LookupTableDlg::tabHandler(JWindow *, TabEvent *e) {
  if (e->index >= 0 && e->index < LookupTableModel::NUM_TAB) selectTab(e->index);
}

// Connects grid and model. Grid column 3 is model column 2, and column 0 is the row number, shown
// counting from 1 and not editable.
void LookupTableDlg::cellHandler(JTableWin *table, TableWinCellEvent *e, int row, int col) {
  int tab = tabOf(table);
  if (tab < 0) return;
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT: {
    if (col == 0) e->Set("%3d", row + 1);
    else e->text = model.text(tab, row, col - 1);
    // A negative colour means the row has none, and the number column keeps its usual background
    // either way.
    long color = model.rowColor(tab, row);
    if (color >= 0 && col > 0) e->background = static_cast<COLORREF>(color);
    break;
  }
  case TableWinCellEvent::SET_TEXT: {
    if (col == 0) return;
    JString refusal;
    if (model.setText(tab, row, col - 1, e->text, refusal)) {
      changed = true;
      // An accepted value in this column clears the message area, where an earlier refusal may
      // still be showing.
      if (tab == LookupTableModel::PROBES && col - 1 == 2) mprintf("");
    } else if (refusal.notNull()) {
      err_printf(BAD_PROBE_SIZE, "%S", &refusal);
    }
    // Runs after a refusal too, so the cell goes back to the value the model holds.
    model.list(tab).update(table);
    break;
  }
  case TableWinCellEvent::INSERT_ROW: {
    // The model works out which of its columns the cursor should go to. The result is shifted by
    // one for the number column, so 0 becomes grid column 1; a negative result leaves the cursor
    // where it is.
    int cursor = model.insertRow(tab, row, table->curCol() - 1);
    changed = true;
    model.list(tab).update(table);
    if (cursor >= 0) table->setCurCell(row, cursor + 1);
    break;
  }
  case TableWinCellEvent::DELETE_ROW:
    model.deleteRow(tab, row);
    changed = true;
    model.list(tab).update(table);
    break;
  default: break;
  }
}

void LookupTableDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"File",
        MENU_ITEM, L"Import ...", CMD_IMPORT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Print Table ...", CMD_PRINT_TABLE,
        MENU_ITEM, L"Print All Tables ...", CMD_PRINT_ALL,
      MENU_END_POPUP,
      MENU_POPUP, L"Edit",
        MENU_ITEM, L"Sort Table", CMD_SORT,
        MENU_ITEM, L"Update Secondary", CMD_UPDATE_SECONDARY,
      MENU_END_POPUP,
      MENU_END);
}

// Runs as a menu opens, because the import text names the table of the current tab. A master table
// has nothing to import from, so the item is greyed.
void LookupTableDlg::initMenuHandler(unsigned, HMENU menu) {
  HMENU bar = getMenu();
  if (!bar) return;
  (void)menu;
  if (master) {
    EnableMenuItem(bar, CMD_IMPORT, MF_BYCOMMAND | MF_GRAYED);
    return;
  }
  JString name = LookupTableModel::tabName(current), text;
  text.set("&Import Master %S Table ...", &name);
  ModifyMenuW(bar, CMD_IMPORT, MF_BYCOMMAND | MF_STRING, CMD_IMPORT, text);
}

// Prints through the grid, so any tab can be printed without being selected. The printer must have
// been chosen beforehand.
void LookupTableDlg::printTable(int tab) {
  JTablePrintArg args(JString(L"Lookup Tables"));
  args.section(RS_PAGE_HEADER).text = LookupTableModel::printHeader(tab);
  args.section(RS_PAGE_HEADER).align = 1;
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Version %U", QUELLAFORM_REV);
  tables[tab]->print(printer, args);
}

// Replaces the current project list with the master table of the same file name under the user
// folder. The result stays in the model until OK, so Cancel can still drop it.
void LookupTableDlg::importMaster() {
  JString name = LookupTableModel::tabName(current);
  JString file;
  file.set("[TOLVARAN_DIR]\\user\\%S", &model.list(current).fileName);
  file = ReplaceMacros(file);
  if (QuestionBox(this, MB_YESNO,
                  "This will overwrite the current projects\n%S table with the master table.\n\nAre you sure?",
                  &name) != IDYES)
    return;
  // A missing master file empties the list, as loading a missing table does.
  if (FileExists(file)) {
    model.list(current).load(file, false);
  } else {
    JString keep = model.list(current).fileName;
    model.list(current).fileName = file;
    model.list(current).load();
    // The borrowed name lasts only for the load. The caption and the next import path are built
    // from this field, so it must name the project's table again.
    model.list(current).fileName = keep;
  }
  changed = true;
  mprintf("Imported %S from \"%S\".", &name, &file);
  updateAll();
}

void LookupTableDlg::menuHandler(unsigned id, unsigned) {
  JTableWin *table = tables[current];
  JString name = LookupTableModel::tabName(current);
  switch (id) {
  case CMD_PRINT_TABLE:
    if (printer.choose(this, false)) printTable(current);
    break;
  case CMD_PRINT_ALL:
    // The printer is chosen once, and the choice then serves all tabs.
    if (printer.choose(this, false))
      for (int tab = 0; tab < LookupTableModel::NUM_TAB; ++tab) printTable(tab);
    break;
  case CMD_IMPORT:
    // Tested here as well, so the rule does not rest on the menu item being greyed.
    if (!master) importMaster();
    break;
  case CMD_SORT:
    // An open cell editor and the current row belong to a row position. Sorting puts other data
    // there, so both are dropped before the rows move.
    table->deleteCellEditor();
    table->clearCurRow();
    model.list(current).sort();
    model.list(current).update(table);
    changed = true;
    mprintf("Sorted %S.", &name);
    break;
  case CMD_UPDATE_SECONDARY:
    model.list(current).updateSecondaryFields();
    table->deleteCellEditor();
    table->clearCurRow();
    model.list(current).update(table);
    break;
  default: break;
  }
}

void LookupTableDlg::okHandler() {
  if (changed) {
    if (owner) owner->mprintf("Stored tables.");
    // The globals have to receive the model before they are stored, or the old tables would be
    // written.
    model.giveGlobals();
    StoreLookupTables();
    // Tells EditLookupTables that something was stored; closing without changes leaves the flag
    // false.
    if (storedFlag) *storedFlag = true;
  } else if (owner) {
    owner->mprintf("No changes to lookup tables.");
  }
  JDialog::okHandler();
}

// Yes takes the full OK path, and Cancel keeps the dialog open. No just closes: the edits are in
// the model and are not given to the globals.
void LookupTableDlg::cancelHandler() {
  if (changed) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    default: break;
    }
  }
  if (owner) owner->mprintf("No changes to lookup tables.");
  JDialog::cancelHandler();
}

bool EditLookupTables(JWindow *parent, bool master) {
  if (parent) parent->mprintf("Edit lookup tables.");
  // The dialog writes to this local variable through a pointer, which holds because ShowModal
  // returns only after the dialog has closed.
  bool stored = false;
  auto *dialog = new LookupTableDlg(parent, master);
  dialog->reportStoreTo(&stored);
  ShowModal(dialog);
  return stored;
}
