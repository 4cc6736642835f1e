// The OLE value classes over oleaut32, in the user's locale of the tests (en-US).
#include <daodb/olevalues.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {

// The month-first dates and the dollar sign in the tests below depend on this locale, so a failure
// here explains failures there.
TEST(OleValues, TheTestsRunInTheUnitedStatesLocale) { EXPECT_EQ(GetUserDefaultLCID(), 0x0409u); }

TEST(OleValues, DatesAreParsedInTheLocale) {
  struct Case {
    wchar_t const *text;
    bool ok;
    int year, month, day, hour, minute, second;
  } const cases[] = {
      {L"1/2/2024", true, 2024, 1, 2, 0, 0, 0},
      {L"12/31/1999 11:59:58 PM", true, 1999, 12, 31, 23, 59, 58},
      {L"2024-04-03 10:00:00", true, 2024, 4, 3, 10, 0, 0},
      {L"April 3, 2024", true, 2024, 4, 3, 0, 0, 0},
      {L"not a date", false, 0, 0, 0, 0, 0, 0},
      {L"", false, 0, 0, 0, 0, 0, 0},
      {L"13/45/2024", false, 0, 0, 0, 0, 0, 0},
  };
  for (auto const &c : cases) {
    COleDateTime d;
    EXPECT_EQ(d.ParseDateTime(c.text), c.ok) << Narrow(c.text);
    // A failed parse has to mark the object invalid; there are then no date parts to compare.
    if (!c.ok) {
      EXPECT_EQ(d.getStatus(), COleDateTime::invalid) << Narrow(c.text);
      continue;
    }
    SYSTEMTIME st;
    ASSERT_TRUE(d.getAsSystemTime(st)) << Narrow(c.text);
    EXPECT_EQ(st.wYear, c.year) << Narrow(c.text);
    EXPECT_EQ(st.wMonth, c.month) << Narrow(c.text);
    EXPECT_EQ(st.wDay, c.day) << Narrow(c.text);
    EXPECT_EQ(st.wHour, c.hour) << Narrow(c.text);
    EXPECT_EQ(st.wMinute, c.minute) << Narrow(c.text);
    EXPECT_EQ(st.wSecond, c.second) << Narrow(c.text);
  }
  // The date number: days since 30 December 1899.
  EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).getDate(), 0.0);
  // 1 January 1970 is day 25569, and noon adds half a day.
  EXPECT_EQ(COleDateTime(1970, 1, 1, 12, 0, 0).getDate(), 25569.5);
  // February 2024 has 29 days, so the constructor must mark the date invalid rather than roll over
  // into March.
  EXPECT_EQ(COleDateTime(2024, 2, 30, 0, 0, 0).getStatus(), COleDateTime::invalid);
  EXPECT_EQ(Narrow(COleDateTime(2024, 4, 3, 10, 30, 0).Format()), "4/3/2024 10:30:00 AM");
  COleDateTime null;
  null.setStatus(COleDateTime::null);
  EXPECT_EQ(COleVariant(null).vt, VT_NULL);
}

TEST(OleValues, CurrencyIsParsedAndFormattedInTheLocale) {
  COleCurrency c;
  EXPECT_TRUE(c.ParseCurrency(L"$1,234.56"));
  // The value is held in ten-thousandths: 1234.56 * 10000 = 12345600.
  EXPECT_EQ(c.getValue().int64, 12345600);
  // Format leaves out the dollar sign and the thousands comma that the parser accepted.
  EXPECT_EQ(Narrow(c.Format()), "1234.56");
  EXPECT_TRUE(c.ParseCurrency(L"-0.5"));
  EXPECT_EQ(c.getValue().int64, -5000);
  EXPECT_FALSE(c.ParseCurrency(L"twelve"));
  EXPECT_EQ(c.getStatus(), COleCurrency::invalid);
  EXPECT_EQ(COleCurrency(12, 3400).getValue().int64, 123400);
}

TEST(OleValues, VariantsOwnTheirValuesAndChangeKind) {
  COleVariant text(L"123");
  COleVariant copy = text;
  // Clearing the source before reading the copy shows that the copy has a string of its own.
  text.Clear();
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_EQ(Narrow(copy.getText()), "123");
  copy.ChangeType(VT_I2);
  EXPECT_EQ(copy.vt, VT_I2);
  EXPECT_EQ(copy.iVal, 123);
  // 70000 is above 32767, the largest 16-bit integer. After the exception the variant must still
  // hold its old value, as checked below the handler.
  COleVariant big(70000L);
  try {
    big.ChangeType(VT_I2);
    ADD_FAILURE() << "70000 became a 16-bit integer";
  } catch (COleException &e) {
    EXPECT_EQ(e.getStatus(), DISP_E_OVERFLOW);
  }
  EXPECT_EQ(big.lVal, 70000);
  COleVariant word(L"abc");
  EXPECT_THROW(word.ChangeType(VT_R8), COleException);
  // Equality is of kind and value.
  EXPECT_TRUE(COleVariant(5L) == COleVariant(5L));
  // The number is the same, but one is VT_I4 and the other VT_I2.
  EXPECT_FALSE(COleVariant(5L) == COleVariant(static_cast<short>(5)));
  EXPECT_TRUE(COleVariant(L"a") == COleVariant(L"a"));
  EXPECT_FALSE(COleVariant(L"a") == COleVariant(L"A"));
  EXPECT_TRUE(COleVariant::Null() == COleVariant::Null());
  // With VT_BOOL any nonzero short, here 3, must become VARIANT_TRUE, which is -1.
  EXPECT_EQ(COleVariant(static_cast<short>(3), VT_BOOL).boolVal, VARIANT_TRUE);
  EXPECT_EQ(COleVariant(1.5, VT_DATE).vt, VT_DATE);
}

} // namespace
