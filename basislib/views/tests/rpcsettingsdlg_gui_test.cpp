// The "RPC Settings" dialog on real windows, opened by the RPC panel's
// "Settings" toggle over the demo project's rotating-probe file: its own
// preferences at the start, the data-set button, a set-up file that cannot be
// read, the coil table, APPLY by page, and OK.
#include "rpcgui.h"
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>

// The fixture only declares its application pointer, so each GUI test program defines it once,
// with its own title. That title leads the message box titles, as in "RPC Settings Test
// (02-1190)".
static TestApplication app("RPC Settings Test");
TestApplication *rpcgui::RpcGui::application = &app;

using namespace rpcgui;

namespace {
// The messages are posted, not sent, so the call returns before the button handles them. The
// calling step can end, and a later step looks for the result.
void PostRightPress(JWindow *w) {
  PostMessageW(w->getWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
  PostMessageW(w->getWindow(), WM_RBUTTONUP, 0, MAKELPARAM(3, 3));
}
} // namespace

TEST_F(RpcGui, TheSettingsToggleOpensTheDialogWhichStartsFromItsOwnPreferences) {
  readAndTrain();
  // The window gets values unlike those the dialog starts with: ball diameter 7 against 3, and
  // liss_sync false against set. This shows that the dialog does not take them from the window,
  // and that OK later overwrites them.
  cscan->setRpcBallDiam(7, false);
  RpcWindow::liss_sync = false;
  struct Seen {
    bool syncLiss = false;
    std::string ball, dsetButton, loadedDelta;
    int dset = -1;
  } opened, stepped;
  RpcDsetCopy afterLoad;
  // The steps must be in place before the click that opens the dialog, because they drive it and
  // the checks right after the click expect them to be done. Each step returns false until the
  // state it needs has come about, so posted input has time to take effect.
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
                     // Data sets count from 0 here but from 1 on the button. Stepping back from
                     // index 0 wraps to 3, shown as "DATA SET 4", and the later left click wraps
                     // forward to 0.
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
                     // OK is pressed only once the check has reached the edited preferences;
                     // posted too early, it could close the dialog without the change.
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
  EXPECT_EQ("RPC Settings Test (02-1190)", boxes.lastTitle());
  // These are the values that data set 4's copy still holds after its load failed.
  EXPECT_EQ(4, afterLoad.trigger.delta);
  EXPECT_EQ(0.8, afterLoad.trigger.pcnt_max_amp);
  EXPECT_EQ(RPC_FILTER_AVE, afterLoad.filter.axial_filter);
  EXPECT_EQ(RPC_FILTER_LINE, afterLoad.filter.circ_filter);

  EXPECT_TRUE(cscan->rpc_sync) << "OK synchronised the rotations of data set 1";
  EXPECT_EQ(3, cscan->getBallDiam());
  EXPECT_TRUE(RpcWindow::liss_sync);
  EXPECT_FALSE(panel->getSettingsToggle()->isSet()) << "the toggle follows the dialog";
}

TEST_F(RpcGui, TheCoilTableStepsAnglesInPlaceAndApplyGivesThePagesCopiesToTheTrigger) {
  readAndTrain();
  std::vector<std::wstring> cells;
  int offsetAfter = -1;
  std::string applied;
  // The text is fetched by handing the dialog's cell handler a GET_TEXT event, so no pixels have
  // to be read.
  auto cell = [](RpcSettingsDlg *d, int row, int col) {
    TableWinCellEvent e(TableWinCellEvent::GET_TEXT, row, col);
    d->cellHandler(d->getCoilTable(), &e, row, col);
    return Wide(e.text);
  };
  TickSteps steps({[&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     if (!d) return false;
                     cells = {cell(d, 0, 0), cell(d, 0, 1), cell(d, 0, 2), cell(d, 2, 2), cell(d, 1, 3)};
                     // The right press goes straight to the table's mouse handler, at row 1 and
                     // the angle column. The offset is read from the trigger immediately
                     // afterwards: coil angles change in place and do not wait for APPLY, unlike
                     // the filters below.
                     MouseEvent right;
                     right.kind = Event::MOUSE_PRESS | Event::MOUSE_RIGHT;
                     right.modifiers = 0;
                     d->tableMouseHandler(d->getCoilTable(), &right, 1, 3);
                     offsetAfter = Trig[0].coil_list[1].offset;
                     cells.push_back(cell(d, 1, 3));
                     d->getTabWin()->setCurTab(2, true); // "Filters"
                     PostCheck(d->check(RpcSettingsDlg::C_AXIAL_LINE));
                     return true;
                   },
                   [&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     // This waits for the dialog's own copy to change. The trigger must still hold
                     // the old filter then, which separates editing from applying.
                     if (d->copy(0).filter.axial_filter != RPC_FILTER_LINE) return false;
                     EXPECT_FALSE(d->check(RpcSettingsDlg::C_AXIAL_AVE)->isSet()) << "the pair holds one";
                     EXPECT_EQ(RPC_FILTER_AVE, Trig[0].axial_filter) << "nothing before APPLY";
                     PostClick(d->getApplyButton());
                     return true;
                   },
                   [&] {
                     RpcSettingsDlg *d = OpenDialog<RpcSettingsDlg>(L"RPC Settings");
                     // Cancel is posted only after APPLY has reached the trigger, so the last
                     // check of the test proves that Cancel does not take back what was applied.
                     if (Trig[0].axial_filter != RPC_FILTER_LINE) return false;
                     applied = Narrow(cscan->getAxialToggle()->getText());
                     PostClick(d->getCancelButton());
                     return true;
                   }});
  Click(panel->getSettingsToggle(), 5, 5, LEFT);
  EXPECT_TRUE(steps.done());
  // Five texts are read before the press and one after it. The assertion guards the indexing below
  // in case a step never ran.
  ASSERT_EQ(6u, cells.size());
  EXPECT_EQ(L"  1", cells[0]);
  EXPECT_EQ(L"     1", cells[1]);
  EXPECT_EQ(L"  2 ", cells[2]) << "coil 1: channel 2";
  EXPECT_EQ(L"  1 ", cells[3]) << "coil 3: the trigger channel";
  EXPECT_EQ(L"   0\u00B0", cells[4]);
  // Offsets count thirds of a turn, so stepping back from 0 wraps to 2, which is 240 degrees and
  // is shown as -120.
  EXPECT_EQ(2, offsetAfter) << "a right press steps 0 back to -120 degrees";
  EXPECT_EQ(L"-120\u00B0", cells[5]);
  EXPECT_EQ("Axial: LINE", applied);
  EXPECT_EQ(RPC_FILTER_LINE, Trig[0].axial_filter) << "Cancel keeps what APPLY gave";
}
