/*
 * Shows two landmark tables in one dialog: those of the component model and the user's own list.
 * The user's rows are edited in a copy of LandOpt, which okHandler writes back and stores, so
 * cancelling drops them; a click on a leg in the system table changes the model itself.
 * cellHandler serves both tables and leaves the formatting and parsing to LandmarkCellText and
 * SetLandmarkCell. Two columns come from the data set's landmark of the same name rather than from
 * the listed one.
 */
#include <basislib/dialogtext.h>
#include <basislib/dataset.h>
#include <basislib/landmarkdlg.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <tavik/jexception.h>
#include <tavik/jmenu.h>
#include <basislib/recordio.h>
#include <cwchar>
#include "viewsupport.h"

LandmarkOptions LandOpt BASIS_GLOBAL(BASIS_LANDMARK_OPTIONS);

namespace {
// The smallest landmark record: version, two empty texts, leg, position, angle, two rows.
int const MIN_LANDMARK_BYTES = 4 + 2 * MIN_STRING_BYTES + 4 + 4 + 4 + 2 + 2;
int const CMD_PRINT = 1;
int const SHOWN_ROWS = 20;

struct ColumnLayout {
  wchar_t const *title;
  int width;
};
// Indexed by the LAND_ column constants, so the order must match theirs. makeTable takes the
// leading entries, and the user table simply stops earlier.
ColumnLayout const COLUMNS[LAND_NUM_COL] = {{L"NUM", 3},   {L"NAME", 4},  {L"TYPE", 4},  {L"SUB", 4},
                                          {L"POS", 7},   {L"POINT", 8}, {L"DIST", 8},  {L"LEG", 6},
                                          {L"FIRST", 5}, {L"LAST", 5},  {L"ANGLE", 6}, {L"REQ", 3}};

// Returns the first match, or null without a data set or a match; the pointer leads into the data
// set's own array.
Landmark const *SameName(DataSet const *ds, JString const &name) {
  if (!ds) return nullptr;
  for (int i = 0; i < ds->landmarks.getCount(); ++i)
    if (ds->landmarks[i].name == name) return &ds->landmarks[i];
  return nullptr;
}

} // namespace

LandmarkOptions::LandmarkOptions() {
  typeName = L"Landmark Options";
  version = VERSION;
  fileName = L"config\\analysis\\user_defined.lan";
}

void LandmarkOptions::IO(JFile &f, int) {
  // Writing goes straight from the list. Reading fills a separate array and replaces the list at
  // the end, so an exception halfway leaves the present landmarks in place.
  if (!Reading(f)) {
    int n = IOCount(f, landmarks.getCount(), MIN_LANDMARK_BYTES, "landmark");
    for (int i = 0; i < n; ++i) SG.IO(f, &landmarks[i]);
    return;
  }
  JArray<Landmark> read;
  int n = IOCount(f, 0, MIN_LANDMARK_BYTES, "landmark");
  read.resize(n, true);
  for (int i = 0; i < n; ++i) SG.IO(f, &read[i]);
  landmarks = read;
}

JString LegText(int leg) {
  switch (leg) {
  case 0: return JString(L"OUTLET");
  case 1: return JString(L"INLET");
  case 2: return JString(L"UBEND");
  case -1: return JString(L"NONE");
  }
  return JString(L"???");
}

JString LandmarkCellText(Landmark const &l, int row, int col, DataSet const *ds) {
  // The search through the data set is made just for the two columns that need it, since this
  // function runs once per cell.
  Landmark const *found = col == LAND_POINT || col == LAND_DIST ? SameName(ds, l.name) : nullptr;
  switch (col) {
  case LAND_NUM: return FormatText("%3d", row + 1);
  case LAND_NAME: return l.name;
  case LAND_TYPE: return l.type;
  case LAND_SUB: return l.sub_type;
  // Position and angle exclude each other: usesAngle decides which of the two columns is filled
  // and which stays blank. A dist of 12.5 appears as "  12.50".
  case LAND_POS: return l.usesAngle() ? JString() : FormatText("%7.2f", static_cast<double>(l.dist));
  // Blank both when the data set has no landmark of this name and when it has one whose loc_index
  // is negative.
  case LAND_POINT: return found && found->loc_index >= 0 ? FormatText("%8D", found->loc_index) : JString();
  case LAND_DIST: return found ? FormatText("%8.2f", static_cast<double>(found->comp_dist)) : JString();
  case LAND_LEG: return LegText(l.leg);
  case LAND_FIRST: return FormatText("%3d", static_cast<int>(l.first_row));
  case LAND_LAST: return FormatText("%3d", static_cast<int>(l.last_row));
  case LAND_ANGLE: return l.usesAngle() ? FormatText("%6.2f", static_cast<double>(l.angle)) : JString();
  case LAND_REQ: return JString(l.isRequired() ? L"Y" : L"N");
  }
  return JString();
}

// Returns true if the landmark was written to, which cellHandler turns into the modified flag.
// Names and types are stripped and put in upper case before the comparison, so typing "abc" over
// "ABC" is no change. Columns other than these three and the position are refused.
bool SetLandmarkCell(Landmark &l, int col, JString const &text) {
  JString t = text;
  t.stripSpaces();
  JString *field = col == LAND_NAME ? &l.name : col == LAND_TYPE ? &l.type : col == LAND_SUB ? &l.sub_type : nullptr;
  if (field) {
    t.toUpper();
    if (*field == t) return false;
    *field = t;
    return true;
  }
  if (col != LAND_POS) return false;
  wchar_t const *s = t;
  wchar_t *end = nullptr;
  double v = std::wcstod(s ? s : L"", &end);
  // wcstod reads as far as it can, so "12.5 in" gives 12.5, while empty text or "abc" moves end
  // nowhere and leaves dist alone. A number equal to the old one still counts as a change.
  if (!s || end == s) return false;
  l.dist = static_cast<float>(v);
  return true;
}

// Cycles through 0, 1 and 2 in both directions: 2 + 1 gives 0 and 0 - 1 gives 2. From -1, shown as
// NONE, a step up gives 0 and a step down gives 2, so clicking does not lead back to NONE.
int StepLeg(int leg, int step) {
  int next = leg + step;
  if (next > 2) return 0;
  if (next < 0) return 2;
  return next;
}

void EditLandmarks(JWindow *parent) { ShowModal(new LandmarkDlg(parent)); }

LandmarkDlg::LandmarkDlg(JWindow *parent)
    : JDialog(parent, L"Landmarks", DIALOG_MESSAGE_WIN), data_set(Dset[0]), options(LandOpt), tabs(nullptr),
      systemTable(nullptr), userTable(nullptr) {
  init(nullptr, &empty_arg_list);
  tabs = MakeTabWin(clientForm, &empty_arg_list);
  clientForm->attachForm(tabs, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  systemTable = makeTable(L"System", LAND_NUM_COL);
  userTable = makeTable(L"User Defined", LAND_USER_COLS);
  userTable->setMode(TM_EDIT, LAND_NAME, LAND_POS);
  JArray<Landmark> *system = systemLandmarks();
  systemTable->setNumRow(system ? system->getCount() : 0);
  userTable->setNumRow(options.landmarks.getCount());
  configureAll(false);
  Tube const *tube = data_set ? data_set->tube : nullptr;
  if (tube)
    mprintf("Ubend length=%.3f straight length=%.3f.", static_cast<double>(tube->ubend_len),
            static_cast<double>(tube->st_len));
  clearAllModified();
}

LandmarkDlg::~LandmarkDlg() {}

JTableWin *LandmarkDlg::makeTable(wchar_t const *name, int numCol) {
  JArgList args;
  args.add(WA_TAB_NAME, name);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_NUM_DISP_ROW, SHOWN_ROWS);
  args.add(WA_VERTICAL_SCROLLBAR, true);
  args.add(WA_SHOW_ENTRY, false);
  // The column count tells the two tables apart: the user table alone accepts new rows.
  if (numCol == LAND_USER_COLS) args.add(WA_ALLOW_INSERT, true);
  JTableWin *t = MakeTableWin(tabs, &args);
  for (int c = 0; c < numCol; ++c) {
    if (c == LAND_NUM)
      t->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width, COL_BUTTON, 1);
    else
      t->addCol(JString(COLUMNS[c].title), COL_WIDTH, COLUMNS[c].width);
  }
  t->addEventHandler(new TableWinCellEventHandler<LandmarkDlg>(this, &LandmarkDlg::cellHandler));
  t->addEventHandler(new TableWinMouseEventHandler<LandmarkDlg>(this, &LandmarkDlg::mouseHandler));
  return t;
}

// The landmark set of data set 0's tube in the component model (the first without a tube).
JArray<Landmark> *LandmarkDlg::systemLandmarks() const {
  // Without a data set the first set is tried. The range check covers an empty model too, and
  // callers must be ready for null.
  int set = data_set ? data_set->auto_loc_set : 0;
  if (set < 0 || set >= SG.getNumLandmarkSet()) return nullptr;
  return &SG.landmark_sets[set].land;
}

void LandmarkDlg::cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col) {
  // For the system table this is the model's own array, not a copy, and it is null when there is
  // no set.
  JArray<Landmark> *list = t == userTable ? &options.landmarks : systemLandmarks();
  if (!list) return;
  switch (e->kind) {
  case TableWinCellEvent::GET_TEXT:
    if (row >= 0 && row < list->getCount()) e->text = LandmarkCellText((*list)[row], row, col, data_set);
    break;
  case TableWinCellEvent::SET_TEXT:
    // The text is stored for the user table alone, and the dialog counts as modified just when
    // SetLandmarkCell reports a write.
    if (t == userTable && row >= 0 && row < list->getCount() && SetLandmarkCell((*list)[row], col, e->text))
      setIsModified(true);
    break;
  case TableWinCellEvent::INSERT_ROW:
    // row may equal the count here, unlike in the cases above, because inserting there appends at
    // the end.
    if (t == userTable && row >= 0 && row <= list->getCount()) list->insert(Landmark(), row);
    break;
  case TableWinCellEvent::DELETE_ROW:
    if (t == userTable) list->remove(row);
    break;
  }
}

// A click on a leg of the model's landmarks steps it, in memory only.
void LandmarkDlg::mouseHandler(JTableWin *t, MouseEvent *m, int row, int col) {
  JArray<Landmark> *list = systemLandmarks();
  if (t != systemTable || col != LAND_LEG || !list || row < 0 || row >= list->getCount()) return;
  // A left press steps up and a right press down. A release or a missing event gives 0, so one
  // click does not step twice.
  int step = !m || !IsPress(m) ? 0 : IsLeft(m) ? 1 : IsRight(m) ? -1 : 0;
  if (!step) return;
  (*list)[row].leg = StepLeg((*list)[row].leg, step);
  setIsModified(true);
  t->drawCell(row, col);
}

void LandmarkDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel, MENU_POPUP, L"&File", MENU_ITEM, L"&Print\tCtrl+P", CMD_PRINT, MENU_END_POPUP, MENU_END);
}

void LandmarkDlg::menuHandler(unsigned id, unsigned code) {
  // In a Windows command message 0 stands for a menu choice and 1 for an accelerator key, so both
  // the menu item and Ctrl+P arrive here.
  if (code <= 1 && id == CMD_PRINT)
    print();
  else
    JDialog::menuHandler(id, code);
}

void LandmarkDlg::print() {
  if (!printer.choose(this, false)) return;
  JTablePrintArg args(JString(L"Tlist"));
  args.section(RS_PAGE_FOOTER).text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = L"Landmarks";
  systemTable->print(printer, args);
}

void LandmarkDlg::okHandler() {
  if (isAnyModified()) {
    // LandOpt must hold the new list before store writes it and before setUserLocMode is called
    // for a data set that uses the user's landmarks.
    LandOpt.landmarks = options.landmarks;
    LandOpt.store();
    if (data_set && data_set->is_user_loc) data_set->setUserLocMode(true, false);
    if (App) App->mprintf("Landmarks stored.");
  } else if (App) {
    App->mprintf("Landmarks unchanged.");
  }
  JDialog::okHandler();
}

void LandmarkDlg::cancelHandler() {
  if (isAnyModified()) {
    // No has no case of its own: it leaves the switch and closes below, and the edited copy in
    // options goes with the dialog.
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    }
  }
  if (App) App->mprintf("Landmarks unchanged.");
  JDialog::cancelHandler();
}
