// Fuzz driver of the balance dialog's option file ("Balance Dialog Options",
// versions 1 and 2): every mutated copy ends without a crash or a hang and
// without memory beyond what its size accounts for.
#include <basislib/balancedlg.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>

TEST(Fuzz, BalanceOptionsFiles) {
  ByteWriter v1, v2;
  v1.fileHeader(L"Balance Dialog Options", 1, 0).u8(1).u8(0).u8(1);
  v2.fileHeader(L"Balance Dialog Options", 2, 0).u8(1).u8(0).u8(1).u8(1).u8(0);
  FuzzTally tally = RunObjectFuzzDriver<BalanceOptions>(
      {MakeFuzzSeed("balance options 1", v1), MakeFuzzSeed("balance options 2", v2)}, 400, 611, FuzzBounds(),
      [](BalanceOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
