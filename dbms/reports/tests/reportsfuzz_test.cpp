// Fuzz driver of "report_import.opt": every mutated copy loads or is refused
// with the toolkit's box, without a crash, a hang or memory beyond its size.
#include "../../options/tests/optionfuzz.h"
#include <dbms/reportimport.h>
#include <gtest/gtest.h>
#include <testsupport/planbytes.h>

TEST(Fuzz, ReportImportOptionFiles) {
  planbytes::PrintSettings p;
  p.sections[1].text = L"[DATE]";
  p.sections[4].text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  FuzzTally tally = optionfuzz::Drive<ReportImportOptions>(
      "report import options", planbytes::ReportImportOptionFile(L"Tolvaran", 0, true, p), 4401);
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
