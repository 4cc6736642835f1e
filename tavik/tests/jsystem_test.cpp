/*
 * Runs the system helpers against the live Windows process and compares their answers with Win32
 * calls, known files or fixed strings. JString results pass through W so that gtest can compare
 * and print them as std::wstring. The current folder and the environment belong to the whole
 * process, so the tests that change them put them back, partly in the test body and partly in a
 * fixture. The message trace test goes through a table of window messages and then checks that the
 * returned text lives in one shared buffer.
 */
#include <gtest/gtest.h>
#include <tavik/japp.h>
#include <tavik/jsystem.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <shlobj.h>
#include <string>

namespace {

std::wstring W(JString const &s) { return static_cast<wchar_t const *>(s); }

// The size test must come first: with a longer tail the unsigned subtraction would wrap and
// compare would throw std::out_of_range. Case counts.
bool EndsWith(std::wstring const &text, std::wstring const &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Puts the current folder back after a test that changes it.
class CurrentDirTest : public testing::Test {
protected:
  std::wstring saved;
  void SetUp() override { saved = W(GetCurrentDir()); }
  // gtest runs this even after a failed ASSERT has left the test body early. It calls Win32
  // directly, so the way back does not depend on the function under test.
  void TearDown() override { SetCurrentDirectoryW(saved.c_str()); }
};

TEST(GetModulePath, IsTheRunningProgram) {
  std::wstring path = W(GetModulePath());
  // The leading backslash makes the whole file name match, so the test program has to be built
  // under exactly this name.
  EXPECT_TRUE(EndsWith(path, L"\\tavik_jsystem_test.exe")) << Narrow(path);
  // A path that does not exist fails here too: INVALID_FILE_ATTRIBUTES has all bits set, so the
  // directory bit survives the mask.
  EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST_F(CurrentDirTest, ChangesAndReadsBack) {
  TempDir tmp;
  ASSERT_TRUE(SetCurrentDir(JString(tmp.path().c_str()), true));
  EXPECT_EQ(W(GetCurrentDir()), tmp.path());
  EXPECT_EQ(W(GetFullPath(JString(L"sub\\x.txt"))), tmp.path() + L"\\sub\\x.txt");
  // The expected value cuts the last folder off: with C:\t\a as the current folder, "..\y" has to
  // become C:\t\y.
  EXPECT_EQ(W(GetFullPath(JString(L"..\\y"))), tmp.path().substr(0, tmp.path().rfind(L'\\')) + L"\\y");
  // Windows does not let a folder be removed while it is a process's current one. tmp is destroyed
  // at the end of this body, before TearDown runs, so waiting for TearDown would be too late.
  SetCurrentDirectoryW(saved.c_str());
}

TEST_F(CurrentDirTest, PathMacrosAreReplaced) {
  TempDir tmp;
  SetEnvironmentVariableW(L"TAVIK_TEST_HOME", tmp.path().c_str());
  EXPECT_TRUE(SetCurrentDir(JString(L"[TAVIK_TEST_HOME]"), false));
  EXPECT_EQ(W(GetCurrentDir()), tmp.path());
  SetCurrentDirectoryW(saved.c_str());
  // A null value deletes the variable, so later tests in this process do not see it.
  SetEnvironmentVariableW(L"TAVIK_TEST_HOME", nullptr);
}

TEST_F(CurrentDirTest, FailureReportsOnlyWhenItMustSucceed) {
  TempDir tmp;
  std::wstring missing = tmp.file(L"missing");
  EXPECT_FALSE(SetCurrentDir(JString(missing.c_str()), false));
  EXPECT_EQ(W(GetCurrentDir()), saved);
  try {
    SetCurrentDir(JString(missing.c_str()), true);
    ADD_FAILURE() << "no exception";
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 1);
    // Just this fixed beginning is compared, because the system's own text varies with the
    // language of Windows.
    std::wstring head = L"Could not set current directory to \"" + missing + L"\".\n";
    EXPECT_EQ(W(e.text).substr(0, head.size()), head);
    EXPECT_GT(W(e.text).size(), head.size()) << "the system's reason follows";
  }
  EXPECT_EQ(W(GetCurrentDir()), saved);

  // The variable could have been inherited from the parent process, so it is removed before the
  // test relies on its absence.
  SetEnvironmentVariableW(L"TAVIK_TEST_UNSET", nullptr);
  EXPECT_FALSE(SetCurrentDir(JString(L"[TAVIK_TEST_UNSET]\\x"), false));
  EXPECT_THROW(SetCurrentDir(JString(L"[TAVIK_TEST_UNSET]\\x"), true), TavikException);
  EXPECT_EQ(W(GetCurrentDir()), saved);
}

TEST(GetSystemPath, ShellFolders) {
  // The desktop folder can be redirected per user, so the shell itself supplies the expected path.
  wchar_t desktop[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE));
  EXPECT_EQ(W(GetDesktopPath(nullptr)), desktop);
  EXPECT_EQ(W(GetSystemPath(nullptr, CSIDL_DESKTOPDIRECTORY)), desktop);
  EXPECT_FALSE(GetSystemPath(nullptr, CSIDL_PROGRAM_FILES).isNull());
  EXPECT_TRUE(GetSystemPath(nullptr, 0x7E).isNull()) << "no such folder";
}

TEST(GetOSVersion, IsAtLeastXP) { EXPECT_GE(GetOSVersion(), 5); }

TEST(GetFileVersion, ReadsTheFixedVersionBlock) {
  // The outputs start with a wrong text, so a call that returned true without filling them would
  // be noticed.
  JString fileVersion(L"old"), productVersion(L"old");
  ASSERT_TRUE(GetFileVersion(JString((TestBinDir() + L"\\tavik_testlib.dll").c_str()), fileVersion, productVersion));
  EXPECT_EQ(W(fileVersion), L"6,2,0,15");
  EXPECT_EQ(W(productVersion), L"6,2,1,3");

  TempDir tmp;
  // Share mode 0 shuts out other opens, so the handle has to be closed before GetFileVersion reads
  // the file.
  HANDLE h = CreateFileW(tmp.file(L"plain.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  JString kept(L"kept");
  // Two ways to fail: a file without a version block and a file that is not there. Both must leave
  // the outputs as they were.
  for (wchar_t const *name : {L"plain.txt", L"missing.dll"}) {
    EXPECT_FALSE(GetFileVersion(tmp.jfile(name), kept, kept)) << Narrow(name);
    EXPECT_EQ(W(kept), L"kept");
  }
}

TEST(GetTopLevelCount, NoMainWindowCountsNothing) {
  ASSERT_EQ(App, nullptr);
  EXPECT_EQ(GetTopLevelCount(), 0);
}

TEST(WinMsgString, NamesMessagesForTraces) {
  // A made-up handle is enough, since the expected texts need nothing but its number.
  HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1A2B));
  CREATESTRUCTW cs = {};
  cs.x = 1;
  cs.y = 2;
  cs.cx = 300;
  cs.cy = 400;
  MINMAXINFO mmi = {};
  mmi.ptMinTrackSize.x = 112;
  mmi.ptMinTrackSize.y = 27;
  // Formats differ by message: the leading HWND has eight upper-case hex digits, handles in the
  // parameters are lower-case without padding, and move and size numbers are padded to three
  // places. MAKELPARAM(-3, 9) stores 0xFFFD in the low word, which must be read as signed 16 bits
  // to give x=-3.
  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    char const *text;
  } cases[] = {
      {WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs), "HWND=00001A2B WM_CREATE x=1 y=2 width=300 height=400"},
      {WM_MOVE, 0, MAKELPARAM(5, 60), "HWND=00001A2B WM_MOVE x=  5 y= 60"},
      {WM_SIZE, 0, MAKELPARAM(640, 8), "HWND=00001A2B WM_SIZE width=640 height=  8"},
      {WM_ACTIVATE, MAKEWPARAM(1, 0), 0xBEEF, "HWND=00001A2B WM_ACTIVATE act=1 min=0 hwnd=beef"},
      {WM_SETFOCUS, 0xAB, 0, "HWND=00001A2B WM_SETFOCUS hwnd=ab"},
      {WM_ERASEBKGND, 0x12, 0, "HWND=00001A2B WM_ERASEBKGND hdc=12"},
      {WM_SHOWWINDOW, 1, 0, "HWND=00001A2B WM_SHOWWINDOW show=1 status=0"},
      {WM_SETCURSOR, 0x1A2B, MAKELPARAM(1, WM_MOUSEMOVE), "HWND=00001A2B WM_SETCURSOR hwnd=1a2b hit=1 msg=512"},
      {WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi), "HWND=00001A2B WM_GETMINMAXINFO min size (112,27)"},
      {WM_COMMAND, 0x10064, 0, "HWND=00001A2B WM_COMMAND wParm=10064"},
      {WM_SYSCOMMAND, SC_CLOSE, 0, "HWND=00001A2B WM_SYSCOMMAND wParm=f060"},
      {WM_NCMOUSEMOVE, 0, MAKELPARAM(-3, 9), "HWND=00001A2B WM_NCMOUSEMOVE x=-3 y=9"},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20), "HWND=00001A2B WM_LBUTTONDOWN flags=1 x=10 y=20"},
      {WM_MOUSEMOVE, 0, MAKELPARAM(7, 8), "HWND=00001A2B WM_MOUSEMOVE flags=0 x=7 y=8"},
      {WM_PARENTNOTIFY, WM_CREATE, 0x77, "HWND=00001A2B WM_PARENTNOTIFY event WM_CREATE child 77"},
      {WM_PARENTNOTIFY, WM_DESTROY, 0x78, "HWND=00001A2B WM_PARENTNOTIFY event WM_DESTROY child 78"},
      {WM_PARENTNOTIFY, WM_RBUTTONDOWN, MAKELPARAM(3, 4), "HWND=00001A2B WM_PARENTNOTIFY event WM_RBUTTONDOWN (3,4)"},
      {WM_PARENTNOTIFY, WM_KEYDOWN, 0, "HWND=00001A2B WM_PARENTNOTIFY event WM_???"},
      {WM_PAINT, 0, 0, "HWND=00001A2B WM_PAINT"},
      {WM_ENTERIDLE, 0, 0, "HWND=00001A2B WM_ENTERIDLE"},
      {WM_KEYDOWN, 0, 0, "hwnd=00001A2B unknown msg=100"},
  };
  // Each text is compared before the next call, which overwrites it.
  for (auto &c : cases) EXPECT_STREQ(WinMsgString(hwnd, c.message, c.wParam, c.lParam), c.text);
  char const *first = WinMsgString(hwnd, WM_PAINT, 0, 0);
  char const *second = WinMsgString(hwnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(first, second) << "one buffer, overwritten";
  EXPECT_STREQ(second, "HWND=00001A2B WM_CLOSE");
}

} // namespace
