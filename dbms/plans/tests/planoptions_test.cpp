// "plan.opt" byte for byte, the string list record, the quoted code list
// shown and read back, and damaged files that keep the defaults.
#include <dbms/planoptions.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/planbytes.h>
#include <cstring>

namespace {

// Checks the plan options against bytes built independently by planbytes, in both directions: what
// store writes is compared with the expected file, and files the builder wrote are loaded back.
// Damaged files must leave a fresh object at its defaults, and the string list record and the code
// list parser are checked on their own. List and Texts convert between literals and the toolkit's
// arrays, so that comparisons run on plain vectors.
std::vector<std::string> Texts(JArray<JString> const &list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.getCount(); ++i) out.push_back(Narrow(list[i]));
  return out;
}

JArray<JString> List(std::vector<wchar_t const *> const &texts) {
  JArray<JString> list;
  for (auto t : texts) list.add(JString(t));
  return list;
}

} // namespace

TEST(PlanOptions, FileByteForByteAndBack) {
  TempDir tmp;
  BoxRecorder boxes;
  PlanOptions o;
  o.probeRequired = true;
  o.incompleteCodes = List({L"INR", L"RBD", L"DNI"});
  ASSERT_TRUE(o.store(tmp.jfile(L"plan.opt"), true));
  EXPECT_EQ(planbytes::PlanOptionFile(true, false, {L"INR", L"RBD", L"DNI"}).get(),
            ReadFileBytes(tmp.file(L"plan.opt")));

  // Both flags are the reverse of the first file's, so swapped or ignored flags would show; the
  // repeated "A" proves that order and duplicates survive.
  ASSERT_TRUE(planbytes::PlanOptionFile(false, true, {L"A", L"B", L"A"}).saveTo(tmp.file(L"other.opt")));
  PlanOptions back;
  ASSERT_TRUE(back.load(tmp.jfile(L"other.opt"), true));
  EXPECT_FALSE(back.probeRequired);
  EXPECT_TRUE(back.extentRequired);
  EXPECT_EQ((std::vector<std::string>{"A", "B", "A"}), Texts(back.incompleteCodes));
  EXPECT_EQ(0u, boxes.count());
}

TEST(PlanOptions, DamagedCountKeepsTheDefaults) {
  TempDir tmp;
  BoxRecorder boxes;
  std::vector<uint8_t> bytes = planbytes::PlanOptionFile(true, true, {L"INR", L"RBD"}).get();
  // The count follows two bytes into the body. The list's contents come after it, so a file with
  // no codes gives the same offset.
  size_t countAt = planbytes::PlanOptionFile(true, true, {}).bodyStart() + 2;
  struct Case {
    char const *what;
    int32_t count;
    size_t cut;
  };
  // The first three cases falsify only the count of a file holding two codes; the last keeps the
  // true count 2 and drops the final five bytes, so the read runs out inside the second code.
  Case const cases[] = {{"negative", -1, 0}, {"beyond the bytes left", 1 << 30, 0}, {"one too many", 3, 0},
                        {"cut in a code", 2, 5}};
  for (Case const &c : cases) {
    std::vector<uint8_t> damaged = bytes;
    memcpy(&damaged[countAt], &c.count, 4);
    damaged.resize(damaged.size() - c.cut);
    ASSERT_TRUE(WriteFileBytes(tmp.file(L"bad.opt"), damaged));
    PlanOptions o;
    boxes.clear();
    EXPECT_FALSE(o.load(tmp.jfile(L"bad.opt"), true)) << c.what;
    EXPECT_EQ(1u, boxes.count()) << c.what;
    // The file holds true for both flags ahead of the count, so false here shows that values read
    // before the failure do not reach the object.
    EXPECT_FALSE(o.probeRequired) << c.what;
    EXPECT_FALSE(o.extentRequired) << c.what;
    EXPECT_EQ(0, o.incompleteCodes.getCount()) << c.what;
  }
}

TEST(PlanOptions, StringListRecordOnlyReadsAndWrites) {
  TempDir tmp;
  JArray<JString> list = List({L"X", L"YY"});
  {
    JFile f(tmp.file(L"list.bin").c_str());
    f.open(L"wb");
    IO(f, &list);
    f.close();
  }
  ByteWriter expected;
  expected.i32(2).jstring(L"X").jstring(L"YY");
  EXPECT_EQ(expected.get(), ReadFileBytes(tmp.file(L"list.bin")));
  // Three old entries against two in the file: the read must replace the list and shrink it, not
  // append or overwrite in place.
  JArray<JString> back = List({L"old", L"older", L"oldest"});
  JFile f(tmp.file(L"list.bin").c_str());
  f.open(L"rb");
  IO(f, &back);
  EXPECT_EQ((std::vector<std::string>{"X", "YY"}), Texts(back));
  f.rewind();
  // With mode 0 the record neither reads nor writes: the position stays at 0 after the rewind and
  // the list keeps its two entries.
  f.setIOMode(0);
  IO(f, &back);
  EXPECT_EQ(0, f.getPos());
  EXPECT_EQ(2, back.getCount());
}

TEST(PlanOptions, CodeListShownAndReadBack) {
  struct Case {
    wchar_t const *typed;
    std::vector<std::string> codes;
    char const *shown;
  };
  Case const cases[] = {
      {L"  INR,'RBD' , ,DNI  ", {"INR", "RBD", "DNI"}, "'INR', 'RBD', 'DNI'"},
      {L"INR RBD", {"INR", "RBD"}, "'INR', 'RBD'"},
      {L"'INR', 'INR'", {"INR", "INR"}, "'INR', 'INR'"},
      {L"", {}, ""},
      {L" , '' ,", {}, ""},
  };
  for (Case const &c : cases) {
    JArray<JString> codes = ParseCodeList(JString(c.typed));
    EXPECT_EQ(c.codes, Texts(codes)) << Narrow(c.typed);
    EXPECT_EQ(c.shown, Narrow(FormatQuotedList(codes))) << Narrow(c.typed);
    // The shown form must parse to the same codes, since quotes and commas are dropped again on
    // reading.
    EXPECT_EQ(c.codes, Texts(ParseCodeList(FormatQuotedList(codes)))) << Narrow(c.typed);
  }
}
