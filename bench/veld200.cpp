// The VELD-200 at its top rate: 40000 samples a second of one slot of four
// slices and eight coils in 32-bit mode with every auxiliary channel, from
// simulated instruments through the real driver and acqdevkit, for a minute
// (or the seconds given last on the command line) with one probe and then
// with four. Prints the blocks each instrument sent and the host committed,
// those lost (must be 0), the buffer overflows, how far the instruments fell
// behind their rate, and the share of one core the whole process used; beside
// them, as the yardstick of this machine and run, a plain socket read of the
// same stream for the same time.
// Run it with bench/veld200.sh [seconds], which starts the simulated instruments.
#include <veld200/veld200header.h>
#include <veld200/veld200tester.h>
#include <veld200/virtexmemory.h>
#include <basislib/dataset.h>
#include <sampleio/tolvaranheader.h>
#include <simclient/simcontrol.h>
#include <socket/jsocket.h>
#include <tavik/jmemory.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int const RATE = 40000;
int const MAX_PROBES = 4;
double const FREQS[4] = {100000, 200000, 300000, 400000};

// One slot, four slices, eight coils, 32-bit mode, every auxiliary channel.
Veld200Config TopRateConfig(bool defaults) {
  Veld200Config c;
  c.sample_rate = RATE;
  c.bit32_mode = true;
  c.use_rms_chans = c.use_gain_chans = c.use_encoder_chans = true;
  c.use_index_chan = c.use_flags_chan = c.use_status_chans = c.use_time_chan = true;
  for (int k = 0; k < NUM_VELD_COIL; ++k) c.coils[k].mode = k % 2 ? VELD_COIL_ABS : VELD_COIL_DIF;
  Veld200Slot &slot = c.slots[0];
  for (int e = 0; e < NUM_VELD_ENCODER; ++e) slot.encoder_on[e] = true;
  for (int j = 0; j < NUM_VELD_SLICE; ++j) {
    Veld200Slice &s = slot.slices[j];
    s.freq = FREQS[j];
    s.driver = j < 2 ? 0 : 2;
    s.drive_gain = 0.45;
    for (bool &on : s.coil_on) on = true;
  }
  if (!defaults) {
    slot.delay = 5;
    slot.waves = 1;
    c.dynamic_gain = false;
  }
  c.countChannels();
  return c;
}

double ProcessSeconds() {
  FILETIME created, exited, kernel, user;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto seconds = [](FILETIME const &t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7;
  };
  return seconds(kernel) + seconds(user);
}

// A host that drains every block at each wake-up, as the acquisition panel does.
class Host : public TesterCallbacks {
public:
  Veld200Tester *tester[MAX_PROBES] = {};
  long long committed[MAX_PROBES] = {};
  int overflows[MAX_PROBES] = {};

  Host() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Host::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Veld200BenchHost";
    RegisterClassW(&wc);
    window = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Host() { DestroyWindow(window); }
  void setConfig(int, TolvaranHeader const &) override {}
  HWND getMsgWin() override { return window; }
  void setTesterCalMode(int, bool, double, int) override {}
  void testerErrorHandler(int probe, TesterErrorCode code, JString const &a, JString const &b) override {
    std::printf("probe %d: error %d: %s %s\n", probe + 1, static_cast<int>(code), static_cast<char const *>(a),
                static_cast<char const *>(b));
  }
  void drain(int p) {
    Tester *t = tester[p];
    if (!t) return;
    if (t->hasError()) {
      JString text = t->errorMsg();
      if (text == "Buffer overflow" || t->lostBlocks() > 0) ++overflows[p];
      std::printf("probe %d: %s\n", p + 1, static_cast<char const *>(text));
      t->clearError();
    }
    while (t->hasData()) {
      TestProcData block(t);
      ++committed[p];
    }
  }

private:
  HWND window;
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto *self = reinterpret_cast<Host *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == TESTER_WAKEUP_MSG && self && wp < MAX_PROBES) {
      self->drain(static_cast<int>(wp));
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

void PumpFor(double seconds) {
  double end = get_time() + seconds;
  while (get_time() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

struct SimStats {
  long long blocks = 0;
  double behindMs = 0;
};

SimStats StatsOf(SimControl &sim) {
  SimStats s;
  std::string line = sim.command("stats");
  std::sscanf(line.c_str(), "OK blocks=%lld behind_ms=%lf", &s.blocks, &s.behindMs);
  return s;
}

struct Row {
  char const *what;
  long long sent = 0, committed = 0, lost = 0;
  int overflows = 0;
  double behindMs = 0, cpu = 0, wall = 0;
};

void Print(Row const &r) {
  std::printf("%-26s %10lld %10lld %6lld %9d %12.1f %9.1f %%\n", r.what, r.sent, r.committed, r.lost, r.overflows,
              r.behindMs, r.wall > 0 ? 100 * r.cpu / r.wall : 0.0);
}

// The yardstick: the same stream read by plain socket calls, headers and
// blocks counted, nothing kept.
Row PlainRead(SimControl &sim, Veld200Config config, double seconds) {
  Row r;
  r.what = "plain socket read, 1";
  sim.reset();
  VirtexMemory image;
  image.compute(config, false, true);
  int blockBytes = TESTER_BLOCK_SCANS * image.sampleLayout().bytes_per_sample;
  try {
    JSocket s;
    s.connectHost(sim.address().c_str(), veld200wire::TCP_PORT, 256, 256);
    Veld200Header h(veld200wire::CMD_WRITE_CONFIG);
    h.arg[0] = veld200wire::IMAGE_SIZE;
    h.send(s);
    s.swrite(image.bytes(), veld200wire::IMAGE_SIZE);
    Veld200Header ack;
    ack.receive(s);
    Veld200Header start(veld200wire::CMD_MODE);
    start.arg[2] = 1;
    start.arg[3] = TESTER_BLOCK_SCANS;
    start.send(s);
    std::vector<char> buffer(256 * 1024);
    long long inMessage = 0; // bytes of the current header and block read
    long long messageBytes = veld200wire::HEADER_SIZE + blockBytes;
    double cpu0 = ProcessSeconds(), t0 = get_time();
    while (get_time() - t0 < seconds) {
      int n = recv(s.getSid(), buffer.data(), static_cast<int>(buffer.size()), 0);
      if (n <= 0) break;
      inMessage += n;
      r.committed += inMessage / messageBytes;
      inMessage %= messageBytes;
    }
    r.cpu = ProcessSeconds() - cpu0;
    r.wall = get_time() - t0;
    Veld200Header stop(veld200wire::CMD_MODE);
    stop.send(s);
  } catch (JSocketException &e) {
    std::printf("plain read: %s\n", static_cast<char const *>(e.getErrorText()));
  }
  SimStats st = StatsOf(sim);
  r.sent = st.blocks;
  r.behindMs = st.behindMs;
  return r;
}

Row DriverRun(SimControl *sims, int probes, Veld200Config const &config, double seconds, char const *what) {
  Row r;
  r.what = what;
  Host host;
  for (int p = 0; p < probes; ++p) {
    sims[p].reset();
    auto *t = new Veld200Tester(p, &host);
    t->address = JString(sims[p].address().c_str());
    t->config = config;
    t->applyConfig();
    host.tester[p] = t;
  }
  double cpu0 = ProcessSeconds(), t0 = get_time();
  for (int p = 0; p < probes; ++p) host.tester[p]->turnOn(true, 1);
  PumpFor(seconds);
  for (int p = 0; p < probes; ++p) host.tester[p]->turnOn(false, 0);
  r.cpu = ProcessSeconds() - cpu0;
  r.wall = get_time() - t0;
  for (int p = 0; p < probes; ++p) {
    host.drain(p);
    SimStats st = StatsOf(sims[p]);
    r.sent += st.blocks;
    r.behindMs = st.behindMs > r.behindMs ? st.behindMs : r.behindMs;
    r.committed += host.committed[p];
    r.lost += host.tester[p]->lostBlocks();
    r.overflows += host.overflows[p];
    delete host.tester[p];
  }
  return r;
}

} // namespace

int main(int argc, char **argv) {
  // The project comes first on the command line; the seconds, when given, last.
  double seconds = argc > 2 ? std::atof(argv[argc - 1]) : 60;
  if (seconds <= 0) seconds = 60;
  SimControl sims[MAX_PROBES] = {SimControl("bench_veld0"), SimControl("bench_veld1"), SimControl("bench_veld2"),
                                 SimControl("bench_veld3")};
  for (SimControl &s : sims)
    if (!s.available() || !s.reset()) {
      std::printf("No simulated VELD-200: run bench/veld200.sh, which starts four.\n");
      return 1;
    }
  DataSet::init();

  // The defaults (50 us of delay, dynamic gain) do not fit this rate.
  Veld200Config defaults = TopRateConfig(true), config = TopRateConfig(false);
  VirtexMemory image;
  image.compute(defaults, false, true);
  bool defaultsFit = defaults.validate(nullptr);
  image.compute(config, false, true);
  if (!config.validate(nullptr)) {
    std::printf("The top-rate configuration does not pass its checks: %d of %d us used.\n", config.time_used_us,
                config.period_us);
    return 1;
  }
  int bytes = image.sampleLayout().bytes_per_sample;
  std::printf("%d samples/s of %d data channels in 32-bit mode and every auxiliary channel: %d bytes a sample,\n"
              "blocks of %d samples (%.2f MB/s a probe) for %.0f s; the defaults %s at this rate,\n"
              "the configuration used takes %d of %d us.\n\n",
              RATE, config.num_chan, bytes, TESTER_BLOCK_SCANS, RATE * static_cast<double>(bytes) / 1e6, seconds,
              defaultsFit ? "pass (unexpected)" : "fail the timing checks", config.time_used_us, config.period_us);
  std::printf("%-26s %10s %10s %6s %9s %12s %11s\n", "", "sent", "committed", "lost", "overflows", "behind (ms)",
              "CPU (1 core)");
  Row plain = PlainRead(sims[0], config, seconds);
  Print(plain);
  Row one = DriverRun(sims, 1, config, seconds, "driver and kit, 1 probe");
  Print(one);
  Row four = DriverRun(sims, 4, config, seconds, "driver and kit, 4 probes");
  Print(four);
  std::printf("\n(lost and overflows must be 0; \"sent\" counts the instruments' blocks, \"behind\" the most\n"
              "a block left after its time)\n");
  DataSet::freeAll();
  return one.lost + four.lost == 0 && one.overflows + four.overflows == 0 ? 0 : 1;
}
