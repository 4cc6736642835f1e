// The analysis program acquiring under Wine: tolvaran.exe started on a copy
// of the demo project whose first screen is a test layout with an
// acquisition panel of four probes on the simulated tester and pusher, and
// whose four data sets open empty cals at start. The remote-control link
// hands it the tubes, start and stop of two tubes; each probe writes one
// data file per tube (byte for byte: the header with the sizes rewritten at
// stop, the samples as the tester delivered them), enters it into its cal,
// and the main window's title bar and tester menus are off while the probes
// acquire and on again after the last stops. The panel tells its steps in
// the program's log.
#include <winsock2.h> // before windows.h
#include "programwindow.h"
#include "remoteproject.h"
#include "shellbytes.h"
#include "simfilebytes.h"
#include <basislib/systemoptions.h>
#include <gtest/gtest.h>
#include <remotekit/controlpacket.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/ports.h>
#include <testsupport/process.h>
#include <testsupport/screenshot.h>
#include <winsock2.h>
#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int const PROBES = 4;
int const TUBES = 2;
int const CAL_BASE = 70;
int const DIRECTION = 1; // push: not the test options' own direction
int const RATE = simtester::DEFAULT_RATE;

std::wstring CalFolder(int probe) { return fixture::RemoteCalFolder(CAL_BASE, probe); }

std::wstring Digits(int value, int width) {
  std::wstring text = std::to_wstring(value);
  return std::wstring(text.size() < static_cast<size_t>(width) ? width - text.size() : 0, L'0') + text;
}

// The tube of a probe on round r: row 1 + probe, column 3 + r.
int RowOf(int probe) { return 1 + probe; }
int ColOf(int round) { return 3 + round; }

std::wstring DataFileName(int probe, int round) {
  return CalFolder(probe) + L"\\" + Digits(round, 4) + L"_" + Digits(RowOf(probe), 3) + L"_" +
         Digits(ColOf(round), 3) + L"_000.DAT";
}

// The project the program starts on is this test's own copy of the demo (its
// current folder): its first screen the acquisition screen, four empty cals
// opened at start, and the remote-control link listening.
void PrepareProject() {
  ByteWriter screens;
  screens.fileHeader(L"Screen Layout", 3, 0);
  screens.jstring(L"Test Layout").jstring(L"Acquisition");
  screens.i32(2).u32(0x00C0FFC0).i32(1).i32(2).i32(PROBES); // version, colour, views, strips, probes
  for (int i = 1; i < 16; ++i) screens.jstring(L"").jstring(L"");
  fixture::PrepareRemoteAcquisition(screens, PROBES, CAL_BASE);
}

// The panel's lines of the program's log, without the log's indentation.
std::vector<std::string> PanelLines(std::wstring const &log) { return LogLinesWith(log, "Test panel: "); }

size_t CountContaining(std::vector<std::string> const &lines, std::string const &part) {
  size_t n = 0;
  for (std::string const &l : lines)
    if (l.find(part) != std::string::npos) ++n;
  return n;
}

std::string Joined(std::vector<std::string> const &lines) {
  std::string all;
  for (std::string const &l : lines) all += l + "\n";
  return all;
}

class AcquisitionProgram : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring log = tmp.file(L"tolvaran.log");
  int port = FreeLoopbackPort();

  bool waitForLines(std::string const &part, size_t count) {
    DWORD start = GetTickCount();
    while (CountContaining(PanelLines(log), part) < count) {
      if (GetTickCount() - start > 30000) return false;
      Sleep(50);
    }
    return true;
  }

  // The link opens while the main window is made: a packet may come too early.
  bool send(ControlPacket const &packet) {
    JString address, reply;
    address.set("127.0.0.1:%d", port);
    DWORD start = GetTickCount();
    while (!packet.send(address, reply)) {
      if (GetTickCount() - start > 30000) return false;
      Sleep(100);
    }
    return true;
  }

  bool sendTubes(int round) {
    ControlTubeInfoPacket tubes;
    tubes.init();
    for (int p = 0; p < PROBES; ++p) {
      tubes[p].enabled = true;
      tubes[p].row = static_cast<int16_t>(RowOf(p));
      tubes[p].column = static_cast<int16_t>(ColOf(round));
    }
    return send(ControlPacket(tubes));
  }

  bool sendStartStop(bool start) {
    ControlPacket packet(CONTROL_START_STOP);
    packet.payload.ints[0] = start ? 1 : 0;
    packet.payload.ints[1] = DIRECTION;
    return send(packet);
  }
};

TEST_F(AcquisitionProgram, FourSimulatedProbesAcquireTwoTubesIntoDataFiles) {
  ASSERT_GT(port, 0);
  PrepareProject();
  std::wstring project = static_cast<wchar_t const *>(Proj.getProjDir());
  if (!project.empty() && project.back() == L'\\') project.pop_back();
  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project),
                         {{L"TEMP", tmp.path()}, {L"TMP", tmp.path()}, {L"TOLVARAN_REMOTE_PORT", std::to_wstring(port)}});
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(waitForLines(" configured", PROBES)) << Joined(PanelLines(log));

  long acquired[TUBES][2]; // each round's acquisition time lies between these seconds
  for (int round = 0; round < TUBES; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(sendTubes(round));
    acquired[round][0] = static_cast<long>(time(nullptr));
    ASSERT_TRUE(sendStartStop(true));
    ASSERT_TRUE(waitForLines(" acquiring,", PROBES * (round + 1))) << Joined(PanelLines(log));
    acquired[round][1] = static_cast<long>(time(nullptr));
    Sleep(500);
    if (round == 0) SaveWindowBmp(programwindow::MainWindowOf(program.id()), L"acqprogram_acquiring");
    ASSERT_TRUE(sendStartStop(false));
    ASSERT_TRUE(waitForLines(" stopped,", PROBES * (round + 1))) << Joined(PanelLines(log));
  }
  HWND window = programwindow::MainWindowOf(program.id());
  ASSERT_NE(nullptr, window);
  PostMessageW(window, WM_CLOSE, 0, 0);
  ProgramResult result = program.wait(60000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(0u, result.exitCode);

  // The panel's steps: the title bar and tester menus off from the first
  // probe's start to the last probe's stop; each file entered into its cal.
  std::vector<std::string> lines = PanelLines(log);
  std::vector<std::string> expected;
  for (int p = 1; p <= PROBES; ++p) expected.push_back("Test panel: probe " + std::to_string(p) + " configured");
  for (int round = 0; round < TUBES; ++round) {
    for (int p = 1; p <= PROBES; ++p)
      expected.push_back("Test panel: probe " + std::to_string(p) + " acquiring, title bar off, tester menus off");
    for (int p = 0; p < PROBES; ++p) {
      std::string n = std::to_string(p + 1);
      expected.push_back("Test panel: probe " + n + " entered file " + std::to_string(round) + " of cal " +
                         std::to_string(CAL_BASE + p) + ": kind 2, tube " + std::to_string(RowOf(p)) + " " +
                         std::to_string(ColOf(round)) + " 0, " + Narrow(DataFileName(p, round)));
      std::string state = p + 1 < PROBES ? "off" : "on";
      expected.push_back("Test panel: probe " + n + " stopped, title bar " + state + ", tester menus " + state);
    }
  }
  EXPECT_EQ(Joined(expected), Joined(lines));

  // The files, byte for byte; the acquisition time is the one value found by trying the seconds it can be.
  TestOpt.load();
  for (int p = 0; p < PROBES; ++p) {
    for (int round = 0; round < TUBES; ++round) {
      SCOPED_TRACE(testing::Message() << "probe " << p + 1 << ", tube " << round + 1);
      std::vector<uint8_t> bytes = ReadFileBytes(DataFileName(p, round));
      simfile::Tube t;
      t.cal = CAL_BASE + p;
      t.leg = -1; // a cal known by its folder alone
      t.entry = round;
      t.row = RowOf(p);
      t.col = ColOf(round);
      t.fileName = DataFileName(p, round);
      t.comment = L"remote";
      t.direction = DIRECTION;
      fixture::Header h = simfile::Header(t, RATE);
      long long samples = simfile::SamplesIn(bytes.size(), h);
      ASSERT_GE(samples, RATE / 4) << "whole samples, at least a quarter of the half second";
      size_t best = 0;
      for (long second = acquired[round][0]; second <= acquired[round][1]; ++second) {
        t.acqTime = static_cast<int>(second);
        std::vector<uint8_t> expectedBytes = simfile::File(simfile::Header(t, RATE), static_cast<size_t>(samples), RATE);
        size_t same = simfile::FirstDifference(bytes, expectedBytes);
        if (same > best) best = same;
      }
      EXPECT_EQ(bytes.size(), best) << "first difference at byte " << best << " of header " << simfile::HeaderBytes(h);
    }
  }
}

} // namespace
