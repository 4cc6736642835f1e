// The history in dbms.exe itself, driven from outside as a person would, on a
// copy of the demo project whose report table holds the golden rows and whose
// "history.opt" keeps every outage and leaves NDD unused: Create History,
// FETCH, OK and the file dialog's preset name write the golden history file
// byte for byte (the file the analysis program's test opens).
#include "goldenhistory.h"
#include "../../main/tests/dbasefixture.h"
#include "../../../programs/tolvaran/tests/seenwindows.h"
#include <dbms/tolvaranhistorydlg.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/process.h>
#include <testsupport/repairhistorybytes.h>

using namespace dbasefixture;
using namespace repairhistorybytes;

namespace {

void Click(HWND button) {
  RECT r = {};
  GetClientRect(button, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

class HistoryProgram : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1");
  std::wstring temp = tmp.file(L"temp");
  RecentProjects recent;

  void SetUp() override {
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    CreateDirectoryW(temp.c_str(), nullptr);
    recent.set({});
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
  StartedProgram dbms(Quoted(TreeDir() + L"\\bin\\dbms.exe") + L" " + Quoted(p1), {{L"TEMP", temp}, {L"TMP", temp}});
  ASSERT_TRUE(dbms.started());
  HWND main = AwaitWindowOf(dbms.id(), L"DBMS - " + p1);
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_COMMAND, DB_CREATE_HISTORY, 0);
  HWND dialog = AwaitWindowOf(dbms.id(), L"History DBMS - Site: DMO Comp: SG-A");
  ASSERT_NE(nullptr, dialog);
  PostMessageW(dialog, WM_COMMAND, TolvaranHistoryDlg::CMD_FETCH, 0);
  DWORD_PTR none = 0;
  SendMessageTimeoutW(dialog, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &none);
  WaitForPaint(dialog);
  SaveWindowBmp(dialog, L"dbms_program_history");
  HWND ok = seen::Titled(dialog, L"OK");
  ASSERT_NE(nullptr, ok);
  Click(ok);
  HWND save = AwaitWindowOf(dbms.id(), L"", L"#32770");
  ASSERT_NE(nullptr, save);
  PressButton(save, IDOK);
  EXPECT_TRUE(WaitUntilGone(dialog, 30000));
  EXPECT_EQ(ReadFileBytes(p1 + L"\\history\\tolvaran\\project.hst"), goldenhistory::File().get());

  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult ended = dbms.wait(60000);
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(0u, ended.exitCode);
}
