// The main window: construction, the set-up with the start-up connection,
// the database connection, the caption, the no-project state and closing.
#include <dbms/dbase.h>
#include <dbms/daoaccess.h>
#include <dbms/dbmsoptions.h>
#include <dbms/formatlist.h>
#include <dbms/isisconversion.h>
#include <dbms/projectschema.h>
#include <dbms/queryhistory.h>
#include <basislib/defectlist.h>
#include <basislib/project.h>
#include <basislib/systemoption.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jcolordlg.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>
#include <tavik/jtablewin.h>

// MakeDBase brings the window up in two stages: the constructor loads the options and lists that
// need no window, then init builds the controls and decides from Proj what happens next. Without a
// project the window is greyed down to a few commands; with a project whose lock is held, the
// start-up connection runs. Opening a database goes through connect, which replaces the current
// connection and turns a DAO exception into a message and a false result. The other methods read
// the connection state from db itself, so no separate flag has to be kept in step.
bool MapUpdateRunning = false;

namespace {

ERRCODE const CONNECT_FAILED(DBMS_MODULE, 1032);
ERRCODE const CLOSE_FAILED(DBMS_MODULE, 1036);
ERRCODE const DISCONNECT_FAILED(DBMS_MODULE, 1034);

wchar_t const DEFAULT_DATABASE[] = L"dbms\\project.mdb";
wchar_t const CUSTOM_COLORS[] = L"config\\dbms\\cust_colors.opt";
// The administration program sets it on a project it has just replicated.
int const REPLICATED_FLAG = 2;

wchar_t const FILE_MENU[] = L"File";
wchar_t const HELP_MENU[] = L"Help";
wchar_t const RECENT_PROJECTS[] = L"Recent Projects";

// FindSubMenu gives the menu that holds the title and, through pos, the place in it; GetSubMenu
// turns that pair into the submenu's own handle. The result is null when the title is not found,
// so callers test it first.
HMENU SubMenuNamed(HMENU menu, wchar_t const *text) {
  int pos = 0;
  HMENU holder = FindSubMenu(menu, text, &pos);
  return holder ? GetSubMenu(holder, pos) : nullptr;
}

// Greys every item of a menu but the submenu of that title.
void GreyItems(HMENU menu, wchar_t const *exceptSubmenu) {
  int n = GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i) {
    // Items are addressed by position because separators and submenus have no command id to go by.
    // A null exceptSubmenu greys them all.
    if (exceptSubmenu && GetMenuStringW(menu, static_cast<unsigned>(i), MF_BYPOSITION) == JString(exceptSubmenu))
      continue;
    EnableMenuItem(menu, static_cast<UINT>(i), MF_BYPOSITION | MF_GRAYED);
  }
}

void EnableTopMenu(HMENU bar, wchar_t const *text) {
  int pos = 0;
  // The comparison with bar accepts the title only at the top level; a match found deeper would
  // give a position that means nothing in the bar.
  if (FindSubMenu(bar, text, &pos) == bar) EnableMenuItem(bar, static_cast<UINT>(pos), MF_BYPOSITION | MF_ENABLED);
}

} // namespace

DBase *MakeDBase(wchar_t const *title, JArgList *list) {
  auto *w = new DBase(title);
  w->init(nullptr, list);
  return w;
}

DBase::DBase(wchar_t const *title)
    : JMainWin(title), map(nullptr), legendTable(nullptr), infoLabel(nullptr), countLabel(nullptr),
      headerToggle(nullptr), optionsToggle(nullptr), sqlToggle(nullptr), plansToggle(nullptr),
      updateButton(nullptr), readOnlyField(-1), remembered(0), addSelection(false), popupRow(-1),
      topPanel(nullptr), mapPopup(nullptr), legendPopup(nullptr), dragRow(-1), dragCol(-1), dragging(false), symbolTubes(0),
      openTubes(0), selectedTubes(0) {
  // The resolution is asked from the printer at each call and not stored, so a later change of
  // printer is followed.
  printerResolution = [this] { return printer.pixelsPerInch(); };
  DbmsOpt.load();
  LoadCurrentDefectList();
  FmtLst.load();
  QueryHist.load();
  setSystemMacros();
  upgrade.reset();
}

DBase::~DBase() {
  // The exception has to end here: one that leaves a destructor terminates the program.
  if (db.IsOpen()) {
    try {
      db.Close();
    } catch (CDaoException &e) {
      DaoErrorBox(e, CLOSE_FAILED, "Could not close database.");
    }
  }
  clearUndo();
  if (mapPopup) DestroyMenu(mapPopup);
  if (legendPopup) DestroyMenu(legendPopup);
}

void DBase::init(JWindow *parent, JArgList *list) {
  // This has to run before startUpConnection, which would otherwise open the first database and
  // map of the lists being cleared.
  if (Proj.isFlagSet(REPLICATED_FLAG)) clearReplicatedLists();
  CustColorOpt.load(JString(CUSTOM_COLORS), true);
  JMainWin::init(parent, list);
  makeButtonBar();
  makePanel();
  makeMap();
  readOnlyField = addMessageWin(10, SIDE_RIGHT);
  addMessageWin(20, SIDE_LEFT);
  setUpFileDialogs();
  // It must follow makeMap, since applyMapOptions returns without effect while map is null.
  applyMapOptions();
  legend.site = Proj.site;
  legend.outageName = Proj.getOutage();
  SysOpt.updateRecentProjectList(this, Proj.getProjDir(), DB_RECENT_PROJECT_FIRST);
  updateUndoMenu();
  drawCaption(SIZE_RESTORED);
  configureAll(false);
  // A project that is open without its lock takes neither branch: the window stays usable but
  // starts with no connection.
  if (Proj.noProject)
    setNoProjectState();
  else if (Proj.hasLock)
    startUpConnection();
  refreshAll();
}

// A replicated project starts without the lists of the project it came from.
void DBase::clearReplicatedLists() {
  DbmsOpt.recentDatabases.clear();
  DbmsOpt.recentMaps.clear();
  DbmsOpt.store();
  // The flag goes only after the emptied lists are stored. If the program stops in between, the
  // next start just clears them again.
  Proj.clearFlag(REPLICATED_FLAG);
  Proj.storeProject();
}

void DBase::setUpFileDialogs() {
  struct Setup {
    JFileDlg *dialog;
    wchar_t const *folder, *ext, *description, *pattern;
  } const setups[] = {
      {&databaseDlg, L"dbms", L"mdb", L"Accesss (*.mdb)", L"*.mdb"},
      {&mapDlg, L"maps", L"map", L"Maps (*.map)", L"*.map"},
      {&templateDlg, L"[TOLVARAN_DIR]\\user\\map_templates\\", L"map", L"Map Template (*.map)", L"*.map"},
      {&metafileDlg, L"temp", L"emf", L"Metafiles (*.emf)", L"*.emf"},
      {&bitmapDlg, L"temp", L"bmp", L"Bitmaps (*.bmp)", L"*.bmp"},
  };
  for (Setup const &s : setups) {
    s.dialog->setInitialDir(s.folder, false);
    s.dialog->setDefaultExt(s.ext);
    s.dialog->addFilter(s.description, s.pattern);
  }
}

// Tries the most recent database, then the default one, then a new default, each step only while
// nothing is connected. Example: the list starts with the default path but the file is gone; the
// first two steps are skipped and createDatabase makes and connects it. The latest map is opened
// whatever the outcome.
void DBase::startUpConnection() {
  JString fallback(DEFAULT_DATABASE);
  if (DbmsOpt.recentDatabases.getCount() > 0) {
    // A copy and not a reference into the list, because connect hands the path on to
    // addRecentDatabase while still using it.
    JString first = DbmsOpt.recentDatabases[0];
    // The default database that was deleted is made anew below, without an error.
    if (!(first == fallback && !FileExists(fallback))) connect(first);
  }
  if (!isConnected() && FileExists(fallback)) connect(fallback);
  if (!isConnected() && createDatabase(fallback)) mprintf("Created database \"%S\".", &fallback);
  if (DbmsOpt.recentMaps.getCount() > 0) {
    JString first = DbmsOpt.recentMaps[0];
    openMap(first);
  }
}

// ---------------------------------------------------------------- the database

bool DBase::connect(JString const &path) {
  if (path.isNull()) return false;
  try {
    // The old connection goes first, so a failed Open leaves the window with no database and not
    // with the previous one.
    if (db.IsOpen()) db.Close();
    upgrade.reset();
    db.Open(path, false, false, L"");
    // Conversion and upgrade run inside the try: a DAO exception from either counts as a failed
    // connection, and the path does not reach the recent list.
    if (IsIsisDatabase(db))
      ConvertIsisDatabase(this, db);
    else
      UpgradeDatabase(this, db, upgrade);
    showInfo();
    addRecentDatabase(path);
    JString shown = GetRelPath(L"dbms", path);
    mprintf("Connected to \"%S\".", &shown);
    return true;
  } catch (CDaoException &e) {
    DaoErrorBox(e, CONNECT_FAILED, "Could not connect to database.");
    // The failure may have come after Open succeeded, during the upgrade. Closing makes
    // isConnected false, which startUpConnection relies on to try its next choice.
    db.Close();
    showInfo();
    return false;
  }
}

bool DBase::createDatabase(JString const &path) {
  if (path.isNull()) return false;
  // A failed creation returns before connect is reached, so the current connection stays open.
  if (!CreateProjectDatabase(path, DbmsOpt.mdbFormat)) return false;
  return connect(path);
}

void DBase::disconnect() {
  mprintf("Disconnect from database");
  try {
    if (db.IsOpen()) db.Close();
  } catch (CDaoException &e) {
    DaoErrorBox(e, DISCONNECT_FAILED, "Could not disconnect database.");
  }
  showInfo();
}

// ---------------------------------------------------------------- state of the window

void DBase::refreshAll() {
  showInfo();
  if (map) map->fullScreen(true);
  if (legendTable) {
    legendTable->update(legend.numEntry());
    legendTable->setFirstRow(0);
  }
  showCounts();
}

void DBase::applyMapOptions() {
  if (!map) return;
  map->setSelectColor(DbmsOpt.selectColor);
  map->setFillColor(DbmsOpt.fillColor);
  map->setTickColor(DbmsOpt.tickColor);
  map->setTickSize(DbmsOpt.displayTickSize);
  map->setPrintTickSize(DbmsOpt.printTickSize);
  map->setBackground(DbmsOpt.mapColor, true);
}

JString DBase::captionFor(unsigned sizeType) const {
  JString caption;
  if (Proj.noProject) {
    caption = L"DBMS - No Project Loaded";
  } else if (sizeType == SIZE_MINIMIZED) {
    // The %S format takes the address of a JString, hence the named local.
    JString name = Proj.getProjName();
    caption.set("%S", &name);
  } else {
    JString dir = Proj.getProjDir();
    caption.set("DBMS - %S", &dir);
  }
  return caption;
}

void DBase::drawCaption(unsigned sizeType) { setCaption(captionFor(sizeType)); }

void DBase::sizeHandler(unsigned sizeType) {
  JMainWin::sizeHandler(sizeType);
  // The remaining size types, SIZE_MAXSHOW and SIZE_MAXHIDE, tell of another window's change and
  // leave the caption alone.
  if (sizeType == SIZE_RESTORED || sizeType == SIZE_MINIMIZED || sizeType == SIZE_MAXIMIZED) drawCaption(sizeType);
}

void DBase::setNoProjectState() {
  if (!Proj.noProject) return;
  drawCaption(SIZE_RESTORED);
  enableTitleBar(false);
  enableClientArea(false);
  HMENU bar = getMenu();
  if (!bar) return;
  // The order matters from here: everything is disabled, then the File and Help titles are enabled
  // so that they open, their items are greyed, and last the three usable commands are enabled by
  // id. Enabling those earlier would let GreyItems grey them again.
  EnableMenu(bar, false);
  EnableTopMenu(bar, FILE_MENU);
  if (HMENU file = SubMenuNamed(bar, FILE_MENU)) GreyItems(file, RECENT_PROJECTS);
  EnableTopMenu(bar, HELP_MENU);
  if (HMENU help = SubMenuNamed(bar, HELP_MENU)) GreyItems(help, nullptr);
  for (int command : {DB_OPEN_PROJECT, DB_EXIT, DB_ABOUT})
    EnableMenuItem(bar, static_cast<UINT>(command), MF_BYCOMMAND | MF_ENABLED);
  // Windows does not repaint the bar when its items change state, so it is redrawn explicitly.
  if (getWindow()) DrawMenuBar(getWindow());
}

void DBase::closeHandler() {
  // Closing would end the connection under the dialog that holds its transaction.
  if (!CheckNoTransactionHolder()) return;
  // Only Cancel keeps the window open; an unmodified map gives 5 and closing goes on without a
  // question.
  if (askSaveMap() == IDCANCEL) return;
  JMainWin::closeHandler();
}
