// The standard layout's settings form on a real screen: it shows the bound
// layout, every change goes into the layout at once with the rules between
// the components and fractions, an "RPC" toggle of a type that cannot turn
// the rotating probe falls back off, and the "DLL" box lists lib\auto.
#include "standardfixture.h"
#include <standard/standardmenu.h>
#include <tavik/jbutton.h>
#include <tavik/jcombobox.h>

static TestApplication app("Standard Layout Menu Test");

namespace {
void Click(JWindow *w) {
  SendMessageW(w->getWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(w->getWindow(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}
} // namespace

class MenuWindow : public StandardWindow {
protected:
  static StandardLayoutMenu *menu;
  static TempDir *install;

  static void SetUpTestSuite() {
    StandardWindow::SetUpTestSuite();
    // An installation whose lib\auto is empty, for the "DLL" box.
    install = new TempDir;
    CreateDirectoryW(install->file(L"lib").c_str(), nullptr);
    CreateDirectoryW(install->file(L"lib\\auto").c_str(), nullptr);
    ScopedEnv env(L"TOLVARAN_DIR", install->path());
    menu = static_cast<StandardLayoutMenu *>(standard_layout_type.makeMenu(main->mainForm()));
    main->mainForm()->attachForm(menu, SIDE_LEFT, SIDE_TOP);
    main->configureAll(false);
    menu->show(true);
  }
  static void TearDownTestSuite() {
    StandardWindow::TearDownTestSuite();
    delete install;
  }
  void bind() {
    makeLayout(L"Menu");
    layout->setMenuData();
    Settle();
  }
};

StandardLayoutMenu *MenuWindow::menu = nullptr;
TempDir *MenuWindow::install = nullptr;

TEST_F(MenuWindow, ShowsTheLayoutAndStoresItsControls) {
  bind();
  EXPECT_EQ(menu, standard_layout_type.makeMenu(main->mainForm())); // one form for the type
  EXPECT_TRUE(menu->components[COMP_STRIPS]->isSet());
  EXPECT_FALSE(menu->components[COMP_REPORT]->isSet());
  EXPECT_EQ(25, menu->stripFrac->getValue());
  EXPECT_EQ(58, menu->cscanFrac->getValue());
  EXPECT_EQ(2, menu->lissCols->getValue());
  EXPECT_EQ(0, menu->library->getCount());
  menu->stripCount->setValue(5);
  menu->useExp->setState(false, false, false);
  layout->getMenuData();
  EXPECT_EQ(5, layout->s.stripCount);
  EXPECT_EQ(LISS_USE_MEAS | LISS_USE_BTNS, layout->s.lissOptions);
  EXPECT_TRUE(layout->s.autoLibrary.isNull());
  SaveWindowBmp(main->getWindow(), L"standard_menu");
}

TEST_F(MenuWindow, SwitchingRpcOnWithWideStripsResetsTheFractions) {
  bind();
  layout->s.stripFrac = 0.5;
  layout->s.comp[COMP_TEST] = true;
  layout->setMenuData();
  Click(menu->components[COMP_RPC]);
  EXPECT_TRUE(layout->s.comp[COMP_RPC]);
  EXPECT_TRUE(layout->s.comp[COMP_REPORT]);
  EXPECT_FALSE(layout->s.comp[COMP_TEST]);
  EXPECT_DOUBLE_EQ(0.2, layout->s.stripFrac);
  EXPECT_DOUBLE_EQ(0.22, layout->s.lissFrac);
  EXPECT_EQ(20, menu->stripFrac->getValue());
  // Report off takes Auto and RPC along.
  Click(menu->components[COMP_REPORT]);
  EXPECT_FALSE(layout->s.comp[COMP_RPC]);
  EXPECT_FALSE(layout->s.comp[COMP_AUTO]);
}

TEST_F(MenuWindow, AStripFractionOfEightyLeavesNoRoomForLissajous) {
  bind();
  layout->s.comp[COMP_RPC] = true;
  layout->s.comp[COMP_REPORT] = true;
  layout->setMenuData();
  menu->stripFrac->setValue(80);
  menu->rangeHandler(menu->stripFrac, nullptr);
  EXPECT_NEAR(0.2, layout->s.cscanFrac, 1e-9);
  EXPECT_NEAR(0.0, layout->s.lissFrac, 1e-9);
  EXPECT_EQ(20, menu->cscanFrac->getValue());
}

TEST_F(MenuWindow, AnRpcToggleOfATypeWithoutRpcFallsBackOff) {
  bind();
  layout->s.pusherType = L"<No Pusher>";
  layout->setMenuData();
  Click(menu->pusherRpc);
  EXPECT_FALSE(menu->pusherRpc->isSet());
  EXPECT_EQ(0, layout->s.rpcSource);
}
