// Fuzz drivers of what the VELD-100 driver reads: what the instrument sends
// (the acknowledgement, the stream of headers and blocks, the 118-byte
// read-back), given to the driver's own exchanges over the bytes of each
// input, and the ".cfg" and "veld-100.opt" readers.
#include "../../testing/testerhost.h"
#include <veld100/veld100options.h>
#include <veld100/veld100tester.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/veld100bytes.h>
#include <testsupport/windowtest.h>
#include <cstring>

namespace fx = veld100bytes;

static TestApplication app("VELD-100 Fuzz Test");

namespace {

// The bytes of an input, read as the instrument's side of a connection.
class InputLink : public Veld100Link {
public:
  explicit InputLink(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  void write(void const *, int) override {}
  void read(void *buffer, int length) override {
    if (length < 0 || bytes.size() - at < static_cast<size_t>(length)) throw failure("recv");
    std::memcpy(buffer, bytes.data() + at, static_cast<size_t>(length));
    at += static_cast<size_t>(length);
  }
  JSocketException failure(char const *text) override { return JSocketException(closed, "%s", text); }

private:
  std::vector<uint8_t> bytes;
  size_t at = 0;
  JSocket closed;
};

// A tester whose read loop the test runs on its own thread.
class FuzzTester : public Veld100Tester {
public:
  using Veld100Tester::Veld100Tester;
  void setOn(bool on) { is_on = on; }
};

fx::Cfg Seeded() {
  fx::Cfg c;
  c.sample_rate = 500;
  c.chan_count = 2;
  c.slots[0].drive[0].freq = 10000;
  c.slots[0].coils[0] = c.slots[0].coils[1] = 1;
  c.slots[1].coils[30] = 1;
  return c;
}

} // namespace

TEST(Veld100Fuzz, MutatedStreamsEndTheExchangeWithAnErrorOrTheirLastBlock) {
  RegisterToolkitClasses();
  TesterHost host;
  FuzzTester tester(nullptr, 0, &host);
  host.tester = &tester;
  tester.address = "0.0.0.0"; // the real read loop of the preparation fails at once
  tester.config.slots[0].drive[0].freq = 1000;
  tester.config.slots[0].coil_on[0] = 1;
  tester.fillHeader();
  int const blockBytes = tester.blockBytes();
  ASSERT_EQ(4 * TESTER_BLOCK_SCANS, blockBytes);

  ByteWriter stream;
  stream.bytes(fx::Header(6, 0x56454C44, 0x00000100, 0x31303041, 0x0000A55A));
  for (int i = 0; i < 3; ++i) {
    if (i == 1) stream.bytes(fx::Header(5));
    stream.bytes(fx::Header(1)).bytes(std::vector<uint8_t>(static_cast<size_t>(blockBytes), static_cast<uint8_t>(i)));
  }
  FuzzSteps steps;
  steps.prepare = [&] {
    tester.turnOn(true, 1); // a buffer laid out by the header
    tester.turnOn(false, 0);
  };
  steps.read = [&](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    size_t size = bytes.size();
    InputLink link(std::move(bytes));
    try {
      tester.sendConfigOn(link);
    } catch (JSocketException &) {
      return false;
    }
    tester.setOn(true);
    try {
      tester.streamOn(link, blockBytes);
    } catch (JSocketException &) {
    }
    tester.setOn(false);
    return size >= 20;
  };
  steps.release = [&] {
    PumpPending();
    host.failures.clear();
    host.errors.clear();
    host.data.clear();
  };
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("acknowledged stream", stream)};
  FuzzTally tally = RunFuzzDriver(seeds, 500, 3801, FuzzBounds(), steps);
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 0);
}

TEST(Veld100Fuzz, MutatedReadBacksAreComparedOrRefused) {
  Veld100Config c;
  c.slots[2].drive[0].freq = 4000;
  c.slots[2].coil_on[5] = 1;
  Veld100Block sent = c.buildBlock(true);
  ByteWriter block;
  block.bytes(std::vector<uint8_t>(sent.bytes, sent.bytes + sizeof sent.bytes));
  auto reader = [&](std::wstring const &path) {
    InputLink link(ReadFileBytes(path));
    Veld100Block read;
    try {
      link.read(read.bytes, static_cast<int>(sizeof read.bytes));
    } catch (JSocketException &) {
      return false;
    }
    return CompareReadBack(read, sent);
  };
  // A block that differs writes its 105 lines of comparison to the log, whatever the input.
  FuzzBounds bounds;
  bounds.slack = 64 * 1024;
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("read-back", block)}, 300, 3802, bounds, reader);
  EXPECT_GT(tally.refused, 0);
}

TEST(Veld100Fuzz, MutatedConfigFilesAreReadWholeOrRefused) {
  BoxRecorder boxes;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("version 2", fx::CfgFile(Seeded())),
                                 MakeFuzzSeed("version 1", fx::CfgFile(Seeded(), 1))};
  FuzzTally tally = RunObjectFuzzDriver<Veld100Config>(seeds, 600, 3803, FuzzBounds(),
                                                       [](Veld100Config &c, std::wstring const &path) {
                                                         c.name = path.c_str();
                                                         return c.load();
                                                       });
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 2);
}

TEST(Veld100Fuzz, MutatedOptionFilesAreReadOrRefused) {
  BoxRecorder boxes;
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("version 3", fx::OptFile(true, {L"tester_configs\\VELD-100\\a.cfg", L"", L"b", L"c"})),
      MakeFuzzSeed("version 1", fx::OptFile(false, {L"w", L"x", L"y", L"z"}, 1))};
  FuzzTally tally = RunObjectFuzzDriver<Veld100Options>(
      seeds, 400, 3804, FuzzBounds(),
      [](Veld100Options &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
}
