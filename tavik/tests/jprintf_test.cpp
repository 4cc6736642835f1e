/*
 * Checks the printf-style formatter of JString by formatting values and comparing the whole result
 * text. Most tests call Format, which passes its arguments on to WideFormat; that one hands them
 * to _vsprint as a va_list and copies the wide result out. The tables hold one value type each,
 * because a variadic call carries no types and the value must match what the format letter reads.
 * Tests that expect or rule out an error box create a BoxRecorder before formatting, and those
 * that check date fields pin the time zone first.
 */
#include <gtest/gtest.h>
#include <tavik/jdatetime.h>
#include <tavik/jexception.h>
#include <testsupport/boxes.h>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

std::wstring WideFormat(char const *fmt, ...) {
  JString s;
  va_list args;
  va_start(args, fmt);
  s._vsprint(fmt, args);
  va_end(args);
  return std::wstring(static_cast<wchar_t *>(s), s.length());
}

// Arguments travel by value through an ellipsis, so a char arrives as int. JString and JDateTime
// values are therefore passed by address.
template <class... Args> std::string Format(char const *fmt, Args... args) {
  return Narrow(WideFormat(fmt, args...));
}

// The dates below are read in UTC; each test that needs it pins the zone.
void PinUtc() {
  // The setting belongs to the whole process and stays for later tests; _tzset is needed for the
  // runtime to take up the new TZ.
  _putenv("TZ=UTC0");
  _tzset();
}

} // namespace

TEST(Printf, Integers) {
  struct Case {
    char const *fmt;
    int value;
    char const *expected;
  };
  // Zero fill goes in front of the sign: -42 in five places is two zeros and then "-42". With '-'
  // the zeros land on the right, so 42 becomes 42000. A number in braces is added to the value (4
  // with {1} gives 5), but not together with 'l'. 'h' keeps 16 bits for d, u and b, so 70000 -
  // 65536 gives 4464, while hX still prints all 32 bits.
  Case const cases[] = {
      {"%d", 42, "42"},
      {"%d", INT_MIN, "-2147483648"},
      {"%5d", 42, "   42"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "00-42"},
      {"%+05d", 42, "00+42"},
      {"%-05d", 42, "42000"},
      {"%2d", 12345, "12345"},
      {"%+d", 0, "+0"},
      {"%+d", -7, "-7"},
      {"%Ld", 3, "3"},
      {"%ld", -5, "-5"},
      {"%hd", 70000, "4464"},
      {"%{1}d", 4, "5"},
      {"%{-10}d", 4, "-6"},
      {"%{1}ld", 4, "4"},
      {"%D", 1234567, "1,234,567"},
      {"%D", -1234, "-1,234"},
      {"%D", -123, "-123"},
      {"%D", 999, "999"},
      {"%+D", 1234, "+1,234"},
      {"%12D|", 1234567, "   1,234,567|"},
      {"%u", -1, "4294967295"},
      {"%hu", -1, "65535"},
      {"%lu", 7, "7"},
      {"%x", -1, "ffffffff"},
      {"%X", 255, "FF"},
      {"%x", 0, "0"},
      {"%8x", 255, "      ff"},
      {"%08X", 0xBEEF, "0000BEEF"},
      {"%hX", -123, "FFFFFF85"},
      {"%lx", 0x7fffffff, "7fffffff"},
      {"%b", 5, "101"},
      {"%b", 0, "0"},
      {"%hb", -1, "1111111111111111"},
      {"%b", -1, "11111111111111111111111111111111"},
      {"%c", 'A', "A"},
      {"%3c", 'A', "  A"},
      {"%C", 0x41, "A"},
  };
  for (auto const &c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt << " of " << c.value;
}

TEST(Printf, SixtyFourBitIntegers) {
  struct Case {
    char const *fmt;
    long long value;
    char const *expected;
  };
  // 'H' selects a 64-bit argument. LLONG_MIN is listed because its magnitude does not fit in a
  // long long, so plain negation cannot produce its digits.
  Case const cases[] = {
      {"%Hd", -9000000000LL, "-9000000000"},
      {"%Hd", LLONG_MIN, "-9223372036854775808"},
      {"%HD", 1234567890123LL, "1,234,567,890,123"},
      {"%Hx", 0x123456789abcdefLL, "123456789abcdef"},
      {"%HX", -1LL, "FFFFFFFFFFFFFFFF"},
      {"%Hb", 1LL << 40, "10000000000000000000000000000000000000000"},
      {"%Hu", -1LL, "18446744073709551615"},
  };
  for (auto const &c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt;
}

TEST(Printf, ArgumentsAfterA64BitValueStayInOrder) {
  // Where arguments lie in 4-byte slots, a 64-bit value fills two. Reading just one would make the
  // following %d print the upper half instead of 7.
  EXPECT_EQ(Format("%Hd %d %Hu %d", 5000000000LL, 7, 6000000000ULL, 8), "5000000000 7 6000000000 8");
}

TEST(Printf, Reals) {
  struct Case {
    char const *fmt;
    double value;
    char const *expected;
  };
  // Rounding looks at the exact binary value, and exponents have at least three digits. For g the
  // form is chosen after rounding: 9.9999996 rounds to 10 at six digits and prints as "10". 1234.5
  // with precision 3 has exponent 3, which is not below the precision, so it turns into 1.23e+003.
  // g also drops trailing zeros and ignores '+'.
  Case const cases[] = {
      {"%f", 3.14159265, "3.141593"},
      {"%f", 0.0, "0.000000"},
      {"%.2f", 2.675, "2.67"}, // just below the half in binary
      {"%.2f", 0.125, "0.13"}, // an exact half goes away from zero
      {"%.0f", 2.5, "3"},
      {"%.0f", -0.5, "-1"},
      {"%.0f", 0.4, "0"},
      {"%.2f", -0.001, "-0.00"},
      {"%+.1f", 2.0, "+2.0"},
      {"%.1f", 9.96, "10.0"},
      {"%10.3f", 3.14159, "     3.142"},
      {"%010.3f", -3.14159, "0000-3.142"},
      {"%-8.1f|", 1.25, "1.3     |"},
      {"%.0f", 1180591620717411303424.0, "1180591620717411303424"},
      {"%f", 1e20, "100000000000000000000.000000"},
      {"%.20f", 0.1, "0.10000000000000000555"},
      {"%.3f", 1e-300, "0.000"},
      {"%e", 1.5e10, "1.500000e+010"},
      {"%e", 0.0, "0.000000e+000"},
      {"%e", -0.000123, "-1.230000e-004"},
      {"%.2e", 12345.678, "1.23e+004"},
      {"%.0e", 1.5, "2e+000"},
      {"%.1e", 9.96, "1.0e+001"},
      {"%+e", 1.0, "+1.000000e+000"},
      {"%e", 1e-300, "1.000000e-300"},
      {"%e", 1.7976931348623157e308, "1.797693e+308"},
      {"%e", 4.9406564584124654e-324, "4.940656e-324"},
      {"%g", 0.0, "0"},
      {"%g", 0.0001, "0.0001"},
      {"%g", 0.00001, "1e-005"},
      {"%g", 100000.0, "100000"},
      {"%g", 1000000.0, "1e+006"},
      {"%g", 3.14159265, "3.14159"},
      {"%g", 9.9999996, "10"},
      {"%g", -2.5, "-2.5"},
      {"%+g", 1.0, "1"},
      {"%.3g", 1234.5, "1.23e+003"},
      {"%.10g", 0.1, "0.1"},
      {"%.0g", 0.5, "0.5"},
      {"%8g|", 1.5, "     1.5|"},
      {"%F", 1234.5, "1,234.500000"},
      {"%.2F", 1234.5, "1,234.50"},
      {"%.2F", -1234567.891, "-1,234,567.89"},
      {"%.0F", 999.5, "1,000"},
      {"%.1F", 123.45, "123.5"},
      {"%+.0F", 1234.0, "+1,234"},
  };
  for (auto const &c : cases) EXPECT_EQ(Format(c.fmt, c.value), c.expected) << c.fmt << " of " << c.value;
}

TEST(Printf, ThousandsSeparatorsOnlyWithinTheWorkArea) {
  // 2^400 has 121 digits; with two decimals it is too long for separators.
  std::string text = Format("%.2F", 2.582249878086908589655919e120);
  EXPECT_EQ(text.find(','), std::string::npos);
  // 121 digits, the point and two decimals make 124 characters, so position 118 starts the last
  // six.
  EXPECT_EQ(text.size(), 124u);
  EXPECT_EQ(text.substr(0, 6), "258224");
  EXPECT_EQ(text.substr(118), "376.00");
}

TEST(Printf, Texts) {
  JString empty, word("word");
  EXPECT_EQ(Format("%s|%5s|%-5s|", "abc", "abc", "abc"), "abc|  abc|abc  |");
  // A precision does not shorten a text.
  EXPECT_EQ(Format("%.1s", "abc"), "abc");
  EXPECT_EQ(Format("%U", L"wide"), "wide");
  EXPECT_EQ(Format("[%S]", &word), "[word]");
  EXPECT_EQ(Format("[%S]", &empty), "[]");
  EXPECT_EQ(Format("[%10S]", &empty), "[          ]");
  EXPECT_EQ(Format("100%% %s", "done"), "100% done");
  // The casts give each null the pointer type its letter reads; all three letters must print a
  // placeholder instead of following the pointer.
  EXPECT_EQ(Format("%s %U %S", static_cast<char const *>(nullptr), static_cast<wchar_t const *>(nullptr),
                   static_cast<JString const *>(nullptr)),
            "(null) (null) (null)");
}

TEST(Printf, NarrowBytesAreWidenedAsSignedValues) {
  // As a signed char, 0xE9 is -23, which becomes 0xFFE9 in 16 bits. The same holds for text, for a
  // single character and for the format itself, whereas %C and %U take wide values unchanged.
  EXPECT_EQ(WideFormat("%s", "\xE9"), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
  EXPECT_EQ(WideFormat("%c", '\xE9'), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
  EXPECT_EQ(WideFormat("\xE9"), std::wstring(1, static_cast<wchar_t>(0xFFE9)));
  EXPECT_EQ(WideFormat("%C%U", 0x20AC, L"\x00E9"), L"\x20AC\x00E9");
}

TEST(Printf, StarTakesWidthAndPrecisionFromTheArguments) {
  EXPECT_EQ(Format("%*d|%-*d|", 5, 42, 4, 7), "   42|7   |");
  EXPECT_EQ(Format("%.*f %*.*f", 2, 3.14159, 8, 3, 3.14159), "3.14    3.142");
  // A negative width from the arguments means no padding; it is not read as left alignment, as
  // standard printf would do.
  EXPECT_EQ(Format("%*d", -5, 42), "42");
}

TEST(Printf, HugeWidthIsBoundedNotFatal) {
  JString s;
  // Both widths end at the same limit of 1000000 characters, including the second, whose digits do
  // not fit in an int.
  s.set("%*d", INT_MAX, 1);
  EXPECT_EQ(s.length(), 1000000);
  s.set("%99999999999999d", 1);
  EXPECT_EQ(s.length(), 1000000);
}

TEST(Printf, Pointer) {
  // Two digits per byte, filled with zeros: an 8-byte pointer shows twelve zeros before ABCD.
  std::string expected = std::string(sizeof(void *) * 2 - 4, '0') + "ABCD";
  EXPECT_EQ(Format("%p", reinterpret_cast<void *>(0xABCD)), expected);
}

TEST(Printf, DateTime) {
  PinUtc();
  JDateTime christmas(1135521000L), unknown(-1L);
  // For t the braces hold a date format, not a number to add. Inner braces are matched in pairs,
  // and empty ones give an empty text.
  EXPECT_EQ(Format("%t", &christmas), "12/25/2005 14:30:00");
  EXPECT_EQ(Format("%{%H:%M}t", &christmas), "14:30");
  EXPECT_EQ(Format("%{%Y}t|%8{%H}t|", &christmas, &christmas), "2005|      14|");
  EXPECT_EQ(Format("%{%H{x}%M}t", &christmas), "14{x}30");
  EXPECT_EQ(Format("%{}t|", &christmas), "|");
  EXPECT_EQ(Format("%t", &unknown), "???");
  EXPECT_EQ(Format("%t", static_cast<JDateTime const *>(nullptr)), "(null)");
}

TEST(Printf, BracesTextIsCutAt100Characters) {
  PinUtc();
  JDateTime t(1135521000L);
  // Although the text is cut, parsing must resume after the real closing brace, or "|" and the 5
  // would not follow.
  std::string fmt = "%{" + std::string(150, 'x') + "}t|%d";
  EXPECT_EQ(Format(fmt.c_str(), &t, 5), std::string(99, 'x') + "|5"); // the date text holds 99
}

TEST(Printf, NullWindow) { EXPECT_EQ(Format("%w", static_cast<void *>(nullptr)), "(null)"); }

TEST(Printf, UnknownLetterShowsTheErrorAndTakesNoArgument) {
  BoxRecorder boxes;
  // The width is dropped with the unknown letter and the 7 is left for the %d after it.
  EXPECT_EQ(Format("a%5qb%d", 7), "ab7");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Unknown case 'q' in JString::_vsprint().");
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1018)");
  EXPECT_EQ(Format("%E|%d", 3), "|3");
  EXPECT_EQ(boxes.lastText(), "Unknown case 'E' in JString::_vsprint().");
  EXPECT_EQ(Format("%-+d", 1), "d"); // '-' and '+' do not combine: '+' is the letter
  EXPECT_EQ(boxes.lastText(), "Unknown case '+' in JString::_vsprint().");
  EXPECT_EQ(boxes.count(), 3u);
}

TEST(Printf, FormatCutShortStopsAtItsEnd) {
  BoxRecorder boxes;
  struct Case {
    char const *fmt;
    char const *expected;
  };
  // An unfinished specification at the end vanishes without an error box, even when its braces are
  // closed and just the letter is absent.
  Case const cases[] = {{"abc%", "abc"}, {"abc%-05", "abc"}, {"a%{xy", "a"}, {"a%{x}", "a"}, {"a%.", "a"}};
  for (auto const &c : cases) EXPECT_EQ(Format(c.fmt, 1), c.expected) << c.fmt;
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(Printf, SetAppendAndStompFieldFormat) {
  JString s;
  // set returns the length of the new text, here the five characters of "12-ab"; append formats in
  // the same way but keeps what is there.
  EXPECT_EQ(s.set("%d-%s", 12, "ab"), 5);
  EXPECT_EQ(Narrow(static_cast<wchar_t *>(s)), "12-ab");
  s.append("+%03d", 7);
  EXPECT_EQ(Narrow(static_cast<wchar_t *>(s)), "12-ab+007");
}
