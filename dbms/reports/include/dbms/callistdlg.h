// The cal list ("Cal List"): the cals whose report rows are in the report
// table, one line per site code, component, outage, cal number, oper type and
// section with the number of rows, and the deletion of one cal's rows. The
// dialog works inside one transaction for its whole life: OK commits, Cancel
// (after the save question) rolls back.
#pragma once
#include <daodb/daodatabase.h>
#include <tavik/jarray.h>
#include <tavik/jdialog.h>

class DBase;
class JTableWin;
class TableWinCellEvent;

struct CalRecord {
  int count = 0;
  JString siteCode;
  JString comp;
  JString outage;
  int calNum = 0;
  JString operType;
  int sec = 0;
};

// The cals in the order of their six values; throws CDaoException.
JArray<CalRecord> FetchCalRecords(CDaoDatabase &db);
// Deletes the report rows of the cal (its six values bound as parameters);
// throws CDaoException.
void DeleteCalRows(CDaoDatabase &db, CalRecord const &cal);

class CalListDlg : public JDialog {
public:
  CalListDlg(JWindow *parent, DBase *dbase);
  void okHandler() override;
  void cancelHandler() override;

  void fetchCals();
  void deleteCal();
  void deleteButtonHandler(JWindow *w, MouseEvent *e);
  void cellHandler(JTableWin *t, TableWinCellEvent *e, int row, int col);

  DBase *dbase;
  JArray<CalRecord> cals;
  bool modified;
  JWindow *deleteButton;
  JTableWin *calTable;
  int secCol; // -1 without sections

private:
  bool inTransaction;
};

// The cal list on the parent, modal, when a database is connected.
void ShowCalListDlg(JWindow *parent, DBase *dbase);
