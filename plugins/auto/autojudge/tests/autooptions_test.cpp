// The options file: its defaults, its fields byte for byte, a missing file,
// and the fuzz driver of its reader.
#include "rulebytes.h"
#include <autojudge/autooptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

using namespace rulebytes;

namespace {
int const FUZZ_RUNS = 300;
} // namespace

TEST(AutoOptionsFile, DefaultsAndFieldsByteForByte) {
  TempDir tmp;
  AutoOptions o;
  EXPECT_FALSE(o.enter_ndd);
  EXPECT_TRUE(o.on_config_change);
  EXPECT_TRUE(o.on_locate_error);
  EXPECT_EQ(1000, o.max_calls);
  EXPECT_EQ("config\\autojudge\\autojudge.opt", Narrow(o.getFileName()));
  o.enter_ndd = true;
  o.on_message = true;
  // Zero differs from the default of 1000, so a limit of 0 has to survive as a value of its own
  // and not be taken for "not set".
  o.max_calls = 0;
  o.clear_existing = true;
  o.sort_file = L"auto_rules\\demo.rul";
  ASSERT_TRUE(o.store(tmp.jfile(L"autojudge.opt"), false));
  OptionsRec r;
  r.enterNdd = true;
  r.onMessage = true;
  r.maxCalls = 0;
  r.clearExisting = true;
  r.sortFile = L"auto_rules\\demo.rul";
  // The expected bytes are built from a separate record, not by AutoOptions. Reading the file back
  // alone would still succeed if store and load had both swapped the same two fields.
  EXPECT_EQ(OptionsFile(r).get(), ReadFileBytes(tmp.file(L"autojudge.opt")));
  AutoOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"autojudge.opt"), false));
  EXPECT_TRUE(back.enter_ndd && back.on_message && back.clear_existing);
  EXPECT_EQ(0, back.max_calls);
  EXPECT_EQ("auto_rules\\demo.rul", Narrow(back.sort_file));
}

TEST(AutoOptionsFile, AMissingFileLeavesTheDefaults) {
  TempDir tmp;
  BoxRecorder boxes;
  AutoOptions o;
  // The result of load is left unchecked on purpose: what counts is that no box appears and the
  // defaults stay.
  o.load(tmp.jfile(L"none.opt"), false);
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ(1000, o.max_calls);
  EXPECT_TRUE(o.sort_file.isNull());
}

TEST(Fuzz, OptionsFiles) {
  OptionsRec o;
  o.sortFile = L"auto_rules\\a.rul";
  BoxRecorder boxes;
  FuzzTally tally = RunObjectFuzzDriver<AutoOptions>(
      {MakeFuzzSeed("options", OptionsFile(o))}, FUZZ_RUNS, 2613, FuzzBounds(),
      [](AutoOptions &opt, std::wstring const &path) { return opt.load(JString(path.c_str()), false); });
  // Without this, a run in which no input at all was taken would pass unnoticed.
  EXPECT_GT(tally.taken, 0);
}
