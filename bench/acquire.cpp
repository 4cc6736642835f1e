// Acquisition at full speed: four simulated probes at their top rate for a
// minute (or the seconds given as the first argument), every block drained
// by the acquisition panel into its data set and its data file. Prints the
// blocks each tester produced, the blocks written, those lost for want of
// room (must be 0) and those still in a tester's buffer when it stopped, and
// the share of one core the user-interface thread used; beside them, as the
// yardstick of this machine and run, the time a plain write of the same
// bytes in blocks of the same size takes.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_acquire.exe [seconds]
#include <basislib/acqpanel.h>
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/testoptions.h>
#include <simtester/simtester.h>
#include <tavik/jarglist.h>
#include <tavik/jfolder.h>
#include <tavik/jmainwin.h>
#include <tavik/jmemory.h>
#include <testsupport/windowtest.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

static TestApplication app("Acquisition Benchmark");

namespace {

int const NUM_PROBES = 4;
int const CAL_BASE = 90;

class BenchPanel : public AcqPanel {
public:
  BenchPanel(JWindow *parent, JArgList *args) {
    num_probes = NUM_PROBES;
    init(parent, args);
  }
};

class BenchMain : public JMainWin {
public:
  BenchMain() : JMainWin(L"Acquisition Benchmark") {}
};

double ThreadSeconds() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME const &t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// The yardstick: the same number of bytes written in blocks of the same size.
double PlainWrite(JString const &path, long long blocks, int blockBytes) {
  std::vector<unsigned char> block(static_cast<size_t>(blockBytes), 0x5A);
  double t0 = get_time();
  FILE *f = _wfopen(path, L"wb");
  if (!f) return 0;
  setvbuf(f, nullptr, _IONBF, 0);
  for (long long i = 0; i < blocks; ++i) fwrite(block.data(), 1, block.size(), f);
  fclose(f);
  double t = get_time() - t0;
  DeleteFileW(path);
  return t;
}

void RemoveCal(DataSet &ds) {
  JArray<JFileInfo> found;
  FindFiles(ds.cal.dir_name, JString("*"), found, 0);
  for (int i = 0; i < found.getCount(); ++i) DeleteFileW(found[i].path);
  RemoveDirectoryW(ds.cal.dir_name);
}

} // namespace

int main(int argc, char **argv) {
  // The project comes first on the command line; the seconds, when given, last.
  int seconds = argc > 2 ? std::atoi(argv[argc - 1]) : 60;
  if (seconds <= 0) seconds = 60;
  RegisterToolkitClasses();
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSet::init();
  TesterType::LoadDLL();
  PusherType::LoadDLL();
  auto command = simtester::Command();
  auto count = simtester::Count();
  if (!command || !count) {
    std::printf("The simulated tester is not in the run tree.\n");
    return 1;
  }
  for (int p = 0; p < NUM_PROBES; ++p) command(p, "rate", simtester::MAX_RATE);

  JArgList list = WindowArgs(30, 30, 420, 160, true);
  BenchMain *main = new BenchMain;
  main->init(nullptr, &list);
  app.setMainWindow(main);
  JArgList args;
  args.add(WA_TESTER_TYPE, L"SIMULATED");
  BenchPanel *panel = new BenchPanel(main->mainForm(), &args);
  main->mainForm()->attachForm(panel, SIDE_LEFT, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM);
  main->configureAll(false);
  main->show(true);
  PumpUntil([&] {
    for (int p = 0; p < NUM_PROBES; ++p)
      if (!panel->config_set[p]) return false;
    return true;
  });
  TestOpt.tubeMustExist = false;
  TestOpt.minFreeDisk = 0;
  TestOpt.maxCalSize = 0;
  TestOpt.refreshInterval = 0;
  for (int p = 0; p < NUM_PROBES; ++p) {
    TolvaranHeader h;
    h.cal_num = static_cast<uint32_t>(CAL_BASE + p);
    h.leg = 1;
    Dset[p]->cal.create(Dset[p]->data_dir, h);
  }

  double cpu0 = ThreadSeconds(), wall0 = get_time();
  panel->startAcquire(false, JString("benchmark"), TestOpt.acquireDuring);
  DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, static_cast<unsigned>(seconds) * 1000 + 5000);
  panel->stopAcquire();
  double cpu = ThreadSeconds() - cpu0, wall = get_time() - wall0;

  std::printf("four simulated probes at %d samples/s for %d s; blocks of %d samples of %d bytes\n",
              simtester::MAX_RATE, seconds, TESTER_BLOCK_SCANS, simtester::BYTES_PER_SAMPLE);
  std::printf("probe   produced    written   lost  left at stop\n");
  long long produced = 0, written = 0, lost = 0;
  bool ok = true;
  for (int p = 0; p < NUM_PROBES; ++p) {
    long long made = count(p, "produced");
    long long put = panel->fileSamples(p) / TESTER_BLOCK_SCANS;
    long long dropped = panel->tester[p] ? panel->tester[p]->lostBlocks() : 0;
    std::printf("%5d %10lld %10lld %6lld %13lld\n", p + 1, made, put, dropped, made - put - dropped);
    produced += made, written += put, lost += dropped;
    ok = ok && dropped == 0;
  }
  int blockBytes = TESTER_BLOCK_SCANS * simtester::BYTES_PER_SAMPLE;
  double plain = PlainWrite(GetTempDir() + JString(L"bench_acquire.tmp"), written, blockBytes);
  double mb = written * static_cast<double>(blockBytes) / 1048576.0;
  std::printf("all    %10lld %10lld %6lld  (lost must be 0)\n", produced, written, lost);
  std::printf("user-interface thread: %.2f s of CPU in %.2f s: %.1f %% of one core\n", cpu, wall, 100 * cpu / wall);
  std::printf("plain write of the same %.1f MB in the same blocks: %.3f s (%.1f %% of the run's time)\n", mb, plain,
              100 * plain / wall);

  for (int p = 0; p < NUM_PROBES; ++p) RemoveCal(*Dset[p]);
  app.setMainWindow(nullptr);
  delete main;
  DataSet::freeAll();
  return ok ? 0 : 1;
}
