// LookupTableDlg: the tabbed editor of the eleven lookup tables, and
// LookupTableModel, what its tables show and store (columns, cell texts,
// edits, inserted rows), kept apart so that it is checked without a window.
#pragma once
#include <basislib/basislib.h>
#include <sampleio/recordlists.h>
#include <tavik/jdialog.h>
#include <tavik/jprintdc.h>

class JTabWin;
class JTableWin;
class TabEvent;
class TableWinCellEvent;

struct BASISLIB_API LookupColumn {
  wchar_t const *title;
  int width; // characters; 0: the title's width
  bool right;
};

class BASISLIB_API LookupTableModel {
public:
  enum Tab {
    COMPONENTS, USERS, MOTORS, STANDARDS, PROBES, EXTENSIONS, TESTERS, PUSHERS, FIXTURES, MATERIALS, OPER_TYPES,
    NUM_TAB
  };
  enum { MAX_PROBE_SIZE = 32767 };

  SiteList sites;
  UserList users;
  MotorList motors;
  StandardList standards;
  ProbeList probes;
  ExtenList extensions;
  TesterList testers;
  PusherList pushers;
  RobotList fixtures;
  MaterialList materials;
  OperTypeList operTypes;

  // Copies of the global lists.
  void takeGlobals();
  // The global lists become copies of these.
  void giveGlobals() const;

  static JString tabName(int tab);
  // The page header a printed tab carries.
  static JString printHeader(int tab);
  // The columns after "NUM".
  static int numColumn(int tab);
  static LookupColumn column(int tab, int col);
  // The key column (where an insertion never copies), -1 for tabs without copies.
  static int keyColumn(int tab);
  static bool groupColoured(int tab);

  JFileTableBase &list(int tab);
  int numRow(int tab);
  JString text(int tab, int row, int col);
  // The row's background for grouped tabs, else -1.
  long rowColor(int tab, int row);
  // Stores typed text; false with the refusal's text when it is refused.
  bool setText(int tab, int row, int col, JString const &text, JString &refusal);
  // An insertion at row while the cell cursor is in col: copies the row above
  // or adds a default record; returns the column the cursor moves to (-1: stays).
  int insertRow(int tab, int row, int col);
  void deleteRow(int tab, int row);
};

class BASISLIB_API LookupTableDlg : public JDialog {
public:
  LookupTableDlg(JWindow *parent, bool master);
  ~LookupTableDlg() override;
  int getInitialTab() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void initMenuHandler(unsigned message, HMENU menu) override;
  void okHandler() override;
  void cancelHandler() override;

  LookupTableModel &getModel() { return model; }
  JTableWin *getTable(int tab) const { return tables[tab]; }
  JTabWin *getTabWin() const { return tabWin; }
  int getCurrentTab() const { return current; }
  bool isChanged() const { return changed; }
  // Set to true when OK stores the tables (the dialog is gone by the time its caller looks).
  void reportStoreTo(bool *flag) { storedFlag = flag; }
  // The caption for the current tab.
  JString tabCaption() const;

  enum { CMD_PRINT_TABLE = 0, CMD_PRINT_ALL = 1, CMD_IMPORT = 2, CMD_SORT = 3, CMD_UPDATE_SECONDARY = 4 };

private:
  LookupTableModel model;
  JTabWin *tabWin;
  JTableWin *tables[LookupTableModel::NUM_TAB];
  int current;
  JWindow *owner;
  bool master;
  bool changed; // an edit, insertion, deletion, sort or import
  bool *storedFlag;
  JPrintDC printer;

  void makeTables();
  void tabHandler(JWindow *w, TabEvent *e);
  void cellHandler(JTableWin *table, TableWinCellEvent *e, int row, int col);
  void selectTab(int tab);
  void updateAll();
  void printTable(int tab);
  void importMaster();
  int tabOf(JTableWin const *table) const;
};
