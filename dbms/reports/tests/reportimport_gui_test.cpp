// The report import and the cal list on real windows over the demo project
// and its database (which holds the rows of the demo's two reports): files
// chosen and shown, UPLOAD with the existing cal replaced and the file DONE,
// no valid file, and the cal list's grouping, deletion, OK and Cancel.
#include "../../main/tests/dbasefixture.h"
#include <dbms/callistdlg.h>
#include <dbms/reportimport.h>
#include <testsupport/daotest.h>

using namespace dbasefixture;

namespace {

class Import : public DbmsGround {
protected:
  void SetUp() override {
    DbmsGround::SetUp();
    makeWindow();
    ASSERT_TRUE(db->isConnected());
  }
  CDaoDatabase &database() { return db->database(); }
  int rows(wchar_t const *sql = L"SELECT COUNT(*) FROM report") {
    return static_cast<int>(Scalar(database(), sql).lVal);
  }
  static std::string message(JDialog *d) { return Narrow(d->getMessageWin()->field(0)->getText()); }
  static std::string captionOf(JWindow *w) {
    wchar_t text[512] = {};
    GetWindowTextW(w->getWindow(), text, 512);
    return Narrow(text);
  }
  // A report row of a cal of the given values.
  void seed(wchar_t const *site, wchar_t const *comp, wchar_t const *outage, short cal, wchar_t const *operType,
            short sec) {
    CDaoRecordset rs(&database());
    rs.Open(dbOpenTable, L"report");
    rs.AddNew();
    rs.SetFieldValue(L"site_code", COleVariant(site));
    rs.SetFieldValue(L"comp", COleVariant(comp));
    rs.SetFieldValue(L"outage", COleVariant(outage));
    rs.SetFieldValue(L"cal_num", COleVariant(cal));
    rs.SetFieldValue(L"oper_type", COleVariant(operType));
    rs.SetFieldValue(L"sec", COleVariant(sec));
    rs.SetFieldValue(L"row", COleVariant(short(1)));
    rs.SetFieldValue(L"col", COleVariant(short(1)));
    rs.SetFieldValue(L"analyst_id", COleVariant(L"AN"));
    rs.SetFieldValue(L"oper_id", COleVariant(L"OP"));
    rs.SetFieldValue(L"entry_time", COleVariant(1.0, VT_DATE));
    rs.Update();
  }
};

} // namespace

TEST_F(Import, UploadReplacesTheDemoCalAndMarksTheFileDone) {
  int before = rows();
  int secondary = rows(L"SELECT COUNT(*) FROM report WHERE oper_type = 'SEC'");
  ASSERT_GT(secondary, 0);
  auto *dlg = new ReportImportDlg(db);
  dlg->show(true);
  JArray<JString> paths;
  paths.add(JString(file(L"reports\\00001_PRI.rep").c_str()));
  paths.add(JString(file(L"reports\\00001_SEC.rep").c_str()));
  dlg->setFiles(paths);
  EXPECT_EQ(2, dlg->table->numRow());
  EXPECT_GT(dlg->report.numEntry(), 0);
  dlg->selectRow(1);
  EXPECT_EQ("Selected file 2.", message(dlg));
  EXPECT_TRUE(Exists(file(L"config\\dbms\\report_import.opt")));

  boxes.answer(IDYES); // delete the rows of the cal uploaded before
  boxes.answer(IDYES); // sure
  dlg->uploadFile();
  EXPECT_EQ("Successfully uploaded " + std::to_string(secondary) + " entries.", message(dlg));
  EXPECT_EQ(before, rows());
  EXPECT_EQ("DONE", Narrow(dlg->table->getCellString(1, dlg->statusCol)));
  EXPECT_EQ("", Narrow(dlg->table->getCellString(0, dlg->statusCol)));
  ASSERT_TRUE(WaitForPaint(dlg->getWindow()));
  SaveWindowBmp(dlg->getWindow(), L"dbms_report_import");

  dlg->setFiles(JArray<JString>()); // the open dialog cancelled
  boxes.clear();
  dlg->uploadFile();
  EXPECT_EQ("Current file number=0 is not valid.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("3-1051"));
  delete dlg;
}

TEST_F(Import, CalListGroupsDeletesAndEndsItsTransaction) {
  database().Execute(L"DELETE FROM report");
  seed(L"O'S", L"C'1", L"2024'", 1, L"PRI'", 0);
  seed(L"O'S", L"C'1", L"2024'", 1, L"PRI'", 0);
  seed(L"O'S", L"C'1", L"2024'", 1, L"SEC", 0); // differs only in oper type
  seed(L"O'S", L"C'1", L"2024'", 1, L"SEC", 1); // and in section
  auto *cals = new CalListDlg(db, db);
  cals->show(true);
  ASSERT_EQ(3, cals->cals.getCount());
  EXPECT_EQ(2, cals->cals[0].count);
  EXPECT_EQ("PRI'", Narrow(cals->cals[0].operType));
  EXPECT_EQ(1, cals->cals[2].sec);
  EXPECT_EQ("Cals In - " + Narrow(database().GetName()), captionOf(cals));
  EXPECT_EQ("  1", Narrow(cals->calTable->getCellString(0, 0)));
  ASSERT_TRUE(WaitForPaint(cals->getWindow()));
  SaveWindowBmp(cals->getWindow(), L"dbms_cal_list");

  // The last row deleted: the current row moves up; the rows of the other cals stay.
  cals->calTable->setCurRow(2, false);
  boxes.answer(IDYES);
  cals->deleteCal();
  EXPECT_EQ("Cal deleted successfully!", message(cals));
  ASSERT_EQ(2, cals->cals.getCount());
  EXPECT_EQ(1, cals->calTable->curRow());
  EXPECT_EQ(3, rows());
  boxes.answer(IDYES);
  cals->calTable->setCurRow(0, false);
  cals->deleteCal();
  EXPECT_EQ(1, rows());
  EXPECT_EQ("SEC", Narrow(cals->cals[0].operType));

  // Cancel, then No: everything deleted comes back.
  boxes.answer(IDNO);
  cals->cancelHandler();
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  delete cals;
  EXPECT_EQ(4, rows());

  // OK commits; No at the confirmation deletes nothing; an empty selection is named.
  cals = new CalListDlg(db, db);
  boxes.answer(IDNO);
  cals->deleteCal();
  EXPECT_EQ("Delete cal cancelled.", message(cals));
  cals->calTable->setCurRow(0, false);
  boxes.answer(IDYES);
  cals->deleteCal();
  cals->okHandler();
  delete cals;
  EXPECT_EQ(2, rows());

  database().Execute(L"DELETE FROM report");
  cals = new CalListDlg(db, db);
  EXPECT_EQ(0, cals->cals.getCount());
  boxes.answer(IDYES);
  cals->deleteCal();
  EXPECT_EQ("Select a cal to delete!", boxes.lastText());
  boxes.clear();
  cals->cancelHandler(); // nothing deleted: no question
  EXPECT_EQ(0u, boxes.count());
  delete cals;
}
