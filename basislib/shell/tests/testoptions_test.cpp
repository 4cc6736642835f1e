// The acquisition options file: the newest version written byte for byte,
// every older version read with the fields it holds (the rest keep what the
// object held), bad files refused without a change, and a fuzz run.
#include "shellbytes.h"
#include <basislib/testoptiondlg.h>
#include <basislib/testoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>

namespace {

// Values that neither the defaults nor the fixture use, so a field that is not
// read is seen to keep what the object held.
TestOptions Held() {
  // The flags not set here, such as autoBalance, keep their defaults. They are in the file in
  // every version, so the version test never expects their held value.
  TestOptions o;
  o.configName = L"held";
  o.calTimeout = 1;
  o.displayBufferSize = 2;
  o.calWarning = 3;
  o.minFreeDisk = 4;
  o.maxCalSize = 5;
  o.stripchartScale = 6;
  o.acquireDuring = 0;
  o.refreshInterval = 0.5;
  o.rpcSpeed = 7;
  o.jogSpeed = 1.5f;
  o.pushSpeed = 2.5f;
  o.acquireSpeed = 3.5f;
  o.planFileName = L"held.pln";
  o.autoAnalyze = false;
  o.persist = 8;
  o.useGrid = false;
  o.triggerChannel = 9;
  o.rpmTolerance = 10;
  o.insertSpeed = 11;
  o.maxInsertDist = 12;
  o.extraText = L"held text";
  return o;
}

// Pairs with AsFixture and ExpectRead. A new option has to be added to all three, or a field that
// is stored or read wrongly can go unnoticed.
TestOptions FromFixture(fixture::TestOpt const &t) {
  TestOptions o;
  o.configName = t.configName.c_str();
  o.calTimeout = t.calTimeout;
  o.displayBufferSize = t.displayBufferSize;
  o.calWarning = t.calWarning;
  o.minFreeDisk = t.minFreeDisk;
  o.maxCalSize = t.maxCalSize;
  o.stripchartScale = t.stripchartScale;
  o.acquireDuring = t.acquireDuring;
  o.disablePusher = t.disablePusher;
  o.autoBalance = t.autoBalance;
  o.autoScale = t.autoScale;
  o.autoLocate = t.autoLocate;
  o.tubeMustExist = t.tubeMustExist;
  o.warnIfDone = t.warnIfDone;
  o.refreshInterval = t.refreshInterval;
  o.rpcSpeed = t.rpcSpeed;
  o.jogSpeed = t.jogSpeed;
  o.pushSpeed = t.pushSpeed;
  o.acquireSpeed = t.acquireSpeed;
  o.planFileName = t.planFile.c_str();
  o.autoAnalyze = t.autoAnalyze;
  o.persist = t.persist;
  o.useGrid = t.useGrid;
  o.triggerChannel = t.triggerChannel;
  o.rpmTolerance = t.rpmTolerance;
  o.insertSpeed = t.insertSpeed;
  o.maxInsertDist = t.maxInsertDist;
  o.extraText = t.extraText.c_str();
  return o;
}

// Turns an options object into expected values, so that ExpectRead can also check that an object
// did not change. The texts must be set, because a std::wstring cannot be built from a null
// pointer; Held sets all three.
fixture::TestOpt AsFixture(TestOptions const &o) {
  fixture::TestOpt t;
  t.configName = static_cast<wchar_t *>(o.configName);
  t.calTimeout = o.calTimeout;
  t.displayBufferSize = o.displayBufferSize;
  t.calWarning = o.calWarning;
  t.minFreeDisk = o.minFreeDisk;
  t.maxCalSize = o.maxCalSize;
  t.stripchartScale = o.stripchartScale;
  t.acquireDuring = o.acquireDuring;
  t.disablePusher = o.disablePusher;
  t.autoBalance = o.autoBalance;
  t.autoScale = o.autoScale;
  t.autoLocate = o.autoLocate;
  t.tubeMustExist = o.tubeMustExist;
  t.warnIfDone = o.warnIfDone;
  t.refreshInterval = o.refreshInterval;
  t.rpcSpeed = o.rpcSpeed;
  t.jogSpeed = o.jogSpeed;
  t.pushSpeed = o.pushSpeed;
  t.acquireSpeed = o.acquireSpeed;
  t.planFile = static_cast<wchar_t *>(o.planFileName);
  t.autoAnalyze = o.autoAnalyze;
  t.persist = o.persist;
  t.useGrid = o.useGrid;
  t.triggerChannel = o.triggerChannel;
  t.rpmTolerance = o.rpmTolerance;
  t.insertSpeed = o.insertSpeed;
  t.maxInsertDist = o.maxInsertDist;
  t.extraText = static_cast<wchar_t *>(o.extraText);
  return t;
}

// Says which later groups of fields a file holds. autoAnalyze comes with version 2, persist and
// useGrid can come from version 3 on, and version6 covers triggerChannel, rpmTolerance,
// insertSpeed, maxInsertDist and extraText.
struct Fields {
  bool autoAnalyze, persistAndGrid, version6;
};

// Fields present since version 1 are always compared with t. Each later one is compared with t if
// its flag in f is set, and otherwise with held, the object's values before the load. A reader
// that resets a missing field to its default therefore fails.
void ExpectRead(TestOptions const &o, fixture::TestOpt const &t, TestOptions const &held, Fields f,
                std::string const &what) {
  // Adds the case's name to each failure below, since many cases share these lines.
  SCOPED_TRACE(what);
  EXPECT_EQ(Narrow(o.configName), Narrow(t.configName));
  EXPECT_EQ(o.calTimeout, t.calTimeout);
  EXPECT_EQ(o.displayBufferSize, t.displayBufferSize);
  EXPECT_EQ(o.calWarning, t.calWarning);
  EXPECT_EQ(o.minFreeDisk, t.minFreeDisk);
  EXPECT_EQ(o.maxCalSize, t.maxCalSize);
  EXPECT_EQ(o.stripchartScale, t.stripchartScale);
  EXPECT_EQ(o.acquireDuring, t.acquireDuring);
  EXPECT_EQ(o.disablePusher, t.disablePusher);
  EXPECT_EQ(o.autoBalance, t.autoBalance);
  EXPECT_EQ(o.autoScale, t.autoScale);
  EXPECT_EQ(o.autoLocate, t.autoLocate);
  EXPECT_EQ(o.tubeMustExist, t.tubeMustExist);
  EXPECT_EQ(o.warnIfDone, t.warnIfDone);
  EXPECT_EQ(o.refreshInterval, t.refreshInterval);
  EXPECT_EQ(o.rpcSpeed, t.rpcSpeed);
  EXPECT_EQ(o.jogSpeed, t.jogSpeed);
  EXPECT_EQ(o.pushSpeed, t.pushSpeed);
  EXPECT_EQ(o.acquireSpeed, t.acquireSpeed);
  EXPECT_EQ(Narrow(o.planFileName), Narrow(t.planFile));
  EXPECT_EQ(o.autoAnalyze, f.autoAnalyze ? t.autoAnalyze : held.autoAnalyze);
  EXPECT_EQ(o.persist, f.persistAndGrid ? t.persist : held.persist);
  EXPECT_EQ(o.useGrid, f.persistAndGrid ? t.useGrid : held.useGrid);
  EXPECT_EQ(o.triggerChannel, f.version6 ? t.triggerChannel : held.triggerChannel);
  EXPECT_EQ(o.rpmTolerance, f.version6 ? t.rpmTolerance : held.rpmTolerance);
  EXPECT_EQ(o.insertSpeed, f.version6 ? t.insertSpeed : held.insertSpeed);
  EXPECT_EQ(o.maxInsertDist, f.version6 ? t.maxInsertDist : held.maxInsertDist);
  EXPECT_EQ(Narrow(o.extraText), f.version6 ? Narrow(t.extraText) : Narrow(held.extraText));
}

} // namespace

TEST(TestOptions, AMissingFileLeavesTheDefaults) {
  fixture::InProject project;
  BoxRecorder boxes;
  TestOptions o;
  // Without a name, load goes to the object's own file, config\test\test.opt, which a new project
  // does not have. That is no error: the result is false, no box appears and the defaults checked
  // below stay.
  EXPECT_FALSE(o.load());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Narrow(o.getFileName()), "config\\test\\test.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "Test Options");
  EXPECT_EQ(o.getVersion(), 8);
  EXPECT_TRUE(o.configName.isNull());
  EXPECT_EQ(o.calTimeout, 240);
  EXPECT_EQ(o.displayBufferSize, 50000);
  EXPECT_EQ(o.calWarning, 10);
  EXPECT_EQ(o.minFreeDisk, 10);
  // 0 means no limit here and is shown as UNLIMITED, while the -1 of acquireDuring below is shown
  // as PULL.
  EXPECT_EQ(o.maxCalSize, 0);
  EXPECT_EQ(o.stripchartScale, 40);
  EXPECT_EQ(o.acquireDuring, -1);
  EXPECT_FALSE(o.disablePusher);
  EXPECT_TRUE(o.autoBalance && o.autoScale && o.autoLocate && o.tubeMustExist && o.warnIfDone);
  EXPECT_EQ(o.refreshInterval, 0.0);
  EXPECT_EQ(o.rpcSpeed, 0);
  EXPECT_EQ(o.jogSpeed, 6.0f);
  EXPECT_EQ(o.pushSpeed, 24.0f);
  EXPECT_EQ(o.acquireSpeed, 24.0f);
  EXPECT_TRUE(o.planFileName.isNull());
  EXPECT_FALSE(o.autoAnalyze);
  EXPECT_EQ(o.persist, 0);
  EXPECT_FALSE(o.useGrid);
  EXPECT_EQ(o.triggerChannel, 0);
  EXPECT_EQ(o.rpmTolerance, 1);
  EXPECT_EQ(o.insertSpeed, 5);
  EXPECT_EQ(o.maxInsertDist, 20);
  EXPECT_TRUE(o.extraText.isNull());
}

TEST(TestOptions, StoresVersionEightByteForByte) {
  fixture::InProject project;
  fixture::TestOpt t;
  TestOptions o = FromFixture(t);
  BoxRecorder boxes;
  ASSERT_TRUE(o.store());
  EXPECT_EQ(boxes.count(), 0u);
  // Comparing dumps instead of the raw vectors makes a mismatch readable in the failure message.
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"config\\test\\test.opt"))),
            HexDump(fixture::TestOptFile(t, 8).get()));
}

TEST(TestOptions, ReadsEveryVersionWithTheFieldsItHolds) {
  // Versions 3, 4 and 5 occur both with and without persist and useGrid, so the version number
  // alone does not tell a reader whether they are there. For {5, false, ...} autoAnalyze comes
  // from the file, while persist keeps the held 8.
  struct Case {
    int version;
    bool persistAndGridWritten;
    Fields read;
  } cases[] = {
      {1, false, {false, false, false}}, {2, false, {true, false, false}}, {3, true, {true, true, false}},
      {3, false, {true, false, false}},  {4, true, {true, true, false}},   {4, false, {true, false, false}},
      {5, true, {true, true, false}},    {5, false, {true, false, false}}, {6, true, {true, true, true}},
      {7, true, {true, true, true}},     {8, true, {true, true, true}},
  };
  fixture::InProject project;
  fixture::TestOpt t;
  for (Case const &c : cases) {
    std::string what = "version " + std::to_string(c.version) + (c.persistAndGridWritten ? "" : " without 22-23");
    ASSERT_TRUE(fixture::TestOptFile(t, c.version, c.persistAndGridWritten).saveTo(project.file(L"t.opt")));
    TestOptions held = Held();
    // Each case loads into a new copy of the held values, so a field left over from one version
    // cannot pass for a field read from the next.
    TestOptions o = held;
    BoxRecorder boxes;
    ASSERT_TRUE(o.load(JString(L"t.opt"), true)) << what << ": " << (boxes.count() ? boxes.lastText() : "");
    ExpectRead(o, t, held, c.read, what);
    EXPECT_EQ(o.getVersion(), 8) << what; // stored again, it is version 8
  }
}

TEST(TestOptions, ABadFileIsRefusedAndChangesNothing) {
  fixture::InProject project;
  fixture::TestOpt t;
  std::vector<uint8_t> cut = fixture::TestOptFile(t, 8).get();
  cut.resize(cut.size() - 3); // inside the last text
  ByteWriter foreign;
  // A header alone is enough, because the file has to be refused by its type name before any field
  // is read.
  foreign.fileHeader(L"Logon Options", 1, 0);
  // Versions 9 and 0 lie just outside the known range of 1 to 8, so both of its ends are tested.
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
    char const *reason;
  } cases[] = {
      {"cut short", cut, "EOF"},
      {"version 9", fixture::TestOptFile(t, 9).get(), "Unknown Test Options version=9."},
      {"version 0", fixture::TestOptFile(t, 0).get(), "Unknown Test Options version=0."},
      {"another type", foreign.get(), "Not a \"Test Options\" file."},
  };
  for (Case const &c : cases) {
    WriteFileBytes(project.file(L"bad.opt"), c.bytes);
    TestOptions held = Held();
    TestOptions o = held;
    // A new recorder for each case, so that the count of one below means one box for this file and
    // not a running total.
    BoxRecorder boxes;
    EXPECT_FALSE(o.load(JString(L"bad.opt"), true)) << c.what;
    // Stops the test if there was no box, as the lines below read the last one.
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    EXPECT_NE(boxes.lastText().find(c.reason), std::string::npos) << c.what << ": " << boxes.lastText();
    // held serves as both the file's values and the old ones, so every field is compared with what
    // the object held. The cut file is the hard case: it fails only in its last text, after the
    // other fields could be read, so load must not change the object until the whole file has been
    // read.
    ExpectRead(o, AsFixture(held), held, {true, true, true}, c.what); // nothing changed
  }
}

TEST(TestOptions, AFailedStoreKeepsTheOldFile) {
  fixture::InProject project;
  TestOptions o;
  // The first store puts a good file in place, which the failing one must then leave alone.
  ASSERT_TRUE(o.store());
  std::vector<uint8_t> before = ReadFileBytes(project.file(L"config\\test\\test.opt"));
  // The default is 240, so any part of the second store that reached the file would change its
  // bytes.
  o.calTimeout = 5;
  o.extraText = JString(1000001, L'x'); // longer than any reader takes: the write fails part-way
  BoxRecorder boxes;
  EXPECT_FALSE(o.store());
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1014)");
  EXPECT_NE(boxes.lastText().find("Invalid length=1000001"), std::string::npos) << boxes.lastText();
  EXPECT_EQ(ReadFileBytes(project.file(L"config\\test\\test.opt")), before);
  // The old file must be the only one in the folder, so a failed store may not leave a partly
  // written file beside it.
  EXPECT_EQ(FolderNames(project.file(L"config\\test")), std::vector<std::wstring>{L"test.opt"});
}

TEST(TestOptions, FormatsOfTheRangeButtons) {
  struct Case {
    // The three formatters share one signature, so a single table can drive them all.
    JString (*format)(int);
    int value;
    char const *text;
  } cases[] = {
      {&FormatCalTimeout, 90, "01:30"},  {&FormatCalTimeout, 0, "00:00"},   {&FormatCalTimeout, 1440, "24:00"},
      {&FormatCalTimeout, 5, "00:05"},   {&FormatMaxCalSize, 0, "UNLIMITED"}, {&FormatMaxCalSize, -3, "UNLIMITED"},
      {&FormatMaxCalSize, 4000, "4,000 MB"}, {&FormatMaxCalSize, 12, "12 MB"}, {&FormatAcquireDuring, -1, "PULL"},
      {&FormatAcquireDuring, 0, "STOP"}, {&FormatAcquireDuring, 1, "PUSH"},  {&FormatAcquireDuring, 2, "???"},
      {&FormatAcquireDuring, -2, "???"},
  };
  for (Case const &c : cases) EXPECT_EQ(Narrow(c.format(c.value)), c.text) << c.value;
}

TEST(TestOptions, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  fixture::InProject project;
  BoxRecorder boxes;
  // The seed is a whole version 7 file, one of the older versions that load still accepts. The
  // lambda's result tells the driver whether a mutated file was taken or refused.
  FuzzTally tally = RunObjectFuzzDriver<TestOptions>(
      {MakeFuzzSeed("test options", fixture::TestOptFile(fixture::TestOpt(), 7))}, 600, 802, FuzzBounds(),
      [](TestOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  // Both outcomes must occur: if no file were taken, the mutations would never get past the first
  // checks, and if none were refused, the failure path would go untested.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
