// The display formats' dialog: the formats of every field of every table of
// the connected database, edited in a working copy of FmtLst that Save and OK
// store, with exports and imports under "[TOLVARAN_DIR]\user\display_formats\".
#pragma once
#include <dbms/formatlist.h>
#include <tavik/jdialog.h>
#include <tavik/jfiledlg.h>

class CDaoDatabase;
class ComboBoxEvent;
class JComboBox;
class JTableWin;
class TableWinCellEvent;

// Makes the formats of the database's tables (system tables left out, in the
// database's order, fields sorted by name) from those the list holds; fields
// it has no format for under their type get the defaults. Tables and fields
// the database no longer has are dropped. The number of defaults made, or -1
// (after the box (3, 1060)) with the list as it was.
int FetchFormats(CDaoDatabase &database, FormatList &formats);

class FormatInfoDlg : public JDialog {
public:
  enum { SAVE = 0, IMPORT = 1, EXPORT = 2 };
  enum Column { FC_FIELD, FC_NAME, FC_TITLE, FC_FORMAT, FC_WIDTH, FC_ALIGN, FC_TYPE };

  FormatInfoDlg(JWindow *parent, CDaoDatabase *database);
  ~FormatInfoDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;
  void okHandler() override;
  void cancelHandler() override;

  void fetchFormats();
  void storeFormats();
  // Menu commands with the file already chosen.
  void importFormats(JString const &path);
  void exportFormats(JString const &path);
  void showTable(int index);
  bool isChanged();

  FormatList const &working() const { return copy; }
  int shownTable() const { return shown; }
  JComboBox *getTables() const { return tables; }
  JTableWin *getGrid() const { return grid; }

  void tableEvent(JWindow *w, ComboBoxEvent *e);
  void cell(JTableWin *t, TableWinCellEvent *e, int row, int col);

  JFileDlg chooser;

private:
  void fillTables();

  JWindow *parent;
  CDaoDatabase *database;
  FormatList copy;
  JComboBox *tables;
  JTableWin *grid;
  int shown;
  bool modified;
};

// Writes "Edit formats." on the parent's message line and shows the dialog
// modally when a database is connected; true when it closed with OK.
bool EditDisplayFormats(JWindow *parent, CDaoDatabase *database);
