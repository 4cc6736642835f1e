// The history in dbms.exe itself, driven from outside as a person would, on a
// copy of the demo project whose report table holds the golden rows and whose
// "history.opt" keeps every outage and leaves NDD unused: Create History,
// FETCH, OK and the file dialog's preset name write the golden history file
// byte for byte (the file the analysis program's test opens).
#include "goldenhistory.h"
#include "../../main/tests/programground.h"
#include <dbms/tolvaranhistorydlg.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/repairhistorybytes.h>

using namespace programground;
using namespace repairhistorybytes;

namespace {

class HistoryProgram : public programground::Ground {
protected:
  void SetUp() override {
    Ground::SetUp();
    ASSERT_TRUE(HistoryOptionsFile(L"history\\tolvaran\\project.hst", KEEP_ALL_OUTAGES,
                                   {{L"2022 FALL", false}, {L"2024 SPRING", true}}, {{L"NDD", 0, -0.01, -1, false}})
                    .saveTo(p1 + L"\\config\\dbms\\history.opt"));
    DeleteFileW((p1 + L"\\history\\tolvaran\\project.hst").c_str());
    CDaoDatabase db;
    db.Open((p1 + L"\\dbms\\project.mdb").c_str());
    db.Execute(L"DELETE FROM report");
    reporttable::AddRows(db, goldenhistory::Rows());
    db.Close();
  }
};

} // namespace

TEST_F(HistoryProgram, FetchAndOkWriteTheGoldenHistory) {
  HWND main = start();
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_COMMAND, DB_CREATE_HISTORY, 0);
  HWND dialog = AwaitWindowOf(dbms->id(), L"History DBMS - Site: DMO Comp: SG-A");
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(Command(dialog, TolvaranHistoryDlg::CMD_FETCH));
  WaitForPaint(dialog);
  SaveWindowBmp(dialog, L"dbms_program_history");
  HWND ok = seen::Titled(dialog, L"OK");
  ASSERT_NE(nullptr, ok);
  Click(ok);
  HWND save = AwaitWindowOf(dbms->id(), L"", L"#32770");
  ASSERT_NE(nullptr, save);
  PressButton(save, IDOK);
  EXPECT_TRUE(WaitUntilGone(dialog, 30000));
  EXPECT_EQ(ReadFileBytes(p1 + L"\\history\\tolvaran\\project.hst"), goldenhistory::File().get());

  EXPECT_TRUE(closeProgram(main));
}
