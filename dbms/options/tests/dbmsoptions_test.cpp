// "config\dbms\dbms.opt": a fresh project's defaults, version 2 byte for byte
// (the colours in the file's own order), version 1 taking the project's
// database format and written back as version 2, the tube info tab record,
// and files with bad counts or cut short changing nothing.
#include <dbms/dbmsoptions.h>
#include <basislib/project.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dbmsbytes.h>
#include <testsupport/paths.h>
#include <testsupport/recordio.h>
#include <testsupport/scopedvalue.h>
#include <cstring>

namespace {

// Flattens the options into one line, so that a single comparison shows a change in any field
// printed here. The colours come as watermark, map, fill, tick and select. System macros are left
// out, so a test that cares about them has to check them itself.
std::string Summary(DBMSOptions const &o) {
  std::string s;
  char line[400];
  std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f %d%d%d %d %06lX %06lX %06lX %06lX %06lX %d %d", o.leftMargin,
                o.rightMargin, o.topMargin, o.bottomMargin, o.drawMapRect, o.drawTitleRect, o.drawLegendRect,
                o.mdbFormat, o.watermarkColor, o.mapColor, o.fillColor, o.tickColor, o.selectColor,
                o.displayTickSize, o.printTickSize);
  s = line;
  // List items are appended only when there are some, so options with empty lists give just the
  // fixed fields. They go to the string and not to line, whose 400 bytes need to hold only the
  // numbers.
  for (int i = 0; i < o.tubeInfoTabs.getCount(); ++i)
    s += " tab:" + Narrow(o.tubeInfoTabs[i].name) + "=" + Narrow(o.tubeInfoTabs[i].sql);
  for (int i = 0; i < o.userMacros.numEntry(); ++i)
    s += " " + Narrow(o.userMacros[i].name) + "=" + Narrow(o.userMacros[i].value);
  for (int i = 0; i < o.recentDatabases.getCount(); ++i) s += " db:" + Narrow(o.recentDatabases[i]);
  for (int i = 0; i < o.recentMaps.getCount(); ++i) s += " map:" + Narrow(o.recentMaps[i]);
  return s;
}

// The file's side of the same choices that ChosenOptions makes in the program's object. The two
// must be changed together, since the tests compare the bytes built from one with the bytes stored
// from the other.
dbmsbytes::DbmsOptions Chosen() {
  dbmsbytes::DbmsOptions o;
  o.left = 1;
  o.right = 0.5;
  o.top = 0.25;
  o.bottom = 0.75;
  o.titleRect = false;
  o.mdbFormat = 2000;
  // No byte value occurs twice among the five colours, so swapping two colours, or the bytes
  // within one, changes the file.
  o.watermark = 0x010203;
  o.map = 0x040506;
  o.select = 0x070809;
  o.fill = 0x0A0B0C;
  o.tick = 0x0D0E0F;
  o.displayTicks = 10;
  o.printTicks = 5;
  o.tabs = {{L"Repairs", L"SELECT * FROM repairs"}};
  o.macros = {{L"[INSPECTOR]", L"Ann"}};
  o.databases = {L"dbms\\project.mdb", L"dbms\\old.mdb"};
  o.maps = {L"maps\\demo.map"};
  return o;
}

DBMSOptions ChosenOptions() {
  DBMSOptions o;
  o.leftMargin = 1;
  o.rightMargin = 0.5;
  o.topMargin = 0.25;
  o.bottomMargin = 0.75;
  o.drawTitleRect = false;
  o.mdbFormat = 2000;
  o.watermarkColor = 0x010203;
  o.mapColor = 0x040506;
  o.selectColor = 0x070809;
  o.fillColor = 0x0A0B0C;
  o.tickColor = 0x0D0E0F;
  o.displayTickSize = 10;
  o.printTickSize = 5;
  TubeInfoTab tab;
  tab.name = L"Repairs";
  tab.sql = L"SELECT * FROM repairs";
  o.tubeInfoTabs.add(tab);
  o.userMacros.set(JString(L"[INSPECTOR]"), "%s", "Ann");
  o.recentDatabases.add(JString(L"dbms\\project.mdb"));
  o.recentDatabases.add(JString(L"dbms\\old.mdb"));
  o.recentMaps.add(JString(L"maps\\demo.map"));
  return o;
}

class DbmsOptionsTest : public ::testing::Test {
protected:
  TempDir tmp;
  BoxRecorder boxes;
};

} // namespace

TEST_F(DbmsOptionsTest, AFreshProjectHasTheDefaults) {
  DBMSOptions o;
  EXPECT_EQ("config\\dbms\\dbms.opt", Narrow(o.getFileName()));
  EXPECT_EQ("DBMS Options", Narrow(o.getTypeName()));
  // Four margins, the three rectangle flags as 111, the database format 2002, the five colours,
  // then tick sizes 8 and 7; nothing follows because the lists start empty.
  EXPECT_EQ("0.50 0.50 0.50 0.50 111 2002 C0C0C0 D0FFFD 000000 000080 00FF00 8 7", Summary(o));
  // A missing file makes load return false, but without a box, as a fresh project has none yet.
  EXPECT_FALSE(o.load(tmp.jfile(L"none.opt"), false));
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(DbmsOptionsTest, Version2IsWrittenByteForByteWithTheColoursInTheFilesOrder) {
  DBMSOptions o = ChosenOptions();
  // Chosen knows nothing of this macro, so the byte comparison fails if it reaches the file; the
  // count after loading is checked as well because Summary doesn't print it.
  o.systemMacros.set(JString(L"[PROJECT NAME]"), "%s", "never stored");
  ASSERT_TRUE(o.store(tmp.jfile(L"dbms.opt"), false));
  std::vector<uint8_t> got = ReadFileBytes(tmp.file(L"dbms.opt"));
  EXPECT_EQ(dbmsbytes::DbmsOptionsFile(Chosen()).get(), got) << HexDump(got);
  DBMSOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"dbms.opt"), false));
  EXPECT_EQ(Summary(ChosenOptions()), Summary(back));
  EXPECT_EQ(0, back.systemMacros.numEntry());
}

TEST_F(DbmsOptionsTest, Version1TakesTheProjectsDatabaseFormatAndIsWrittenBackAsVersion2) {
  // 1997 is the telling year: it equals neither the 2000 in Chosen nor the default 2002, so it can
  // come only from the project.
  for (int year : {1997, 2000}) {
    SCOPED_TRACE(year);
    ScopedValue<int> format(Proj.legacyYear, year);
    ASSERT_TRUE(dbmsbytes::DbmsOptionsFile(Chosen(), 1).saveTo(tmp.file(L"v1.opt")));
    DBMSOptions o;
    ASSERT_TRUE(o.load(tmp.jfile(L"v1.opt"), false));
    EXPECT_EQ(year, o.mdbFormat);
    ASSERT_TRUE(o.store(tmp.jfile(L"v2.opt"), false));
    // Only the format may differ from Chosen; the other fields and the lists must survive the way
    // from version 1 to version 2.
    dbmsbytes::DbmsOptions want = Chosen();
    want.mdbFormat = year;
    EXPECT_EQ(dbmsbytes::DbmsOptionsFile(want).get(), ReadFileBytes(tmp.file(L"v2.opt")));
  }
}

TEST_F(DbmsOptionsTest, ATubeInfoTabsDefaultQueryFollowsTheModelsSections) {
  EXPECT_EQ("SELECT *\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\n", Narrow(DefaultTubeInfoSql(false)));
  EXPECT_EQ("SELECT *\nFROM report\nWHERE row = [ROW]\nAND   col = [COL]\nAND sec = [SEC]",
            Narrow(DefaultTubeInfoSql(true)));
  TubeInfoTab tab;
  EXPECT_TRUE(tab.name.isNull());
  // Whether the model has sections depends on the state of SG, so the expected text is asked for
  // and not spelled out.
  EXPECT_EQ(Narrow(DefaultTubeInfoSql(SG.hasSecs())), Narrow(tab.sql));
  tab.name = L"Plugs";
  ByteWriter want;
  // The record is a version of 1, the name and the SQL text, in that order.
  want.i32(1).jstring(L"Plugs").jstring(std::wstring(static_cast<wchar_t const *>(tab.sql)));
  EXPECT_EQ(want.get(), WrittenBytes(tmp, &tab));
}

TEST_F(DbmsOptionsTest, ABadFileChangesNothing) {
  std::vector<uint8_t> whole = dbmsbytes::DbmsOptionsFile(Chosen()).get();
  // countAt is the byte offset of a 32-bit count that value overwrites. For the tabs it is 226 +
  // 32 for the margins + 3 flags + 4 for the format + 20 for the colours + 8 for the tick sizes =
  // 293.
  struct Case {
    char const *what;
    size_t countAt;
    int32_t value;
  };
  // The tab count stands right behind the fixed fields.
  size_t tabsAt = 226 + 4 * 8 + 3 + 4 + 5 * 4 + 2 * 4;
  // Without list items the file ends in the counts of the databases and the maps, four bytes each,
  // so both are found by stepping back from the end.
  ByteWriter noLists = dbmsbytes::DbmsOptionsFile(dbmsbytes::DbmsOptions());
  size_t mapsAt = noLists.size() - 4;
  size_t databasesAt = mapsAt - 4;
  Case const cases[] = {
      {"tabs beyond the bytes", tabsAt, 900},
      {"tabs beyond the limit", tabsAt, 5000},
      {"a negative tab count", tabsAt, -1},
  };
  DBMSOptions o = ChosenOptions();
  // The files hold a left margin of 1, so a load that took over even the first field before
  // failing would show in the summary.
  o.leftMargin = 2;
  std::string before = Summary(o);
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = whole;
    std::memcpy(&bytes[c.countAt], &c.value, 4);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), bytes));
    boxes.clear();
    EXPECT_FALSE(o.load(tmp.jfile(L"bad.opt"), false));
    EXPECT_EQ(1u, boxes.count());
    EXPECT_EQ(before, Summary(o));
  }
  // Counts of the recent lists in a file without tabs or macros.
  for (size_t at : {databasesAt, mapsAt}) {
    std::vector<uint8_t> bytes = noLists.get();
    int32_t many = 2000;
    std::memcpy(&bytes[at], &many, 4);
    bytes.resize(bytes.size() + 2000 * 6, 0); // enough bytes: the limit refuses it
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), bytes));
    EXPECT_FALSE(o.load(tmp.jfile(L"bad.opt"), false));
    EXPECT_EQ(before, Summary(o));
  }
  // The maps come last, so the cut falls inside the final path, after all else could be read. This
  // shows that a late failure also leaves the options as they were.
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), cut));
  EXPECT_FALSE(o.load(tmp.jfile(L"cut.opt"), false));
  EXPECT_EQ(before, Summary(o));
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(01-1013)"));
}
