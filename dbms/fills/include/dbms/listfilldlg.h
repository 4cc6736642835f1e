// The list fill dialog ("List Fill"): edits the tube list of one list fill
// entry. The list is built from the map's selected tubes or from the tubes
// that carry a symbol, edited in a table, sorted and renumbered, read from and
// written to tube list files, fetched from, uploaded to and deleted from the
// database's tube sets, and printed. OK makes the list the entry's list (a new
// entry goes to the legend). The list parse dialog shows how a list file is
// read, line by line. Commands that take a path or a name are apart from the
// choosers that ask for one.
#pragma once
#include <dbms/listfill.h>
#include <tavik/jdialog.h>
#include <tavik/jdrawobj.h>
#include <tavik/jfiledlg.h>
#include <tavik/jprintdc.h>

class CDaoDatabase;
class ComboBoxEvent;
class DBase;
class JComboBox;
class JEditControl;
class JTableWin;
class JToggleButton;
class KeyboardEvent;
class TableWinCellEvent;
class ToggleButtonEvent;

enum ListFillCommand {
  LIST_OPEN = 0,
  LIST_SAVE = 1,
  LIST_SAVE_AS = 2,
  LIST_PRINT = 3,
  LIST_CLEAR = 4,
  LIST_ADD_SELECTED = 5,
  LIST_ADD_SYMBOLS = 6,
  LIST_FETCH = 7,
  LIST_UPLOAD = 8,
  LIST_UPLOAD_AS = 9,
  LIST_DELETE = 10,
  LIST_EDIT_FILE = 11,
  LIST_VIEW_PARSED = 12,
  LIST_SET_INDEX = 13,
};

// The sort keys of "Order By".
enum ListSortKey { LIST_BY_ROW = 0, LIST_BY_COLUMN = 1, LIST_BY_ENTRY = 2 };

// The chosen tube set name; empty on Cancel or without a database.
JString ChooseListName(JWindow *parent, CDaoDatabase *db, JString const &current);
JString ChooseListNameAs(JWindow *parent, CDaoDatabase *db, JString const &current);

class ListFillDlg : public JDialog {
public:
  explicit ListFillDlg(DBase *db);
  ~ListFillDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void initNew(DBase *db);
  void setEntry(DBase *db, ListFill *entry);

  // ------------------------------------------------ shared
  void refresh();
  void updateCaption();
  void showCount();
  void readNotes();
  // The answer of the save question (IDYES saves or uploads); 5 when nothing changed.
  int askSave(unsigned boxType);
  // The list name without folder and extension.
  JString currentName() const;

  // ------------------------------------------------ commands
  void openFile();
  void readFile(JString const &path);
  void save();
  void saveAs();
  void writeFile(JString const &path);
  void printList();
  void clearList();
  void addSelected() { addTubes(false); }
  void addSymbols() { addTubes(true); }
  void addTubes(bool symbols);
  void setIndex();
  void editFile();
  void viewParsedFile();
  void fetchList();
  void uploadList();
  void uploadAs();
  bool fetch(JString const &name);
  bool upload(JString const &name);
  // OK when no set of the name is stored or the user agrees to replace it;
  // `replace` then says whether the stored set goes (inside the upload).
  bool confirmReplace(CDaoDatabase &db, JString const &name, bool &replace);
  void deleteList();
  bool deleteFromDatabase(CDaoDatabase &db, JString const &name);
  void deleteEntry(int index, bool updateTable);
  void insertEntry(int position);
  void sortList(int key);
  static int cmpTube(ListFillTube const *a, ListFillTube const *b);
  static int sort_key;

  // ------------------------------------------------ handlers
  void orderByHandler(JWindow *w, ComboBoxEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void keyHandler(JTableWin *t, KeyboardEvent *e, int row, int col);
  void symbolMouseHandler(JTableWin *t, MouseEvent *e, int row, int col);
  void symbolTitleHandler(JTableWin *t, MouseEvent *e, int col);

  JFileDlg fileDlg;
  JLinePrintDC printer;
  JFont symbolFont;
  DBase *db;
  ListFill *entry;
  ListFill working;
  JComboBox *orderBox;
  JEditControl *notesEdit;
  JTableWin *table;
  int lineCol, indexCol, secCol, rowCol, colCol, symCol;
  int countField;
  bool isFile;

private:
  void makeTitleBar();
  void makeForm();
};

class ListParseDlg : public JDialog {
public:
  ListParseDlg(JWindow *parent, JString const &path);
  void okHandler() override;
  void cancelHandler() override;
  void parse();
  void toggleHandler(JWindow *w, ToggleButtonEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

  ListFillOptions saved;
  ListFillFile file;
  JToggleButton *entryToggle;
  JTableWin *table;
  int lineCol, entryCol, secCol, rowCol, colCol, textCol;
};

// True when the list parse dialog was closed with OK.
bool ShowListParseDlg(JWindow *parent, JString const &path);
