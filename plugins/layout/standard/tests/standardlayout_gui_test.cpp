// The standard layout's windows on a real screen: what a new screen builds
// and where, the bottom strip in its variants, the C-scan grid's place, the
// test panel in the corner, and the views it answers about.
#include "standardfixture.h"
#include <standard/testpanel.h>
#include <basislib/lissajous.h>
#include <basislib/locbar.h>
#include <basislib/reporteditor.h>
#include <basislib/rpcpanel.h>
#include <basislib/rpcwindow.h>
#include <basislib/stripchart.h>
#include <tavik/jbutton.h>

static TestApplication app("Standard Layout Test");

namespace {
JWindow *Parent(JWindow *w) { return w ? w->getParent() : nullptr; }
} // namespace

TEST_F(StandardWindow, ANewScreenBuildsTheLocationBarStripsAndTwoLissajousViews) {
  makeLayout(L"New");
  show();
  EXPECT_EQ(2, layout->numStrip());
  EXPECT_EQ(2, layout->numLiss());
  EXPECT_EQ(0, layout->numCscan());
  ASSERT_NE(nullptr, layout->getLocBar(0));
  EXPECT_EQ(nullptr, layout->getLocBar(1));
  EXPECT_EQ(nullptr, layout->getBottomForm());
  EXPECT_EQ(nullptr, layout->getTestPanel());
  EXPECT_EQ(nullptr, layout->getLiss(2));
  EXPECT_EQ(nullptr, layout->getStrip(-1));
  // Left to right: the location bar, the strip charts, the Lissajous views.
  JWindow *bar = layout->getLocBar(0);
  JWindow *strips = Parent(layout->getStrip(0));
  JWindow *liss = Parent(layout->getLiss(0));
  EXPECT_EQ(0, bar->X());
  EXPECT_LE(strips->X() + strips->Width(), liss->X() + 2);
  EXPECT_NEAR(0.25, (strips->Width()) / static_cast<double>(Parent(strips)->width()), 0.02);
  EXPECT_EQ(layout->getLiss(0), layout->getDsetLiss(0, false));
  EXPECT_EQ(nullptr, layout->getDsetLiss(3, false));
  EXPECT_EQ(layout->getLiss(0), layout->getDsetLiss(3, true));
  EXPECT_GT(layout->stripHeight(), 1);
  showDemoTube();
  expectTracesDrawn();
  SaveWindowBmp(main->getWindow(), L"standard_new_screen");
}

TEST_F(StandardWindow, ReportAndCompareBothOnBuildOnlyTheReportEditor) {
  makeLayout();
  layout->s.comp[COMP_REPORT] = true;
  layout->s.comp[COMP_COMPARE] = true;
  show();
  ASSERT_NE(nullptr, layout->getBottomForm());
  EXPECT_NE(nullptr, layout->getReportEditor());
  EXPECT_EQ(nullptr, layout->getComparePanel());
  EXPECT_EQ(nullptr, layout->getRpcPanel());
  // The bottom strip runs under the location bar and the views.
  JWindow *bottom = layout->getBottomForm();
  EXPECT_EQ(0, bottom->X());
  EXPECT_GE(bottom->Y(), layout->getLocBar(0)->Y() + layout->getLocBar(0)->Height() - 2);
  EXPECT_TRUE(layout->hasRept());
  showDemoTube();
  expectTracesDrawn();
  SaveWindowBmp(main->getWindow(), L"standard_report_screen");
}

TEST_F(StandardWindow, RpcAloneFillsTheBottomWithTheRpcPanelAndBuildsCscans) {
  makeLayout();
  layout->s.comp[COMP_RPC] = true;
  layout->s.cscanRows = 1;
  layout->s.cscanCols = 2;
  show();
  ASSERT_NE(nullptr, layout->getBottomForm());
  EXPECT_EQ(nullptr, layout->getReportEditor());
  EXPECT_NE(nullptr, layout->getRpcPanel());
  EXPECT_EQ(2, layout->numCscan());
  EXPECT_TRUE(layout->hasRpc());
  // With the Lissajous views on, the C-scan grid begins at 1 - fraction.
  JWindow *cscans = Parent(layout->getCscan(0));
  EXPECT_NEAR(1 - 0.58, cscans->X() / static_cast<double>(Parent(cscans)->width()), 0.02);
}

TEST_F(StandardWindow, WithoutLissajousTheCscansBeginWhereTheStripsEnd) {
  makeLayout();
  layout->s.comp[COMP_LISS] = false;
  layout->s.comp[COMP_RPC] = true;
  layout->s.cscanFrac = 0.3;
  show();
  JWindow *strips = Parent(layout->getStrip(0));
  JWindow *cscans = Parent(layout->getCscan(0));
  EXPECT_NEAR(strips->X() + strips->Width(), cscans->X(), 2);
  EXPECT_EQ(0, layout->numLiss());
}

TEST_F(StandardWindow, WithoutStripsTheLissajousBeginAtTheViewAreasEdge) {
  makeLayout();
  layout->s.comp[COMP_STRIPS] = false;
  layout->s.lissRows = 2;
  layout->s.lissCols = 3;
  show();
  EXPECT_EQ(0, layout->numStrip());
  EXPECT_EQ(6, layout->numLiss());
  EXPECT_EQ(3, layout->numLissCol());
  EXPECT_EQ(0, Parent(layout->getLiss(0))->X());
  EXPECT_EQ(1, layout->stripHeight());
  EXPECT_EQ(6, layout->s.lissParams.getCount());
}

// More rows or columns of Lissajous views: the views there were keep the
// defect codes of their buttons, in the settings and on the rebuilt buttons.
TEST_F(StandardWindow, MoreLissajousViewsKeepTheDefectCodesOfTheOldOnes) {
  makeLayout();
  show();
  ASSERT_EQ(2, layout->numLiss());
  struct Code {
    int view, button;
    wchar_t const *code;
  } const codes[] = {{0, 0, L"DNT"}, {0, 1, L"NDD"}, {1, 2, L"PIT"}};
  for (Code const &c : codes) {
    ASSERT_NE(nullptr, layout->getLiss(c.view)->getDefectButton(c.button));
    layout->getLiss(c.view)->setDefectButton(c.button, JString(c.code));
  }
  for (auto grow : {&StandardSettings::lissRows, &StandardSettings::lissCols}) {
    layout->s.*grow += 1;
    layout->remakeLayout(main->mainForm());
    ASSERT_EQ(layout->s.lissRows * layout->s.lissCols, layout->numLiss());
    for (Code const &c : codes) {
      ASSERT_GT(layout->s.lissParams[c.view].getCount(), c.button);
      EXPECT_EQ(c.code, std::wstring(layout->s.lissParams[c.view][c.button])) << c.view << "/" << c.button;
      JPushButton *button = layout->getLiss(c.view)->getDefectButton(c.button);
      ASSERT_NE(nullptr, button);
      EXPECT_EQ(c.code, std::wstring(button->getText())) << c.view << "/" << c.button;
    }
  }
}

TEST_F(StandardWindow, TheTestPanelStandsInTheTopRightCorner) {
  makeLayout(L"Acquire");
  layout->s.comp[COMP_TEST] = true;
  layout->s.comp[COMP_REPORT] = true;
  layout->s.testerType = L"SIMULATED";
  show();
  TestPanel *panel = layout->getTestPanel();
  ASSERT_NE(nullptr, panel);
  EXPECT_TRUE(layout->hasTest());
  EXPECT_EQ(0, panel->Y());
  EXPECT_NEAR(Parent(panel)->width(), panel->X() + panel->Width(), 2);
  EXPECT_LE(panel->Y() + panel->Height(), layout->getBottomForm()->Y() + 2);
  EXPECT_TRUE(layout->allowScreenChange());
  // The bottom form goes dark with the tester menus.
  layout->enableTestMenus(false);
  EXPECT_FALSE(IsWindowEnabled(layout->getBottomForm()->getWindow()));
  layout->enableTestMenus(true);
  EXPECT_TRUE(IsWindowEnabled(layout->getBottomForm()->getWindow()));
  // Before its tester answered, the acquisition screen shows the tube reviewed last.
  showDemoTube();
  SaveWindowBmp(main->getWindow(), L"standard_test_screen");
}

TEST_F(StandardWindow, RemakingTheScreenReplacesItsWindows) {
  makeLayout();
  show();
  JForm *old = layout->form;
  layout->s.stripCount = 3;
  layout->remakeLayout(main->mainForm());
  EXPECT_NE(old, layout->form);
  EXPECT_EQ(3, layout->numStrip());
  ASSERT_NE(nullptr, layout->getStrip(2));
  layout->destroyWindows();
  EXPECT_EQ(0, layout->numStrip());
  EXPECT_EQ(nullptr, layout->getLocBar(0));
}
