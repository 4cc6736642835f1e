// Fuzz driver of "report_import.opt": every mutated copy loads or is refused
// with the toolkit's box, without a crash, a hang or memory beyond its size.
#include <dbms/reportimport.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/planbytes.h>

TEST(Fuzz, ReportImportOptionFiles) {
  BoxRecorder boxes;
  {
    // The first refused file of the process makes its one-time error path ready.
    TempDir tmp;
    WriteFileBytes(tmp.file(L"bad.opt"), {1, 2, 3});
    ReportImportOptions o;
    o.load(tmp.jfile(L"bad.opt"), false);
  }
  planbytes::PrintSettings p;
  p.sections[1].text = L"[DATE]";
  p.sections[4].text = L"Page [CUR_PAGE] of [NUM_PAGE]";
  FuzzTally tally = RunObjectFuzzDriver<ReportImportOptions>(
      {MakeFuzzSeed("report import options", planbytes::ReportImportOptionFile(L"Tolvaran", 0, true, p))}, 300, 4401,
      FuzzBounds(), [](ReportImportOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
