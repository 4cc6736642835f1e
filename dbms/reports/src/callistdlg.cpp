/*
 * Lists the cals of the report table in a dialog and deletes the selected one, a cal being all
 * rows that share site_code, comp, outage, cal_num, oper_type and sec. FetchCalRecords fills cals,
 * calTable asks cellHandler for the text of its cells, and deleteCal goes through DeleteCalRows
 * and then fetches again. The constructor begins a transaction that stays open while the dialog is
 * up, so a deletion is provisional until okHandler commits it or cancelHandler rolls it back.
 * inTransaction tells both whether there is one to end.
 */
#include <dbms/callistdlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/fieldaccess.h>
#include <dbms/savechanges.h>
#include <component/steamgen.h>
#include <daodb/daorecordset.h>
#include <tavik/jexception.h>
#include <tavik/jtablewin.h>

namespace {

// The fixed sort order lets deleteCal reuse a row number after a new fetch: the cals around the
// deleted one keep their order.
wchar_t const CAL_SQL[] = L"SELECT COUNT(*), site_code, comp, outage, cal_num, oper_type, sec\nFROM report\n"
                          L"GROUP BY site_code, comp, outage, cal_num, oper_type, sec\n"
                          L"ORDER BY site_code, comp, outage, cal_num, oper_type, sec";
// The bracketed names are parameters, numbered as they appear: site 0, comp 1, oper 2, outage 3,
// sec 4, cal 5. DeleteCalRows binds by these numbers, so text and binding must change together.
wchar_t const DELETE_SQL[] = L"DELETE FROM report WHERE site_code = [site_value] AND comp = [comp_value]"
                             L" AND oper_type = [oper_value] AND outage = [outage_value] AND sec = [sec_value]"
                             L" AND cal_num = [cal_value]";

// Table columns as they stand when the section column is present. The order must match the addCol
// calls in the constructor; cellHandler adjusts when the column is left out.
enum CalColumn { CC_ENTRY, CC_SITE, CC_COMP, CC_OUTAGE, CC_CAL, CC_OPTYPE, CC_SEC, CC_COUNT };

} // namespace

JArray<CalRecord> FetchCalRecords(CDaoDatabase &db) {
  JArray<CalRecord> cals;
  CDaoQueryDef q(&db);
  q.Create(nullptr, CAL_SQL);
  CDaoRecordset rs(&db);
  rs.Open(&q, dbOpenDynaset, 0);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    CalRecord c;
    long count = 0, cal = 0, sec = 0;
    // COUNT(*) has no name of its own in the query, so it is read by position and must stay first
    // in CAL_SQL.
    GetField(rs, 0, count);
    GetField(rs, L"site_code", c.siteCode);
    GetField(rs, L"comp", c.comp);
    GetField(rs, L"outage", c.outage);
    GetField(rs, L"oper_type", c.operType);
    GetField(rs, L"cal_num", cal);
    GetField(rs, L"sec", sec);
    c.count = static_cast<int>(count);
    c.calNum = static_cast<int>(cal);
    c.sec = static_cast<int>(sec);
    cals.add(c);
  }
  rs.Close();
  q.Close();
  return cals;
}

void DeleteCalRows(CDaoDatabase &db, CalRecord const &cal) {
  CDaoQueryDef q(&db);
  q.Create(nullptr, DELETE_SQL);
  q.SetParamValue(0, COleVariant(cal.siteCode));
  q.SetParamValue(1, COleVariant(cal.comp));
  q.SetParamValue(2, COleVariant(cal.operType));
  q.SetParamValue(3, COleVariant(cal.outage));
  q.SetParamValue(4, COleVariant(static_cast<long>(cal.sec)));
  q.SetParamValue(5, COleVariant(static_cast<long>(cal.calNum)));
  // With dbFailOnError a failed delete is raised as an error instead of passing silently, and
  // deleteCal can report it.
  q.Execute(dbFailOnError);
  q.Close();
}

// ---------------------------------------------------------------- the dialog

void ShowCalListDlg(JWindow *parent, DBase *dbase) {
  if (!CheckConnected(dbase->database())) return;
  ShowModal(new CalListDlg(parent, dbase));
}

CalListDlg::CalListDlg(JWindow *parent, DBase *dbase)
    : JDialog(parent, L"Cal List", DIALOG_BUTTON_BAR | DIALOG_MESSAGE_WIN), dbase(dbase), modified(false), deleteButton(nullptr),
      calTable(nullptr), secCol(-1), inTransaction(false) {
  init(nullptr, &empty_arg_list);
  deleteButton = addPushButton(L"DELETE", SIDE_LEFT);
  deleteButton->addEventHandler(new MouseEventHandler<CalListDlg>(this, &CalListDlg::deleteButtonHandler,
                                                                  Event::MOUSE_RELEASE | Event::MOUSE_LEFT));
  JArgList args;
  args.add(WA_NUM_DISP_ROW, 20);
  args.add(WA_BORDERWIDTH, 1);
  args.add(WA_TABLE_MODE, TM_SELECT);
  calTable = MakeTableWin(clientForm, &args);
  calTable->addCol(JString(L"ENTRY#"), COL_ALIGN, 2, COL_BUTTON, 1);
  calTable->addCol(JString(L"SITE CODE"), COL_WIDTH, 12);
  calTable->addCol(JString(L"COMP"), COL_WIDTH, 12);
  calTable->addCol(JString(L"OUTAGE"));
  calTable->addCol(JString(L"CAL"), COL_WIDTH, 6, COL_ALIGN, 2);
  calTable->addCol(JString(L"OPTYPE"), COL_ALIGN, 2);
  if (SG.hasSecs()) {
    // Taken before addCol, so it is the index the new column gets. Without sections it stays -1,
    // which cellHandler tests.
    secCol = calTable->numCol();
    calTable->addCol(SG.sec_name, COL_WIDTH, SG.sec_name.length() > 3 ? SG.sec_name.length() : 3, COL_ALIGN, 2);
  }
  calTable->addCol(JString(L"COUNT"), COL_ALIGN, 2);
  calTable->addEventHandler(new TableWinCellEventHandler<CalListDlg>(this, &CalListDlg::cellHandler));
  clientForm->attachForm(calTable, SIDE_LEFT, SIDE_TOP, SIDE_RIGHT);
  configureAll(false);
  // Begun before the first fetch, so that whatever the dialog deletes lies inside the transaction.
  inTransaction = DbBeginTrans(dbase->database());
  fetchCals();
}

void CalListDlg::fetchCals() {
  CDaoDatabase &db = dbase->database();
  if (!CheckConnected(db)) return;
  // Emptied first, so that a failed fetch shows no rows instead of stale ones; the update below
  // then gets a count of 0.
  cals.clear();
  try {
    cals = FetchCalRecords(db);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1000), "Could not update Cal list.");
  }
  setCaption("Cals In - %U", static_cast<wchar_t const *>(db.GetName()));
  calTable->update(cals.getCount());
}

void CalListDlg::deleteButtonHandler(JWindow *w, MouseEvent *) {
  if (w == deleteButton) deleteCal();
}

void CalListDlg::deleteCal() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to delete this cal?") != IDYES) {
    mprintf("Delete cal cancelled.");
    return;
  }
  int row = calTable->curRow();
  // curRow may name no row, and the same number indexes cals below.
  if (row < 0 || row >= cals.getCount()) {
    InfoBox(this, "Select a cal to delete!");
    return;
  }
  CDaoDatabase &db = dbase->database();
  if (!CheckConnected(db)) return;
  try {
    DeleteCalRows(db, cals[row]);
  } catch (CDaoException &e) {
    DaoErrorBox(e, ERRCODE(3, 1001), "Could not delete Cal from 'report' table.");
    return;
  }
  // Set once the rows are really deleted; cancelHandler passes it to ConfirmCancel.
  modified = true;
  fetchCals();
  // Deleting the last row leaves its number past the end: with 5 cals and row 4 deleted, 4 remain
  // and row 3 is selected. After any other delete the number stays and now means the cal that
  // moved up.
  if (row >= cals.getCount() && row - 1 >= 0) calTable->setCurRow(row - 1, false);
  if (cals.getCount() == 0) calTable->clearCurRow();
  mprintf("Cal deleted successfully!");
}

void CalListDlg::cellHandler(JTableWin *, TableWinCellEvent *e, int row, int col) {
  if (e->kind != TableWinCellEvent::GET_TEXT || row < 0 || row >= cals.getCount()) return;
  CalRecord const &c = cals[row];
  int field = col;
  // Columns from CC_SEC on are shifted by one when there are no sections: column 6 becomes field
  // 7, CC_COUNT, and the columns before it map to themselves.
  if (secCol < 0 && col >= CC_SEC) ++field; // no section column
  switch (field) {
  case CC_ENTRY: e->Set("%3d", row + 1); break;
  case CC_SITE: e->text = c.siteCode; break;
  case CC_COMP: e->text = c.comp; break;
  case CC_OUTAGE: e->text = c.outage; break;
  case CC_CAL: e->Set("%d", c.calNum); break;
  case CC_OPTYPE: e->text = c.operType; break;
  case CC_SEC: e->Set("%d", c.sec); break;
  case CC_COUNT: e->Set("%d", c.count); break;
  }
}

void CalListDlg::okHandler() {
  CDaoDatabase &db = dbase->database();
  // The database may have been closed while the dialog was up, and then there is nothing left to
  // commit.
  if (inTransaction && db.IsOpen()) DbCommitTrans(db);
  inTransaction = false;
  JDialog::okHandler();
}

void CalListDlg::cancelHandler() {
  // Asked before the rollback, so that a refusal leaves the dialog, its transaction and its
  // deletions as they were.
  if (!ConfirmCancel(*this, modified)) return;
  CDaoDatabase &db = dbase->database();
  if (inTransaction && db.IsOpen()) DbRollback(db);
  inTransaction = false;
  JDialog::cancelHandler();
}
