// The main window's menu, its state in edit mode and without a project, and
// the commands.
#include <queladmin/queladmin.h>
#include <basislib/project.h>
#include <basislib/projectchooser.h>
#include <basislib/systemoption.h>
#include <tavik/jaboutdlg.h>
#include <tavik/jdesktop.h>
#include <tavik/jfolder.h>
#include <tavik/jmenu.h>

namespace {
wchar_t const RECENT_MENU[] = L"Recent Projects";
} // namespace

// The two conditions add up: with both true the list holds 3 + 11 = 14 ids, with neither it is
// empty. Nothing here touches the menu itself; initMenuHandler looks its ids up in the list.
std::vector<int> QuelAdminGreyedCommands(bool editMode, bool noProject) {
  std::vector<int> greyed;
  // In edit mode the project is the caller's: no other may take its place.
  if (editMode) greyed.insert(greyed.end(), {QA_OPEN_PROJECT, QA_NEW, QA_CLEAR_RECENT});
  // Open, New and Clear Recent are not in this group, so that a user without a project can still
  // get one. Commands that work on the installation, such as the master tables and the old
  // imports, stay enabled as well.
  if (noProject)
    greyed.insert(greyed.end(), {QA_SAVE, QA_SAVE_AS, QA_PRINT, QA_COPY, QA_REPLICATE, QA_IMPORT_RAW_DATA,
                                 QA_IMPORT_REPORTS, QA_IMPORT_DATABASES, QA_IMPORT_MAPS, QA_IMPORT_COMPONENT,
                                 QA_PROJECT_TABLES});
  return greyed;
}

JString QuelAdminLogPath(QuelAdminLog which) {
  // The enum value is used as the index, so the order here must be that of LOG_CREATE, LOG_COPY,
  // LOG_REPLICATE and LOG_IMPORT; a new log needs its name at the matching place.
  static char const *const NAMES[] = {"project_create.log", "project_copy.log", "project_replicate.log",
                                      "project_import.log"};
  JString temp = GetTempDir(), path;
  // The format puts no separator between folder and name, so the backslash has to come with the
  // folder from GetTempDir.
  path.set("%S%s", &temp, NAMES[which]);
  return path;
}

void QuelAdmin::makeMenu(HMENU &menu, HACCEL &accel) {
  // The arguments are read by position: a MENU_POPUP needs its own MENU_END_POPUP, which is how
  // Recent Projects nests in File and Import Pre 5.0 in Util, and MENU_END closes the list. A
  // command added here also needs a case in commandHandler, whose default ignores unknown ids.
  menu = MakeMenu(accel,
      MENU_POPUP, L"&File",
        MENU_ITEM, L"&Open Project ...\tCtrl+O", QA_OPEN_PROJECT,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Save\tCtrl+S", QA_SAVE,
        MENU_ITEM, L"Save &As ...", QA_SAVE_AS,
        MENU_SEPARATOR,
        MENU_ITEM, L"&Print\tCtrl+P", QA_PRINT,
        MENU_SEPARATOR,
        MENU_POPUP, RECENT_MENU,
          MENU_ITEM, L"None", QA_RECENT_NONE,
        MENU_END_POPUP,
        MENU_SEPARATOR,
        MENU_ITEM, L"E&xit ...", QA_EXIT,
      MENU_END_POPUP,
      MENU_POPUP, L"&Edit",
        MENU_ITEM, L"&Project Lookup Tables ...", QA_PROJECT_TABLES,
        MENU_ITEM, L"&Master Lookup Tables ...", QA_MASTER_TABLES,
      MENU_END_POPUP,
      MENU_POPUP, L"&Project",
        MENU_ITEM, L"&New ...", QA_NEW,
        MENU_ITEM, L"&Copy ...", QA_COPY,
        MENU_ITEM, L"&Replicate ...", QA_REPLICATE,
        MENU_SEPARATOR,
        MENU_ITEM, L"Import Raw &Data ...", QA_IMPORT_RAW_DATA,
        MENU_ITEM, L"Import &Reports ...", QA_IMPORT_REPORTS,
        MENU_ITEM, L"Import Databases ...", QA_IMPORT_DATABASES,
        MENU_ITEM, L"Import Maps ...", QA_IMPORT_MAPS,
        MENU_ITEM, L"Import Component ...", QA_IMPORT_COMPONENT,
        MENU_SEPARATOR,
        MENU_ITEM, L"Clear Recent Projects", QA_CLEAR_RECENT,
      MENU_END_POPUP,
      MENU_POPUP, L"&View",
        MENU_ITEM, L"&New Log ...", QA_NEW_LOG,
        MENU_ITEM, L"&Copy Log ...", QA_COPY_LOG,
        MENU_ITEM, L"&Replicate Log ...", QA_REPLICATE_LOG,
        MENU_ITEM, L"&Import Log ...", QA_IMPORT_LOG,
      MENU_END_POPUP,
      MENU_POPUP, L"&Util",
        MENU_POPUP, L"&Import Pre 5.0",
          MENU_ITEM, L"Lookup Tables ...", QA_OLD_TABLES,
          MENU_ITEM, L"Rules ...", QA_OLD_RULES,
          MENU_ITEM, L"Defect Lists ...", QA_OLD_DEFECT_LISTS,
          MENU_ITEM, L"Report Macros ...", QA_OLD_REPORT_MACROS,
        MENU_END_POPUP,
      MENU_END_POPUP,
      MENU_POPUP, L"&Help",
        MENU_ITEM, L"&About QuelAdmin", QA_ABOUT,
      MENU_END_POPUP,
      MENU_END);
}

// Works the state out again from Proj on each call, so that no operation has to update the menu
// when the project changes. A menu other than the window's own is left alone.
void QuelAdmin::initMenuHandler(unsigned, HMENU menu) {
  if (menu != getMenu()) return;
  std::vector<int> greyed = QuelAdminGreyedCommands(Proj.editMode, Proj.noProject);
  // Relies on the ids lying between QA_OPEN_PROJECT and QA_ABOUT; a command outside that range
  // would never be greyed. MF_BYCOMMAND also finds items in submenus, so the handle of the menu
  // bar is enough.
  for (int id = QA_OPEN_PROJECT; id <= QA_ABOUT; ++id) {
    if (id >= QA_RECENT_NONE && id <= QA_RECENT_LAST) continue; // the recent list keeps its own state
    bool grey = false;
    for (int g : greyed) grey = grey || g == id;
    // Enabling has to be explicit too, or an item greyed once would stay grey after a project is
    // opened.
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (grey ? MF_GRAYED : MF_ENABLED));
  }
}

void QuelAdmin::menuHandler(unsigned id, unsigned) { commandHandler(static_cast<int>(id)); }

void QuelAdmin::commandHandler(int id) {
  // Recent projects are a range of ids turned into an index from 0: QA_RECENT_FIRST + 2 calls
  // recentProject(2).
  if (id >= QA_RECENT_FIRST && id <= QA_RECENT_LAST) {
    recentProject(id - QA_RECENT_FIRST);
    return;
  }
  switch (id) {
  case QA_OPEN_PROJECT: switchProject(GetOpenProjDir(this)); break;
  case QA_SAVE: saveProject(); break;
  // Save As and Copy share one method; only the flag tells them apart.
  case QA_SAVE_AS: copyProject(true); break;
  case QA_PRINT: printWindow(); break;
  case QA_EXIT:
    if (App) App->close();
    break;
  case QA_NEW: newProject(); break;
  case QA_COPY: copyProject(false); break;
  case QA_REPLICATE: replicateProject(); break;
  case QA_IMPORT_RAW_DATA: importRawData(); break;
  case QA_IMPORT_REPORTS: importReports(); break;
  case QA_IMPORT_DATABASES: importDatabases(); break;
  case QA_IMPORT_MAPS: importMaps(); break;
  case QA_IMPORT_COMPONENT: importComponent(); break;
  case QA_CLEAR_RECENT: clearRecentProjects(); break;
  case QA_PROJECT_TABLES: editProjectTables(); break;
  case QA_MASTER_TABLES: editMasterTables(); break;
  case QA_NEW_LOG: showLog(LOG_CREATE); break;
  case QA_COPY_LOG: showLog(LOG_COPY); break;
  case QA_REPLICATE_LOG: showLog(LOG_REPLICATE); break;
  case QA_IMPORT_LOG: showLog(LOG_IMPORT); break;
  case QA_OLD_TABLES: importOldTables(); break;
  case QA_OLD_RULES: importOldRules(); break;
  case QA_OLD_DEFECT_LISTS: importOldDefectLists(); break;
  case QA_OLD_REPORT_MACROS: importOldReportMacros(); break;
  case QA_ABOUT: ShowAboutDlg(this, JString(L"About Tolvaran QuelAdmin"), JString(), -1); break;
  default: break;
  }
}

// Does not go through the logViewer member, so a test that replaces the viewer does not catch
// these commands.
void QuelAdmin::showLog(QuelAdminLog which) { StartNotePad(QuelAdminLogPath(which), true); }
