// The tick option files: defaults, where they lie in project and file mode,
// and their bytes, written and read, against the layout's own byte writer.
#include <tubeforge/tickoptions.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/scopedvalue.h>
#include <testsupport/tubeforgebytes.h>

namespace tb = tubeforgebytes;

namespace {

// Checks the tick options in both directions against records from a separate byte writer: the
// bytes that store() leaves are compared with the writer's, and load() has to bring back the
// values the writer put in a file. ExpectParam compares one record field by field, and Changed
// supplies the values for the reading tests. An object that was not loaded holds the defaults,
// which is how a refused file is told from one that was taken. The file mode test switches both
// the project flag and TOLVARAN_DIR, and puts them back.
void ExpectParam(TickParam const &p, tb::TickParam const &w, char const *what) {
  EXPECT_EQ(p.used, w.used) << what;
  EXPECT_EQ(p.firstAlways, w.firstAlways) << what;
  EXPECT_EQ(p.lastAlways, w.lastAlways) << what;
  EXPECT_EQ(p.firstLastBy, w.firstLastBy) << what;
  EXPECT_EQ(p.alignEnds, w.alignEnds) << what;
  EXPECT_EQ(p.inc, w.inc) << what;
  EXPECT_EQ(p.tickLength, w.tickLength) << what;
  EXPECT_EQ(p.maxLength, w.maxLength) << what;
  EXPECT_EQ(p.closestTube, w.closestTube) << what;
}

// The lengths 0.5, 2.25 and 0.75 are exact in binary, so ExpectParam can compare them with
// EXPECT_EQ and needs no tolerance.
tb::TickParam Changed() {
  tb::TickParam p;
  p.used = false;
  p.firstAlways = false;
  p.lastAlways = true;
  p.firstLastBy = 3;
  p.alignEnds = true;
  p.inc = 10;
  p.tickLength = 0.5;
  p.maxLength = 2.25;
  p.closestTube = 0.75;
  return p;
}

TEST(TickOptions, DefaultsAndFileNames) {
  TickOptions o("auto");
  ExpectParam(o.param[TickOptions::ROW], tb::TickParam(), "row");
  ExpectParam(o.param[TickOptions::COL], tb::DefaultColTicks(), "column");
  EXPECT_EQ(Narrow(o.getFileName()), "config\\tubeforge\\auto_tick.opt");
  EXPECT_EQ(Narrow(TickOptionFile("manual", false)), "config\\tubeforge\\manual_tick.opt");
  EXPECT_EQ(Narrow(TickOptionFile("manual", true)), "[TOLVARAN_DIR]\\config\\manual_tick.opt");
  EXPECT_EQ(Narrow(AutoTickOpt.getShortName()), "auto");
  EXPECT_EQ(Narrow(ManualTickOpt.getShortName()), "manual");
}

TEST(TickOptions, StoredByteForByteInTheProject) {
  TickOptions o("auto");
  ASSERT_TRUE(o.store());
  EXPECT_EQ(ReadFileBytes(L"config\\tubeforge\\auto_tick.opt"),
            tb::TickOptionFile(tb::TickParam(), tb::DefaultColTicks()).get());
  TickOptions back("auto");
  // A value the file does not hold: the 5 found afterwards can only come from load(), not from the
  // constructor's default.
  back.param[TickOptions::ROW].inc = 99;
  ASSERT_TRUE(back.load());
  EXPECT_EQ(back.param[TickOptions::ROW].inc, 5);
}

// Without a project the files lie in the installation's config folder.
TEST(TickOptions, StoredByteForByteInFileMode) {
  TempDir install;
  std::wstring before(1024, L'\0');
  // For a value that fits, the call returns its length without the closing null, and the resize
  // trims the buffer to just that text.
  before.resize(GetEnvironmentVariableW(L"TOLVARAN_DIR", &before[0], 1024));
  SetEnvironmentVariableW(L"TOLVARAN_DIR", install.path().c_str());
  {
    // The flag goes back at the end of this block, which the last check of the test relies on.
    ScopedValue<bool> fileMode(Proj.notProject, true);
    ASSERT_TRUE(Proj.isFileMode());
    TickOptions o("manual");
    o.param[TickOptions::COL].inc = 10;
    o.param[TickOptions::COL].used = true;
    ASSERT_TRUE(o.store());
    // With used set and inc at 10, the column matches a plain TickParam except for inc, so the
    // expected record starts from that and not from DefaultColTicks().
    tb::TickParam col;
    col.inc = 10;
    EXPECT_EQ(ReadFileBytes(install.file(L"config\\manual_tick.opt")), tb::TickOptionFile(tb::TickParam(), col).get());
    // Written by the byte writer and not by store(), so reading is tested on its own.
    ASSERT_TRUE(tb::TickOptionFile(Changed(), Changed()).saveTo(install.file(L"config\\auto_tick.opt")));
    TickOptions read("auto");
    ASSERT_TRUE(read.load());
    ExpectParam(read.param[TickOptions::ROW], Changed(), "row");
    ExpectParam(read.param[TickOptions::COL], Changed(), "column");
  }
  SetEnvironmentVariableW(L"TOLVARAN_DIR", before.c_str());
  EXPECT_FALSE(Proj.isFileMode());
}

TEST(TickOptions, ReadFromFixtures) {
  TempDir dir;
  struct Case {
    char const *what;
    ByteWriter file;
    bool loads;
  };
  tb::TickParam otherVersion = Changed();
  otherVersion.version = 7; // not looked at
  ByteWriter cut = tb::TickOptionFile(Changed(), Changed());
  // Dropping the last 8 bytes leaves the first record whole. The reader thus meets good row values
  // before it fails, and must still not keep them.
  std::vector<uint8_t> shortBytes(cut.get().begin(), cut.get().end() - 8);
  ByteWriter shortFile;
  shortFile.bytes(shortBytes);
  ByteWriter foreign;
  foreign.fileHeader(L"Print Options", 1, 0);
  Case const cases[] = {
      {"changed", tb::TickOptionFile(Changed(), Changed()), true},
      {"record version not looked at", tb::TickOptionFile(otherVersion, otherVersion), true},
      {"second record cut short", shortFile, false},
      {"another file type", foreign, false},
  };
  for (Case const &c : cases) {
    std::wstring path = dir.file(L"t_tick.opt");
    ASSERT_TRUE(c.file.saveTo(path));
    // A new recorder for each case starts its count at zero, so a refusal must show exactly one
    // box and a good file none.
    BoxRecorder boxes;
    TickOptions o("t");
    bool loaded = o.load(JString(path.c_str()), false);
    EXPECT_EQ(loaded, c.loads) << c.what;
    if (c.loads) {
      ExpectParam(o.param[TickOptions::ROW], Changed(), c.what);
      EXPECT_EQ(boxes.count(), 0u) << c.what;
    } else {
      // Nothing is taken from a file that could not be read whole.
      ExpectParam(o.param[TickOptions::ROW], tb::TickParam(), c.what);
      ExpectParam(o.param[TickOptions::COL], tb::DefaultColTicks(), c.what);
      ASSERT_EQ(boxes.count(), 1u) << c.what;
      EXPECT_NE(boxes.lastTitle().find("(01-1013)"), std::string::npos) << c.what;
    }
  }
}

} // namespace
