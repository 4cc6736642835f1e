// QuelAdmin: the project administration program's one window. Its panel
// shows and edits the open project's identity (site, outage and date, notes,
// Require Logon, the revision that made it); its menus create, open, copy,
// replicate and store projects, bring data from other places into them, edit
// the lookup tables and show the logs of these operations. While an
// operation runs, its log is open here and the file routines write to it.
#pragma once
#include <queladmin/queladminoptions.h>
#include <tavik/jfiledlg.h>
#include <tavik/jmainwin.h>
#include <tavik/jprintdc.h>
#include <functional>
#include <memory>
#include <vector>

class ComboBoxEvent;
class JComboBox;
class JEditControl;
class JEditPrompt;
class JPromptLab;
class JToggleButton;

namespace queladmin {
class CopyProgressDlg;
}

// Menu commands of the main window.
enum QuelAdminCommand {
  QA_OPEN_PROJECT = 0, QA_SAVE = 1, QA_SAVE_AS = 2, QA_PRINT = 3, QA_RECENT_NONE = 4, QA_RECENT_FIRST = 5,
  QA_RECENT_LAST = 14, QA_EXIT = 15, QA_NEW = 16, QA_COPY = 17, QA_REPLICATE = 18, QA_IMPORT_RAW_DATA = 19,
  QA_IMPORT_REPORTS = 20, QA_IMPORT_DATABASES = 21, QA_IMPORT_MAPS = 22, QA_IMPORT_COMPONENT = 23,
  QA_CLEAR_RECENT = 24, QA_PROJECT_TABLES = 25, QA_MASTER_TABLES = 26, QA_NEW_LOG = 27, QA_COPY_LOG = 28,
  QA_REPLICATE_LOG = 29, QA_IMPORT_LOG = 30, QA_OLD_TABLES = 31, QA_OLD_RULES = 32, QA_OLD_DEFECT_LISTS = 33,
  QA_OLD_REPORT_MACROS = 34, QA_ABOUT = 36,
};

// The commands greyed in a state of the program: in edit mode, and without a project.
std::vector<int> QuelAdminGreyedCommands(bool editMode, bool noProject);

// The caption of the main window: "QuelAdmin %s Project: %S".
JString QuelAdminCaption(bool editMode, JString const &projectDir);

// The four operation logs in the user's temporary folder.
enum QuelAdminLog { LOG_CREATE, LOG_COPY, LOG_REPLICATE, LOG_IMPORT };
JString QuelAdminLogPath(QuelAdminLog log);

// What the print of the window takes from the page: the margin (half an inch)
// and the scale that fits the window's picture between the margins.
struct WindowPrintLayout {
  int margin;
  double scale;
};
WindowPrintLayout LayoutWindowPrint(int pageWidth, int pageHeight, int pixelsPerInch, int windowWidth,
                                    int windowHeight);

class QuelAdmin : public JMainWin {
public:
  QuelAdmin();
  ~QuelAdmin() override;

  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void closeHandler() override;

  void init(JWindow *parent, JArgList *list);
  void commandHandler(int id);

  // The panel and the project.
  void showProject();
  void showSite();
  void storeInfoPanel();
  void saveProject();
  // Yes stores the project first; the answer (IDYES, IDNO, IDCANCEL), IDNO when nothing changed.
  int askSave();
  void switchProject(JString const &folder);
  void editProjectTables();
  void editMasterTables();
  void printWindow();
  void showLog(QuelAdminLog log);

  // The operation log: a line into it, nothing while none is open.
  void logPrintf(char const *format, ...);
  void openLog(QuelAdminLog log);
  void closeLog();
  bool isLogOpen() const { return log != nullptr; }
  // The banner of the copy, replicate and import logs around its one line (two texts).
  void logBanner(char const *format, JString const *a, JString const *b);

  // File routines of the operations; a failure that stops the operation throws a TavikException (kind 2).
  void createDir(JString const &path);
  void copyFile(JString const &source, JString const &target);
  void copyIntoDir(JString const &file, JString const &folder);
  void copyOldTable(JString const &oldFolder, JString const &oldName, JString const &newName);
  void copyMatchingFiles(JString const &pattern, JString const &folder);
  void copyDefaultFile(JString const &relativeName, JString const &target);
  // Copies files or folders into (or as) the target with the progress window;
  // false when the user stopped it. Lock files are left out; files in use are counted.
  bool shellCopy(JArray<JString> const &sources, JString const &target);

  // Operations on projects. The commands ask for the folder, then call the ...At forms.
  void newProject();
  void newProjectAt(JString const &folder);
  void createProjectTree(JString const &folder);
  void copyDefaultFiles();
  void copyProject(bool switchToCopy);
  void copyProjectTo(JString const &target, bool switchToCopy);
  void replicateProject();
  void replicateProjectTo(JString const &target);

  // Imports into the project.
  void importRawData();
  void importRawDataFrom(JString const &folder);
  void importReports();
  void importReportsFrom(JString const &folder);
  void importDatabases();
  void importDatabaseFiles(JArray<JString> const &files);
  void importMaps();
  void importMapFiles(JArray<JString> const &files);
  void importComponent();
  void importComponentFile(JString const &file);
  // Imports of an older installation into the installation's master folders.
  void importOldTables();
  void importOldTablesFrom(JString const &folder);
  void importOldRules();
  void importOldRulesFrom(JString const &folder);
  void importOldDefectLists();
  void importOldDefectListsFrom(JString const &folder);
  void importOldReportMacros();
  void importOldReportMacrosFrom(JString const &folder);

  // The program ends with exit code 1: the open project was stored or changed.
  void markProjectChanged();

  // Opens a finished log; tests replace it (by default Notepad shows the log).
  std::function<void(JString const &path)> logViewer;

  QuelAdminOptions options;
  JPrintDC printer;
  JDirDlg dataDirDlg; // Import Raw Data and Import Reports
  JDirDlg oldDirDlg;  // Import Pre 5.0
  JFileDlg fileDlg;   // Import Databases, Maps and Component

  // The panel's controls.
  JPromptLab *ownerLabel, *unitLabel, *tzLabel, *revLabel;
  JComboBox *siteBox, *compBox;
  JEditPrompt *outagePrompt, *datePrompt;
  JToggleButton *logonBox;
  JEditControl *notes;

  // The files that the last operation passed over because another program held them open.
  JArray<JString> const &filesInUse() const { return passedOver; }
  // The progress window of the folder copy that runs now, or null.
  queladmin::CopyProgressDlg *copyProgress() const { return progress; }

private:
  JFile *log;
  queladmin::CopyProgressDlg *progress;
  JArray<JString> passedOver;

  void makePanel();
  void siteComboHandler(JWindow *w, ComboBoxEvent *e);
  void recentProject(int n);
  void clearRecentProjects();
  void warnInUse();
  // Closes the log (noting the files passed over), shows it, then the success line.
  void finishLog(QuelAdminLog log, char const *success);
  void beginImport();
  void importOld(JString const &target, JString const &folder, void (QuelAdmin::*work)(JString const &),
                 ERRCODE failure, char const *sentence, char const *success);
  void copyOldTables(JString const &folder);
  void copyOldRules(JString const &folder);
  void copyOldDefectLists(JString const &folder);
  void copyOldReportMacros(JString const &folder);
  void copyOldFiles(JString const &folder, wchar_t const *pattern);
  void copyChosenFiles(JArray<JString> const &files, wchar_t const *folder, ERRCODE failure, char const *sentence,
                       char const *success);
  bool copyProjectFolder(JString const &target);
  void switchToFolder(JString const &folder);
};

// The main window as the program makes it: "QuelAdmin" at (50, 50) with a button bar and a message area.
QuelAdmin *MakeQuelAdmin();
