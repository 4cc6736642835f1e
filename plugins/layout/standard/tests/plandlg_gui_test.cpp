// The plan dialog: its progress and title texts, the copy it works on (the
// order changed, the plan closed for the default one, the default plan
// cleared only when it is the one open), the path on the tubesheet map, and
// OK handing the plan to the panel while the map follows its progress.
#include "panelfixture.h"
#include <standard/plandlg.h>
#include <basislib/tubesheetmap.h>
#include <tavik/jcombobox.h>

static TestApplication app("Standard Plan Dialog Test");

namespace {
// The first loop test marks an entry done and the second marks it again, which counts as a
// duplicate only while twice is no larger than done. PlanOf(8, 3, 1) gives three done entries, the
// first of them marked twice.
InspPlan PlanOf(int entries, int done, int twice) {
  InspPlan plan;
  for (int i = 0; i < entries; ++i) {
    PlanEntry *e = plan.addEntry(1, i + 1, 0);
    if (i < done) e->setIsDone(true);
    if (i < twice) e->setIsDone(true);
  }
  return plan;
}
} // namespace

TEST(PlanDlgTexts, ProgressAndTitle) {
  InspPlan empty;
  EXPECT_EQ(L"Completed 0 of 0", W(plandlg::CompletedText(empty)));
  EXPECT_EQ(L"", W(plandlg::PercentText(empty)));
  EXPECT_EQ(L"0 Duplicates", W(plandlg::DuplicatesText(empty)));
  EXPECT_EQ(L"No Plan", W(plandlg::TitleText(empty, 0)));
  InspPlan some = PlanOf(8, 3, 1);
  EXPECT_EQ(L"Completed 3 of 8", W(plandlg::CompletedText(some)));
  // 3 of 8 is 37.5 percent, so the expected text pins that the fraction is cut off, not rounded.
  EXPECT_EQ(L"37%", W(plandlg::PercentText(some)));
  EXPECT_EQ(L"1 Duplicates", W(plandlg::DuplicatesText(some)));
  CreateDirectoryW(L"plans", nullptr);
  ASSERT_TRUE(some.storePlan(JString(L"plans\\some.pln")));
  EXPECT_EQ(L"Plan 2 - some.pln", W(plandlg::TitleText(some, 1)));
}

class PlanDialogWindow : public TestPanelWindow {
protected:
  PlanDlg *dlg = nullptr;
  void openDialog() {
    dlg = new PlanDlg(panel, 0);
    dlg->show(true);
    Settle();
  }
  void TearDown() override {
    // The dialog was given the panel, so it goes before the base class takes the panel down.
    delete dlg;
    TestPanelWindow::TearDown();
  }
};

TEST_F(PlanDialogWindow, ShowsThePanelsPlanAndFollowsItsProgress) {
  openDialog();
  EXPECT_EQ(2, dlg->getPlan().numEntry());
  EXPECT_EQ(L"Completed 0 of 2", W(dlg->messageText(0)));
  EXPECT_EQ(L"0%", W(dlg->messageText(1)));
  EXPECT_FALSE(dlg->isChanged());
  delete dlg;
  dlg = nullptr;
  acquire();
  openDialog();
  EXPECT_EQ(L"Completed 1 of 2", W(dlg->messageText(0)));
  EXPECT_EQ(L"50%", W(dlg->messageText(1)));
  // The done tube shows as done on the map.
  int t = SG.findTube(2, 5, 0);
  // A tube that is not found must stop the test here, before t is used as an index.
  ASSERT_GE(t, 0);
  EXPECT_EQ(PlanEntry::done_color, SG[t].sym_color);
  dlg->togglePath();
  EXPECT_TRUE(dlg->getMap()->getDrawPolygons());
  SaveWindowBmp(dlg->getWindow(), L"standard_plan_dialog");
}

TEST_F(PlanDialogWindow, OrderChangesTheCopyAndOkHandsItToThePanel) {
  openDialog();
  dlg->getOrderBox()->setCurItem(InspPlan::BY_ROW, true);
  EXPECT_EQ(InspPlan::BY_ROW, dlg->getPlan().getOrder());
  // The panel's plan keeps its old order until okHandler runs.
  EXPECT_EQ(InspPlan::BY_NUMBER, panel->plan.getOrder());
  EXPECT_TRUE(dlg->isChanged());
  dlg->okHandler();
  EXPECT_EQ(InspPlan::BY_ROW, panel->plan.getOrder());
}

TEST_F(PlanDialogWindow, CancelAfterClosingThePlanAnsweredNoKeepsThePanelsPlan) {
  openDialog();
  dlg->closePlan();
  EXPECT_EQ(L"plans\\default.pln", W(dlg->getPlan().getFileName()));
  // The answer is set beforehand because the box opens inside cancelHandler.
  boxes.answer(IDNO);
  dlg->cancelHandler();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Do you wish to save changes?", boxes.lastText());
  EXPECT_EQ(L"plans\\two.pln", W(panel->plan.getFileName()));
}

TEST_F(PlanDialogWindow, OnlyTheDefaultPlanCanBeCleared) {
  openDialog();
  dlg->clearDefaultPlan();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("You are not using the default plan.", boxes.lastText());
  dlg->closePlan();
  boxes.clear();
  boxes.answer(IDYES);
  dlg->clearDefaultPlan();
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Are you sure you want to clear the default plan?", boxes.lastText());
  EXPECT_EQ(0, dlg->getPlan().numEntry());
  // A fresh plan read from the file shows that clearing reached the disk without OK.
  InspPlan stored;
  ASSERT_TRUE(stored.loadPlan(JString(L"plans\\default.pln"), false));
  EXPECT_EQ(0, stored.numEntry());
}
