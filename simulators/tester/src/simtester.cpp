// The simulated tester: see simtester/simtester.h.
#include <simtester/simtester.h>
#include <acqdevkit/tester.h>
#include <sampleio/tolvaranheader.h>
#include <algorithm>
#include <chrono>
#include <cwchar>
#include <string>
#include <mutex>
#include <thread>

using namespace simtester;

namespace {

int const NUM_PROBES = 4;
int const MIN_WAIT_MS = 4;

// What the exported commands ask of a probe's tester, and what its read loop counts. It belongs to
// the probe, not to a tester, so settings outlast the tester they were made for.
struct Control {
  // Used up by the next block, as is fail.
  int stall_ms = 0;
  int drop_blocks = 0;
  bool fail = false;
  // Read by makeTester alone; a tester already made keeps its rate.
  int rate = DEFAULT_RATE;
  bool announce = true;
  int limit = 0; // blocks delivered after turning on; 0: no limit
  int produced = 0;
  int dropped = 0;
};

// Guards control and newest, which the exported functions and the read loop reach from different
// threads.
std::mutex control_lock;
Control control[NUM_PROBES];

// A probe out of range shares the entry of probe 0. The caller holds control_lock for as long as
// it uses the reference.
Control &ControlOf(int probe) { return control[probe < 0 || probe >= NUM_PROBES ? 0 : probe]; }

ChannelInfo Chan(int num, int type, int offset, unsigned freq, int coil, int mode) {
  ChannelInfo c;
  c.num = static_cast<uint16_t>(num);
  c.type = static_cast<uint16_t>(type);
  c.offset = static_cast<uint16_t>(offset);
  c.size = 4;
  c.freq = freq;
  c.tester_coil = c.probe_coil = static_cast<uint16_t>(coil);
  c.coil_mode = static_cast<uint16_t>(mode);
  return c;
}

// Describes to the host the record that SimSample fills, so offsets, sizes and order must change
// together with it. The list has seven channels in 28 bytes: index, four coils, trigger and
// encoder.
TolvaranHeader SimHeader(JString const &configName, int rate) {
  TolvaranHeader h;
  h.sample_rate = static_cast<uint32_t>(rate);
  h.bytes_per_sample = BYTES_PER_SAMPLE;
  h.config_name = configName;
  h.tester.type = JString(TYPE_NAME);
  h.tester.serial = L"SIM-0001";
  int n = 0;
  h.chan[n++] = Chan(0, CHAN_IDX, IDX_OFFSET, 0, 0, 0);
  unsigned const freq[NUM_DATA_CHAN] = {400000, 400000, 100000, 100000};
  for (int c = 0; c < NUM_DATA_CHAN; ++c) {
    // Coils go 1, 2, 1, 2 and modes differential, absolute, differential, absolute, so each
    // frequency gets one channel of both kinds.
    ChannelInfo info = Chan(n, CHAN_DATA16, DATA_OFFSET + 4 * c, freq[c], c % 2 + 1, c % 2 ? COIL_ABS : COIL_DIF);
    info.index = static_cast<uint16_t>(c);
    h.chan[n++] = info;
  }
  ChannelInfo trigger = Chan(n, CHAN_DATA16, TRIGGER_OFFSET, 0, 5, COIL_TRG);
  trigger.index = NUM_DATA_CHAN;
  h.chan[n] = trigger;
  ++n;
  h.chan[n] = Chan(n, CHAN_ENC, ENCODER_OFFSET, 0, 0, 0);
  ++n;
  h.num_chan = static_cast<uint32_t>(n);
  h.computeChanCounts();
  return h;
}

class SimTester;
SimTester *newest[NUM_PROBES] = {};

// setConfigName turns a name into a rate and a header, and announce passes that header to the
// host. While the tester is on, readLoop waits for each block's due time, applies the pending
// commands and has deliver fill the block and hand it over.
class SimTester : public Tester {
public:
  SimTester(TesterType *type, int probe, TesterCallbacks *cb) : Tester(type, probe, cb) {
    std::lock_guard<std::mutex> hold(control_lock);
    newest[probe] = this;
  }
  ~SimTester() override {
    // Comes before the lock is taken, because readLoop needs the same mutex to get through a pass.
    turnOn(false, 0);
    std::lock_guard<std::mutex> hold(control_lock);
    if (newest[probe] == this) newest[probe] = nullptr;
  }

  void readLoop() override;

  bool configure(JWindow *, JToggleButton *) override {
    announce();
    return true;
  }
  JString getConfigName() override { return config_name; }
  void setConfigName(JString const &name) override {
    config_name = name;
    int rate = 0;
    // "SIM-2500" gives 2500, "SIM-90000" is held to 40000, and a name that does not fit or a rate
    // of 0 gives 1000. The header keeps the name as it was given.
    if (swscanf(static_cast<wchar_t const *>(name), L"SIM-%d", &rate) != 1 || rate <= 0) rate = DEFAULT_RATE;
    if (rate > MAX_RATE) rate = MAX_RATE;
    header = SimHeader(name, rate);
    scan_size = BYTES_PER_SAMPLE;
    bool tell;
    {
      std::lock_guard<std::mutex> hold(control_lock);
      tell = ControlOf(probe).announce;
    }
    if (tell) announce();
  }
  bool turnRpcOn(int rpm) override {
    rpc_speed = rpm;
    return true;
  }

private:
  JString config_name;
  TolvaranHeader header;

  void announce() {
    // The posted function carries its own copy, so a later setConfigName cannot change what it
    // reports.
    TolvaranHeader h = header;
    postToHost([h](TesterCallbacks *cb, int p) { cb->setConfig(p, h); });
  }
  bool waitUntil(std::chrono::steady_clock::time_point due);
  void deliver(uint32_t first, int rate);
};

// Waits as an instrument's blocks come over its link: a few milliseconds at
// a time at least (a shorter wait would only spin the system's tick), and
// the blocks that fell due meanwhile then come at once, as in one packet.
bool SimTester::waitUntil(std::chrono::steady_clock::time_point due) {
  while (is_on) {
    auto now = std::chrono::steady_clock::now();
    if (now >= due) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
    // Sleeps 4 or 5 ms: 12 ms left gives 5, and 1 ms left gives 4, which wakes a little late.
    Sleep(static_cast<DWORD>(std::max<long long>(MIN_WAIT_MS, std::min<long long>(left, 5))));
  }
  return false;
}

void SimTester::deliver(uint32_t first, int rate) {
  TestReadData block(this);
  for (int i = 0; i < block_len; ++i)
    SimSample(block.address() + static_cast<size_t>(i) * BYTES_PER_SAMPLE, first + static_cast<uint32_t>(i), rate,
              rpc_speed);
  dataAvail();
}

// Blocks fall due at the configured rate from the moment the tester turned
// on; a stall delays them, and they then come at once, as from an
// instrument's own buffer.
void SimTester::readLoop() {
  // Rate and limit are read once per run; changes made while the loop runs wait for the next one.
  int rate = static_cast<int>(header.sample_rate);
  int limit;
  {
    std::lock_guard<std::mutex> hold(control_lock);
    limit = ControlOf(probe).limit;
  }
  auto start = std::chrono::steady_clock::now();
  uint32_t next = 0;
  for (long long k = 0; is_on; ++k) {
    if (limit > 0 && k >= limit) {
      // The loop stays alive but silent until the tester is turned off. k counts dropped blocks
      // too, so they use up the limit.
      waitUntil(std::chrono::steady_clock::time_point::max());
      break;
    }
    // Counted from start and not from the block before, so late wake-ups do not add up. With 100
    // samples a block at 1000 a second, block 3 is due at 300 ms.
    auto due = start + std::chrono::microseconds(k * block_len * 1000000LL / rate);
    if (!waitUntil(due)) break;
    int stall, drop;
    bool fail;
    {
      std::lock_guard<std::mutex> hold(control_lock);
      Control &c = ControlOf(probe);
      stall = c.stall_ms;
      // One block a pass: a count of 3 skips three blocks in a row.
      drop = c.drop_blocks > 0 ? 1 : 0;
      fail = c.fail;
      c.stall_ms = 0;
      c.drop_blocks -= drop;
      c.dropped += drop;
      c.fail = false;
    }
    // Goes before stall and drop, whose requests for this pass are already used up.
    if (fail) {
      setError(JString("Could not read tester."));
      break;
    }
    // The lock is free during the wait, so commands still get in. If blocks are due every 100 ms,
    // a stall of 500 at block 3 sends it at 800 ms, with blocks 4 to 8 right behind it.
    if (stall > 0 && !waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(stall))) break;
    if (!drop) {
      deliver(next, rate);
      std::lock_guard<std::mutex> hold(control_lock);
      ++ControlOf(probe).produced;
    }
    // Advances for dropped blocks too, so the loss shows as a gap in the sample index: with blocks
    // of 100, dropping the third makes it jump from 199 to 300.
    next += static_cast<uint32_t>(block_len);
  }
}

class SimTesterType : public TesterType {
public:
  explicit SimTesterType(char const *typeName) : typeName(typeName) {}
  bool doesRpc() override { return true; }
  JString name() override { return JString(typeName); }
  Tester *makeTester(int probe, TesterCallbacks *cb) override {
    Tester *t = new SimTester(this, probe, cb);
    int rate;
    {
      // Released before setConfigName, which locks the same mutex and would otherwise block
      // forever.
      std::lock_guard<std::mutex> hold(control_lock);
      rate = ControlOf(probe).rate;
      ControlOf(probe).produced = ControlOf(probe).dropped = 0;
    }
    JString name;
    name.set("SIM-%d", rate);
    // The rate travels inside the name, so a commanded rate gets the same fallback and ceiling as
    // a name set by hand.
    t->setConfigName(name);
    return t;
  }

private:
  // Kept as a pointer, so the text must live as long as this object.
  char const *typeName;
};

SimTesterType sim_tester_type(TYPE_NAME);

} // namespace

extern "C" __declspec(dllexport) void SimTesterCommand(int probe, char const *command, int value) {
  std::lock_guard<std::mutex> hold(control_lock);
  Control &c = ControlOf(probe);
  std::string what(command);
  if (what == "stall") c.stall_ms = value;
  else if (what == "drop") c.drop_blocks += value;
  else if (what == "fail") c.fail = true;
  else if (what == "rate") c.rate = value;
  else if (what == "config") c.announce = value != 0;
  else if (what == "limit") c.limit = value;
}

extern "C" __declspec(dllexport) int SimTesterCount(int probe, char const *counter) {
  std::lock_guard<std::mutex> hold(control_lock);
  Control &c = ControlOf(probe);
  std::string what(counter);
  return what == "produced" ? c.produced : what == "dropped" ? c.dropped : 0;
}
