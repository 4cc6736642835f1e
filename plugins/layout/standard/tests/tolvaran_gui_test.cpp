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
// screens go to the screens folder.
#include <standard/testpanel.h>
#include <basislib/inspplan.h>
#include <basislib/systemstate.h>
#include <basislib/testoptions.h>
#include <sampleio/tolvaranheader.h>
#include <simclient/simcontrol.h>
#include <tavik/jregistry.h>
#include <veld200sim/samples.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/programwindows.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <algorithm>
#include <cstring>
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
  JRegistry r;
  JString key;
  key.set("%U\\VELD-200 0", CONFIG_SUBKEY);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(sim.address().c_str()));
  key.set("%U\\SpoolRun-200 0", CONFIG_SUBKEY);
  r.createKey(HKEY_CURRENT_USER, key);
  r.storeValue(L"TCP_ADDR", JString(controller.address().c_str()));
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
