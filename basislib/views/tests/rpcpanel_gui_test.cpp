// The RPC panel on real windows with the demo project's rotating-probe file:
// the trigger's life through the data set's notices, locking, and the
// location bar's scan ticks and coverage spans.
#include "rpcgui.h"

static TestApplication app("RPC Panel Test");
TestApplication *rpcgui::RpcGui::application = &app;

using namespace rpcgui;

TEST_F(RpcGui, LockingHoldsTheShownScansAndLeavingTheFileUnlocks) {
  readAndTrain();
  int first = trig->first_shown;
  Click(panel->getLockToggle(), 5, 5, LEFT);
  EXPECT_TRUE(trig->locked);
  EXPECT_EQ(" Locked ", Narrow(panel->getLockToggle()->getText()));
  ds->scrollTo(ds->getCenterPoint() + 30 * 80, 1);
  Settle(100);
  EXPECT_EQ(first, trig->first_shown) << "the windows keep their scans";
  ds->sendFileDoneMsg();
  EXPECT_FALSE(trig->locked);
  EXPECT_FALSE(trig->valid);
  EXPECT_EQ("  Lock  ", Narrow(panel->getLockToggle()->getText()));
}

TEST_F(RpcGui, WithoutRevolutionMarksTheWindowStaysEmptyAndAPressClearsIt) {
  ASSERT_TRUE(ds->readFile(0, 0));
  Settle(200);
  EXPECT_FALSE(trig->valid) << "never trained";
  Click(drawing(), 50, 50, LEFT);
  EXPECT_EQ(0, count(drawing(), ds->colors[DSET_COLOR_DATA]));
  ds->sendNewFileMsg(NEW_FILE_CONFIG_CHANGE, false);
  EXPECT_FALSE(trig->trained);
  EXPECT_TRUE(trig->rebuild_coils);
}

TEST_F(RpcGui, TheLocationBarMarksTheShownScansAndTheScansWithTooLittleCoverage) {
  readAndTrain();
  LocBar *bar = screen->layout->bar;
  ASSERT_TRUE(bar);
  EXPECT_EQ(trig, bar->trigger);
  bar->draw(true);
  ASSERT_EQ(2, ds->loc_bar_ticks.getCount());
  EXPECT_EQ(trig->first_shown * 80, ds->loc_bar_ticks[0].point);
  EXPECT_EQ(trig->last_shown * 80, ds->loc_bar_ticks[1].point);
  EXPECT_EQ(ds->colors[DSET_COLOR_RPC_GRID], static_cast<COLORREF>(ds->loc_bar_ticks[0].color));
  // About 29 points an inch round the demo tube: the default minimum of 30 marks every scan but the last two.
  EXPECT_EQ(trig->total_scans - 2, ds->loc_bar_sigs.getCount());
  EXPECT_EQ(80, ds->loc_bar_sigs[1].first);
  EXPECT_EQ(160, ds->loc_bar_sigs[1].last);
  trig->min_circ_ppi = 10;
  DataAccessor::setAllRpcParams(0, true);
  EXPECT_EQ(trig->total_scans - 2, ds->loc_bar_sigs.getCount()) << "without an axial speed the axial coverage is -1";
  ds->pos_per_point = 0.0005; // 0.04 inch a revolution: 25 revolutions an inch
  trig->min_axial_ppi = 20;
  DataAccessor::setAllRpcParams(0, true);
  EXPECT_EQ(0, ds->loc_bar_sigs.getCount());
}
