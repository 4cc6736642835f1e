// Fuzz driver of the tick option files' reader: mutated copies of files with
// the defaults and with every field changed.
#include <tubeforge/tickoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <testsupport/tubeforgebytes.h>

namespace tb = tubeforgebytes;

TEST(Fuzz, TickOptionFiles) {
  tb::TickParam changed;
  changed.used = false;
  changed.firstLastBy = 3;
  changed.alignEnds = true;
  changed.inc = 20;
  changed.tickLength = 0.1;
  changed.maxLength = 100;
  changed.closestTube = 0;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("defaults", tb::TickOptionFile(tb::TickParam(), tb::DefaultColTicks())),
                                 MakeFuzzSeed("changed", tb::TickOptionFile(changed, changed))};
  BoxRecorder boxes; // the reader reports what it refuses in a box
  {
    // The first refusal's one-time costs (the log, the box's machinery) come before the watch.
    TempDir dir;
    ByteWriter foreign;
    foreign.fileHeader(L"Print Options", 1, 0);
    ASSERT_TRUE(foreign.saveTo(dir.file(L"foreign.opt")));
    TickOptions warm("warm");
    EXPECT_FALSE(warm.load(dir.jfile(L"foreign.opt"), false));
  }
  FuzzTally tally = RunObjectFuzzDriver<TickOptions>(
      seeds, 2000, 46, FuzzBounds(), [] { return new TickOptions("fuzz"); },
      [](TickOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
