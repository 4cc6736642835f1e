// The demo project's acquired cal (ecdata\000003.CAL, written by the build
// through the acquisition panel from the simulated tester): its three files
// byte for byte, each the header with its sizes and 1536 samples as the
// tester delivered them, and the end-of-data marker after them; a data set
// reads them.
#include "../../datamodel/tests/basistest.h"
#include "simfilebytes.h"
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <cstring>

namespace {

int const RATE = 8000;
size_t const SAMPLES = 1536;
std::wstring const CAL = L"ecdata\\000003.CAL\\";

std::wstring TubeFile(int t) { return CAL + L"000" + std::to_wstring(t) + L"_004_00" + std::to_wstring(7 + t) + L"_000.DAT"; }

simfile::Tube Tube(int t) {
  simfile::Tube tube;
  tube.cal = 3;
  tube.entry = static_cast<unsigned>(t);
  tube.row = 4;
  tube.col = static_cast<unsigned>(7 + t);
  tube.fileName = TubeFile(t);
  return tube;
}

// The acquisition time is the build's: read where the header's layout puts it,
// found as the bytes that differ between headers of two different times.
int AcqTimeIn(std::vector<uint8_t> const &bytes, simfile::Tube tube) {
  tube.acqTime = 0;
  std::vector<uint8_t> zero = fixture::DataFile(simfile::Header(tube, RATE)).get();
  tube.acqTime = -1;
  size_t at = simfile::FirstDifference(zero, fixture::DataFile(simfile::Header(tube, RATE)).get());
  int32_t value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, &bytes[at], 4);
  return value;
}

TEST(AcquiredDemoCal, ThreeTubesAsTheSimulatedTesterDeliveredThem) {
  TestOpt.load();
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    std::vector<uint8_t> bytes = ReadFileBytes(TubeFile(t));
    simfile::Tube tube = Tube(t);
    tube.acqTime = AcqTimeIn(bytes, tube);
    EXPECT_GT(tube.acqTime, 1700000000);
    std::vector<uint8_t> expected = simfile::File(simfile::Header(tube, RATE), SAMPLES, RATE);
    ASSERT_EQ(expected.size(), bytes.size());
    EXPECT_EQ(bytes.size(), simfile::FirstDifference(bytes, expected));
  }
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW((CAL + L"0003_000_000_000.EOD").c_str()));
}

TEST(AcquiredDemoCal, ADataSetReadsItsTubes) {
  WithDataSets sets;
  DataSet &ds = *Dset[0];
  ds.data_dir = L"ecdata\\";
  ds.getCalList();
  int found = -1;
  for (int i = 0; i < ds.cal_list.numCal(); ++i)
    if (ds.cal_list[i].cal_num == 3) found = i;
  ASSERT_GE(found, 0);
  ds.cal = ds.cal_list[found];
  ds.linker->scanCal(ds.cal);
  ds.setCal();
  ASSERT_EQ(4, ds.cal.numEntry());
  EXPECT_EQ(CAL_ENTRY_EOD, ds.cal[3].type);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(ds.readFile(t, DataSet::READ_NO_MESSAGE | DataSet::READ_NO_HISTORY));
    EXPECT_EQ(SAMPLES, ds.header.num_sample);
    EXPECT_EQ(4u, ds.header.row);
    EXPECT_EQ(static_cast<unsigned>(7 + t), ds.header.col);
  }
}

} // namespace
