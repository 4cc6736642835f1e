// Fuzz drivers of the foreign linkers' readers: mutated copies of every
// fixture (bit flips, cuts, count fields at 0, -1 and above their limits)
// given to the format's header and message readers. Each must end without a
// crash or a hang, and without asking for memory beyond the file's size.
#include "foreignbytes.h"
#include "foreigntest.h"
#include "namefuzz.h"
#include <basislib/miz27datalinker.h>
#include <basislib/newanserdatalinker.h>
#include <basislib/paramlinkers.h>
#include <testsupport/fuzz.h>

using namespace foreigntest;

namespace {

// Header drivers get the full 300 runs, or 150 where a test divides by 2. Message drivers get a
// quarter, 75.
int const RUNS = 300;

// The header reader over the data set's preset; refusals are TavikExceptions.
FuzzReader HeaderReader(wchar_t const *linker) {
  // The lambda keeps only the pointer and looks the linker up again on each call, so the name must
  // outlive the reader; the callers pass string literals. Reaching the return means readHeader
  // threw nothing, which makes the copy count as taken.
  return [linker](std::wstring const &path) {
    ReadHeaderOf(Linker(linker), path);
    return true;
  };
}

// A message reader that shows its failures in a box: any text is taken.
FuzzReader MessageReader(wchar_t const *linker) {
  // The text is dropped and the result is true even after a failed read. The callers therefore
  // ignore the tally, and they need a BoxRecorder in place first, since a failure shows a box.
  return [linker](std::wstring const &path) {
    Linker(linker).readMessage(JString(path.c_str()));
    return true;
  };
}

// Mutation must leave some copies readable and break others. If every copy were refused, the code
// behind the first checks would go untested; if every copy were taken, the checks themselves
// would.
void ExpectBothWays(FuzzTally const &tally) {
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

} // namespace

TEST(ForeignFuzz, Miz43) {
  foreignbytes::Miz43Header h;
  h.numChan = 3;
  // Three channels at 4 bytes each make 12, so the 120 data bytes are ten whole records.
  h.bytesPerSample = 12;
  h.chans = {{1004, 10, 45}, {503, 3, 90}, {99, 1, 0}};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("header", foreignbytes::Miz43File(h, std::vector<uint8_t>(120)))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1801, FuzzBounds(), HeaderReader(L"Miz43")));
  BoxRecorder boxes;
  RunFuzzDriver({MakeFuzzSeed("message", foreignbytes::ScreenLinesFile(2040, {"A", "B"}))}, RUNS / 4, 1802,
                FuzzBounds(), MessageReader(L"Miz43"));
}

TEST(ForeignFuzz, Miz27) {
  foreignbytes::Miz27Header h;
  h.numChan = 2;
  h.bytesPerSample = 8;
  // The codes stand for 1,000,000 and 5,000,000 Hz; see the frequency test of the Miz27 linker.
  h.freqCodes = {1004, 505};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("header", foreignbytes::Miz27File(h, std::vector<uint8_t>(80)))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1803, FuzzBounds(), HeaderReader(L"Miz27")));
  BoxRecorder boxes;
  // Miz27 message lines are 79 characters wide, hence the third argument.
  RunFuzzDriver({MakeFuzzSeed("message", foreignbytes::ScreenLinesFile(1024, {"A", "B"}, 79))}, RUNS / 4, 1804,
                FuzzBounds(), MessageReader(L"Miz27"));
}

TEST(ForeignFuzz, Vortex) {
  foreignbytes::VortexHeader h;
  // The counts are fields of their own, so they are set by hand to the lengths of the lists below
  // them.
  h.numStd = 2;
  h.stds = {{L"CAL STD", L"S1"}, {L"REF STD", L"S2"}};
  h.operName = L"J SMITH";
  h.numChan = 2;
  h.chans = {{100, 0, 30, 1, 0}, {300, 70000, 5, 2, 1}};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("header", foreignbytes::VortexFile(h, std::vector<uint8_t>(80)))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1805, FuzzBounds(), HeaderReader(L"Vortex Link")));
}

TEST(ForeignFuzz, RDTech) {
  foreignbytes::RDTechFile f;
  f.samples.resize(24);
  BoxRecorder boxes;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("container", foreignbytes::RDTechBytes(f))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1806, FuzzBounds(), HeaderReader(L"RDTech")));
}

// The parameters come from the user; the files' own bytes are what Mad4D reads.
TEST(ForeignFuzz, Mad4D) {
  // The parameters are given to the linker that HeaderReader later finds under the same name, so
  // accept must come before the driver. The cast is unchecked and relies on that name belonging to
  // a Mad4DDataLinker.
  auto &mad4d = static_cast<Mad4DDataLinker &>(Linker(L"Mad4D"));
  Mad4DParams p;
  p.sample_rate = 1000;
  for (int &f : p.freq) f = 100;
  mad4d.accept(p);
  ByteWriter w;
  // The two 16-bit values end at byte 196, padding fills up to 200, and 64 data bytes follow, so
  // the seed is 264 bytes long.
  w.padTo(192).i16(12).i16(34).padTo(200).bytes(std::vector<uint8_t>(64));
  ExpectBothWays(RunFuzzDriver({MakeFuzzSeed("file", w)}, RUNS / 2, 1807, FuzzBounds(), HeaderReader(L"Mad4D")));
}

TEST(ForeignFuzz, DDA4Family) {
  using namespace foreignbytes;
  DDA4Fields f;
  // Copied before its channels are replaced, so v differs from f in the channel list alone. It is
  // used for Vortanet.
  DDA4Fields v = f;
  v.chans = {{0, 100, 0, 45, 0, 0.01}, {0, 300, 0, 90, 0, 0.5}, {0, 300, 0, 0, 0, 0}};
  std::vector<uint8_t> samples(48);
  // Each member owns its block because the layouts differ; Miz40 and Vortanet share layout B and
  // differ in its second argument.
  struct Member {
    wchar_t const *name;
    ByteWriter block;
  } members[] = {{L"Anser", DDA4LayoutA(f)},
                 {L"Miz40", DDA4LayoutB(f, MIZ40)},
                 {L"Vortanet", DDA4LayoutB(v, VORTANET)},
                 {L"DCR", DDA4LayoutC(f)}};
  // Counts up once per member, 1810 to 1813, and leaves 1814 for the message driver below.
  uint64_t seed = 1810;
  // Taken by reference, since the samples are appended to the member's own block before it becomes
  // a seed.
  for (auto &m : members) {
    m.block.bytes(samples);
    ExpectBothWays(RunFuzzDriver({MakeFuzzSeed("header", m.block)}, RUNS / 2, seed++, FuzzBounds(), HeaderReader(m.name)));
  }
  BoxRecorder boxes;
  RunFuzzDriver({MakeFuzzSeed("message", ScreenCells(1024, {"A", "B"}))}, RUNS / 4, seed, FuzzBounds(),
                MessageReader(L"Anser"));
}

TEST(ForeignFuzz, NewAnser) {
  using namespace foreignbytes;
  // The old form keeps the fixture's defaults; the fresh one changes the version and the header
  // size together.
  NewAnserFields old, fresh;
  fresh.version = 0x10875;
  fresh.headerSize = 41280;
  // Both forms go through one driver, so the tally covers them jointly and does not show that each
  // was taken.
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("old", NewAnserBytes(old, std::vector<uint8_t>(40))),
                                 MakeFuzzSeed("new", NewAnserBytes(fresh, std::vector<uint8_t>(40)))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1820, FuzzBounds(), HeaderReader(L"New Anser")));
  BoxRecorder boxes;
  RunFuzzDriver({MakeFuzzSeed("message", ScreenCells(1024, {"A"}))}, RUNS / 4, 1821, FuzzBounds(),
                MessageReader(L"New Anser"));
}

// The cal's site data: the "summary.kaf" text and the "TAPE.INDEX" screen.
TEST(ForeignFuzz, NewAnserSiteData) {
  using namespace foreignbytes;
  std::string kaf = "; a comment\nOUTAGE 3 DATE 03/15/2005\nOPER 15 ID SMITH/II\nSTD 18 SN CS-1\n"
                    "STD 20 SN RS-2\nROBOT 24 TYPE ARM-7\nPROBE 30 MODEL N/A\n";
  // A linker local to the test, so whatever the two readers store does not reach the shared one.
  // Both drivers use it, and each run starts from the state the run before left.
  NewAnserDataLinker linker;
  BoxRecorder boxes;
  RunFuzzDriver({FuzzSeed{"kaf", std::vector<uint8_t>(kaf.begin(), kaf.end())}}, RUNS, 1822, FuzzBounds(),
                [&](std::wstring const &path) {
                  linker.readSummary(JString(path.c_str()));
                  return true;
                });
  // A full screen of blanks, 24 rows of 80. Each replace below puts in as many characters as it
  // takes out, which keeps the rows at 80 and later columns in place.
  std::vector<std::string> rows(24, std::string(80, ' '));
  rows[2].replace(16, 10, "03/15/2005");
  rows[6].replace(9, 6, "DOE JQ");
  rows[7].replace(9, 5, "CAL_1");
  rows[12].replace(9, 2, "72");
  RunFuzzDriver({MakeFuzzSeed("index", ScreenCells(1024, rows))}, RUNS, 1823, FuzzBounds(),
                [&](std::wstring const &path) {
                  linker.readTapeIndex(JString(path.c_str()));
                  return true;
                });
}

TEST(ForeignFuzz, Miz30) {
  foreignbytes::Miz30Header h;
  h.numChan = 2;
  h.bytesPerSample = 8;
  h.chans = {{400, 0.01, 45, 1}, {100, 3.0, 90, 2}};
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("header", foreignbytes::Miz30File(h, std::vector<uint8_t>(64)))};
  ExpectBothWays(RunFuzzDriver(seeds, RUNS, 1830, FuzzBounds(), HeaderReader(L"Miz30")));
  BoxRecorder boxes;
  // The Miz30 reader wants 22 lines; with fewer, even the unchanged seed would end in the failure
  // box.
  RunFuzzDriver({MakeFuzzSeed("message", foreignbytes::ScreenLinesFile(8192, std::vector<std::string>(22, "A")))},
                RUNS / 4, 1831, FuzzBounds(), MessageReader(L"Miz30"));
}

// Folder names the formats read by their patterns.
TEST(ForeignFuzz, CalFolderNames) {
  // Here the bytes being mutated are a folder path, not a file's content in one of the formats.
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("disk", Name(L"c:\\t\\DISK_AB_001X_02HSG1\\REEL.005")),
      MakeFuzzSeed("reel", Name(L"c:\\t\\REEL.005")),
      MakeFuzzSeed("named", Name(L"c:\\data\\XX01HCAL00012")),
      MakeFuzzSeed("digits", Name(L"c:\\data7\\D12")),
  };
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 1840, FuzzBounds(), [](std::wstring const &path) {
    JString name = NameOf(path);
    CalInfo info;
    bool taken = ParseNewAnserCal(name, info);
    // Miz27CalFolder refuses nothing: it falls back to cal 1 when it finds no digits, so any other
    // number counts as taken. "D12" gives 12 and is taken whatever the other parser says. The call
    // stands left of the || so that it runs for every name; on the right it would be skipped once
    // taken is true.
    return Miz27CalFolder(name).cal_num != 1 || taken;
  });
  ExpectBothWays(tally);
}
