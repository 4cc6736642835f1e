// The imports into the open project (raw data cals, reports, databases, maps,
// the component) and into the installation's master folders from an older
// installation (lookup tables, rules, defect lists, report macros).
#include <queladmin/queladmin.h>
#include <queladmin/projectrules.h>
#include <basislib/cal.h>
#include <basislib/datalinker.h>
#include <basislib/project.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jsystem.h>
#include <tavik/jwaitcursor.h>

using namespace queladmin;

namespace {

ERRCODE const IMPORT_REPORTS_FAILED(9, 1005);
ERRCODE const UNKNOWN_FORMAT(9, 1006);
ERRCODE const IMPORT_ABORTED(9, 1007);
ERRCODE const IMPORT_DATA_FAILED(9, 1008);
ERRCODE const IMPORT_DATABASES_FAILED(9, 1009);
ERRCODE const IMPORT_MAPS_FAILED(9, 1010);
ERRCODE const IMPORT_COMPONENT_FAILED(9, 1011);
ERRCODE const OLD_RULES_FAILED(9, 1012);
ERRCODE const OLD_DEFECT_LISTS_FAILED(9, 1013);
ERRCODE const OLD_MACROS_FAILED(9, 1014);
ERRCODE const OLD_TABLES_FAILED(9, 1015);

// Relative to the project folder, which beginImport makes current. The name is fixed, so an
// imported component takes the place of the project's own whatever its file was called.
wchar_t const COMPONENT_FILE[] = L"config\\system\\project.cmp";

// Ignores case, because Windows paths that differ only in case name the same folder.
bool Contains(JArray<JString> const &list, JString const &path) {
  for (int i = 0; i < list.getCount(); ++i)
    if (_wcsicmp(list[i], path) == 0) return true;
  return false;
}

// The master folder as the current directory; made when the installation lacks it,
// so that nothing lands in whatever folder was current.
void EnterMasterFolder(JString const &folder) {
  JFile probe;
  // makeDir makes the folder that a file name lies in, so a dummy name is added: "tables\x" makes
  // "tables". The file x itself is not opened.
  probe.setLiteralFileName(folder + JString(L"\\x"));
  probe.makeDir();
  if (!SetCurrentDirectoryW(folder)) {
    JString reason = GetWin32Error();
    throw TavikException(2, "Could not set current directory to %S.\n%S", &folder, &reason);
  }
}

} // namespace

// Every import into the project starts here, inside its try block, so a failure to open the log is
// reported like any other. The current directory must be the project's before copying, since
// "ecdata\", "dbms", "maps" and COMPONENT_FILE are relative. The list of files in use is emptied
// so that the final count covers this import alone. The project is marked as changed up front,
// even if nothing is copied in the end.
void QuelAdmin::beginImport() {
  storeInfoPanel();
  Proj.setCurrentDir();
  passedOver.clear();
  markProjectChanged();
  JString projectDir = Proj.getProjDir();
  openLog(LOG_IMPORT);
  logBanner("* Import to %S\n", &projectDir, nullptr);
}

// ---------------------------------------------------------------- raw data

void QuelAdmin::importRawData() {
  dataDirDlg.setInitialDir(options.dataDir);
  JString folder = dataDirDlg.getDirName(this);
  if (folder.notNull()) importRawDataFrom(folder);
}

// Finds the cals below the folder, keeps those that the project includes, and hands their paths to
// shellCopy in one call, so that one progress window and one Stop cover them all. The folder is
// remembered even when the import fails.
void QuelAdmin::importRawDataFrom(JString const &folder) {
  options.dataDir = folder;
  JWaitCursor wait;
  try {
    beginImport();
    DataLinker *linker = DataLinker::GetLinker(L"Tolvaran");
    if (!linker) {
      err_printf(UNKNOWN_FORMAT, "Unknown data format \"%s\".", "Tolvaran");
      // This way out closes the log without showing it, as do the error handlers.
      closeLog();
      return;
    }
    CalList cals = linker->findCals(folder);
    JArray<JString> copies;
    for (int i = 0; i < cals.numCal(); ++i) {
      CalInfo const &cal = cals[i];
      if (!Proj.isCalIncluded(cal)) continue;
      // dir_name2 takes precedence when it is set; dir_name is the fallback.
      JString path = cal.dir_name2.notNull() ? cal.dir_name2 : cal.dir_name;
      // Cals can share a path; listing it once avoids a second copy that would ask about
      // overwriting each file just copied.
      if (!Contains(copies, path)) copies.add(path);
    }
    if (copies.getCount() == 0) {
      logPrintf("No cals were imported!");
      InfoBox(this, "No cals were imported!");
      finishLog(LOG_IMPORT, nullptr);
      return;
    }
    // When ecdata exists, each source goes into it under its own name. shellCopy returns false
    // only for a stop by the user; errors arrive as exceptions.
    bool done = shellCopy(copies, JString(L"ecdata\\"));
    if (done) {
      mprintf("Import done.");
      logPrintf("Import done!");
    } else {
      err_printf(IMPORT_ABORTED, "Import aborted!");
      logPrintf("Import aborted!");
    }
    // The status line was written above, so finishLog gets no success text and the warning about
    // files in use has to be given here. It also appears after a stop.
    finishLog(LOG_IMPORT, nullptr);
    warnInUse();
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(IMPORT_DATA_FAILED, "Could not import data.");
  }
}

// ---------------------------------------------------------------- reports

void QuelAdmin::importReports() {
  dataDirDlg.setInitialDir(options.reportDir);
  JString folder = dataDirDlg.getDirName(this);
  if (folder.notNull()) importReportsFrom(folder);
}

// Runs the same search twice, first for 4.x names and then for the generation before. The wildcard
// only narrows the search; the matching Read function decides whether a name really has the form,
// and files that it refuses are ignored without a log line.
void QuelAdmin::importReportsFrom(JString const &folder) {
  options.reportDir = folder;
  try {
    beginImport();
    JString projectDir = Proj.getProjDir();
    JString site = Proj.siteCode(), outage = Proj.getOutage(), comp = Proj.compName();
    for (int generation = 0; generation < 2; ++generation) {
      JString pattern = generation == 0 ? OldReportPattern4x(site, outage, comp) : OldReportPatternPre4x(site, comp);
      logPrintf(generation == 0 ? "4.x pattern %S\n" : "Pre 4.x pattern %S\n", &pattern);
      JArray<JFileInfo> found;
      FindFiles(folder, pattern, found, FIND_RECURSE | FIND_SORT | FIND_REPORT_ERRORS);
      for (int i = 0; i < found.getCount(); ++i) {
        if (found[i].isDirectory()) continue;
        OldReportName old;
        bool named = generation == 0 ? ReadOldReportName4x(found[i].name, old)
                                     : ReadOldReportNamePre4x(found[i].name, old);
        if (!named) continue;
        // The new name keeps only the cal number and the report name: cal 12 with the name FINAL
        // becomes "reports\00012_FINAL.rep". Files from different sub-folders or generations can
        // therefore meet at one target.
        JString target = NewReportPath(projectDir, old);
        // A report already there, or written by an old file before this one, is kept unless the user says so.
        if (FileExists(target) &&
            QuestionBox(this, MB_YESNO, "File \"%S\" already exists.\nDo you wish to overwrite it?", &target) !=
                IDYES) {
          logPrintf("SKIP   %-58S --> %S\n", &found[i].path, &target);
          continue;
        }
        copyFile(found[i].path, target);
      }
    }
    finishLog(LOG_IMPORT, "Successfully imported reports.");
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(IMPORT_REPORTS_FAILED, "Could not import reports.");
  }
}

// ---------------------------------------------------------------- databases, maps, component

void QuelAdmin::importDatabases() {
  // The three file imports share this dialog, so the filters of the previous one have to go first.
  fileDlg.clearFilters();
  fileDlg.setFilter(L"Databases (*.mdb)", L"*.mdb");
  fileDlg.setDefaultExt(L"mdb");
  fileDlg.setInitialDir(options.dbmsDir, false);
  JArray<JString> files = fileDlg.getOpenFileNames(this, nullptr);
  // No file chosen means cancelled; the remembered folder then stays as it was.
  if (files.getCount() == 0) return;
  // Remembered here and not in importDatabaseFiles, so calling that one directly leaves the
  // options alone.
  options.dbmsDir = fileDlg.getInitialDir();
  importDatabaseFiles(files);
}

void QuelAdmin::importMaps() {
  fileDlg.clearFilters();
  fileDlg.setFilter(L"Maps (*.map)", L"*.map");
  fileDlg.setDefaultExt(L"map");
  fileDlg.setInitialDir(options.mapDir, false);
  JArray<JString> files = fileDlg.getOpenFileNames(this, nullptr);
  if (files.getCount() == 0) return;
  options.mapDir = fileDlg.getInitialDir();
  importMapFiles(files);
}

void QuelAdmin::importComponent() {
  fileDlg.clearFilters();
  fileDlg.setFilter(L"Components (*.cmp)", L"*.cmp");
  fileDlg.setDefaultExt(L"cmp");
  fileDlg.setInitialDir(options.compDir, false);
  JString file = fileDlg.getOpenFileName(this, nullptr);
  if (file.isNull()) return;
  options.compDir = fileDlg.getInitialDir();
  importComponentFile(file);
}

void QuelAdmin::importDatabaseFiles(JArray<JString> const &files) {
  copyChosenFiles(files, L"dbms", IMPORT_DATABASES_FAILED, "Could not import databases.",
                  "Successfully imported databases.");
}

void QuelAdmin::importMapFiles(JArray<JString> const &files) {
  copyChosenFiles(files, L"maps", IMPORT_MAPS_FAILED, "Could not import maps.", "Successfully imported maps.");
}

// Shared by the database and map imports; folder is a name below the project folder. The first
// file that fails ends the import, and those copied before it stay.
void QuelAdmin::copyChosenFiles(JArray<JString> const &files, wchar_t const *folder, ERRCODE failure,
                                char const *sentence, char const *success) {
  try {
    beginImport();
    for (int i = 0; i < files.getCount(); ++i) copyIntoDir(files[i], JString(folder));
    finishLog(LOG_IMPORT, success);
  } catch (TavikException &e) {
    closeLog();
    // The sentence goes through "%s", so a percent sign in it would not be read as a format.
    e.popupMessage(failure, "%s", sentence);
  }
}

void QuelAdmin::importComponentFile(JString const &file) {
  try {
    beginImport();
    // The target is relative, so this must come after beginImport.
    copyFile(file, JString(COMPONENT_FILE));
    finishLog(LOG_IMPORT, "Successfully imported components.");
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(IMPORT_COMPONENT_FAILED, "Could not import component.");
  }
}

// ---------------------------------------------------------------- an older installation

void QuelAdmin::importOld(JString const &target, JString const &folder, void (QuelAdmin::*work)(JString const &),
                          ERRCODE failure, char const *sentence, char const *success) {
  // Declared outside the try block, so that it spans the error message as well as the copying.
  JCurrentDir restore;
  try {
    JString master = ReplaceMacros(target);
    EnterMasterFolder(master);
    passedOver.clear();
    openLog(LOG_IMPORT);
    logBanner("* Import to %S\n", &master, nullptr);
    (this->*work)(folder);
    finishLog(LOG_IMPORT, success);
  } catch (TavikException &e) {
    closeLog();
    e.popupMessage(failure, "%s", sentence);
  }
}

void QuelAdmin::importOldTables() {
  // The four old-installation commands share this chooser; an empty answer means cancelled.
  JString folder = oldDirDlg.getDirName(this);
  if (folder.notNull()) importOldTablesFrom(folder);
}

void QuelAdmin::importOldRules() {
  JString folder = oldDirDlg.getDirName(this);
  if (folder.notNull()) importOldRulesFrom(folder);
}

void QuelAdmin::importOldDefectLists() {
  JString folder = oldDirDlg.getDirName(this);
  if (folder.notNull()) importOldDefectListsFrom(folder);
}

void QuelAdmin::importOldReportMacros() {
  JString folder = oldDirDlg.getDirName(this);
  if (folder.notNull()) importOldReportMacrosFrom(folder);
}

void QuelAdmin::importOldTablesFrom(JString const &folder) {
  importOld(JString(L"[TOLVARAN_DIR]\\user\\tables"), folder, &QuelAdmin::copyOldTables, OLD_TABLES_FAILED,
            "Could not import tables.", "Successfully imported lookup tables.");
}

void QuelAdmin::importOldRulesFrom(JString const &folder) {
  importOld(JString(L"[TOLVARAN_DIR]\\user\\auto_rules"), folder, &QuelAdmin::copyOldRules, OLD_RULES_FAILED,
            "Could not import old auto-analysis rules.", "Successfully imported auto rules.");
}

void QuelAdmin::importOldDefectListsFrom(JString const &folder) {
  importOld(JString(L"[TOLVARAN_DIR]\\user\\defect_lists"), folder, &QuelAdmin::copyOldDefectLists,
            OLD_DEFECT_LISTS_FAILED, "Could not import defect lists.", "Successfully imported defect lists.");
}

void QuelAdmin::importOldReportMacrosFrom(JString const &folder) {
  importOld(JString(L"[TOLVARAN_DIR]\\user\\report_macros"), folder, &QuelAdmin::copyOldReportMacros,
            OLD_MACROS_FAILED, "Could not import report macros.", "Successfully imported report macros.");
}

void QuelAdmin::copyOldTables(JString const &folder) {
  // "D:\old\" becomes "D:\old\tables\", while "D:\OLD\TABLES\" is taken as it is, so the user may
  // choose either folder. The closing backslash is needed because copyOldTable joins the names
  // directly.
  JString tables = WithEnding(folder, L"tables\\", L"tables\\");
  for (OldTable const &t : OLD_TABLES) copyOldTable(tables, JString(t.oldName), JString(t.newName));
}

void QuelAdmin::copyOldRules(JString const &folder) {
  JString rules = WithEnding(folder, L"config\\autojudge\\", L"config\\autojudge\\");
  JArray<JFileInfo> found;
  FindFiles(rules, L"*.rul", found, FIND_RECURSE | FIND_SORT | FIND_REPORT_ERRORS);
  // "D:\old\config\autojudge\" has 24 characters and ends in a backslash, so the cut is 24 and
  // "a\b.rul" remains of a rule in its sub-folder a. Without the closing backslash one more
  // character is cut.
  int cut = rules.length() + (rules.lastChar() == L'\\' ? 0 : 1);
  for (int i = 0; i < found.getCount(); ++i) {
    if (found[i].isDirectory()) continue;
    JString relative = found[i].path(cut, found[i].path.length());
    JFile place;
    place.setLiteralFileName(relative);
    // CopyFileW does not make folders, so the rule's sub-folder is made below the master folder
    // first.
    place.makeDir();
    copyFile(found[i].path, relative);
  }
}

// Searches without sub-folders, so the bare file name is enough as a target in the current
// directory and no two files found share one.
void QuelAdmin::copyOldFiles(JString const &folder, wchar_t const *pattern) {
  JArray<JFileInfo> found;
  FindFiles(folder, pattern, found, FIND_SORT | FIND_REPORT_ERRORS);
  for (int i = 0; i < found.getCount(); ++i)
    if (!found[i].isDirectory()) copyFile(found[i].path, found[i].name);
}

void QuelAdmin::copyOldDefectLists(JString const &folder) {
  // The test wants a closing backslash but the appended text has none; FindFiles gets the folder
  // apart from the pattern, so nothing is joined to it here.
  copyOldFiles(WithEnding(folder, L"config\\defect_lists\\", L"config\\defect_lists"), L"*.def");
}

void QuelAdmin::copyOldReportMacros(JString const &folder) {
  copyOldFiles(WithEnding(folder, L"config\\report_macros\\", L"config\\report_macros"), L"*.rep");
}
