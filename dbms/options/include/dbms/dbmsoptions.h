// DBMSOptions: the tube database's options, kept per project in
// "config\dbms\dbms.opt" ("DBMS Options", version 2): page margins and frames
// of the printed map, the file format of new databases, the map's colours and
// tick sizes, the user tabs of the tube dialog, the user macros and the
// recent databases and maps. It also owns the system macro table, which the
// main window refills and which is never stored. DBMSOptionsDlg edits a copy.
#pragma once
#include <tavik/jdialog.h>
#include <tavik/jmacro.h>
#include <tavik/optionfile.h>

// One user tab of the tube dialog: a name and an SQL text with the tube's macros.
struct TubeInfoTab {
  JString name;
  JString sql;
  // An empty name and the default query of the current model.
  TubeInfoTab();
};

// "SELECT *\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\n", with
// "AND sec = [SEC]" after it when the model has sections.
JString DefaultTubeInfoSql(bool hasSections);

// int32 record version (1), name, SQL text.
void IO(JFile &f, TubeInfoTab *tab);

class DBMSOptions : public OptionFile {
public:
  double leftMargin;   // inches
  double rightMargin;
  double topMargin;
  double bottomMargin;
  bool drawMapRect;
  bool drawTitleRect;
  bool drawLegendRect;
  int mdbFormat;       // 1997, 2000 or 2002
  COLORREF watermarkColor;
  COLORREF mapColor;
  COLORREF fillColor;
  COLORREF tickColor;
  COLORREF selectColor;
  int displayTickSize; // points
  int printTickSize;
  JMacro userMacros;
  JArray<TubeInfoTab> tubeInfoTabs;
  JArray<JString> recentDatabases; // relative to the project, most recent first
  JArray<JString> recentMaps;
  JMacro systemMacros; // refilled by the main window, never stored

  enum { MAX_RECENT = 5 };
  // The most tabs and recent entries a file may hold.
  enum { MAX_TABS = 1000, MAX_LIST = 1000 };

  DBMSOptions();
  DBMSOptions(DBMSOptions const &src);
  DBMSOptions &operator=(DBMSOptions const &src);

  // Reads every field into a copy first: a damaged file changes nothing.
  void IO(JFile &f, int version) override;

private:
  void copyFields(DBMSOptions const &src);
  void ioFields(JFile &f, int version);
};

extern DBMSOptions DbmsOpt;

class ComboBoxEvent;
class JColorPrompt;
class JComboBox;
class JEditControl;
class JTabWin;
class JTableWin;
class JToggleButton;
class TableWinCellEvent;
template <class T> class JRangeBtn;

// The "DBMS Options" dialog on a copy of DbmsOpt; OK stores it.
class DBMSOptionsDlg : public JDialog {
public:
  explicit DBMSOptionsDlg(JWindow *parent);
  ~DBMSOptionsDlg() override;
  int getInitialTab() override;
  void okHandler() override;
  void cancelHandler() override;

  DBMSOptions const &getCopy() const { return copy; }
  JTabWin *getTabs() const { return tabs; }
  JComboBox *getTabName() const { return tabName; }
  JEditControl *getSqlText() const { return sqlText; }
  JTableWin *getUserMacroTable() const { return userTable; }
  JTableWin *getSystemMacroTable() const { return systemTable; }
  JRangeBtn<double> *getMargin(int i) const { return margins[i]; }

  // The Tube Info tab's buttons.
  void addTab();
  void deleteTab();
  // The tab shown (-1: none): its name into the combo and its text into the editor.
  void selectTab(int index);
  int selectedTab() const { return tabIndex; }

  void userMacroCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void systemMacroCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void tabNameEvent(JWindow *w, ComboBoxEvent *e);
  void tabButton(JWindow *w, MouseEvent *e);

private:
  void makeOptionsTab();
  void makeMarginsTab();
  JTableWin *makeMacroTab(wchar_t const *name, bool editable);
  void makeTubeInfoTab();
  void showControls();
  void readControls();
  // The name and text shown go into the selected tab.
  void storeShownTab();
  void fillTabNames();

  DBMSOptions copy;
  JTabWin *tabs;
  JToggleButton *titleRect, *legendRect, *mapRect;
  JComboBox *mdbFormat;
  JRangeBtn<int> *displayTicks, *printTicks;
  JColorPrompt *colours[5];
  JRangeBtn<double> *margins[4]; // left, top, right, bottom
  JTableWin *systemTable, *userTable;
  JComboBox *tabName;
  JWindow *addButton, *delButton;
  JEditControl *sqlText;
  int tabIndex;
  bool tabsModified;
};

// Runs the dialog modally on the toggle when it is set; true when accepted.
bool ShowDbmsOptions(JWindow *parent, JToggleButton *toggle);
