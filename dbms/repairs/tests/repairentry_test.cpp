// A new repair's values and the order of repairs; "config\dbms\repairs.opt"
// byte for byte, its defaults, and a damaged file that keeps them.
#include <dbms/repairentry.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/repairhistorybytes.h>

using namespace repairhistorybytes;

// Checks the repair record, its comparison and the options file without opening a dialog or a
// database. Records are built in memory and compared directly; the options tests write a file into
// a temporary folder, load it into a RepairOptions and look at the fields, once storing it again
// to compare the bytes. Each test makes its own objects, so none depends on another having run.
TEST(RepairEntry, ANewRepairIsPermanentNewAndUnmarked) {
  RepairEntry r;
  EXPECT_TRUE(r.isNew());
  EXPECT_TRUE(r.is_perm);
  EXPECT_TRUE(r.date_scheduled.isNull());
  EXPECT_TRUE(r.date_completed.isNull());
  EXPECT_TRUE(r.isScheduled());
  EXPECT_FALSE(r.selected);
  EXPECT_FALSE(r.modified);
  EXPECT_EQ(r.row + r.col + r.sec, 0);
  EXPECT_EQ(r.loc_off, 0);
  EXPECT_EQ(r.length, 0);
  EXPECT_TRUE(r.repair_type.isNull() && r.site.site_code.isNull() && r.comment.isNull());
  // isNew() goes by the bookmark: once it holds a value the repair counts as stored.
  r.bookmark = COleVariant(7L);
  RepairEntry copy = r;
  EXPECT_FALSE(copy.isNew()) << "copies keep the bookmark";
}

TEST(RepairEntry, OrderBySectionRowColumnThenScheduledDate) {
  auto make = [](short sec, short row, short col, long date) {
    RepairEntry r;
    r.sec = sec;
    r.row = row;
    r.col = col;
    r.date_scheduled = JDateTime(date);
    return r;
  };
  // In the first three cases the keys after the deciding one point the other way: section 0 comes
  // before section 1 although its row, column and date are 9 against 1. Results must be exactly
  // -1, 0 or 1, as the swapped call is compared with the negated number.
  struct Case {
    RepairEntry a, b;
    int expected;
  } const cases[] = {
      {make(0, 9, 9, 9), make(1, 1, 1, 1), -1}, {make(0, 1, 9, 9), make(0, 2, 1, 1), -1},
      {make(0, 1, 1, 9), make(0, 1, 2, 1), -1}, {make(0, 1, 1, 100), make(0, 1, 1, 200), -1},
      {make(0, -1, 1, 1), make(0, 1, 1, 1), -1}, {make(0, 1, 1, 5), make(0, 1, 1, 5), 0},
  };
  for (Case const &c : cases) {
    EXPECT_EQ(CompareRepairs(&c.a, &c.b), c.expected);
    EXPECT_EQ(CompareRepairs(&c.b, &c.a), -c.expected);
  }
}

TEST(RepairOptions, DefaultsAndTheFileByteForByte) {
  RepairOptions defaults;
  EXPECT_EQ(Narrow(defaults.getFileName()), "config\\dbms\\repairs.opt");
  EXPECT_EQ(Narrow(defaults.getTypeName()), "Repair Options");
  EXPECT_EQ(defaults.getVersion(), 1);
  EXPECT_EQ(defaults.view, VIEW_ALL);
  EXPECT_EQ(Narrow(defaults.outageFilter), "All");
  EXPECT_EQ(Narrow(defaults.typeFilter), "All");

  TempDir folder;
  std::wstring path = folder.file(L"repairs.opt");
  ASSERT_TRUE(RepairOptionsFile(VIEW_NEED_HEAT_NUMBERS, L"Current", L"Sleeve").saveTo(path));
  RepairOptions o;
  ASSERT_TRUE(o.load(JString(path.c_str()), false));
  EXPECT_EQ(o.view, VIEW_NEED_HEAT_NUMBERS);
  EXPECT_EQ(Narrow(o.outageFilter), "Current");
  EXPECT_EQ(Narrow(o.typeFilter), "Sleeve");
  std::wstring out = folder.file(L"out.opt");
  ASSERT_TRUE(o.store(JString(out.c_str()), false));
  EXPECT_EQ(ReadFileBytes(out), RepairOptionsFile(VIEW_NEED_HEAT_NUMBERS, L"Current", L"Sleeve").get());

  // Loading into the same object again must replace what the first file left there.
  ASSERT_TRUE(RepairOptionsFile(VIEW_SELECTED, L"2019 FALL", L"Plug", 9).saveTo(path));
  ASSERT_TRUE(o.load(JString(path.c_str()), false)) << "the stored version is not looked at";
  EXPECT_EQ(o.view, VIEW_SELECTED);
  EXPECT_EQ(Narrow(o.outageFilter), "2019 FALL");
}

TEST(RepairOptions, ADamagedFileKeepsWhatTheOptionsHeld) {
  TempDir folder;
  std::wstring path = folder.file(L"repairs.opt");
  std::vector<uint8_t> good = RepairOptionsFile(VIEW_COMPLETED, L"2019 FALL", L"Plug").get();
  ByteWriter longText;
  // The 900000 claims a text far longer than the four bytes left after it.
  longText.fileHeader(L"Repair Options", 1, 0).i32(2).i32(900000).i32(0);
  // Much of the cut file can still be read, yet nothing from it may reach the options.
  for (std::vector<uint8_t> const &bytes : {std::vector<uint8_t>(good.begin(), good.end() - 6), longText.get()}) {
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    BoxRecorder boxes;
    RepairOptions o;
    EXPECT_FALSE(o.load(JString(path.c_str()), false));
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(o.view, VIEW_ALL);
    EXPECT_EQ(Narrow(o.outageFilter), "All");
    EXPECT_EQ(Narrow(o.typeFilter), "All");
  }
}
