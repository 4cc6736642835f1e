// "queladmin.opt": the six start folders of the choosers, written byte for
// byte as version 2, read alike for every version, in the installation's
// config folder; a missing file keeps the defaults, a bad one changes nothing.
#include <queladmin/queladminoptions.h>
#include <gtest/gtest.h>
#include <tavik/jmacro.h>
#include <testsupport/adminbytes.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

namespace {

// Joining the folders in file order lets one comparison cover all six. The bar after each keeps
// empty ones visible.
std::string Fields(QuelAdminOptions const &o) {
  std::string s;
  for (JString const *f : {&o.rootDir, &o.dataDir, &o.reportDir, &o.dbmsDir, &o.mapDir, &o.compDir})
    s += Narrow(*f) + "|";
  return s;
}

// All six values differ, so two folders read in the wrong order would show.
adminbytes::QuelAdminFolders Chosen() {
  adminbytes::QuelAdminFolders f;
  f.root = L"D:\\old\\";
  f.data = L"E:\\raw\\";
  f.reports = L"E:\\reports\\";
  f.dbms = L"E:\\db\\";
  f.maps = L"E:\\maps\\";
  f.comp = L"E:\\comp\\";
  return f;
}

class QuelAdminOptionsTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
};

} // namespace

TEST_F(QuelAdminOptionsTest, DefaultsAreWrittenAsVersion2ByteForByteInTheInstallationsConfig) {
  QuelAdminOptions o;
  // The name keeps its macro unexpanded. The tests pass paths in their own temporary folder to
  // load and store instead.
  EXPECT_EQ("[TOLVARAN_DIR]\\config\\queladmin.opt", Narrow(o.getFileName()));
  ASSERT_TRUE(o.store(tmp.jfile(L"queladmin.opt"), false));
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"queladmin.opt"));
  EXPECT_EQ(adminbytes::QuelAdminOptionsFile(adminbytes::QuelAdminFolders()).get(), got) << HexDump(got);
}

TEST_F(QuelAdminOptionsTest, EveryVersionReadsTheSixFoldersInOrder) {
  // Version 3 lies above the one that is written and must still be read in the same way.
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(adminbytes::QuelAdminOptionsFile(Chosen(), version).saveTo(tmp.file(L"q.opt")));
    QuelAdminOptions o;
    ASSERT_TRUE(o.load(tmp.jfile(L"q.opt"), false));
    EXPECT_EQ("D:\\old\\|E:\\raw\\|E:\\reports\\|E:\\db\\|E:\\maps\\|E:\\comp\\|", Fields(o));
  }
  QuelAdminOptions o;
  // The file left by the loop is the version 3 one, yet storing it gives version 2: the version
  // read is not carried along.
  o.load(tmp.jfile(L"q.opt"), false);
  ASSERT_TRUE(o.store(tmp.jfile(L"again.opt"), false));
  EXPECT_EQ(adminbytes::QuelAdminOptionsFile(Chosen()).get(), ReadFileBytes(tmp.file(L"again.opt")));
}

TEST_F(QuelAdminOptionsTest, AMissingFileKeepsTheDefaultsAndABrokenOneChangesNothing) {
  QuelAdminOptions o;
  std::string defaults = Fields(o);
  EXPECT_FALSE(o.load(tmp.jfile(L"none.opt"), false));
  EXPECT_EQ(defaults, Fields(o));
  // A missing file is refused without a message, while the broken one below brings exactly one
  // box.
  EXPECT_EQ(0u, boxes.count());

  std::vector<uint8_t> whole = adminbytes::QuelAdminOptionsFile(Chosen()).get();
  // The first five folders are still whole here, so the defaults survive only if load takes over
  // nothing until everything has been read.
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 10); // the last folder breaks off
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), cut));
  EXPECT_FALSE(o.load(tmp.jfile(L"cut.opt"), false));
  EXPECT_EQ(defaults, Fields(o));
  ASSERT_EQ(1u, boxes.count());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
}

TEST_F(QuelAdminOptionsTest, MutatedFilesLoadOrLeaveTheFoldersAsTheyWere) {
  FuzzTally tally = RunObjectFuzzDriver<QuelAdminOptions>(
      {MakeFuzzSeed("queladmin options", adminbytes::QuelAdminOptionsFile(Chosen()))}, 300, 4711, FuzzBounds(),
      [](QuelAdminOptions &o, std::wstring const &path) {
        std::string before = Fields(o);
        bool taken = o.load(JString(path.c_str()), false);
        // A refused file must leave the object untouched, wherever in the file the reading failed.
        if (!taken) EXPECT_EQ(before, Fields(o));
        return taken;
      });
  // Both outcomes must occur, or the run would have tried only one side of the rule.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
