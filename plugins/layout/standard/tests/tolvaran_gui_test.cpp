// The analysis program itself under Wine on a copy of the demo project, on its
// "Acquire" screen with the VELD-200 driver and the 200-series pusher
// "SpoolRun-200": the tester's configuration dialog opened by TESTER CONFIG,
// its OK announcing the configuration; two tubes acquired along a plan from a
// simulated VELD-200 (the probe's address in the registry) pushed by the
// simulated motion controller (fixture "standard_tolvaran_ctl"), the first
// again after the program's question, each marked done in the ".pln" in place
// (the first twice), their data files in the cal holding the instrument's
// samples at the offsets the header announces, the pusher started and stopped
// for each; then the "Review" screen. Pictures of the dialog and of both
// screens go to the screens folder. And four simulated VELD-200s acquiring
// on a test layout's screen of four probes, started by remote control, when
// the main window is closed: the program ends within five seconds, each
// probe's file counts in its header the samples it holds, they read back as
// the instrument sent them, and each file is entered into its probe's cal.
#include <standard/testpanel.h>
#include <basislib/inspplan.h>
#include <basislib/systemoptions.h>
#include <basislib/systemstate.h>
#include <remotekit/controlpacket.h>
#include <basislib/testoptions.h>
#include <sampleio/tolvaranheader.h>
#include <simclient/simcontrol.h>
#include <veld200sim/samples.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/deviceaddress.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/ports.h>
#include <testsupport/process.h>
#include <testsupport/programwindows.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

static TestApplication app("Standard Program Test");

using namespace programwindows;

namespace {

int Done(std::wstring const &planFile, int entry) {
  InspPlan plan;
  if (!plan.loadPlan(JString(planFile.c_str()), false)) return -1;
  return entry < plan.numEntry() ? plan[entry].done : -1;
}

std::vector<std::wstring> CalFiles(std::wstring const &project) {
  std::vector<std::wstring> files;
  for (auto const &name : FolderNames(project + L"\\ecdata\\000001.CAL"))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".DAT") == 0)
      files.push_back(project + L"\\ecdata\\000001.CAL\\" + name);
  return files;
}

// The configuration the tester announced, as the panel keeps its name in the test options.
std::wstring AnnouncedConfig(std::wstring const &project) {
  TestOptions o;
  if (!o.load(JString((project + L"\\config\\test\\test.opt").c_str()), false)) return L"";
  return std::wstring(static_cast<wchar_t const *>(o.configName));
}

// Samples of a data file that differ from what the instrument sent for them:
// each channel read at the offset its header announces, the sample named by
// the index channel.
struct FileCheck {
  uint32_t samples = 0;
  int wrong = 0;
  int dataChannels = 0;
};
FileCheck CheckSamples(std::wstring const &path) {
  FileCheck check;
  TolvaranHeader h;
  h.read(JString(path.c_str()));
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  check.samples = h.num_sample;
  int index = -1;
  for (uint32_t c = 0; c < h.num_chan; ++c) {
    if (h.chan[c].type == CHAN_IDX) index = h.chan[c].offset;
    if (h.chan[c].type == CHAN_DATA16) ++check.dataChannels;
  }
  if (index < 0 || h.bytes_per_sample == 0 || h.data_offset + h.num_sample * h.bytes_per_sample > bytes.size()) {
    check.wrong = -1;
    return check;
  }
  auto i16 = [&](size_t at) {
    int16_t v;
    std::memcpy(&v, &bytes[at], 2);
    return v;
  };
  for (uint32_t n = 0; n < h.num_sample; ++n) {
    size_t sample = h.data_offset + static_cast<size_t>(n) * h.bytes_per_sample;
    int32_t s;
    std::memcpy(&s, &bytes[sample + index], 4);
    bool ok = true;
    for (uint32_t c = 0; c < h.num_chan; ++c) {
      ChannelInfo const &ch = h.chan[c];
      if (ch.type != CHAN_DATA16) continue;
      ok = ok && i16(sample + ch.offset) == static_cast<int16_t>(veld200sim::DataX(static_cast<uint64_t>(s), ch.index)) &&
           i16(sample + ch.offset + 2) == static_cast<int16_t>(veld200sim::DataY(static_cast<uint64_t>(s), ch.index));
    }
    check.wrong += !ok;
  }
  return check;
}

// The state the program starts in: the acquisition screen with the demo cal open.
class StartState : public SystemState {
public:
  void storeHandler() override {}
};

} // namespace

// How often the simulated controller ran a command.
size_t Ran(SimControl &controller, std::string const &command) {
  size_t n = 0;
  for (SimEntry const &e : controller.transcript())
    n += e.what == "note" && std::string(e.bytes.begin(), e.bytes.end()) == "cmd " + command;
  return n;
}

TEST(StandardProgram, AcquiresTwoTubesAlongAPlanFromAVeld200AndAgainAfterTheQuestion) {
  SimControl sim("standard_program_veld");
  ASSERT_TRUE(sim.available() && sim.reset()) << "run by CTest with its simulator";
  SimControl controller("standard_tolvaran_ctl");
  ASSERT_TRUE(controller.available() && controller.reset()) << "run by CTest with the simulated motion controller";
  // The probe's instrument and pusher, in the registry keys the program reads too.
  StoreDeviceAddress(L"VELD-200", sim.address());
  StoreDeviceAddress(L"SpoolRun-200", controller.address());
  TempDir tmp;
  std::wstring project = tmp.file(L"demo");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
  // The plan, written here and copied into the program's project.
  CreateDirectoryW(L"plans", nullptr);
  InspPlan plan;
  plan.addEntry(2, 5, 0);
  plan.addEntry(3, 10, 0);
  plan.lookupTube(2, 5, 0); // the plan starts at its first tube
  ASSERT_TRUE(plan.storePlan(JString(L"plans\\e2e.pln")));
  std::wstring planFile = project + L"\\plans\\e2e.pln";
  CreateDirectoryW((project + L"\\plans").c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(L"plans\\e2e.pln", planFile.c_str(), FALSE));
  TestOptions options;
  options.planFileName = L"plans\\e2e.pln";
  options.autoLocate = false;
  options.minFreeDisk = 1;
  ASSERT_TRUE(options.store(JString((project + L"\\config\\test\\test.opt").c_str()), false));
  StartState state;
  state.screen = 1;
  state.dset[0].cal = 1;
  state.dset[0].file = 0;
  ASSERT_TRUE(state.store(JString((project + L"\\temp\\system_state.cfg").c_str()), false));
  std::vector<std::wstring> filesBefore = CalFiles(project);

  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project));
  ASSERT_TRUE(program.started());
  HWND main = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (main = TopWindow(program.id())) != nullptr; }, 60000)) << "no main window";
  HWND acquire = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (acquire = ControlOf(main, TPC_ACQUIRE)) != nullptr; }, 20000))
      << "no ACQUIRE button on the screen";
  // TESTER CONFIG opens the tester's configuration dialog as a person opens
  // it from the panel, and its OK announces the configuration.
  HWND dialog = PressUntilShown(program.id(), [&] { return ControlOf(main, TPC_TESTER_CONFIG); }, L"VELD-200 1 - ");
  if (!dialog) SaveWindowBmp(main, L"standard_program_unconfigured");
  ASSERT_NE(nullptr, dialog) << "TESTER CONFIG opened no configuration dialog";
  EXPECT_EQ(L"VELD-200 1 - bobbin.cfg", Caption(dialog));
  WaitForPaint(dialog);
  SaveWindowBmp(dialog, L"standard_program_tester_config");
  ASSERT_TRUE(PressOk(dialog)) << "no OK in the dialog";
  bool announced =
      WaitFor([&] { return AnnouncedConfig(project) == L"tester_configs\\VELD-200\\bobbin.cfg"; }, 20000);
  if (!announced) SaveWindowBmp(main, L"standard_program_unconfigured");
  ASSERT_TRUE(announced) << "the tester announced no configuration";
  auto acquireTube = [&](int entry, int count) {
    Post(acquire, 0);
    Sleep(1200);
    Post(acquire, 0);
    bool done = WaitFor([&] { return Done(planFile, entry) == count; }, 20000);
    if (!done) {
      SaveWindowBmp(main, L"standard_program_failed");
      if (HWND box = TopWindow(program.id(), L"Quellaform")) SaveWindowBmp(box, L"standard_program_box");
    }
    return done;
  };
  ASSERT_TRUE(acquireTube(0, 1)) << "first tube not done";
  ASSERT_TRUE(acquireTube(1, 1)) << "second tube not done";
  Sleep(500);
  SaveWindowBmp(main, L"standard_program_acquisition");
  // Back to row 2, column 5 with the number labels, then the question.
  HWND row = ControlOf(main, TPC_ROW), col = ControlOf(main, TPC_COL);
  ASSERT_TRUE(row && col);
  Post(row, 1);
  for (int i = 0; i < 5; ++i) Post(col, 1);
  Sleep(500);
  Post(acquire, 0);
  HWND question = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (question = TopWindow(program.id(), L"Quellaform")) != nullptr; }, 20000))
      << "no question";
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  Sleep(1200);
  Post(acquire, 0);
  EXPECT_TRUE(WaitFor([&] { return Done(planFile, 0) == 2; }, 20000)) << "the tube again: " << Done(planFile, 0);
  EXPECT_EQ(1, Done(planFile, 1));
  std::vector<std::wstring> files = CalFiles(project);
  EXPECT_EQ(filesBefore.size() + 3, files.size());
  int checked = 0;
  for (std::wstring const &f : files) {
    if (std::find(filesBefore.begin(), filesBefore.end(), f) != filesBefore.end()) continue;
    SCOPED_TRACE(Narrow(f));
    FileCheck c = CheckSamples(f);
    EXPECT_GT(c.samples, 0u);
    EXPECT_EQ(8, c.dataChannels); // two coils at four frequencies
    EXPECT_EQ(0, c.wrong);
    ++checked;
  }
  EXPECT_EQ(3, checked);
  int starts = 0;
  for (SimEntry const &e : sim.transcript())
    if (e.what == "in" && e.bytes.size() == 80 && e.bytes[7] == 4 && e.bytes[27] == 1 && e.bytes[31] == 64) ++starts;
  EXPECT_EQ(3, starts) << "a stream for each acquisition, in blocks of 64 samples";
  EXPECT_EQ(3u, Ran(controller, "XQ #PROFILE,1")) << "the pusher pulled each tube";
  EXPECT_GE(Ran(controller, "XQ #STOPALL,2"), 3u) << "and stopped at its end";
  // The review screen on F1: it shows the tube acquired last, the caption too.
  PostMessageW(main, WM_KEYDOWN, VK_F1, 0);
  PostMessageW(main, WM_KEYUP, VK_F1, 0);
  EXPECT_TRUE(WaitFor([&] { return ControlOf(main, TPC_ACQUIRE) == nullptr; }, 20000)) << "still on the acquisition screen";
  EXPECT_TRUE(WaitFor([&] { return Caption(main).find(L"ROW=2  TUB=5") != std::wstring::npos; }, 20000))
      << Narrow(Caption(main));
  SaveWindowBmp(main, L"standard_program_review");
  PostMessageW(main, WM_CLOSE, 0, 0);
  ProgramResult result = program.wait(60000);
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(0u, result.exitCode);
}

namespace {

int const PROBES = 4;
int const CAL_BASE = 80;
char const *const PROBE_SIMULATORS[PROBES] = {"standard_program_veld", "standard_program_veld2",
                                              "standard_program_veld3", "standard_program_veld4"};
// The control ids of the test layout's toggles "CONFIG <n>".
int const TEST_LAYOUT_CONFIG_ID = 7400;

std::wstring ProbeCal(std::wstring const &project, int probe) {
  return project + L"\\ecdata\\0000" + std::to_wstring(CAL_BASE + probe) + L".CAL";
}

std::vector<std::wstring> DataFiles(std::wstring const &folder) {
  std::vector<std::wstring> files;
  for (auto const &name : FolderNames(folder))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, L".DAT") == 0) files.push_back(folder + L"\\" + name);
  return files;
}

long long FileBytes(std::wstring const &path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) return -1;
  return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// A copy of the demo whose first screen is the test layout with four VELD-200
// probes, each data set opening a cal of its own at start, the remote-control
// link listening.
void PrepareFourProbes(std::wstring const &project) {
  ByteWriter screens;
  screens.fileHeader(L"Screen Layout", 3, 0);
  screens.jstring(L"Test Layout").jstring(L"Acquisition");
  // Version 3: colour, views, strips, probes, tester type.
  screens.i32(3).u32(0x00C0FFC0).i32(1).i32(2).i32(PROBES).jstring(L"VELD-200");
  for (int i = 1; i < 16; ++i) screens.jstring(L"").jstring(L"");
  ASSERT_TRUE(screens.saveTo(project + L"\\config\\system\\layouts.scr"));
  StartState state;
  state.screen = 0;
  for (int p = 0; p < PROBES; ++p) {
    ASSERT_TRUE(CreateDirectoryW(ProbeCal(project, p).c_str(), nullptr));
    state.dset[p].cal = CAL_BASE + p;
  }
  ASSERT_TRUE(state.store(JString((project + L"\\temp\\system_state.cfg").c_str()), false));
  SystemOptions system;
  JString systemFile((project + L"\\config\\system\\system.opt").c_str());
  system.load(systemFile, false);
  system.listenOn = true;
  ASSERT_TRUE(system.store(systemFile, false));
  TestOptions options;
  options.minFreeDisk = 1;
  options.tubeMustExist = false;
  ASSERT_TRUE(options.store(JString((project + L"\\config\\test\\test.opt").c_str()), false));
}

// Delivered once the program's link listens (it opens while the main window is made).
bool SendWhenHeard(ControlPacket const &packet, int port) {
  JString address, reply;
  address.set("127.0.0.1:%d", port);
  return WaitFor([&] { return packet.send(address, reply); }, 30000);
}

// The panel's line for the file entered into the probe's cal.
bool Entered(std::vector<std::string> const &lines, int probe, std::wstring const &file) {
  std::string start = "Test panel: probe " + std::to_string(probe + 1) + " entered file 0 of cal " +
                      std::to_string(CAL_BASE + probe) + ": kind 2, tube " + std::to_string(probe + 1) + " 7 0, ";
  std::string name = Narrow(file.substr(file.rfind(L'\\') + 1));
  for (std::string const &l : lines)
    if (l.compare(0, start.size(), start) == 0 && l.size() >= name.size() &&
        l.compare(l.size() - name.size(), name.size(), name) == 0)
      return true;
  return false;
}

} // namespace

TEST(StandardProgram, ClosedWhileFourVeld200sAcquireItEndsAndEveryFileIsWhole) {
  std::vector<std::unique_ptr<SimControl>> sims;
  for (int p = 0; p < PROBES; ++p) {
    sims.emplace_back(new SimControl(PROBE_SIMULATORS[p]));
    ASSERT_TRUE(sims[p]->available() && sims[p]->reset()) << "run by CTest with its simulators";
    StoreDeviceAddress(L"VELD-200", sims[p]->address(), p);
  }
  int port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  TempDir tmp;
  std::wstring project = tmp.file(L"demo");
  ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
  ASSERT_NO_FATAL_FAILURE(PrepareFourProbes(project));
  std::wstring log = tmp.file(L"tolvaran.log");

  StartedProgram program(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(project),
                         {{L"TEMP", tmp.path()}, {L"TMP", tmp.path()}, {L"TOLVARAN_REMOTE_PORT", std::to_wstring(port)}});
  ASSERT_TRUE(program.started());
  HWND main = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (main = TopWindow(program.id())) != nullptr; }, 60000)) << "no main window";
  // Each probe's configuration announced by its driver's dialog, as the operator does it.
  for (int p = 0; p < PROBES; ++p) {
    std::wstring prefix = L"VELD-200 " + std::to_wstring(p + 1) + L" - ";
    HWND dialog = PressUntilShown(program.id(), [&] { return ControlOf(main, TEST_LAYOUT_CONFIG_ID + p); }, prefix);
    ASSERT_NE(nullptr, dialog) << "CONFIG " << p + 1 << " opened no dialog";
    WaitForPaint(dialog);
    ASSERT_TRUE(WaitFor([&] { return ChildWithText(dialog, L"OK") != nullptr; }, 20000)) << "no OK in the dialog";
    if (p == 0) SaveWindowBmp(dialog, L"standard_program_four_config");
    ASSERT_TRUE(PressOk(dialog));
    std::string configured = "Test panel: probe " + std::to_string(p + 1) + " configured";
    ASSERT_TRUE(WaitFor([&] { return !LogLinesWith(log, configured).empty(); }, 20000)) << configured;
  }

  // The station's tubes and start.
  ControlTubeInfoPacket tubes;
  tubes.init();
  for (int p = 0; p < PROBES; ++p) {
    tubes[p].enabled = true;
    tubes[p].row = static_cast<int16_t>(p + 1);
    tubes[p].column = 7;
  }
  ASSERT_TRUE(SendWhenHeard(ControlPacket(tubes), port));
  ControlPacket start(CONTROL_START_STOP);
  start.payload.ints[0] = 1;
  ASSERT_TRUE(SendWhenHeard(start, port));
  // Every probe's file has taken a good part of its stream.
  bool acquiring = WaitFor([&] {
    for (int p = 0; p < PROBES; ++p) {
      std::vector<std::wstring> files = DataFiles(ProbeCal(project, p));
      if (files.size() != 1 || FileBytes(files[0]) < 256 * 1024) return false;
    }
    return true;
  }, 30000);
  SaveWindowBmp(main, L"standard_program_four_acquiring");
  ASSERT_TRUE(acquiring) << "the four probes did not acquire";

  // The close box, while the four acquire.
  auto closed = std::chrono::steady_clock::now();
  PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
  ProgramResult result = program.wait(60000);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
  ASSERT_TRUE(result.ended);
  EXPECT_LT(seconds, 5.0) << "the program ended " << seconds << " s after the close";
  EXPECT_EQ(0u, result.exitCode);

  std::vector<std::string> entered = LogLinesWith(log, "Test panel: ");
  for (int p = 0; p < PROBES; ++p) {
    SCOPED_TRACE(p + 1);
    std::vector<std::wstring> files = DataFiles(ProbeCal(project, p));
    ASSERT_EQ(1u, files.size());
    TolvaranHeader h;
    ASSERT_NO_THROW(h.read(JString(files[0].c_str()))) << "the header reads back";
    EXPECT_EQ(static_cast<long long>(h.data_offset) + static_cast<long long>(h.num_sample) * h.bytes_per_sample,
              FileBytes(files[0]))
        << "the header counts the samples the file holds";
    FileCheck c = CheckSamples(files[0]);
    EXPECT_GT(c.samples, 0u);
    EXPECT_EQ(0, c.wrong) << "samples as the instrument sent them";
    EXPECT_TRUE(Entered(entered, p, files[0])) << testing::PrintToString(entered);
  }
}
