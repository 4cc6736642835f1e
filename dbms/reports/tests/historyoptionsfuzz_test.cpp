// Fuzz driver of "history.opt": every mutated copy loads or is refused with
// the toolkit's box, without a crash, a hang or memory beyond its size.
#include "../../options/tests/optionfuzz.h"
#include <dbms/historyoptions.h>
#include <gtest/gtest.h>
#include <testsupport/repairhistorybytes.h>

TEST(Fuzz, HistoryOptionFiles) {
  ByteWriter seed = repairhistorybytes::HistoryOptionsFile(
      L"history\\tolvaran\\fall.hst", 1, {{L"2022 FALL", true}, {L"2024 SPRING", false}, {L"2019", true}},
      {{L"", 3}, {L"DNT", 12, 0.5, 20, false}, {L"PCT", 40, 1.25, -1, true}});
  FuzzTally tally = optionfuzz::Drive<DBMSHistoryOptions>("history options", seed, 4401);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
