// The RPC panel on real windows with the demo project's rotating-probe file:
// the trigger's life through the data set's notices, locking, and the
// settings toggle opening the "RPC Settings" dialog.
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

namespace {
void PostRightPress(JWindow *w) {
  PostMessageW(w->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
}
} // namespace

TEST_F(RpcGui, TheSettingsToggleOpensTheDialogWhichStartsFromItsOwnPreferences) {
  readAndTrain();
  cscan->setRpcBallDiam(7, false);
  RpcWindow::liss_sync = false;
  struct Seen {
    bool syncLiss = false;
    std::string ball, dsetButton, loadedDelta;
    int dset = -1;
  } opened, stepped;
  RpcDsetCopy afterLoad;
  TickSteps steps({[&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     if (!d) return false;
                     opened.syncLiss = d->check(RpcSettingsDlg::C_SYNC_LISS)->isSet();
                     opened.ball = Narrow(d->field(RpcSettingsDlg::F_BALL_DIAM)->getText());
                     opened.dsetButton = LabelText(static_cast<JLabel *>(d->getDsetButton()));
                     PostRightPress(d->getDsetButton());
                     return true;
                   },
                   [&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     if (d->currentDset() != 3) return false;
                     stepped.dsetButton = LabelText(static_cast<JLabel *>(d->getDsetButton()));
                     d->menuHandler(0, 0); // "Load Rpc Settings": data set 4 has none beside its cal
                     afterLoad = d->copy(3);
                     SaveWindowBmp(d->getWindow(), L"rpc_settings");
                     PostClick(d->getDsetButton()); // back to data set 1
                     return true;
                   },
                   [&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     if (d->currentDset() != 0) return false;
                     PostCheck(d->check(RpcSettingsDlg::C_SYNC_ROT));
                     return true;
                   },
                   [&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     if (!d->editedPreferences().sync_rotation[0]) return false;
                     PostClick(d->getOkButton());
                     return true;
                   }});
  Click(panel->getSettingsToggle(), 5, 5, LEFT);
  EXPECT_TRUE(steps.done());
  EXPECT_TRUE(opened.syncLiss) << "a new dialog starts with Sync. Liss. set";
  EXPECT_EQ("3", opened.ball);
  EXPECT_EQ("DATA SET 1", opened.dsetButton);
  EXPECT_EQ("DATA SET 4", stepped.dsetButton) << "a right press steps back from 1 to 4";
  EXPECT_EQ("RPC Panel Test (02-1190)", boxes.lastTitle());
  EXPECT_EQ(4, afterLoad.trigger.delta);
  EXPECT_EQ(0.8, afterLoad.trigger.pcnt_max_amp);
  EXPECT_EQ(RPC_FILTER_AVE, afterLoad.filter.axial_filter);
  EXPECT_EQ(RPC_FILTER_LINE, afterLoad.filter.circ_filter);

  EXPECT_TRUE(cscan->rpc_sync) << "OK synchronised the rotations of data set 1";
  EXPECT_EQ(3, cscan->getBallDiam());
  EXPECT_TRUE(RpcWindow::liss_sync);
  EXPECT_FALSE(panel->getSettingsToggle()->isSet()) << "the toggle follows the dialog";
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
