// The fuzz drivers of the views' readers of outside input ("set_volts.opt", "*.rpc", "*.prf"): every
// mutated copy ends without a crash or a hang, within the memory its size
// accounts for, and a load that fails leaves the options as they were.
#include "rpcbytes.h"
#include "setvoltsbytes.h"
#include <basislib/rpcsettings.h>
#include <tavik/jexception.h>
#include <basislib/setvolts.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>

using namespace setvoltsbytes;

TEST(Fuzz, SetVoltsOptionFiles) {
  BoxRecorder boxes; // a failed load reports itself in a box
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("same volts, this coil", SetVoltsFile({0, 1, 6.5f})),
                                 MakeFuzzSeed("the defaults", SetVoltsFile({}))};
  // The values 7, 8 and 9.5 differ from the first seed's 0, 1 and 6.5, so a load that stored
  // fields before failing would be seen below.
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
  // Both counts must be above zero: with no refusals the checks on unchanged options would never
  // have run, and with no accepted copy the reader might be refusing everything.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, RpcSettingsFiles) {
  BoxRecorder boxes;
  rpcbytes::Settings two;
  two.coils = {{1, 1}, {2, 2}};
  two.axialSpeed = 0.02;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("two coils", rpcbytes::SettingsFile(two)),
                                 MakeFuzzSeed("no coils", rpcbytes::SettingsFile({}))};
  // The object starts with one coil while the seeds carry two or none, so a refused file that had
  // cleared, replaced or extended the list would show in the count.
  auto make = [] {
    RpcSettings *s = new RpcSettings;
    s->trig_chan = 9;
    s->coil_offsets.add(RpcCoilSetting(5, 1));
    return s;
  };
  FuzzTally tally = RunObjectFuzzDriver<RpcSettings>(
      seeds, 1500, 1502, FuzzBounds(), make, [](RpcSettings &s, std::wstring const &path) {
        // This reader throws instead of returning false. A TavikException counts as a refusal; an
        // exception of an unrelated type is not caught here.
        try {
          ReadRpcSettingsFile(JString(path.c_str()), s);
          return true;
        } catch (TavikException &) {
          EXPECT_EQ(9, s.trig_chan);
          EXPECT_EQ(1, s.coil_offsets.getCount());
          return false;
        }
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, RpcPreferencesFiles) {
  rpcbytes::Preferences p;
  p.ballDiam = 8;
  p.sync[1] = 1;
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("ball 8", rpcbytes::PreferencesFile(p))};
  // No factory is given, so the check after a refusal relies on the ball_diam of 3 that the
  // driver's object starts with; the seed's 8 differs from it and would reveal a partial read.
  FuzzTally tally = RunObjectFuzzDriver<RpcPreferences>(
      seeds, 800, 1503, FuzzBounds(), [](RpcPreferences &prefs, std::wstring const &path) {
        try {
          ReadRpcPreferencesFile(JString(path.c_str()), prefs);
          return true;
        } catch (TavikException &) {
          EXPECT_EQ(3, prefs.ball_diam);
          return false;
        }
      });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
