// The parameters dialog: its seven tabs, the copies it works on, OK that hands
// a change to the model as one undo step, Cancel, and printing the landmarks.
#include <tubeforge/paramdlg.h>
#include <basislib/dialogtext.h>
#include <basislib/project.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>
#include <tavik/jgrid.h>
#include <tavik/jmenu.h>
#include <tavik/jrowpack.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <tubeforge/groupparamdlg.h>
#include <tubeforge/tubeforge.h>

namespace {
// Pairs a prompt's label and width with the SteamGen member it edits. Through the pointer to
// member, showModel and storeModel walk the same table in opposite directions. The count 7 is
// written out in their loops and in makeParameterTab, so a new entry means raising it there too.
struct TextField {
  wchar_t const *label;
  int width;
  JString SteamGen::*field;
};
TextField const TEXTS[7] = {{L"Component Type", 20, &SteamGen::comp_type}, {L"Model Name", 20, &SteamGen::model_name},
                            {L"Row Name", 4, &SteamGen::row_name},        {L"Col Name", 4, &SteamGen::col_name},
                            {L"Sec Name", 4, &SteamGen::sec_name},        {L"Inlet Name", 6, &SteamGen::inlet_name},
                            {L"Outlet Name", 6, &SteamGen::outlet_name}};
// The order matters: showModel and storeModel pick the switches by index, 0 for draw_sec_labels, 1
// for use_tube_labels and 2 for has_ubend. Reordering the labels alone would tie a label to the
// wrong field.
wchar_t const *const SWITCHES[3] = {L"Draw Sec Labels", L"Use Tube Labels", L"Has Ubends"};

// One float range button. Its lower limit is not stored because makeAttributeTab passes 0 for
// every entry; hi is the upper limit and step the increment.
struct Attribute {
  char const *label;
  float hi, step;
  float SteamGen::*field;
};
Attribute const ATTRIBUTES[ParamDlg::NUM_FLOAT_ATTRIBUTES] = {
    {"Baffle Thickness", 10, 0.005f, &SteamGen::baf_thickness}, {"SP Thickness", 10, 0.005f, &SteamGen::tsp_thickness},
    {"Strap Thickness", 10, 0.005f, &SteamGen::vs_thickness},   {"Batwing Thickness", 10, 0.005f, &SteamGen::bw_thickness},
    {"Batwing Angle", 180, 0.1f, &SteamGen::bw_angle},          {"Batwing Base", 100, 0.01f, &SteamGen::bw_base},
    {"Batwing Pos", 500, 0.01f, &SteamGen::bw_pos},             {"Row 1 Rad", 100, 0.01f, &SteamGen::row1_rad},
    {"Square Bend Rad", 100, 0.01f, &SteamGen::square_bend_rad}};

struct Column {
  wchar_t const *title;
  int width; // 0: the title's
};
// A column's place in this list is its column number in the landmark table, so the order has to
// agree with the LAND_ constants, such as LAND_NUMBER, that address columns by number.
Column const LANDMARK_COLUMNS[LAND_COLUMNS] = {{L"LAND#", 0}, {L"NAME", 7}, {L"TYPE", 0}, {L"LEG", 6},
                                               {L"POS", 7},   {L"ANGLE", 8}, {L"FB INT", 8}, {L"FIRST", 5},
                                               {L"LAST", 5},  {L"REQ", 0}};
Column const GROUP_COLUMNS[12] = {{L"GROUP#", 0},            {L"SEC", 3},          {L"PLACEMENT\nANGLE", 6},
                                  {L"PLACEMENT\nOFFSET", 15}, {L"ORIENT\nX", 3},   {L"ORIENT\nY", 3},
                                  {L"PITCH\nSEP", 6},         {L"PITCH\nANG 1", 6}, {L"PITCH\nANG 2", 6},
                                  {L"TUBE\nID", 7},           {L"TUBE\nOD", 7},     {L"NUMB\nMODE", 5}};
Column const TUBE_COLUMNS[12] = {{L"TUBE#", 5},          {L"TUBE ID\nSEC", 4},     {L"TUBE ID\nROW", 4},
                                 {L"TUBE ID\nCOL", 4},    {L"LENGTH\nSTRAIGHT", 9}, {L"LENGTH\nUBEND", 9},
                                 {L"CENTER\nX", 9},       {L"CENTER\nY", 9},        {L"GRID\nROW", 4},
                                 {L"GRID\nCOL", 4},       {L"GROUP", 0},            {L"LAND\nSET", 4}};

// Adds n columns in order. The first readOnlyFirst of them get view mode and a button; the others
// pass no mode of their own and so go by the mode makeTable gave the table.
void AddColumns(JTableWin *t, Column const *columns, int n, int readOnlyFirst) {
  for (int i = 0; i < n; ++i) {
    if (i < readOnlyFirst)
      t->addCol(JString(columns[i].title), COL_WIDTH, columns[i].width, COL_MODE, TM_VIEW, COL_BUTTON, 1);
    else
      t->addCol(JString(columns[i].title), COL_WIDTH, columns[i].width);
  }
}

// Makes the page for a tab of stacked controls. A positive rows gives a row-column window with
// that many rows, while 0 gives a grid fixed at one column. The attribute tab asks for 10: nine
// float buttons and First Square Ubend.
JWindow *OneColumnGrid(JWindow *parent, wchar_t const *tabName, int rows) {
  JArgList args;
  args.add(WA_TAB_NAME, tabName);
  if (rows > 0)
    args.add(WA_NUM_GRID_ROW, rows);
  else
    args.add(WA_NUM_GRID_COL, 1);
  args.add(WA_FONT, DEFAULT_FIXED_FONT);
  return rows > 0 ? static_cast<JWindow *>(MakeRowCol(parent, &args)) : static_cast<JWindow *>(MakeGrid(parent, &args));
}
} // namespace

void ShowParamDlg(TubeForge *main, JToggleButton *toggle) {
  // A toggle that has just been released must not open the dialog. A null toggle means the call
  // did not come from a button, and the dialog opens at once.
  if (toggle && !toggle->isSet()) return;
  ShowModal(new ParamDlg(main), toggle);
}

// The steps depend on each other: init comes before makeTabs, which builds on clientForm, and the
// controls must exist before showModel fills them. The last call clears the modified marks once
// more after configureAll, so that a dialog just opened counts as unchanged.
ParamDlg::ParamDlg(TubeForge *mainWindow)
    : JDialog(mainWindow, L"Parameters", DIALOG_MESSAGE_WIN), main(mainWindow), currentSet(0), tabs(nullptr),
      texts(), switches(), setCombo(nullptr), landTable(nullptr), lengthTable(nullptr), labelTables(),
      secAttribTable(nullptr), groupTable(nullptr), tubeTable(nullptr), attributes(), firstSquareUbend(nullptr) {
  init(nullptr, &empty_arg_list);
  makeTabs();
  int saved = initialTab;
  // A saved tab number outside 0 to TAB_TUBES falls back to the first tab.
  tabs->setCurTab(saved >= 0 && saved <= TAB_TUBES ? saved : 0, false);
  showModel();
  configureAll(false);
  clearAllModified();
}

ParamDlg::~ParamDlg() {}

// Answers 0 as long as makeTabs has not yet created the tab window.
int ParamDlg::getInitialTab() { return tabs ? tabs->getCurTab() : 0; }

// The tabs are numbered in the order they are made here, and the TAB_ constants rely on it: the
// Print item is enabled by comparing the current tab with TAB_LANDMARKS. A tab added or moved
// needs its constant changed as well.
void ParamDlg::makeTabs() {
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  makeParameterTab();
  makeLandmarkTab();
  makeLengthTab();
  makeLabelTab();
  makeAttributeTab();
  makeGroupTab();
  makeTubeTab();
}

// Tables that are a tab page themselves pass a tab name; those placed inside a row pack pass null,
// because there the pack carries the name. Row insertion is allowed only in editable tables.
JTableWin *ParamDlg::makeTable(JWindow *parent, wchar_t const *tabName, int rows, bool editable) {
  JArgList args;
  if (tabName) args.add(WA_TAB_NAME, tabName);
  args.add(WA_NUM_DISP_ROW, rows);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_VERTICAL_SCROLLBAR, true);
  args.add(WA_TABLE_MODE, editable ? TM_EDIT : TM_VIEW);
  if (editable) args.add(WA_ALLOW_INSERT, true);
  return MakeTableWin(parent, &args);
}

void ParamDlg::makeParameterTab() {
  JWindow *grid = OneColumnGrid(tabs, L"Parameters", 0);
  for (int i = 0; i < 7; ++i) texts[i] = MakeEditPrompt(grid, &empty_arg_list, JString(TEXTS[i].label), 13, TEXTS[i].width);
  JArgList check;
  check.add(WA_CHECK_BOX, 2);
  check.add(WA_PROMPT_FW, 13);
  for (int i = 0; i < 3; ++i) switches[i] = MakeToggleButton(grid, &check, SWITCHES[i]);
}

void ParamDlg::makeLandmarkTab() {
  JArgList packArgs;
  packArgs.add(WA_TAB_NAME, L"Landmarks");
  JRowPack *pack = MakeRowPack(tabs, &packArgs);
  JArgList comboArgs;
  comboArgs.add(WA_MODIFIED_ON_CHANGE, false); // looking at another set changes nothing
  setCombo = MakeComboBox(pack, &comboArgs, JString(L"Set"), 3);
  setCombo->addEventHandler(new ComboBoxHandler<ParamDlg>(this, &ParamDlg::setComboHandler));
  pack->newLine();
  landTable = makeTable(pack, nullptr, 25, true);
  for (int c = 0; c < LAND_COLUMNS; ++c)
    landTable->addCol(JString(LANDMARK_COLUMNS[c].title), COL_WIDTH, LANDMARK_COLUMNS[c].width, COL_INSERT_DELETE, 1);
  // The table as a whole is editable, but the number column is switched back to view mode after
  // the columns exist.
  landTable->setMode(TM_VIEW, LAND_NUMBER, LAND_NUMBER);
  landTable->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::landmarkCellHandler));
  landTable->addEventHandler(new TableWinTitleEventHandler<ParamDlg>(this, &ParamDlg::reqTitleHandler));
}

void ParamDlg::makeLengthTab() {
  lengthTable = makeTable(tabs, L"Lengths", 20, true);
  Column const columns[5] = {{L"ENTRY", 0}, {L"FIRST", 5}, {L"LAST", 5}, {L"BASE", 7}, {L"DELTA", 7}};
  for (Column const &c : columns) lengthTable->addCol(JString(c.title), COL_WIDTH, c.width, COL_INSERT_DELETE, 1);
  lengthTable->setMode(TM_VIEW, 0, 0);
  lengthTable->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::lengthCellHandler));
}

void ParamDlg::makeLabelTab() {
  JArgList packArgs;
  packArgs.add(WA_TAB_NAME, L"Tube Labels");
  packArgs.add(WA_MARGIN_WIDTH, 10);
  packArgs.add(WA_MARGIN_HEIGHT, 10);
  JRowPack *pack = MakeRowPack(tabs, &packArgs);
  wchar_t const *numbers[3] = {L"ROW#", L"COL#", L"SEC#"};
  // The tables are made in the order row, column, section. sizeTables relies on this when it sizes
  // labelTables[axis] from labels(axis).
  for (int axis = 0; axis < 3; ++axis) {
    JTableWin *t = makeTable(pack, nullptr, 20, true);
    t->addCol(JString(numbers[axis]), COL_WIDTH, 0, COL_INSERT_DELETE, 1);
    t->addCol(JString(L"LABEL"), COL_WIDTH, 8, COL_INSERT_DELETE, 1);
    t->setMode(TM_VIEW, 0, 0);
    t->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::labelCellHandler));
    labelTables[axis] = t;
  }
  secAttribTable = makeTable(pack, nullptr, 20, true);
  Column const columns[4] = {{L"SEC#", 0}, {L"X", 7}, {L"Y", 7}, {L"HEIGHT", 7}};
  for (Column const &c : columns) secAttribTable->addCol(JString(c.title), COL_WIDTH, c.width, COL_INSERT_DELETE, 1);
  secAttribTable->setMode(TM_VIEW, 0, 0);
  secAttribTable->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::secAttribCellHandler));
}

void ParamDlg::makeAttributeTab() {
  JWindow *grid = OneColumnGrid(tabs, L"Attributes", 10);
  for (int i = 0; i < NUM_FLOAT_ATTRIBUTES; ++i)
    attributes[i] = MakeRangeBtn<float>(grid, &empty_arg_list, ATTRIBUTES[i].label, 15, 7, 0.0f, 0.0f,
                                        ATTRIBUTES[i].hi, ATTRIBUTES[i].step, "%.3f");
  firstSquareUbend = MakeRangeBtn<int>(grid, &empty_arg_list, "First Square Ubend", 15, 7, 0, 0, 100, 1, "%d");
}

void ParamDlg::makeGroupTab() {
  groupTable = makeTable(tabs, L"Groups", 20, false);
  AddColumns(groupTable, GROUP_COLUMNS, 12, 1);
  groupTable->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::groupCellHandler));
}

void ParamDlg::makeTubeTab() {
  tubeTable = makeTable(tabs, L"Tubes", 20, false);
  AddColumns(tubeTable, TUBE_COLUMNS, 12, 1);
  tubeTable->addEventHandler(new TableWinCellEventHandler<ParamDlg>(this, &ParamDlg::tubeCellHandler));
}

// Loads the controls and the working copies from the model. The arrays are copied so that edits
// made to the copies leave SG alone until storeModel runs. All of them are written back there
// except groups, whose table is in view mode.
void ParamDlg::showModel() {
  sets = SG.landmark_sets;
  lengths = SG.straight_lens;
  rowLabels = SG.row_lab;
  colLabels = SG.col_lab;
  secLabels = SG.sec_lab;
  groups = SG.tube_groups;
  secAttribs = SG.sec_attribs;
  for (int i = 0; i < 7; ++i) texts[i]->setText(SG.*TEXTS[i].field);
  switches[0]->setState(SG.draw_sec_labels != 0, false, false);
  switches[1]->setState(SG.use_tube_labels != 0, false, false);
  switches[2]->setState(SG.has_ubend, false, false);
  for (int i = 0; i < NUM_FLOAT_ATTRIBUTES; ++i) attributes[i]->setValue(SG.*ATTRIBUTES[i].field);
  firstSquareUbend->setValue(SG.first_square_ubend);
  JArray<int> used = SG.getUsedLandmarkSets();
  setCombo->clear();
  // Each entry is keyed by its set number and not by its place in the list. If sets 0 and 2 are in
  // use, choosing the second entry makes getCurItem return 2, which chooseSet can use directly as
  // an index into sets.
  for (int i = 0; i < used.getCount(); ++i) setCombo->addString(used[i], FormatText("%3d", used[i]));
  // With no set in use the dialog falls back to set 0.
  currentSet = used.getCount() > 0 ? used[0] : 0;
  setCombo->setCurItem(currentSet);
  setCaption("Parameters for model '%S'", &SG.model_name);
  sizeTables();
  // Filling the controls must not count as an edit, since okHandler decides by isAnyModified
  // whether to save an undo step and store.
  clearAllModified();
}

// Gives each table as many rows as its data has. A missing landmark set counts as 0 rows. The tube
// table is sized from SG itself because the dialog holds no copy of the tubes.
void ParamDlg::sizeTables() {
  JArray<Landmark> *land = currentLandmarks();
  landTable->update(land ? land->getCount() : 0);
  lengthTable->update(lengths.getCount());
  for (int axis = 0; axis < 3; ++axis) labelTables[axis]->update(labels(axis).getCount());
  secAttribTable->update(secAttribs.getCount());
  groupTable->update(groups.getCount());
  tubeTable->update(SG.numTube());
}

// Switches the landmark table to another set and ignores a negative number. A set beyond the end
// is created on demand: with 2 sets, choosing 4 appends three empty ones, at indexes 2, 3 and 4.
// This grows the working copy, so the model gets them only through storeModel.
void ParamDlg::chooseSet(int set) {
  if (set < 0) return;
  while (sets.getCount() <= set) sets.add(LandmarkSet());
  currentSet = set;
  landTable->update(sets[set].numLand());
}

void ParamDlg::setComboHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind == ComboBoxEvent::SELECTED) chooseSet(setCombo->getCurItem());
}

// The reverse of showModel, called by okHandler after the undo step is saved. A field added to one
// of the two has to be added to the other, or its edits are lost on OK.
void ParamDlg::storeModel() {
  SG.draw_sec_labels = switches[0]->getState() ? 1 : 0;
  SG.use_tube_labels = switches[1]->getState() ? 1 : 0;
  SG.has_ubend = switches[2]->getState();
  SG.landmark_sets = sets;
  SG.straight_lens = lengths;
  SG.row_lab = rowLabels;
  SG.col_lab = colLabels;
  SG.sec_lab = secLabels;
  SG.sec_attribs = secAttribs;
  for (int i = 0; i < 7; ++i) SG.*TEXTS[i].field = texts[i]->getText();
  for (int i = 0; i < NUM_FLOAT_ATTRIBUTES; ++i) SG.*ATTRIBUTES[i].field = attributes[i]->getValue();
  SG.first_square_ubend = firstSquareUbend->getValue();
  // Has to stay last, so that the widths are worked out with the new values already in the model.
  SG.computeFieldWidths();
}

void ParamDlg::okHandler() {
  if (isAnyModified()) {
    // The undo step must be saved before storeModel overwrites SG, or undoing would bring back the
    // changed values. computeLengths follows the store so that it works on the new data.
    main->saveUndo("Parameters");
    if (App) App->mprintf("Parameters were modified.");
    storeModel();
    SG.computeLengths();
    SG.setModified();
  } else if (App) {
    // Without an edit the model is not touched, no undo step is made and the model is not marked
    // modified. The dialog closes either way.
    App->mprintf("Parameters unchanged.");
  }
  JDialog::okHandler();
}

void ParamDlg::cancelHandler() {
  // A false result from CancelParameters keeps the dialog open with its edits.
  if (CancelParameters(this)) JDialog::cancelHandler();
}

void ParamDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print ...", CMD_PRINT, MENU_END_POPUP, MENU_END);
}

void ParamDlg::initMenuHandler(unsigned, HMENU menu) {
  // Ignores menus other than the dialog's own, and a call that arrives before the tabs exist.
  if (menu != getMenu() || !tabs) return;
  bool landmarks = tabs->getCurTab() == TAB_LANDMARKS;
  EnableMenuItem(menu, CMD_PRINT, MF_BYCOMMAND | (landmarks ? MF_ENABLED : MF_GRAYED));
}

void ParamDlg::menuHandler(unsigned id, unsigned code) {
  // Windows sends code 0 for a menu choice and 1 for an accelerator key. Higher codes are
  // notifications from controls, whose id might equal CMD_PRINT, so they go to the base class.
  if (code <= 1 && id == CMD_PRINT)
    printLandmarks();
  else
    JDialog::menuHandler(id, code);
}

// Prints the landmark table as the dialog holds it, which is the set chosen in the combo box and
// not all sets. Nothing is printed if the printer choice is cancelled.
void ParamDlg::printLandmarks() {
  if (!printer.choose(this, false)) return;
  JTablePrintArg args(JString(L"Tlist"));
  // Kept in named variables because the header format below takes the addresses of the strings.
  JString project = Proj.getProjName(), site = Proj.siteCode(), comp = Proj.compName();
  args.section(RS_PAGE_HEADER).text.set("LANDMARKS LIST[%d] Project=%S Site=%S Component=%S", currentSet, &project,
                                         &site, &comp);
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  JDateTime now;
  args.section(RS_REPORT_VERSION).text.set("Tolvaran Quellaform %U,  %t", QUELLAFORM_REV, &now);
  landTable->print(printer, args);
}
