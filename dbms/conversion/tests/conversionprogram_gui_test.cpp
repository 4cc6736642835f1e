// Convert Reports in dbms.exe itself, driven from outside as a person drives
// it, on a copy of the demo project with its two text reports: command 71,
// the open dialog choosing both, the two views scrolling together under real
// clicks, OPTIONS making the views taller, the format editor printing its
// format (the Options listing against its golden file) and left with Cancel,
// the report printed, STORE and its question; then the
// analysis program opens the stored report in its report window.
#include "../../../programs/tolvaran/tests/seenwindows.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/process.h>
#include <testsupport/recentprojects.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <functional>

namespace {

int const CONVERT_REPORTS = 71; // the main window's Util | Convert Reports ...
int const CONVERSION_PRINT = 0, CONVERSION_OPEN = 1, FORMAT_PRINT = 0, REPORT_OPEN = 1;
COLORREF const RED = RGB(255, 0, 0);

bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool WaitFor(std::function<bool()> const &done, unsigned boundMs = 20000) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > boundMs) return false;
    Sleep(50);
  }
  return true;
}

void Click(HWND w, int x, int y) {
  SetForegroundWindow(GetAncestor(w, GA_ROOT));
  RECT r = seen::ScreenRect(w);
  MouseTo(r.left + x, r.top + y);
  MouseClick(0);
}

void ClickCentre(HWND w) {
  RECT r = seen::ScreenRect(w);
  Click(w, (r.right - r.left) / 2, (r.bottom - r.top) / 2);
}

std::string WithoutCarriageReturns(std::vector<uint8_t> const &bytes) {
  std::string s;
  for (uint8_t b : bytes)
    if (b != '\r') s += static_cast<char>(b);
  return s;
}

// The rows (of `rows` equal rows) of the window's client area where its red
// cursor frame runs, from the top.
std::vector<int> RedRows(HWND w, int rows) {
  RECT client = {};
  GetClientRect(w, &client);
  int width = client.right, height = client.bottom;
  std::vector<COLORREF> pixels = seen::Pixels(w);
  std::vector<int> found;
  if (width < 3 || pixels.size() != static_cast<size_t>(width) * height) return found;
  for (int y = 0; y < height; ++y)
    if (pixels[static_cast<size_t>(y) * width + 2] == RED) {
      int row = y * rows / height;
      if (found.empty() || found.back() != row) found.push_back(row);
    }
  return found;
}

// The text view's character window and the editor's grid: the two largest
// windows without text or children, the view above the editor.
std::pair<HWND, HWND> TextAndGrid(HWND dialog) {
  std::vector<HWND> blank;
  for (HWND w : seen::Descendants(dialog))
    if (seen::Text(w).empty() && seen::Children(w).empty()) blank.push_back(w);
  std::sort(blank.begin(), blank.end(), [](HWND a, HWND b) { return seen::Area(a) > seen::Area(b); });
  if (blank.size() < 2) return {nullptr, nullptr};
  HWND a = blank[0], b = blank[1];
  if (seen::ScreenRect(a).top > seen::ScreenRect(b).top) std::swap(a, b);
  return {a, b};
}

class ConversionProgram : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1");
  std::wstring temp = tmp.file(L"temp");
  RecentProjects recent;
  BoxRecorder boxes;

  void SetUp() override {
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    CreateDirectoryW(temp.c_str(), nullptr);
    recent.set({});
  }
  EnvChanges env() { return {{L"TEMP", temp}, {L"TMP", temp}}; }
};

} // namespace

TEST_F(ConversionProgram, ConvertReportsInDbmsAndTheStoredReportInTheAnalysisProgram) {
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::vector<std::wstring> earlierReports = PdfPathsTitled(L"Tolvaran Output");
  std::vector<std::wstring> earlierTables = PdfPathsTitled(L"Tlist");
  StartedProgram dbms(Quoted(TreeDir() + L"\\bin\\dbms.exe") + L" " + Quoted(p1), env());
  ASSERT_TRUE(dbms.started());
  HWND main = AwaitWindowOf(dbms.id(), L"DBMS - " + p1);
  ASSERT_NE(nullptr, main);

  // Command 71, then File | Open ... with both text reports of the demo.
  PostMessageW(main, WM_COMMAND, CONVERT_REPORTS, 0);
  HWND conversion = AwaitWindowOf(dbms.id(), L"Convert demo Report - ");
  ASSERT_NE(nullptr, conversion);
  PostMessageW(conversion, WM_COMMAND, CONVERSION_OPEN, 0);
  HWND open = AwaitWindowOf(dbms.id(), L"", L"#32770");
  ASSERT_NE(nullptr, open);
  SetFileNameField(open, L"\"00012_primary.rpt\" \"00012_secondary.rpt\"");
  PressButton(open, IDOK);
  std::wstring primary = p1 + L"\\text_reports\\00012_primary.rpt";
  ASSERT_TRUE(WaitFor([&] { return seen::Text(conversion) == L"Convert demo Report - " + primary; }))
      << Narrow(seen::Text(conversion));
  ASSERT_TRUE(WaitForPaint(conversion));
  SaveWindowBmp(conversion, L"dbms_report_conversion");

  // A click on line 9 of the text view puts the editor's cursor there; a
  // click on the editor's row 3 puts the text view's there.
  std::pair<HWND, HWND> views = TextAndGrid(conversion);
  ASSERT_NE(nullptr, views.first);
  RECT text = seen::ScreenRect(views.first), grid = seen::ScreenRect(views.second);
  int textRow = (text.bottom - text.top) / 13, gridRow = (grid.bottom - grid.top) / 12;
  Click(views.first, 60, 9 * textRow + textRow / 2);
  EXPECT_TRUE(WaitFor([&] { return RedRows(views.second, 12) == std::vector<int>{8}; }))
      << "the editor follows the text view";
  Click(views.second, 40, 2 * gridRow + gridRow / 2);
  EXPECT_TRUE(WaitFor([&] { return RedRows(views.first, 13) == std::vector<int>{3, 4}; }))
      << "the text view follows the editor";

  // OPTIONS: three more report lines make both views taller.
  long before = text.bottom - text.top;
  ClickCentre(seen::Titled(conversion, L"OPTIONS"));
  HWND options = AwaitWindowOf(dbms.id(), L"Report Convert Options");
  ASSERT_NE(nullptr, options);
  // The first field, Report Lines: clicked into, then stepped with the Up key.
  HWND lines = FindChildOfClass(options, L"Edit");
  ASSERT_NE(nullptr, lines);
  ClickCentre(lines);
  for (int i = 0; i < 3; ++i) {
    KeyDown(VK_UP);
    KeyUp(VK_UP);
  }
  ClickCentre(seen::Titled(options, L"OK"));
  ASSERT_TRUE(WaitUntilGone(options));
  ASSERT_TRUE(WaitFor([&] {
    std::pair<HWND, HWND> rebuilt = TextAndGrid(conversion);
    return rebuilt.first && seen::ScreenRect(rebuilt.first).bottom - seen::ScreenRect(rebuilt.first).top > before;
  })) << "the views are built again, taller";

  // FORMAT: the format printed, then Cancel.
  ASSERT_TRUE(WaitForPaint(conversion));
  ClickCentre(seen::Titled(conversion, L"FORMAT"));
  HWND format = AwaitWindowOf(dbms.id(), L"Format - demo.fmt");
  ASSERT_NE(nullptr, format);
  PostMessageW(format, WM_COMMAND, FORMAT_PRINT, 0);
  HWND print = AwaitWindowOf(dbms.id(), L"Print", L"#32770");
  ASSERT_NE(nullptr, print);
  PressButton(print, IDOK);
  ASSERT_TRUE(WaitFor([&] { return Exists(p1 + L"\\temp\\conversion_options.txt"); }));
  EXPECT_EQ(WithoutCarriageReturns(ReadFileBytes(p1 + L"\\temp\\conversion_options.txt")),
            WithoutCarriageReturns(ReadFileBytes(TestBinDir() + L"\\dbms_conversion\\conversion_options.txt")));
  ClickCentre(seen::Titled(format, L"Cancel"));
  ASSERT_TRUE(WaitUntilGone(format));

  // The converted report printed.
  PostMessageW(conversion, WM_COMMAND, CONVERSION_PRINT, 0);
  print = AwaitWindowOf(dbms.id(), L"Print", L"#32770");
  ASSERT_NE(nullptr, print);
  PressButton(print, IDOK);

  // STORE writes the report; pressed again it asks, and No keeps the file.
  std::wstring stored = p1 + L"\\reports\\00012_PRI.rep";
  ClickCentre(seen::Titled(conversion, L"STORE"));
  ASSERT_TRUE(WaitFor([&] { return Exists(stored); }));
  std::vector<uint8_t> first = ReadFileBytes(stored);
  ClickCentre(seen::Titled(conversion, L"STORE"));
  HWND question = AwaitWindowOf(dbms.id(), L"DBMS", L"#32770");
  ASSERT_NE(nullptr, question);
  HWND noButton = GetDlgItem(question, IDNO);
  ASSERT_NE(nullptr, noButton);
  SendMessageW(noButton, BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntilGone(question));
  EXPECT_EQ(ReadFileBytes(stored), first);

  ClickCentre(seen::Titled(conversion, L"OK"));
  ASSERT_TRUE(WaitUntilGone(conversion));
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(dbms.wait(60000).ended);

  std::vector<PrintedPdf> reports = WaitForNewPdfs(L"Tolvaran Output", earlierReports, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(KeepPrintedPages(reports[0], L"dbms_report_conversion_print", {{1, "DEMO POWER"}, {1, "02H"}}));
  std::vector<PrintedPdf> tables = WaitForNewPdfs(L"Tlist", earlierTables, 4);
  EXPECT_EQ(tables.size(), 4u);
  RemovePdfs(reports);
  RemovePdfs(tables);

  // The analysis program opens the stored report in its report window.
  StartedProgram analysis(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(p1), env());
  ASSERT_TRUE(analysis.started());
  HWND analysisMain = AwaitWindowOf(analysis.id(), L"  Project=");
  ASSERT_NE(nullptr, analysisMain);
  ASSERT_TRUE(WaitFor([&] { return seen::Titled(analysisMain, L"REPORT") != nullptr; }));
  ClickCentre(seen::Titled(analysisMain, L"REPORT"));
  HWND report = AwaitWindowOf(analysis.id(), L"Report 1");
  ASSERT_NE(nullptr, report);
  PostMessageW(report, WM_COMMAND, REPORT_OPEN, 0);
  open = AwaitWindowOf(analysis.id(), L"", L"#32770");
  ASSERT_NE(nullptr, open);
  SetFileNameField(open, stored);
  PressButton(open, IDOK);
  EXPECT_TRUE(WaitFor([&] { return seen::Titled(report, L"Loaded \"" + stored + L"\".") != nullptr; }));
  WaitForPaint(report);
  SaveWindowBmp(report, L"analysis_converted_report");
  // The data set's own report stays as it was: Cancel, and No to saving.
  ClickCentre(seen::Titled(report, L"Cancel"));
  question = AwaitWindowOf(analysis.id(), L"", L"#32770");
  ASSERT_NE(nullptr, question);
  SendMessageW(GetDlgItem(question, IDNO), BM_CLICK, 0, 0);
  ASSERT_TRUE(WaitUntilGone(report));
  PostMessageW(analysisMain, WM_CLOSE, 0, 0);
  EXPECT_TRUE(analysis.wait(60000).ended);
}
