// Fuzz drivers of what the 18-series driver reads: what the bus layer hands
// it (the interface units and their records, the bus status, the clear
// count and the blocks), given to the interface list and the read loop as
// the layer's fixed answers, and the ".cfg" and "kalt18.opt" readers.
#include "../../testing/testerhost.h"
#include <kalt18/kalt18options.h>
#include <kalt18/kalt18tester.h>
#include <gpib/gpibsim.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/kalt18bytes.h>
#include <testsupport/windowtest.h>
#include <cstring>

namespace fx = kalt18bytes;

static TestApplication app("KALT-18 Fuzz Test");

namespace {

// A tester whose read loop the test runs on its own thread.
class FuzzTester : public Kalt18Tester {
public:
  using Kalt18Tester::Kalt18Tester;
  void setOn(bool on) { is_on = on; }
};

ByteWriter UnitRecord(int unit, std::string const &name, std::string const &text, int value) {
  ByteWriter w;
  w.i32(unit).text8(name, 32).text8(text, 44).i32(value);
  return w.padTo(128);
}

} // namespace

TEST(Kalt18Fuzz, MutatedBusAnswersAreListedAndReadOrEndTheLoop) {
  RegisterToolkitClasses();
  TesterHost host;
  FuzzTester tester(nullptr, 0, &host);
  host.tester = &tester;
  tester.fillHeader(Kalt18Config()); // eight channels, a clear count of 8
  int const blockBytes = tester.blockBytes();

  ByteWriter answers;
  answers.i32(21).count(2, 64);
  answers.bytes(UnitRecord(7, "gpib0", "GPIB interface", 7).get());
  answers.bytes(UnitRecord(8, std::string(32, 'N'), std::string(44, 'T'), 8).get()); // fields without a NUL
  answers.bytes(std::vector<uint8_t>(8, 0)); // the clear count
  for (int b = 0; b < 2; ++b) answers.bytes(std::vector<uint8_t>(static_cast<size_t>(blockBytes), static_cast<uint8_t>(b)));

  FuzzSteps steps;
  steps.prepare = [&] {
    GpibSimScript("reset");
    tester.board = GpibBoard(); // the real read loop of the preparation fails at its opening
    tester.turnOn(true, 1);
    tester.turnOn(false, 0);
  };
  steps.read = [&](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    GpibSimAnswers(bytes.data(), static_cast<int>(bytes.size()));
    JArray<GpibBoard> boards;
    EXPECT_TRUE(ListGpibBoards(boards));
    for (int i = 0; i < boards.getCount(); ++i) {
      EXPECT_LE(boards[i].name.length(), 32);
      EXPECT_LE(boards[i].text.length(), 44);
    }
    tester.board.name = "any";
    int blocksBefore = host.blocks;
    tester.setOn(true);
    tester.readLoop();
    tester.setOn(false);
    return boards.getCount() > 1 && host.blocks >= blocksBefore;
  };
  steps.release = [&] {
    PumpPending();
    host.errors.clear();
    host.data.clear();
  };
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("two units and two blocks", answers)};
  FuzzTally tally = RunFuzzDriver(seeds, 500, 3811, FuzzBounds(), steps);
  EXPECT_GT(tally.taken, 0);
  GpibSimScript("reset");
}

TEST(Kalt18Fuzz, MutatedConfigFilesAreReadWholeOrRefused) {
  BoxRecorder boxes;
  fx::Cfg c;
  c.freqs[1] = {250, 0x30};
  c.drivers[3] = {1, 2, 5};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("version 2", fx::CfgFile(c)), MakeFuzzSeed("version 1", fx::CfgFile(c, 1))};
  FuzzTally tally = RunObjectFuzzDriver<Kalt18Config>(
      seeds, 600, 3812, FuzzBounds(),
      [](Kalt18Config &k, std::wstring const &path) { return k.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 2);
}

TEST(Kalt18Fuzz, MutatedOptionFilesAreReadOrRefused) {
  BoxRecorder boxes;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("options", fx::OptFile({L"tester_configs\\kalt18\\a.cfg", L"", L"b", L"c"}))};
  FuzzTally tally = RunObjectFuzzDriver<Kalt18Options>(
      seeds, 400, 3813, FuzzBounds(),
      [](Kalt18Options &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
}
