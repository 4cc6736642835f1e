// Values as texts and dates: typed texts read by DAO type, values shown with
// formats, and dates between JDateTime and the database's date numbers (the
// tests run in UTC and the en-US locale).
#include <dbms/dbvalues.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <cstdio>

namespace {

// "<kind>:<value>" of a variant, "<unchanged>" for an empty one.
std::string Shown(VARIANT const &v) {
  // The "?" stays in place for a kind without a case below, so such a variant shows as its kind
  // number and "?", for example "1:?" for VT_NULL.
  char text[64] = "?";
  switch (v.vt) {
  case VT_EMPTY:
    return "<unchanged>";
  case VT_BOOL:
    // boolVal is a VARIANT_BOOL, whose true is -1, so a true value shows as "11:-1" and not
    // "11:1".
    std::snprintf(text, sizeof text, "%d", v.boolVal);
    break;
  case VT_UI1:
    std::snprintf(text, sizeof text, "%u", v.bVal);
    break;
  case VT_I2:
    std::snprintf(text, sizeof text, "%d", v.iVal);
    break;
  case VT_I4:
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(v.lVal));
    break;
  case VT_R4:
    std::snprintf(text, sizeof text, "%g", v.fltVal);
    break;
  case VT_R8:
  case VT_DATE:
    // The two kinds share the format but not the union member, so the kind picks which one is
    // read. %g keeps six significant digits: a whole day such as 45293 shows exactly, a time of
    // day would be rounded.
    std::snprintf(text, sizeof text, "%g", v.vt == VT_R8 ? v.dblVal : v.date);
    break;
  case VT_CY:
    // A currency is a 64-bit integer counting ten-thousandths: 1.50 is held as 15000 and shows as
    // "6:1.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v.cyVal.int64) / 10000);
    break;
  case VT_BSTR:
    // Returned directly, so that a long text is not cut to the 64 characters of the buffer.
    return "8:" + Narrow(COleVariant(v).getText());
  }
  return std::to_string(v.vt) + ":" + text;
}

// Each refused text sits beside the limit it breaks: 255 and 256 for a byte, -32768 and 32768 for
// a short, 2147483647 and 2147483648 for a long. The date 1/2/2024 is read month first: 45293 is
// January 2.
TEST(TextToVariant, ReadsTextsAsTheirTypes) {
  struct Case {
    int type;
    wchar_t const *text;
    char const *expected; // "<kind>:<value>", or "<unchanged>"
  } const cases[] = {
      {1, L"yes", "11:-1"},       {1, L"on", "11:-1"},       {1, L" T ", "11:-1"},     {1, L"off", "11:0"},
      {1, L"n", "11:0"},          {1, L"FALSE", "11:0"},     {1, L"0", "11:0"},        {1, L"1", "11:-1"},
      {1, L"-2.5", "11:-1"},      {1, L"maybe", "<unchanged>"}, {1, L"", "<unchanged>"},
      {2, L"255", "17:255"},      {2, L"0", "17:0"},         {2, L"256", "<unchanged>"}, {2, L"-1", "<unchanged>"},
      {3, L"-32768", "2:-32768"}, {3, L"32768", "<unchanged>"}, {3, L"12x", "<unchanged>"}, {3, L"1.5", "<unchanged>"},
      {4, L"2147483647", "3:2147483647"}, {4, L"2147483648", "<unchanged>"}, {4, L" +7 ", "3:7"},
      {4, L"abc", "<unchanged>"}, {4, L"", "<unchanged>"},
      {6, L"1.5", "4:1.5"},       {6, L"1e39", "<unchanged>"}, {7, L"1e39", "5:1e+39"}, {7, L"nan", "<unchanged>"},
      {5, L"$1.50", "6:1.5"},     {5, L"cash", "<unchanged>"},
      {8, L"1/2/2024", "7:45293"}, {8, L"soon", "<unchanged>"},
      {10, L"any text", "8:any text"}, {10, L"", "8:"}, {12, L"memo", "8:memo"},
      {9, L"1", "<unchanged>"},   {11, L"1", "<unchanged>"}, {0, L"1", "<unchanged>"},
  };
  BoxRecorder boxes;
  for (auto const &c : cases) {
    // A fresh variant for each case starts as VT_EMPTY, so "<unchanged>" proves that a refused
    // text wrote nothing into it.
    COleVariant v;
    bool set = TextToVariant(v, c.type, c.text);
    EXPECT_EQ(Shown(v), c.expected) << c.type << " '" << Narrow(c.text) << "'";
    // The result must agree with the variant: true exactly when a value was set. An empty text
    // counts as set for type 10 but as refused for types 1 and 4.
    EXPECT_EQ(set, std::string(c.expected) != "<unchanged>") << c.type << " '" << Narrow(c.text) << "'";
  }
  // A refused text is reported by the result alone, without a message box.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VariantToText, TheKindsOwnFormatOrTheOneGiven) {
  JDateTime when(1712138400L); // 2024-04-03 10:00:00 UTC
  struct Case {
    COleVariant value;
    char const *format;
    std::string expected;
  } const cases[] = {
      {COleVariant(static_cast<short>(-7)), "", "-7"},
      {COleVariant(42L), "", "42"},
      {COleVariant(42L), "%05d", "00042"},
      {COleVariant(42L), "%U", "42"},        // a text's format does not suit a number
      {COleVariant(42L), "%d and %d", "42"}, // nor two conversions
      {COleVariant(1.5f), "", "1.500000"},
      {COleVariant(2.25), "%.1f", "2.3"},
      {COleVariant(static_cast<unsigned char>(200)), "", "200"},
      {COleVariant(L"text"), "", "text"},
      {COleVariant(L"text"), "[%U]", "[text]"},
      {COleVariant(L"text"), "%d", "text"},
      {DateTimeToVariant(when), "", "04/03/2024 10:00:00"},
      {DateTimeToVariant(when), "%{%Y}t", "2024"},
      {COleVariant::Null(), "%d", ""},
      {COleVariant(static_cast<short>(1), VT_BOOL), "", "???"},
      {COleVariant(COleCurrency(1, 0)), "", "???"},
  };
  for (auto const &c : cases) EXPECT_EQ(Narrow(VariantToText(c.value, c.format)), c.expected) << c.format;
}

// A date number is seconds / 86400 + 25569, the number of 1970-01-01: 129600 seconds are 1.5 days,
// hence 25570.5.
TEST(Dates, BetweenSecondsAndDateNumbers) {
  struct Case {
    long seconds;
    double date;
  } const cases[] = {
      {0, 25569.0},                      // 1970-01-01 00:00:00
      {86400 + 43200, 25570.5},          // 1970-01-02 12:00:00
      {1712138400, 45385.0 + 10.0 / 24}, // 2024-04-03 10:00:00
      {2147483647, 50424.134803240740},  // 2038-01-19 03:14:07
  };
  for (auto const &c : cases) {
    COleVariant v = DateTimeToVariant(JDateTime(c.seconds));
    EXPECT_EQ(v.vt, VT_DATE);
    // The tolerance is half a second expressed in days, while the way back must return the exact
    // second.
    EXPECT_NEAR(v.date, c.date, 0.5 / 86400) << c.seconds;
    EXPECT_EQ(VariantToDateTime(v).getSeconds(), c.seconds);
  }
  // A time that is no local time gives the date 0; a value that is no date gives -1.
  EXPECT_EQ(DateTimeToVariant(JDateTime(-100000L)).date, 0.0);
  EXPECT_EQ(VariantToDateTime(COleVariant(L"no date")).getSeconds(), -1);
  // Day 1000000 lies 974431 days after 1970-01-01, about 84 billion seconds, far above the
  // 2147483647 that a 32-bit count holds.
  EXPECT_EQ(VariantToDateTime(COleVariant(1000000.0, VT_DATE)).getSeconds(), -1); // beyond 2038
  BoxRecorder boxes;
  EXPECT_EQ(StringToDateTime(L"4/3/2024 10:00:00 AM").getSeconds(), 1712138400);
  // An unreadable text gives 0, not the -1 of an unsuitable variant, so the result equals that of
  // 1970-01-01 00:00:00.
  EXPECT_EQ(StringToDateTime(L"nonsense").getSeconds(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

} // namespace
