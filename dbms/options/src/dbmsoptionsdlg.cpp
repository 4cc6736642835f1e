// The "DBMS Options" dialog: five tabs over a copy of DbmsOpt, which OK stores.
#include <dbms/dbmsoptions.h>
#include <dbms/savechanges.h>
#include <component/steamgen.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jeditcontrol.h>
#include <tavik/jgrid.h>
#include <tavik/jrangebtn.h>
#include <tavik/jrowpack.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

namespace {

int const PROMPT_WIDTH = 15;
int const MARGIN_PROMPT_WIDTH = 10;
// Has to match the number of tabs the constructor makes; a saved tab index of 5 or more opens the
// first tab instead.
int const NUM_TABS = 5;

// The values are column positions, so their order has to follow the addCol calls in makeMacroTab.
enum MacroColumn { MC_ENTRY, MC_NAME, MC_VALUE };

struct Format {
  int year;
  wchar_t const *name;
};
// The year serves as the combo box item's number, so showControls and readControls can pass
// copy.mdbFormat without a lookup. A year added here also has to be added to the test in
// readControls, or choosing it has no effect.
Format const FORMATS[] = {{1997, L"Access 97"}, {2000, L"Access 2000"}, {2002, L"Access 2002"}};

JToggleButton *Check(JWindow *grid, wchar_t const *label) {
  JArgList args;
  args.add(WA_CHECK_BOX, 1);
  args.add(WA_PROMPT_FW, PROMPT_WIDTH);
  return MakeToggleButton(grid, &args, label);
}

// A negative marginHeight leaves the attribute out, so the grid keeps its own default.
JWindow *Grid(JWindow *tabs, wchar_t const *name, int marginHeight) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_GRID_COL, 1);
  if (marginHeight >= 0) args.add(WA_MARGIN_HEIGHT, marginHeight);
  return MakeGrid(tabs, &args);
}

void SetCheck(JToggleButton *t, bool on) { t->setState(on ? 1 : 0); }

} // namespace

// Answers false without making a dialog when the toggle is null or has just been released.
bool ShowDbmsOptions(JWindow *parent, JToggleButton *toggle) {
  if (!toggle || !toggle->isSet()) return false;
  return ShowModal(new DBMSOptionsDlg(parent), toggle);
}

DBMSOptionsDlg::DBMSOptionsDlg(JWindow *parent)
    : JDialog(parent, L"DBMS Options", 0), tabs(nullptr), titleRect(nullptr), legendRect(nullptr), mapRect(nullptr),
      mdbFormat(nullptr), displayTicks(nullptr), printTicks(nullptr), systemTable(nullptr), userTable(nullptr),
      tabName(nullptr), addButton(nullptr), delButton(nullptr), sqlText(nullptr), tabIndex(-1),
      tabsModified(false) {
  for (JColorPrompt *&c : colours) c = nullptr;
  for (JRangeBtn<double> *&m : margins) m = nullptr;
  init(nullptr, &empty_arg_list);
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeOptionsTab();
  makeMarginsTab();
  systemTable = makeMacroTab(L"System Macros", false);
  userTable = makeMacroTab(L"User Macros", true);
  makeTubeInfoTab();
  // The base class is named on purpose: the override below answers with the tab now shown, not
  // with the saved one.
  int saved = JDialog::getInitialTab();
  tabs->setCurTab(saved >= 0 && saved < NUM_TABS ? saved : 0, false);
  // The copy has to be filled before showControls, which takes each value, row count and tab name
  // from it.
  copy = DbmsOpt;
  showControls();
  configureAll(false);
  // Clears the marks last, so that filling the controls does not count as an edit and Cancel asks
  // only about the user's own changes.
  clearAllModified();
  tabsModified = false;
}

DBMSOptionsDlg::~DBMSOptionsDlg() {}

int DBMSOptionsDlg::getInitialTab() { return tabs ? tabs->getCurTab() : 0; }

void DBMSOptionsDlg::makeOptionsTab() {
  JWindow *g = Grid(tabs, L"Options", 3);
  titleRect = Check(g, L"Draw Title Rect");
  legendRect = Check(g, L"Draw Legend Rect");
  mapRect = Check(g, L"Draw Map Rect");
  mdbFormat = MakeComboBox(g, &empty_arg_list, JString(L"MDB File Format"), PROMPT_WIDTH, 12);
  for (Format const &f : FORMATS) mdbFormat->addString(f.year, f.name);
  displayTicks = MakeRangeBtn<int>(g, &empty_arg_list, "Display Tick Size", PROMPT_WIDTH, 6, 8, 4, 20, 1, "%d pts");
  printTicks = MakeRangeBtn<int>(g, &empty_arg_list, "Print Tick Size", PROMPT_WIDTH, 6, 7, 4, 20, 1, "%d pts");
  wchar_t const *names[5] = {L"Watermark Color", L"Map Color", L"Fill Color", L"Tick Color", L"Select Color"};
  for (int i = 0; i < 5; ++i) colours[i] = MakeColorPrompt(g, &empty_arg_list, JString(names[i]), PROMPT_WIDTH, 10, 0);
}

void DBMSOptionsDlg::makeMarginsTab() {
  JWindow *g = Grid(tabs, L"Margins", -1);
  char const *names[4] = {"Left Margin", "Top Margin", "Right Margin", "Bottom Margin"};
  for (int i = 0; i < 4; ++i)
    margins[i] = MakeRangeBtn<double>(g, &empty_arg_list, names[i], MARGIN_PROMPT_WIDTH, 5, 0.5, 0.0, 5.0, 0.05,
                                      "%.2f\"");
}

// Both macro tabs share this layout. The editable flag turns on row insertion, puts the name and
// value columns into edit mode and picks the handler; the cell texts come from that handler, which
// looks them up in the copy.
JTableWin *DBMSOptionsDlg::makeMacroTab(wchar_t const *name, bool editable) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_NUM_DISP_ROW, 20);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_VERTICAL_SCROLLBAR, true);
  if (editable) args.add(WA_ALLOW_INSERT, true);
  JTableWin *t = MakeTableWin(tabs, &args);
  TableMode mode = editable ? TM_EDIT : TM_VIEW;
  t->addCol(JString(L"ENTRY"), COL_WIDTH, 5, COL_BUTTON, 1);
  t->addCol(JString(L"MACRO NAME"), COL_WIDTH, 20, COL_MODE, static_cast<int>(mode));
  t->addCol(JString(L"MACRO VALUE"), COL_WIDTH, 50, COL_MODE, static_cast<int>(mode));
  if (editable)
    t->addEventHandler(new TableWinCellEventHandler<DBMSOptionsDlg>(this, &DBMSOptionsDlg::userMacroCell));
  else
    t->addEventHandler(new TableWinCellEventHandler<DBMSOptionsDlg>(this, &DBMSOptionsDlg::systemMacroCell));
  return t;
}

void DBMSOptionsDlg::makeTubeInfoTab() {
  JArgList packArgs;
  packArgs.add(WA_TAB_NAME, L"Tube Info");
  JRowPack *pack = MakeRowPack(tabs, &packArgs);
  JArgList nameArgs;
  nameArgs.add(WA_HAS_EDIT, true);
  nameArgs.add(WA_MODIFIED_ON_CHANGE, false);
  tabName = MakeComboBox(pack, &nameArgs, JString(L"Tab Name"), 20);
  tabName->addEventHandler(new ComboBoxHandler<DBMSOptionsDlg>(this, &DBMSOptionsDlg::tabNameEvent));
  // Limits the handler to presses of the left button; tabButton itself looks only at which window
  // was pressed.
  int const LEFT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
  addButton = MakePushButton(pack, &empty_arg_list, L"ADD");
  delButton = MakePushButton(pack, &empty_arg_list, L"DEL");
  for (JWindow *b : {addButton, delButton})
    b->addEventHandler(new MouseEventHandler<DBMSOptionsDlg>(this, &DBMSOptionsDlg::tabButton, LEFT_PRESS));
  pack->newLine();
  JArgList textArgs;
  textArgs.add(WA_NUM_CHAR, 80);
  textArgs.add(WA_NUM_LINE, 20);
  textArgs.add(WA_HORZ_SCROLL, true);
  textArgs.add(WA_VERT_SCROLL, true);
  textArgs.add(WA_BORDERWIDTH, 1);
  // Its edits count as changes of the dialog (the control's own modified mark).
  sqlText = MakeEditControl(pack, &textArgs);
}

// ---------------------------------------------------------------- controls and the copy

void DBMSOptionsDlg::showControls() {
  SetCheck(titleRect, copy.drawTitleRect);
  SetCheck(legendRect, copy.drawLegendRect);
  SetCheck(mapRect, copy.drawMapRect);
  mdbFormat->setCurItem(copy.mdbFormat);
  displayTicks->setValue(copy.displayTickSize);
  printTicks->setValue(copy.printTickSize);
  // Same order as the names in makeOptionsTab and the targets in readControls. The three lists are
  // tied together by index alone, so a change to one has to be made in all of them.
  COLORREF const values[5] = {copy.watermarkColor, copy.mapColor, copy.fillColor, copy.tickColor, copy.selectColor};
  for (int i = 0; i < 5; ++i) colours[i]->setColor(values[i]);
  // Left, top, right, bottom, as in makeMarginsTab. This differs from the order of the members and
  // of the file, where right comes before top.
  double const inches[4] = {copy.leftMargin, copy.topMargin, copy.rightMargin, copy.bottomMargin};
  for (int i = 0; i < 4; ++i) margins[i]->setValue(inches[i]);
  systemTable->update(copy.systemMacros.numEntry());
  userTable->update(copy.userMacros.numEntry());
  fillTabNames();
  selectTab(copy.tubeInfoTabs.getCount() > 0 ? 0 : -1);
}

// Brings the copy up to date with the simple controls and the tab on show. The user macros are not
// read here, because userMacroCell has already written each edit into the copy.
void DBMSOptionsDlg::readControls() {
  copy.drawTitleRect = titleRect->isSet();
  copy.drawLegendRect = legendRect->isSet();
  copy.drawMapRect = mapRect->isSet();
  int year = mdbFormat->getCurItem();
  // Any other answer from the combo box leaves the year the copy already has.
  if (year == 1997 || year == 2000 || year == 2002) copy.mdbFormat = year;
  copy.displayTickSize = displayTicks->getValue();
  copy.printTickSize = printTicks->getValue();
  COLORREF *targets[5] = {&copy.watermarkColor, &copy.mapColor, &copy.fillColor, &copy.tickColor,
                          &copy.selectColor};
  for (int i = 0; i < 5; ++i) *targets[i] = colours[i]->getColor();
  double *inches[4] = {&copy.leftMargin, &copy.topMargin, &copy.rightMargin, &copy.bottomMargin};
  for (int i = 0; i < 4; ++i) *inches[i] = margins[i]->getValue();
  storeShownTab();
}

// ---------------------------------------------------------------- the macro tables

void DBMSOptionsDlg::systemMacroCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  // Only requests for text are answered, which keeps the system macros read-only. The row is
  // checked first because it indexes the macro table directly; row 0 is shown as entry 1.
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= copy.systemMacros.numEntry()) return;
  if (col == MC_ENTRY) e->Set("%5d", row + 1);
  else if (col == MC_NAME) e->Set("%S", &copy.systemMacros[row].name);
  else if (col == MC_VALUE) e->Set("%S", &copy.systemMacros[row].value);
}

// Edits go straight into the copy, so Cancel drops them along with it and OK needs no separate
// step to collect them.
void DBMSOptionsDlg::userMacroCell(JTableWin *, TableWinCellEvent *e, int row, int col) {
  JMacro &macros = copy.userMacros;
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (row < 0 || row >= macros.numEntry()) return;
    if (col == MC_ENTRY) e->Set("%5d", row + 1);
    else if (col == MC_NAME) e->Set("%S", &macros[row].name);
    else if (col == MC_VALUE) e->Set("%S", &macros[row].value);
    break;
  case TableWinCellEvent::SET_TEXT:
    if (row < 0 || row >= macros.numEntry()) return;
    if (col == MC_NAME) macros[row].setName(e->text);
    else if (col == MC_VALUE) macros[row].value = e->text;
    break;
  case TableWinCellEvent::INSERT_ROW:
    // Inserting also accepts the position just past the end, which appends. With 3 entries, rows 0
    // to 3 can be inserted at, but only rows 0 to 2 can be deleted.
    if (row >= 0 && row <= macros.numEntry()) macros.insert(JMacroEntry(), row);
    break;
  case TableWinCellEvent::DELETE_ROW:
    if (row >= 0 && row < macros.numEntry()) macros.remove(row);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- the Tube Info tab

void DBMSOptionsDlg::fillTabNames() {
  // The list is rebuilt whole after an add or a delete, because each item's number is its index in
  // tubeInfoTabs and has to stay equal to it.
  tabName->clear(false);
  for (int i = 0; i < copy.tubeInfoTabs.getCount(); ++i) tabName->addString(i, copy.tubeInfoTabs[i].name);
}

// Overwrites the name and the text on show without saving them. A caller that wants to keep the
// user's edits has to call storeShownTab first, while tabIndex still points to the old tab.
void DBMSOptionsDlg::selectTab(int index) {
  // An index out of range is a normal case: it clears both controls and leaves no tab selected, as
  // with an empty list.
  if (index < 0 || index >= copy.tubeInfoTabs.getCount()) {
    tabIndex = -1;
    tabName->setText(JString());
    sqlText->setText(JString(), false);
    return;
  }
  tabIndex = index;
  tabName->setCurSel(index, false);
  tabName->setText(copy.tubeInfoTabs[index].name);
  sqlText->setText(copy.tubeInfoTabs[index].sql, false);
}

// Does nothing when no tab is selected, so callers need not check. Spaces are stripped from the
// name and the SQL text on the way into the copy.
void DBMSOptionsDlg::storeShownTab() {
  if (tabIndex < 0 || tabIndex >= copy.tubeInfoTabs.getCount()) return;
  TubeInfoTab &tab = copy.tubeInfoTabs[tabIndex];
  tab.name = StripSpaces(tabName->getText());
  tab.sql = StripSpaces(sqlText->getText());
  // Keeps the drop-down list in step with a name the user has just typed.
  tabName->setListString(tabIndex, tab.name);
}

void DBMSOptionsDlg::addTab() {
  // Has to come first: selectTab below replaces the text on show, and edits to the previous tab
  // would be lost.
  storeShownTab();
  TubeInfoTab tab;
  // With two tabs the new one is called "Tab 3". The name is only a label, since tabs are
  // addressed by index throughout.
  tab.name.set("Tab %d", copy.tubeInfoTabs.getCount() + 1);
  tab.sql = DefaultTubeInfoSql(SG.hasSecs());
  copy.tubeInfoTabs.add(tab);
  fillTabNames();
  selectTab(copy.tubeInfoTabs.getCount() - 1);
  tabsModified = true;
}

void DBMSOptionsDlg::deleteTab() {
  if (tabIndex >= 0 && tabIndex < copy.tubeInfoTabs.getCount()) {
    // The index is kept because tabIndex is reset before the next selection. Of three tabs,
    // deleting index 1 shows the former third tab, now at 1; deleting index 2 leaves 2 out of
    // range, so nothing is selected.
    int at = tabIndex;
    copy.tubeInfoTabs.remove(at);
    fillTabNames();
    tabIndex = -1;
    selectTab(at);
  }
  tabsModified = true;
}

void DBMSOptionsDlg::tabButton(JWindow *w, MouseEvent *) {
  if (w == addButton)
    addTab();
  else if (w == delButton)
    deleteTab();
}

void DBMSOptionsDlg::tabNameEvent(JWindow *, ComboBoxEvent *e) {
  // At this moment the controls still hold the old tab, so its edits are saved here. By the time
  // SELECTED arrives, selectTab can overwrite them.
  if (e->kind == ComboBoxEvent::OPENING) {
    storeShownTab();
    return;
  }
  if (e->kind == ComboBoxEvent::SELECTED) selectTab(tabName->getCurSel());
}

// ---------------------------------------------------------------- OK and Cancel

void DBMSOptionsDlg::okHandler() {
  // The controls have to be read before the assignment, and the assignment has to precede the
  // store, because store works on DbmsOpt and not on the copy.
  readControls();
  DbmsOpt = copy;
  DbmsOpt.store();
  JDialog::okHandler();
}

void DBMSOptionsDlg::cancelHandler() {
  // Adding or deleting a tab changes the copy's array, so tabsModified records it separately from
  // the controls' own marks. When the user declines, the dialog stays open with everything as it
  // was.
  if (!ConfirmCancel(*this, isAnyModified() || tabsModified)) return;
  // The owner is fetched before the base handler closes the dialog, and is used for the message
  // afterwards.
  JWindow *parent = getOwner();
  JDialog::cancelHandler();
  if (parent) parent->mprintf("Parameters unchanged.");
}
