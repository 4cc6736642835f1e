// The project administration program: its one application object. Building it
// makes it the toolkit's App; the toolkit's WinMain then calls main, which
// makes the main window. basislib has opened the project of the command line
// (and taken "/E") while it loaded.
#include <queladmin/queladmin.h>

class QuelAdminApp : public JAppClass {
public:
  void main() override { mainWin = MakeQuelAdmin(); }
  JString getAppName() override { return JString(L"QuelAdmin"); }
};

QuelAdminApp theApp;
