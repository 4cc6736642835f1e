// The analyst's path through the analysis program, end to end: tolvaran.exe
// itself on a copy of the demo project, driven from outside with real keys
// and mouse clicks as a person would: start, next and previous tube, the
// acquisition screen and back, a file opened from the file list, a report line
// recalled from the report window, the screen printed. After every step the
// test checks what the screen shows: the caption's cal, file and tube, the
// views' titles and channels, and pixels (each Lissajous view and strip chart
// draws its figure, the location bar its landmarks); each step's screenshot is kept as
// screens\analyst_path_<n>_<step>.bmp, and the printed page must show the
// views and no mouse pointer.
#include "seenwindows.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/printed.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The demo's colours (the default scheme): traces in white on blue.
COLORREF const TRACE = RGB(255, 255, 255);
// A drawn figure or trace, well above what a few stray pixels would give.
int const MIN_FIGURE_PIXELS = 60;
int const MIN_STRIP_PIXELS = 300;
int const MIN_LANDMARK_PIXELS = 100; // the landmarks' names on the location bar
DWORD const STEP_BOUND_MS = 30000; // against hanging only

template <class F> bool WaitFor(F done, DWORD boundMs = STEP_BOUND_MS) {
  DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > boundMs) return false;
    Sleep(20);
  }
  return true;
}

std::wstring Wide(std::string const &n) { return std::wstring(n.begin(), n.end()); }

// A tube as the caption and the views name it.
struct Tube {
  int file, row, tube;
};

class AnalystPath : public ::testing::Test {
protected:
  TempDir tmp;
  std::unique_ptr<StartedProgram> program;
  HWND main = nullptr;
  int steps = 0;
  std::vector<std::wstring> spans; // the set-up's, as the views show them at start

  void SetUp() override {
    std::wstring project = tmp.file(L"demo");
    ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
    program.reset(new StartedProgram(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project)));
    ASSERT_TRUE(program->started());
  }

  void TearDown() override {
    if (main && IsWindow(main)) PostMessageW(main, WM_CLOSE, 0, 0);
    if (program) {
      ProgramResult result = program->wait(60000);
      EXPECT_TRUE(result.ended);
      EXPECT_EQ(0u, result.exitCode);
    }
  }

  std::wstring caption() const { return seen::Text(main); }

  static std::wstring Shown(Tube const &t) {
    return L"Cal=1 File=" + std::to_wstring(t.file) + L" ROW=" + std::to_wstring(t.row) + L"  TUB=" +
           std::to_wstring(t.tube);
  }

  // The program has shown the tube in its caption and painted.
  bool awaitTube(Tube const &t) {
    bool shown = WaitFor([&] { return caption().find(Shown(t)) != std::wstring::npos; });
    WaitForPaint(main);
    return shown;
  }

  // Keys go to the program's main window, as typed.
  void key(WORD vk, bool shift = false) {
    SetForegroundWindow(main);
    if (shift) KeyDown(VK_SHIFT);
    KeyDown(vk);
    KeyUp(vk);
    if (shift) KeyUp(VK_SHIFT);
  }
  void ctrlKey(WORD vk) {
    SetForegroundWindow(main);
    KeyDown(VK_CONTROL);
    KeyDown(vk);
    KeyUp(vk);
    KeyUp(VK_CONTROL);
  }

  static void Click(HWND w) {
    RECT r = seen::ScreenRect(w);
    MouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    MouseClick(0);
  }
  static void DoubleClick(int x, int y) {
    MouseTo(x, y);
    MouseClick(0);
    MouseClick(0);
  }

  std::wstring screenshot(char const *step) {
    return SaveWindowBmp(main, L"analyst_path_" + std::to_wstring(++steps) + L"_" + Wide(step));
  }

  // What the review screen shows of the tube: the caption, both Lissajous
  // views and both strip charts on their channels, each with its figure.
  void checkReview(char const *step, Tube const &t) {
    SCOPED_TRACE(step);
    screenshot(step);
    EXPECT_NE(std::wstring::npos, caption().find(Shown(t))) << Narrow(caption());
    std::vector<seen::Liss> views = seen::LissViews(main);
    ASSERT_EQ(2u, views.size());
    std::wstring const title = L"DSET=1 ROW=" + std::to_wstring(t.row) + L" TUB=" + std::to_wstring(t.tube);
    wchar_t const *const channels[] = {L"1 400 KHz C1", L"3 100 KHz C1"};
    for (size_t i = 0; i < views.size(); ++i) {
      seen::Liss const &v = views[i];
      EXPECT_EQ(title, seen::Text(v.title));
      EXPECT_EQ(L"FILE " + std::to_wstring(t.file), seen::Text(v.file));
      EXPECT_EQ(channels[i], seen::Text(v.channel));
      if (i < spans.size()) {
        EXPECT_EQ(spans[i], seen::Text(v.span)) << "the set-up's span";
      }
      ASSERT_NE(nullptr, v.drawing);
      EXPECT_GT(seen::CountColour(v.drawing, TRACE), MIN_FIGURE_PIXELS) << "Lissajous view " << i + 1;
    }
    std::vector<seen::Strip> strips = seen::StripCharts(main);
    ASSERT_EQ(2u, strips.size());
    wchar_t const *const stripChannels[] = {L"1 C1V C1", L"3 C1V C1"};
    for (size_t i = 0; i < strips.size(); ++i) {
      EXPECT_EQ(stripChannels[i], seen::Text(strips[i].channel));
      ASSERT_NE(nullptr, strips[i].data);
      EXPECT_GT(seen::CountColour(strips[i].data, TRACE), MIN_STRIP_PIXELS) << "strip chart " << i + 1;
    }
    HWND bar = seen::LocationBar(main);
    ASSERT_NE(nullptr, bar);
    EXPECT_GT(seen::CountColour(bar, TRACE), MIN_LANDMARK_PIXELS) << "the location bar's landmarks";
  }

  // The pixels of both Lissajous views.
  std::vector<std::vector<COLORREF>> figures() {
    std::vector<std::vector<COLORREF>> all;
    for (seen::Liss const &v : seen::LissViews(main)) all.push_back(seen::Pixels(v.drawing));
    return all;
  }

  // No window of the program but the main window shows.
  bool aloneOnScreen() {
    std::vector<HWND> tops = seen::TopWindows(program->id());
    return tops.size() == 1 && tops[0] == main;
  }
};

TEST_F(AnalystPath, ReviewsTubesAcrossScreensFileListReportAndPrint) {
  Tube const flaw = {3, 2, 5}, wear = {4, 3, 10}, freeSpan = {5, 5, 10};
  ASSERT_NE(nullptr, main = AwaitWindowOf(program->id(), L"  Project=", L"", 60000)) << "no main window";

  // Start: the state saved last, the tube R2 C5 at its indication, on the cal's set-up.
  ASSERT_TRUE(awaitTube(flaw)) << Narrow(caption());
  for (seen::Liss const &v : seen::LissViews(main)) spans.push_back(seen::Text(v.span));
  ASSERT_EQ(2u, spans.size());
  for (std::wstring const &span : spans) EXPECT_NE(L"40", span.substr(span.find_first_not_of(L' ')));
  EXPECT_NE(nullptr, seen::Titled(main, L"02H+0.50")) << "the title bar's location: the indication's";
  checkReview("start", flaw);

  // Next and previous tube.
  key(VK_RIGHT, true);
  ASSERT_TRUE(awaitTube(wear)) << Narrow(caption());
  checkReview("next_tube", wear);
  key(VK_LEFT, true);
  ASSERT_TRUE(awaitTube(flaw)) << Narrow(caption());
  checkReview("previous_tube", flaw);
  std::vector<std::vector<COLORREF>> before = figures();

  // The acquisition screen and back: the review keeps the tube and the range.
  key(VK_F2);
  ASSERT_TRUE(WaitFor([&] { return seen::Titled(main, L"ACQUIRE") != nullptr; })) << "no acquisition screen";
  WaitForPaint(main);
  screenshot("acquire_screen");
  for (seen::Liss const &v : seen::LissViews(main)) {
    std::wstring title = seen::Text(v.title), shown = caption();
    std::wstring tube = title.substr(title.find(L"ROW="));
    tube.replace(tube.find(L" TUB="), 5, L"  TUB=");
    EXPECT_NE(std::wstring::npos, shown.find(tube)) << "caption and view agree: " << Narrow(shown) << " / "
                                                    << Narrow(title);
  }
  key(VK_F1);
  ASSERT_TRUE(WaitFor([&] { return seen::Titled(main, L"ACQUIRE") == nullptr; }))
      << "still on the acquisition screen";
  ASSERT_TRUE(awaitTube(flaw)) << Narrow(caption());
  checkReview("back_to_review", flaw);
  EXPECT_TRUE(before == figures()) << "the Lissajous figures are those of the tube and range before";

  // A file opened from the file list: it is read at once, with no window between.
  Click(seen::Titled(main, L"TLIST"));
  HWND tlist = AwaitWindowOf(program->id(), L"TLIST 1");
  ASSERT_NE(nullptr, tlist);
  WaitForPaint(tlist);
  SaveWindowBmp(tlist, L"analyst_path_" + std::to_wstring(++steps) + L"_file_list");
  HWND rows = seen::LargestBlank(seen::Descendants(tlist));
  ASSERT_NE(nullptr, rows);
  RECT r = seen::ScreenRect(rows);
  int rowHeight = (r.bottom - r.top) / 20; // the table shows 20 rows
  DoubleClick(r.left + 20, r.top + freeSpan.file * rowHeight + rowHeight / 2);
  ASSERT_TRUE(WaitFor([&] { return aloneOnScreen() && caption().find(Shown(freeSpan)) != std::wstring::npos; }))
      << "the file list's read: " << Narrow(caption()) << ", windows shown: "
      << seen::TopWindows(program->id()).size();
  WaitForPaint(main);
  checkReview("file_from_list", freeSpan);

  // A report line recalled from the report window: its tube at its indication.
  Click(seen::Titled(main, L"REPORT"));
  HWND report = AwaitWindowOf(program->id(), L"Report 1");
  ASSERT_NE(nullptr, report);
  WaitForPaint(report);
  SaveWindowBmp(report, L"analyst_path_" + std::to_wstring(++steps) + L"_report");
  std::vector<HWND> blank;
  for (HWND w : seen::Descendants(report))
    if (seen::Text(w).empty() && seen::Children(w).empty()) blank.push_back(w);
  HWND lines = seen::LargestBlank(blank), numbers = nullptr;
  ASSERT_NE(nullptr, lines);
  // The line numbers, where a double click recalls the line: left of the lines, as tall.
  RECT l = seen::ScreenRect(lines);
  for (HWND w : blank)
    if (seen::ScreenRect(w).top == l.top && seen::ScreenRect(w).right <= l.left) numbers = w;
  ASSERT_NE(nullptr, numbers);
  RECT n = seen::ScreenRect(numbers);
  int lineHeight = (n.bottom - n.top) / 20; // the report window shows 20 lines
  int const WEAR_LINE = 3;                   // line 4: R3 C10, wear at AV1
  DoubleClick((n.left + n.right) / 2, n.top + WEAR_LINE * lineHeight + lineHeight / 2);
  ASSERT_TRUE(WaitFor([&] { return caption().find(Shown(wear)) != std::wstring::npos; })) << Narrow(caption());
  Click(seen::Titled(report, L"Cancel"));
  ASSERT_TRUE(WaitFor([&] { return aloneOnScreen(); })) << "the report window stays";
  WaitForPaint(main);
  checkReview("recalled_report_line", wear);

  // The screen printed on the test printer: the views' content and no pointer.
  ASSERT_FALSE(PdfDir().empty()) << "TOLVARAN_PDF_DIR is not set: run the tests through scripts/test";
  std::vector<std::wstring> printedBefore = PdfPathsTitled(L"Screen");
  HWND gapLeftOf = seen::Titled(main, L"SCREENING");
  ASSERT_NE(nullptr, gapLeftOf);
  RECT gap = seen::RectInTop(gapLeftOf), gapOnScreen = seen::ScreenRect(gapLeftOf);
  MouseTo(gapOnScreen.right + 20, (gapOnScreen.top + gapOnScreen.bottom) / 2);
  ctrlKey('P');
  std::vector<PrintedPdf> printed = WaitForNewPdfs(L"Screen", printedBefore, 1);
  ASSERT_EQ(1u, printed.size()) << "no printed screen";
  std::vector<PageInk> ink;
  for (seen::Liss const &v : seen::LissViews(main))
    ink.push_back({1, seen::RectInTop(v.drawing), MIN_FIGURE_PIXELS, -1});
  for (seen::Strip const &s : seen::StripCharts(main))
    ink.push_back({1, seen::RectInTop(s.data), MIN_STRIP_PIXELS, -1});
  int const pointerX = gap.right + 20, pointerY = (gap.top + gap.bottom) / 2;
  ink.push_back({1, RECT{pointerX - 12, pointerY - 12, pointerX + 12, pointerY + 12}, 0, 0});
  EXPECT_TRUE(KeepPrintedPages(printed[0], L"analyst_path_" + std::to_wstring(++steps) + L"_printed",
                               {{1, "Project=demo"}, {1, "File=4"}}, ink));
  RemovePdfs(printed);
}

} // namespace
