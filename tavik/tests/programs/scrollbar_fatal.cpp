// Test helper: a scroll bar hears a scroll code that no scroll bar sends. The
// fatal exit's text reaches the box hook, which writes it (UTF-16) into the
// file named by TAVIK_FATAL_FILE and ends the process with 3. The program
// takes its entry point from the toolkit.
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jscrollbar.h>
#include <testsupport/fatalrecord.h>

namespace {
class ScrollBarFatalApp : public JAppClass {
public:
  void main() override {
    SetMessageBoxHook(&RecordFatalText, nullptr);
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
