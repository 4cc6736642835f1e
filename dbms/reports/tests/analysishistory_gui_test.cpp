// The golden history from end to end: the report rows of a copy of the demo
// project's database built into a history and stored through History as the
// tube database does it, byte for byte the golden file; then the analysis
// program itself, started on that project, opens the file in its history
// dialog from the HISTORY button, on the tube it shows at start (R2 C5).
#include "goldenhistory.h"
#include "../../../programs/tolvaran/tests/seenwindows.h"
#include <dbms/historybuild.h>
#include <testsupport/boxes.h>
#include <testsupport/process.h>
#include <testsupport/windowtest.h>

namespace {

std::wstring const GOLDEN = L"history\\tolvaran\\golden.hst";

template <class F> bool WaitFor(F done, DWORD boundMs = 30000) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > boundMs) return false;
    Sleep(20);
  }
  return true;
}

// What the tube database writes: every outage, every code but NDD.
void WriteGoldenHistory(std::wstring const &project) {
  CDaoDatabase db;
  db.Open((project + L"\\dbms\\project.mdb").c_str());
  db.Execute(L"DELETE FROM report");
  reporttable::AddRows(db, goldenhistory::Rows());
  JArray<HistoryEntry> entries;
  FetchHistoryEntries(db, entries);
  NumberHistoryEntries(entries);
  JArray<OutageFilter> outages;
  JArray<DefectFilter> defects;
  FetchOutages(db, outages);
  FetchDefects(db, defects);
  for (int i = 0; i < defects.getCount(); ++i) defects[i].use = defects[i].code != "NDD";
  FilterHistoryEntries(entries, KEEP_ALL_OUTAGES, outages, defects);
  db.Close();
  History history;
  history.entries = KeptHistoryEntries(entries, HSK_DEFAULT);
  CreateDirectoryW((project + L"\\history").c_str(), nullptr);
  CreateDirectoryW((project + L"\\history\\tolvaran").c_str(), nullptr);
  ASSERT_TRUE(history.store(JString((project + L"\\" + GOLDEN).c_str())));
}

} // namespace

TEST(AnalysisProgram, OpensTheGoldenHistoryInItsHistoryDialog) {
  TempDir tmp;
  std::wstring project = tmp.file(L"P1");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
  BoxRecorder boxes;
  WriteGoldenHistory(project);
  ASSERT_EQ(ReadFileBytes(project + L"\\" + GOLDEN), goldenhistory::File().get());
  HistoryOptions options;
  options.historyFile = GOLDEN.c_str();
  ASSERT_TRUE(options.store(JString((project + L"\\config\\analysis\\history.opt").c_str()), false));

  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project));
  ASSERT_TRUE(program.started());
  HWND main = AwaitWindowOf(program.id(), L"  Project=", L"", 60000);
  ASSERT_NE(nullptr, main);
  ASSERT_TRUE(WaitFor([&] { return seen::Text(main).find(L"ROW=2  TUB=5") != std::wstring::npos; }))
      << Narrow(seen::Text(main));
  HWND button = seen::Titled(main, L"HISTORY");
  ASSERT_NE(nullptr, button);
  // On a busy machine the window may still be laid out when the button is
  // first found: like a person, click it again where it now is when nothing opened.
  HWND dialog = nullptr;
  for (int attempt = 0; attempt < 5 && !dialog; ++attempt) {
    SetForegroundWindow(main);
    RECT r = seen::ScreenRect(button);
    MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    MouseClick(0);
    dialog = AwaitWindowOf(program.id(), L"History 1 - ", L"", 8000);
  }
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(Narrow(seen::Text(dialog)), "History 1 - tolvaran\\golden.hst");
  // The tube's two indications of the file: its count label.
  HWND count = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    for (HWND w : seen::Descendants(dialog))
      if (seen::AllDigits(seen::Text(w))) count = w;
    return count != nullptr;
  }));
  if (count) EXPECT_EQ(Narrow(seen::Text(count)), "     2");
  WaitForPaint(dialog);
  SaveWindowBmp(dialog, L"analysis_golden_history");
  EXPECT_GT(CountWindowPixels(dialog, RGB(128, 255, 255)), 100) << "the tube's second outage is marked";
  PostMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult result = program.wait(60000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0u);
}
