// The OLE Automation value classes over oleaut32: COleVariant (a VARIANT that
// owns its value), COleDateTime (a date as the OLE date number: days since
// 30 December 1899, the fraction the time of day), COleCurrency (a currency
// value in 1/10000 units) and COleException (a failed OLE call, by its status
// code). Texts are parsed and formatted in the locale the caller names.
#pragma once
#include <daodb/daodb.h>
#include <tavik/jstring.h>
#include <ole2.h>
#include <oleauto.h>

class DAODB_API COleException {
public:
  explicit COleException(SCODE sc) : sc(sc) {}
  SCODE getStatus() const { return sc; }

private:
  SCODE sc;
};

class COleDateTime;
class COleCurrency;

class DAODB_API COleVariant : public tagVARIANT {
public:
  COleVariant();                                  // VT_EMPTY
  COleVariant(VARIANT const &src);                // a copy of the value
  COleVariant(COleVariant const &src);
  COleVariant(wchar_t const *text);               // VT_BSTR
  COleVariant(JString const &text);               // VT_BSTR
  COleVariant(short value, VARTYPE vt = VT_I2);   // VT_I2, or VT_BOOL (any value but 0 is true)
  COleVariant(long value, VARTYPE vt = VT_I4);    // VT_I4
  COleVariant(unsigned char value);               // VT_UI1
  COleVariant(float value);                       // VT_R4
  COleVariant(double value, VARTYPE vt = VT_R8);  // VT_R8, or VT_DATE
  COleVariant(COleDateTime const &date);          // VT_DATE, VT_NULL for a null date
  COleVariant(COleCurrency const &value);         // VT_CY
  ~COleVariant();

  COleVariant &operator=(COleVariant const &src);
  COleVariant &operator=(VARIANT const &src);
  // Same kind and same value (texts compared exactly, arrays byte for byte).
  bool operator==(VARIANT const &other) const;
  bool operator!=(VARIANT const &other) const { return !(*this == other); }

  static COleVariant Null();
  bool isNull() const { return vt == VT_NULL; }
  bool isEmpty() const { return vt == VT_EMPTY; }
  void Clear();
  // Changes the value to the kind, or copies src changed to it; throws
  // COleException when the value cannot be changed (a text that is no number,
  // an overflow). Texts are read in the user's default locale.
  void ChangeType(VARTYPE vt, VARIANT const *src = nullptr);
  // The text of a VT_BSTR value (empty for any other kind).
  JString getText() const;
};

class DAODB_API COleDateTime {
public:
  enum Status { valid = 0, invalid = 1, null = 2 };

  COleDateTime() : dt(0), status(valid) {}
  COleDateTime(DATE dt) : dt(dt), status(valid) {}
  // VT_NULL gives a null date; a value that is no date an invalid one.
  COleDateTime(VARIANT const &src);
  COleDateTime(int year, int month, int day, int hour, int minute, int second);
  COleDateTime(SYSTEMTIME const &st);

  DATE getDate() const { return dt; }
  Status getStatus() const { return status; }
  void setStatus(Status s) { status = s; }
  // Calendar fields; false for a date that is not valid.
  bool getAsSystemTime(SYSTEMTIME &st) const;
  int setDateTime(int year, int month, int day, int hour, int minute, int second);

  // False (and an invalid date) when the text is no date in the locale;
  // throws COleException for any other failure of the parser.
  bool ParseDateTime(wchar_t const *text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);
  // The date in the locale's form ("" for a null date, "Invalid DateTime" for an invalid one).
  JString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;

  bool operator==(COleDateTime const &o) const { return status == o.status && dt == o.dt; }
  bool operator<(COleDateTime const &o) const { return dt < o.dt; }

private:
  DATE dt;
  Status status;
};

class DAODB_API COleCurrency {
public:
  enum Status { valid = 0, invalid = 1, null = 2 };

  COleCurrency() : status(valid) { cur.int64 = 0; }
  COleCurrency(CY value) : cur(value), status(valid) {}
  // Units and ten-thousandths: (12, 3400) is 12.34.
  COleCurrency(long units, long fractions);

  CY getValue() const { return cur; }
  Status getStatus() const { return status; }
  // False (and an invalid value) when the text is no currency amount in the
  // locale; throws COleException for any other failure of the parser.
  bool ParseCurrency(wchar_t const *text, DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT);
  JString Format(DWORD flags = 0, LCID lcid = LANG_USER_DEFAULT) const;

private:
  CY cur;
  Status status;
};
