// SQLDlg: the dialog in which the user writes, runs, stores and prints SQL
// queries on the project database. It holds one query (QuerySpec: a name, the
// SQL text and the report layout), the SQL editor, the result table below it,
// push buttons for favourite query files, the database's stored queries and
// the report layout's tabs. Queries are kept in query files (".qry") or as
// stored queries of the database; a name ending ".qry" is a file.
//
// In table mode 2 (the main window's dialog) everything done on the database
// while it is open (action queries, cell edits, deleted rows) lies in one
// transaction: OK commits it (and stays open when the commit fails), Cancel
// rolls it back; changes of stored queries outlive the rollback.
//
// For the map's query entries the dialog is a base: execute is virtual, the
// reduced form (full false) greys the file and database commands and hides
// the stored-query box and the quick buttons, and table mode 1 begins no
// transaction. Its implementation is split by concern: the window and its
// closing (sqldlg.cpp), running and versions (sqldlgquery.cpp), files and
// stored queries (sqldlgfiles.cpp), the report layout and printing
// (sqldlgreport.cpp).
#pragma once
#include <dbms/queryspec.h>
#include <dbms/querywin.h>
#include <dbms/sqloptions.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>
#include <functional>

class ComboBoxEvent;
class EditControlEvent;
class JColorPrompt;
class JComboBox;
class JEditControl;
class JFontPrompt;
class JGrid;
class JTabWin;
class JToggleButton;
class PromptEvent;
template <class T> class JRangeBtn;

// The command ids of the dialog's menu.
enum SQLCommand {
  SQ_NEW = 0,
  SQ_OPEN = 1,
  SQ_SAVE = 2,
  SQ_SAVE_AS = 3,
  SQ_IMPORT = 4,
  SQ_EXPORT = 5,
  SQ_RECENT_FIRST = 6, // to 15
  SQ_RECENT_NONE = 16,
  SQ_PRINT = 17,
  SQ_PRINT_PAGE = 18,
  SQ_CLEAR = 19,
  SQ_DISPLAY_FORMATS = 20,
  SQ_OPTIONS = 21,
  SQ_FORWARD = 22,
  SQ_BACK = 23,
  SQ_CLEAR_RECENT = 24,
  SQ_TABLES = 25,
  SQ_STORE_QUERY = 26,
  SQ_STORE_QUERY_AS = 27,
  SQ_DELETE_QUERY = 28,
  SQ_EXPORT_RESULTS = 29,
  SQ_VIEW_EXPORT = 30,
};

// The label of a quick button broken into lines that fit the column: cut at
// blanks, '_' and '-' (the breaking character becomes the line break) where
// the next piece would pass the width; a first piece too wide with no break
// before it is broken between characters. width() measures a text.
JString WrapLabel(JString const &label, int columnWidth, std::function<int(JString const &)> const &width);

// The number of columns of the quick-button grid (at most 5) and their width.
int QuickColumns(int buttons);
int QuickColumnWidth(int editorWidth, int columns, int scrollBarWidth);

class SQLDlg : public JDialog {
public:
  // The main window passes the name "sql", table mode 2 and full true.
  SQLDlg(JWindow *parent, CDaoDatabase *database, char const *name, int tableMode, bool full);
  // Stores the options (the recent list and option changes survive); a
  // transaction still open is rolled back.
  ~SQLDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;
  // Runs the editor's SQL text: a statement that yields rows fills the
  // result table; an action statement changes the database and leaves the
  // table as it was (its failure shows (3, 1069)).
  virtual void execute();

  // ------------------------------------------------ running (sqldlgquery.cpp)
  // EXECUTE: the recent list, the version, execute and the run status.
  void runQuery();
  void showRunStatus();
  void updateCaption();
  bool isChanged();
  // Nothing when unchanged (IDNO); else asks "Query \"%S\" has changed..."
  // (Yes/No/Cancel or Yes/No) and stores the query on Yes; the answer.
  int askSaveChanges(unsigned kind);
  void resetVersions();
  void addVersion(JString const &text);
  void stepVersion(int step);
  void expandPress();
  void expandRelease();

  // ------------------------------------------------ files and stored queries (sqldlgfiles.cpp)
  void loadQueryFile(JString const &path);
  void storeQueryFile(JString const &path, bool makeCurrent);
  void fetchDbQuery(JString const &name);
  void storeDbQuery(JString const &name);
  void storeDbQueryAs(JString const &proposal);
  void deleteDbQuery(JString const &name);
  void setQueryList();
  void openQuery();
  // File Save: the query file of the current name (Save As without a name).
  void saveQueryFile();
  // The save question's Yes: to the query file, else as a stored query.
  void saveQuery();
  void storeQueryCommand();
  void importQuery(JString const &chosen);
  void exportQuery(JString const &path);
  void buildRecentMenu();
  void openRecent(int index);
  void clearRecentQueries();

  // ------------------------------------------------ the report (sqldlgreport.cpp)
  void setReportControls();
  void getReportControls();
  void setMacros();
  int countResultTubes();
  void printReport(bool pageOnly);

  // ------------------------------------------------ what the tests and the map side reach
  QuerySpec &queryRecord() { return query; }
  QueryResult &queryResult() { return result; }
  JQueryWin *getResultWin() const { return resultWin; }
  JEditControl *getEditor() const { return sqlEditor; }
  JComboBox *getStoredQueries() const { return storedQueries; }
  JTabWin *getTabs() const { return tabs; }
  JGrid *getQuickGrid() const { return quickGrid; }
  JArray<JWindow *> const &getQuickButtons() const { return quickButtons; }
  JWindow *getExecuteButton() const { return executeButton; }
  JWindow *getExpandButton() const { return expandButton; }
  JEditControl *getSectionText(int section) const { return sectionText[section]; }
  JColorPrompt *getSectionColor(int section) const { return sectionColor[section]; }
  JComboBox *getSectionAlign(int section) const { return sectionAlign[section]; }
  JArray<JString> const &getVersions() const { return versions; }
  SQLOptions &getOptions() { return options; }
  bool isInTransaction() const { return inTransaction; }
  bool isFull() const { return full; }
  int getEntryField() const { return entryField; }
  CDaoDatabase *getDatabase() const { return database; }
  void updateMenuState();

  JFileDlg userChooser, projectChooser, exportChooser;

  // Event handlers.
  void executeEvent(JWindow *w, MouseEvent *e);
  void expandEvent(JWindow *w, MouseEvent *e);
  void quickEvent(JWindow *w, MouseEvent *e);
  void editorEvent(JWindow *w, EditControlEvent *e);
  void storedQueryEvent(JWindow *w, ComboBoxEvent *e);
  void sectionPromptEvent(JWindow *w, PromptEvent *e);
  void sectionComboEvent(JWindow *w, ComboBoxEvent *e);

protected:
  void makeTabs();
  void makeQueryTab();
  void makeQuickButtons(JWindow *parent);
  void makeSectionTab(wchar_t const *name, int first, int last);
  void rebuildTabs();
  void styleSectionEditor(int section);
  int sectionOf(JWindow *control) const;
  bool finishTransaction(bool commit);

  JWindow *parentWindow;
  SQLOptions options;
  CDaoDatabase *database;
  JWindow *executeButton, *expandButton;
  JComboBox *storedQueries;
  JTabWin *tabs;
  JGrid *quickGrid;
  JArray<JWindow *> quickButtons;
  JEditControl *sqlEditor;
  JQueryWin *resultWin;
  int entryField;
  bool inTransaction;
  int tableMode;
  bool full;
  int reportPointSize;
  JArray<JString> versions;
  JEditControl *sectionText[NUM_REPORT_SECTIONS];
  JRangeBtn<int> *sectionSize[NUM_REPORT_SECTIONS];
  JFontPrompt *sectionFont[NUM_REPORT_SECTIONS];
  JComboBox *sectionAlign[NUM_REPORT_SECTIONS];
  JColorPrompt *sectionColor[NUM_REPORT_SECTIONS];
  JRangeBtn<double> *sectionSpacing[NUM_REPORT_SECTIONS];
  QueryResult result;
  QuerySpec query;
  bool showing;        // controls being filled: no edit of the user's
  bool changedBeforeExpand;
  // Stored queries stored (or deleted, with an empty text) while the
  // transaction was open, to be stored again after a rollback.
  struct StoredChange {
    JString name, sql;
    bool deleted;
  };
  JArray<StoredChange> storedChanges;
};

// The SQL toggle of the main window: when the toggle is set and a database is
// connected, the dialog "sql" in table mode 2, opened on the last executed
// query and shown modally on the toggle; otherwise the toggle goes off.
void ShowSQLDlg(JWindow *parent, JToggleButton *toggle, CDaoDatabase *database);
