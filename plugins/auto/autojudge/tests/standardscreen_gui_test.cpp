// The standard screen as the analysis program shows it, with the automatic
// analysis of this plug-in: its settings name "autojudge.dll", which it loads
// from the run tree's lib\auto and places right of the report editor.
#include "plugins/layout/standard/tests/standardfixture.h"
#include <basislib/autoanalysispanel.h>
#include <testsupport/boxes.h>

static TestApplication app("Standard Screen With Autojudge");

TEST_F(StandardWindow, TheStandardScreenShowsTheAutojudgePanel) {
  BoxRecorder boxes;
  makeLayout(L"Review");
  layout->s.comp[COMP_REPORT] = true;
  layout->s.comp[COMP_AUTO] = true;
  layout->s.autoLibrary = L"autojudge.dll";
  show();
  AutoAnalysisPanel *panel = layout->getAutoPanel();
  ASSERT_NE(nullptr, panel) << "made by lib\\auto\\autojudge.dll";
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(0u, boxes.count());
  panel->screenData(); // no sort chosen yet: nothing happens
  EXPECT_EQ(0u, boxes.count());
  showDemoTube();
  expectTracesDrawn();
  SaveWindowBmp(main->getWindow(), L"autojudge_standard_screen");
}
