/*
 * Runs a modal dialog that edits a private copy of a panel's inspection plan. The constructor
 * takes the copy, and the menu and control handlers change it, set the modified flag and call
 * refresh, which rebuilds the path on the map and the progress texts. OK hands the copy back
 * through setPlan, but only if something was modified; Cancel asks first in that case. Clearing
 * the default plan is the exception to this delay, since it writes the plan file at once.
 */
#include <standard/plandlg.h>
#include <standard/testpanel.h>
#include <basislib/dataset.h>
#include <basislib/tubesheetmap.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jbuttonbar.h>
#include <tavik/jcombobox.h>
#include <tavik/jexception.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>

namespace {
// Used both as the target of the store and as the text that tells whether the default plan is in
// use. That comparison ignores case but does not resolve paths.
wchar_t const DEFAULT_PLAN[] = L"plans\\default.pln";
// Indexes into texts. messageText checks against a literal 3, so a further area has to change that
// bound as well.
enum { AREA_COMPLETED = 0, AREA_PERCENT = 1, AREA_DUPLICATES = 2 };
} // namespace

namespace plandlg {

JString CompletedText(InspPlan const &plan) {
  JString text;
  text.set("Completed %D of %D", plan.getNumDone(), plan.numEntry());
  return text;
}

// Integer division rounds down: 199 of 200 gives 19900 / 200 = 99, so the text does not reach 100%
// before the last entry is done. An empty plan leaves the text unset and so avoids a division by
// zero.
JString PercentText(InspPlan const &plan) {
  JString text;
  if (plan.numEntry() > 0) text.set("%d%%", plan.getNumDone() * 100 / plan.numEntry());
  return text;
}

JString DuplicatesText(InspPlan const &plan) {
  JString text;
  text.set("%D Duplicates", plan.getNumDuplicate());
  return text;
}

// The data set index counts from zero and is shown from one, so dset 0 reads "Plan 1 - ...". A
// plan without a file name gets the fixed text instead.
JString TitleText(InspPlan const &plan, int dset) {
  JString text;
  if (plan.getFileName().isNull()) return JString(L"No Plan");
  JString rel = GetRelPath(L"plans", plan.getFileName());
  text.set("Plan %d - %S", dset + 1, &rel);
  return text;
}

} // namespace plandlg

// A toggle button that was just switched off opens nothing. Without a button the dialog opens
// unconditionally.
void ShowPlanDlg(TestPanel *panel, JToggleButton *button, int dset) {
  if (button && !button->isSet()) return;
  ShowModal(new PlanDlg(panel, dset), button);
}

PlanDlg::PlanDlg(TestPanel *owner, int dset)
    : JDialog(owner, L"Inspection Plan", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dataSet(Dset[dset]),
      dsetIndex(dset), panel(owner), orderBox(nullptr), serpentine(nullptr), map(nullptr), completedArea(-1),
      percentArea(-1), duplicatesArea(-1), modified(false) {
  fileDlg.setInitialDir(L"plans", false);
  fileDlg.setDefaultExt(L"pln");
  fileDlg.setFilter(L"Inspection Plans (*.pln)", L"*.pln");
  JArgList args;
  args.add(WA_WIDTH, 800);
  args.add(WA_HEIGHT, 600);
  args.add(WA_USE_REGISTRY_SIZE, true);
  args.add(WA_RESIZE_BORDER, true);
  init(nullptr, &args);

  // The entries carry the InspPlan order constants as their ids, so getCurItem can go straight
  // into setOrderMode and getOrder straight into setCurItem. Row and column use the names set in
  // SG when there are any.
  orderBox = MakeComboBox(buttonBar, &empty_arg_list, JString(L"Order By"), 7);
  orderBox->addString(InspPlan::BY_NUMBER, L"ENTRY");
  orderBox->addString(InspPlan::BY_ROW, SG.row_name.notNull() ? SG.row_name : JString(L"ROW"));
  orderBox->addString(InspPlan::BY_COLUMN, SG.col_name.notNull() ? SG.col_name : JString(L"COL"));
  orderBox->addEventHandler(new ComboBoxHandler<PlanDlg>(this, &PlanDlg::orderHandler));
  addButton(orderBox, SIDE_LEFT);
  JArgList checkArgs;
  checkArgs.add(WA_CHECK_BOX, 1);
  serpentine = MakeToggleButton(buttonBar, &checkArgs, L"Serpentine ");
  serpentine->addEventHandler(new ToggleButtonHandler<PlanDlg>(this, &PlanDlg::serpentineHandler));
  addButton(serpentine, SIDE_LEFT);

  map = MakeTubesheetMap(clientForm, &empty_arg_list);
  clientForm->attachForm(map, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM);
  // showProgress prints into these areas by the numbers kept here, so they have to exist before
  // the first refresh.
  completedArea = addMessageWin(24, SIDE_LEFT);
  percentArea = addMessageWin(6, SIDE_LEFT);
  duplicatesArea = addMessageWin(14, SIDE_LEFT);

  // Edits stay in this copy until okHandler. setTubes follows here as it does wherever a different
  // plan is put into the copy.
  if (panel) copy = panel->plan;
  copy.setTubes();
  labelTitle();
  serpentine->setState(copy.isSerpentine(), false, false);
  orderBox->setCurItem(copy.getOrder(), false);
  map->set(&SG);
  configureAll(false);
  clearAllModified();
  refresh(false);
}

PlanDlg::~PlanDlg() {}

void PlanDlg::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Open Plan ...\tCtrl+O", CMD_OPEN,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Close Plan", CMD_CLOSE,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"&Path", CMD_PATH,
      MENU_END_POPUP,
      MENU_POPUP, L"&Plan",
        MENU_ITEM, L"&Clear Default Plan ...", CMD_CLEAR_DEFAULT,
      MENU_END_POPUP,
      MENU_END);
}

// The check mark is derived from the map's own flag each time, so the dialog keeps no second state
// that could drift from it.
void PlanDlg::initMenuHandler(unsigned, HMENU) {
  HMENU bar = getMenu();
  if (bar) CheckMenuItem(bar, CMD_PATH, MF_BYCOMMAND | (map->getDrawPolygons() ? MF_CHECKED : MF_UNCHECKED));
}

// In Windows command messages, code 0 stands for a menu item and 1 for an accelerator; higher
// codes are control notifications and are dropped here.
void PlanDlg::menuHandler(unsigned id, unsigned code) {
  if (code > 1) return;
  switch (id) {
  case CMD_OPEN: {
    JString file = fileDlg.getOpenFileName(this, L"Open Plan");
    if (file.notNull()) openPlan(file);
    break;
  }
  case CMD_CLOSE: closePlan(); break;
  case CMD_CLEAR_DEFAULT: clearDefaultPlan(); break;
  case CMD_PATH: togglePath(); break;
  default: JDialog::menuHandler(id, code); break;
  }
}

JString PlanDlg::messageText(int field) const { return field >= 0 && field < 3 ? texts[field] : JString(); }

void PlanDlg::labelTitle() {
  JString title = plandlg::TitleText(copy, dsetIndex);
  setCaption(title);
}

void PlanDlg::showProgress() {
  texts[AREA_COMPLETED] = plandlg::CompletedText(copy);
  texts[AREA_PERCENT] = plandlg::PercentText(copy);
  texts[AREA_DUPLICATES] = plandlg::DuplicatesText(copy);
  mprintf(completedArea, "%S", &texts[AREA_COMPLETED]);
  mprintf(percentArea, "%S", &texts[AREA_PERCENT]);
  mprintf(duplicatesArea, "%S", &texts[AREA_DUPLICATES]);
}

// The old polygon is cleared even when the path is hidden, so switching it off leaves nothing
// behind. Entries whose tube is not found in SG are skipped, and the line then joins their
// neighbours: for A, B, C with B unknown it runs from A to C.
void PlanDlg::drawPath() {
  map->clearPolygons();
  if (!map->getDrawPolygons()) return;
  MapPolygon path;
  for (int i = 0; i < copy.numEntry(); ++i) {
    PlanEntry const &e = copy[i];
    int t = SG.findTube(e.row, e.col, e.sec);
    if (t < 0) continue;
    path.points.add(SG[t].center);
  }
  map->addPolygon(path);
}

void PlanDlg::refresh(bool redraw) {
  drawPath();
  showProgress();
  if (redraw) map->draw();
}

// Loading goes into a temporary plan, so a failed load leaves the copy and the modified flag as
// they were.
void PlanDlg::openPlan(JString const &file) {
  InspPlan loaded;
  if (loaded.loadPlan(file, true)) {
    modified = true;
    copy = loaded;
    copy.setTubes();
    labelTitle();
  }
  refresh(true);
}

// Closing does not end with an empty dialog: the default plan takes the place of the one unloaded.
void PlanDlg::closePlan() {
  modified = true;
  copy.unload();
  copy.loadDefaultPlan();
  copy.setTubes();
  labelTitle();
  refresh(true);
}

void PlanDlg::clearDefaultPlan() {
  if (lstrcmpiW(copy.getFileName(), DEFAULT_PLAN) != 0) {
    InfoBox(this, "You are not using the default plan.");
    return;
  }
  if (QuestionBox(this, MB_YESNO, "Are you sure you want to clear the default plan?") != IDYES) return;
  // The store below happens before OK is pressed, so discarding the changes on Cancel does not
  // bring the old file contents back.
  modified = true;
  copy.reset();
  SG.clearSymbols();
  copy.storePlan(JString(DEFAULT_PLAN));
  drawPath();
  map->draw();
  labelTitle();
  showProgress();
}

// Only the view changes, so modified stays untouched.
void PlanDlg::togglePath() {
  map->setDrawPolygons(!map->getDrawPolygons());
  refresh(true);
}

// A new order shows on the map only through the path, so the map is redrawn only while the path is
// visible. The message areas are updated either way.
void PlanDlg::orderHandler(JWindow *, ComboBoxEvent *e) {
  if (e->kind != ComboBoxEvent::SELECTED) return;
  copy.setOrderMode(orderBox->getCurItem());
  modified = true;
  refresh(map->getDrawPolygons());
}

void PlanDlg::serpentineHandler(JWindow *, ToggleButtonEvent *e) {
  copy.setSerpentineMode(e->state);
  modified = true;
  refresh(map->getDrawPolygons());
}

void PlanDlg::okHandler() {
  if (modified && panel) {
    panel->setPlan(copy);
    JString name = copy.getFileName();
    if (App) App->mprintf("Set plan \"%S\".", &name);
  }
  JDialog::okHandler();
}

// Yes ends through okHandler and must not go on to the base cancel; Cancel keeps the dialog open;
// No falls out of the switch and discards the copy.
void PlanDlg::cancelHandler() {
  if (modified) {
    switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
    case IDYES: okHandler(); return;
    case IDCANCEL: return;
    default: break;
    }
  }
  JDialog::cancelHandler();
}
