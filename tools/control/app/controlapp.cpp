// The remote-control emulator "KTA CWS": its one application object. It works
// in the installation folder, where its options lie, and knows no project.
#include <control/controlmain.h>
#include <tavik/jsystem.h>

class ControlApp : public JAppClass {
public:
  void main() override {
    SetCurrentDir(JString(L"[TOLVARAN_DIR]"));
    mainWin = MakeControlMain();
  }
  JString getAppName() override { return JString(L"KTA CWS"); }
};

ControlApp theApp;
