// The report import ("Import Report"): the analysts' report files "*.rep" are
// chosen, shown one at a time in a report editor, and the current one is
// uploaded into the report table with UPLOAD. The upload checks the report
// first (tubes the model lacks, rows the database holds already for the same
// cal, a site or component other than the project's) and appends its entries
// inside one transaction, committed only when every entry was handled.
#pragma once
#include <basislib/report.h>
#include <daodb/daodatabase.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jtableprint.h>
#include <tavik/optionfile.h>
#include <functional>
#include <vector>

class DBase;
class JTableWin;
class ReportEditor;
class TableWinCellEvent;

// "config\dbms\report_import.opt": three reserved values kept for the file's
// sake and the print layout of the imported report.
class ReportImportOptions : public OptionFile {
public:
  ReportImportOptions();
  ReportImportOptions(ReportImportOptions const &) = default;
  ReportImportOptions &operator=(ReportImportOptions const &) = default;
  // A damaged file changes nothing: the fields are taken only when all were read.
  void IO(JFile &f, int version) override;

  JString reservedText;
  bool reservedFlag;
  int reservedValue;
  JTablePrintArg printArgs;
};

struct ReportImportFile {
  JString path;
  bool done = false;
};

// Site code, component, oper type and outage given, a section of 0 or more and
// a cal number above 0.
bool HasCalInfo(ReportEntry const &e);
// The same cal: site code, component, oper type, outage, section and cal number.
bool SameCal(ReportEntry const &a, ReportEntry const &b);

// One upload of a report's entries, asking its questions in boxes on the
// owner and telling its progress through `say` (the dialog's message area).
class ReportUploader {
public:
  ReportUploader(JWindow *owner, CDaoDatabase &db, std::function<void(JString const &)> say);
  // True when every entry was handled and the transaction committed.
  bool run(JArray<ReportEntry> const &entries);
  int storedCount() const { return stored; }

private:
  // The question of entries whose tubes the model lacks; false on Cancel.
  bool askMissingTubes(JArray<ReportEntry> const &entries, std::vector<bool> &absent, bool &uploadAbsent);
  bool checkNewCal(ReportEntry const &e, int entryCount);
  bool checkExistingCal(ReportEntry const &identity, int entryCount);
  bool checkSite(ReportEntry const &e);
  void setLocationDistance(ReportEntry &e);
  bool handle(ReportEntry &e, int position);
  void sayf(char const *fmt, ...);

  JWindow *owner;
  CDaoDatabase &db;
  std::function<void(JString const &)> say;
  std::vector<ReportEntry const *> checkedCals;
  bool siteAccepted;
  int stored;
};

class ReportImportDlg : public JDialog {
public:
  explicit ReportImportDlg(DBase *parent);
  ~ReportImportDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void openFiles();
  // The files as the open dialog returned them.
  void setFiles(JArray<JString> const &paths);
  void selectRow(int row);
  void loadFile(ReportImportFile const &file);
  void printReport();
  void uploadFile();

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void selectFile(JTableWin *t, MouseEvent *e, int row, int col);
  void uploadButtonHandler(JWindow *w, MouseEvent *e);

  ReportImportOptions options;
  DBase *parent;
  JFileDlg fileDlg;
  JArray<ReportImportFile> files;
  int current;
  JTableWin *table;
  int entryCol, fileCol, statusCol;
  JWindow *uploadButton;
  Report report;
  ReportEditor *editor;
};

void ShowReportImportDlg(DBase *db);
