/*
 * Exercises a time stamp kept as a count of seconds since 1970: parsing text into it, formatting
 * it, splitting it into parts, arithmetic, comparison and its four bytes on file. Calendar fields
 * are worked out in local time, so the fixture pins the process to UTC around each test, and the
 * one test about zones switches them itself. Two values run through the cases: 0, which empty text
 * gives, and -1, which stands for a date that cannot be converted.
 */
#include <gtest/gtest.h>
#include <tavik/jdatetime.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Midnight of that day is 1135468800, and 14 hours 30 minutes add 52200 seconds.
long const CHRISTMAS_2005_1430 = 1135521000L; // 12/25/2005 14:30:00 UTC, a Sunday

// The run time works from its own copy of the zone settings, so _tzset has to follow the change of
// TZ. The setting holds for the whole process, not just for the calling test.
void PinZone(char const *zone) {
  std::string setting = std::string("TZ=") + zone;
  _putenv(setting.c_str());
  _tzset();
}

std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

// Local times below are read in UTC unless a test says otherwise.
class DateTime : public testing::Test {
protected:
  void SetUp() override { PinZone("UTC0"); }
  // LocalTimeFollowsTheZone leaves EST5EDT behind; this puts UTC back even when a test stops
  // early.
  void TearDown() override { PinZone("UTC0"); }
};

} // namespace

TEST_F(DateTime, IsFourBytesOnFile) {
  EXPECT_EQ(sizeof(JDateTime), 4u);
  TempDir tmp;
  // back starts at 0, so the last comparison holds only if reading really filled it.
  JDateTime t(CHRISTMAS_2005_1430), back(0L);
  JFile out;
  out.open(tmp.file(L"t.bin").c_str(), L"wb");
  // Mode 2 makes IO write and mode 1 makes it read; the call itself is the same both ways.
  out.setIOMode(2);
  out.IO(&t);
  out.close();
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), ByteWriter().i32(CHRISTMAS_2005_1430).get());
  JFile in;
  in.open(tmp.file(L"t.bin").c_str(), L"rb");
  in.setIOMode(1);
  in.IO(&back);
  in.close();
  EXPECT_EQ(back, t);
}

// Date and time may come in either order. The two-digit year 69 means 1969 but 68 means 2068,
// which lies past 1/19/2038 3:14:07, the last second a signed 32-bit count can hold. Dates on
// either side of the range give -1.
TEST_F(DateTime, Set) {
  struct Case {
    char const *text;
    long seconds;
  };
  Case const cases[] = {
      {"12/25/05 14:30", CHRISTMAS_2005_1430},
      {"12-25-2005", 1135468800L},
      {"14:30 12/25/2005", CHRISTMAS_2005_1430},
      {"  12/25/2005   14:30:15  and more words", CHRISTMAS_2005_1430 + 15},
      {"1/1/1970 0:0:1", 1L},
      {"1/2/06 3:4:5", 1136171045L},
      {"14:30 12/25/69", -1L}, // 1969: before 1970
      {"3/7", -1L},            // no year: 1900
      {"10:30", -1L},          // no date: 1/1/1900
      {"1/19/2038 3:14:08", -1L},
      {"12/25/68", -1L}, // 2068
      {"", 0L},
      {"   \t ", 0L},
  };
  for (auto const &c : cases) {
    JDateTime t;
    t.set(c.text);
    EXPECT_EQ(t.getSeconds(), c.seconds) << c.text;
  }
}

TEST_F(DateTime, SetTakesOverlongWordsWithoutHarm) {
  std::string text = "12/25/2005" + std::string(300, '7') + " 14:30";
  JDateTime t;
  t.set(text.c_str());
  EXPECT_EQ(t.getSeconds(), -1L); // the year read is far too large
  // However many of these digits are read, the seconds come to 0.
  text = "12/25/2005 14:30:" + std::string(300, '0');
  t.set(text.c_str());
  EXPECT_EQ(t.getSeconds(), CHRISTMAS_2005_1430);
}

// December 25 is day 359 of 2005 and a Sunday, so %U, with weeks from Sunday, gives (358 + 7 - 0)
// / 7 = 52 and %W, with weeks from Monday, (358 + 7 - 6) / 7 = 51. An unknown code or a lone
// percent sign is copied as it stands.
TEST_F(DateTime, ToString) {
  struct Case {
    long seconds;
    char const *format;
    char const *expected;
  };
  Case const cases[] = {
      {-1L, nullptr, "???"},
      {-1L, "%Y", "???"},
      {-100L, nullptr, "NULL"},
      {0L, nullptr, "01/01/1970 00:00:00"},
      {CHRISTMAS_2005_1430, nullptr, "12/25/2005 14:30:00"},
      {CHRISTMAS_2005_1430, "%Y", "2005"},
      {CHRISTMAS_2005_1430, "%B %b %A %a", "December Dec Sunday Sun"},
      {CHRISTMAS_2005_1430, "%X|%x|%c", "14:30:00|12/25/05|12/25/05 14:30:00"},
      {CHRISTMAS_2005_1430, "%I %p %j %y %%", "02 PM 359 05 %"},
      {CHRISTMAS_2005_1430, "%U %W %w", "52 51 0"},
      {CHRISTMAS_2005_1430, "%#x", "Sunday, December 25, 2005"},
      {1136171045L, "%#m/%#d %#H:%M", "1/2 3:04"},
      {1136171045L, "%m/%d/%Y %H:%M:%S", "01/02/2006 03:04:05"},
      {CHRISTMAS_2005_1430, "%Q|%", "%Q|%"},
      {CHRISTMAS_2005_1430, "", ""},
  };
  for (auto const &c : cases) {
    JDateTime t(c.seconds);
    EXPECT_EQ(Text(t.to_string(c.format)), c.expected) << c.seconds << " " << (c.format ? c.format : "null");
  }
}

// The full text would be 160 characters; the cut leaves 24 whole years and the first three digits
// of the next.
TEST_F(DateTime, ToStringCutsAt99Characters) {
  std::string format;
  for (int i = 0; i < 40; ++i) format += "%Y";
  JDateTime t(CHRISTMAS_2005_1430);
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "2005";
  EXPECT_EQ(Text(t.to_string(format.c_str())), expected.substr(0, 99));
}

TEST_F(DateTime, LocalTimeFollowsTheZone) {
  PinZone("EST5EDT");
  JDateTime winter, summer, null(0L);
  winter.set("12/25/2005 14:30");
  summer.set("7/4/2005 12:00");
  EXPECT_EQ(winter.getSeconds(), CHRISTMAS_2005_1430 + 5 * 3600);
  EXPECT_EQ(summer.getSeconds(), 1120478400L + 4 * 3600); // daylight saving time
  EXPECT_EQ(Text(winter.to_string(nullptr)), "12/25/2005 14:30:00");
  EXPECT_EQ(Text(null.to_string(nullptr)), "NULL"); // 1969 in this zone
}

TEST_F(DateTime, SplitDateAndTime) {
  JDateTime t(CHRISTMAS_2005_1430 + 15);
  int a, b, c;
  EXPECT_TRUE(t.splitDate(&a, &b, &c));
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{12, 25, 2005}));
  EXPECT_TRUE(t.splitTime(&a, &b, &c));
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{14, 30, 15}));
  JDateTime bad(-1L);
  // The outputs still hold 14, 30 and 15 here, so the -1 values show that a failed split
  // overwrites them.
  EXPECT_FALSE(bad.splitDate(&a, &b, &c));
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-1, -1, -1}));
  EXPECT_FALSE(bad.splitTime(&a, &b, &c));
  EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-1, -1, -1}));
}

// The current time is the run time's clock to the second, read between two of its readings.
TEST_F(DateTime, NowIsTheRunTimesClock) {
  // The second may change between two readings, so the value is bracketed instead of compared for
  // equality.
  for (int i = 0; i < 20; ++i) {
    long long before = _time64(nullptr);
    JDateTime now;
    long long after = _time64(nullptr);
    EXPECT_LE(before, now.getSeconds());
    EXPECT_LE(now.getSeconds(), after);
    now.makeNull();
    now.setCurrent();
    // after was read before setCurrent ran, so it is no upper bound for this value.
    EXPECT_LE(before, now.getSeconds());
  }
}

TEST_F(DateTime, ValuesAndArithmetic) {
  JDateTime now;
  EXPECT_FALSE(now.isNull());
  EXPECT_TRUE(now.isValid());
  EXPECT_LE(std::llabs(static_cast<long long>(_time64(nullptr)) - now.getSeconds()), 60);

  JDateTime a(100L), b(110L);
  // The result is the difference in seconds, 100 - 110, not just a sign.
  EXPECT_EQ(compare_times(&a, &b), -10);
  EXPECT_EQ(compare_times(b, a), 10);
  EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && !(a == b));
  EXPECT_TRUE(a == 100L && a < 101L && a >= 100L);
  EXPECT_EQ((b - a).getSeconds(), 10L);
  EXPECT_EQ((a + b).getSeconds(), 210L);
  EXPECT_EQ((a + 5).getSeconds(), 105L);
  EXPECT_EQ((a - 5).getSeconds(), 95L);
  a += 7;
  a -= 2;
  EXPECT_EQ(a.getSeconds(), 105L);
  a += b;
  EXPECT_EQ(a.getSeconds(), 215L);
  a -= b;
  EXPECT_EQ(a.getSeconds(), 105L);
  a = -1L;
  EXPECT_FALSE(a.isValid());
  a.makeNull();
  EXPECT_TRUE(a.isNull());
  EXPECT_FALSE(a.isValid());

  // The difference saturates, so an unconvertible date still sorts first.
  JDateTime unknown(-1L), late(static_cast<long>(INT_MAX));
  EXPECT_LT(compare_times(unknown, late), 0);
  // INT_MAX - (-1) is one more than 32 bits hold and would wrap to a negative number; the opposite
  // difference is exactly INT_MIN and still fits.
  EXPECT_GT(compare_times(late, unknown), 0);
}
