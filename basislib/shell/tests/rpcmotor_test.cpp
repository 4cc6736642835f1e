// The rotating-probe motor file: four parameter sets in probe order, written
// byte for byte, defaults when the file is missing, bad files refused.
#include "shellbytes.h"
#include <basislib/rpcmotor.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>

namespace {
// Checks that RpcMotorOptions keeps four probes in order through store, load, copy and assignment,
// and that a failed load leaves defaults. Stored files are compared with bytes built separately by
// the fixture, so a mistake shared by reader and writer would still show. The sets made here
// differ from each other and include empty motor types and an irComp of 0 and 255.
std::vector<fixture::RpcMotor> FourMotors() {
  return {{L"M-100", 2000.0, 9.5, 1.25, 40}, {L"", 120.0, 3.0, 0.75, 0}, {L"M-7", 600.0, 6.0, 1.0, 255},
          {L"", 300.0, 7.0, 1.0, 1}};
}

// The doubles are compared exactly, which works because they are stored unrounded and not
// recalculated.
void ExpectMotor(RpcMotorParam const &p, fixture::RpcMotor const &m, int probe) {
  EXPECT_EQ(Narrow(p.motorType), Narrow(m.type)) << probe;
  EXPECT_EQ(p.maxRpm, m.maxRpm) << probe;
  EXPECT_EQ(p.maxVolts, m.maxVolts) << probe;
  EXPECT_EQ(p.calFactor, m.calFactor) << probe;
  EXPECT_EQ(p.irComp, m.irComp) << probe;
}
} // namespace

TEST(RpcMotorOptions, AMissingFileLeavesFourDefaultMotors) {
  fixture::InProject project;
  BoxRecorder boxes;
  RpcMotorOptions o;
  EXPECT_FALSE(o.load());
  // A missing file is an ordinary case: load returns false but shows no box, unlike the bad files
  // below.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Narrow(o.getFileName()), "config\\test\\rpcmotor.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "RPC Motor Options");
  for (int probe = 0; probe < 4; ++probe) ExpectMotor(o[probe], fixture::RpcMotor(), probe);
}

TEST(RpcMotorOptions, StoresAndReadsTheFourProbesInOrder) {
  fixture::InProject project;
  std::vector<fixture::RpcMotor> four = FourMotors();
  RpcMotorOptions o;
  for (int probe = 0; probe < 4; ++probe) {
    o[probe].motorType = four[probe].type.c_str();
    o[probe].maxRpm = four[probe].maxRpm;
    o[probe].maxVolts = four[probe].maxVolts;
    o[probe].calFactor = four[probe].calFactor;
    o[probe].irComp = four[probe].irComp;
  }
  ASSERT_TRUE(o.store());
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"config\\test\\rpcmotor.opt"))),
            HexDump(fixture::RpcMotorFile(four).get()));

  RpcMotorOptions back;
  ASSERT_TRUE(back.load());
  for (int probe = 0; probe < 4; ++probe) ExpectMotor(back[probe], four[probe], probe);

  // Copy construction and assignment are separate paths, and each must carry all four probes.
  RpcMotorOptions copy(back), assigned;
  assigned = back;
  for (int probe = 0; probe < 4; ++probe) {
    ExpectMotor(copy[probe], four[probe], probe);
    ExpectMotor(assigned[probe], four[probe], probe);
  }
}

// Both files begin with valid records: the cut one fails in the fourth, the other in the second.
// Finding defaults in all four probes shows that load keeps nothing it read before the failure.
TEST(RpcMotorOptions, ABadFileChangesNoProbe) {
  fixture::InProject project;
  std::vector<fixture::RpcMotor> four = FourMotors();
  ByteWriter cut = fixture::RpcMotorFile(four);
  std::vector<uint8_t> cutBytes = cut.get();
  cutBytes.resize(cutBytes.size() - 2); // inside probe 4
  ByteWriter newer;
  newer.fileHeader(L"RPC Motor Options", 1, 0);
  fixture::MotorParam(newer, four[0]);
  fixture::MotorParam(newer, four[1], 2); // a record version this reader does not know
  for (std::vector<uint8_t> const &bad : {cutBytes, newer.get()}) {
    WriteFileBytes(project.place(L"config\\test\\rpcmotor.opt"), bad);
    RpcMotorOptions o;
    // A new recorder and a new object for each file, so the box and the values belong to this load
    // alone.
    BoxRecorder boxes;
    EXPECT_FALSE(o.load());
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    for (int probe = 0; probe < 4; ++probe) ExpectMotor(o[probe], fixture::RpcMotor(), probe);
  }
}

TEST(RpcMotorOptions, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  fixture::InProject project;
  BoxRecorder boxes;
  FuzzTally tally = RunObjectFuzzDriver<RpcMotorOptions>(
      {MakeFuzzSeed("motor options", fixture::RpcMotorFile(FourMotors()))}, 400, 804, FuzzBounds(),
      [](RpcMotorOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  // Both outcomes must occur: with none taken or none refused, the run would have exercised only
  // one side of the reader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
