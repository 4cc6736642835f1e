/*
 * Starts the main program: it loads the tester, pusher, layout, curve and channel types, then the
 * data-set options, and last creates the main window, whose own start-up builds on them. The two
 * optional loaders are skipped when unset.
 */
#include <basislib/quelapp.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/layout.h>
#include <basislib/layoutlist.h>
#include <basislib/quelmain.h>
#include <tavik/jarglist.h>

QuelApp::QuelApp() {}

QuelApp::~QuelApp() {}

JString QuelApp::getAppName() { return JString(L"Quellaform"); }

void MainWindowArgs(int showCommand, JArgList &list) {
  bool maximised = showCommand == SW_SHOWMAXIMIZED || showCommand == SW_MAXIMIZE;
  // A maximised start is not given the position and size kept in the registry.
  if (!maximised) {
    list.add(WA_USE_REGISTRY_POS, true);
    list.add(WA_USE_REGISTRY_SIZE, true);
  }
  list.add(WA_X, CW_USEDEFAULT);
  list.add(WA_Y, CW_USEDEFAULT);
  list.add(WA_WIDTH, CW_USEDEFAULT);
  list.add(WA_HEIGHT, CW_USEDEFAULT);
  list.add(WA_BUTTON_BAR, true);
  list.add(WA_MESSAGE_BOX, true);
}

void QuelApp::main() {
  // Each loader reports its own failures; start-up goes on regardless.
  if (MainServices.loadTesterTypes) MainServices.loadTesterTypes();
  if (MainServices.loadPusherTypes) MainServices.loadPusherTypes();
  LayoutType::LoadDLL();
  Lay.init();
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSetOpt.load();
  DataSet::init();
  JArgList list;
  MainWindowArgs(getShowCommand(), list);
  mainWin = MakeQuelMain(L"QuelMain", &list);
}
