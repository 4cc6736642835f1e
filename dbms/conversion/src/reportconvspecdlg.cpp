// The format dialog: its tabs and tables, the edits by typing and clicking,
// the menu's commands, and the hand-over of every change to the conversion
// dialog.
#include <dbms/reportconvdlg.h>
#include <dbms/reportconvspecdlg.h>
#include <tavik/japp.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jfolder.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jrangebtn.h>
#include <tavik/jsystem.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

namespace {

wchar_t const FORMAT_DIR[] = L"report_formats";
COLORREF const WHITE = RGB(255, 255, 255);
int const PRINT_LABEL_WIDTH = 15;

// The columns of each table, as columnKind tells them.
int const REPORT_COLUMNS[] = {SC_NUMBER, SC_TYPE, SC_C1, SC_C2, SC_CLR};
int const KEYWORD_COLUMNS[] = {SC_NUMBER, SC_TYPE, SC_PART, SC_KEYWORD, SC_C1, SC_C2};
int const FILENAME_COLUMNS[] = {SC_NUMBER, SC_TYPE, SC_PART, SC_C1, SC_C2};
int const OPER_COLUMNS[] = {SC_NUMBER, SC_FROM, SC_TO};
int const EXT_COLUMNS[] = {SC_NUMBER, SC_DESCRIPTION, SC_EXT};

// kinds[i] tells what the i-th column added by makeTables stands for, so this order and the order
// of the addCol calls must change together. count is the only bound columnKind checks, so it has
// to equal the length of the array.
struct TableColumns {
  int const *kinds;
  int count;
};
// Indexed by the SPEC_ table constants, so the entries have to stand in the order of those
// constants.
TableColumns const COLUMNS[NUM_SPEC_TABLE] = {{REPORT_COLUMNS, 5}, {KEYWORD_COLUMNS, 6}, {FILENAME_COLUMNS, 5},
                                              {OPER_COLUMNS, 3},   {EXT_COLUMNS, 3}};

// The file name as the caption and the messages show it.
JString FormatFileName(JString const &path) {
  JString full = GetFullPath(JString(FORMAT_DIR));
  return GetRelPath(full, GetFullPath(path));
}

// The kind holds the action and the button together and is compared whole, so a press of one
// button never passes for a press of another or for a release.
bool IsPress(MouseEvent const &e, int button) { return e.kind == (Event::MOUSE_PRESS | button); }
bool IsRelease(MouseEvent const &e, int button) { return e.kind == (Event::MOUSE_RELEASE | button); }

} // namespace

JString ConversionOptionsText(JString const &headerLines, JString const &fieldType) {
  JString text;
  text.set("OPTIONS\n\n    %S\n    %S\n", &headerLines, &fieldType);
  return text;
}

// A toggle that is not set means there is nothing to open, and no dialog is built. With a null
// toggle the dialog opens unconditionally.
bool ShowReportConvSpecDlg(ReportConvDlg *owner, JToggleButton *toggle) {
  if (toggle && !toggle->isSet()) return false;
  return ShowModal(new ReportConvSpecDlg(owner), toggle);
}

// Both specs start from the owner's format. editSpec takes every edit made in the dialog;
// savedSpec is never written afterwards, so cancelHandler can give the owner back what it had at
// the start.
ReportConvSpecDlg::ReportConvSpecDlg(ReportConvDlg *ownerDlg)
    : JDialog(ownerDlg, L"Format -", DIALOG_MESSAGE_WIN), owner(ownerDlg), savedSpec(ownerDlg->getFormat()),
      editSpec(ownerDlg->getFormat()), tabWin(nullptr), headerLines(nullptr), fieldType(nullptr), tables(),
      applyButton(nullptr) {
  fileDlg.setInitialDir(L"report_formats\\", true);
  fileDlg.setDefaultExt(L"fmt");
  fileDlg.addFilter(L"Report Formats (*.fmt)", L"*.fmt");
  init(nullptr, &empty_arg_list);
  applyButton = MakePushButton(getButtonGrid(), &empty_arg_list, L"APPLY");
  applyButton->addEventHandler(new PushButtonHandler<ReportConvSpecDlg>(this, &ReportConvSpecDlg::applyPressed));
  tabWin = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabWin, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeTables();
  // The base version is named on purpose: the override in this class answers with the current tab
  // of tabWin, which exists by now, so calling it would only set the tab that is already current.
  tabWin->setCurTab(JDialog::getInitialTab(), false);
  configureAll(false);
  // Wide enough for every tab, not only for the widest page.
  int tabsWidth = tabWin->getNextTabX() + 2 * tabWin->getOuterMargin();
  if (tabWin->width() < tabsWidth) {
    tabWin->resizeClient(tabsWidth, tabWin->height(), false);
    tabWin->reconfigureContainers();
  }
  showControls();
  // Filling the controls is not an edit, so this has to come after showControls; a mark left over
  // here would make cancelHandler ask about changes nobody made.
  clearModified();
}

ReportConvSpecDlg::~ReportConvSpecDlg() {}

// Until the constructor has made the tab window the answer is 0, which is why tabWin is set to
// null in the initializer list.
int ReportConvSpecDlg::getInitialTab() { return tabWin ? tabWin->getCurTab() : 0; }

// ---------------------------------------------------------------- building

void ReportConvSpecDlg::makeTables() {
  JArgList gridArgs;
  gridArgs.add(WA_TAB_NAME, L"Options");
  gridArgs.add(WA_NUM_GRID_COL, 1);
  gridArgs.add(WA_MARGIN_HEIGHT, 2);
  JWindow *grid = MakeGrid(tabWin, &gridArgs);
  headerLines = MakeRangeBtn<int>(grid, &empty_arg_list, "Header Lines", 12, 6, 3, 0, 100, 1, "%d");
  fieldType = MakeComboBox(grid, &empty_arg_list, JString(L"Field Type"), 12, 16);
  // The item indexes are the values kept in editSpec.fieldType: showControls selects by them and
  // readOptions stores them. Adding an item means widening the check in readOptions as well.
  fieldType->addString(0, L"Fixed Fields");
  fieldType->addString(1, L"Comma Delimited");

  JTableWin *t = makeTable(SPEC_REPORT_FIELDS, L"Report Fields", 20);
  t->addCol(JString(L"FLD#"), COL_WIDTH, 4, COL_ALIGN, 2);
  t->addCol(JString(L"TYPE"), COL_WIDTH, 12);
  t->addCol(JString(L"C1"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  t->addCol(JString(L"C2"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  t->addCol(JString(L"CLR"), COL_WIDTH, 3);

  t = makeTable(SPEC_KEYWORD_FIELDS, L"Comment Fields", 10);
  t->addCol(JString(L"FLD#"), COL_WIDTH, 4, COL_ALIGN, 2);
  t->addCol(JString(L"TYPE"), COL_WIDTH, 12);
  t->addCol(JString(L"PART"), COL_WIDTH, 10);
  t->addCol(JString(L"KEYWORD"), COL_WIDTH, 20, COL_MODE, TM_EDIT);
  t->addCol(JString(L"C1"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  t->addCol(JString(L"C2"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);

  t = makeTable(SPEC_FILENAME_FIELDS, L"Filename Fields", 10);
  t->addCol(JString(L"FLD#"), COL_WIDTH, 4, COL_ALIGN, 2);
  t->addCol(JString(L"TYPE"), COL_WIDTH, 12);
  t->addCol(JString(L"PART"), COL_WIDTH, 10);
  t->addCol(JString(L"C1"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);
  t->addCol(JString(L"C2"), COL_WIDTH, 3, COL_ALIGN, 2, COL_MODE, TM_BUTTON);

  t = makeTable(SPEC_OPER_TYPES, L"Oper Types", 20);
  t->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_ALIGN, 2);
  t->addCol(JString(L"FROM"), COL_WIDTH, 20, COL_MODE, TM_EDIT);
  t->addCol(JString(L"TO"), COL_WIDTH, 3, COL_MODE, TM_EDIT);

  t = makeTable(SPEC_FILE_EXTS, L"File Ext", 20);
  t->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_ALIGN, 2);
  t->addCol(JString(L"DESCRIPTION"), COL_WIDTH, 20, COL_MODE, TM_EDIT);
  t->addCol(JString(L"EXT"), COL_WIDTH, 8, COL_MODE, TM_EDIT);
}

// Every table shares the same three handlers, which find out which table they serve by looking the
// window up in tables. Until the slot is filled at the end, tableOf gives -1 and the handlers
// ignore the window.
JTableWin *ReportConvSpecDlg::makeTable(int table, wchar_t const *name, int rows) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_DISP_ROW, rows);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_ALLOW_INSERT, true);
  args.add(WA_SHOW_ENTRY, false);
  JTableWin *t = MakeTableWin(tabWin, &args);
  t->addEventHandler(new TableWinCellEventHandler<ReportConvSpecDlg>(this, &ReportConvSpecDlg::cellHandler));
  t->addEventHandler(new TableWinMouseEventHandler<ReportConvSpecDlg>(this, &ReportConvSpecDlg::mouseHandler));
  t->addEventHandler(new TableWinTitleEventHandler<ReportConvSpecDlg>(this, &ReportConvSpecDlg::titleHandler));
  tables[table] = t;
  return t;
}

// The RCS_ ids given here come back in menuHandler, so a new command needs an entry in both
// places.
void ReportConvSpecDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print ...", RCS_PRINT, MENU_SEPARATOR, MENU_ITEM,
                  L"&Open ...", RCS_OPEN, MENU_ITEM, L"&Save", RCS_SAVE, MENU_ITEM, L"Save &As ...", RCS_SAVE_AS,
                  MENU_END_POPUP, MENU_POPUP, L"&Edit", MENU_ITEM, L"Set Default Colors", RCS_DEFAULT_COLORS,
                  MENU_ITEM, L"Reset ...", RCS_RESET, MENU_END_POPUP, MENU_END);
}

// The same column number means different things in different tables: column 3 is SC_C2 among the
// report fields, SC_KEYWORD among the comment fields and SC_C1 among the filename fields. A table
// or column outside the lists gives -1, which matches no kind.
int ReportConvSpecDlg::columnKind(int table, int col) {
  if (table < 0 || table >= NUM_SPEC_TABLE || col < 0 || col >= COLUMNS[table].count) return -1;
  return COLUMNS[table].kinds[col];
}

// ---------------------------------------------------------------- showing and reading

void ReportConvSpecDlg::showControls() {
  headerLines->setValue(editSpec.headerLines);
  fieldType->setCurItem(editSpec.fieldType);
  // The tables get only their number of rows here; the contents are fetched cell by cell through
  // cellText. Elsewhere update(-1) is used where rows change but their number does not.
  for (int t = 0; t < NUM_SPEC_TABLE; ++t) tables[t]->update(rowCount(t));
  showCaption();
}

// The two options live in their controls until this is called, unlike the table cells, which
// change editSpec at once. So whatever stores the format or applies it on request calls this
// first. An item other than 0 or 1 leaves the field type as it was.
void ReportConvSpecDlg::readOptions() {
  editSpec.headerLines = headerLines->getValue();
  int type = fieldType->getCurItem();
  if (type == 0 || type == 1) editSpec.fieldType = type;
}

void ReportConvSpecDlg::showCaption() {
  JString name = FormatFileName(editSpec.getFileName());
  setCaption("Format - %S", &name);
}

// The whole of editSpec goes to the owner each time, so one call also carries earlier edits that
// were not handed over when they were made.
void ReportConvSpecDlg::handOver(bool convert) { owner->applyFormat(editSpec, convert); }

void ReportConvSpecDlg::clearModified() { clearAllModified(); }

// Null for the two tables of pairs, and callers use that to tell the kinds of table apart. The
// result points into editSpec itself, so writing through it edits the format.
JArray<ConvField> *ReportConvSpecDlg::rulesOf(int table) {
  switch (table) {
  case SPEC_REPORT_FIELDS: return &editSpec.reportFields;
  case SPEC_KEYWORD_FIELDS: return &editSpec.keywordFields;
  case SPEC_FILENAME_FIELDS: return &editSpec.filenameFields;
  default: return nullptr;
  }
}

JArray<ConvPair> *ReportConvSpecDlg::pairsOf(int table) {
  return table == SPEC_OPER_TYPES ? &editSpec.operTypes : table == SPEC_FILE_EXTS ? &editSpec.fileExts : nullptr;
}

int ReportConvSpecDlg::rowCount(int table) {
  if (JArray<ConvField> *rules = rulesOf(table)) return rules->getCount();
  if (JArray<ConvPair> *pairs = pairsOf(table)) return pairs->getCount();
  return 0;
}

// Gives -1 for a window that is not one of the tables; callers must test for it before using the
// result as an index.
int ReportConvSpecDlg::tableOf(JWindow *w) const {
  for (int t = 0; t < NUM_SPEC_TABLE; ++t)
    if (tables[t] == w) return t;
  return -1;
}

// ---------------------------------------------------------------- the tables' cells

void ReportConvSpecDlg::cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  int table = tableOf(t);
  if (table < 0) return;
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT: cellText(table, e, row, col); break;
  case TableWinCellEvent::SET_TEXT: typeCell(table, row, col, e->text); break;
  case TableWinCellEvent::INSERT_ROW: insertRow(table, row); break;
  case TableWinCellEvent::DELETE_ROW: deleteRow(table, row); break;
  default: break;
  }
}

void ReportConvSpecDlg::cellText(int table, TableWinCellEvent *e, int row, int col) {
  // This check protects both array accesses below. It also covers a table with neither rules nor
  // pairs, since rowCount gives 0 for it, so pairsOf cannot be null further down.
  if (row < 0 || row >= rowCount(table)) return;
  int kind = columnKind(table, col);
  if (JArray<ConvField> *rules = rulesOf(table)) {
    ConvField const &rule = (*rules)[row];
    switch (kind) {
    case SC_NUMBER:
      e->Set("%4d", row + 1);
      e->shadowStyle = row == tables[table]->curRow() ? 10 : 5;
      break;
    case SC_TYPE: {
      JString name = table == SPEC_REPORT_FIELDS    ? ReportFieldTypeName(rule.type)
                     : table == SPEC_KEYWORD_FIELDS ? KeywordFieldTypeName(rule.type)
                                                    : FilenameFieldTypeName(rule.type);
      e->Set("%S", &name);
      break;
    }
    case SC_PART: {
      JString name = table == SPEC_KEYWORD_FIELDS ? KeywordPartName(rule.part) : FilenamePartName(rule.part);
      e->Set("%S", &name);
      break;
    }
    case SC_KEYWORD:
      // A rule that looks for another part shows an empty cell, even if a keyword typed earlier is
      // still stored in it.
      if (rule.part == KP_KEYWORD) e->Set("%S", &rule.keyword);
      break;
    // Columns are stored from 0 and shown from 1: a rule with firstCol 0 and lastCol 9 reads 1 and
    // 10.
    case SC_C1: e->Set("%3d", rule.firstCol + 1); break;
    case SC_C2: e->Set("%3d", rule.lastCol + 1); break;
    // The colour cell has no text; its background is the value.
    case SC_CLR: e->background = static_cast<COLORREF>(rule.color); break;
    default: break;
    }
    return;
  }
  ConvPair const &pair = (*pairsOf(table))[row];
  if (kind == SC_NUMBER)
    e->Set("%3d", row + 1);
  else if (kind == SC_FROM || kind == SC_DESCRIPTION)
    e->Set("%S", &pair.first);
  else if (kind == SC_TO || kind == SC_EXT)
    e->Set("%S", &pair.second);
}

void ReportConvSpecDlg::typeCell(int table, int row, int column, JString const &text) {
  int kind = columnKind(table, column);
  if (JArray<ConvField> *rules = rulesOf(table)) {
    // The keyword is the only cell of a rule that can be typed; types, parts, columns and colours
    // change by clicks in clickCell.
    if (kind != SC_KEYWORD || row < 0 || row >= rules->getCount()) return;
    ConvField &rule = (*rules)[row];
    rule.keyword = text;
    // Typing a keyword also turns the rule into one that looks for a keyword; otherwise cellText
    // would go on showing an empty cell for it. The row is redrawn because its PART cell changes
    // too.
    if (rule.part != KP_KEYWORD) {
      rule.part = KP_KEYWORD;
      tables[table]->drawRow(row);
    }
    // Typed text is not handed over here. It reaches the owner with the next hand-over, such as
    // Apply or OK.
    tables[table]->setIsModified(true);
    return;
  }
  JArray<ConvPair> *pairs = pairsOf(table);
  if (!pairs || row < 0 || row >= pairs->getCount()) return;
  ConvPair &pair = (*pairs)[row];
  // The TO text is stored in capitals, so "pri" becomes "PRI", while a file extension keeps its
  // case as typed. For the number column the method returns before the table is marked as
  // modified.
  if (kind == SC_FROM || kind == SC_DESCRIPTION)
    pair.first = text;
  else if (kind == SC_TO)
    pair.second = ToUpper(text);
  else if (kind == SC_EXT)
    pair.second = text;
  else
    return;
  tables[table]->setIsModified(true);
}

void ReportConvSpecDlg::insertRow(int table, int row) {
  if (JArray<ConvField> *rules = rulesOf(table)) {
    // A row equal to the count is allowed and appends: with 3 rules, row 3 adds a fourth and row 4
    // is ignored.
    if (row < 0 || row > rules->getCount()) return;
    rules->insert(ConvField(), row);
  } else if (JArray<ConvPair> *pairs = pairsOf(table)) {
    if (row < 0 || row > pairs->getCount()) return;
    pairs->insert(ConvPair(), row);
  }
}

void ReportConvSpecDlg::deleteRow(int table, int row) {
  if (JArray<ConvField> *rules = rulesOf(table))
    rules->remove(row);
  else if (JArray<ConvPair> *pairs = pairsOf(table))
    pairs->remove(row);
}

void ReportConvSpecDlg::mouseHandler(JTableWin *t, MouseEvent *e, int row, int col) {
  int table = tableOf(t);
  if (table >= 0 && e) clickCell(table, row, col, *e);
}

void ReportConvSpecDlg::clickCell(int table, int row, int column, MouseEvent const &e) {
  JArray<ConvField> *rules = rulesOf(table);
  // The tables of pairs have no rules, so clicks in them end here and their cells change only by
  // typing.
  if (!rules || row < 0 || row >= rules->getCount()) return;
  int kind = columnKind(table, column);
  JTableWin *t = tables[table];
  if (kind == SC_CLR && table == SPEC_REPORT_FIELDS) {
    // Repeated events are dropped for colours; otherwise one long press would keep flipping the
    // colour between its two values.
    if (e.repeat > 0) return;
    ConvField &rule = (*rules)[row];
    if (IsPress(e, Event::MOUSE_LEFT))
      rule.color = ToggledFieldColor(rule.color);
    else if (IsPress(e, Event::MOUSE_MIDDLE))
      rule.color = WHITE;
    else if (IsRelease(e, Event::MOUSE_RIGHT))
      chooseColor(row);
    else
      return;
    t->setIsModified(true);
    t->drawCell(row, column);
    // A colour is passed on at once, without asking for a conversion.
    handOver(false);
    return;
  }
  int direction = 0;
  // Events that do not stand for a step up or down leave the cell alone.
  if (!StepDirectionOf(e, direction)) return;
  // False also means that the value did not change, for instance at the end of its range, so the
  // table is neither marked nor handed over for nothing.
  if (!StepRuleCell(*rules, table, row, kind, direction, e.modifiers)) return;
  t->setIsModified(true);
  // With Alt, a step of C1 among the report fields also shifts all the rules below, so the whole
  // table must be redrawn. Any other step stays within its row, though C1 can push C2 along, which
  // is why the row is drawn and not just the cell.
  bool moved = kind == SC_C1 && table == SPEC_REPORT_FIELDS && (e.modifiers & Event::MODIFIER_ALT);
  if (moved)
    t->update(-1);
  else
    t->drawRow(row);
  if (table == SPEC_REPORT_FIELDS && kind == SC_TYPE) mprintf("Field type %d", (*rules)[row].type);
  // Steps in the comment and filename fields only mark their table; they go to the owner with a
  // later hand-over.
  if (table == SPEC_REPORT_FIELDS) handOver(false);
}

void ReportConvSpecDlg::chooseColor(int row) {
  COLORREF colour = static_cast<COLORREF>(editSpec.reportFields[row].color);
  // The choice is made in a local copy, so the rule keeps its colour unless choose reports
  // success.
  if (colorDlg.choose(this, &colour)) editSpec.reportFields[row].color = colour;
}

void ReportConvSpecDlg::titleHandler(JTableWin *t, MouseEvent *e, int col) {
  if (tableOf(t) == SPEC_REPORT_FIELDS && columnKind(SPEC_REPORT_FIELDS, col) == SC_CLR && e) clickColorTitle(*e);
}

// Gives all report fields one colour. The buttons mean the same as in a colour cell, but the
// result is worked out once and then written to every rule.
void ReportConvSpecDlg::clickColorTitle(MouseEvent const &e) {
  JArray<ConvField> &rules = editSpec.reportFields;
  // The first rule is read below, so an empty list has to leave here.
  if (rules.getCount() == 0 || e.repeat > 0) return;
  unsigned long colour;
  if (IsPress(e, Event::MOUSE_LEFT)) {
    // The first rule decides for all: if it has CONV_FIELD_COLOR, every rule becomes
    // CONV_FIELD_COLOR_ALT, whatever colours the others had.
    colour = ToggledFieldColor(rules[0].color);
  } else if (IsPress(e, Event::MOUSE_MIDDLE)) {
    colour = WHITE;
  } else if (IsRelease(e, Event::MOUSE_RIGHT)) {
    COLORREF chosen = static_cast<COLORREF>(rules[0].color);
    // A cancelled choice returns before any rule is touched or the table is marked.
    if (!colorDlg.choose(this, &chosen)) return;
    colour = chosen;
  } else {
    return;
  }
  for (int i = 0; i < rules.getCount(); ++i) rules[i].color = colour;
  tables[SPEC_REPORT_FIELDS]->setIsModified(true);
  tables[SPEC_REPORT_FIELDS]->update(-1);
  handOver(false);
}

// ---------------------------------------------------------------- commands

void ReportConvSpecDlg::menuHandler(unsigned id, unsigned code) {
  // In a Windows command message the code is 0 for a menu item and 1 for an accelerator key;
  // larger codes are notifications from controls and are not commands.
  if (code > 1) return;
  switch (id) {
  case RCS_PRINT: print(); break;
  case RCS_OPEN: {
    JString path = fileDlg.getOpenFileName(this, nullptr);
    if (path.notNull()) open(path);
    break;
  }
  case RCS_SAVE: save(); break;
  case RCS_SAVE_AS: {
    JString path = fileDlg.getSaveAsFileName(this, nullptr);
    if (path.notNull()) saveAs(path);
    break;
  }
  case RCS_DEFAULT_COLORS: setDefaultColors(); break;
  case RCS_RESET: reset(); break;
  default: JDialog::menuHandler(id, code);
  }
}

bool ReportConvSpecDlg::save() {
  readOptions();
  // A failed store leaves the marks of modification in place, so the edits still count as unsaved,
  // and open gives up when it gets false from here.
  if (!editSpec.store()) return false;
  JString name = FormatFileName(editSpec.getFileName());
  mprintf("Saved \"%S\".", &name);
  clearModified();
  return true;
}

bool ReportConvSpecDlg::saveAs(JString const &path) {
  readOptions();
  if (!editSpec.store(path, true)) return false;
  showCaption();
  // The owner gets the format again because it has just been stored under another path; its rules
  // need no new conversion for that.
  handOver(false);
  JString name = FormatFileName(editSpec.getFileName());
  mprintf("Saved \"%S\".", &name);
  clearModified();
  return true;
}

void ReportConvSpecDlg::open(JString const &path) {
  if (isAnyModified()) {
    int answer = QuestionBox(this, 3, "Do you wish to save changes first?");
    // Yes goes on only if the save succeeded, No drops the edits, and any other answer keeps the
    // format that is open.
    if (answer == IDYES && !save()) return;
    if (answer != IDYES && answer != IDNO) return;
  }
  // Read into a copy: a damaged file leaves the format being edited, and its name, as they were.
  ReportConvSpec opened;
  if (!opened.load(path, true)) return;
  editSpec = opened;
  // handOver reads editSpec and not the controls, so it can run before showControls. Calling
  // readOptions here would overwrite the options just loaded with those still on the screen.
  handOver(true);
  showControls();
  clearModified();
  JString name = FormatFileName(editSpec.getFileName());
  mprintf("Opened \"%S\".", &name);
}

void ReportConvSpecDlg::setDefaultColors() {
  // Colours chosen by hand are replaced too, since each rule gets its colour from where it lies
  // next to the rule before it.
  SetDefaultFieldColors(editSpec.reportFields);
  tables[SPEC_REPORT_FIELDS]->setIsModified(true);
  tables[SPEC_REPORT_FIELDS]->update(-1);
  handOver(false);
}

void ReportConvSpecDlg::reset() {
  if (QuestionBox(this, 4, "Do you wish to give the format its defaults?") != IDYES) return;
  editSpec.setDefaults(); // the file name stays
  // The controls must show the defaults before anything calls readOptions, or the old header lines
  // and field type would be written back into editSpec.
  showControls();
  // All tables are marked, whether or not their rows differ, so that closing by Cancel or opening
  // another format asks about the reset.
  for (JTableWin *t : tables) t->setIsModified(true);
  handOver(true);
}

// The dialog stays open and the marks stay set: a later Cancel still asks, and can still give back
// savedSpec.
void ReportConvSpecDlg::apply() {
  readOptions();
  handOver(true);
}

void ReportConvSpecDlg::applyPressed(JWindow *, PushButtonEvent *e) {
  if (e->state) apply();
}

bool ReportConvSpecDlg::writeOptionsFile(JString const &path) {
  try {
    JFile f;
    f.open(path, L"w");
    // The text comes from the controls, so it shows the options as they stand on the screen, even
    // if readOptions has not run since they changed.
    JString text = ConversionOptionsText(headerLines->getPrintText(PRINT_LABEL_WIDTH),
                                         fieldType->getPrintText(PRINT_LABEL_WIDTH));
    f.print("%S", &text);
    // The file has to be complete and closed before print sends it to the printer. A failure up to
    // this point ends in the message below and in false.
    f.close();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(OPTIONS_NOT_PRINTED, "Could not print report conversion options.");
    return false;
  }
}

void ReportConvSpecDlg::print() {
  if (!linePrinter.choose(this, false)) return;
  JString path(L"temp\\conversion_options.txt");
  // If the options cannot be written, only their page is left out; the tables are printed all the
  // same.
  if (writeOptionsFile(path)) linePrinter.printFile(path, L"Courier New", 10);
  JTablePrintArg args(JString(L"Tlist"));
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  JDateTime now;
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Quellaform %U,  %t", QUELLAFORM_REV, &now);
  JString file = GetFilePart(editSpec.getFileName());
  // The tables to print, in this order; the file extensions are not among them. Each header is a
  // format with one %S, which takes the name of the format file.
  struct {
    int table;
    char const *header;
  } const printed[] = {{SPEC_REPORT_FIELDS, "%S Report Fields"},
                       {SPEC_KEYWORD_FIELDS, "%S Keyword Fields"},
                       {SPEC_FILENAME_FIELDS, "%S Filename Fields"},
                       {SPEC_OPER_TYPES, "%S Operator Types"}};
  for (auto const &p : printed) {
    // The same arguments serve every table: only the page header is replaced, while the footer and
    // the version line carry over.
    args.section(RS_PAGE_HEADER).text.set(p.header, &file);
    tables[p.table]->print(linePrinter, args);
  }
}

void ReportConvSpecDlg::okHandler() {
  readOptions();
  // The owner must have the final format before the base class finishes the dialog.
  handOver(true);
  JDialog::okHandler();
}

// True tells the caller to go on closing without the edits, which is the answer No. Yes goes
// through okHandler, which hands the edits to the owner but writes no file; the caller must then
// stop, as the dialog has already been dealt with. Any other answer also gives false and leaves
// the dialog open.
bool ReportConvSpecDlg::askToSave(char const *question) {
  int answer = QuestionBox(this, 3, question);
  if (answer == IDYES) {
    okHandler();
    return false;
  }
  return answer == IDNO;
}

void ReportConvSpecDlg::cancelHandler() {
  if (isAnyModified() && !askToSave("Do you wish to save changes?")) return;
  // Clicks and Apply have already changed the owner's format, so leaving the dialog is not enough:
  // the format from the start has to be applied again.
  owner->applyFormat(savedSpec, true);
  owner->mprintf("Format unchanged.");
  JDialog::cancelHandler();
}
