// "config\dbms\history.opt" byte for byte in both directions, the defaults of
// a project without the file, and a damaged file that keeps the defaults
// with the load error.
#include <dbms/historyoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/repairhistorybytes.h>

using namespace repairhistorybytes;

namespace {

// The bytes serve as input, as expected output and as the stock the damaged file is cut from. The
// values differ from a new object's, so a field that load left out would show: mode 1 against 0,
// minVolts 0.5 and 1.25 against -0.01.
ByteWriter Sample() {
  return HistoryOptionsFile(L"history\\tolvaran\\fall.hst", 1,
                            {{L"2022 FALL", true}, {L"2024 SPRING", false}},
                            {{L"", 3, -0.01, -1, true}, {L"DNT", 12, 0.5, 20, false}, {L"PCT", 40, 1.25, -1, true}});
}

} // namespace

TEST(HistoryOptions, DefaultsOfAProjectWithoutTheFile) {
  TempDir folder;
  DBMSHistoryOptions o;
  // The new folder holds no such file, so load returns false and the checks that follow see the
  // values set at construction.
  EXPECT_FALSE(o.load(JString(folder.file(L"history.opt").c_str()), false));
  EXPECT_EQ(Narrow(o.getFileName()), "config\\dbms\\history.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "DBMS History Options");
  EXPECT_EQ(o.getVersion(), 1);
  EXPECT_EQ(Narrow(o.historyFile), "history\\tolvaran\\project.hst");
  EXPECT_EQ(o.outageMode, 0);
  EXPECT_EQ(o.outages.getCount(), 0);
  EXPECT_EQ(o.defects.getCount(), 0);
  // Both lists are empty here, so the defaults of a single filter are read from new ones: a defect
  // filter starts in use, an outage filter does not.
  DefectFilter d;
  EXPECT_EQ(d.minVolts, -0.01);
  EXPECT_EQ(d.minPcnt, -1);
  EXPECT_TRUE(d.use);
  EXPECT_EQ(d.count, 0);
  EXPECT_FALSE(OutageFilter().use);
}

TEST(HistoryOptions, ReadAndWrittenByteForByte) {
  TempDir folder;
  std::wstring path = folder.file(L"history.opt");
  ASSERT_TRUE(Sample().saveTo(path));
  DBMSHistoryOptions o;
  ASSERT_TRUE(o.load(JString(path.c_str()), false));
  EXPECT_EQ(Narrow(o.historyFile), "history\\tolvaran\\fall.hst");
  EXPECT_EQ(o.outageMode, 1);
  ASSERT_EQ(o.outages.getCount(), 2);
  EXPECT_EQ(Narrow(o.outages[0].outage), "2022 FALL");
  EXPECT_TRUE(o.outages[0].use);
  EXPECT_FALSE(o.outages[1].use);
  ASSERT_EQ(o.defects.getCount(), 3);
  EXPECT_EQ(Narrow(o.defects[0].code), "");
  EXPECT_EQ(o.defects[1].count, 12);
  EXPECT_EQ(o.defects[1].minVolts, 0.5);
  EXPECT_EQ(o.defects[1].minPcnt, 20);
  EXPECT_FALSE(o.defects[1].use);
  EXPECT_EQ(o.defects[2].minVolts, 1.25);

  // Stored under a second name, so that the bytes compared come from store and not from the input
  // still on the disk.
  std::wstring out = folder.file(L"out.opt");
  ASSERT_TRUE(o.store(JString(out.c_str()), false));
  EXPECT_EQ(ReadFileBytes(out), Sample().get());
}

// Record versions other than 1 are read like 1; the stored file version is not looked at.
TEST(HistoryOptions, OtherVersionsReadTheSameLayout) {
  TempDir folder;
  std::wstring path = folder.file(L"history.opt");
  Outage o{L"2019", true, 7};
  Defect d;
  d.code = L"X";
  d.version = 0;
  ASSERT_TRUE(HistoryOptionsFile(L"a.hst", 2, {o}, {d}, 3).saveTo(path));
  DBMSHistoryOptions read;
  ASSERT_TRUE(read.load(JString(path.c_str()), false));
  EXPECT_EQ(read.outageMode, 2);
  ASSERT_EQ(read.outages.getCount(), 1);
  EXPECT_TRUE(read.outages[0].use);
  // The defects lie behind the outages in the file, so a wrong length taken for the outage record
  // would spoil this count and code.
  ASSERT_EQ(read.defects.getCount(), 1);
  EXPECT_EQ(Narrow(read.defects[0].code), "X");
}

// A count beyond what the bytes left can hold is refused before anything is
// made, and a file cut short too: the options keep what they held.
TEST(HistoryOptions, ADamagedFileKeepsTheDefaultsWithTheLoadError) {
  TempDir folder;
  std::wstring path = folder.file(L"history.opt");
  std::vector<uint8_t> good = Sample().get();
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
  };
  ByteWriter big, negative;
  // Fifty million outages are announced, but the bytes of a single one follow.
  big.fileHeader(L"DBMS History Options", 1, 0).jstring(L"a.hst").i32(0).i32(50000000).i32(1).jstring(L"X").u8(1);
  negative.fileHeader(L"DBMS History Options", 1, 0).jstring(L"a.hst").i32(0).i32(0).i32(-1);
  // The cut leaves the file name, mode 1 and both outages whole, so the fault is met only after
  // good values have been read.
  std::vector<Case> cases = {{"an outage count beyond the file", big.get()},
                             {"a negative defect count", negative.get()},
                             {"cut in the defects", std::vector<uint8_t>(good.begin(), good.end() - 10)}};
  for (Case const &c : cases) {
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    // A recorder for each case, so the count of one box belongs to this load alone.
    BoxRecorder boxes;
    DBMSHistoryOptions o;
    EXPECT_FALSE(o.load(JString(path.c_str()), false)) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_NE(boxes.lastText().find("Could not load option file"), std::string::npos) << c.what;
    EXPECT_NE(boxes.lastTitle().find("(01-1013)"), std::string::npos) << c.what;
    // Values that stood before the fault must not get through either: the cut file names fall.hst
    // and has two outages, yet the default name and empty lists remain.
    EXPECT_EQ(Narrow(o.historyFile), "history\\tolvaran\\project.hst") << c.what;
    EXPECT_EQ(o.outageMode, 0) << c.what;
    EXPECT_EQ(o.outages.getCount(), 0) << c.what;
    EXPECT_EQ(o.defects.getCount(), 0) << c.what;
  }
}
