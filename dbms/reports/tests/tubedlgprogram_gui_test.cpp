// dbms.exe itself on a copy of the demo project: a double click on its map
// (with the demo's legend of one entry of each type) opens the tube dialog
// "Tube - ..." of the tube under the pointer, with its Report tab (the
// demo's user tab "Calls" beside it), whose View | Query shows the tube's query.
#include "../../main/tests/dbasefixture.h"
#include <testsupport/process.h>

using namespace dbasefixture;

namespace {

std::wstring TitleOf(HWND hwnd) {
  wchar_t text[512] = {};
  GetWindowTextW(hwnd, text, 512);
  return text;
}

// The deepest child window of the top-level window at the point (client pixels of the top).
HWND DeepestChildAt(HWND top, POINT p) {
  HWND at = top;
  for (;;) {
    POINT inChild = p;
    MapWindowPoints(top, at, &inChild, 1);
    HWND child = ChildWindowFromPointEx(at, inChild, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == at) return at;
    at = child;
  }
}

// The longest text among a message box's children: its message.
std::wstring BoxText(HWND box) {
  std::wstring longest;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    std::wstring text = TitleOf(child);
    if (text.size() > longest.size()) longest = text;
  }
  return longest;
}

} // namespace

TEST(TubeDialogProgram, ADoubleClickOnTheDemoMapOpensTheTube) {
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1"), temp = tmp.file(L"temp");
  RecentProjects recent;
  ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
  CreateDirectoryW(temp.c_str(), nullptr);
  recent.set({});
  // No placement of the tube dialog saved by an earlier run: it opens on its Report tab.
  RegDeleteKeyW(HKEY_CURRENT_USER, WindowRegistryKey(L"dbms", JString(L"TubeDlg")));
  StartedProgram dbms(Quoted(TreeDir() + L"\\bin\\dbms.exe") + L" " + Quoted(p1), {{L"TEMP", temp}, {L"TMP", temp}});
  ASSERT_TRUE(dbms.started());
  HWND window = AwaitWindowOf(dbms.id(), L"DBMS - " + p1);
  ASSERT_NE(nullptr, window);
  DWORD_PTR none = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &none);

  // The map fills the lower part of the window: a point in its middle.
  RECT client;
  GetClientRect(window, &client);
  POINT p = {client.right / 2, client.top + (client.bottom - client.top) * 3 / 5};
  HWND map = DeepestChildAt(window, p);
  ASSERT_NE(window, map);
  MapWindowPoints(window, map, &p, 1);
  LPARAM at = MAKELPARAM(p.x, p.y);
  PostMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(map, WM_LBUTTONUP, 0, at);
  PostMessageW(map, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  PostMessageW(map, WM_LBUTTONUP, 0, at);

  HWND tube = AwaitWindowOf(dbms.id(), L"Tube - ");
  ASSERT_NE(nullptr, tube);
  SendMessageTimeoutW(tube, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &none);
  RedrawWindow(tube, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  std::string title = Narrow(TitleOf(tube));
  EXPECT_NE(std::string::npos, title.find("ROW=")) << title;
  SaveWindowBmp(tube, L"dbms_program_tube_dialog");
  // View | Query ... on the Report tab shows the tube's report query.
  PostMessageW(tube, WM_COMMAND, 1, 0);
  HWND box = AwaitWindowOf(dbms.id(), L"DBMS", L"#32770");
  ASSERT_NE(nullptr, box);
  std::string text = Narrow(BoxText(box));
  EXPECT_EQ(0u, text.find("Report Query")) << text;
  EXPECT_NE(std::string::npos, text.find("AND col=10")) << text;
  SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(box); }, 30000));

  // The program refuses to end while a dialog is open: the dialog closes first.
  PostMessageW(tube, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return !IsWindow(tube); }, 30000));
  PostMessageW(window, WM_CLOSE, 0, 0);
  ProgramResult ended = dbms.wait(60000);
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(0u, ended.exitCode);
}
