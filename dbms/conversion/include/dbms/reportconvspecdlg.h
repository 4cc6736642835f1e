// ReportConvSpecDlg ("Format - %S"): the editor of a report conversion format:
// header lines and field type, the tables of report, comment (keyword) and
// filename rules, oper types and file filters; opening, saving and printing
// formats. Every change reaches the conversion dialog at once (its
// highlighting follows the columns, APPLY converts again); Cancel gives it
// back the format it had when the editor opened.
#pragma once
#include <dbms/reportconvspec.h>
#include <dbms/specedits.h>
#include <tavik/jcolordlg.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/jprintdc.h>

class JComboBox;
class JTabWin;
class JTableWin;
class PushButtonEvent;
class ReportConvDlg;
class TableWinCellEvent;
template <class T> class JRangeBtn;

// Menu commands of the format dialog.
enum ReportConvSpecCommand {
  RCS_PRINT = 0,
  RCS_OPEN = 1,
  RCS_SAVE = 2,
  RCS_SAVE_AS = 3,
  RCS_DEFAULT_COLORS = 4,
  RCS_RESET = 5
};

// Printing the Options tab failed; the tables print all the same.
ERRCODE const OPTIONS_NOT_PRINTED(3, 1101);

// The Options tab as printed: "OPTIONS", a blank line, then each control's
// print text (15 characters of label) indented by four blanks.
JString ConversionOptionsText(JString const &headerLines, JString const &fieldType);

class ReportConvSpecDlg : public JDialog {
public:
  ReportConvSpecDlg(ReportConvDlg *owner);
  ~ReportConvSpecDlg() override;
  int getInitialTab() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void showControls();
  void readOptions();
  void showCaption();
  // Hands editSpec to the conversion dialog.
  void handOver(bool convert);

  // The menu's commands.
  void print();
  bool writeOptionsFile(JString const &path);
  bool save();
  bool saveAs(JString const &path);
  void open(JString const &path);
  void setDefaultColors();
  void reset();
  void apply();

  // Edits as the mouse and the keyboard make them, for the handlers and tests.
  void clickCell(int table, int row, int column, MouseEvent const &e);
  void clickColorTitle(MouseEvent const &e);
  void typeCell(int table, int row, int column, JString const &text);

  ReportConvSpec &getEditSpec() { return editSpec; }
  ReportConvSpec const &getSavedSpec() const { return savedSpec; }
  JTableWin *getTable(int table) const { return tables[table]; }
  JTabWin *getTabWin() const { return tabWin; }
  JRangeBtn<int> *getHeaderLines() const { return headerLines; }
  JComboBox *getFieldType() const { return fieldType; }
  JWindow *getApplyButton() const { return applyButton; }
  JFileDlg &getFileDlg() { return fileDlg; }
  JColorDlg &getColorDlg() { return colorDlg; }
  // What each column of a table holds.
  static int columnKind(int table, int col);

  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void mouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void titleHandler(JTableWin *t, MouseEvent *e, int col);
  void applyPressed(JWindow *w, PushButtonEvent *e);

private:
  void makeTables();
  JTableWin *makeTable(int table, wchar_t const *name, int rows);
  int tableOf(JWindow *w) const;
  JArray<ConvField> *rulesOf(int table);
  JArray<ConvPair> *pairsOf(int table);
  int rowCount(int table);
  void cellText(int table, TableWinCellEvent *e, int row, int col);
  void insertRow(int table, int row);
  void deleteRow(int table, int row);
  void chooseColor(int row);
  void clearModified();
  // Yes acts as OK, No goes on, Cancel keeps the dialog: whether to go on.
  bool askToSave(char const *question);

  ReportConvDlg *owner;
  ReportConvSpec savedSpec;
  ReportConvSpec editSpec;
  JColorDlg colorDlg;
  JLinePrintDC linePrinter;
  JFileDlg fileDlg;
  JTabWin *tabWin;
  JRangeBtn<int> *headerLines;
  JComboBox *fieldType;
  JTableWin *tables[NUM_SPEC_TABLE];
  JWindow *applyButton;
};

// When the toggle is set (or there is none): the editor, modal, on the
// conversion dialog's format; whether it ended with OK.
bool ShowReportConvSpecDlg(ReportConvDlg *owner, JToggleButton *toggle);
