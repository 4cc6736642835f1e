// The repairs dialog in dbms.exe itself, driven from outside as a person
// would, on a copy of the demo project whose repairs table holds three rows:
// the map popup's Repairs command opens it with its totals; a second Repairs
// command shows the open one; a command that writes the database is refused
// while it holds its transaction; Complete All and OK store the completion
// dates; Select All, Delete Selected Repairs and Cancel answered No bring
// every deleted row back.
#include "repairdialog.h"
#include "../../main/tests/programground.h"

using namespace programground;
using namespace repairdialog;
using namespace repairtable;

namespace {

// The question or warning box the program shows, its text and the button pressed.
std::string AnswerBox(DWORD process, int button) {
  HWND box = AwaitWindowOf(process, L"", L"#32770");
  if (!box) return "<no box>";
  std::string text = Narrow(GetItemText(box, 0xFFFF).c_str());
  PressButton(box, button);
  WaitUntilGone(box);
  return text;
}

// The totals label of the repairs dialog.
HWND TotalsOf(HWND dialog) {
  std::vector<HWND> found = seen::TitledFrom(dialog, L"Total ");
  return found.empty() ? nullptr : found.front();
}

std::wstring const NONE_LEFT = L"Total         0\nSelected      0\nScheduled     0\nNew           0\nVisible       0";

int VisibleTitled(DWORD process, std::wstring const &title) {
  int n = 0;
  for (HWND w : seen::TopWindows(process)) n += seen::Text(w) == title;
  return n;
}

class RepairsProgram : public programground::Ground {
protected:
  void SetUp() override {
    Ground::SetUp();
    DeleteFileW((p1 + L"\\config\\dbms\\repairs.opt").c_str());
    CDaoDatabase db;
    db.Open((p1 + L"\\dbms\\project.mdb").c_str());
    db.Execute(L"DELETE FROM repairs");
    AddRepairs(db, {At(1, 1), At(2, 2, L"Sleeve", L"2022 FALL"), At(3, 3, L"Plug", L"2024 SPRING", COMPLETED)});
    db.Close();
  }
  std::vector<std::string> stored() {
    CDaoDatabase db;
    db.Open((p1 + L"\\dbms\\project.mdb").c_str());
    return Lines(db);
  }
};

} // namespace

TEST_F(RepairsProgram, RepairsAreCompletedAtOkAndDeletionsUndoneByCancel) {
  HWND main = start();
  ASSERT_NE(nullptr, main);
  std::vector<std::string> before = stored();
  ASSERT_EQ(before.size(), 3u);

  // Open: the totals count what the table holds.
  PostMessageW(main, WM_COMMAND, DB_REPAIRS, 0);
  HWND dialog = AwaitWindowOf(dbms->id(), L"Repairs");
  ASSERT_NE(nullptr, dialog);
  HWND totals = TotalsOf(dialog);
  ASSERT_NE(nullptr, totals);
  std::wstring const opened = L"Total         3\nSelected      0\nScheduled     2\nNew           0\nVisible       3";
  EXPECT_EQ(Narrow(AwaitText(totals, opened).c_str()), Narrow(opened.c_str()));
  WaitForPaint(dialog);
  SaveWindowBmp(dialog, L"dbms_program_repairs");

  // A second Repairs command shows the open dialog.
  ASSERT_TRUE(Command(main, DB_REPAIRS));
  EXPECT_EQ(VisibleTitled(dbms->id(), L"Repairs"), 1);

  // Writing the database elsewhere waits for the dialog.
  PostMessageW(main, WM_COMMAND, DB_UPLOAD_COMPONENT, 0);
  EXPECT_EQ(AnswerBox(dbms->id(), IDOK),
            "The Repairs dialog is open and holds the database's changes until its OK or Cancel.\n"
            "Close it first.");

  ASSERT_TRUE(Command(dialog, RepairDlg::CMD_COMPLETE_ALL));
  EXPECT_EQ(Narrow(seen::Text(totals).c_str()),
            "Total         3\nSelected      0\nScheduled     0\nNew           0\nVisible       3");
  HWND ok = seen::Titled(dialog, L"OK");
  ASSERT_NE(nullptr, ok);
  Click(ok);
  EXPECT_TRUE(WaitUntilGone(dialog));
  EXPECT_EQ(stored(), (std::vector<std::string>{Line(1, 1, "Plug", "2024 SPRING", "done"),
                                                Line(2, 2, "Sleeve", "2022 FALL", "done"),
                                                Line(3, 3, "Plug", "2024 SPRING", "done")}));
  std::vector<std::string> completed = stored();

  // Deleted inside the transaction, brought back by Cancel and No.
  PostMessageW(main, WM_COMMAND, DB_REPAIRS, 0);
  dialog = AwaitWindowOf(dbms->id(), L"Repairs");
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(Command(dialog, RepairDlg::CMD_SELECT_ALL));
  PostMessageW(dialog, WM_COMMAND, RepairDlg::CMD_DELETE_SELECTED, 0);
  EXPECT_EQ(AnswerBox(dbms->id(), IDYES), "Are you sure you wish to delete these repairs?");
  totals = TotalsOf(dialog);
  ASSERT_NE(nullptr, totals);
  EXPECT_EQ(Narrow(AwaitText(totals, NONE_LEFT).c_str()), Narrow(NONE_LEFT.c_str()));
  HWND cancel = seen::Titled(dialog, L"Cancel");
  ASSERT_NE(nullptr, cancel);
  Click(cancel);
  EXPECT_EQ(AnswerBox(dbms->id(), IDNO), "Do you wish to save changes?");
  EXPECT_TRUE(WaitUntilGone(dialog));
  EXPECT_EQ(stored(), completed) << "the rollback brings the deleted rows back";

  EXPECT_TRUE(closeProgram(main));
}
