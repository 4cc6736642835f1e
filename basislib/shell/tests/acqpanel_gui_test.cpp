// The acquisition panel on real windows with four simulated probes: tubes
// acquired into data files (the header byte for byte with its sizes written
// at stop, the samples as the testers delivered them, the cal entry), the
// broadcast seen by another process, refused starts (one box, no file left,
// the end-of-data marker back), a failing write, a reader failing as the tube
// stops, the title bar and tester menus, and wake-ups that are nobody's.
#include "acqfixture.h"
#include "simfilebytes.h"
#include <basislib/project.h>
#include <basislib/tolvaranmessage.h>
#include <tavik/jbutton.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <fcntl.h>
#include <fstream>
#include <io.h>
#include <sstream>

static TestApplication app("Acquisition Panel Test");

namespace {

std::vector<uint8_t> FileBytes(JString const &path) {
  std::ifstream in(Narrow(path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

using simfile::W;

// The file the panel must have written for a probe; acq_time is the one value taken from the data set.
fixture::Header ExpectedHeader(DataSet const &ds, int probe, int rate, JString const &comment) {
  simfile::Tube t;
  t.cal = 60 + probe;
  t.row = 10 + probe;
  t.col = 20 + probe;
  t.fileName = W(ds.data_dir) + L"0000" + std::to_wstring(60 + probe) + L".CAL\\0000_0" + std::to_wstring(10 + probe) +
               L"_0" + std::to_wstring(20 + probe) + L"_000.DAT";
  t.acqTime = ds.header.acq_time.getSeconds();
  t.comment = W(comment);
  return simfile::Header(t, rate);
}

class AcqPanelGui : public AcqPanelWindow {};

TEST_F(AcqPanelGui, FourProbesAcquireTubesIntoTheirDataFiles) {
  int const RATE = 2000;
  makePanel(4, RATE);
  TempDir tmp;
  std::wstring heard = tmp.file(L"heard.txt");
  StartedProgram listener(L"\"" + TestBinDir() + L"\\acq_listener.exe\"", {{L"ACQ_LISTENER_FILE", heard}});
  ASSERT_TRUE(PumpUntil([&] { return !FileBytes(JString(heard.c_str())).empty(); }));
  for (int p = 0; p < 4; ++p) {
    openCal(p, CAL_BASE + p);
    panel->tube[p].row = static_cast<short>(10 + p);
    panel->tube[p].col = static_cast<short>(20 + p);
  }
  JString comment("first pass");
  panel->startAcquire(false, comment, TestOpt.acquireDuring);
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(Dset[p]->is_acquiring) << p;
  ASSERT_FALSE(shell.titleBar.empty());
  EXPECT_FALSE(shell.titleBar.back());
  runFor(600);
  SaveWindowBmp(main->getWindow(), L"acqpanel_acquiring");
  panel->stopAcquire();
  EXPECT_TRUE(shell.titleBar.back());
  EXPECT_EQ(shell.titleBar, shell.menus);

  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    DataSet &ds = *Dset[p];
    std::vector<uint8_t> bytes = FileBytes(ds.header.file_name);
    fixture::Header h = ExpectedHeader(ds, p, RATE, comment);
    long long samples = simfile::SamplesIn(bytes.size(), h);
    ASSERT_GE(samples, RATE / 4) << "whole samples, at least a quarter second of the 0.6 s";
    EXPECT_EQ(samples, panel->fileSamples(p));
    std::vector<uint8_t> expected = simfile::File(h, static_cast<size_t>(samples), RATE);
    ASSERT_EQ(expected.size(), bytes.size());
    size_t at = simfile::FirstDifference(bytes, expected);
    std::ostringstream around;
    for (size_t k = at > 8 ? at - 8 : 0; k < at + 16 && k < bytes.size(); ++k)
      around << (k == at ? " [" : " ") << int(bytes[k]) << "/" << int(expected[k]);
    EXPECT_EQ(bytes.size(), at) << "first difference at byte " << at << " of header " << simfile::HeaderBytes(h)
                                << ":" << around.str();
    ASSERT_EQ(1, ds.cal.numEntry());
    EXPECT_EQ(CAL_ENTRY_DATA, ds.cal[0].type);
    EXPECT_EQ(ds.header.file_name, ds.cal[0].file_name);
    EXPECT_EQ(10 + p, ds.cal[0].row);
    EXPECT_EQ(0, ds.cur_file);
  }

  PostMessageW(FindWindowW(L"AcqListener", nullptr), WM_CLOSE, 0, 0);
  listener.wait(10000);
  std::ifstream in(Narrow(JString(heard.c_str())));
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ("ready\n1 0\n1 1\n1 2\n1 3\n0 0\n0 1\n0 2\n0 3\n", all.str());
}

TEST_F(AcqPanelGui, ARefusedStartShowsEveryReasonInOneBoxAndLeavesNoFile) {
  makePanel(2, 1000, false);
  TestOpt.minFreeDisk = 10;
  shell.freeBytes = 5ull * 1024000ull; // under the minimum
  BoxRecorder boxes;
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot Acquire Data\n"
            "Select a tester config for probe 1.\n"
            "Not enough disk space for probe 1\n"
            "Open a CAL for probe 1\n"
            "Select a tester config for probe 2.\n"
            "Not enough disk space for probe 2\n"
            "Open a CAL for probe 2\n",
            boxes.lastText());
  for (int p = 0; p < 2; ++p) {
    EXPECT_FALSE(Dset[p]->is_acquiring);
    EXPECT_FALSE(panel->data_file[p].isOpen());
  }
  EXPECT_TRUE(shell.titleBar.empty());
}

// The second probe's file cannot be made (a file stands where its cal folder
// would be): the first probe's file, opened already, goes again, and its
// cal gets back the end-of-data marker that opening it removed.
TEST_F(AcqPanelGui, AFileThatCannotBeOpenedUndoesTheOtherProbesFiles) {
  makePanel(2, 1000);
  TempDir tmp;
  openCal(0, CAL_BASE + 10);
  openCal(1, CAL_BASE + 11);
  Dset[0]->cal.writeEOD();
  JArray<JFileInfo> found;
  FindFiles(Dset[0]->cal.dir_name, JString("*.EOD"), found, 0);
  ASSERT_EQ(1, found.getCount());
  CalEntry marker;
  marker.type = CAL_ENTRY_EOD;
  marker.file_name = found[0].path;
  Dset[0]->cal.addEntry(marker);
  ASSERT_EQ(1, Dset[0]->cal.numEntry());
  JString eod = Dset[0]->cal[0].file_name;
  ASSERT_TRUE(GetFileAttributesW(eod) != INVALID_FILE_ATTRIBUTES);
  std::wstring blocker = W(Dset[1]->cal.dir_name);
  if (!blocker.empty() && blocker.back() == L'\\') blocker.pop_back();
  std::ofstream(Narrow(JString(blocker.c_str()))) << "not a folder";
  BoxRecorder boxes;
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_FALSE(boxes.all().empty());
  EXPECT_EQ("Cannot Acquire Data\nCould not open data file for probe 2\n", boxes.lastText());
  EXPECT_FALSE(Dset[0]->is_acquiring);
  found.clear();
  FindFiles(Dset[0]->cal.dir_name, JString("*.DAT"), found, 0);
  EXPECT_EQ(0, found.getCount());
  EXPECT_TRUE(GetFileAttributesW(eod) != INVALID_FILE_ATTRIBUTES);
  ASSERT_EQ(1, Dset[0]->cal.numEntry());
  EXPECT_EQ(CAL_ENTRY_EOD, Dset[0]->cal[0].type);
  DeleteFileW(blocker.c_str());
}

// Writes fail for a while (the file's descriptor then points at a read-only
// copy): the probe stops with the error, and the header counts only the
// samples that reached the file.
TEST_F(AcqPanelGui, ABlockThatCannotBeWrittenStopsThatProbe) {
  makePanel(1, 4000);
  openCal(0, CAL_BASE + 20);
  MessageAreaLines area;
  int blocks = 0, fd = -1, saved = -1;
  panel->onBlock = [&](int) {
    ++blocks;
    if (blocks == 3) {
      fd = _fileno(panel->data_file[0].getStream());
      saved = _dup(fd);
      int readOnly = _wopen(panel->data_file[0].getPath(), _O_RDONLY | _O_BINARY);
      _dup2(readOnly, fd);
      _close(readOnly);
    } else if (blocks == 4) {
      _dup2(saved, fd);
      _close(saved);
    }
  };
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_TRUE(PumpUntil([&] { return !Dset[0]->is_acquiring; }));
  bool reported = false;
  for (auto const &l : area.lines) reported |= l.first == 1125 && l.second == L"Could not store probe 1 data to file.";
  EXPECT_TRUE(reported);
  EXPECT_EQ(3 * TESTER_BLOCK_SCANS, panel->fileSamples(0));
  std::vector<uint8_t> bytes = FileBytes(Dset[0]->header.file_name);
  ASSERT_GT(bytes.size(), 16u);
  uint32_t fileSize, dataOffset, numSample;
  std::memcpy(&fileSize, &bytes[Dset[0]->header.size_pos], 4);
  std::memcpy(&dataOffset, &bytes[Dset[0]->header.size_pos + 4], 4);
  std::memcpy(&numSample, &bytes[Dset[0]->header.size_pos + 8], 4);
  EXPECT_EQ(bytes.size(), fileSize);
  EXPECT_EQ(static_cast<uint32_t>(3 * TESTER_BLOCK_SCANS), numSample);
  EXPECT_EQ(dataOffset + numSample * simtester::BYTES_PER_SAMPLE, fileSize);
  EXPECT_EQ(1, Dset[0]->cal.numEntry());
}

// The reader fails, and the stop comes before the wake-up that would have
// reported it: the stop reports it, once, and the file keeps the blocks that
// came before.
TEST_F(AcqPanelGui, AReaderThatFailsAsTheTubeStopsIsReportedOnce) {
  makePanel(1, 4000);
  openCal(0, CAL_BASE + 21);
  MessageAreaLines area;
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_TRUE(PumpUntil([&] { return panel->fileSamples(0) > 0; }));
  simtester::Command()(0, "fail", 1);
  // Without a message loop the wake-up waits: the tester has failed, unreported.
  DWORD bound = GetTickCount() + 10000;
  while (!panel->tester[0]->hasError() && static_cast<LONG>(bound - GetTickCount()) > 0) Sleep(10);
  ASSERT_TRUE(panel->tester[0]->hasError()) << "the simulated reader did not fail";
  panel->stopAcquire();
  PumpPending(); // the wake-up of the failure comes after the stop
  int reported = 0;
  for (auto const &l : area.lines) reported += l.first == 1124 && l.second == L"Probe[1]: Could not read tester.";
  EXPECT_EQ(1, reported);
  EXPECT_GT(panel->fileSamples(0), 0);
  EXPECT_EQ(1, Dset[0]->cal.numEntry());
}

// A calibration standard: row 999, column 999, section 0, and no component
// check; a low disk only colours the status line.
TEST_F(AcqPanelGui, AStandardRunSkipsTheComponentAndFilesAsRow999) {
  makePanel(1, 1000);
  TestOpt.tubeMustExist = true;
  shell.freeBytes = 1500ull * 1024000ull;
  openCal(0, CAL_BASE + 30);
  panel->tube[0].row = 777; // no such tube in the component
  panel->tube[0].col = 777;
  BoxRecorder boxes;
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Cannot Acquire Data\nTube for probe 1 does not exist in the component.\n", boxes.lastText());
  EXPECT_TRUE(shell.saw("Probe[1]: Disk space is low!"));
  panel->startAcquire(true, JString("standard"), TestOpt.acquireDuring);
  EXPECT_EQ(1u, boxes.count());
  ASSERT_TRUE(Dset[0]->is_acquiring);
  runFor(100);
  panel->stopAcquire();
  TolvaranHeader const &h = Dset[0]->header;
  EXPECT_EQ(999u, h.row);
  EXPECT_EQ(999u, h.col);
  EXPECT_EQ(0u, h.sec);
  EXPECT_EQ(1u, h.is_std);
  ASSERT_EQ(1, Dset[0]->cal.numEntry());
  EXPECT_EQ(999, Dset[0]->cal[0].row);
  EXPECT_TRUE(Dset[0]->cal[0].isStd());
  EXPECT_TRUE(Narrow(h.file_name).find("0000_999_999_000.DAT") != std::string::npos);
}

// A file of another configuration was read into the data set: turning the
// tester on brings back the tester's channels, not only its header.
TEST_F(AcqPanelGui, TurningOnAfterAFileOfAnotherConfigurationRestoresTheTestersChannels) {
  makePanel(1, 1000);
  TolvaranHeader other;
  other.sample_rate = 600;
  other.bytes_per_sample = 4;
  other.num_chan = 1;
  other.chan[0].type = CHAN_DATA16;
  other.chan[0].offset = 0;
  other.chan[0].size = 4;
  other.chan[0].freq = 123000;
  Dset[0]->setConfig(other, 100);
  ASSERT_EQ(1, Dset[0]->numChan());
  ASSERT_TRUE(panel->turnTesterOn(0, true));
  EXPECT_EQ(simtester::NUM_DATA_CHAN + 1, Dset[0]->numChan());
  EXPECT_EQ(1000u, Dset[0]->header.sample_rate);
  runFor(150);
  panel->turnTesterOff(0, false);
  EXPECT_GT(Dset[0]->acq_count, 0);
}

// A data set that the panel's configuration took shows its file again when
// the panel's screen is left: the same file with its channels (an analyst's
// span) and its screen window; a file read while the screen showed stays;
// after an acquisition, the tube just acquired.
TEST_F(AcqPanelGui, LeavingTheScreenGivesTheDataSetItsFileBack) {
  DataSet *ds = Dset[0];
  ASSERT_TRUE(OpenDemoCal(*ds));
  ASSERT_TRUE(ds->readFile(3, DataSet::READ_NO_HISTORY)); // R2 C5
  ds->chans[0].span = 4321;
  ds->setScreen(ds->strip_top_point, ds->strip_scale, 3615, ds->exp_scale, 40, 60, 0);
  makePanel(1, 1000); // the tester's configuration takes the data set
  ASSERT_EQ(1000u, ds->header.sample_rate);
  panel->returnDataSets();
  EXPECT_EQ(3, ds->cur_file);
  EXPECT_EQ(2, ds->row());
  EXPECT_EQ(5, ds->col());
  EXPECT_EQ(4321, ds->chans[0].span);
  EXPECT_EQ(3615, ds->center_point);
  EXPECT_EQ(40, ds->liss_before);
  EXPECT_EQ(60, ds->liss_after);
  panel->returnDataSets(); // given back once
  EXPECT_EQ(4321, ds->chans[0].span);

  panel->lendDataSets(); // the screen shows again
  EXPECT_EQ(1000u, ds->header.sample_rate);
  ASSERT_TRUE(ds->readFile(4, DataSet::READ_NO_HISTORY)); // R3 C10, opened on the acquisition screen
  panel->returnDataSets();
  EXPECT_EQ(4, ds->cur_file);
  EXPECT_EQ(10, ds->col());

  panel->lendDataSets();
  openCal(0, CAL_BASE + 5);
  panel->tube[0].row = 6;
  panel->tube[0].col = 7;
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  ASSERT_TRUE(ds->is_acquiring);
  runFor(200);
  panel->stopAcquire();
  panel->returnDataSets();
  EXPECT_EQ(0, ds->cur_file) << "the cal's one file: the tube acquired";
  EXPECT_EQ(6, ds->row());
  EXPECT_EQ(7, ds->col());
  EXPECT_EQ(1000u, ds->header.sample_rate) << "read from its file";
}

// More samples than the display buffer holds: at turn-off the ring is put in
// order, oldest sample first, and the data set holds one buffer's worth.
TEST_F(AcqPanelGui, TurningOffPutsTheRingInOrder) {
  int const RING = 1000;
  makePanel(1, 8000);
  TestOpt.displayBufferSize = RING;
  panel->turnTesterOn(0, true);
  ASSERT_TRUE(PumpUntil([&] { return Dset[0]->acq_count > 3 * RING + 100; }));
  panel->turnTesterOff(0, false);
  int acquired = Dset[0]->acq_count;
  ASSERT_NE(0, acquired % RING);
  EXPECT_EQ(static_cast<uint32_t>(RING), Dset[0]->header.num_sample);
  unsigned char sample[simtester::BYTES_PER_SAMPLE];
  for (int i : {0, 1, RING / 2, RING - 1}) {
    uint32_t s = static_cast<uint32_t>(acquired - RING + i);
    simtester::SimSample(sample, s, 8000, 0);
    int16_t x, y;
    std::memcpy(&x, sample + simtester::DATA_OFFSET, 2);
    std::memcpy(&y, sample + simtester::DATA_OFFSET + 2, 2);
    EXPECT_EQ(JPoint<int>(x, y), Dset[0]->chans[0].points[i]) << i;
    int32_t count;
    std::memcpy(&count, sample + simtester::ENCODER_OFFSET, 4);
    EXPECT_EQ(count, Dset[0]->encoder_chans[0].counts[i]) << i;
  }
}

TEST_F(AcqPanelGui, ThePusherRunsAtTheAcquireSpeedWhileAcquiringAndScreensStay) {
  makePanel(1, 1000);
  openCal(0, CAL_BASE + 40);
  TestOpt.disablePusher = false;
  TestOpt.acquireDuring = PUSHER_PULL;
  TestOpt.acquireSpeed = 10.0f;
  simpusher::Command()(0, "position", 500000);
  EXPECT_TRUE(panel->allowScreenChange());
  panel->startAcquire(false, JString(), TestOpt.acquireDuring);
  EXPECT_EQ(PUSHER_PULL, panel->pusher_dir[0]);
  EXPECT_FLOAT_EQ(10.0f, panel->pusher_speed[0]);
  EXPECT_FALSE(panel->allowScreenChange());
  runFor(300);
  float at = 0;
  ASSERT_TRUE(panel->pusher[0]->getPosition(&at));
  EXPECT_LT(at, 500.0f);
  panel->stopAcquire();
  EXPECT_EQ(PUSHER_STOP, panel->pusher_dir[0]);
  EXPECT_TRUE(panel->allowScreenChange());
  EXPECT_EQ(JString("SIMULATED PUSHER"), Dset[0]->header.pusher.type);
  EXPECT_FLOAT_EQ(10.0f, Dset[0]->header.probe_speed);
}

// A start given the other direction (a remote start) moves the pusher and
// labels the file that way, and leaves the test options' direction alone.
TEST_F(AcqPanelGui, TheStartsDirectionHoldsForThatAcquisitionAlone) {
  makePanel(1, 1000);
  openCal(0, CAL_BASE + 41);
  TestOpt.disablePusher = false;
  TestOpt.acquireDuring = PUSHER_PULL;
  panel->startAcquire(false, JString(), PUSHER_PUSH);
  EXPECT_EQ(PUSHER_PUSH, panel->pusher_dir[0]);
  EXPECT_EQ(static_cast<int>(PUSHER_PUSH), static_cast<int>(Dset[0]->header.pusher_dir));
  panel->stopAcquire();
  EXPECT_EQ(PUSHER_PULL, TestOpt.acquireDuring);
  TolvaranHeader back;
  back.read(Dset[0]->header.file_name);
  EXPECT_EQ(static_cast<int>(PUSHER_PUSH), static_cast<int>(back.pusher_dir));
}

TEST_F(AcqPanelGui, PushAndJogFollowTheMouseButtons) {
  makePanel(1, 1000);
  TestOpt.disablePusher = false;
  TestOpt.pushSpeed = 3.0f;
  TestOpt.jogSpeed = 1.5f;
  struct Case {
    bool toggle; // push (a toggle) or jog (a press or release)
    bool state;
    int kind;
    PusherDir dir;
    float speed;
  } const cases[] = {
      {true, true, Event::MOUSE_LEFT, PUSHER_PUSH, 3.0f},   {true, true, Event::MOUSE_RIGHT, PUSHER_PULL, 3.0f},
      {true, false, Event::MOUSE_LEFT, PUSHER_STOP, 3.0f},  {true, true, Event::MOUSE_MIDDLE, PUSHER_STOP, 3.0f},
      {false, true, Event::MOUSE_PRESS | Event::MOUSE_LEFT, PUSHER_PUSH, 1.5f},
      {false, true, Event::MOUSE_PRESS | Event::MOUSE_RIGHT, PUSHER_PULL, 1.5f},
      {false, true, Event::MOUSE_RELEASE | Event::MOUSE_LEFT, PUSHER_STOP, 1.5f},
  };
  for (Case const &c : cases) {
    if (c.toggle) {
      ToggleButtonEvent e(nullptr, c.state, 0, c.kind);
      panel->push(0, &e);
    } else {
      MouseEvent e;
      e.kind = c.kind;
      panel->jog(0, &e);
    }
    EXPECT_EQ(c.dir, panel->pusher_dir[0]) << c.kind;
    EXPECT_FLOAT_EQ(c.speed, panel->pusher_speed[0]) << c.kind;
  }
  // A disabled pusher does not move.
  TestOpt.disablePusher = true;
  MouseEvent e;
  e.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
  panel->jog(0, &e);
  EXPECT_EQ(PUSHER_STOP, panel->pusher_dir[0]);
}

TEST_F(AcqPanelGui, TheTestersCalibrationModeIsSharedByAllDataSets) {
  makePanel(1, 1000);
  panel->setTesterCalMode(0, true, 0.5, 12);
  EXPECT_TRUE(DataSet::is_tester_cal_mode);
  EXPECT_EQ(16383, DataSet::cal_radius);
  EXPECT_EQ(12, DataSet::num_cal_seg);
  panel->setTesterCalMode(0, false, 0, 0);
  EXPECT_FALSE(DataSet::is_tester_cal_mode);
}

TEST_F(AcqPanelGui, TheRefreshTimerBalancesOnlyFromATenthOfASecond) {
  static int balances;
  AcqShell.balanceAll = [](bool, bool) { ++balances; };
  struct Case {
    double interval;
    bool balances;
  } const cases[] = {{0.05, false}, {0.1, true}};
  makePanel(1, 1000);
  for (Case const &c : cases) {
    balances = 0;
    TestOpt.refreshInterval = c.interval;
    panel->turnTesterOn(0, true);
    runFor(450);
    panel->turnTesterOff(0, false);
    if (c.balances)
      EXPECT_GE(balances, 3) << c.interval;
    else
      EXPECT_EQ(0, balances) << c.interval;
    EXPECT_TRUE(panel->refresh_timer.isStopped());
  }
}

TEST_F(AcqPanelGui, TitleBarAndTesterMenusFollowTheLastTesterRunning) {
  makePanel(2, 1000);
  panel->turnTesterOn(0, true);
  panel->turnTesterOn(1, true);
  EXPECT_FALSE(shell.titleBar.back());
  panel->turnTesterOff(1, false);
  EXPECT_FALSE(shell.titleBar.back()) << "one of two still runs";
  EXPECT_FALSE(shell.menus.back());
  panel->turnTesterOff(0, false);
  EXPECT_TRUE(shell.titleBar.back());
  EXPECT_EQ(shell.titleBar, shell.menus);
}

TEST_F(AcqPanelGui, WakeUpsOfOtherProbesAndOfIdleProbesAreIgnored) {
  makePanel(1, 1000);
  for (WPARAM probe : {WPARAM(0), WPARAM(4), WPARAM(1000), static_cast<WPARAM>(-1)})
    EXPECT_EQ(0, SendMessageW(panel->getWindow(), TESTER_WAKEUP_MSG, probe, 0)) << probe;
  EXPECT_EQ(0, Dset[0]->acq_count);
}

TEST_F(AcqPanelGui, TurningOnWithoutConfigurationIsRefusedWithTheWarning) {
  makePanel(2, 1000, false);
  BoxRecorder boxes;
  EXPECT_FALSE(panel->turnTestersOn(true));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Select a tester config for probe 1.", boxes.lastText());
  EXPECT_FALSE(Dset[0]->is_acquiring);
  EXPECT_TRUE(panel->warning.isNull());
}

TEST_F(AcqPanelGui, LimitSwitchesAndDeviceErrorsReachTheMessageArea) {
  makePanel(1, 1000);
  MessageAreaLines area;
  simpusher::Command()(0, "limit", 0);
  simpusher::Command()(0, "error", 18);
  PumpPending();
  ASSERT_GE(area.lines.size(), 2u);
  EXPECT_EQ(1033, area.lines[0].first);
  EXPECT_EQ(L"Limit Switch Probe 1 Reverse", area.lines[0].second);
  EXPECT_EQ(1081, area.lines[1].first);
  EXPECT_EQ(L"Pusher[1] Error[18] simulated failure ", area.lines[1].second);
}

} // namespace
