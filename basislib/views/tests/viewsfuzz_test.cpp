// The fuzz driver of the views' reader of outside input, "set_volts.opt": every
// mutated copy ends without a crash or a hang, within the memory its size
// accounts for, and a load that fails leaves the options as they were.
#include "setvoltsbytes.h"
#include <basislib/setvolts.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>

using namespace setvoltsbytes;

TEST(Fuzz, SetVoltsOptionFiles) {
  BoxRecorder boxes; // a failed load reports itself in a box
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("same volts, this coil", SetVoltsFile({0, 1, 6.5f})),
                                 MakeFuzzSeed("the defaults", SetVoltsFile({}))};
  auto make = [] {
    SetVoltsOptions *options = new SetVoltsOptions;
    options->setMustExist(true);
    options->propagate = 7;
    options->which_chans = 8;
    options->volts = 9.5f;
    return options;
  };
  FuzzTally tally = RunObjectFuzzDriver<SetVoltsOptions>(
      seeds, 1500, 1501, FuzzBounds(), make, [](SetVoltsOptions &options, std::wstring const &path) {
        bool taken = options.load(JString(path.c_str()), true);
        if (!taken) {
          EXPECT_EQ(7, options.propagate);
          EXPECT_EQ(8, options.which_chans);
          EXPECT_EQ(9.5f, options.volts);
        }
        return taken;
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
