// The KTA acquisition screen and the plant control station over a real serial
// path: the screen's "COM" port and the simulated station's are the two ends
// of a pseudo-terminal pair (scripts/with-serial). A whole station session
// makes four probes acquire four data files from four simulated VELD-200s
// through the real driver (each probe's address in the registry); the link's
// failures (a port that cannot be opened, a silent station, a panel that goes
// while its reader waits) end cleanly.
#include "../../../../../drivers/testing/dialogfinder.h"
#include <ktaacq/ktaacqlayout.h>
#include <ktaacq/ktatestpanel.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/project.h>
#include <basislib/testoptions.h>
#include <sampleio/datatree.h>
#include <gtest/gtest.h>
#include <simclient/simcontrol.h>
#include <stationsim/stationsim.h>
#include <tavik/jarglist.h>
#include <tavik/jbutton.h>
#include <tavik/jmainwin.h>
#include <tavik/jregistry.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <future>
#include <memory>

static TestApplication app("KTA Station Test");

using namespace stationsim;

namespace {

class StationMain : public JMainWin {
public:
  StationMain() : JMainWin(L"KTA Acquisition") {}
};

std::string Field(char const *f, size_t n) { return std::string(f, strnlen(f, n)); }

} // namespace

class KtaStation : public ::testing::Test {
protected:
  static JMainWin *main;
  static JToggleButton *toggle; // the panel's TESTER CONFIG as the testers see it
  std::unique_ptr<Layout> layout;
  TestPanel *panel = nullptr;
  Station station;
  BoxRecorder boxes;
  SimControl sims[4] = {SimControl("kta_station_veld0"), SimControl("kta_station_veld1"),
                        SimControl("kta_station_veld2"), SimControl("kta_station_veld3")};

  // The tester's configuration dialog, opened as the panel's toggle opens it and closed with OK.
  static bool AcceptConfiguration(Tester *tester) {
    TickSteps ok({[] {
      JDialog *d = ShownDialog<JDialog>();
      if (!d || !d->getOkButton()) return false;
      PostClick(d->getOkButton());
      return true;
    }});
    toggle->setState(true, false, false);
    return tester->configure(main, toggle) && ok.done();
  }

  static void SetUpTestSuite() {
    CurveType::LoadDLL();
    ChanType::LoadDLL();
    TesterType::LoadDLL();
    PusherType::LoadDLL();
    RegisterToolkitClasses();
    JArgList list = WindowArgs(10, 10, 1000, 620, true);
    main = new StationMain;
    main->init(nullptr, &list);
    toggle = MakeToggleButton(main->mainForm(), &empty_arg_list, L"TESTER CONFIG");
    main->show(true);
  }
  static void TearDownTestSuite() {
    delete main;
    main = nullptr;
  }

  void SetUp() override {
    // Each probe's instrument: a simulated VELD-200 at the address its setting names.
    for (int p = 0; p < 4; ++p) {
      ASSERT_TRUE(sims[p].available() && sims[p].reset()) << "run by CTest with its simulators";
      JRegistry r;
      JString key;
      key.set("%U\\VELD-200 %d", CONFIG_SUBKEY, p);
      r.createKey(HKEY_CURRENT_USER, key);
      r.storeValue(L"TCP_ADDR", JString(sims[p].address().c_str()));
    }
    DataSet::init();
    KTAAcqOpt.comPort = KTA_PANEL_PORT;
    layout.reset(LayoutType::MakeLayout(JString(L"KTA Acquisition")));
    ASSERT_TRUE(layout);
    layout->name = L"KTA";
    layout->createWindows(main->mainForm(), &empty_arg_list);
    main->mainForm()->attachForm(layout->form, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
    main->configureAll(false);
    layout->form->show(true);
    layout->showHandler(true);
    panel = dynamic_cast<TestPanel *>(layout->getAcqPanel());
    ASSERT_TRUE(panel);
    // The demo's configuration of each probe, announced by the OK of its configuration dialog.
    for (int p = 0; p < 4; ++p) ASSERT_TRUE(panel->tester[p] && AcceptConfiguration(panel->tester[p])) << p;
    ASSERT_TRUE(PumpUntil([&] {
      for (int p = 0; p < 4; ++p)
        if (!panel->config_set[p]) return false;
      return true;
    }));
    TestOpt.tubeMustExist = false;
    TestOpt.minFreeDisk = 0;
    TestOpt.maxCalSize = 0;
    TestOpt.refreshInterval = 0;
    TestOpt.autoBalance = false;
    TestOpt.acquireDuring = -1;
    ASSERT_TRUE(station.open(KTA_STATION_PORT));
  }

  void TearDown() override {
    station.close();
    layout.reset(); // the panel goes with the screen's form
    PumpPending();
    DataSet::freeAll();
  }

  void openCals() {
    for (int p = 0; p < 4; ++p) {
      TolvaranHeader h;
      h.cal_num = static_cast<uint32_t>(80 + p);
      h.leg = 1;
      Dset[p]->cal.create(Dset[p]->data_dir, h);
    }
  }

  // Switches the link on and answers the two requests; the requests read.
  std::vector<std::string> openLink() {
    std::future<std::vector<std::string>> answered =
        std::async(std::launch::async, [this] { return station.answerRequests(8000); });
    panel->switchCom(true);
    PumpUntil([&] { return answered.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 12000);
    return answered.get();
  }

  // Sends a command while the user-interface thread keeps pumping; what came back.
  std::string command(std::string const &frame) {
    std::future<std::string> reply =
        std::async(std::launch::async, [this, frame] { return station.command(frame, 4000); });
    PumpUntil([&] { return reply.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }, 8000);
    std::string r = reply.get();
    PumpPending();
    return r;
  }

  void runFor(unsigned ms) {
    DWORD end = GetTickCount() + ms;
    PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, ms + 2000);
  }
};

JMainWin *KtaStation::main = nullptr;
JToggleButton *KtaStation::toggle = nullptr;

TEST_F(KtaStation, ASessionOfTheStationAcquiresFourDataFiles) {
  openCals();
  std::vector<std::string> requests = openLink();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(std::string("\x02" "00CO\x03"), requests[0]);
  EXPECT_EQ(std::string("\x02" "00SU\x03"), requests[1]);
  EXPECT_TRUE(panel->getComToggle()->isSet());
  EXPECT_EQ(JString(L"CLOSE\nCOM5").length(), panel->getComToggle()->getText().length());

  // The summary: project and headers.
  std::string summary = Frame('2', SummaryPayload(StationSummary()));
  std::string ack = summary;
  ack[2] = '0';
  EXPECT_EQ(ack, command(summary));
  ASSERT_TRUE(PumpUntil([] { return Proj.site.site_code == JString(L"PLNT1"); }));
  EXPECT_EQ(JString(L"R23"), Proj.outage);
  int month = 0, day = 0, year = 0;
  ASSERT_TRUE(Proj.created.splitDate(&month, &day, &year));
  EXPECT_EQ(5, month);
  EXPECT_EQ(17, day);
  EXPECT_EQ(2024, year);
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(1, Dset[p]->header.leg) << p;
    EXPECT_EQ(7, Dset[p]->header.disk) << p;
  }
  EXPECT_EQ(JString(L"SN-B000002"), Dset[1]->header.probe.serial);

  // The tubes, the comment and the direction.
  int const rows[4] = {12, 3, 1, 10}, cols[4] = {34, 5, 1, 20};
  EXPECT_FALSE(command(Frame('3', TubesPayload(rows, cols))).empty());
  ASSERT_TRUE(PumpUntil([&] { return panel->tube[3].row == 10; }));
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(panel->probe_enabled[p]) << p;
  EXPECT_FALSE(command(Frame('4', "STATION COMMENT17")).empty());
  std::string files = command(Frame('5', "U"));
  EXPECT_EQ(std::string("\x02" "60S000\x03"), files);
  ASSERT_TRUE(PumpUntil([&] { return panel->direction == 1; }));
  EXPECT_EQ(JString(L"STATION COMMENT17"), panel->comment);

  // Testers on, start, stop.
  EXPECT_FALSE(command(Frame('b', ProbesPayload())).empty());
  EXPECT_FALSE(command(Frame('7', ProbesPayload())).empty());
  ASSERT_TRUE(PumpUntil([] {
    for (int p = 0; p < 4; ++p)
      if (!Dset[p]->is_acquiring) return false;
    return true;
  }));
  runFor(600);
  SaveWindowBmp(main->getWindow(), L"ktaacq_station_session");
  EXPECT_FALSE(command(Frame('8', "")).empty());
  ASSERT_TRUE(PumpUntil([&] {
    for (int p = 0; p < 4; ++p)
      if (panel->data_file[p].isOpen()) return false;
    return true;
  }));
  EXPECT_EQ(-1, TestOpt.acquireDuring); // the station's direction held for that acquisition only
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(1, Dset[p]->cal.numEntry());
    TolvaranHeader h;
    h.read(Dset[p]->header.file_name);
    EXPECT_EQ(static_cast<uint32_t>(rows[p]), h.row);
    EXPECT_EQ(static_cast<uint32_t>(cols[p]), h.col);
    EXPECT_EQ(JString(L"STATION COMMENT17"), h.comment);
    EXPECT_EQ(1, h.pusher_dir);
    EXPECT_GT(h.num_sample, 0u);
    EXPECT_EQ(JString(L".DAT"), JString(static_cast<wchar_t const *>(h.file_name) + h.file_name.length() - 4));
  }
  // The station is told the four new files.
  EXPECT_EQ(std::string("\x02" "60S004\x03"), command(Frame('5', "D")));
}

TEST_F(KtaStation, RejectedAndForeignFramesGetNoAnswer) {
  openLink();
  EXPECT_EQ("", command(Frame('7', "A1B1C1")));     // ETX at index 9
  EXPECT_EQ("", command(Frame('8', "", '0')));      // a reply, not a command
  StationSummary s;
  s.leg = 'X';
  EXPECT_EQ("", command(Frame('2', SummaryPayload(s))));
  std::string noisy = std::string("garbage") + Frame('a', "");
  std::string ack = Frame('a', "", '0');
  EXPECT_EQ(ack, command(noisy));
  EXPECT_TRUE(panel->isLinkOpen());
}

TEST_F(KtaStation, AStationDateThatIsNoDayLeavesTheProjectsDate) {
  openLink();
  JDateTime before = Proj.created;
  StationSummary s;
  s.month = "02";
  s.day = "30";
  s.plant = "P<|>1"; // characters a site code may not hold
  EXPECT_FALSE(command(Frame('2', SummaryPayload(s))).empty());
  ASSERT_TRUE(PumpUntil([] { return Proj.outage == JString(L"R23"); }));
  EXPECT_EQ(before.getSeconds(), Proj.created.getSeconds());
  EXPECT_EQ(Proj.site.site_code, MakeValidSiteCode(Proj.site.site_code));
}

TEST_F(KtaStation, ASilentStationDuringTheRequestsClosesTheLink) {
  panel->switchCom(true);
  EXPECT_FALSE(station.readFrame(3000).empty()); // "CO", never answered
  ASSERT_TRUE(PumpUntil([&] { return !panel->getComToggle()->isSet(); }, 12000));
  EXPECT_FALSE(panel->isLinkOpen());
  // Opened again, the requests come again.
  std::vector<std::string> again = openLink();
  EXPECT_EQ(2u, again.size());
}

TEST_F(KtaStation, LaterTimeOutsDropOnlyThePartialFrame) {
  openLink();
  station.send(std::string("\x02" "8"));
  runFor(6800);
  EXPECT_TRUE(panel->getComToggle()->isSet());
  EXPECT_EQ(Frame('a', "", '0'), command(Frame('a', "")));
}

TEST_F(KtaStation, APortThatCannotBeOpenedTurnsTheToggleBackWithAnError) {
  KTAAcqOpt.comPort = 12; // no device behind it
  panel->switchCom(true);
  ASSERT_TRUE(PumpUntil([&] { return !panel->getComToggle()->isSet(); }, 8000));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastText().find("Could not open COM12."));
  EXPECT_NE(std::string::npos, Narrow(panel->getComToggle()->getText()).find("OPEN\nCOM12"));
}

TEST_F(KtaStation, ClosingWhileTheStationIsSilentEndsTheReaderAtOnce) {
  openLink();
  DWORD t0 = GetTickCount();
  panel->switchCom(false);
  EXPECT_LT(GetTickCount() - t0, 2000u);
  EXPECT_FALSE(panel->isLinkOpen());
  openLink();
  t0 = GetTickCount();
  layout.reset(); // the panel goes while its reader waits for a byte
  PumpPending();
  EXPECT_LT(GetTickCount() - t0, 3000u);
}
