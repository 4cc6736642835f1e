// "Display Formats": per table, each field's heading, format, width and alignment.
#include <dbms/formatdlg.h>
#include <daodb/daotabledef.h>
#include <dbms/daoaccess.h>
#include <dbms/savechanges.h>
#include <tavik/jcombobox.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>
#include <cwctype>

namespace {

ERRCODE const FETCH_FAILED(DBMS_MODULE, 1060);
// A mask of two bits: a table whose attributes hold either of them is left out by FetchFormats, so
// 0x2 alone is enough to skip it.
long const SYSTEM_OBJECT_BITS = 0x80000002;

wchar_t const *AlignName(int align) {
  switch (align) {
  case ALIGN_CENTER: return L"CENTER";
  case ALIGN_LEFT: return L"LEFT";
  case ALIGN_RIGHT: return L"RIGHT";
  default: return L"???";
  }
}

// A decimal number at the start of the text (after blanks and a sign); 0 without digits.
int TypedWidth(JString const &text) {
  int i = 0, sign = 1;
  long long v = 0;
  while (i < text.length() && std::iswspace(text[i])) ++i;
  if (i < text.length() && (text[i] == L'-' || text[i] == L'+')) sign = text[i++] == L'-' ? -1 : 1;
  // The test on v ends the loop once the value has six digits, so nothing overflows: "1234567"
  // gives 123456, and 999999 is the largest result. Text after the digits is ignored, so " -12 mm"
  // gives -12.
  for (; i < text.length() && text[i] >= L'0' && text[i] <= L'9' && v < 100000; ++i) v = v * 10 + (text[i] - L'0');
  return static_cast<int>(sign * v);
}

} // namespace

// Matches the formats to the tables of the database. A field that formats already knows by table,
// name and type keeps its entry and any other gets defaults; entries whose table or field is gone
// drop out, because only what the loops meet is collected. Returns the number of fields given
// defaults, or -1 after a DAO error.
int FetchFormats(CDaoDatabase &database, FormatList &formats) {
  JArray<TableFormat> fetched;
  int defaults = 0;
  try {
    int n = database.GetTableDefCount();
    for (int i = 0; i < n; ++i) {
      CDaoTableDefInfo info;
      database.GetTableDefInfo(i, info, DaoPrimaryInfo);
      if (info.attributes & SYSTEM_OBJECT_BITS) continue;
      TableFormat table;
      table.name = info.name;
      CDaoTableDef def(&database);
      def.Open(info.name);
      int fields = def.GetFieldCount();
      for (int k = 0; k < fields; ++k) {
        CDaoFieldInfo field;
        def.GetFieldInfo(k, field, DaoPrimaryInfo);
        FieldFormat format;
        if (!formats.find(info.name, field.name, field.type, format)) {
          format.setDefaults(field.name, field.type);
          ++defaults;
        }
        table.fields.add(format);
      }
      def.Close();
      fetched.add(table);
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, FETCH_FAILED, "Could not fetch format info.");
    return -1;
  }
  // Assigned only after every table has been read, so an exception in the loops leaves
  // formats.tables as it was.
  formats.tables = fetched;
  formats.sortFields();
  return defaults;
}

bool EditDisplayFormats(JWindow *parent, CDaoDatabase *database) {
  if (!database || !CheckConnected(*database)) return false;
  if (parent) parent->mprintf("Edit formats.");
  return ShowModal(new FormatInfoDlg(parent, database));
}

// Works on a copy of the global FmtLst, which changes only when storeFormats() runs. The controls
// must exist before fillTables(), which fills the combo box and sizes the grid.
FormatInfoDlg::FormatInfoDlg(JWindow *parent, CDaoDatabase *database)
    : JDialog(parent, L"Display Formats", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), parent(parent),
      database(database), copy(FmtLst), tables(nullptr), grid(nullptr), shown(-1), modified(false) {
  chooser.setInitialDir(L"[TOLVARAN_DIR]\\user\\display_formats\\", false);
  chooser.setDefaultExt(L"opt");
  chooser.addFilter(L"Display Formats (*.opt)", L"*.opt");
  chooser.setInitialFileName(L"display_format.opt");
  init(nullptr, &empty_arg_list);
  JArgList comboArgs;
  // Choosing another table to look at must not count as an edit, since isChanged() also asks the
  // controls.
  comboArgs.add(WA_MODIFIED_ON_CHANGE, false);
  tables = MakeComboBox(titleBar(), &comboArgs, JString(L"Table"), 30);
  addButton(tables, SIDE_RIGHT);
  tables->addEventHandler(new ComboBoxHandler<FormatInfoDlg>(this, &FormatInfoDlg::tableEvent));
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 30);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, static_cast<int>(TM_EDIT));
  args.add(WA_VERTICAL_SCROLLBAR, true);
  grid = MakeTableWin(clientForm, &args);
  clientForm->attachForm(grid, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  int const view = static_cast<int>(TM_VIEW), edit = static_cast<int>(TM_EDIT);
  // The columns are added in the order of the FC_ numbers that cell() switches on, so a column
  // moved here must move there too. The four in edit mode are the ones cell() accepts text for.
  grid->addCol(JString(L"FIELD"), COL_WIDTH, 5, COL_BUTTON, 1, COL_MODE, view);
  grid->addCol(JString(L"NAME"), COL_WIDTH, 20, COL_ALIGN, 1, COL_MODE, view);
  grid->addCol(JString(L"TITLE"), COL_WIDTH, 20, COL_ALIGN, 1, COL_MODE, edit);
  grid->addCol(JString(L"FORMAT"), COL_WIDTH, 14, COL_ALIGN, 1, COL_MODE, edit);
  grid->addCol(JString(L"WIDTH"), COL_WIDTH, 5, COL_MODE, edit);
  grid->addCol(JString(L"ALIGN"), COL_WIDTH, 6, COL_MODE, edit);
  grid->addCol(JString(L"TYPE"), COL_WIDTH, 12, COL_ALIGN, 1, COL_MODE, view);
  grid->addEventHandler(new TableWinCellEventHandler<FormatInfoDlg>(this, &FormatInfoDlg::cell));
  configureAll(false);
  fetchFormats();
  fillTables();
  clearAllModified();
  // Resets what fetchFormats() may have set: defaults filled in on opening do not by themselves
  // count as a change, so OK without an edit stores nothing.
  modified = false;
}

FormatInfoDlg::~FormatInfoDlg() {}

void FormatInfoDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Save\tCtrl+S", SAVE,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Import ...", IMPORT,
        MENU_ITEM, L"&Export ...", EXPORT,
      MENU_END_POPUP,
      MENU_END);
}

void FormatInfoDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator; higher codes are
  // notifications from controls, whose ids could otherwise be taken for commands.
  if (code > 1) return;
  switch (id) {
  case SAVE: storeFormats(); break;
  case IMPORT: importFormats(chooser.getOpenFileName(this, L"Import Display Formats")); break;
  case EXPORT: exportFormats(chooser.getSaveAsFileName(this, L"Export Display Formats")); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

// ---------------------------------------------------------------- the formats

void FormatInfoDlg::fetchFormats() {
  // Both 0 (nothing added) and -1 (the fetch failed, copy.tables unchanged) leave the flag alone.
  if (FetchFormats(*database, copy) > 0) modified = true;
}

// Names are added in the order of copy.tables because tableEvent() passes the combo box's
// selection to showTable() as an index into that array; sorting one without the other would show
// the wrong table.
void FormatInfoDlg::fillTables() {
  tables->clear();
  for (int i = 0; i < copy.tables.getCount(); ++i) tables->addString(copy.tables[i].name);
  int report = tables->selectString(L"report");
  showTable(report);
}

// An index outside copy.tables becomes -1 and empties the grid; cell() then ignores all its
// events. This covers an empty list and a selection that found nothing.
void FormatInfoDlg::showTable(int index) {
  shown = index >= 0 && index < copy.tables.getCount() ? index : -1;
  grid->update(shown >= 0 ? copy.tables[shown].fields.getCount() : 0);
  grid->setFirstRow(0);
}

void FormatInfoDlg::tableEvent(JWindow *, ComboBoxEvent *e) {
  if (e->kind == ComboBoxEvent::SELECTED) showTable(tables->getCurSel());
}

bool FormatInfoDlg::isChanged() { return modified || isAnyModified(); }

// The formats are copied back after the store so that the grid shows what was kept, not what was
// typed. The modified flags are cleared last, after the grid has been refreshed.
void FormatInfoDlg::storeFormats() {
  if (parent) parent->mprintf("Stored formats.");
  FmtLst = copy;
  FmtLst.store();
  copy = FmtLst; // the stored, normalised formats
  showTable(shown);
  clearAllModified();
  modified = false;
}

// The loaded formats replace the copy, then fetchFormats() fits them to this database: tables it
// lacks are dropped and missing fields get defaults. The result always counts as a change, so that
// OK stores it even without a further edit.
void FormatInfoDlg::importFormats(JString const &path) {
  if (path.isNull() || !copy.load(path, false)) return;
  fetchFormats();
  fillTables();
  modified = true;
}

void FormatInfoDlg::exportFormats(JString const &path) {
  // Writes the edited copy, including changes not yet stored; FmtLst and the modified flag stay as
  // they are.
  if (path.notNull()) copy.store(path, false);
}

// Serves the grid in both directions: GET_TEXT reads a cell from the copy, SET_TEXT writes the
// typed text into it. The row check comes first because f refers straight into the array.
void FormatInfoDlg::cell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (shown < 0 || row < 0 || row >= copy.tables[shown].fields.getCount()) return;
  FieldFormat &f = copy.tables[shown].fields[row];
  if (e->kind == TableWinCellEvent::GET_TEXT) {
    switch (col) {
    case FC_FIELD: e->Set("%5d", row + 1); break;
    case FC_NAME: e->text = f.name; break;
    case FC_TITLE: e->text = f.title; break;
    case FC_FORMAT: e->text = f.format; break;
    case FC_WIDTH: e->Set("%5d", f.width); break;
    case FC_ALIGN: e->Set("%U", AlignName(f.align)); break;
    case FC_TYPE: e->text = FieldTypeName(f.type); break;
    default: break;
    }
    return;
  }
  if (e->kind != TableWinCellEvent::SET_TEXT) return;
  switch (col) {
  case FC_TITLE: f.title = e->text; break;
  case FC_FORMAT:
    // A format that would not print the field's values safely is replaced at once.
    f.format = e->text;
    f.normalizeFormat();
    // Normalising may have altered the text, so the cell is drawn again from the stored format.
    grid->drawCell(row, col);
    break;
  case FC_WIDTH: f.width = TypedWidth(e->text); break;
  case FC_ALIGN: {
    // Only the first letter counts, in either case: "centre" gives ALIGN_CENTER. Empty text or
    // another letter keeps the old alignment, and the redraw below puts the full word back in the
    // cell.
    wchar_t first = e->text.isNull() ? 0 : static_cast<wchar_t>(std::towupper(e->text[0]));
    if (first == L'C') f.align = ALIGN_CENTER;
    else if (first == L'L') f.align = ALIGN_LEFT;
    else if (first == L'R') f.align = ALIGN_RIGHT;
    grid->drawCell(row, col);
    break;
  }
  default: return;
  }
  // Reached only by the four editable columns; the default case returns before it.
  modified = true;
}

// ---------------------------------------------------------------- closing

void FormatInfoDlg::okHandler() {
  if (isChanged()) storeFormats();
  else if (parent) parent->mprintf("No changes to display formats.");
  JDialog::okHandler();
}

void FormatInfoDlg::cancelHandler() {
  // When the user does not confirm, the dialog stays open with its edits; otherwise the copy is
  // dropped and FmtLst is untouched.
  if (!ConfirmCancel(*this, isChanged())) return;
  if (parent) parent->mprintf("No changes to display formats.");
  JDialog::cancelHandler();
}
