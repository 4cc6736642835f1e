// Ground of the tests that drive dbms.exe itself from outside, as a person
// would: a copy of the demo project with a temporary folder of its own, the
// user's recent-project list put back afterwards, the program started on the
// copy, and clicks on its windows.
#pragma once
#include "dbasefixture.h"
#include "../../../programs/tolvaran/tests/seenwindows.h"
#include <testsupport/process.h>
#include <memory>

namespace programground {

// The toolkit's buttons take a click as a person gives it.
inline void Click(HWND button) {
  RECT r = {};
  GetClientRect(button, &r);
  LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
  PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(button, WM_LBUTTONUP, 0, at);
}

// A command the window's thread carries out before this returns (for
// commands that open no modal window); whether it was delivered.
inline bool Command(HWND window, unsigned id) {
  DWORD_PTR none = 0;
  return SendMessageTimeoutW(window, WM_COMMAND, id, 0, SMTO_NORMAL, 30000, &none) != 0;
}

// The window's text once it reads `expected`, or the last one read when the bound passed first.
inline std::wstring AwaitText(HWND window, std::wstring const &expected, DWORD boundMs = 20000) {
  DWORD start = GetTickCount();
  std::wstring text = seen::Text(window);
  while (text != expected && GetTickCount() - start < boundMs) {
    Sleep(20);
    text = seen::Text(window);
  }
  return text;
}

class Ground : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1");
  std::wstring temp = tmp.file(L"temp");
  RecentProjects recent;
  std::unique_ptr<StartedProgram> dbms;

  void SetUp() override {
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    CreateDirectoryW(temp.c_str(), nullptr);
    recent.set({});
  }
  // dbms.exe of the run tree on the copy; its main window once it shows (null when none).
  HWND start() {
    dbms.reset(new StartedProgram(Quoted(TreeDir() + L"\\bin\\dbms.exe") + L" " + Quoted(p1),
                                  {{L"TEMP", temp}, {L"TMP", temp}}));
    return dbms->started() ? AwaitWindowOf(dbms->id(), L"DBMS - " + p1) : nullptr;
  }
  // Closes the main window; whether the program then ended with exit code 0.
  bool closeProgram(HWND main) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    ProgramResult ended = dbms->wait(60000);
    return ended.ended && ended.exitCode == 0;
  }
};

} // namespace programground
