// ReportDlg: the modal window in which an analyst works on the report of one
// data set: a report editor over the data set's report, with the file
// commands, printing, the copies kept in the cal folder and the exports.
// ReportDlgOptions keeps the name of the window's print-options file.
#pragma once
#include <basislib/report.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jtableprint.h>
#include <tavik/optionfile.h>

class JToggleButton;
class ReportEditor;

// "config\system\reportdlg.opt".
class BASISLIB_API ReportDlgOptions : public OptionFile {
public:
  JString printOptionFile; // empty: "print_options\report_print.opt"

  ReportDlgOptions();
  void IO(JFile &f, int version) override;
};

// Commands of the report window's menu.
enum ReportDlgCommand {
  RD_PRINT = 0,
  RD_OPEN = 1,
  RD_SAVE = 2,
  RD_SAVE_AS = 3,
  RD_SAVE_COPY = 4,
  RD_IMPORT_MACROS = 5,
  RD_EXPORT_MACROS = 6,
  RD_PLAIN_TEXT = 7,
  RD_ANSER_CSV = 8,
  RD_VIEW_ANSER_CSV = 9,
  RD_STORE_TO_CAL = 10,
  RD_LOAD_FROM_CAL = 11,
  RD_CLEAR = 12,
  RD_COPY = 13,
  RD_PRINT_OPTIONS = 14,
  RD_VIEW_ATTRIB = 15
};

class BASISLIB_API ReportDlg : public JDialog {
public:
  static JString export_dir; // "exports\reports\dda4"

  ReportDlg(JWindow *parent, int dset, bool ownReport, bool macroMode);
  ~ReportDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;
  virtual void importMacros() {}
  virtual void exportMacros() {}
  virtual void showCaption();

  void printReport();
  void loadReport();
  void saveReport();
  void saveReportAs(bool keepName);
  void exportPlainText();
  JString getAnserCSVFilename() const;
  void exportAnserCSV();
  void viewAnserCSV();
  void storeToCal();
  void loadFromCal();
  void showAttribHandler();
  void makeEditor();

  ReportEditor *getEditor() const { return editor; }
  Report *getReport() const { return report; }
  Report const &getBackup() const { return backup; }
  JFileDlg &getReportChooser() { return reportChooser; }
  JFileDlg &getExportChooser() { return exportChooser; }
  JFileDlg &getCalChooser() { return calChooser; }
  JTablePrintArg &getPrintArgs() { return printArgs; }
  JPrintDC &getPrinter() { return printer; }
  bool isOwnReport() const { return ownReport; }
  bool isMacroMode() const { return macroMode; }
  int getDsetIndex() const { return dset; }

protected:
  // Builds the window's parts; the macro editor sets its file first.
  void build();
  // The report of the macro editor (the data set's report stays untouched).
  Report macroReport;
  int dset;
  bool ownReport;
  bool macroMode;
  Report *report;
  ReportEditor *editor;
  Report backup;
  JTablePrintArg printArgs;
  JPrintDC printer;
  ReportDlgOptions options;
  JFileDlg reportChooser;
  JFileDlg exportChooser;
  JFileDlg calChooser;
};

// Opens the data set's report window when the toggle is set, modal and bound to it.
BASISLIB_API void ShowReport(JWindow *parent, JToggleButton *toggle, int dset);
