// Test helper: a scroll bar hears a scroll code that no scroll bar sends. The
// fatal exit's text reaches the box hook, which writes it (UTF-16) into the
// file named by TAVIK_FATAL_FILE and ends the process with 3. The program
// takes its entry point from the toolkit.
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jscrollbar.h>
#include <cwchar>

namespace {
int RecordAndExit(HWND, wchar_t const *text, wchar_t const *, unsigned, void *) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TAVIK_FATAL_FILE", path, MAX_PATH);
  if (n && n < MAX_PATH) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(h, text, static_cast<DWORD>(std::wcslen(text) * sizeof(wchar_t)), &written, nullptr);
      CloseHandle(h);
    }
  }
  ExitProcess(3);
}

class ScrollBarFatalApp : public JAppClass {
public:
  void main() override {
    SetMessageBoxHook(&RecordAndExit, nullptr);
    JArgList list;
    list.add(WA_CLIENT_WIDTH, 100);
    list.add(WA_CLIENT_HEIGHT, 100);
    JWindow *top = MakeWindow(nullptr, &list);
    JScrollBar *bar = MakeScrollBar(top, &empty_arg_list);
    SendMessageW(bar->getWindow(), WM_VSCROLL, SB_LINEDOWN, 0); // a known code passes
    SendMessageW(bar->getWindow(), WM_VSCROLL, 9, 0);
    PostQuitMessage(0);
  }
  JString getAppName() override { return JString(L"ScrollBarFatal"); }
};

ScrollBarFatalApp app;
} // namespace
