// The settings of one SQL dialog, kept in the project's "config\dbms\%s.opt"
// named after the dialog ("sql" for the main window's, "query_fill" for the
// map's query entries): sizes of the editors and the result table, the line
// counts of the report layout's text boxes, print margins and separators, the
// query files offered as quick buttons and the query files last executed.
// SQLOptionsDlg edits a copy and stores it on OK.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <tavik/optionfile.h>

class SQLOptions : public OptionFile {
public:
  enum { NUM_SECTION_LINES = 6, MAX_RECENT = 10 };

  SQLOptions();
  SQLOptions(SQLOptions const &src);
  SQLOptions &operator=(SQLOptions const &src);

  // "config\dbms\<name>.opt".
  void setDialogName(char const *name);

  // The editor lines of a report section (0 title ... 6 version line; the
  // body has none and gives 0).
  int sectionLines(int section) const;

  void IO(JFile &f, int version) override;

  int editorLines = 15;
  int editorChars = 80;
  int resultRows = 15;
  // Report title, report header, page header, page footer, report footer, version line.
  int lines[NUM_SECTION_LINES] = {5, 8, 8, 10, 6, 2};
  double leftMargin = 0.75, topMargin = 0.5, rightMargin = 0.5, bottomMargin = 0.25;
  int drawSeparators = 1;
  JArray<JString> quickQueries;  // query files, relative to the project when below it
  JArray<JString> recentQueries; // most recent first, at most MAX_RECENT

private:
  void copyFields(SQLOptions const &src);
};

template <class T> class JRangeBtn;
class JTabWin;
class JTableWin;
class JToggleButton;
class MouseEvent;
class TableWinCellEvent;

// "Query Fill Options": tabs Editors, Print and Queries over a copy of the
// caller's options.
class SQLOptionsDlg : public JDialog {
public:
  enum { NUM_INT_PROMPTS = 9, QUICK_ROWS = 10 };

  SQLOptionsDlg(JWindow *parent, SQLOptions *options);
  ~SQLOptionsDlg() override;
  int getInitialTab() override;
  void okHandler() override;
  void cancelHandler() override;

  void showControls();
  void readControls();
  bool isChanged();
  // A quick query chosen for the row: relative to the project when below it.
  void setQuickQuery(int row, JString const &path);
  void clearQuickQuery(int row);

  SQLOptions const &edited() const { return copy; }
  JTabWin *getTabs() const { return tabs; }
  JTableWin *getQuickTable() const { return quickTable; }
  JRangeBtn<int> *getIntPrompt(int i) const { return intPrompts[i]; }
  JRangeBtn<double> *getMargin(int i) const { return margins[i]; }
  JToggleButton *getSeparators() const { return separators; }

  void quickCell(JTableWin *table, TableWinCellEvent *e, int row, int col);
  void quickMouse(JTableWin *table, MouseEvent *e, int row, int col);

  JFileDlg chooser;

private:
  void makeEditorsTab();
  void makePrintTab();
  void makeQueriesTab();
  void ensureQuickRows(int rows);

  SQLOptions *options;
  SQLOptions copy;
  JTabWin *tabs;
  JRangeBtn<int> *intPrompts[NUM_INT_PROMPTS];
  JRangeBtn<double> *margins[4];
  JToggleButton *separators;
  JTableWin *quickTable;
  bool quickChanged;
};

// Shows the options' dialog modally; true when it closed with OK (the options
// are then changed and stored).
bool EditSQLOptions(JWindow *parent, SQLOptions *options);
