// The main window's menus, command table, map file commands, the map's mouse
// handling and the button bar.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <dbms/headerdlg.h>
#include <dbms/mappreview.h>
#include <dbms/maptools.h>
#include <dbms/modelupload.h>
#include <basislib/openproject.h>
#include <basislib/project.h>
#include <basislib/projectchooser.h>
#include <basislib/systemoption.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jbutton.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

namespace {

// Menu choices and shortcuts pass through menuHandler into commandHandler, which sends each id to
// a small method that changes the legend, the map file or the tube selection, or opens a dialog.
// The current map is the pair legend and mapFile, and the commands that put another map in its
// place ask about unsaved changes first. A right click on the map leaves a tube and a shift state
// in remembered and addSelection, which the selection commands read later. The button bar does not
// use command ids: its buttons call their handlers directly.
ERRCODE const SYMBOLS_DELETED(DBMS_MODULE, 1033);

// tubeforge ends with this code when it stored the component.
unsigned long const MODEL_STORED = 1;

} // namespace

// MakeMenu reads one flat list: a popup takes a title, an item takes a text and an id, and the end
// marks close them, so a left-out argument shifts the meaning of those after it. The titles
// "Recent Databases" and "Recent Maps" are also search keys: rebuildRecentMenu finds the popups by
// these texts, so a title changed here must change there too.
void DBase::makeMenu(HMENU &menu, HACCEL &accel) {
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"Open Project ...", DB_OPEN_PROJECT,
        MENU_SEPARATOR,
        MENU_ITEM, L"&New Map ...\tCtrl+N", DB_NEW_MAP,
        MENU_ITEM, L"&Open Map ...\tCtrl+O", DB_OPEN_MAP,
        MENU_SEPARATOR,
        MENU_ITEM, L"Import Map ...", DB_IMPORT_MAP,
        MENU_ITEM, L"Export Map ...", DB_EXPORT_MAP,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Save Map\tCtrl+S", DB_SAVE_MAP,
        MENU_ITEM, L"Save Map &As ...", DB_SAVE_MAP_AS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Print Set&up ...", DB_PRINT_SETUP,
        MENU_ITEM, L"Print Preview ...", DB_PRINT_PREVIEW,
        MENU_ITEM, L"&Print ...\tCtrl+P", DB_PRINT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Store &Metafile ...", DB_STORE_METAFILE,
        MENU_ITEM, L"Store &Bitmap ...", DB_STORE_BITMAP,
        MENU_SEPARATOR,
        MENU_POPUP, L"Recent Projects",
          MENU_ITEM, L"<None>", DB_RECENT_PROJECT_NONE,
        MENU_END_POPUP,
        MENU_POPUP, L"Recent Databases",
          MENU_ITEM, L"<None>", DB_RECENT_DATABASE_NONE,
        MENU_END_POPUP,
        MENU_POPUP, L"Recent Maps",
          MENU_ITEM, L"<None>", DB_RECENT_MAP_NONE,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"E&xit ...", DB_EXIT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"Undo\tCtrl+Z", DB_UNDO,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Deselect All Tubes", DB_DESELECT_ALL_TUBES,
        MENU_ITEM, L"Select All &Tubes", DB_SELECT_ALL_TUBES,
        MENU_ITEM, L"Select All &Symbols", DB_SELECT_ALL_SYMBOLS,
        MENU_ITEM, L"Select &Open Tubes", DB_SELECT_OPEN_TUBES,
        MENU_ITEM, L"Select &Periph", DB_SELECT_PERIPH,
        MENU_SEPARATOR,
        MENU_ITEM, L"Delete All &Entries", DB_DELETE_ALL_ENTRIES,
      MENU_END_POPUP,
      MENU_POPUP, L"&Project",
        MENU_ITEM, L"&Clear Recent Projects ...", DB_CLEAR_RECENT_PROJECTS,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"Map Full Screen\tEsc", DB_MAP_FULL_SCREEN,
        MENU_ITEM, L"Flip Horizontal", DB_FLIP_HORIZONTAL,
        MENU_ITEM, L"Flip Vertical", DB_FLIP_VERTICAL,
        MENU_SEPARATOR,
        MENU_ITEM, L"Show Floating ID", DB_FLOATING_ID,
      MENU_END_POPUP,
      MENU_POPUP, L"&Database",
        MENU_ITEM, L"&New Database ...", DB_NEW_DATABASE,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Open Database ...", DB_OPEN_DATABASE,
        MENU_ITEM, L"&Close Database", DB_CLOSE_DATABASE,
        MENU_SEPARATOR,
        MENU_ITEM, L"Create &History ...", DB_CREATE_HISTORY,
        MENU_ITEM, L"Upload &Reports ...", DB_UPLOAD_REPORTS,
        MENU_ITEM, L"Upload Component ...", DB_UPLOAD_COMPONENT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Clear Recent DBMS ...", DB_CLEAR_RECENT_DBMS,
        MENU_ITEM, L"Clear Recent Maps ...", DB_CLEAR_RECENT_MAPS,
      MENU_END_POPUP,
      MENU_POPUP, L"&Tools",
        MENU_ITEM, L"QuelAdmin ...", DB_QUELADMIN,
        MENU_ITEM, L"TubeForge ...", DB_TUBEFORGE,
      MENU_END_POPUP,
      MENU_POPUP, L"&Util",
        MENU_ITEM, L"Convert Reports ...", DB_CONVERT_REPORTS,
        MENU_SEPARATOR,
        MENU_ITEM, L"Create Desktop Shortcut ...", DB_DESKTOP_SHORTCUT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Help",
        MENU_ITEM, L"&Project Info", DB_PROJECT_INFO,
        MENU_ITEM, L"&About DBMS", DB_ABOUT,
      MENU_END_POPUP,
      MENU_END);
  // These entries stand for an empty list, so they are greyed; commandHandler has no case for
  // their ids.
  for (int none : {DB_RECENT_PROJECT_NONE, DB_RECENT_DATABASE_NONE, DB_RECENT_MAP_NONE})
    EnableMenuItem(menu, static_cast<UINT>(none), MF_BYCOMMAND | MF_GRAYED);
}

// Derives the check marks from the map's orientation and the tooltip flag, so the flip and
// floating ID commands need not touch the menu. Other menus, and calls before the map exists, are
// skipped.
void DBase::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu() || !map) return;
  auto check = [menu](int id, bool on) {
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  check(DB_FLIP_HORIZONTAL, map->getXOrient() == -1);
  check(DB_FLIP_VERTICAL, map->getYOrient() == -1);
  check(DB_FLOATING_ID, TubesheetMap::getUseToolTip());
}

void DBase::menuHandler(unsigned id, unsigned code) {
  if (code <= 1) commandHandler(static_cast<int>(id)); // a menu (0) or a shortcut (1)
}

namespace {

// Commands that write the database or close or change the connection: none
// runs while a dialog holds the database's transaction (the repairs dialog).
bool TouchesTheDatabase(int id) {
  // The upper bound is exclusive: of ten ids, first + 9 is the last. These ranges must match those
  // in commandHandler, or a recent entry would get past the transaction check.
  if (id >= DB_RECENT_PROJECT_FIRST && id < DB_RECENT_PROJECT_FIRST + 10) return true;
  if (id >= DB_RECENT_DATABASE_FIRST && id < DB_RECENT_DATABASE_FIRST + DBMSOptions::MAX_RECENT) return true;
  switch (id) {
  case DB_OPEN_PROJECT:
  case DB_EXIT:
  case DB_NEW_DATABASE:
  case DB_OPEN_DATABASE:
  case DB_CLOSE_DATABASE:
  case DB_UPLOAD_REPORTS:
  case DB_UPLOAD_COMPONENT: return true;
  default: return false;
  }
}

} // namespace

// Ids that form ranges are handled first and turned into list indexes, so first + 2 means the
// third entry; the switch takes the single ids and ignores unknown ones. A new command that writes
// the database or changes the connection must also be added to TouchesTheDatabase.
void DBase::commandHandler(int id) {
  if (TouchesTheDatabase(id) && !CheckNoTransactionHolder()) return;
  if (id >= DB_RECENT_PROJECT_FIRST && id < DB_RECENT_PROJECT_FIRST + 10) {
    openProject(SysOpt.getRecentProject(id - DB_RECENT_PROJECT_FIRST));
    return;
  }
  if (id >= DB_RECENT_DATABASE_FIRST && id < DB_RECENT_DATABASE_FIRST + DBMSOptions::MAX_RECENT) {
    recentDatabase(id - DB_RECENT_DATABASE_FIRST);
    return;
  }
  if (id >= DB_RECENT_MAP_FIRST && id < DB_RECENT_MAP_FIRST + DBMSOptions::MAX_RECENT) {
    recentMap(id - DB_RECENT_MAP_FIRST);
    return;
  }
  // Relies on the select and deselect ids being numbered together: an id inside this range goes to
  // selectCommand and does not reach the switch.
  if (id >= DB_SELECT_ALL_TUBES && id <= DB_DESELECT_PERIPH) {
    selectCommand(id);
    return;
  }
  switch (id) {
  case DB_NEW_MAP: newMap(); break;
  case DB_OPEN_MAP: openMapChosen(); break;
  case DB_SAVE_MAP: saveMap(); break;
  case DB_SAVE_MAP_AS: saveMapAs(); break;
  case DB_IMPORT_MAP: importMapChosen(); break;
  case DB_EXPORT_MAP: exportMapChosen(); break;
  case DB_PRINT_SETUP: printer.choose(this, false); break;
  case DB_PRINT_PREVIEW: ShowMapPreview(this, JString(L"Map Print Preview"), &printer); break;
  case DB_PRINT: print(); break;
  case DB_STORE_METAFILE: storeMetafile(metafileDlg.getSaveAsFileName(this, nullptr)); break;
  case DB_STORE_BITMAP: storeBitmap(bitmapDlg.getSaveAsFileName(this, nullptr)); break;
  case DB_EXIT:
    if (App) App->close();
    break;
  case DB_UNDO: undo(); break;
  case DB_DELETE_ALL_ENTRIES: deleteAllEntries(); break;
  case DB_REPAIRS:
    if (CheckConnected(db)) ShowRepairDlg(this);
    break;
  case DB_OPEN_PROJECT: openProject(GetOpenProjDir(this)); break;
  case DB_CLEAR_RECENT_PROJECTS:
    if (QuestionBox(this, MB_YESNO, "Are you sure?") == IDYES)
      SysOpt.clearRecentProjectList(this, DB_RECENT_PROJECT_FIRST);
    break;
  case DB_MAP_FULL_SCREEN: map->fullScreen(true); break;
  case DB_FLIP_HORIZONTAL: map->flipHorz(); break;
  case DB_FLIP_VERTICAL: map->flipVert(); break;
  case DB_FLOATING_ID: TubesheetMap::setUseToolTip(!TubesheetMap::getUseToolTip()); break;
  case DB_NEW_DATABASE:
    mprintf("Create database ...");
    createDatabase(databaseDlg.getSaveAsFileName(this, nullptr));
    break;
  case DB_OPEN_DATABASE:
    mprintf("Connect to a database ...");
    connect(databaseDlg.getOpenFileName(this, nullptr));
    break;
  case DB_CLOSE_DATABASE: disconnect(); break;
  case DB_CREATE_HISTORY:
    if (CheckConnected(db)) ShowHistoryDlg(this);
    break;
  case DB_UPLOAD_REPORTS: ShowReportImportDlg(this); break;
  case DB_UPLOAD_COMPONENT:
    if (QuestionBox(this, MB_YESNO, "Are you sure you wish to upload the component to the database?") == IDYES)
      UploadModel(this, db); // it checks for a database itself
    break;
  case DB_CLEAR_RECENT_DBMS: clearRecentDatabases(); break;
  case DB_CLEAR_RECENT_MAPS: clearRecentMaps(); break;
  case DB_IGNORE_SECTION: toggleIgnoreSection(); break;
  case DB_QUELADMIN: runQuelAdmin(); break;
  case DB_TUBEFORGE: runTubeForge(); break;
  case DB_CONVERT_REPORTS: ShowReportConvDlg(this); break;
  case DB_DESKTOP_SHORTCUT: Proj.createDesktopIcon(this, L"DBMS", L"Tolvaran DBMS"); break;
  case DB_PROJECT_INFO: ShowProjInfo(this); break;
  case DB_ABOUT: ShowAboutDlg(this, JString(L"About Tolvaran DBMS"), JString(), -1); break;
  default: break;
  }
}

// ---------------------------------------------------------------- the map file

int DBase::askSaveMap() {
  if (!legend.modified) return 5;
  int answer = QuestionBox(this, MB_YESNOCANCEL, "Do you wish to save changes to the map?");
  if (answer == IDYES) {
    saveMap();
    if (App) App->setExitCode(1);
  }
  return answer;
}

void DBase::newMap() {
  if (askSaveMap() == IDCANCEL) return;
  // With no file name, the next saveMap falls through to saveMapAs and asks for one.
  mapFile.clear();
  legend = MapLegend();
  legend.paintSymbols();
  clearUndo();
  refreshAll();
  // Reset last, so that none of the steps above can leave a new, empty map marked as changed.
  legend.modified = false;
}

void DBase::openMapChosen() {
  if (askSaveMap() == IDCANCEL) return;
  openMap(mapDlg.getOpenFileName(this, nullptr));
}

// Does not ask about unsaved changes itself, so callers run askSaveMap first, as openMapChosen and
// recentMap do. A null path leaves the current map as it is.
void DBase::openMap(JString const &path) {
  if (path.isNull()) return;
  legend.load(path);
  mapFile = path;
  // The snapshots belong to the previous map; undoing across the load would put its legend under
  // the new file name.
  clearUndo();
  refreshAll();
  if (map) map->draw();
  addRecentMap(path);
}

// Both save commands end here. The path becomes the current map file, so a Save As also decides
// where later plain saves go.
void DBase::storeMap(JString const &path) {
  if (path.isNull()) return;
  mapFile = path;
  if (legend.store(path)) mprintf("Saved map \"%S\".", &path);
  addRecentMap(path);
  refreshInfo();
}

void DBase::saveMap() {
  if (mapFile.notNull())
    storeMap(mapFile);
  else
    saveMapAs();
}

void DBase::saveMapAs() { storeMap(mapDlg.getSaveAsFileName(this, nullptr)); }

void DBase::importMapChosen() { importMap(templateDlg.getOpenFileName(this, L"Import From User")); }

// The chosen file is copied to the maps folder, and the copy is loaded and becomes the current map
// file, so later saves go to the copy and not to the user's own file.
void DBase::importMap(JString const &chosen) {
  if (chosen.isNull() || askSaveMap() == IDCANCEL) return;
  JString copy;
  if (!CopyFileToDir(chosen, JString(L"maps"), &copy, 1)) return;
  if (!legend.load(copy)) return;
  mprintf("Imported \"%S\".", &chosen);
  mapFile = GetRelPath(copy);
  refreshAll();
  if (map) map->draw();
}

void DBase::exportMapChosen() {
  templateDlg.setInitialFileName(mapFile);
  exportMap(templateDlg.getSaveAsFileName(this, L"Export To User As"));
}

void DBase::exportMap(JString const &path) {
  if (path.isNull()) return;
  // An export does not save the map's own file, so the flag is put back after the store. Otherwise
  // askSaveMap could miss unsaved changes. For the same reason mapFile and the recent list are
  // left alone.
  bool wasModified = legend.modified;
  bool stored = legend.store(path);
  legend.modified = wasModified;
  if (stored) mprintf("Exported \"%S\".", &path);
}

void DBase::recentDatabase(int n) {
  if (n < DbmsOpt.recentDatabases.getCount()) {
    JString path = DbmsOpt.recentDatabases[n];
    connect(path);
  }
}

void DBase::recentMap(int n) {
  if (askSaveMap() == IDCANCEL || n >= DbmsOpt.recentMaps.getCount()) return;
  // A copy, not a reference: openMap ends in addRecentMap, which reworks this same array while the
  // path is still in use.
  JString path = DbmsOpt.recentMaps[n];
  openMap(path);
}

// ---------------------------------------------------------------- map commands

void DBase::selectCommand(int id) {
  // This id has no entry in the table below, so it must not reach the index calculation.
  if (id == DB_DESELECT_ALL_TUBES) {
    map->clearSelected();
    return;
  }
  // The deselect commands run the select commands' calls with false for selecting.
  static int const SELECT_OF_DESELECT[] = {DB_SELECT_ALL_SYMBOLS, DB_SELECT_SYMBOL, DB_SELECT_OPEN_TUBES,
                                           DB_SELECT_SECTION,     DB_SELECT_GROUP,  DB_SELECT_ROW,
                                           DB_SELECT_PERIPH};
  // Ids up to DB_SELECT_PERIPH select; the rest index the table by their distance from
  // DB_DESELECT_ALL_SYMBOLS. A distance of 2 gives DB_SELECT_OPEN_TUBES with select false, so the
  // table must keep the order of the deselect ids.
  bool select = id <= DB_SELECT_PERIPH;
  int command = select ? id : SELECT_OF_DESELECT[id - DB_DESELECT_ALL_SYMBOLS];
  switch (command) {
  case DB_SELECT_ALL_TUBES: map->selectAllTubes(); break;
  case DB_SELECT_ALL_SYMBOLS: map->selectAllSymbols(select, addSelection); break;
  case DB_SELECT_SYMBOL: map->selectSymbol(remembered, select, addSelection); break;
  case DB_SELECT_OPEN_TUBES: map->selectOpenTubes(select, addSelection); break;
  case DB_SELECT_SECTION: map->selectSection(remembered, select, addSelection); break;
  case DB_SELECT_GROUP: map->selectGroup(remembered, select, addSelection); break;
  case DB_SELECT_ROW: map->selectRow(remembered, select, addSelection); break;
  case DB_SELECT_PERIPH: map->selectPeriph(select, addSelection); break;
  default: break;
  }
}

void DBase::deleteAllEntries() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you want to delete all entries?") != IDYES) return;
  // Runs from the end so that a deletion does not move entries still to be visited; counting up
  // would skip the one after each deleted entry.
  for (int i = legend.numEntry() - 1; i >= 0; --i) legend.deleteEntry(i);
  legendTable->update(legend.numEntry());
  legendTable->setFirstRow(0);
  map->draw();
  showCounts();
}

// The command carries no row, so it uses the one legendMouse stored in popupRow at the right
// click. The range test covers a row that no longer exists.
void DBase::toggleIgnoreSection() {
  if (popupRow < 0 || popupRow >= legend.numEntry()) return;
  MapFill *entry = legend[popupRow];
  entry->ignoreSection = entry->ignoreSection ? 0 : 1;
  legend.paintSymbols();
  // The row count is unchanged, so -1 is passed; after deletions the calls pass the new count
  // instead.
  legendTable->update(-1);
  showCounts();
  map->draw();
}

void DBase::runQuelAdmin() {
  EditProject();
  setSystemMacros();
  refreshInfo();
}

void DBase::runTubeForge() {
  if (askSaveMap() == IDCANCEL) return;
  // Waits for the program to end; with any other exit code nothing is reloaded and the legend
  // stays as it was.
  if (OpenProject(L"tubeforge", Proj.getProjDir(), OPEN_WAIT) != MODEL_STORED) return;
  // The order matters: the new model must be loaded before the legend drops tubes it lacks, and
  // the reduced legend must be painted before the map is shown with the new model.
  Proj.loadSteamGen();
  int deleted = legend.removeMissingTubes();
  legend.paintSymbols();
  map->set(&SG);
  map->fullScreen(true);
  legendTable->update(-1);
  refreshInfo();
  if (deleted > 0) WarnBox(this, SYMBOLS_DELETED, "%D map symbols were deleted!", deleted);
}

void DBase::openProject(JString const &folder) {
  if (folder.isNull()) return;
  OpenProject(L"dbms", folder, OPEN_HAND_OVER);
}

// ---------------------------------------------------------------- the map's mouse

void DBase::mapMouse(JWindow *, MouseEvent *e) {
  if ((e->kind & Event::MOUSE_DOUBLE) && (e->kind & Event::MOUSE_LEFT)) {
    // A negative result means that no tube was found, and it must not be used as an index into SG.
    int tube = map->nearestTube(e->point);
    if (tube >= 0) ShowTubeDlg(this, this, SG[tube].row, SG[tube].col, SG[tube].sec);
    return;
  }
  if (e->kind == (Event::MOUSE_RELEASE | Event::MOUSE_RIGHT) && !e->isControl()) {
    // Stored before the menu opens, because the chosen command arrives as a bare id without mouse
    // position or shift state; selectCommand reads both from here.
    remembered = map->nearestTube(e->point);
    addSelection = e->isShifted();
    PopupMenu(mapPopup, e->point, this, map);
  }
}

void DBase::mapEvent(JWindow *, TubesheetMapEvent *e) {
  if (e->kind == 1) showCounts();
}

// ---------------------------------------------------------------- the button bar

void DBase::makeButtonBar() {
  for (int i = 0; i < MapFillType::count(); ++i) {
    auto *t = static_cast<JToggleButton *>(addToggle(static_cast<wchar_t const *>(MapFillType::keywordAt(i)), SIDE_RIGHT));
    if (!t) continue;
    // The button carries its type's index, which fillTypeHandler passes to MapFillType::at, so
    // keywordAt and at must number the types alike.
    t->setUser1(i);
    t->addEventHandler(new ToggleButtonHandler<DBase>(this, &DBase::fillTypeHandler));
    fillToggles.add(t);
  }
  // Pairs the address of a member with its caption, so the loop can store each button in its
  // member. toggleHandler later tells the buttons apart by comparing against those members.
  struct Toggle {
    JToggleButton **place;
    wchar_t const *text;
  } const toggles[] = {
      {&headerToggle, L"HEADER"}, {&optionsToggle, L"OPTIONS"}, {&sqlToggle, L" SQL "}, {&plansToggle, L"PLANS"}};
  for (Toggle const &t : toggles) {
    *t.place = static_cast<JToggleButton *>(addToggle(t.text, SIDE_LEFT));
    if (*t.place) (*t.place)->addEventHandler(new ToggleButtonHandler<DBase>(this, &DBase::toggleHandler));
  }
  updateButton = addPushButton(L"UPDATE", SIDE_LEFT);
  if (updateButton)
    updateButton->addEventHandler(new PushButtonHandler<DBase>(this, &DBase::updateHandler));
}

void DBase::fillTypeHandler(JWindow *, ToggleButtonEvent *e) {
  if (!e->state) return;
  MapFillType *type = MapFillType::at(e->button->getUser1());
  if (type) type->createWithDialog(this, e->button);
}

void DBase::toggleHandler(JWindow *, ToggleButtonEvent *e) {
  if (!e->state) return;
  JToggleButton *t = e->button;
  if (t == optionsToggle) {
    setSystemMacros();
    if (ShowDbmsOptions(this, t)) applyMapOptions();
  } else if (t == headerToggle) {
    EditMapHeader(this, t);
  } else if (t == plansToggle) {
    ShowSavePlanDlg(this, t);
  } else if (t == sqlToggle) {
    if (!CheckConnected(db)) {
      // No dialog opens here, so the button is set back; otherwise it would stay pressed.
      t->setState(0);
      return;
    }
    ShowSQLDlg(this, t);
  }
}

// Runs when the button's state is 0, whereas the toggle handlers act on a set state.
void DBase::updateHandler(JWindow *, PushButtonEvent *e) {
  if (!e->state) updateMap();
}

void DBase::updateMap() {
  // The destructor clears MapUpdateRunning however the method is left, so an exception from the
  // update cannot leave the flag set.
  struct Flag {
    Flag() { MapUpdateRunning = true; }
    ~Flag() { MapUpdateRunning = false; }
  } running;
  saveUndo("Update Map");
  mprintf("Execute ...");
  legend.update(this);
  map->draw();
  legendTable->update(-1);
  showCounts();
  mprintf("Done updating map.");
}
