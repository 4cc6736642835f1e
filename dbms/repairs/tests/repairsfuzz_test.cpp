// Fuzz driver of "repairs.opt": every mutated copy loads or is refused with
// the toolkit's box, without a crash, a hang or memory beyond its size.
#include <dbms/repairentry.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/repairhistorybytes.h>

TEST(Fuzz, RepairOptionFiles) {
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path ready.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
    RepairOptions o;
    o.load(tmp.jfile(L"bad.opt"), false);
  }
  ByteWriter seed = repairhistorybytes::RepairOptionsFile(VIEW_SCHEDULED, L"2024 SPRING", L"Tube End Sleeve");
  FuzzTally tally = RunObjectFuzzDriver<RepairOptions>(
      {MakeFuzzSeed("repair options", seed)}, 300, 4402, FuzzBounds(),
      [](RepairOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
