// What the VELD-200 driver's tests share: a host that records what a tester
// tells it, a configuration that passes the timing checks, the simulated
// instrument of the test's fixture with its transcript read as headers and
// payloads, and the samples it streams.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <veld200/veld200tester.h>
#include <veld200/veld200wire.h>
#include <basislib/dataset.h>
#include <sampleio/tolvaranheader.h>
#include <simclient/simcontrol.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/veld200wirebytes.h>
#include <testsupport/windowtest.h>
#include <veld200sim/samples.h>
#include <cstring>
#include <string>
#include <vector>

namespace veld200test {

// Records the tester's calls; the kit's wake-ups are not needed (tests poll).
class Host : public TesterCallbacks {
public:
  struct Failure {
    TesterErrorCode code;
    std::string a, b;
  };
  std::vector<TolvaranHeader> configs;
  std::vector<Failure> failures;

  void setConfig(int, TolvaranHeader const &h) override { configs.push_back(h); }
  HWND getMsgWin() override { return nullptr; }
  void setTesterCalMode(int, bool, double, int) override {}
  void testerErrorHandler(int, TesterErrorCode code, JString const &a, JString const &b) override {
    failures.push_back({code, Narrow(a), Narrow(b)});
  }
};

// Slot 1 samples a differential coil 1 and an absolute coil 2 at 400 and 100
// kHz; with the index, encoder 2 and status channels. Passes the timing
// checks (at 40000 samples a second with one wave).
inline Veld200Config TestConfig(int rate = 2000, int waves = 4) {
  Veld200Config c;
  c.sample_rate = rate;
  c.dynamic_gain = false;
  c.use_index_chan = true;
  c.use_encoder_chans = true;
  c.use_status_chans = true;
  c.coils[0].mode = VELD_COIL_DIF;
  c.coils[1].mode = VELD_COIL_ABS;
  Veld200Slot &s = c.slots[0];
  s.delay = 10;
  s.waves = waves;
  s.encoder_on[1] = true;
  double const freqs[2] = {400000, 100000};
  for (int j = 0; j < 2; ++j) {
    s.slices[j].freq = freqs[j];
    s.slices[j].driver = 0;
    s.slices[j].drive_gain = 0.4;
    s.slices[j].coil_on[0] = s.slices[j].coil_on[1] = true;
  }
  c.countChannels();
  return c;
}

// The simulated instrument of the test's fixture.
class Sim {
public:
  explicit Sim(char const *fixture) : control(fixture) {}
  SimControl control;

  bool ready() { return control.available() && control.reset(); }
  std::string address() const { return control.address(); }
  // What arrived on the command port, in order: 80-byte reads are headers.
  // Commands without an answer may each come on a connection of its own,
  // which the instrument serves side by side: they are put in the order it
  // accepted (and numbered) the connections, the order they went out.
  std::vector<SimEntry> in() {
    std::vector<SimEntry> out;
    for (SimEntry const &e : control.transcript())
      if (e.what == "in" && e.port == veld200wire::TCP_PORT) out.push_back(e);
    std::stable_sort(out.begin(), out.end(), [](SimEntry const &a, SimEntry const &b) {
      return std::atoi(a.peer.c_str() + 1) < std::atoi(b.peer.c_str() + 1);
    });
    return out;
  }
  std::vector<veld200wirebytes::Header> headers() {
    std::vector<veld200wirebytes::Header> out;
    for (SimEntry const &e : in())
      if (e.bytes.size() == 80) out.push_back(veld200wirebytes::Header::From(e.bytes));
    return out;
  }
  // The payloads of the command port that are n bytes long.
  std::vector<std::vector<uint8_t>> payloads(size_t n) {
    std::vector<std::vector<uint8_t>> out;
    for (SimEntry const &e : in())
      if (e.bytes.size() == n) out.push_back(e.bytes);
    return out;
  }
  // The headers once at least n came (commands without an answer arrive
  // after the host has moved on); what came within the bound otherwise.
  std::vector<veld200wirebytes::Header> headers(size_t n) {
    std::vector<veld200wirebytes::Header> h;
    PumpUntil([&] { return (h = headers()).size() >= n; }, 5000);
    return h;
  }
  std::vector<int32_t> commands() {
    std::vector<int32_t> out;
    for (auto const &h : headers()) out.push_back(h.command);
    return out;
  }
};

// A tester of probe 0 pointed at the simulator, with the test configuration.
inline Veld200Tester *MakeTester(Host &host, Sim &sim, Veld200Config const &config = TestConfig()) {
  auto *t = new Veld200Tester(0, &host);
  t->address = JString(sim.address().c_str());
  t->config = config;
  return t;
}

// A test of a tester of probe 0 pointed at the simulated instrument of its
// fixture, with the test configuration and the data sets of the library.
class InstrumentTest : public testing::Test {
protected:
  explicit InstrumentTest(char const *fixture) : fixtureName(fixture), sim(fixture) {}
  std::string fixtureName;
  Sim sim;
  Host host;
  BoxRecorder boxes;
  Veld200Tester *tester = nullptr;

  static void SetUpTestSuite() { DataSet::init(); }
  static void TearDownTestSuite() { DataSet::freeAll(); }
  void SetUp() override {
    ASSERT_TRUE(sim.ready()) << "run by CTest with the fixture " << fixtureName;
    tester = MakeTester(host, sim);
  }
  void TearDown() override { delete tester; }
};

// How many samples of a block differ from what the instrument sends for them
// (the index channel, at offset 0, names the sample).
inline int WrongSamples(uint8_t const *block, int scans, veld200sim::Layout const &l) {
  std::vector<uint8_t> expected(static_cast<size_t>(l.bytes));
  int wrong = 0;
  for (int i = 0; i < scans; ++i) {
    uint8_t const *sample = block + static_cast<size_t>(i) * l.bytes;
    int32_t index;
    std::memcpy(&index, sample + l.index.offset, 4);
    veld200sim::FillSample(l, static_cast<uint64_t>(index), expected.data());
    if (std::memcmp(expected.data(), sample, expected.size()) != 0) ++wrong;
  }
  return wrong;
}

} // namespace veld200test
