// "config\control.opt": the address and the two payloads as they lie in
// memory, byte for byte at their offsets; the defaults without a file; a
// broken file that changes nothing; mutated files.
#include <control/controloptions.h>
#include <gtest/gtest.h>
#include <testsupport/adminbytes.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>
#include <cstring>

namespace {

// Checks how the control options are stored and loaded by building the expected files
// independently with adminbytes and comparing them with what store writes and what load leaves in
// memory. Plant and PLANT_TUBES are the input with recognisable values, and Bytes turns the two
// payloads into one run of bytes to compare. Apart from the mutated files, all files lie in the
// fixture's temporary directory, and its recorder counts the boxes a load raises. Throughout, a
// load either succeeds or leaves the options as they were.
adminbytes::Tube const DEFAULT_TUBES[4] = {{}, {}, {}, {}};

adminbytes::Summary Plant() {
  adminbytes::Summary s;
  s.plant = "NORTH STATION";
  s.component = "SG-2";
  s.unit = 3;
  s.leg = 0;
  // Seven is odd, so the low bytes 0, 7, 14 and so on repeat only after 256 places, and a shifted
  // part of the block shows in a comparison.
  for (size_t i = 0; i < s.rest.size(); ++i) s.rest[i] = static_cast<uint8_t>(i * 7);
  return s;
}

adminbytes::Tube const PLANT_TUBES[4] = {
    {true, 101, 0, 12, 34, "FIRST"}, {false, 102, 1, 3, 5, ""}, {true, 103, 2, 998, 999, "THIRD PROBE"},
    {false, 0, 0, 0, 0, "X"}};

// Copies the raw memory of both payloads, padding included, so a change in a field that no test
// names still counts. The address is not in it and has to be compared separately.
std::vector<uint8_t> Bytes(ControlOptions const &o) {
  std::vector<uint8_t> b(sizeof o.summary + sizeof o.tubes);
  std::memcpy(b.data(), &o.summary, sizeof o.summary);
  std::memcpy(b.data() + sizeof o.summary, &o.tubes, sizeof o.tubes);
  return b;
}

class ControlOptionsTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
};

} // namespace

TEST_F(ControlOptionsTest, DefaultsAreWrittenByteForByteInTheInstallationsConfig) {
  ControlOptions o;
  EXPECT_EQ("config\\control.opt", Narrow(o.getFileName()));
  EXPECT_EQ("127.0.0.1", Narrow(o.address));
  ASSERT_TRUE(o.store(tmp.jfile(L"control.opt"), false));
  adminbytes::Summary init; // the payloads' defaults: all zero but the leg, 1 (inlet), and every probe enabled
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"control.opt"));
  EXPECT_EQ(adminbytes::ControlOptionsFile(L"127.0.0.1", init, DEFAULT_TUBES).get(), got) << HexDump(got);
}

TEST_F(ControlOptionsTest, EveryByteComesFromItsPlace) {
  ByteWriter file = adminbytes::ControlOptionsFile(L"10.0.0.7:57831", Plant(), PLANT_TUBES);
  ASSERT_TRUE(file.saveTo(tmp.file(L"control.opt")));
  ControlOptions o;
  ASSERT_TRUE(o.load(tmp.jfile(L"control.opt"), false));
  EXPECT_EQ("10.0.0.7:57831", Narrow(o.address));
  EXPECT_EQ("NORTH STATION", Narrow(ControlFieldText(o.summary.plant, 40)));
  EXPECT_EQ("SG-2", Narrow(ControlFieldText(o.summary.component, 16)));
  EXPECT_EQ(3, o.summary.unit);
  EXPECT_EQ(0, o.summary.leg);
  EXPECT_EQ(12, o.tubes[0].row);
  EXPECT_EQ(999, o.tubes[2].column);
  EXPECT_FALSE(o.tubes[1].enabled);
  EXPECT_EQ("THIRD PROBE", Narrow(ControlFieldText(o.tubes[2].comment, 16)));
  std::vector<uint8_t> whole = file.get();
  // The payloads end the file: 4 tubes of 28 bytes make 112, which leaves 164 for the summary.
  // Counting from the end keeps the address's length out of the sum.
  std::vector<uint8_t> payloads(whole.end() - 276, whole.end());
  EXPECT_EQ(payloads, Bytes(o)); // stored as they lie in memory
  ASSERT_TRUE(o.store(tmp.jfile(L"again.opt"), false));
  EXPECT_EQ(whole, ReadFileBytes(tmp.file(L"again.opt")));
}

TEST_F(ControlOptionsTest, AMissingFileKeepsTheDefaultsAndABrokenOneChangesNothing) {
  ControlOptions o;
  std::vector<uint8_t> defaults = Bytes(o);
  EXPECT_FALSE(o.load(tmp.jfile(L"none.opt"), false));
  // A missing file is refused silently, so the single box counted below comes from the cut file.
  EXPECT_EQ(0u, boxes.count());
  std::vector<uint8_t> whole = adminbytes::ControlOptionsFile(L"10.0.0.7", Plant(), PLANT_TUBES).get();
  // Dropping 30 bytes takes the whole fourth tube (28) and the last 2 bytes of the third. The
  // address, the summary and two tubes are still complete in the file, yet none of them may reach
  // the options.
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), std::vector<uint8_t>(whole.begin(), whole.end() - 30)));
  EXPECT_FALSE(o.load(tmp.jfile(L"cut.opt"), false));
  EXPECT_EQ(defaults, Bytes(o));
  EXPECT_EQ("127.0.0.1", Narrow(o.address));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
}

TEST_F(ControlOptionsTest, AProbeFlagOtherThanZeroOrOneReadsAsOn) {
  std::vector<uint8_t> whole = adminbytes::ControlOptionsFile(L"x", Plant(), PLANT_TUBES).get();
  size_t firstTube = whole.size() - 112;
  whole[firstTube + 28] = 0x7F; // probe 2's flag
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"flag.opt"), whole));
  ControlOptions o;
  ASSERT_TRUE(o.load(tmp.jfile(L"flag.opt"), false));
  // Copied out as a raw byte, since reading a bool that holds anything but 0 or 1 is undefined and
  // could hide a stored 0x7F.
  unsigned char flag = 0;
  std::memcpy(&flag, &o.tubes[1].enabled, 1);
  EXPECT_EQ(1, flag);
}

TEST_F(ControlOptionsTest, MutatedFilesLoadOrLeaveTheOptionsAsTheyWere) {
  FuzzTally tally = RunObjectFuzzDriver<ControlOptions>(
      {MakeFuzzSeed("control options", adminbytes::ControlOptionsFile(L"127.0.0.1", Plant(), PLANT_TUBES))}, 300,
      1234, FuzzBounds(), [](ControlOptions &o, std::wstring const &path) {
        // The state just before this load is the reference, not the defaults, so the check holds
        // whatever the options contain by then.
        std::vector<uint8_t> before = Bytes(o);
        std::string address = Narrow(o.address);
        bool taken = o.load(JString(path.c_str()), false);
        if (!taken) {
          EXPECT_EQ(before, Bytes(o));
          EXPECT_EQ(address, Narrow(o.address));
        }
        for (int p = 0; p < 4; ++p) {
          unsigned char flag = 0;
          std::memcpy(&flag, &o.tubes[p].enabled, 1);
          EXPECT_LE(flag, 1);
        }
        return taken;
      });
  // With no file refused, the comparison above would never have run; with none taken, a load that
  // refuses everything would pass.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
