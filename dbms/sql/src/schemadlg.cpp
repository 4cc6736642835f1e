// "Database Tables": fields and indexes of one table at a time.
#include <dbms/schemadlg.h>
#include <daodb/daotabledef.h>
#include <dbms/daoaccess.h>
#include <tavik/jcombobox.h>
#include <tavik/jdevcontext.h>
#include <tavik/jfiledlg.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

namespace {

ERRCODE const TABLES_FAILED(DBMS_MODULE, 1066);
ERRCODE const TABLE_FAILED(DBMS_MODULE, 1067);
// A table with either bit set is kept out of the combo box, and so out of printAll() too.
long const SYSTEM_OBJECT_BITS = 0x80000002;
COLORREF const GREY_ROWS = 0xE9E9E9;

int CompareOrdinal(CDaoFieldInfo const *a, CDaoFieldInfo const *b) {
  // Compares instead of subtracting, so that no pair of positions can overflow the result.
  return a->ordinalPosition < b->ordinalPosition ? -1 : a->ordinalPosition > b->ordinalPosition ? 1 : 0;
}

int CompareName(CDaoFieldInfo const *a, CDaoFieldInfo const *b) { return cmp_string(&a->name, &b->name); }

} // namespace

// Each attribute has a fixed place and a dash where it is absent, so the texts line up in the
// column: a required field with bit 0x10 set gives "R-A-".
JString FieldAttributeText(CDaoFieldInfo const &f) {
  JString text(L"----");
  if (f.required) text[0] = L'R';
  if (f.allowZeroLength) text[1] = L'Z';
  if (f.attributes & 0x10) text[2] = L'A';
  if (f.attributes & 0x20) text[3] = L'U';
  return text;
}

// Built like the field text, with its own letters: a unique primary index that is not required and
// does not ignore nulls gives "-PU-".
JString IndexAttributeText(IndexRow const &r) {
  JString text(L"----");
  if (r.required) text[0] = L'R';
  if (r.primary) text[1] = L'P';
  if (r.unique) text[2] = L'U';
  if (r.ignoreNulls) text[3] = L'I';
  return text;
}

void ShowSchemaInfo(JWindow *parent, CDaoDatabase *database) {
  if (!database || !CheckConnected(*database)) return;
  ShowModal(new JSchemaInfoDlg(parent, database));
}

JSchemaInfoDlg::JSchemaInfoDlg(JWindow *parent, CDaoDatabase *database)
    : JDialog(parent, L"Database Tables", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), database(database),
      shownRows(IsHighRes() ? 30 : 20), tables(nullptr), tabs(nullptr), fieldGrid(nullptr), indexGrid(nullptr) {
  init(nullptr, &empty_arg_list);
  JArgList comboArgs;
  comboArgs.add(WA_MODIFIED_ON_CHANGE, false);
  tables = MakeComboBox(titleBar(), &comboArgs, JString(L"Table"), 30);
  addButton(tables, SIDE_RIGHT);
  tables->addEventHandler(new ComboBoxHandler<JSchemaInfoDlg>(this, &JSchemaInfoDlg::tableEvent));
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);

  // The Fields grid is made before the Indexes grid, which makes them tabs 0 and 1; printCurrent()
  // relies on that order.
  fieldGrid = makeGrid(L"Fields");
  // The order of the addCol calls must follow the FC_ numbers, which fieldCell() uses for the text
  // and fieldTitle() for sorting.
  fieldGrid->addCol(JString(L"ENTRY"), COL_BUTTON, 1, COL_ALIGN, 2);
  fieldGrid->addCol(JString(L"FIELD NAME"), COL_WIDTH, 20, COL_ALIGN, 1);
  fieldGrid->addCol(JString(L"ORD"), COL_WIDTH, 3);
  fieldGrid->addCol(JString(L"TYPE"), COL_WIDTH, 15, COL_ALIGN, 1);
  fieldGrid->addCol(JString(L"SIZE"), COL_WIDTH, 4, COL_ALIGN, 2);
  fieldGrid->addCol(JString(L"DEF"), COL_WIDTH, 4, COL_ALIGN, 2);
  fieldGrid->addCol(JString(L"RULE"), COL_WIDTH, 15, COL_ALIGN, 1);
  fieldGrid->addCol(JString(L"ATTRIB"));
  fieldGrid->markNumDispCol();
  fieldGrid->addCol(JString(L"ERROR MESSAGE"), COL_WIDTH, 20, COL_ALIGN, 1);
  fieldGrid->addCol(JString(L"SOURCE TABLE"), COL_WIDTH, 20, COL_ALIGN, 1);
  fieldGrid->addCol(JString(L"SOURCE FIELD"), COL_WIDTH, 20, COL_ALIGN, 1);
  fieldGrid->addEventHandler(new TableWinCellEventHandler<JSchemaInfoDlg>(this, &JSchemaInfoDlg::fieldCell));
  fieldGrid->addEventHandler(new TableWinTitleEventHandler<JSchemaInfoDlg>(this, &JSchemaInfoDlg::fieldTitle));

  indexGrid = makeGrid(L"Indexes");
  // These columns follow the IC_ numbers in the same way, for indexCell().
  indexGrid->addCol(JString(L"ENTRY"), COL_BUTTON, 1, COL_ALIGN, 2);
  indexGrid->addCol(JString(L"INDEX NAME"), COL_WIDTH, 20, COL_ALIGN, 1);
  indexGrid->addCol(JString(L"ATTR"), COL_ALIGN, 0);
  indexGrid->addCol(JString(L"FLD#"));
  indexGrid->addCol(JString(L"FIELD"), COL_WIDTH, 20, COL_ALIGN, 1);
  indexGrid->addEventHandler(new TableWinCellEventHandler<JSchemaInfoDlg>(this, &JSchemaInfoDlg::indexCell));

  configureAll(false);
  fillTables();
  tables->selectString(L"report");
  // Loads the rows directly, as selectString() above is there to set the combo box. The two must
  // name the same table, because printCurrent() takes its heading from the combo box.
  setTable(JString(L"report"));
  JString relative = GetRelPath(L"dbms", database->GetName());
  setCaption("Schema - %S", &relative);
  // Runs last, so that filling the controls does not leave the new dialog marked as modified.
  clearAllModified();
}

JSchemaInfoDlg::~JSchemaInfoDlg() {}

// Makes an empty grid as a tab of its own under the given name. Both grids get the same settings
// here and differ only in the columns and handlers the constructor adds.
JTableWin *JSchemaInfoDlg::makeGrid(wchar_t const *tab) {
  JArgList args;
  args.add(WA_TAB_NAME, tab);
  args.add(WA_NUM_DISP_ROW, shownRows);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, static_cast<int>(TM_SELECT));
  args.add(WA_HORIZONTAL_SCROLLBAR, true);
  args.add(WA_VERTICAL_SCROLLBAR, true);
  return MakeTableWin(tabs, &args);
}

void JSchemaInfoDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Print ...\tCtrl+P", PRINT,
        MENU_ITEM, L"Print &All ...\tCtrl+A", PRINT_ALL,
      MENU_END_POPUP,
      MENU_END);
}

void JSchemaInfoDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  if (id == PRINT) printCurrent();
  else if (id == PRINT_ALL) printAll();
  else JDialog::menuHandler(id, code);
}

// ---------------------------------------------------------------- the tables

void JSchemaInfoDlg::fillTables() {
  tables->clear();
  try {
    int n = database->GetTableDefCount();
    for (int i = 0; i < n; ++i) {
      CDaoTableDefInfo info;
      database->GetTableDefInfo(i, info, DaoPrimaryInfo);
      if (info.attributes & SYSTEM_OBJECT_BITS) continue;
      // The combo box holds the only list of table names; printAll() walks it by index.
      tables->addString(info.name);
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, TABLES_FAILED, "Could not set schema info.");
  }
}

// Loads the fields and indexes of one table into the arrays behind the grids. The table is opened
// before anything is cleared, so a name that cannot be opened leaves the previous rows in place
// after the error box.
void JSchemaInfoDlg::setTable(JString const &name) {
  CDaoTableDef table(database);
  try {
    CDaoTableDefInfo info;
    database->GetTableDefInfo(name, info, DaoPrimaryInfo);
    table.Open(name);
  } catch (CDaoException &e) {
    DaoErrorBox(e, TABLE_FAILED, "Could not set schema table.");
    return;
  }
  fields.clear();
  indexRows.clear();
  try {
    int n = table.GetFieldCount();
    for (int i = 0; i < n; ++i) {
      CDaoFieldInfo f;
      table.GetFieldInfo(i, f, DaoAllInfo);
      fields.add(f);
    }
    COLORREF color = 0xFFFFFF;
    int indexes = table.GetIndexCount();
    for (int i = 0; i < indexes; ++i) {
      CDaoIndexInfo index;
      table.GetIndexInfo(i, index, DaoAllInfo);
      // An index gives one row per field it covers: one on two fields adds two rows with the same
      // name and attributes, and fieldNumber 0 and 1.
      for (int k = 0; k < index.fields.getCount(); ++k) {
        IndexRow row;
        row.indexName = index.name;
        row.primary = index.primary;
        row.unique = index.unique;
        row.ignoreNulls = index.ignoreNulls;
        row.required = index.required;
        row.fieldName = index.fields[k].name;
        row.fieldNumber = k;
        row.color = color;
        indexRows.add(row);
      }
      // The colour changes per index, not per row, so that the rows of one index read as a block.
      // Indexes with 2, 1 and 1 fields come out white, white, grey, white.
      color = color == 0xFFFFFF ? GREY_ROWS : 0xFFFFFF;
    }
  } catch (CDaoException &e) {
    // The rows read before the failure stay shown.
    DaoErrorBox(e, TABLE_FAILED, "Could not set schema table.");
  }
  // The arrays are complete before the grids learn the new row counts, since the cell handlers
  // read them by row number.
  fieldGrid->update(fields.getCount());
  fieldGrid->setFirstRow(0);
  indexGrid->update(indexRows.getCount());
  indexGrid->setFirstRow(0);
}

void JSchemaInfoDlg::tableEvent(JWindow *, ComboBoxEvent *e) {
  // Other combo box events are ignored, so the table is reloaded only on an actual selection.
  if (e->kind == ComboBoxEvent::SELECTED) setTable(tables->getCurString());
}

// ---------------------------------------------------------------- the grids

void JSchemaInfoDlg::fieldCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // The row is checked against the array itself, so that an event for a row that no longer exists
  // is ignored.
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= fields.getCount()) return;
  CDaoFieldInfo const &f = fields[row];
  switch (col) {
  case FC_ENTRY: e->Set("%3d", row + 1); break;
  case FC_NAME: e->text = f.name; break;
  case FC_ORD: e->Set("%3d", static_cast<int>(f.ordinalPosition)); break;
  case FC_TYPE: e->text = FieldTypeName(f.type); break;
  case FC_SIZE: e->Set("%d", static_cast<int>(f.size)); break;
  case FC_DEF: e->text = f.defaultValue; break;
  case FC_RULE: e->text = f.validationRule; break;
  case FC_ATTRIB: e->text = FieldAttributeText(f); break;
  case FC_ERROR: e->text = f.validationText; break;
  case FC_TABLE: e->text = f.sourceTable; break;
  case FC_FIELD: e->text = f.sourceField; break;
  default: break;
  }
}

void JSchemaInfoDlg::indexCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= indexRows.getCount()) return;
  IndexRow const &r = indexRows[row];
  // Name and attributes appear only on an index's first row; the rows below it show just their
  // number and field. The text depends on fieldNumber, so the rows of an index must stay in order.
  bool first = r.fieldNumber == 0;
  // The entry column keeps its own background instead of the block's colour.
  if (col != IC_ENTRY) e->background = r.color;
  switch (col) {
  case IC_ENTRY: e->Set("%3d", row + 1); break;
  case IC_NAME:
    if (first) e->text = r.indexName;
    break;
  case IC_ATTR:
    if (first) e->text = IndexAttributeText(r);
    break;
  // fieldNumber counts from 0 and the display from 1.
  case IC_NUMBER: e->Set("%3d", r.fieldNumber + 1); break;
  case IC_FIELD: e->text = r.fieldName; break;
  default: break;
  }
}

void JSchemaInfoDlg::fieldTitle(JTableWin *, MouseEvent *e, int col) {
  // An exact match: an event with any further bit set does not sort.
  if (e->kind != (Event::MOUSE_PRESS | Event::MOUSE_LEFT)) return;
  if (col == FC_ORD) sortByOrdinal();
  else if (col == FC_NAME) sortByName();
}

void JSchemaInfoDlg::sortByOrdinal() {
  // Sorts the array itself, because fieldCell() finds a field by its row. The order lasts until
  // setTable() reads the fields again in the table's own order, and it also applies to a printed
  // grid.
  fields.sort(&CompareOrdinal);
  mprintf("Sorted by ordinal.");
  fieldGrid->update(-1);
}

void JSchemaInfoDlg::sortByName() {
  fields.sort(&CompareName);
  mprintf("Sorted by field name.");
  fieldGrid->update(-1);
}

// ---------------------------------------------------------------- printing

void JSchemaInfoDlg::printCurrent() {
  // Tab 1 is the index grid, by the order in which the constructor makes them.
  bool indexes = tabs->getCurTab() == 1;
  JString title(indexes ? L"Indexes" : L"Schema");
  JTablePrintArg args(title);
  JString dbName = database->GetName(), table = tables->getCurString();
  // %U is given the wide characters themselves and %S the address of a JString.
  args.section(RS_REPORT_HEADER).text.set("DBMS %U\nTABLE %S", static_cast<wchar_t const *>(dbName), &table);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = title;
  (indexes ? indexGrid : fieldGrid)->print(printer, args);
}

// Prints one report per table, with the grid of the tab that is open: from the Indexes tab, only
// indexes are printed. Each table is really loaded into the dialog, so the user's selection is
// remembered and loaded again at the end.
void JSchemaInfoDlg::printAll() {
  int remembered = tables->getCurSel();
  for (int i = 0; i < tables->getCount(); ++i) {
    // The selection must move along with the rows, because printCurrent() reads the table name for
    // its header from the combo box.
    tables->setCurSel(i, false);
    setTable(tables->getListString(i));
    printCurrent();
  }
  tables->setCurSel(remembered, false);
  // A negative index means that no table was selected, so there is none to load again.
  if (remembered >= 0) setTable(tables->getListString(remembered));
}
