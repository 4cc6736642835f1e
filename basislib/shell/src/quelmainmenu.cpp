// The main window's menu, accelerators, commands and title-bar toggles.
#include <basislib/quelmain.h>
#include <basislib/dataaccessor.h>
#include <basislib/layoutlist.h>
#include <basislib/layoutpanel.h>
#include <basislib/logon.h>
#include <basislib/lookuptables.h>
#include <basislib/openproject.h>
#include <basislib/projectchooser.h>
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <basislib/systemoptions.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jdesktop.h>
#include <tavik/jmenu.h>

namespace {

ERRCODE const NOTHING_QUEUED(2, 1056);
ERRCODE const INVALID_SCREEN(2, 1057);

// The items of the File menu that stay usable without a project, and the Util
// submenu that keeps Balance usable while acquiring.
wchar_t const FILE_MENU[] = L"File";
// EnableTopMenu and SubMenuNamed look this caption up through FindSubMenu, which gives back both
// the menu holding the entry and its position there.
wchar_t const UTIL_MENU[] = L"Util";
// This caption and the next are used as they stand in makeMenu and again in the exact comparison
// in EnableItems. An accelerator mark added in one of those places alone would stop the exception
// from matching.
wchar_t const DISPLAY_UTIL_MENU[] = L"Display Util";
wchar_t const RECENT_MENU[] = L"Recent Projects";
wchar_t const SCREEN_MENU[] = L"Screen";

// Works by position, so that entries which open a submenu and have no command id are switched too.
// An excepted entry keeps the state it had; it is not set the other way. Null and -1 turn the two
// exceptions off. Entries inside nested submenus are not visited, and a failed count of -1 leaves
// the loop with nothing to do.
void EnableItems(HMENU menu, bool enable, wchar_t const *exceptSubmenu, int exceptCommand) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    if (exceptSubmenu && GetMenuStringW(menu, static_cast<unsigned>(i), MF_BYPOSITION) == JString(exceptSubmenu))
      continue;
    // GetMenuItemID returns -1 for an entry that opens a submenu. Without the sign test, an
    // exceptCommand of -1, meant as no exception, would skip those entries.
    if (exceptCommand >= 0 && static_cast<int>(GetMenuItemID(menu, i)) == exceptCommand) continue;
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
  }
}

// The holder need not be the menu passed in: Display Util sits inside Util, yet enableTesterMenus
// finds it starting from the bar. The result is null if the text is not found.
HMENU SubMenuNamed(HMENU menu, wchar_t const *text) {
  int pos = 0;
  HMENU holder = FindSubMenu(menu, text, &pos);
  return holder ? GetSubMenu(holder, pos) : nullptr;
}

// Acts only when the entry hangs directly on the bar. For text found in a nested popup, pos counts
// within that popup and would address an unrelated entry of the bar.
void EnableTopMenu(HMENU bar, wchar_t const *text, bool enable) {
  int pos = 0;
  if (FindSubMenu(bar, text, &pos) == bar)
    EnableMenuItem(bar, static_cast<UINT>(pos), MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
}

} // namespace

// The result is the index of a data set: left click 0, right click 1, shift with left 2, shift
// with right 3.
int ToggleDataSet(int mouseKind, int modifiers) {
  bool right = (mouseKind & MouseEvent::MOUSE_RIGHT) != 0;
  bool shift = (modifiers & MouseEvent::MODIFIER_SHIFT) != 0;
  return (shift ? 2 : 0) + (right ? 1 : 0);
}

// Screens count from zero, with eight to a row of function keys: screen 2 gives F3, and screen 9
// gives Alt+F2, because 9 % 8 + 1 is 2. The %S format takes the address of a JString, not the
// string itself.
JString ScreenMenuText(int screen, JString const &name) {
  JString text;
  text.set("%S\t%sF%d", &name, screen >= 8 ? "Alt+" : "", screen % 8 + 1);
  return text;
}

// The argument list is read by its tags, so each MENU_POPUP needs its own MENU_END_POPUP and the
// list must finish with MENU_END. The sixteen Screen entries hold until setScreenMenu swaps in the
// names of the valid layouts. Their ids have to lie in the range that commandHandler treats as
// screens.
void QuelMain::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Open Project ...\tCtrl+O", CMD_OPEN_PROJECT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Print Set&up ...", CMD_PRINT_SETUP,
        MENU_ITEM, L"&Print Screen\tCtrl+P", CMD_PRINT_SCREEN,
        MENU_ITEM, L"Force Page &Eject\tCtrl+E", CMD_PAGE_EJECT,
        MENU_SEPARATOR,
        MENU_POPUP, RECENT_MENU,
          MENU_ITEM, L"None", CMD_RECENT_NONE,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"E&xit ...", CMD_EXIT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"&Defect List ...", CMD_DEFECT_LIST,
        MENU_ITEM, L"&Landmarks ...", CMD_LANDMARKS,
        MENU_ITEM, L"&Screens ...", CMD_SCREENS,
        MENU_ITEM, L"&Report Macros ...", CMD_REPORT_MACROS,
        MENU_ITEM, L"Lookup &Tables ...", CMD_LOOKUP_TABLES,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Clear Recent Projects", CMD_CLEAR_RECENT,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"&Use Tool Tips\tF11", CMD_TOOL_TIPS,
      MENU_END_POPUP,
      MENU_POPUP, L"&Screen",
        MENU_ITEM, L"Screen  1\tF1", 48, MENU_ITEM, L"Screen  2\tF2", 49,
        MENU_ITEM, L"Screen  3\tF3", 50, MENU_ITEM, L"Screen  4\tF4", 51,
        MENU_ITEM, L"Screen  5\tF5", 52, MENU_ITEM, L"Screen  6\tF6", 53,
        MENU_ITEM, L"Screen  7\tF7", 54, MENU_ITEM, L"Screen  8\tF8", 55,
        MENU_ITEM, L"Screen  9\tAlt+F1", 56, MENU_ITEM, L"Screen 10\tAlt+F2", 57,
        MENU_ITEM, L"Screen 11\tAlt+F3", 58, MENU_ITEM, L"Screen 12\tAlt+F4", 59,
        MENU_ITEM, L"Screen 13\tAlt+F5", 60, MENU_ITEM, L"Screen 14\tAlt+F6", 61,
        MENU_ITEM, L"Screen 15\tAlt+F7", 62, MENU_ITEM, L"Screen 16\tAlt+F8", 63,
      MENU_END_POPUP,
      MENU_POPUP, L"&Tools",
        MENU_ITEM, L"&QuelAdmin ...", CMD_QUELADMIN,
        MENU_ITEM, L"&DBMS ...", CMD_DBMS,
        MENU_ITEM, L"&TubeForge ...", CMD_TUBEFORGE,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Show DLL List ...", CMD_DLL_LIST,
      MENU_END_POPUP,
      MENU_POPUP, L"&Util",
        MENU_ITEM, L"&Logon ...", CMD_LOGON,
        MENU_ITEM, L"&Save Balance", CMD_SAVE_BALANCE,
        MENU_ITEM, L"Reload Component", CMD_RELOAD_COMPONENT,
        MENU_SEPARATOR,
        MENU_POPUP, DISPLAY_UTIL_MENU,
          MENU_ITEM, L"Balance\tSpace", CMD_BALANCE,
          MENU_ITEM, L"Recall Balance", CMD_RECALL_BALANCE,
          MENU_SEPARATOR,
          MENU_ITEM, L"Null Center Point\tF9", CMD_NULL_CENTER,
          MENU_ITEM, L"Show Balance\tF10", CMD_SHOW_BALANCE,
          MENU_SEPARATOR,
          MENU_ITEM, L"Scroll Up\tUp", CMD_SCROLL_UP,
          MENU_ITEM, L"Scroll Down\tDown", CMD_SCROLL_DOWN,
          MENU_ITEM, L"Scroll Up Fast\tShift+Up", CMD_SCROLL_UP_FAST,
          MENU_ITEM, L"Scroll Down Fast\tShift+Down", CMD_SCROLL_DOWN_FAST,
          MENU_ITEM, L"Page Down\tPage Down", CMD_PAGE_DOWN,
          MENU_ITEM, L"Page Up\tPage Up", CMD_PAGE_UP,
          MENU_ITEM, L"Increase Speed\t+", CMD_SPEED_UP,
          MENU_ITEM, L"Decrease Speed\t-", CMD_SPEED_DOWN,
          MENU_SEPARATOR,
          MENU_ITEM, L"Start Of Tube\tShift+Home", CMD_START_OF_TUBE,
          MENU_ITEM, L"End Of Tube\tShift+End", CMD_END_OF_TUBE,
          MENU_SEPARATOR,
          MENU_ITEM, L"Next Tube\tShift+Right", CMD_NEXT_TUBE,
          MENU_ITEM, L"Prev Tube\tShift+Left", CMD_PREV_TUBE,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"Create Desktop Shortcut", CMD_DESKTOP_SHORTCUT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Help",
        MENU_ITEM, L"&Project Info", CMD_PROJECT_INFO,
        MENU_ITEM, L"&About Quellaform", CMD_ABOUT,
      MENU_END_POPUP,
      MENU_END);
}

// The tick is worked out when the menu comes up, so code that changes the tool tip setting, such
// as CMD_TOOL_TIPS, does not have to touch the menu. Menus other than the window's own are
// ignored.
void QuelMain::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu()) return;
  CheckMenuItem(menu, CMD_TOOL_TIPS, MF_BYCOMMAND | (JAppClass::getUseToolTip() ? MF_CHECKED : MF_UNCHECKED));
}

void QuelMain::menuHandler(unsigned id, unsigned) { commandHandler(id); }

// Two id ranges are handled ahead of the switch because the offset from the first id carries the
// argument: the screen number, or the index in the recent project list. The MainServices entries
// are function pointers tested before the call, so a command whose service is not set does nothing
// here. Unknown ids are ignored.
void QuelMain::commandHandler(unsigned id) {
  int cmd = static_cast<int>(id);
  if (cmd >= CMD_SCREEN_FIRST && cmd <= CMD_SCREEN_LAST) {
    screenCommand(cmd - CMD_SCREEN_FIRST);
    return;
  }
  if (cmd >= CMD_RECENT_FIRST && cmd <= CMD_RECENT_LAST) {
    openProject(SysOpt.getRecentProject(cmd - CMD_RECENT_FIRST));
    return;
  }
  switch (cmd) {
  case CMD_OPEN_PROJECT: openProject(); break;
  case CMD_PRINT_SCREEN: dumpScreen(); break;
  case CMD_PRINT_SETUP: printer.choose(this, false); break;
  case CMD_PAGE_EJECT:
    // outputToPrinter returns silently on an empty queue, so the count is tested here to give the
    // user an answer.
    if (dumpCount > 0) outputToPrinter();
    else WarnBox(this, NOTHING_QUEUED, "No images to dump.");
    break;
  case CMD_EXIT:
    if (App) App->close();
    break;
  case CMD_DEFECT_LIST:
    if (MainServices.editDefectList) MainServices.editDefectList(this);
    break;
  case CMD_LANDMARKS:
    if (MainServices.editLandmarks) MainServices.editLandmarks(this);
    break;
  case CMD_SCREENS:
    if (MainServices.editLayouts) MainServices.editLayouts(this);
    break;
  case CMD_REPORT_MACROS:
    if (MainServices.editReportMacros) MainServices.editReportMacros(this);
    break;
  case CMD_LOOKUP_TABLES: EditLookupTables(this, false); break;
  case CMD_CLEAR_RECENT:
    if (QuestionBox(this, MB_YESNO, "Are you sure?") == IDYES) SysOpt.clearRecentProjectList(this, CMD_RECENT_FIRST);
    break;
  case CMD_QUELADMIN: EditProject(); break;
  case CMD_DLL_LIST: StartMordask(); break;
  case CMD_DBMS: startDBMS(); break;
  case CMD_TUBEFORGE: startTubeForge(); break;
  case CMD_TOOL_TIPS: JAppClass::setUseToolTip(!JAppClass::getUseToolTip()); break;
  case CMD_NULL_CENTER: nullCenterPoint(); break;
  case CMD_SHOW_BALANCE:
    if (MainServices.showBalance) MainServices.showBalance(this);
    break;
  case CMD_RELOAD_COMPONENT: Proj.loadSteamGen(); break;
  case CMD_DESKTOP_SHORTCUT: {
    // The shortcut follows the screen now showing: a layout with a test gives the acquisition
    // icon, while a layout without one, or an empty slot, gives the analysis icon.
    Layout *layout = Lay.layouts[Lay.index];
    if (layout && layout->hasTest()) Proj.createDesktopIcon(this, L"ACQ", L"Tolvaran Acquisition");
    else Proj.createDesktopIcon(this, L"Analysis", L"Tolvaran Analysis");
    break;
  }
  case CMD_SCROLL_UP: case CMD_SCROLL_DOWN: case CMD_SCROLL_UP_FAST: case CMD_SCROLL_DOWN_FAST:
  case CMD_PAGE_DOWN: case CMD_PAGE_UP: case CMD_START_OF_TUBE: case CMD_END_OF_TUBE:
    scrollHandler(cmd);
    break;
  case CMD_SPEED_UP:
    ++scrollSpeed;
    mprintf("Scroll speed is %d.", scrollSpeed);
    break;
  case CMD_SPEED_DOWN:
    // The speed stops at 1. At 0 the line scroll commands would stand still, and below 0 Up and
    // Down would change places.
    if (scrollSpeed > 1) --scrollSpeed;
    mprintf("Scroll speed is %d.", scrollSpeed);
    break;
  case CMD_NEXT_TUBE:
    if (Dset[0]) Dset[0]->readNextFile(1);
    break;
  case CMD_PREV_TUBE:
    if (Dset[0]) Dset[0]->readPrevFile(1);
    break;
  case CMD_LOGON: LogonUserW(this); break;
  case CMD_BALANCE: balanceAll(true, false); break;
  case CMD_RECALL_BALANCE: balanceAll(true, true); break;
  case CMD_SAVE_BALANCE: saveBalance(); break;
  case CMD_PROJECT_INFO: ShowProjInfo(this); break;
  case CMD_ABOUT: ShowAboutDlg(this, JString(L"About Tolvaran Quellaform 32"), JString(), -1); break;
  default: break;
  }
}

// The number indexes Lay.layouts before setScreen has checked its range, so callers must pass a
// valid slot; commandHandler gets it from the screen id range. The user sees numbers counted from
// one.
void QuelMain::screenCommand(int screen) {
  Layout *layout = Lay.layouts[screen];
  if (!layout || !layout->isValid()) {
    warn_printf(INVALID_SCREEN, "Screen %d is not valid.", screen + 1);
    return;
  }
  screenHandler(screen);
  // The name is read back through Lay.index because screenHandler leaves the screen alone when the
  // current layout does not allow a change. The message then names the screen that is still
  // showing.
  Layout *now = Lay.layouts[Lay.index];
  JString name = now ? now->name : JString();
  mprintf("Set screen \"%S\".", &name);
}

// The layout being left decides whether it may be left. An empty current slot cannot object, so
// the change goes ahead. Calling setScreen directly bypasses this question.
void QuelMain::screenHandler(int screen) {
  Layout *current = Lay.layouts[Lay.index];
  if (!current || current->allowScreenChange()) setScreen(screen);
}

void QuelMain::setScreen(int screen) {
  if (screen < 0 || screen >= LayoutList::NUM_SCREEN) return;
  int before = Lay.showLayout(screen);
  HMENU menu = getMenu();
  if (menu) {
    // The old tick is cleared before the new one is set. If the same screen is chosen again, both
    // calls address one entry, and the opposite order would leave it without a tick.
    CheckMenuItem(menu, static_cast<UINT>(CMD_SCREEN_FIRST + before), MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, static_cast<UINT>(CMD_SCREEN_FIRST + screen), MF_BYCOMMAND | MF_CHECKED);
  }
  configureTitleBar();
}

// Builds a fresh popup from the valid layouts and puts it in place of the old one. Ids and key
// texts follow the slot, not the position: with only slots 0 and 2 valid, the menu has two
// entries, showing F1 and F3, with ids CMD_SCREEN_FIRST and CMD_SCREEN_FIRST + 2.
void QuelMain::setScreenMenu() {
  HMENU menu = getMenu();
  if (!menu) return;
  HMENU screens = CreatePopupMenu();
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    Layout *layout = Lay.layouts[i];
    if (!layout || !layout->isValid()) continue;
    AppendMenuItem(screens, ScreenMenuText(i, layout->name), CMD_SCREEN_FIRST + i);
  }
  // The tick goes by command id because skipped slots make positions differ from screen numbers.
  CheckMenuItem(screens, static_cast<UINT>(CMD_SCREEN_FIRST + Lay.index), MF_BYCOMMAND | MF_CHECKED);
  ReplaceMenu(this, menu, SCREEN_MENU, screens);
}

void QuelMain::makeLayouts(bool configure) {
  Layout *current = Lay.layouts[Lay.index];
  // This must come before setScreenMenu, which leaves out invalid layouts; otherwise the current
  // screen would have no entry to tick.
  if (current && !current->isValid()) {
    current->setDefaults();
    current->name = L"Default Screen";
  }
  setScreenMenu();
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    if (!Lay.layouts[i]) continue;
    JArgList hidden;
    hidden.add(WA_BORDERWIDTH, 1);
    // The layouts share one parent panel, so their windows are created unmapped. Just the current
    // layout is shown, once the panel has been configured if that was asked for.
    hidden.add(WA_IS_MAPPED, false);
    Lay.layouts[i]->createWindows(layoutPanel, &hidden);
  }
  if (configure && layoutPanel) layoutPanel->configure(true);
  if (Lay.layouts[Lay.index]) Lay.layouts[Lay.index]->show(true);
}

void QuelMain::remakeLayout(Layout *layout) {
  if (layout) layout->remakeLayout(layoutPanel);
}

// Works from coarse to fine: the whole bar is switched first, then the path to Balance is opened
// again. With enable false, Util stays usable on the bar, the Display Util entry is passed over
// within it, and Balance is passed over within Display Util.
void QuelMain::enableTesterMenus(bool enable) {
  Layout *layout = Lay.layouts[Lay.index];
  if (layout) layout->enableTestMenus(enable);
  HMENU bar = getMenu();
  if (!bar) return;
  EnableMenu(bar, enable);
  EnableTopMenu(bar, UTIL_MENU, true);
  if (HMENU util = SubMenuNamed(bar, UTIL_MENU)) EnableItems(util, enable, DISPLAY_UTIL_MENU, -1);
  if (HMENU display = SubMenuNamed(bar, DISPLAY_UTIL_MENU)) EnableItems(display, enable, nullptr, CMD_BALANCE);
  // Windows does not repaint the bar when its entries change state, so the new look has to be
  // drawn explicitly.
  if (getWindow()) DrawMenuBar(getWindow());
}

// Does nothing while a project is open. Otherwise the title bar, client area and menus are shut
// off first, and the few commands that make sense without a project are switched on afterwards; in
// the opposite order the general switch would undo them.
void QuelMain::disableProject() {
  if (!Proj.noProject) return;
  disableTitleBar();
  disableClientArea();
  HMENU bar = getMenu();
  if (!bar) return;
  EnableMenu(bar, false);
  EnableTopMenu(bar, FILE_MENU, true);
  // Recent Projects is passed over, since choosing from it is one of the ways to get a project.
  if (HMENU file = SubMenuNamed(bar, FILE_MENU)) EnableItems(file, false, RECENT_MENU, -1);
  EnableTopMenu(bar, UTIL_MENU, true);
  if (HMENU util = SubMenuNamed(bar, UTIL_MENU)) EnableItems(util, false, nullptr, -1);
  for (int cmd : {CMD_OPEN_PROJECT, CMD_EXIT, CMD_ABOUT})
    EnableMenuItem(bar, static_cast<UINT>(cmd), MF_BYCOMMAND | MF_ENABLED);
  if (getWindow()) DrawMenuBar(getWindow());
}

// recall matters only when balance is true. The call to setAllBalance is made for each existing
// data set even when balance is false, and its last argument depends on whether that set is
// acquiring.
void QuelMain::balanceAll(bool balance, bool recall) {
  for (int d = 0; d < NUM_DSET; ++d) {
    DataSet *ds = Dset[d];
    if (!ds) continue;
    if (balance) ds->balance(recall);
    DataAccessor::setAllBalance(d, -1, ds->is_acquiring ? 1 : 65535);
  }
}

void QuelMain::saveBalance() {
  for (DataSet *ds : Dset)
    if (ds) ds->saveBalance();
  mprintf("Balance points saved.");
}

// Each data set takes its own current center as its null point, so the sets may end up with
// different values.
void QuelMain::nullCenterPoint() {
  for (DataSet *ds : Dset)
    if (ds) ds->null_point = ds->center_point;
}

// A tool window of a title-bar toggle: opened when the toggle goes down, for
// the data set the mouse chose; without its window the toggle is released.
void QuelMain::toolToggle(JToggleButton *t, int dset) {
  // Stays null for a toggle missing from the chain as well as for a service that is not set; both
  // end with the toggle released and a message.
  void (*open)(JWindow *, int, JToggleButton *) = nullptr;
  if (t == tlistToggle) open = MainServices.showTlist;
  else if (t == summaryToggle) open = MainServices.showSummary;
  else if (t == messageToggle) open = MainServices.showMessages;
  else if (t == curveToggle) open = MainServices.showCurve;
  else if (t == autoLocToggle) open = MainServices.showAutoLoc;
  else if (t == reportToggle) open = MainServices.showReport;
  else if (t == historyToggle) open = MainServices.showHistory;
  if (open) {
    open(this, dset, t);
    return;
  }
  t->setState(0);
  mprintf("That window is not available.");
}

// The toggle has already changed when the event arrives, so e->state is the new state. Releasing a
// toggle opens nothing: the options, compare and tool window branches act when it goes down, while
// listening, setup and screening also deal with its release.
void QuelMain::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  JToggleButton *t = e->button;
  int dset = ToggleDataSet(e->kind, e->modifiers);
  if (t == listenToggle) {
    listenForController(e->state);
  } else if (t == setupToggle) {
    showSetup(e->kind, e->modifiers);
  } else if (t == screeningToggle) {
    // A right click is not meant to switch screening, yet it has flipped the toggle, so the
    // earlier state is worked out by negation and put back. With screening on, the event brings
    // state 0, before is true, the screening is loaded and the toggle returns to 1. With screening
    // off, nothing is loaded.
    bool before = !e->state;
    if (e->kind & MouseEvent::MOUSE_RIGHT) {
      if (before && Dset[0]) Dset[0]->loadScreening(true);
      t->setState(before ? 1 : 0);
    } else if (Dset[0]) {
      Dset[0]->setScreening(e->state);
    }
  } else if (t == optionsToggle) {
    if (!e->state) return;
    if (MainServices.editSystemOptions) MainServices.editSystemOptions(this, t);
    else t->setState(0);
  } else if (t == compareToggle) {
    if (!e->state) return;
    if (MainServices.showCompare) MainServices.showCompare(this, t);
    else {
      t->setState(0);
      mprintf("That window is not available.");
    }
  } else if (e->state) {
    toolToggle(t, dset);
  }
}

// A right click works on the stored setup, saving it with shift and loading it without, and then
// releases the toggle because no window was opened. Another click opens the setup window if the
// toggle is now down.
void QuelMain::showSetup(int mouseKind, int modifiers) {
  DataSet *ds = Dset[0];
  if (mouseKind & MouseEvent::MOUSE_RIGHT) {
    if (ds && (modifiers & MouseEvent::MODIFIER_SHIFT)) ds->storeSetup(this);
    else if (ds) {
      ds->loadSetup();
      mprintf("Loaded cal setup.");
    }
    if (setupToggle) setupToggle->setState(0);
  } else if (setupToggle && setupToggle->getState()) {
    if (MainServices.showSetup) MainServices.showSetup(this, setupToggle);
    else setupToggle->setState(0);
  }
  // Reached after each kind of click, including one that releases the setup toggle: screening is
  // switched off in data set 0 and its toggle is released to match.
  if (screeningToggle && screeningToggle->getState()) {
    if (ds) ds->setScreening(false);
    screeningToggle->setState(0);
  }
}

void QuelMain::openProject() { openProject(GetOpenProjDir(this)); }

// The state of an open project is stored before the path is examined, so it is written even when a
// null path then ends the call.
void QuelMain::openProject(JString const &path) {
  if (!Proj.noProject) state.store();
  if (path.isNull()) return;
  OpenProject(L"tolvaran", path, OPEN_HAND_OVER);
}

void QuelMain::startDBMS() { OpenProject(L"dbms", Proj.getProjDir(), 0); }

void QuelMain::startTubeForge() {
  // Only a result of 1 leads to a reload of the steam generator data; other results leave what is
  // in memory as it is.
  if (OpenProject(L"tubeforge", Proj.getProjDir(), OPEN_WAIT) == 1) Proj.loadSteamGen();
}
