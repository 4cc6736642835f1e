// Fuzz drivers of the native linker's readers: operator-message files, and
// the names of cal folders and of the files in them as the linker parses
// them. Every mutated copy must end without a crash or a hang, and without
// asking for memory beyond what its size accounts for.
#include "../../datamodel/tests/basistest.h"
#include "../../datamodel/tests/datafilebytes.h"
#include "namefuzz.h"
#include <basislib/tolvarandatalinker.h>
#include <gtest/gtest.h>
#include <testsupport/fuzz.h>

namespace {

int const RUNS = 400;

} // namespace

TEST(NativeFuzz, MessageFiles) {
  BoxRecorder boxes;
  DataLinker *native = DataLinker::GetLinker(L"Tolvaran");
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("message", datafile::MessageFile(L"Probe changed\nat R12 C34"))}, RUNS,
                                  701, FuzzBounds(), [native](std::wstring const &path) {
                                    return native->readMessage(JString(path.c_str())) != JString(L"???");
                                  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(NativeFuzz, FolderAndFileNames) {
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("form A", Name(L"ecdata\\000123.CAL")),
      MakeFuzzSeed("form B", Name(L"ecdata\\DATA_S1_2005_SGA_1\\000007.CAL")),
      MakeFuzzSeed("form C", Name(L"x\\KT1.1203.5.SGB.X.42")),
      MakeFuzzSeed("form D", Name(L"c:\\plants\\S1\\SGA\\2005\\000007.CAL")),
      MakeFuzzSeed("data file", Name(L"0001_012_034_001.DAT")),
      MakeFuzzSeed("message file", Name(L"0002_000_000_000.MSG")),
  };
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 702, FuzzBounds(), [](std::wstring const &path) {
    JString name = NameOf(path);
    bool taken = false;
    for (int depth = 0; depth <= 3; ++depth) {
      CalInfo info;
      taken = ParseNativeCalFolder(name, depth, info) || taken;
    }
    CalEntry entry;
    return ParseNativeFileName(GetFilePart(name), entry) || taken;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
