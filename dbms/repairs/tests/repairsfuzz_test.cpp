// Fuzz driver of "repairs.opt": every mutated copy loads or is refused with
// the toolkit's box, without a crash, a hang or memory beyond its size.
#include "../../options/tests/optionfuzz.h"
#include <dbms/repairentry.h>
#include <gtest/gtest.h>
#include <testsupport/repairhistorybytes.h>

TEST(Fuzz, RepairOptionFiles) {
  ByteWriter seed = repairhistorybytes::RepairOptionsFile(VIEW_SCHEDULED, L"2024 SPRING", L"Tube End Sleeve");
  FuzzTally tally = optionfuzz::Drive<RepairOptions>("repair options", seed, 4402);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
