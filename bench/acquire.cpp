// Acquisition at full speed: four simulated probes at their top rate for 30
// seconds (or the seconds given after the project), every block drained by
// the acquisition panel into its data set and its data file. Prints the
// blocks each tester produced, the blocks written, those lost for want of
// room (must be 0) and those still in a tester's buffer when it stopped;
// then the share of one core each thread of the process used, and the
// program's own threads together: the user-interface thread (drains, parses,
// mixes, writes the data files) and the testers' reader threads, less the
// simulator's generation of the samples, which runs on the reader threads and
// is measured apart by generating the same samples again. Beside them, as the
// yardstick of this machine and run, a plain write of the same bytes in
// blocks of the same size.
// Run it with scripts/bench acquire (or under Wine on a project, with a display:
// scripts/with-project build/demo build/bench/bench_acquire.exe [seconds]).
#include "benchsupport.h"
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
#include <tlhelp32.h>
#include <cstdio>
#include <cstdlib>
#include <map>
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

double Seconds(FILETIME const &t) {
  return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
}

// CPU seconds (kernel and user) of a thread of this process; -1 when it is gone.
double ThreadCpu(DWORD id) {
  HANDLE h = OpenThread(THREAD_QUERY_INFORMATION, FALSE, id);
  if (!h) return -1;
  FILETIME created, exited, kernel, user;
  double s = GetThreadTimes(h, &created, &exited, &kernel, &user) ? Seconds(kernel) + Seconds(user) : -1;
  CloseHandle(h);
  return s;
}

// CPU seconds of every thread of this process, by thread id.
std::map<DWORD, double> AllThreads() {
  std::map<DWORD, double> cpu;
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snap == INVALID_HANDLE_VALUE) return cpu;
  THREADENTRY32 t;
  t.dwSize = sizeof t;
  for (BOOL more = Thread32First(snap, &t); more; more = Thread32Next(snap, &t))
    if (t.th32OwnerProcessID == GetCurrentProcessId()) {
      double s = ThreadCpu(t.th32ThreadID);
      if (s >= 0) cpu[t.th32ThreadID] = s;
    }
  CloseHandle(snap);
  return cpu;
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

// The CPU seconds the simulator takes to generate `samples` samples, as its
// reader threads do: measured on this thread.
double Generation(long long samples) {
  std::vector<unsigned char> record(simtester::BYTES_PER_SAMPLE);
  DWORD self = GetCurrentThreadId();
  double t0 = ThreadCpu(self), w0 = get_time();
  for (long long s = 0; s < samples; ++s)
    simtester::SimSample(record.data(), static_cast<uint32_t>(s), simtester::MAX_RATE, 0);
  double cpu = ThreadCpu(self) - t0, wall = get_time() - w0;
  // Thread times tick coarsely on some systems: the wall time of a short busy loop is as good.
  return cpu > 0 ? cpu : wall;
}

void RemoveCal(DataSet &ds) {
  JArray<JFileInfo> found;
  FindFiles(ds.cal.dir_name, JString("*"), found, 0);
  for (int i = 0; i < found.getCount(); ++i) DeleteFileW(found[i].path);
  RemoveDirectoryW(ds.cal.dir_name);
}

void Share(char const *what, double cpu, double wall) {
  std::printf("  %-52s %8.2f s  %6.2f %% of one core\n", what, cpu, 100 * cpu / wall);
}

} // namespace

int main(int argc, char **argv) {
  // The project comes first on the command line; the seconds, when given, last.
  int seconds = argc > 2 ? std::atoi(argv[argc - 1]) : 30;
  if (seconds <= 0) seconds = 30;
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

  DWORD ui = GetCurrentThreadId();
  std::map<DWORD, double> before = AllThreads();
  double wall0 = get_time();
  panel->startAcquire(false, JString("benchmark"), TestOpt.acquireDuring);
  DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
  PumpUntil([&] { return static_cast<int>(GetTickCount() - end) >= 0; }, static_cast<unsigned>(seconds) * 1000 + 5000);
  // The reader threads end when the testers stop: their times are taken first.
  std::map<DWORD, double> after = AllThreads();
  DWORD readers[NUM_PROBES];
  for (int p = 0; p < NUM_PROBES; ++p) readers[p] = panel->tester[p] ? panel->tester[p]->readerThreadId() : 0;
  double wall = get_time() - wall0;
  panel->stopAcquire();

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
  std::printf("all    %10lld %10lld %6lld  (lost must be 0)\n", produced, written, lost);

  std::printf("CPU of the threads over the %.2f s of acquisition:\n", wall);
  auto used = [&](DWORD id) { return after.count(id) ? after[id] - (before.count(id) ? before[id] : 0) : 0; };
  double uiCpu = used(ui), readersCpu = 0;
  Share("user interface (drains, parses, mixes, writes files)", uiCpu, wall);
  for (int p = 0; p < NUM_PROBES; ++p) {
    char what[64];
    std::snprintf(what, sizeof what, "reader of probe %d (with the simulator's generation)", p + 1);
    Share(what, used(readers[p]), wall);
    readersCpu += used(readers[p]);
  }
  for (auto const &t : after) {
    bool known = t.first == ui;
    for (DWORD r : readers) known = known || t.first == r;
    if (known || used(t.first) <= 0) continue;
    char what[64];
    std::snprintf(what, sizeof what, "other thread %lu (the system's own)", static_cast<unsigned long>(t.first));
    Share(what, used(t.first), wall);
  }
  double generation = Generation(produced * TESTER_BLOCK_SCANS);
  Share("the simulator's generation of the same samples", generation, wall);
  double own = uiCpu + readersCpu - generation;
  Share("the program's own threads together (target: under 10 %)", own, wall);

  int blockBytes = TESTER_BLOCK_SCANS * simtester::BYTES_PER_SAMPLE;
  double plain = PlainWrite(GetTempDir() + JString(L"bench_acquire.tmp"), written, blockBytes);
  double mb = written * static_cast<double>(blockBytes) / 1048576.0;
  std::printf("yardstick: a plain write of the same %.1f MB in the same blocks: %.3f s (%.1f %% of the run's time)\n",
              mb, plain, 100 * plain / wall);

  for (int p = 0; p < NUM_PROBES; ++p) RemoveCal(*Dset[p]);
  app.setMainWindow(nullptr);
  delete main;
  DataSet::freeAll();
  return ok ? 0 : 1;
}
