// The main window's construction, menus, caption, undo history, mouse modes
// and closing; its commands, files, ticks and edits live beside this file.
#include <tubeforge/tubeforge.h>
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jrubberband.h>
#include <tavik/jsystem.h>
#include <tubeforge/createmap.h>
#include <tubeforge/paramdlg.h>
#include <cstdarg>

// Set by the constructor and cleared by the destructor, so code that may outlive the window can
// compare against it before touching the window, as the tube id dialog's destructor does.
TubeForge *Forge = nullptr;

namespace {
wchar_t const RECENT_MENU[] = L"Recent Projects";
wchar_t const LANDMARK_SET_ITEM[] = L"Select Landmark Set";
// The window's own saved placement applies.
int const NO_VALUE = static_cast<int>(0x80000000);
} // namespace

TubeForgeApp::~TubeForgeApp() {}

JString TubeForgeApp::getAppName() { return JString(L"TubeForge"); }

void TubeForgeApp::main() {
  JArgList list;
  list.add(WA_X, NO_VALUE);
  list.add(WA_Y, NO_VALUE);
  list.add(WA_WIDTH, NO_VALUE);
  list.add(WA_HEIGHT, NO_VALUE);
  list.add(WA_BUTTON_BAR, 1);
  list.add(WA_MESSAGE_BOX, 1);
  mainWin = MakeTubeForge(L"TubeForge", &list);
}

// Sets members only; the buttons, map and right-click menu stay null until init runs.
TubeForge::TubeForge(wchar_t const *name)
    : JMainWin(name), map(nullptr), paramToggle(nullptr), addGroupToggle(nullptr), refreshButton(nullptr),
      rightMenu(nullptr), mode(MODE_NORMAL), clickPoint(0, 0), clickTube(-1), clickShift(false), currentGroup(-1),
      rubberActive(false) {
  Forge = this;
  for (TickOptions *o : {&AutoTickOpt, &ManualTickOpt}) {
    o->locate();
    o->load();
  }
}

TubeForge::~TubeForge() {
  // This menu is not the window's menu bar, so Windows does not free it along with the window.
  if (rightMenu) DestroyMenu(rightMenu);
  // Tested so that a newer window that has taken over the pointer is not cleared by an older one
  // going away.
  if (Forge == this) Forge = nullptr;
}

// Creation takes two steps, and the window has no map or buttons before the second one, so windows
// are made through here.
TubeForge *MakeTubeForge(wchar_t const *name, JArgList *list) {
  TubeForge *w = new TubeForge(name);
  w->init(nullptr, list);
  return w;
}

// The order counts: the message fields come before loadModel, which already reports a tube count,
// and the map comes before the model is handed to it. The undo menu is set last, when the history
// is still empty, which grays its item.
void TubeForge::init(JWindow *parent, JArgList *list) {
  JMainWin::init(parent, list);
  paramToggle = static_cast<JToggleButton *>(addToggle(L"PARAMETERS", SIDE_LEFT));
  addGroupToggle = static_cast<JToggleButton *>(addToggle(L"ADD GROUP", SIDE_LEFT));
  for (JToggleButton *t : {paramToggle, addGroupToggle})
    if (t) t->addEventHandler(new ToggleButtonHandler<TubeForge>(this, &TubeForge::toggleHandler));
  refreshButton = addPushButton(L"REFRESH", SIDE_LEFT);
  if (refreshButton)
    refreshButton->addEventHandler(new MouseEventHandler<TubeForge>(
        this, &TubeForge::refreshHandler, Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  addMessageWin(12, SIDE_RIGHT);
  addMessageWin(20, SIDE_RIGHT);

  JArgList mapArgs;
  mapArgs.add(WA_WIDTH, 600);
  mapArgs.add(WA_HEIGHT, 500);
  map = MakeTubesheetMap(mainForm(), &mapArgs);
  mainForm()->attachForm(map, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  int buttons = Event::MOUSE_LEFT | Event::MOUSE_MIDDLE | Event::MOUSE_RIGHT;
  // All three buttons and all three kinds of event arrive at one handler; mouseHandler sorts them
  // by kind and by the current mode.
  map->addEventHandler(new MouseEventHandler<TubeForge>(
      this, &TubeForge::mouseHandler, Event::MOUSE_PRESS | Event::MOUSE_RELEASE | Event::MOUSE_DRAG | buttons));

  if (Proj.isFileMode()) {
    loadModel(Proj.argFile, true);
    // Relative paths (the tube-count report) then lie beside the component file.
    SetCurrentDir(GetDirPart(Proj.argFile), false);
  }
  // Needed even in file mode: loadModel gives SG to the map only when the load succeeds, and in
  // project mode nothing is loaded here.
  map->set(&SG);
  makeRightMenu();
  fileDlg.setInitialDir(L"[TOLVARAN_DIR]\\user\\comp\\", false);
  fileDlg.setDefaultExt(L"cmp");
  fileDlg.setFilter(L"Component (*.cmp)", L"*.cmp");
  showTubeCount();
  updateCaption();
  SysOpt.updateRecentProjectList(this, Proj.getProjDir(), CMD_RECENT_FIRST);
  updateUndoMenu();
}

// Builds one menu for both modes, then takes out the two file commands that do not belong to the
// current mode.
void TubeForge::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Open Project ...\tCtrl+O", CMD_OPEN_PROJECT,
        MENU_SEPARATOR,
        MENU_ITEM, L"&New Component", CMD_NEW,
        MENU_ITEM, L"Open ...", CMD_OPEN,
        MENU_ITEM, L"&Save\tCtrl+S", CMD_SAVE,
        MENU_ITEM, L"Save &As ...", CMD_SAVE_AS,
        MENU_ITEM, L"&Import ...", CMD_IMPORT,
        MENU_ITEM, L"&Export ...", CMD_EXPORT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Print Preview...", CMD_PRINT_PREVIEW,
        MENU_ITEM, L"&Print ...\tCtrl+P", CMD_PRINT,
        MENU_SEPARATOR,
        MENU_POPUP, RECENT_MENU,
          MENU_ITEM, L"None", CMD_RECENT_NONE,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"E&xit ...", CMD_EXIT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"Undo\tCtrl+Z", CMD_UNDO,
        MENU_SEPARATOR,
        MENU_ITEM, L"Auto Compute Ticks ...", CMD_AUTO_TICKS,
        MENU_ITEM, L"Delete All Ticks", CMD_DELETE_TICKS,
        MENU_ITEM, L"Delete Selected Tubes", CMD_DELETE_SELECTED,
        MENU_SEPARATOR,
        MENU_ITEM, L"Auto Compute Sec Labels", CMD_SEC_LABELS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Set Periph Tubes", CMD_SET_PERIPH,
        MENU_ITEM, L"Clear Periph Tubes", CMD_CLEAR_PERIPH,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"Map Full Screen\tEsc", CMD_FULL_SCREEN,
        MENU_ITEM, L"Flip &Horizontal", CMD_FLIP_HORZ,
        MENU_ITEM, L"Flip &Vertical", CMD_FLIP_VERT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Show Floating ID", CMD_FLOATING_ID,
      MENU_END_POPUP,
      MENU_POPUP, L"&Util",
        MENU_ITEM, L"Print Tubes Per row ...", CMD_TUBE_COUNT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Help",
        MENU_ITEM, L"&Project Info", CMD_PROJECT_INFO,
        MENU_ITEM, L"&About TubeForge", CMD_ABOUT,
      MENU_END_POPUP,
      MENU_END);
  // A component file by itself is opened and saved under other names; a
  // project's component is imported and exported.
  int const fileModeOnly[] = {CMD_OPEN, CMD_SAVE_AS}, projectOnly[] = {CMD_IMPORT, CMD_EXPORT};
  // The chosen list holds what is removed: file mode loses import and export, project mode loses
  // open and save as.
  for (int id : Proj.isFileMode() ? projectOnly : fileModeOnly) DeleteMenu(menu, static_cast<UINT>(id), MF_BYCOMMAND);
}

// The landmark set entry starts as a plain item; makeLandmarkSetMenu puts a submenu in its place
// each time before the menu is shown.
void TubeForge::makeRightMenu() {
  HACCEL none = nullptr;
  rightMenu = MakeMenu(none,
      MENU_POPUP, L"Map",
        MENU_POPUP, L"Row Ticks",
          MENU_ITEM, L"Align Group", CMD_ALIGN_ROW_TICKS,
          MENU_SEPARATOR,
          MENU_ITEM, L"Add Selected", CMD_ADD_ROW_TICKS,
          MENU_ITEM, L"Delete Selected", CMD_CLEAR_ROW_TICKS,
        MENU_END_POPUP,
        MENU_POPUP, L"Col Ticks",
          MENU_ITEM, L"Align Group", CMD_ALIGN_COL_TICKS,
          MENU_SEPARATOR,
          MENU_ITEM, L"Add Selected", CMD_ADD_COL_TICKS,
          MENU_ITEM, L"Delete Selected", CMD_CLEAR_COL_TICKS,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"Edit Group ...", CMD_EDIT_GROUP,
        MENU_ITEM, L"Move Group", CMD_MOVE_GROUP,
        MENU_ITEM, L"Select Group", CMD_SELECT_GROUP,
        MENU_ITEM, L"Delete Group ...", CMD_DELETE_GROUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"Select Section", CMD_SELECT_SECTION,
        MENU_ITEM, L"Select Row", CMD_SELECT_ROW,
        MENU_SEPARATOR,
        MENU_ITEM, L"Edit Tube ID ...", CMD_TUBE_ID,
        MENU_SEPARATOR,
        MENU_ITEM, LANDMARK_SET_ITEM, CMD_SELECT_LANDMARK_SET,
        MENU_ITEM, L"Set Landmark Set ...", CMD_SET_LANDMARK_SET,
        MENU_ITEM, L"Reset Landmark Sets", CMD_RESET_LANDMARK_SETS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Radial Array ...", CMD_RADIAL_ARRAY,
        MENU_SEPARATOR,
        MENU_ITEM, L"Cancel", CMD_CANCEL_MODE,
      MENU_END_POPUP,
      MENU_END);
}

// Rebuilds the submenu of landmark sets in use, since edits can change them between two right
// clicks. Each item's id is CMD_SELECT_LANDMARK_SET plus the set number, and command() subtracts
// it again, so picking set 7 ends in selectLandmarkSet(7). Returns null when the entry could not
// be replaced.
HMENU TubeForge::makeLandmarkSetMenu() {
  HMENU popup = CreatePopupMenu();
  JArray<int> sets = SG.getUsedLandmarkSets();
  for (int i = 0; i < sets.getCount(); ++i) {
    // The cap limits how far the ids reach beyond CMD_SELECT_LANDMARK_SET; stopping at the first
    // larger number relies on the sets coming in ascending order.
    if (sets[i] > MAX_MENU_LANDMARK_SET) break;
    wchar_t text[16];
    swprintf(text, 16, L"%d", sets[i]);
    AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(CMD_SELECT_LANDMARK_SET + sets[i]), text);
  }
  int pos = 0;
  HMENU holder = FindSubMenu(rightMenu, LANDMARK_SET_ITEM, &pos);
  // Fetched before the replacement, because afterwards the same position holds the new submenu. It
  // is null the first time, when the entry is still a plain item.
  HMENU previous = holder ? GetSubMenu(holder, pos) : nullptr;
  if (!ReplaceMenu(this, rightMenu, LANDMARK_SET_ITEM, popup)) {
    // A popup that was not attached to any menu has no owner to free it.
    DestroyMenu(popup);
    return nullptr;
  }
  if (previous) DestroyMenu(previous);
  return popup;
}

// Sets the check marks from the map's state as a menu opens, so the commands that flip the map or
// toggle the floating id need not update the menu themselves. The first test leaves out menus
// other than the menu bar, such as the right-click menu.
void TubeForge::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu() || !map) return;
  auto check = [menu](int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  check(CMD_FLIP_HORZ, map->getXOrient() == -1);
  check(CMD_FLIP_VERT, map->getYOrient() == -1);
  check(CMD_FLOATING_ID, TubesheetMap::getUseToolTip());
}

// Call this before changing the model: the history gets SG as it stands at the call. The label is
// a printf format, so saveUndo("Move Group %d", 3) makes the menu read "Undo Move Group 3". It
// also marks the model modified, so an edit that follows it counts as a change even if it sets no
// flag of its own.
void TubeForge::saveUndo(char const *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  JString label;
  label._vsprint(fmt, args);
  va_end(args);
  history.push(label, SG);
  SG.setModified();
  updateUndoMenu();
}

void TubeForge::updateUndoMenu() {
  HMENU menu = getMenu();
  if (!menu) return;
  JString text(L"Undo\tCtrl+Z");
  if (!history.empty()) {
    JString label = history.lastLabel();
    text.set("Undo %S\tCtrl+Z", &label);
  }
  ModifyMenuW(menu, CMD_UNDO, MF_BYCOMMAND | MF_STRING, CMD_UNDO, text);
  // Comes after ModifyMenuW, which sets the item's state from its own flags and would otherwise
  // leave it enabled with an empty history.
  EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | (history.empty() ? MF_GRAYED : MF_ENABLED));
  DrawMenuBar(getWindow());
}

// The model that comes back differs from what the last store wrote whenever a
// store came between, so it counts as changed: closing asks to save it.
void TubeForge::undo() {
  // With an empty history nothing is touched, so the shortcut does no harm when the menu item is
  // gray.
  if (!history.pop(SG)) return;
  SG.setModified();
  map->set(&SG);
  updateUndoMenu();
  showTubeCount();
}

void TubeForge::refreshMap() {
  showTubeCount();
  map->set(&SG);
}

void TubeForge::updateCaption() {
  JString path = GetFullPath(SG.file_name);
  setCaption("Component - %S", &path);
}

void TubeForge::showTubeCount() { mprintf(FIELD_TUBES, "%D Tubes", SG.numTube()); }

// Undoes what a mouse mode sets up: the mode itself, a rubber line still being drawn, the blocked
// selection and the cursor. It can also be called when no mode is active. The null pointers drop
// the line's end points, so a cancelled drag moves nothing.
void TubeForge::cancelMode() {
  mode = MODE_NORMAL;
  if (rubberActive) EndRubberLine(nullptr, nullptr);
  rubberActive = false;
  if (!map) return;
  map->enableSelect(true);
  map->setCursor(ARROW_CURSOR);
}

// True means the caller may replace or drop the model: there was nothing to save, the save went
// through, or the user answered no. Cancel, a failed save and a Save As without a file all give
// false.
bool TubeForge::saveChangesFirst() {
  if (!SG.isModified()) return true;
  switch (QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes?")) {
  case IDYES: return saveModel();
  case IDNO: return true;
  default: return false;
  }
}

// A failed save, or a Save As given no file, keeps the window and the model.
void TubeForge::closeHandler() {
  if (!saveChangesFirst()) return;
  JMainWin::closeHandler();
}

void TubeForge::toggleHandler(JWindow *w, ToggleButtonEvent *e) {
  // A toggle also reports being released; only pressing it opens a dialog.
  if (!e->state) return;
  if (w == paramToggle) ShowParamDlg(this, paramToggle);
  else if (w == addGroupToggle) AddTubeGroup(this, addGroupToggle);
}

void TubeForge::refreshHandler(JWindow *, MouseEvent *) {
  // Recomputed first, so that the full-screen view that follows works from limits that match the
  // current tubes.
  SG.computeLimits();
  map->fullScreen(true);
}
