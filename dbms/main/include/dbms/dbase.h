// DBase: the tube database program's one main window, the hub of dbms. It
// holds the connected project database, the tubesheet map, the map document
// (MapLegend) with its undo list, the legend table and the count panel, the
// printer, and the commands of the menus, popups and button bar. Every dialog
// of dbms takes it as parent and reaches the database, the legend and the
// undo list through it. Its implementation is split by concern: start-up and
// connection (dbase.cpp), menus and commands (dbasecommands.cpp), the panel,
// legend table, macros, undo and recent lists (dbaselegend.cpp,
// dbasepanel.cpp), and the printed page (dbaseprint.cpp).
#pragma once
#include <dbms/maplegend.h>
#include <dbms/dbupgrade.h>
#include <daodb/daodatabase.h>
#include <tavik/jdrawobj.h>
#include <tavik/jfiledlg.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintdc.h>
#include <functional>

class JDevContext;
class JLabel;
class JTableWin;
class JToggleButton;
class KeyboardEvent;
class PushButtonEvent;
class TableWinCellEvent;
class ToggleButtonEvent;
class TubesheetMap;
class TubesheetMapEvent;

// The commands of the main window (menu ids).
enum DBaseCommand {
  DB_NEW_MAP = 0,
  DB_OPEN_MAP = 1,
  DB_SAVE_MAP = 2,
  DB_SAVE_MAP_AS = 3,
  DB_IMPORT_MAP = 4,
  DB_EXPORT_MAP = 5,
  DB_PRINT_SETUP = 6,
  DB_PRINT_PREVIEW = 7,
  DB_PRINT = 8,
  DB_STORE_METAFILE = 9,
  DB_STORE_BITMAP = 10,
  DB_RECENT_PROJECT_NONE = 11,
  DB_RECENT_PROJECT_FIRST = 12, // to 21
  DB_RECENT_DATABASE_NONE = 22,
  DB_RECENT_DATABASE_FIRST = 23, // to 27
  DB_RECENT_MAP_NONE = 28,
  DB_RECENT_MAP_FIRST = 29, // to 33
  DB_EXIT = 34,
  DB_UNDO = 35,
  DB_SELECT_ALL_TUBES = 36,
  DB_SELECT_ALL_SYMBOLS = 37,
  DB_SELECT_SYMBOL = 38,
  DB_SELECT_OPEN_TUBES = 39,
  DB_SELECT_SECTION = 40,
  DB_SELECT_GROUP = 41,
  DB_SELECT_ROW = 42,
  DB_SELECT_PERIPH = 43,
  DB_DESELECT_ALL_TUBES = 44,
  DB_DESELECT_ALL_SYMBOLS = 45,
  DB_DESELECT_SYMBOL = 46,
  DB_DESELECT_OPEN_TUBES = 47,
  DB_DESELECT_SECTION = 48,
  DB_DESELECT_GROUP = 49,
  DB_DESELECT_ROW = 50,
  DB_DESELECT_PERIPH = 51,
  DB_DELETE_ALL_ENTRIES = 52,
  DB_REPAIRS = 53,
  DB_OPEN_PROJECT = 54,
  DB_CLEAR_RECENT_PROJECTS = 55,
  DB_MAP_FULL_SCREEN = 56,
  DB_FLIP_HORIZONTAL = 57,
  DB_FLIP_VERTICAL = 58,
  DB_FLOATING_ID = 59,
  DB_NEW_DATABASE = 60,
  DB_OPEN_DATABASE = 61,
  DB_CLOSE_DATABASE = 62,
  DB_CREATE_HISTORY = 63,
  DB_UPLOAD_REPORTS = 64,
  DB_UPLOAD_COMPONENT = 65,
  DB_CLEAR_RECENT_DBMS = 66,
  DB_CLEAR_RECENT_MAPS = 67,
  DB_IGNORE_SECTION = 68,
  DB_QUELADMIN = 69,
  DB_TUBEFORGE = 70,
  DB_CONVERT_REPORTS = 71,
  DB_DESKTOP_SHORTCUT = 72,
  DB_PROJECT_INFO = 74,
  DB_ABOUT = 75,
};

// The columns of the legend table.
enum LegendColumn { LC_NUMBER, LC_ON, LC_SYMBOL, LC_TUBES, LC_VISIBLE, LC_HITS, LC_TYPE, LC_DESCRIPTION };

// Set while UPDATE re-applies the legend: query parameters that all have a
// value are then not asked for.
extern bool MapUpdateRunning;

class DBase : public JMainWin {
public:
  explicit DBase(wchar_t const *title);
  ~DBase() override;
  void sizeHandler(unsigned sizeType) override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void closeHandler() override;

  // The set-up: button bar, panel, map, file dialogs, the start-up connection.
  void init(JWindow *parent, JArgList *list);
  // One command of the table (menuHandler without a code).
  void commandHandler(int id);

  // ------------------------------------------------ the database
  bool connect(JString const &path);
  bool createDatabase(JString const &path);
  // Close Database: a failure shows (3, 1034); the information label is rewritten either way.
  void disconnect();
  bool isConnected() const { return db.IsOpen(); }
  CDaoDatabase &database() { return db; }
  UpgradeLog &upgradeLog() { return upgrade; }

  // ------------------------------------------------ state of the window
  void refreshAll();
  void setNoProjectState();
  void applyMapOptions();
  // The caption of the size type: "DBMS - %S" restored or maximised, the
  // project's name minimised (the no-project caption stays whatever the size).
  JString captionFor(unsigned sizeType) const;

  // ------------------------------------------------ the map document and its file
  // 5 when the map is not modified, else the answer to the save question (Yes saves).
  int askSaveMap();
  void newMap();
  void openMap(JString const &path);
  void storeMap(JString const &path);
  void saveMap();
  void saveMapAs();
  // Import Map with the template already chosen (copied into "maps", then loaded).
  void importMap(JString const &chosen);
  // Export Map to a path already chosen; the modified flag and the map path stay.
  void exportMap(JString const &path);
  JString const &mapPath() const { return mapFile; }

  // ------------------------------------------------ panel, legend table and counts
  void countTubes();
  void showCounts();
  void showInfo();
  void refreshInfo();
  void refreshMap();
  void refreshLegend();
  void addLegendEntry(MapFill *entry, bool autoSymbol);
  void clearFillSymbols(MapFill *entry);
  int tubeCount() const { return symbolTubes + openTubes; }
  int symbolCount() const { return symbolTubes; }
  int openCount() const { return openTubes; }
  int selectedCount() const { return selectedTubes; }

  // ------------------------------------------------ macros
  void setSystemMacros();
  // The header's expansions from its templates through the system macros
  // followed by the user macros (always, or where they are empty).
  void expandHeader(MapHeader &header, bool always);

  // ------------------------------------------------ undo
  void saveUndo(char const *format, ...);
  void saveUndoOnce(char const *format, ...);
  void undo();
  void clearUndo();
  void updateUndoMenu();
  int undoCount() const { return undoLabels.getCount(); }
  JString undoLabel() const;

  // ------------------------------------------------ recent databases and maps
  void addRecentDatabase(JString const &path);
  void addRecentMap(JString const &path);
  void clearRecentDatabases();
  void clearRecentMaps();
  void updateRecentDatabaseMenu();
  void updateRecentMapMenu();

  // ------------------------------------------------ the printed page
  // The printable rectangle of the printer page in device pixels.
  void getPrintRect(DCRect &rect);
  void drawPage(JDevContext &dc, DCRect const &rect);
  // Print: the printer dialog, then one job "Map" per copy.
  void print();
  void storeMetafile(JString const &path);
  void storeBitmap(JString const &path);
  // The printer's resolution as the page arithmetic takes it (tests give another).
  std::function<int()> printerResolution;

  // ------------------------------------------------ the legend table's events
  void legendCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void legendMouse(JTableWin *t, MouseEvent *e, int row, int col);
  void legendTitle(JTableWin *t, MouseEvent *e, int col);
  void legendKey(JTableWin *t, KeyboardEvent *e, int row, int col);
  void deleteMarkedEntries();
  void toggleAllSymbols();
  void changeSymbol(int row);
  void moveLegendEntry(int from, int to);

  // ------------------------------------------------ the map and the button bar
  void mapMouse(JWindow *w, MouseEvent *e);
  void mapEvent(JWindow *w, TubesheetMapEvent *e);
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void fillTypeHandler(JWindow *w, ToggleButtonEvent *e);
  void updateHandler(JWindow *w, PushButtonEvent *e);
  void updateMap();

  MapLegend legend;
  JPrintDC printer;
  TubesheetMap *map;
  JTableWin *legendTable;
  JLabel *infoLabel;
  JLabel *countLabel;
  JToggleButton *headerToggle, *optionsToggle, *sqlToggle, *plansToggle;
  JWindow *updateButton;
  JArray<JToggleButton *> fillToggles; // one per registered entry type, in registry order
  int readOnlyField;
  int remembered;     // the tube at the last right release on the map
  bool addSelection;  // Shift was held then
  int popupRow;       // the legend row of the legend popup
  JFileDlg databaseDlg, mapDlg, templateDlg, metafileDlg, bitmapDlg;

private:
  void makePanel();
  void makeMap();
  void makeButtonBar();
  void setUpFileDialogs();
  void clearReplicatedLists();
  void startUpConnection();
  void recentDatabase(int n);
  void recentMap(int n);
  void selectCommand(int id);
  void runTubeForge();
  void deleteAllEntries();
  void toggleIgnoreSection();
  void runQuelAdmin();
  void openProject(JString const &folder);
  void openMapChosen();
  void importMapChosen();
  void exportMapChosen();
  void pushUndo(JString const &label);
  void drawCaption(unsigned sizeType);
  bool openPrinterDoc(ERRCODE failure);
  // Names for the menus of the recent lists.
  void rebuildRecentMenu(JArray<JString> const &list, wchar_t const *title, wchar_t const *folder, int noneId,
                         int firstId);

  CDaoDatabase db;
  JString mapFile;
  JForm *topPanel;
  JFont symbolFont; // the legend table's symbols
  HMENU mapPopup;
  HMENU legendPopup;
  UpgradeLog upgrade;
  int dragRow, dragCol;
  bool dragging;
  JArray<MapLegend *> undoSnapshots;
  JArray<JString> undoLabels;
  int symbolTubes, openTubes, selectedTubes;
};

// The main window as the program makes it, titled "Tolvaran DBMS".
DBase *MakeDBase(wchar_t const *title, JArgList *list);
