// The tube database program: its one application object. Building it makes
// it the toolkit's App; the toolkit's WinMain then calls main, which makes the
// main window. basislib has opened the project of the command line while it
// loaded.
#include <dbms/dbase.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>

class DBaseApp : public JAppClass {
public:
  void main() override {
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    DataSet::init();
    RegisterMapFillTypes();
    JArgList list;
    list.add(WA_X, static_cast<int>(0x80000000));
    list.add(WA_Y, static_cast<int>(0x80000000));
    list.add(WA_WIDTH, static_cast<int>(0x80000000));
    list.add(WA_HEIGHT, static_cast<int>(0x80000000));
    list.add(WA_BUTTON_BAR, true);
    list.add(WA_MESSAGE_BOX, true);
    mainWin = MakeDBase(L"Tolvaran DBMS", &list);
  }
  // The title of every message box of dbms.
  JString getAppName() override { return JString(L"DBMS"); }
};

DBaseApp DbmsApp;
