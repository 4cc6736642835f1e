// "Query Fill Options": the editors' sizes, the print settings and the quick
// queries of one SQL dialog, over a copy of its options that OK stores.
#include <dbms/sqloptions.h>
#include <dbms/savechanges.h>
#include <tavik/jbutton.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <tavik/jgrid.h>
#include <tavik/jrangebtn.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

namespace {

int const NUM_TABS = 3;
COLORREF const OUTSIDE_PROJECT_COLOR = 0xffff80; // light cyan
COLORREF const EMPTY_COLOR = 0xe9e9e9;

struct IntPrompt {
  char const *label;
  int least, most;
};

// The rows follow the numbering of IntField. The limits repeat the ranges to which SQLOptions::IO
// clamps what it reads, so both places must change together; a wider limit here would be cut back
// at the next load.
IntPrompt const INT_PROMPTS[SQLOptionsDlg::NUM_INT_PROMPTS] = {
    {"Num SQL Editor Line", 5, 30},     {"Num SQL Editor Char", 50, 120},    {"Num Result Line", 5, 40},
    {"Num Report Title Line", 1, 40},   {"Num Report Header Line", 1, 40},   {"Num Page Header Line", 1, 40},
    {"Num Page Footer Line", 1, 40},    {"Num Report Footer Line", 1, 40},   {"Num Report Version Line", 1, 40},
};

// Row 3 is lines[0], the report title, and row 8 is lines[5], the report version, which agrees
// with sectionLines.
int *IntField(SQLOptions &o, int i) {
  switch (i) {
  case 0: return &o.editorLines;
  case 1: return &o.editorChars;
  case 2: return &o.resultRows;
  default: return &o.lines[i - 3];
  }
}

// The order must match the names in makePrintTab.
double *MarginField(SQLOptions &o, int i) {
  double *fields[4] = {&o.leftMargin, &o.topMargin, &o.rightMargin, &o.bottomMargin};
  return fields[i];
}

JWindow *Grid(JWindow *tabs, wchar_t const *name, int marginHeight) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_GRID_COL, 1);
  if (marginHeight >= 0) args.add(WA_MARGIN_HEIGHT, marginHeight);
  return MakeGrid(tabs, &args);
}

// The test expects a path relative to the project, which is what setQuickQuery stores through
// GetRelPath.
bool InQueriesFolder(JString const &path) { return path.beginsWith(JString(L"queries\\"), false); }

} // namespace

bool EditSQLOptions(JWindow *parent, SQLOptions *options) { return ShowModal(new SQLOptionsDlg(parent, options)); }

// The controls and the quick table work on the member copy, so Cancel has nothing to undo. The
// caller's options must outlive the dialog, since okHandler writes to them.
SQLOptionsDlg::SQLOptionsDlg(JWindow *parent, SQLOptions *options)
    : JDialog(parent, L"Query Fill Options", DIALOG_MESSAGE_WIN), options(options), copy(*options), tabs(nullptr),
      separators(nullptr), quickTable(nullptr), quickChanged(false) {
  for (auto &p : intPrompts) p = nullptr;
  for (auto &m : margins) m = nullptr;
  chooser.setInitialDir(L"queries\\", false);
  chooser.setDefaultExt(L"qry");
  chooser.addFilter(L"Query File (*.qry)", L"*.qry");
  init(nullptr, &empty_arg_list);
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeEditorsTab();
  makePrintTab();
  makeQueriesTab();
  // The base class is named on purpose: this class's getInitialTab answers with the tab now in
  // front, not the saved one. A number outside 0 to 2 falls back to the first tab.
  int saved = JDialog::getInitialTab();
  tabs->setCurTab(saved >= 0 && saved < NUM_TABS ? saved : 0, false);
  showControls();
  configureAll(false);
  // Filling the controls is not an edit; clearing the marks afterwards makes isChanged start out
  // false.
  clearAllModified();
  quickChanged = false;
}

SQLOptionsDlg::~SQLOptionsDlg() {}

// The tab window does not exist until the constructor has made it, so a call during init gets 0.
int SQLOptionsDlg::getInitialTab() { return tabs ? tabs->getCurTab() : 0; }

void SQLOptionsDlg::makeEditorsTab() {
  JWindow *g = Grid(tabs, L"Editors", -1);
  // The lower limit serves as the starting value until showControls puts in the real one.
  for (int i = 0; i < NUM_INT_PROMPTS; ++i)
    intPrompts[i] = MakeRangeBtn<int>(g, &empty_arg_list, INT_PROMPTS[i].label, 18, 5, INT_PROMPTS[i].least,
                                      INT_PROMPTS[i].least, INT_PROMPTS[i].most, 1, "%d");
}

void SQLOptionsDlg::makePrintTab() {
  JWindow *g = Grid(tabs, L"Print", -1); // the toolkit's own margins
  char const *names[4] = {"Left Margin", "Top Margin", "Right Margin", "Bottom Margin"};
  for (int i = 0; i < 4; ++i)
    margins[i] = MakeRangeBtn<double>(g, &empty_arg_list, names[i], 12, 6, 0.5, 0.0, 5.0, 0.05, "%.2f\"");
  JArgList check;
  check.add(WA_CHECK_BOX, 1);
  separators = MakeToggleButton(g, &check, L"Draw Separators");
}

// The order of the addCol calls gives the column numbers that quickCell and quickMouse test: 0 for
// the entry number, 1 for the file.
void SQLOptionsDlg::makeQueriesTab() {
  JArgList args;
  args.add(WA_TAB_NAME, L"Queries");
  args.add(WA_NUM_DISP_ROW, QUICK_ROWS);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, static_cast<int>(TM_SELECT));
  args.add(WA_VERTICAL_SCROLLBAR, false);
  quickTable = MakeTableWin(tabs, &args);
  quickTable->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_BUTTON, 1, COL_ALIGN, 2, COL_MODE, static_cast<int>(TM_VIEW));
  quickTable->addCol(JString(L"FILE"), COL_WIDTH, 70);
  quickTable->enableDoubleClicks(true);
  quickTable->addEventHandler(new TableWinCellEventHandler<SQLOptionsDlg>(this, &SQLOptionsDlg::quickCell));
  quickTable->addEventHandler(new TableWinMouseEventHandler<SQLOptionsDlg>(this, &SQLOptionsDlg::quickMouse));
}

// ---------------------------------------------------------------- controls and the copy

void SQLOptionsDlg::showControls() {
  for (int i = 0; i < NUM_INT_PROMPTS; ++i) intPrompts[i]->setValue(*IntField(copy, i));
  for (int i = 0; i < 4; ++i) margins[i]->setValue(*MarginField(copy, i));
  separators->setState(copy.drawSeparators ? 1 : 0);
  quickTable->update(QUICK_ROWS);
}

// The quick queries are left out because their edits go into the copy at once.
void SQLOptionsDlg::readControls() {
  for (int i = 0; i < NUM_INT_PROMPTS; ++i) *IntField(copy, i) = intPrompts[i]->getValue();
  for (int i = 0; i < 4; ++i) *MarginField(copy, i) = margins[i]->getValue();
  copy.drawSeparators = separators->isSet() ? 1 : 0;
}

bool SQLOptionsDlg::isChanged() { return quickChanged || isAnyModified(); }

// Pads with empty entries and does not shorten: setting row 4 in a list of 2 asks for 5 rows and
// adds three.
void SQLOptionsDlg::ensureQuickRows(int rows) {
  while (copy.quickQueries.getCount() < rows) copy.quickQueries.add(JString());
}

// A null path leaves the entry as it was; emptying one is the work of clearQuickQuery.
void SQLOptionsDlg::setQuickQuery(int row, JString const &path) {
  if (row < 0 || path.isNull()) return;
  ensureQuickRows(row + 1);
  copy.quickQueries[row] = GetRelPath(path);
  quickChanged = true;
  quickTable->drawRow(row);
}

void SQLOptionsDlg::clearQuickQuery(int row) {
  if (row < 0) return;
  ensureQuickRows(row + 1);
  copy.quickQueries[row].clear();
  quickChanged = true;
  quickTable->drawRow(row);
}

void SQLOptionsDlg::quickCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0) return;
  // Drawing a row may lengthen the list, so that the element read below exists. This does not set
  // quickChanged, so looking at the table does not count as a change.
  ensureQuickRows(row + 1);
  if (col == 0) {
    e->Set("%d", row + 1);
    return;
  }
  JString const &path = copy.quickQueries[row];
  if (path.isNull()) {
    e->background = EMPTY_COLOR;
  } else if (InQueriesFolder(path)) {
    JString name = GetFilePart(path);
    e->Set("%S", &name);
  } else {
    e->Set("%S", &path);
    e->background = OUTSIDE_PROJECT_COLOR;
  }
}

void SQLOptionsDlg::quickMouse(JTableWin *, MouseEvent *e, int row, int col) {
  if (col != 1 || row < 0) return;
  if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_RIGHT)) {
    setQuickQuery(row, chooser.getOpenFileName(this, L"Quick Query"));
  } else if (e->isDoubleClick() && (e->kind & Event::MOUSE_LEFT)) {
    clearQuickQuery(row);
  }
}

// ---------------------------------------------------------------- closing

void SQLOptionsDlg::okHandler() {
  // The range buttons and the toggle keep their values to themselves until now; without this call
  // the assignment would store the old ones.
  readControls();
  *options = copy;
  options->store();
  JDialog::okHandler();
}

void SQLOptionsDlg::cancelHandler() {
  if (!ConfirmCancel(*this, isChanged())) return;
  JDialog::cancelHandler();
}
