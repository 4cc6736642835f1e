// The analysis program itself under Wine: started on a copy of the demo
// project it shows its main window with the project in its caption, and
// closing that window ends it with 0 after storing the system state.
#include "programwindow.h"
#include <gtest/gtest.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <string>

TEST(TolvaranProgram, StartsOnTheDemoProjectAndStoresItsStateWhenClosed) {
  TempDir tmp;
  std::wstring project = tmp.file(L"demo");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
  DeleteFileW((project + L"\\temp\\system_state.cfg").c_str());
  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project));
  ASSERT_TRUE(program.started());
  std::wstring caption;
  bool closed = false;
  ProgramResult result = program.wait(60000, [&](DWORD id) {
    if (closed) return;
    HWND window = programwindow::MainWindowOf(id);
    if (!window) return;
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    caption = text;
    SaveWindowBmp(window, L"tolvaran_program"); // once it painted
    PostMessageW(window, WM_CLOSE, 0, 0);
    closed = true;
  });
  ASSERT_TRUE(closed) << "no main window appeared";
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0u);
  EXPECT_EQ(caption.rfind(L"  Project=", 0), 0u);
  EXPECT_NE(caption.find(L" Cal="), std::wstring::npos);
  EXPECT_NE(GetFileAttributesW((project + L"\\temp\\system_state.cfg").c_str()), INVALID_FILE_ATTRIBUTES);
}
