// Fuzz driver of "history.opt": every mutated copy loads or is refused with
// the toolkit's box, without a crash, a hang or memory beyond its size.
#include <dbms/historyoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/repairhistorybytes.h>

TEST(Fuzz, HistoryOptionFiles) {
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path ready.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
    DBMSHistoryOptions o;
    o.load(tmp.jfile(L"bad.opt"), false);
  }
  ByteWriter seed = repairhistorybytes::HistoryOptionsFile(
      L"history\\tolvaran\\fall.hst", 1, {{L"2022 FALL", true}, {L"2024 SPRING", false}, {L"2019", true}},
      {{L"", 3}, {L"DNT", 12, 0.5, 20, false}, {L"PCT", 40, 1.25, -1, true}});
  FuzzTally tally = RunObjectFuzzDriver<DBMSHistoryOptions>(
      {MakeFuzzSeed("history options", seed)}, 300, 4401, FuzzBounds(),
      [](DBMSHistoryOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
