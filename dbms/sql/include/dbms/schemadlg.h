// The schema viewer: the structure of the connected database as the engine
// reports it, one table at a time: every field with its type, size, default,
// rule and attributes, and every index with its fields; either grid prints,
// for one table or for all. It changes nothing in the database.
#pragma once
#include <daodb/daoinfo.h>
#include <tavik/jdialog.h>

class CDaoDatabase;
class ComboBoxEvent;
class JComboBox;
class JTabWin;
class JTableWin;
class TableWinCellEvent;

struct IndexRow {
  JString indexName;
  bool primary = false, unique = false, ignoreNulls = false, required = false;
  JString fieldName;
  int fieldNumber = 0; // within the index, from 0
  COLORREF color = 0xFFFFFF;
};

// "R", "Z", "A", "U" in their places or '-': required, zero length allowed,
// auto-increment (0x10), updatable (0x20).
JString FieldAttributeText(CDaoFieldInfo const &field);
// "R", "P", "U", "I" in their places or '-': required, primary, unique, ignore nulls.
JString IndexAttributeText(IndexRow const &row);

class JSchemaInfoDlg : public JDialog {
public:
  enum { PRINT = 0, PRINT_ALL = 1 };
  enum FieldColumn { FC_ENTRY, FC_NAME, FC_ORD, FC_TYPE, FC_SIZE, FC_DEF, FC_RULE, FC_ATTRIB, FC_ERROR, FC_TABLE, FC_FIELD };
  enum IndexColumn { IC_ENTRY, IC_NAME, IC_ATTR, IC_NUMBER, IC_FIELD };

  JSchemaInfoDlg(JWindow *parent, CDaoDatabase *database);
  ~JSchemaInfoDlg() override;
  void makeMenu(HMENU &menu, HACCEL &accel) override;
  void menuHandler(unsigned id, unsigned code) override;

  void fillTables();
  // Shows the table; a table that cannot be opened leaves the grids as they were,
  // one that fails part-way shows what was read.
  void setTable(JString const &name);
  void sortByOrdinal();
  void sortByName();
  void printCurrent();
  void printAll();

  JComboBox *getTables() const { return tables; }
  JTabWin *getTabs() const { return tabs; }
  JTableWin *getFieldGrid() const { return fieldGrid; }
  JTableWin *getIndexGrid() const { return indexGrid; }
  JArray<CDaoFieldInfo> const &shownFields() const { return fields; }
  JArray<IndexRow> const &shownIndexes() const { return indexRows; }

  void tableEvent(JWindow *w, ComboBoxEvent *e);
  void fieldCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void indexCell(JTableWin *t, TableWinCellEvent *e, int row, int col);
  void fieldTitle(JTableWin *t, MouseEvent *e, int col);

private:
  JTableWin *makeGrid(wchar_t const *tab);

  CDaoDatabase *database;
  JArray<CDaoFieldInfo> fields;
  JArray<IndexRow> indexRows;
  int shownRows;
  JComboBox *tables;
  JTabWin *tabs;
  JTableWin *fieldGrid;
  JTableWin *indexGrid;
};

// Opens the viewer modally when a database is connected.
void ShowSchemaInfo(JWindow *parent, CDaoDatabase *database);
