// "config\test\spoolrun.opt": written byte for byte, the probe records of
// version 1 inside it read with what they drop, a file of version 1 not read
// at all, and a file that cannot be read whole changing nothing; the modes'
// speed ranges and the register view's columns.
#include <spoolrun/pusherconfigdlg.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/pusherbytes.h>
#include <testsupport/windowtest.h>
#include <gmock/gmock.h>

// Checks the options file against bytes built separately by the test support, and the plain
// functions behind the dialog's speeds and register columns. The file tests write or damage a file
// in a temporary folder, load it into fresh options and compare them field by field with the
// expected record. No pusher, simulator or open dialog is needed.
static TestApplication app("SpoolRun-100 Options Test");

using pusherbytes::SpoolRunFile;
using pusherbytes::SpoolRunOptions;

namespace {

class Options : public testing::Test {
protected:
  InTempFolder folder;
  BoxRecorder boxes;
  void SetUp() override { folder.place(L"config\\test\\x"); }
  std::wstring file() const { return folder.file(L"config\\test\\spoolrun.opt"); }
};

// Probes 0 and 2 keep the defaults between two changed ones, so a record read into the wrong place
// shows up.
SpoolRunOptions Written() {
  SpoolRunOptions o;
  o.advanced = true;
  o.probes[1] = {0, 0.5, 20.0};
  o.probes[3] = {2, 0.0, 40.0};
  return o;
}

void Expect(SpoolRunOptions const &o, PusherOptions const &p) {
  EXPECT_EQ(o.advanced, p.advanced);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(o.probes[i].mode, p.probes[i].mode) << i;
    EXPECT_DOUBLE_EQ(o.probes[i].minSpeed, p.probes[i].minSpeed) << i;
    EXPECT_DOUBLE_EQ(o.probes[i].maxSpeed, p.probes[i].maxSpeed) << i;
  }
}

TEST_F(Options, AreStoredAsTheFileOfVersion2) {
  PusherOptions p;
  p.advanced = true;
  p.probes[1] = {0, 0.5, 20.0};
  p.probes[3] = {2, 0.0, 40.0};
  ASSERT_TRUE(p.store());
  // Compared with separately built bytes first; a store and load that were wrong in the same way
  // would pass the second half alone.
  EXPECT_EQ(SpoolRunFile(Written()).get(), ReadFileBytes(file()));
  PusherOptions back;
  ASSERT_TRUE(back.load());
  Expect(Written(), back);
}

TEST_F(Options, RecordsOfVersion1AreReadWithWhatTheyDrop) {
  // The file has version 2 and its records version 1. Each such record has a text and three reals
  // between the mode and the speeds, which must be read past for the next fields to fit.
  ASSERT_TRUE(SpoolRunFile(Written(), 2, 1).saveTo(file()));
  PusherOptions p;
  ASSERT_TRUE(p.load());
  Expect(Written(), p);
}

TEST_F(Options, AFileOfVersion1KeepsTheDefaults) {
  ASSERT_TRUE(SpoolRunFile(Written(), 1, 1).saveTo(file()));
  PusherOptions p;
  // A file that is too old counts as loaded: no failure and no message box, just the defaults.
  ASSERT_TRUE(p.load());
  Expect(SpoolRunOptions(), p);
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(Options, AFileThatCannotBeReadWholeChangesNothing) {
  std::vector<uint8_t> bytes = SpoolRunFile(Written()).get();
  // The cut is at the end, so the earlier fields have been read when the failure comes; they must
  // still not reach the options.
  bytes.resize(bytes.size() - 5);
  ASSERT_TRUE(WriteFileBytes(file(), bytes));
  PusherOptions p;
  EXPECT_FALSE(p.load());
  Expect(SpoolRunOptions(), p);
  EXPECT_EQ(1u, boxes.count());
}

TEST(SpoolRun100Modes, FixedModesShowTheirRangeAndUserDefinedTheRecords) {
  struct Case {
    int mode;
    // Mode 7 does not exist and is expected to behave like the user defined mode 0.
    double min, max;
  } const cases[] = {{1, 0.0, 110.0}, {2, 0.0, 40.0}, {0, 0.5, 20.0}, {7, 0.5, 20.0}};
  for (Case const &c : cases) {
    SpoolRunProbeOptions r;
    r.mode = c.mode;
    r.minSpeed = 0.5;
    r.maxSpeed = 20.0;
    // Starts with values that no case expects, so an output left unwritten is noticed.
    double min = -1, max = -1;
    ModeSpeeds(r, &min, &max);
    EXPECT_DOUBLE_EQ(c.min, min) << c.mode;
    EXPECT_DOUBLE_EQ(c.max, max) << c.mode;
  }
}

// The columns on either side of the sixteen bits, ADDR and HEX, must give -1.
TEST(SpoolRun100Registers, TheViewsColumnsRunFromBit15Down) {
  EXPECT_EQ(-1, RegisterColumnBit(REGISTER_COL_ADDR));
  EXPECT_EQ(15, RegisterColumnBit(1));
  EXPECT_EQ(8, RegisterColumnBit(8));
  EXPECT_EQ(7, RegisterColumnBit(9));
  EXPECT_EQ(0, RegisterColumnBit(16));
  EXPECT_EQ(-1, RegisterColumnBit(REGISTER_COL_HEX));
  EXPECT_EQ("HI\n7", Narrow(RegisterColumnTitle(1)));
  EXPECT_EQ("HI\n0", Narrow(RegisterColumnTitle(8)));
  EXPECT_EQ("LO\n7", Narrow(RegisterColumnTitle(9)));
  EXPECT_EQ("LO\n0", Narrow(RegisterColumnTitle(16)));
}

} // namespace
