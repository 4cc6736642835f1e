/*
 * Checks macro lists, which replace bracketed names in a text by their values, and the separate
 * replacement of bracketed environment variables. The list tests build a JMacro through List, run
 * one operation and compare names and values as narrow strings, since order matters both to
 * execute and to the stored form. The storage tests write a list to a temporary file and compare
 * its bytes, then read hand-made bytes back, sound and damaged. ReplaceMacros does not use a list
 * at all: it reads the process environment, so its tests set the variables they need first.
 */
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// Each value goes through "%s" because set takes a printf format; a percent sign in a value would
// otherwise be read as a conversion.
JMacro List(std::vector<std::pair<char const *, char const *>> const &entries) {
  JMacro list;
  for (auto const &e : entries) list.set(JString(e.first), "%s", e.second);
  return list;
}

// Gives the names in list order, so a comparison checks order and count as well as the names.
std::vector<std::string> Names(JMacro const &list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.numEntry(); ++i) names.push_back(Text(list[i].name));
  return names;
}

std::string ExceptionText(TavikException const &e) { return Text(e.text); }

} // namespace

TEST(JMacroEntry, SetNameAndBareName) {
  struct Case {
    char const *text;
    char const *name;
  };
  // The name is put in upper case and only missing brackets are added: "x]" gets just the opening
  // one, and "[Date]" is not bracketed twice. An empty name becomes "[]".
  Case const cases[] = {{"date", "[DATE]"}, {"[Date]", "[DATE]"}, {"a%db", "[A%DB]"}, {"x]", "[X]"}, {"", "[]"}};
  for (auto const &c : cases) {
    JMacroEntry e;
    e.setName(JString(c.text));
    EXPECT_EQ(Text(e.name), c.name) << c.text;
  }
  JMacroEntry e;
  e.setName(JString("cur date"));
  EXPECT_EQ(Text(e.bareName()), "CUR DATE");
}

TEST(JMacro, ExecuteRepeatsPasses) {
  // [B] stands before [A], so one pass on "[A]" finds no [B] yet and ends with "x[B]". The second
  // pass turns that into "xy".
  JMacro list = List({{"[B]", "y"}, {"[A]", "x[B]"}});
  EXPECT_EQ(Text(list.execute(JString("[A]"), 1)), "x[B]");
  EXPECT_EQ(Text(list.execute(JString("[A]"), 2)), "xy");
  EXPECT_EQ(Text(list.execute(JString("[A]-[A]-[B]"), 5)), "xy-xy-y");
  // A pass count of zero or below returns the text as it came.
  EXPECT_EQ(Text(list.execute(JString("[A]"), 0)), "[A]");
  EXPECT_EQ(Text(list.execute(JString("[A]"), -3)), "[A]");
  EXPECT_EQ(Text(JMacro().execute(JString("[A]"), 3)), "[A]");
  EXPECT_EQ(list.numEntry(), 2); // the list itself is not changed
  EXPECT_EQ(Text(list[1].value), "x[B]");
  // A pass goes through the entries in list order, each on the text so far.
  EXPECT_EQ(Text(List({{"[A]", "x[B]"}, {"[B]", "y"}}).execute(JString("[A]"), 1)), "xy");
}

TEST(JMacro, ExecuteOfASelfDoublingMacroStopsGrowing) {
  // Each pass doubles the text: "[A]" has 3 characters, so n passes give 3 * 2^n. That is 1572864
  // after 19 passes and 3145728 after 20, both within the bounds below, whereas 1000 passes could
  // never finish.
  JMacro list = List({{"[A]", "[A][A]"}});
  JString result = list.execute(JString("[A]"), 1000);
  EXPECT_GT(result.length(), 1000000);
  EXPECT_LE(result.length(), 4000000);
}

TEST(JMacro, SetReplacesOrAppends) {
  JMacro list;
  list.set(JString("[N]"), "%d-%s", 5, "x");
  list.set(JString("[M]"), "m");
  // The second set of [N] replaces "5-x" by "6" and keeps its place at index 0. Names are compared
  // by case, so [n] becomes a third entry.
  list.set(JString("[N]"), "%d", 6);
  list.set(JString("[n]"), "lower");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"[N]", "[M]", "[n]"}));
  EXPECT_EQ(Text(list[0].value), "6");
}

TEST(JMacro, LookupValueIsExact) {
  JMacro list = List({{"[CUR DATE]", "today"}});
  JMacroEntry found;
  // The lookup takes the name without its brackets and exactly in the stored case. A name with
  // brackets is not found.
  EXPECT_TRUE(list.lookupValue(JString("CUR DATE"), &found));
  EXPECT_EQ(Text(found.value), "today");
  EXPECT_FALSE(list.lookupValue(JString("cur date"), &found));
  EXPECT_FALSE(list.lookupValue(JString("[CUR DATE]"), &found));
}

TEST(JMacro, MergeKeepsExistingValues) {
  JMacro list = List({{"[A]", "first"}, {"[B]", "b"}});
  JMacro other = List({{"[A]", "second"}, {"[C]", "c"}});
  // Merging skips names the list already has, so [A] keeps "first" and only [C] is added. Merging
  // a list with itself therefore adds nothing.
  list += other;
  EXPECT_EQ(Names(list), (std::vector<std::string>{"[A]", "[B]", "[C]"}));
  EXPECT_EQ(Text(list[0].value), "first");
  list.merge(list);
  EXPECT_EQ(list.numEntry(), 3);

  // Unlike +=, the sum puts both lists end to end and keeps the second [A].
  JMacro sum = List({{"[A]", "1"}}) + List({{"[A]", "2"}, {"[B]", "3"}});
  EXPECT_EQ(Names(sum), (std::vector<std::string>{"[A]", "[A]", "[B]"}));
}

TEST(JMacro, SortIsOrdinalAndCaseSensitive) {
  // [AB] and [A] show that the brackets take part in the comparison: by bare names, A would come
  // before AB.
  JMacro list = List({{"[b]", ""}, {"[a]", ""}, {"[B]", ""}, {"[A]", ""}, {"[AB]", ""}});
  list.sort();
  // By units: 'B' sorts before ']', and upper case before lower case.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"[AB]", "[A]", "[B]", "[a]", "[b]"}));
  JMacroEntry a(JString("[A]"), JString()), b(JString("[B]"), JString());
  EXPECT_EQ(cmp_macro(&a, &b), -1);
  EXPECT_EQ(cmp_macro(&b, &a), 1);
  EXPECT_EQ(cmp_macro(&a, &a), 0);
}

TEST(JMacro, BuiltInTimeMacrosComeFromOneReading) {
  // Pins the time zone to UTC; _tzset makes the C runtime take up the changed variable.
  _putenv("TZ=UTC0");
  _tzset();
  JMacro list(true);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"[CUR MONTH]", "[CUR MONTH NAME]", "[CUR MONTH ABBR]", "[CUR DAY]",
                                      "[CUR YEAR]", "[CUR HOUR]", "[CUR MINUTE]", "[CUR SECOND]", "[CUR DATE]",
                                      "[CUR TIME]", "[CUR DATETIME]"}));
  // Puts the date and time together from the single parts. They equal the [CUR DATETIME] entry at
  // index 10 even when a second passes meanwhile, because the values were fixed when the list was
  // built.
  JString text = list.execute(JString("[CUR MONTH]/[CUR DAY]/[CUR YEAR] [CUR HOUR]:[CUR MINUTE]:[CUR SECOND]"), 1);
  EXPECT_EQ(Text(text), Text(list[10].value));
  EXPECT_EQ(Text(list[8].value) + " " + Text(list[9].value), Text(list[10].value));
  EXPECT_EQ(Text(list[1].value).substr(0, 3), Text(list[2].value));
  EXPECT_EQ(list[4].value.length(), 4);
  EXPECT_EQ(JMacro(false).numEntry(), 0);
}

TEST(JMacro, StoredForm) {
  TempDir tmp;
  JMacro list = List({{"[A]", "x[B]"}, {"[B]", ""}});
  JFile out;
  out.open(tmp.file(L"m.bin").c_str(), L"wb");
  // Mode 2 makes IO write and mode 1 makes it read; the same IO method serves both ways.
  out.setIOMode(2);
  list.IO(out);
  out.close();
  ByteWriter expected;
  // The layout is the list's version 1, the count 2, and then for each entry its own version 1,
  // its name and its value. An empty value is still written.
  expected.i32(1).i32(2).i32(1).jstring(L"[A]").jstring(L"x[B]").i32(1).jstring(L"[B]").jstring(L"");
  EXPECT_EQ(ReadFileBytes(tmp.file(L"m.bin")), expected.get()) << HexDump(ReadFileBytes(tmp.file(L"m.bin")));

  // Versions other than 1 are read alike.
  ByteWriter stored;
  stored.i32(3).i32(2).i32(7).jstring(L"[X]").jstring(L"1").i32(0).jstring(L"[Y]").jstring(L"2");
  ASSERT_TRUE(stored.saveTo(tmp.file(L"in.bin")));
  // Reading replaces what the list held, so [OLD] must be gone afterwards.
  JMacro back = List({{"[OLD]", "gone"}});
  JFile in;
  in.open(tmp.file(L"in.bin").c_str(), L"rb");
  in.setIOMode(1);
  back.IO(in);
  in.close();
  EXPECT_EQ(Names(back), (std::vector<std::string>{"[X]", "[Y]"}));
  EXPECT_EQ(Text(back[0].value), "1");
  EXPECT_EQ(Text(back[1].value), "2");
}

TEST(JMacro, DamagedStoredFormIsRefusedAndLeavesTheList) {
  struct Case {
    char const *what;
    ByteWriter bytes;
  };
  // The second case claims 100000000 entries but holds one, so the count can't be believed before
  // the entries are there. The third announces a value of length 40 and ends after one unit.
  std::vector<Case> cases;
  cases.push_back({"negative count", ByteWriter().i32(1).i32(-1)});
  cases.push_back({"count beyond the file", ByteWriter().i32(1).i32(100000000).i32(1).jstring(L"[A]")});
  cases.push_back({"entry cut short", ByteWriter().i32(1).i32(1).i32(1).jstring(L"[A]").i32(40).i16('a')});
  TempDir tmp;
  for (auto &c : cases) {
    ASSERT_TRUE(c.bytes.saveTo(tmp.file(L"bad.bin")));
    JMacro list = List({{"[KEEP]", "me"}});
    JFile in;
    in.open(tmp.file(L"bad.bin").c_str(), L"rb");
    in.setIOMode(1);
    EXPECT_THROW(list.IO(in), TavikException) << c.what;
    in.close();
    // The old entry survives every failure, so a list may take over the stored entries only once
    // all of them have been read.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"[KEEP]"})) << c.what;
  }
}

TEST(ReplaceMacros, EnvironmentVariables) {
  SetEnvironmentVariableW(L"TOLVARAN_DIR", L"C:\\X");
  // An empty variable is set, not missing, and must give an empty text. GetEnvironmentVariableW
  // returns 0 in both cases, so the length alone can't tell them apart.
  SetEnvironmentVariableW(L"MACRO_TEST_EMPTY", L"");
  SetEnvironmentVariableW(L"MACRO_TEST_B", L"b");
  struct Case {
    wchar_t const *src;
    char const *expected;
  };
  // A bracket without its end drops the rest of the text, as "a[b" gives "a". A closing bracket
  // alone is ordinary text.
  Case const cases[] = {
      {L"[TOLVARAN_DIR]\\bin\\", "C:\\X\\bin\\"},
      {L"a[MACRO_TEST_B]c[MACRO_TEST_B]", "abcb"},
      {L"x[MACRO_TEST_EMPTY]y", "xy"},
      {L"a[b", "a"},
      {L"no ] macro", "no ] macro"},
      {L"", ""},
  };
  for (auto const &c : cases) EXPECT_EQ(Text(ReplaceMacros(c.src)), c.expected) << Narrow(c.src);
}

TEST(ReplaceMacros, UnsetVariableThrows) {
  // A null value removes the variable, so the test does not depend on the environment it was
  // started from.
  SetEnvironmentVariableW(L"MACRO_TEST_UNSET", nullptr);
  try {
    ReplaceMacros(L"[MACRO_TEST_UNSET]\\x");
    FAIL() << "no exception";
  } catch (TavikException const &e) {
    EXPECT_EQ(e.kind, 1);
    EXPECT_EQ(ExceptionText(e), "GetEnvironmentVariable(MACRO_TEST_UNSET) failed.");
  }
  EXPECT_THROW(ReplaceMacros(L"[]"), TavikException);
}

TEST(ReplaceMacros, LongValuesAndBuffers) {
  std::wstring longValue(1000, L'v');
  SetEnvironmentVariableW(L"MACRO_TEST_LONG", longValue.c_str());
  // 1000 characters of value and 2 of "\f" make 1002, so the result isn't held to the length of a
  // path.
  EXPECT_EQ(ReplaceMacros(L"[MACRO_TEST_LONG]\\f").length(), 1002);

  SetEnvironmentVariableW(L"MACRO_TEST_B", L"b");
  // "abcde" and its terminator need exactly 6 units. The next buffer has 5, which holds the text
  // but not the terminator, and is refused.
  wchar_t fits[6];
  ReplaceMacros(L"a[MACRO_TEST_B]cde", fits);
  EXPECT_EQ(std::wstring(fits), L"abcde");
  wchar_t small[5] = L"old";
  EXPECT_THROW(ReplaceMacros(L"a[MACRO_TEST_B]cde", small), TavikException);
  // A failed call leaves the buffer empty: neither the old text nor a cut result stays in it.
  EXPECT_EQ(std::wstring(small), L"");
  wchar_t path[MAX_PATH];
  EXPECT_THROW(ReplaceMacros(L"[MACRO_TEST_LONG]", path), TavikException);
}
