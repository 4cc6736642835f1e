// Programs started for real: the start probe helper, Wine's notepad, mordask;
// message flushing, the wait cursor and folder browsing in real windows.
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jdesktop.h>
#include <tavik/jsystem.h>
#include <tavik/jwaitcursor.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <atomic>
#include <string>
#include <thread>
#include <tlhelp32.h>
#include <vector>

namespace {

int const WAIT_MS = 60000;

// Reports are compared with this path written without quotes, so those checks hold only while the
// test binary folder has no blank in its path.
std::wstring ProbeExe() { return TestBinDir() + L"\\start_probe.exe"; }

// Reads the start of the file, up to 8192 UTF-16 units, in a single call and takes the bytes as
// wchar_t without conversion. A file that cannot be opened gives an empty string, which the
// callers notice as missing lines.
std::wstring ReadAll(std::wstring const &path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return L"";
  std::wstring text(8192, 0);
  DWORD got = 0;
  ReadFile(h, &text[0], static_cast<DWORD>(text.size() * 2), &got, nullptr);
  CloseHandle(h);
  // ReadFile counts bytes and a wchar_t has two, so 120 bytes become 60 characters. Without the
  // cut the string would keep its zero padding up to 8192.
  text.resize(got / 2);
  return text;
}

// The probe's report, once it appears: command line, maximized flag, placement.
std::vector<std::wstring> AwaitReport(std::wstring const &path) {
  std::vector<std::wstring> lines;
  // Looks for the file every 50 ms, at most 60000 / 50 = 1200 times. When the time runs out the
  // loop just ends; ReadAll then gives an empty text and the caller's line count fails instead of
  // the test hanging.
  for (int waited = 0; waited < WAIT_MS && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50)
    Sleep(50);
  std::wstring text = ReadAll(path);
  // A line counts only once its newline is there: "a\nb\nc\n" gives three lines, while text after
  // the last newline is dropped.
  for (size_t start = 0, end; (end = text.find(L'\n', start)) != std::wstring::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Each test names its own report file, which started programs inherit.
class ProbeTest : public testing::Test {
protected:
  TempDir tmp;
  std::wstring report;
  void SetUp() override {
    report = tmp.file(L"report.txt");
    // Has to be set before the program is started, because a child process gets its copy of the
    // environment when it is created.
    SetEnvironmentVariableW(L"TAVIK_PROBE_FILE", report.c_str());
  }
  // A null value removes the variable, so a program started by a later test does not find this
  // test's report path.
  void TearDown() override { SetEnvironmentVariableW(L"TAVIK_PROBE_FILE", nullptr); }
  // The placement text expected from the probe. On a screen of 1024 x 768 it is "20 20 984 728":
  // the corner at 20, 20 and 40 less than the screen in both directions.
  std::wstring placement() const {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    return L"20 20 " + std::to_wstring(w - 40) + L" " + std::to_wstring(h - 40);
  }
  // Makes a folder inside the temporary directory and a file of 12 bytes in it, and gives the full
  // path. The callers pass names with blanks on purpose, so that a path left unquoted would fall
  // apart into several arguments.
  std::wstring makeFile(std::wstring const &folder, std::wstring const &name) {
    std::wstring dir = tmp.file(folder);
    CreateDirectoryW(dir.c_str(), nullptr);
    std::wstring path = dir + L"\\" + name;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, "tube notes\r\n", 12, &written, nullptr);
    CloseHandle(h);
    return path;
  }
};

TEST_F(ProbeTest, EditorGetsItsFileAsOneQuotedArgumentInsideTheScreen) {
  std::wstring file = makeFile(L"with blank", L"tube notes.txt");
  ASSERT_TRUE(_StartEditor(ProbeExe().c_str(), file.c_str(), true));
  std::vector<std::wstring> lines = AwaitReport(report);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ProbeExe() + L" \"" + file + L"\"");
  EXPECT_EQ(lines[2], placement());
}

// The third argument asks for an existing file, yet an empty name is not treated as a missing one:
// no message box comes up and the command line ends after the program, without an empty pair of
// quotes.
TEST_F(ProbeTest, EmptyFileNameStartsTheEditorAlone) {
  BoxRecorder boxes;
  ASSERT_TRUE(_StartEditor(ProbeExe().c_str(), L"", true));
  std::vector<std::wstring> lines = AwaitReport(report);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ProbeExe());
  EXPECT_EQ(boxes.count(), 0u);
}

// The same kind of path that gives an error box when the file is required; with false as the third
// argument it goes to the editor, quoted like any other.
TEST_F(ProbeTest, MissingFileThatNeedNotExistIsPassedOn) {
  BoxRecorder boxes;
  std::wstring missing = tmp.file(L"new file.txt");
  ASSERT_TRUE(_StartEditor(ProbeExe().c_str(), missing.c_str(), false));
  std::vector<std::wstring> lines = AwaitReport(report);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], ProbeExe() + L" \"" + missing + L"\"");
  EXPECT_EQ(boxes.count(), 0u);
}

// The probe is copied to bin\mordask.exe below the temporary directory and TOLVARAN_DIR is pointed
// there, so StartMordask runs the copy. The report then shows that the command line is the id of
// the starting process alone, with no program name before it.
TEST_F(ProbeTest, MordaskGetsTheProcessIdAsItsWholeCommandLine) {
  std::wstring bin = tmp.file(L"bin");
  CreateDirectoryW(bin.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(ProbeExe().c_str(), (bin + L"\\mordask.exe").c_str(), FALSE));
  wchar_t saved[MAX_PATH] = {};
  // The call gives the length of the value, or 0 when the variable is not set. The last line of
  // the test uses this to choose between putting the old value back and removing the variable.
  DWORD had = GetEnvironmentVariableW(L"TOLVARAN_DIR", saved, MAX_PATH);
  SetEnvironmentVariableW(L"TOLVARAN_DIR", tmp.path().c_str());
  EXPECT_TRUE(StartMordask());
  std::vector<std::wstring> lines = AwaitReport(report);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::to_wstring(GetCurrentProcessId()));

  SetEnvironmentVariableW(L"TOLVARAN_DIR", nullptr);
  EXPECT_FALSE(StartMordask()) << "no installation folder: nothing started, nothing reported";
  SetEnvironmentVariableW(L"TOLVARAN_DIR", had ? saved : nullptr);
}

// The show state in STARTUPINFO counts only when STARTF_USESHOWWINDOW is set. The third case
// passes SW_SHOWMAXIMIZED without that flag and therefore expects "0".
TEST_F(ProbeTest, StartMaximizedReadsTheStartUpShowState) {
  struct Case {
    DWORD flags;
    WORD show;
    wchar_t const *maximized;
  } cases[] = {{STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, L"1"},
               {STARTF_USESHOWWINDOW, SW_SHOWNORMAL, L"0"},
               {0, SW_SHOWMAXIMIZED, L"0"}};
  for (auto &c : cases) {
    // Without this, the second round would find the report of the first one at once and check
    // stale lines.
    DeleteFileW(report.c_str());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = c.flags;
    si.wShowWindow = c.show;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write into the command line it is given, so it gets a modifiable string
    // and not a literal.
    std::wstring line = L"\"" + ProbeExe() + L"\"";
    ASSERT_TRUE(CreateProcessW(ProbeExe().c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    // The probe has normally ended after this, so the report is read when its writer is done with
    // it.
    WaitForSingleObject(pi.hProcess, WAIT_MS);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    std::vector<std::wstring> lines = AwaitReport(report);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], c.maximized) << c.flags << " " << c.show;
  }
}

// AwaitChild gives a process handle that this test has to close, and the process id by which the
// title is looked up.
TEST_F(ProbeTest, NotepadOpensAFileWithBlanksInItsPath) {
  std::wstring file = makeFile(L"Tube Sheet", L"row 12 notes.txt");
  ASSERT_TRUE(StartNotePad(file.c_str(), true));
  DWORD pid = 0;
  HANDLE notepad = AwaitChild(L"notepad.exe", &pid);
  ASSERT_NE(notepad, nullptr) << "notepad did not start";
  // The quoting itself is checked with the probe; notepad rewrites its own command line while it parses it, so
  // the proof here is that it opened the whole path: the window shows "Untitled" until the file is read.
  std::wstring title;
  // Captures the title by reference, so each call looks at the text that the loop fetched last.
  auto showsFile = [&] { return title.find(L"row 12 notes") != std::wstring::npos; };
  for (int waited = 0; waited < WAIT_MS && !showsFile(); waited += 100) {
    title = VisibleTitleOf(pid);
    if (!showsFile()) Sleep(100);
  }
  EXPECT_TRUE(showsFile()) << Narrow(title);
  // Notepad would stay open by itself. TerminateProcess returns before the process is really gone,
  // hence the wait: afterwards notepad no longer holds anything in the temporary directory.
  TerminateProcess(notepad, 0);
  WaitForSingleObject(notepad, WAIT_MS);
  CloseHandle(notepad);
}

// A plain top-level window of the test, recording what reaches it.
struct Recorder {
  // Static because the window procedure has no object to work on. All recorder windows add to the
  // same counters, so a test calls reset() just before the part it wants to measure.
  static std::atomic<int> posted, painted, cursorAsked;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_APP) ++posted;
    if (msg == WM_SETCURSOR) ++cursorAsked;
    // BeginPaint marks the window as up to date. Without it Windows would go on producing
    // WM_PAINT, and a loop that handles paint messages until none is left would not end.
    if (msg == WM_PAINT) {
      ++painted;
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // Later calls fail to register the class again, which is ignored because the first registration
  // still serves. The popup has no frame and covers x from 100 to 299 and y from 100 to 249, which
  // the cursor test relies on.
  static HWND make(bool visible) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"DesktopTestRecorder";
    RegisterClassW(&wc);
    return CreateWindowW(L"DesktopTestRecorder", L"recorder", WS_POPUP | (visible ? WS_VISIBLE : 0), 100, 100, 200,
                         150, nullptr, nullptr, wc.hInstance, nullptr);
  }
  static void reset() { posted = painted = cursorAsked = 0; }
};
std::atomic<int> Recorder::posted, Recorder::painted, Recorder::cursorAsked;

// Takes a waiting WM_QUIT out of the queue, so that it does not end a message loop in a later test
// on this thread. When there is none, the code is left unchanged.
bool QuitPending(WPARAM *code) {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return false;
  *code = msg.wParam;
  return true;
}

TEST(FlushEvents, DispatchesEverythingButKeepsAQuit) {
  HWND hwnd = Recorder::make(true);
  ASSERT_NE(hwnd, nullptr);
  // Handles what the creation of the window left in the queue, so the counters start from a quiet
  // state.
  FlushEvents();
  Recorder::reset();
  for (int i = 0; i < 3; ++i) PostMessageW(hwnd, WM_APP, 0, 0);
  // Windows hands out WM_QUIT only after the other posted messages, so FlushEvents meets it behind
  // the three WM_APP messages. The 7 comes back as the wParam.
  PostQuitMessage(7);
  FlushEvents();
  EXPECT_EQ(Recorder::posted, 3);
  WPARAM code = 0;
  EXPECT_TRUE(QuitPending(&code)) << "the quit message is still there for the loop";
  EXPECT_EQ(code, 7u);
  DestroyWindow(hwnd);
}

TEST(FlushPaintMessages, PaintsButLeavesOtherMessages) {
  HWND hwnd = Recorder::make(true);
  ASSERT_NE(hwnd, nullptr);
  FlushEvents();
  Recorder::reset();
  // Posted before the window is invalidated, so FlushPaintMessages has to pass over a waiting
  // message to reach the painting.
  PostMessageW(hwnd, WM_APP, 0, 0);
  InvalidateRect(hwnd, nullptr, TRUE);
  FlushPaintMessages();
  // At least one, not exactly one, since the system may ask for painting more than once.
  EXPECT_GE(Recorder::painted, 1);
  EXPECT_EQ(Recorder::posted, 0);
  // Shows that the message was left in the queue and not thrown away: it arrives now.
  FlushEvents();
  EXPECT_EQ(Recorder::posted, 1);
  DestroyWindow(hwnd);
}

TEST(JWaitCursor, TheWindowUnderThePointerChoosesItsCursorAgain) {
  HWND hwnd = Recorder::make(true);
  ASSERT_NE(hwnd, nullptr);
  // The pointer has to be inside the recorder window, or the window would not be the one that is
  // asked for its cursor.
  SetCursorPos(200, 170);
  FlushEvents();
  {
    JWaitCursor wait;
    EXPECT_EQ(GetCursor(), WAIT_CURSOR);
    // Reset while the hourglass is still on. No messages are handled between here and the check,
    // so the WM_SETCURSOR counted there must come from the end of the wait cursor itself.
    Recorder::reset();
  }
  EXPECT_GE(Recorder::cursorAsked, 1);
  DestroyWindow(hwnd);
}

TEST(CountVisibleTopLevels, CountsOnlyVisibleWindowsOfTheProcess) {
  // The process may already have visible windows, so the test compares with this starting number
  // and not with zero.
  int before = CountVisibleTopLevels(GetCurrentProcessId());
  HWND shown = Recorder::make(true);
  HWND hidden = Recorder::make(false);
  EXPECT_EQ(CountVisibleTopLevels(GetCurrentProcessId()), before + 1);
  DestroyWindow(shown);
  DestroyWindow(hidden);
  EXPECT_EQ(CountVisibleTopLevels(GetCurrentProcessId()), before);
}

// The folder browser is answered with Cancel once its "Hello World" text shows.
struct BrowserWatch {
  // Atomic because two threads share them: the cancelling thread sets sawTitle and the test's
  // thread sets done.
  std::atomic<bool> sawTitle{false};
  std::atomic<bool> done{false};
};

// Only ever sets the flag to true, so a later child with another text cannot undo a match.
BOOL CALLBACK FindHelloWorld(HWND child, LPARAM param) {
  wchar_t text[64] = {};
  GetWindowTextW(child, text, 64);
  if (wcscmp(text, L"Hello World") == 0) *reinterpret_cast<bool *>(param) = true;
  return TRUE;
}

// Picks the browser by three tests: it belongs to this process, it is visible and one of its
// children shows the expected text. TRUE goes on to the next window; FALSE ends the search once
// Cancel has been posted.
BOOL CALLBACK CancelBrowser(HWND hwnd, LPARAM param) {
  auto *watch = reinterpret_cast<BrowserWatch *>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != GetCurrentProcessId() || !IsWindowVisible(hwnd)) return TRUE;
  bool hello = false;
  EnumChildWindows(hwnd, &FindHelloWorld, reinterpret_cast<LPARAM>(&hello));
  if (!hello) return TRUE;
  watch->sawTitle = true;
  // Posted and not sent, so the searching thread does not wait for the dialog to handle it.
  PostMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
  return FALSE;
}

// GetOpenDir does not return while its dialog is open, so a second thread has to press Cancel.
// That thread looks every 100 ms and stops searching once it has found the dialog.
TEST(GetOpenDir, ShowsTheFolderBrowserAndKeepsNothing) {
  BrowserWatch watch;
  std::thread canceller([&] {
    for (int waited = 0; waited < WAIT_MS && !watch.done; waited += 100) {
      if (!watch.sawTitle) EnumWindows(&CancelBrowser, reinterpret_cast<LPARAM>(&watch));
      Sleep(100);
    }
  });
  std::wstring before = static_cast<wchar_t const *>(GetCurrentDir());
  GetOpenDir(nullptr);
  // Must come before the join: it ends the thread's loop, which would otherwise run on until its
  // 60 seconds are over.
  watch.done = true;
  canceller.join();
  EXPECT_TRUE(watch.sawTitle);
  EXPECT_EQ(std::wstring(static_cast<wchar_t const *>(GetCurrentDir())), before);
}

} // namespace
