// Fuzz driver of the plan editor's option file "plan.opt": every mutated copy
// loads or is refused with the toolkit's box, without a crash, a hang or
// memory beyond its size.
#include "../../options/tests/optionfuzz.h"
#include <dbms/planoptions.h>
#include <gtest/gtest.h>
#include <testsupport/planbytes.h>

TEST(Fuzz, PlanOptionFiles) {
  FuzzTally tally = optionfuzz::Drive<PlanOptions>(
      "plan options", planbytes::PlanOptionFile(true, false, {L"INR", L"RBD", L"DNI"}), 4301);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
