// Fuzz drivers of what the first-generation pusher's driver reads: the
// pusher's 16-byte answers (an acknowledgement, or the registers read) and
// "spoolrun.opt".
#include <spoolrun/spoolrunpusher.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/pusherbytes.h>

namespace {

// Feeds mutated seed files to the two readers and counts what they take and refuse. The first test
// parses 16-byte packets through a reader of its own, the second loads whole option files into
// PusherOptions. The fixed third argument of each driver call differs between the tests, and both
// demand some refusals, so a reader that accepts everything fails.
TEST(SpoolRun100Fuzz, AnswersAreAcknowledgementsOrNot) {
  auto reader = [](std::wstring const &path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.size() < registerwire::PACKET_SIZE) return false; // a short answer never completes a read
    registerwire::Packet p = registerwire::Packet::fromBytes(bytes.data());
    uint8_t again[registerwire::PACKET_SIZE];
    p.toBytes(again);
    // Parsing and writing back must reproduce the 16 bytes even for commands that are no
    // acknowledgement, so a field dropped or reordered shows here.
    EXPECT_TRUE(std::equal(again, again + registerwire::PACKET_SIZE, bytes.begin()));
    return IsAcknowledgement(bytes.data());
  };
  pusherbytes::Registers r;
  r.values[0] = 0xBFFF;
  r.values[3] = 0x1234;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("acknowledgement", pusherbytes::Packet(pusherbytes::ACK, 1, r)),
                                 MakeFuzzSeed("read", pusherbytes::Packet(pusherbytes::READ, 8, r))};
  seeds[1].bytes[3] = pusherbytes::ACK; // both seeds acknowledge
  FuzzTally tally = RunFuzzDriver(seeds, 800, 37101, FuzzBounds(), reader);
  // With two seeds, a count above 2 cannot come from one acceptance of each.
  EXPECT_GT(tally.taken, 2);
  EXPECT_GT(tally.refused, 0);
}

TEST(SpoolRun100Fuzz, OptionFilesAreReadOrRefused) {
  BoxRecorder boxes;
  pusherbytes::SpoolRunOptions o;
  o.probes[2].mode = 0;
  o.probes[2].maxSpeed = 12.5;
  // The optional arguments vary the layout, so mutations start from three different files.
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("version 2", pusherbytes::SpoolRunFile(o)),
                                 MakeFuzzSeed("old records", pusherbytes::SpoolRunFile(o, 2, 1)),
                                 MakeFuzzSeed("version 1", pusherbytes::SpoolRunFile(o, 1, 1))};
  FuzzTally tally = RunObjectFuzzDriver<PusherOptions>(
      seeds, 600, 37102, FuzzBounds(),
      [](PusherOptions &p, std::wstring const &path) { return p.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.refused, 0);
}

} // namespace
