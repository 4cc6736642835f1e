// ReportConvDlg ("Convert Reports"): turns the text reports of other
// inspection systems into the system's own report files. The chosen reports
// stand in a list; the current one is shown in the text view with the
// format's columns highlighted and converted line by line into a report shown
// in a report editor below it, the two views scrolling together; STORE writes
// that report as "reports\%05d_%S.rep" of the project. OPTIONS and FORMAT open
// the options dialog and the format editor.
#pragma once
#include <basislib/report.h>
#include <dbms/reportconversion.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class JComboBox;
class JEditPrompt;
class JRowPack;
class JTableWin;
class JToggleButton;
class PushButtonEvent;
class ReportEditor;
class ReportEditorEvent;
class TableWinCellEvent;
class TextReport;
class TextReportEvent;
class ToggleButtonEvent;
template <class T> class JRangeBtn;

// Menu commands of the dialog.
enum ReportConvCommand { RC_PRINT = 0, RC_OPEN = 1 };

// Refusal of a cal number that no report file name can carry.
ERRCODE const CAL_NOT_STORABLE(3, 1112);
// A text report of more lines than memory holds as report entries.
ERRCODE const REPORT_TOO_LARGE(3, 1113);

// One chosen text report; DONE once STORE has written its report.
struct ConvReportFile {
  JString path;
  bool done = false;
};

class ReportConvDlg : public JDialog {
public:
  explicit ReportConvDlg(JWindow *owner);
  ~ReportConvDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  // The format from the format dialog; with convert, the current report is
  // converted again from the lines already shown.
  void applyFormat(ReportConvSpec const &format, bool convert);
  // After the options dialog's OK: the views built again with the new sizes.
  void applyOptions();

  // Command 1: the open dialog, then the reports it gave.
  void chooseReports();
  void setReports(JArray<JString> const &paths);
  // A click on a row of the list: that report current, loaded and converted.
  void selectReport(int index);
  void loadAndConvert();
  void convertReport(JString const &path);
  // STORE.
  void storeConverted();
  // Command 0.
  void printReport();

  void setupFromSpec();
  void showControls();
  void readControls();
  void showCaption();
  JString currentPath() const;

  // The conversion's own steps, as the format gives them.
  void parseLine(int lineNumber, JString const &line, ReportEntry &entry) {
    conversion.parseLine(lineNumber, line, entry);
  }
  void applyKeywordFields(JString const &line) { conversion.applyKeywordFields(line); }
  void applyFilenameFields(JString const &path) { conversion.applyFilenameFields(path); }

  ReportConvOptions &getOptions() { return options; }
  ReportConvSpec &getFormat() { return convFormat; }
  Report &getReport() { return report; }
  JArray<ConvReportFile> const &getFiles() const { return files; }
  int getCurrent() const { return current; }
  JFileDlg &getFileDlg() { return fileDlg; }
  TextReport *getTextView() const { return textView; }
  ReportEditor *getEditor() const { return editor; }
  JTableWin *getList() const { return list; }
  JToggleButton *getOptionsToggle() const { return optionsToggle; }
  JToggleButton *getFormatToggle() const { return formatToggle; }
  JWindow *getStoreButton() const { return storeButton; }
  JRangeBtn<int> *getCalPrompt() const { return calPrompt; }
  JRangeBtn<int> *getSecPrompt() const { return secPrompt; }
  JComboBox *getLegBox() const { return legBox; }
  JComboBox *getAnalystBox() const { return analystBox; }
  JComboBox *getOperatorBox() const { return operatorBox; }
  JComboBox *getProbeBox() const { return probeBox; }
  JComboBox *getOperTypeBox() const { return operTypeBox; }
  JEditPrompt *getSerialPrompt() const { return serialPrompt; }

  void listCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void listMouse(JTableWin *t, MouseEvent *e, int row, int col);
  void textScrolled(JWindow *w, TextReportEvent *e, int line, int column);
  void editorScrolled(JWindow *w, ReportEditorEvent *e);
  void toggled(JWindow *w, ToggleButtonEvent *e);
  void storePressed(JWindow *w, PushButtonEvent *e);

private:
  void buildViews();
  void buildControls(JRowPack *row);
  void settingFound(ConvSetting setting);

  ReportConvOptions options;
  ReportConvSpec convFormat;
  ReportConversion conversion;
  JFileDlg fileDlg;
  JArray<ConvReportFile> files;
  int current;
  Report report;
  bool syncing;
  JWindow *owner;
  JRowPack *pack;
  JTableWin *list;
  TextReport *textView;
  ReportEditor *editor;
  JRangeBtn<int> *calPrompt;
  JRangeBtn<int> *secPrompt;
  JComboBox *legBox, *analystBox, *operatorBox, *probeBox, *operTypeBox;
  JEditPrompt *serialPrompt;
  JToggleButton *optionsToggle, *formatToggle;
  JWindow *storeButton;
};

// Command 71 of the main window: the dialog, modal, on the owner.
void ShowReportConvDlg(JWindow *owner);
