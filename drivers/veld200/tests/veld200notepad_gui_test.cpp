// "Print Config" as a person sees it: the text export opens in the real
// Notepad, which shows the file.
#include <veld200/veld200config.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>

namespace {

struct Found {
  DWORD pid;
  HWND window;
};

BOOL CALLBACK FindVisible(HWND hwnd, LPARAM param) {
  auto *found = reinterpret_cast<Found *>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != found->pid || !IsWindowVisible(hwnd)) return TRUE;
  found->window = hwnd;
  return FALSE;
}

} // namespace

TEST(Veld200Notepad, TheTextExportOpensInNotepad) {
  InTempFolder project;
  BoxRecorder boxes;
  Veld200Config c;
  c.name = L"tester_configs\\VELD-200\\bobbin.cfg";
  c.slots[0].slices[0].freq = 100000;
  c.slots[0].slices[0].coil_on[0] = true;
  ASSERT_TRUE(c.printText(JString(L"VELD-200_Config.txt")));
  EXPECT_EQ(0u, boxes.count());

  DWORD pid = 0;
  HANDLE notepad = AwaitChild(L"notepad.exe", &pid, 30000);
  ASSERT_NE(nullptr, notepad) << "Notepad did not start";
  // The window shows "Untitled" until the file is read.
  std::wstring title;
  for (int waited = 0; waited < 30000 && title.find(L"VELD-200_Config") == std::wstring::npos; waited += 100) {
    title = VisibleTitleOf(pid);
    if (title.find(L"VELD-200_Config") == std::wstring::npos) Sleep(100);
  }
  EXPECT_NE(std::wstring::npos, title.find(L"VELD-200_Config")) << Narrow(title);
  Found found = {pid, nullptr};
  EnumWindows(&FindVisible, reinterpret_cast<LPARAM>(&found));
  ASSERT_NE(nullptr, found.window);
  SaveWindowBmp(found.window, L"veld200_print_config");
  // What Notepad's text area holds, as a person reads it.
  HWND edit = FindWindowExW(found.window, nullptr, L"Edit", nullptr);
  ASSERT_NE(nullptr, edit);
  wchar_t shown[200] = {};
  SendMessageW(edit, WM_GETTEXT, 199, reinterpret_cast<LPARAM>(shown));
  EXPECT_EQ(0u, std::wstring(shown).find(L"# VELD-200 Tester Config 'tester_configs\\VELD-200\\bobbin.cfg'\r\n# "))
      << Narrow(shown);
  TerminateProcess(notepad, 0);
  WaitForSingleObject(notepad, 10000);
  CloseHandle(notepad);
}
