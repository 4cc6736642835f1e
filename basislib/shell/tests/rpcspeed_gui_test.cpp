// The RPC speed readout on a real window beside an acquisition panel: the
// speed measured from the trigger channel of a data set each time it
// scrolls, its colours against the target, no measurement while the tester
// acquires with the RPC off, the calibration that needs both running, and
// the factors sent on an injected clock.
#include "acqfixture.h"
#include <basislib/rpcmotor.h>
#include <basislib/rpcspeed.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <testsupport/screenshot.h>

static TestApplication app("RPC Speed Test");

namespace {

int const TRIGGER = simtester::NUM_DATA_CHAN; // the simulated tester's trigger coil
double now = 0;
double Now() { return now; }

class RpcSpeedGui : public AcqPanelWindow {
protected:
  RpcSpeed *rpc = nullptr;

  // Data set 0 as a file of n samples with ticks every `period` samples at 1000 samples/s.
  void makeFile(int n, int period, int target) {
    makePanel(1, 1000);
    rpc = MakeRpcSpeed(main->mainForm(), nullptr, panel, 0);
    extras.push_back(rpc);
    main->mainForm()->attachForm(rpc, SIDE_LEFT, SIDE_TOP);
    main->mainForm()->attach(panel, SIDE_TOP, rpc); // below the readout, which the picture shows
    main->configureAll(false);
    rpc->clock = &Now;
    DataSet &ds = *Dset[0];
    ds.setBufferSizes(n);
    ds.header.num_sample = static_cast<uint32_t>(n);
    ds.header.rpc_rpm = static_cast<uint32_t>(target);
    for (int i = 0; i < n; ++i) ds.chans[TRIGGER].points[i] = JPoint<int>(0, i % period < 4 ? (i % period) * 2000 : 0);
    ds.center_point = n / 2;
    TestOpt.rpmTolerance = 1;
  }
  std::string shown() const { return Narrow(rpc->label->getText()); }
};

TEST_F(RpcSpeedGui, TheSpeedOfTheTriggerTicksShowsAgainstTheTarget) {
  makeFile(4000, 200, 300);
  Dset[0]->scrollTo(2000, 0);
  EXPECT_EQ("  300.0 RPM", shown());
  EXPECT_EQ(TRIGGER, rpc->chanNum());
  EXPECT_EQ(RGB(0, 0, 0), rpc->label->getForeground());
  EXPECT_EQ(RGB(255, 255, 255), rpc->label->getBackground());
  SaveWindowBmp(main->getWindow(), L"rpcspeed_on_target");
  Dset[0]->header.rpc_rpm = 0; // the window of 300 RPM, compared with 0
  Dset[0]->scrollTo(2100, 0);
  EXPECT_EQ(RGB(255, 0, 0), rpc->label->getBackground());
  EXPECT_EQ(RGB(255, 255, 255), rpc->label->getForeground());
}

TEST_F(RpcSpeedGui, NoMeasurementWhileAcquiringWithTheRpcOff) {
  makeFile(4000, 200, 300);
  Dset[0]->scrollTo(2000, 0);
  for (int i = 0; i < 4000; ++i) Dset[0]->chans[TRIGGER].points[i] = JPoint<int>(0, i % 240 < 4 ? (i % 240) * 2000 : 0);
  Dset[0]->is_acquiring = true;
  Dset[0]->is_rpc_on = false;
  rpc->scrollTo(0);
  EXPECT_EQ("  300.0 RPM", shown());
  Dset[0]->is_acquiring = false;
  rpc->scrollTo(0);
  EXPECT_EQ("  250.0 RPM", shown());
}

TEST_F(RpcSpeedGui, CalibrationNeedsTesterAndRpcRunningThenAdjustsOnceASecond) {
  makeFile(4000, 240, 300); // measures 250 against 300
  BoxRecorder boxes;
  ToggleButtonEvent on(rpc->calToggle, true, 0, Event::MOUSE_LEFT);
  rpc->toggleHandler(rpc->calToggle, &on);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Both the tester and RPC must be running to calibrate.", boxes.lastText());
  EXPECT_EQ(rpcspeed::Calibration::OFF, rpc->cal.state);

  Dset[0]->is_acquiring = Dset[0]->is_rpc_on = true;
  rpc->toggleHandler(rpc->calToggle, &on);
  EXPECT_EQ(rpcspeed::Calibration::STARTING, rpc->cal.state);
  now = 100.0;
  rpc->scrollTo(0);
  EXPECT_DOUBLE_EQ(1.0, RpcOpt[0].calFactor);
  now = 101.5;
  rpc->scrollTo(0);
  EXPECT_DOUBLE_EQ(1.2, RpcOpt[0].calFactor);
  // Ticks every 200 samples now: within tolerance, the toggle goes off.
  for (int i = 0; i < 4000; ++i) Dset[0]->chans[TRIGGER].points[i] = JPoint<int>(0, i % 200 < 4 ? (i % 200) * 2000 : 0);
  now = 103.0;
  rpc->scrollTo(0);
  EXPECT_EQ(rpcspeed::Calibration::OFF, rpc->cal.state);
  EXPECT_FALSE(rpc->calToggle->getState());
  Dset[0]->is_acquiring = Dset[0]->is_rpc_on = false;
}

} // namespace
