// Cal administration: the "All Cals" dialog compares the cals of the project's
// data folder with those at the same path on a target drive (a backup or
// removable disk), copies a project-only cal to the target (archive) or a
// target-only cal back (fetch), deletes a cal folder on either side, and adds
// a cal's site, component and outage to the project. The option file, the
// table's rows and the logged copy are plain parts without a window.
#pragma once
#include <basislib/cal.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/optionfile.h>
#include <functional>
#include <vector>

class ComboBoxEvent;
class DataSet;
class DriveSelectEvent;
class JComboBox;
class JDriveSelect;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

// "config\system\cal_admin.opt".
class BASISLIB_API CalAdminOptions : public OptionFile {
public:
  static constexpr int VERSION = 1;
  enum Show { SHOW_ALL = 0, SHOW_PROJECT_ONLY = 1, SHOW_TARGET_ONLY = 2, SHOW_BOTH_ONLY = 3 };

  JString target_drive; // "E:"; empty: none chosen
  bool valid_only;
  int show;

  CalAdminOptions();
  void IO(JFile &f, int version) override;
};

enum CalAdminRowKind { CAL_ROW_PROJECT, CAL_ROW_TARGET, CAL_ROW_BOTH };

struct BASISLIB_API CalAdminRow {
  JString folder;  // the cal's folder without its list's root
  CalInfo project; // cal number 0: none
  CalInfo target;
  bool archive;

  CalAdminRow() : archive(false) { project.cal_num = target.cal_num = 0; }
  CalAdminRowKind kind() const;
  CalInfo const &shown() const { return project.cal_num > 0 ? project : target; }
};

// The cal folder's own name (such as "000123.CAL"), without its trailing backslash.
BASISLIB_API JString CalFolderName(JString const &folder);
// The path with its drive ("c:") replaced by `drive`; a path without a drive gets one.
BASISLIB_API JString ReplaceDrive(JString const &path, JString const &drive);
// Pairs the two lists by folder name, filters and sorts them as the table shows them.
BASISLIB_API std::vector<CalAdminRow> BuildCalAdminRows(CalList const &project, CalList const &target, bool validOnly,
                                                        int show);

// Copying a cal folder file by file, with its log.
enum CalCopyResult { CAL_COPY_DONE, CAL_COPY_STOPPED, CAL_COPY_TO_ITSELF, CAL_COPY_EXISTS, CAL_COPY_FAILED };
struct BASISLIB_API CalCopyHooks {
  std::function<bool()> keepGoing;                                  // checked before each entry
  std::function<void(int n, int count, JString const &file)> copying; // a file is about to be copied
  std::function<void(ERRCODE code, JString const &text)> error;     // a refusal or failure
};
// Copies everything under `sourceDir` to the same path on `destDrive`, logging
// into `logPath`; files copied before a stop or a refusal stay.
BASISLIB_API CalCopyResult CopyCalFolder(JString const &sourceDir, JString const &destDrive, JString const &logPath,
                                         JString const &projectDir, CalCopyHooks const &hooks);

class BASISLIB_API CalAdminDlg : public JDialog {
public:
  enum { CMD_BROWSE = 0, CMD_PRINT = 1, CMD_DELETE_PROJECT = 2, CMD_DELETE_TARGET = 3, CMD_LOGFILE = 4,
         CMD_INCLUDE = 5 };
  enum Column { COL_ENTRY, COL_LOCATION, COL_A, COL_V, COL_SITE, COL_COMP, COL_OUTG, COL_LEG, COL_CAL, COL_DIR,
                NUM_COLUMN };

  CalAdminDlg(JWindow *parent, DataSet *ds);
  ~CalAdminDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void fillTable();
  void setProjectDir(JString const &dir);
  void setTargetDrive(JString const &drive);
  void setInclude(bool validOnly);
  void setShow(int show);
  void deleteCal(bool project);
  void includeCal();
  // The ARCHIVE (archive true) or FETCH toggle switched on.
  void copyCal(bool archive);
  void print();
  void showLog();
  bool isCopying() const { return copying; }

  CalAdminOptions const &options() const { return opts; }
  std::vector<CalAdminRow> const &rows() const { return table_rows; }
  JTableWin *getTable() const { return table; }
  JToggleButton *getArchive() const { return archive_toggle; }
  JToggleButton *getFetch() const { return fetch_toggle; }
  JDriveSelect *getDrives() const { return drives; }
  JComboBox *getInclude() const { return include_box; }
  JComboBox *getShow() const { return show_box; }
  JString const &logFile() const { return log_file; }
  JString const &projectDir() const { return project_dir; }
  // A cell's text and colours (for the table and its tests).
  void cellText(int row, int column, JString &text, COLORREF &fg, COLORREF &bg) const;

  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void driveHandler(JWindow *w, DriveSelectEvent *e);
  void comboHandler(JWindow *w, ComboBoxEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tableMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);

private:
  void makeControls();
  void updateEditMenu();
  void setCopying(bool on);
  int currentRow() const;

  CalAdminOptions opts;
  CalList project_list, target_list;
  std::vector<CalAdminRow> table_rows;
  JString log_file;
  JString project_dir;
  DataSet *data_set;
  JDriveSelect *drives;
  JToggleButton *archive_toggle, *fetch_toggle;
  JComboBox *include_box, *show_box;
  JDirDlg dir_dlg;
  JTableWin *table;
  int count_field;
  int col_id[NUM_COLUMN];
  bool copying;
};

// From the file list's "&Admin ..." command: modal, no toggle.
BASISLIB_API void ShowCalAdmin(JWindow *parent, DataSet *ds);
