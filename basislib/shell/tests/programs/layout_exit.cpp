// Test helper, a toolkit program started on a project ("layout_exit <project>
// open|closed"): its main loads the layout plug-ins, puts four screens of the
// test layout type into Lay with their windows in a layout panel and ends the
// message loop, leaving everything in place ("open") or after destroying the
// window that holds the panel ("closed"). The process must end with 0: the
// screens are destroyed while the plug-in's code is still loaded.
#include <basislib/layoutlist.h>
#include <basislib/layoutpanel.h>
#include <tavik/japp.h>
#include <tavik/jarglist.h>
#include <tavik/jdebug.h>
#include <cstring>

namespace {

bool EndsWith(char const *text, char const *end) {
  size_t n = std::strlen(text), m = std::strlen(end);
  return n >= m && std::strcmp(text + n - m, end) == 0;
}

class LayoutExitApp : public JAppClass {
public:
  JString getAppName() override { return JString("Layout Exit"); }
  void main() override {
    LayoutType::LoadDLL();
    JArgList topArgs;
    topArgs.add(WA_WIDTH, 300);
    topArgs.add(WA_HEIGHT, 200);
    JWindow *top = MakeWindow(nullptr, &topArgs);
    LayoutPanel *panel = MakeLayoutPanel(top, nullptr);
    for (int i = 0; i < 4; ++i) {
      Lay[i] = LayoutType::MakeLayout(JString("Test Layout"));
      if (!Lay[i]) {
        setExitCode(2);
        break;
      }
      Lay[i]->name.set("S%d", i + 1);
      JArgList hidden;
      hidden.add(WA_IS_MAPPED, false);
      Lay[i]->createWindows(panel, &hidden);
    }
    Lay.showLayout(1);
    if (EndsWith(getCommandLine(), " closed")) delete top;
    Printf("exit reached\n");
    PostQuitMessage(static_cast<int>(getExitCode()));
  }
};

LayoutExitApp app;

} // namespace
