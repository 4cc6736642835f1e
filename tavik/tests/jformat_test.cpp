/*
 * Checks the way from format texts and typed values to strings and back. The first group parses a
 * template holding one conversion into prefix, conversion and suffix and compares the record field
 * by field. The second writes values of several types as text, and the third reads text into
 * values, where the return code says whether the target was written. Targets are mostly filled
 * with 99 beforehand, so a failed conversion that still writes is noticed. The tests with dates
 * set the process time zone themselves and so do not depend on their order.
 */
#include <gtest/gtest.h>
#include <tavik/jdebug.h>
#include <tavik/jformat.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Turns the toolkit's wide text into a std::string, which compares with plain literals and prints
// readably on failure.
std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }



} // namespace

TEST(JFormatSpec, ResetValues) {
  JFormatSpec parsed;
  // The text sets every field to something other than its reset value, so a field that reset
  // forgets shows up below.
  parsed.parseFormat("x%-+08.3{s}ld y");
  parsed.reset();
  EXPECT_FALSE(parsed.left);
  EXPECT_FALSE(parsed.sign);
  EXPECT_EQ(parsed.pad, ' ');
  EXPECT_EQ(parsed.mod, ' ');
  EXPECT_EQ(parsed.fmt, ' ');
  EXPECT_EQ(parsed.width, 0);
  // After reset the precision is -1, while parsing a text without a precision leaves 0, as the
  // table of the next test shows.
  EXPECT_EQ(parsed.prec, -1);
  EXPECT_EQ(parsed.off, 0);
  EXPECT_STREQ(parsed.format, "");
  EXPECT_STREQ(parsed.prefix, "");
  EXPECT_STREQ(parsed.suffix, "");
  EXPECT_STREQ(parsed.sub, "");
}

TEST(JFormatSpec, ParseFormat) {
  struct Case {
    char const *text;
    char const *prefix, *format, *suffix, *sub;
    bool left, sign;
    char pad;
    int width, prec;
    char mod, fmt;
    // The index of the conversion letter in the source text, not in the parsed parts. In the case
    // with 50%% the letter u is at 20, counted with both percent signs, although the prefix holds
    // only one.
    int off;
  };
  // A star gives -1 for width or precision. A conversion given up halfway leaves no trace in the
  // fields: %5%d ends with width 0, and the cut %-5 with left false.
  Case const cases[] = {
      {"Total: %-8.2f kg", "Total: ", "%-8.2f", " kg", "", true, false, ' ', 8, 2, ' ', 'f', 12},
      {"%d", "", "%d", "", "", false, false, ' ', 0, 0, ' ', 'd', 1},
      {"%*.*ld", "", "%*.*ld", "", "", false, false, ' ', -1, -1, 'l', 'd', 5},
      {"50%% done %+05{abc}hu%", "50% done ", "%+05{abc}hu", "%", "abc", false, true, '0', 5, 0, 'h', 'u', 20},
      {"%Lf", "", "%Lf", "", "", false, false, ' ', 0, 0, 'L', 'f', 2},
      {"%{%H:%M}t", "", "%{%H:%M}t", "", "%H:%M", false, false, ' ', 0, 0, ' ', 't', 8},
      {"%.x", "", "%.x", "", "", false, false, ' ', 0, 0, ' ', 'x', 2},
      // Letters we do not take ('g', 'F', 'w', 'H') stay literal text.
      {"%g value %d", "%g value ", "%d", "", "", false, false, ' ', 0, 0, ' ', 'd', 10},
      {"%5%d", "%5", "%d", "", "", false, false, ' ', 0, 0, ' ', 'd', 3},
      {"%Hd x", "%Hd x", "", "", "", false, false, ' ', 0, 0, ' ', ' ', 0},
      {"no conversion", "no conversion", "", "", "", false, false, ' ', 0, 0, ' ', ' ', 0},
      {"cut %-5", "cut %-5", "", "", "", false, false, ' ', 0, 0, ' ', ' ', 0},
  };
  for (auto const &c : cases) {
    JFormatSpec parsed;
    parsed.parseFormat(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_STREQ(parsed.prefix, c.prefix);
    // Without a conversion the letter stays a blank, and then the format field is not checked.
    if (c.fmt != ' ') {
      EXPECT_STREQ(parsed.format, c.format);
    }
    EXPECT_STREQ(parsed.suffix, c.suffix);
    EXPECT_STREQ(parsed.sub, c.sub);
    EXPECT_EQ(parsed.left, c.left);
    EXPECT_EQ(parsed.sign, c.sign);
    EXPECT_EQ(parsed.pad, c.pad);
    EXPECT_EQ(parsed.width, c.width);
    EXPECT_EQ(parsed.prec, c.prec);
    EXPECT_EQ(parsed.mod, c.mod);
    EXPECT_EQ(parsed.fmt, c.fmt);
    EXPECT_EQ(parsed.off, c.off);
  }
}

TEST(JFormatSpec, LongTextsAreCutToTheirFields) {
  // Each text part is longer than the 100 characters its field keeps.
  std::string text = std::string(150, 'a') + "%{" + std::string(120, 'b') + "}d" + std::string(130, 'c');
  JFormatSpec parsed;
  parsed.parseFormat(text.c_str());
  EXPECT_EQ(parsed.fmt, 'd');
  // Cutting affects only the stored copies: the scan runs on to the letter d at index 273 of the
  // full text.
  EXPECT_EQ(parsed.off, 150 + 2 + 120 + 1);
  EXPECT_EQ(std::string(parsed.prefix), std::string(100, 'a'));
  EXPECT_EQ(std::string(parsed.sub), std::string(100, 'b'));
  EXPECT_EQ(std::string(parsed.suffix), std::string(100, 'c'));
  // The limit counts the whole conversion, so after the two opening characters 98 of the b's
  // remain.
  EXPECT_EQ(std::string(parsed.format), "%{" + std::string(98, 'b'));
}

TEST(JFormatSpec, PrintFormatWritesTheRecordToTheLog) {
  JFormatSpec parsed;
  parsed.parseFormat("Total: %-8.2{x}f kg");
  // Marks the end of the log before printing, so that only the new record is compared.
  uint64_t before = LogMark();
  parsed.printFormat();
  EXPECT_EQ(LogSince(before), "prefix='Total: ' format='%-8.2{x}f' left=1 sign=0 width=8 prec=2 mod=' ' fmt='f' "
                             "off=15 pad=' ' suffix=' kg' sub='x'\r\n");
}

TEST(JFormatSpec, IsAPlainRecord) {
  JFormatSpec a;
  a.parseFormat("v=%6.1f mm");
  JFormatSpec b = a;
  // The copy has to hold its own text; if it shared storage with a, this reset would empty its
  // suffix.
  a.reset();
  EXPECT_EQ(b.width, 6);
  EXPECT_STREQ(b.suffix, " mm");
}

TEST(ValueToString, EachType) {
  // Dates are written in local time, so the zone is pinned to UTC; _tzset makes the C runtime read
  // the changed variable.
  _putenv("TZ=UTC0");
  _tzset();
  short s = -5;
  int i = -123456;
  long l = 2147483647L;
  float f = 1.5f;
  unsigned int u = 4000000000u;
  unsigned long ul = 4294967295ul;
  JString js("text");
  // -1 is the unknown time and is written as question marks instead of a date.
  JDateTime t(1135521000L), unknown(-1L);
  JString out;
  value_to_string(out, &s);
  EXPECT_EQ(Text(out), "-5");
  value_to_string(out, &i);
  EXPECT_EQ(Text(out), "-123456");
  value_to_string(out, &l);
  EXPECT_EQ(Text(out), "2147483647");
  value_to_string(out, &f);
  EXPECT_EQ(Text(out), "1.500000");
  value_to_string(out, &u);
  EXPECT_EQ(Text(out), "4000000000");
  value_to_string(out, &ul);
  EXPECT_EQ(Text(out), "4294967295");
  value_to_string(out, &js);
  EXPECT_EQ(Text(out), "text");
  value_to_string(out, L"wide");
  EXPECT_EQ(Text(out), "wide");
  value_to_string(out, &t);
  EXPECT_EQ(Text(out), "12/25/2005 14:30:00");
  value_to_string(out, &unknown);
  EXPECT_EQ(Text(out), "???");
}

TEST(StringToValue, Int) {
  struct Case {
    char const *text;
    int base;
    bool ok;
    int value;
  };
  // Trailing letters are ignored, but a sign after a digit fails instead of ending the number.
  // Blanks between digits are dropped, so " 1 2 " reads as 12. Values beyond 32 bits fail, for
  // long as well, which is 32 bits wide on Windows.
  Case const cases[] = {
      {"12abc", 10, true, 12},  {"1-2", 10, false, 0},       {"abc", 10, false, 0},
      {"", 10, false, 0},       {"-42", 10, true, -42},      {"+7", 10, true, 7},
      {" 1 2 ", 10, true, 12},  {"--5", 10, false, 0},       {"2147483647", 10, true, 2147483647},
      {"2147483648", 10, false, 0}, {"99999999999999999999", 10, false, 0},
      {"777", 8, true, 511},    {"ff", 16, true, 255},       {"0x1F", 16, true, 31},
  };
  for (auto const &c : cases) {
    int v = 99;
    long lv = 99;
    EXPECT_EQ(string_to_value(&v, JString(c.text), c.base), c.ok) << c.text;
    EXPECT_EQ(string_to_value(&lv, JString(c.text), c.base), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    EXPECT_EQ(lv, c.ok ? c.value : 99) << c.text;
  }
}

TEST(StringToValue, ShortAndBool) {
  struct Case {
    char const *text;
    bool ok;
    short value;
  };
  // Unlike the int version, a text without digits succeeds here with 0; an empty text still fails.
  Case const cases[] = {{"abc", true, 0},   {"", false, 0},    {"-5", true, -5},   {"1-2", false, 0},
                        {"70000", false, 0}, {"-32768", true, -32768}, {"1", true, 1}, {"2", true, 2}};
  for (auto const &c : cases) {
    short v = 99;
    // Starts as true so that a failed conversion, which must leave it alone, differs from one that
    // writes false.
    bool b = true;
    EXPECT_EQ(string_to_value(&v, JString(c.text)), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    EXPECT_EQ(string_to_value(&b, JString(c.text)), c.ok) << c.text;
    // Only 1 gives true: 2 converts successfully and yields false.
    EXPECT_EQ(b, c.ok ? c.value == 1 : true) << c.text;
  }
}

TEST(StringToValue, UnsignedLong) {
  struct Case {
    char const *text;
    bool ok;
    unsigned long value;
  };
  // The sign is dropped, not applied, so -5 reads as 5 and does not wrap round to a huge number.
  Case const cases[] = {{"-5", true, 5},           {"+5", true, 5}, {"4294967295", true, 4294967295ul},
                        {"4294967296", false, 0}, {"x", false, 0}, {"1+2", false, 0}};
  for (auto const &c : cases) {
    unsigned long v = 99;
    EXPECT_EQ(string_to_value(&v, JString(c.text)), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
  }
}

TEST(StringToValue, Reals) {
  struct Case {
    char const *text;
    bool ok;
    double value;
  };
  // A number cut off after its e fails as a whole; it is not read as 1.
  Case const cases[] = {{"3.5kg", true, 3.5}, {"1e3", true, 1000},     {"-2.5e-3", true, -0.0025},
                        {"1.2.3", false, 0},  {"abc", false, 0},       {"", false, 0},
                        {"1e", false, 0},     {"1e999", false, 0},     {" 0.25 ", true, 0.25}};
  for (auto const &c : cases) {
    double v = 99;
    float f = 99;
    EXPECT_EQ(string_to_value(&v, JString(c.text)), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    EXPECT_EQ(string_to_value(&f, JString(c.text)), c.ok) << c.text;
    EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : 99) << c.text;
  }
  float f = 99;
  // Outside the table because 1e39 fits a double but not a float, whose largest value is about
  // 3.4e38.
  EXPECT_FALSE(string_to_value(&f, JString("1e39"))) << "beyond float";
  EXPECT_EQ(f, 99);
}

TEST(StringToValue, TextsAndDates) {
  JString s;
  EXPECT_TRUE(string_to_value(&s, JString("as is 1-2")));
  EXPECT_EQ(Text(s), "as is 1-2");

  wchar_t buffer[4] = {L'z', L'z', L'z', L'z'};
  // The pointer to the array carries its size of 4, so three characters and the terminator fit and
  // the rest is cut, still with success.
  EXPECT_TRUE(string_to_value(&buffer, JString("abcdef")));
  EXPECT_EQ(std::wstring(buffer), L"abc");
  wchar_t roomy[16];
  // A bare pointer says nothing about its room, so the capacity is passed as the third argument.
  EXPECT_TRUE(string_to_value(roomy, JString("ok"), 16));
  EXPECT_EQ(std::wstring(roomy), L"ok");

  _putenv("TZ=UTC0");
  _tzset();
  JDateTime t;
  EXPECT_TRUE(string_to_value(&t, JString("12/25/05 14:30")));
  // The two-digit year 05 means 2005 and the omitted seconds count as 0: the same moment that
  // ValueToString writes out as text.
  EXPECT_EQ(t.getSeconds(), 1135521000L);
}
