// Values of the database as texts and dates.
#include <dbms/daoaccess.h>
#include <dbms/dbvalues.h>
#include <tavik/jfolder.h>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <string>

namespace {

// The conversion letter of a format with exactly one conversion of the
// toolkit's printf (0 when it has none, several, or a '*' width); size
// letters that change what the argument is are reported as 'H'.
char OnlyConversion(char const *format) {
  char found = 0;
  int count = 0;
  for (char const *p = format; *p; ++p) {
    if (*p != '%') continue;
    // A doubled percent sign prints one and takes no argument: "%d%%" still has one conversion.
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p && std::strchr("-+ 0#", *p)) ++p;
    // An option text in braces is skipped up to its closing brace; without one the scan reaches
    // the end and the format is refused below.
    if (*p == '{') {
      while (*p && *p != '}') ++p;
      if (*p) ++p;
    }
    while (*p && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '*')) {
      // A '*' takes an argument of its own, and VariantToText passes only the value.
      if (*p == '*') return 0;
      ++p;
    }
    bool wide = false;
    while (*p && std::strchr("hlHL", *p)) {
      if (*p == 'H' || *p == 'L') wide = true;
      ++p;
    }
    if (!*p) return 0;
    // Suits accepts 'H' for no kind, so a format with one of the large size letters falls back to
    // the kind's own.
    found = wide ? 'H' : *p;
    ++count;
  }
  // A second conversion would read an argument that is not passed, so the count must be exactly
  // one.
  return count == 1 ? found : 0;
}

bool Suits(char conversion, VARTYPE kind) {
  // Needed before strchr, which finds the terminating zero too and would make "no conversion" suit
  // every number.
  if (!conversion) return false;
  switch (kind) {
  case VT_I2:
  case VT_I4:
  case VT_UI1:
    return std::strchr("diuxXocDb", conversion) != nullptr;
  case VT_R4:
  case VT_R8:
    return std::strchr("feEgGF", conversion) != nullptr;
  case VT_DATE:
    return conversion == 't';
  case VT_BSTR:
    return conversion == 'U';
  default:
    return false;
  }
}

char const *OwnFormat(VARTYPE kind) {
  switch (kind) {
  case VT_I2:
  case VT_I4:
    return "%d";
  case VT_R4:
  case VT_R8:
    return "%f";
  case VT_DATE:
    return "%t";
  case VT_BSTR:
    return "%U";
  case VT_UI1:
    return "%u";
  default:
    return nullptr;
  }
}

std::wstring Trimmed(JString const &text) {
  std::wstring s(static_cast<wchar_t const *>(text), static_cast<size_t>(text.length()));
  size_t a = s.find_first_not_of(L" \t\r\n");
  if (a == std::wstring::npos) return std::wstring();
  size_t b = s.find_last_not_of(L" \t\r\n");
  return s.substr(a, b - a + 1);
}

// A whole decimal number, and nothing else, within the range.
bool ParseWhole(JString const &text, long long lo, long long hi, long long *out) {
  std::wstring s = Trimmed(text);
  // Signs may stand anywhere for this test; "5-3" passes it, but the conversion stops at the
  // second sign and the end test below refuses the text.
  if (s.empty() || s.find_first_not_of(L"+-0123456789") != std::wstring::npos) return false;
  wchar_t *end = nullptr;
  // The conversion sets errno only on failure, so an old value must be cleared before it is
  // tested.
  errno = 0;
  long long v = std::wcstoll(s.c_str(), &end, 10);
  if (errno || end != s.c_str() + s.size() || v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool ParseReal(JString const &text, double *out) {
  std::wstring s = Trimmed(text);
  // The letters allowed keep out what wcstod would also read, such as "inf", "nan" and hexadecimal
  // numbers.
  if (s.empty() || s.find_first_not_of(L"+-.0123456789eE") != std::wstring::npos) return false;
  wchar_t *end = nullptr;
  errno = 0;
  double v = std::wcstod(s.c_str(), &end);
  // A number too large, such as 1e999, comes back as infinity and is refused.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// A Boolean word, or a number (0 is false); false when the text is neither.
bool ParseBoolean(JString const &text, bool *out) {
  std::wstring s = Trimmed(text);
  for (wchar_t &c : s) c = static_cast<wchar_t>(std::towupper(c));
  static wchar_t const *const yes[] = {L"YES", L"Y", L"T", L"TRUE", L"ON"};
  static wchar_t const *const no[] = {L"NO", L"N", L"F", L"FALSE", L"OFF"};
  for (wchar_t const *w : yes)
    if (s == w) {
      *out = true;
      return true;
    }
  for (wchar_t const *w : no)
    if (s == w) {
      *out = false;
      return true;
    }
  // Any number but zero is true, fractions too: "0.5" and "-1" are true, "0.0" is false.
  double v = 0;
  if (!ParseReal(text, &v)) return false;
  *out = v != 0;
  return true;
}

} // namespace

JString VariantToText(VARIANT const &value, char const *format) {
  if (value.vt == VT_NULL) return JString();
  char const *own = OwnFormat(value.vt);
  if (!own) return JString(L"???");
  // The caller's format is checked against the value's kind because printf cannot check it: a "%s"
  // for a number would take the number for a pointer.
  char const *use = format && *format && Suits(OnlyConversion(format), value.vt) ? format : own;
  JString text;
  switch (value.vt) {
  case VT_I2:
    text.set(use, static_cast<int>(value.iVal));
    break;
  case VT_I4:
    text.set(use, static_cast<int>(value.lVal));
    break;
  case VT_UI1:
    text.set(use, static_cast<unsigned>(value.bVal));
    break;
  case VT_R4:
    text.set(use, static_cast<double>(value.fltVal));
    break;
  case VT_R8:
    text.set(use, value.dblVal);
    break;
  case VT_DATE: {
    // The "%t" conversion takes the address of a JDateTime, so the date needs a variable that
    // lives through the call.
    JDateTime when = VariantToDateTime(value);
    text.set(use, &when);
    break;
  }
  default:
    // A null BSTR stands for the empty text.
    text.set(use, value.bstrVal ? static_cast<wchar_t const *>(value.bstrVal) : L"");
    break;
  }
  return text;
}

// The variant is assigned only just before true is returned, so a refused text leaves the old
// value in place.
bool TextToVariant(COleVariant &value, int daoType, JString const &text) {
  long long whole = 0;
  double real = 0;
  switch (daoType) {
  case dbBoolean: {
    bool on = false;
    if (!ParseBoolean(text, &on)) return false;
    value = COleVariant(static_cast<short>(on ? 1 : 0), VT_BOOL);
    return true;
  }
  case dbByte:
    // Read as 16 bits; a negative number is a large one without its sign.
    if (!ParseWhole(text, SHRT_MIN, SHRT_MAX, &whole) || static_cast<unsigned short>(whole) > 255) return false;
    // Only 0 to 255 arrive here: -1 became 65535 and was refused, as was 300.
    value = COleVariant(static_cast<unsigned char>(static_cast<unsigned short>(whole)));
    return true;
  case dbInteger:
    if (!ParseWhole(text, SHRT_MIN, SHRT_MAX, &whole)) return false;
    value = COleVariant(static_cast<short>(whole), VT_I2);
    return true;
  case dbLong:
    if (!ParseWhole(text, INT32_MIN, INT32_MAX, &whole)) return false;
    value = COleVariant(static_cast<long>(whole));
    return true;
  case dbSingle:
    // The range is tested on the double, since converting one beyond the float range is undefined;
    // "1e39" is refused.
    if (!ParseReal(text, &real) || std::fabs(real) > FLT_MAX) return false;
    value = COleVariant(static_cast<float>(real));
    return true;
  case dbDouble:
    if (!ParseReal(text, &real)) return false;
    value = COleVariant(real);
    return true;
  case dbCurrency: {
    COleCurrency amount;
    try {
      if (!amount.ParseCurrency(text, 0, LANG_USER_DEFAULT)) return false;
    } catch (COleException &e) {
      OleErrorBox(e, ERRCODE(DBMS_MODULE, 1058), "Could not parse currency text '%S'", &text);
      return false;
    }
    value = COleVariant(amount);
    return true;
  }
  case dbDate: {
    COleDateTime date;
    try {
      if (!date.ParseDateTime(text, 0, LANG_USER_DEFAULT)) return false;
    } catch (COleException &e) {
      OleErrorBox(e, ERRCODE(DBMS_MODULE, 1059), "Could not parse date text '%S'", &text);
      return false;
    }
    value = COleVariant(date);
    return true;
  }
  case dbText:
  case dbMemo:
    // The text is stored as typed, with its outer spaces; the empty text is a value too.
    value = COleVariant(text);
    return true;
  default:
    return false;
  }
}

// Counts in years that begin in March, grouped in eras of 400 years. For 1 January 1970, y is
// 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0. The month
// must be 1 to 12; nothing is checked.
long long DaysFromCivil(int y, int m, int d) {
  // January and February belong to the year before, which puts the leap day at the end of the
  // year.
  y -= m <= 2;
  // Division rounds towards zero, so negative years are shifted first: -1 gives era -1 and yoe
  // 399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 is the number of days before it: 0, 31, 61, 92
  // and so on.
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

JDateTime VariantToDateTime(VARIANT const &value) {
  SYSTEMTIME st;
  FILETIME local;
  // A file time starts at the year 1601, so an earlier date ends here as -1 too.
  if (!COleDateTime(value).getAsSystemTime(st) || !SystemTimeToFileTime(&st, &local)) return JDateTime(-1L);
  // The local calendar time as seconds, with daylight saving as the run time decides.
  return GetDateTime(local);
}

COleVariant DateTimeToVariant(JDateTime const &time) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // The value 0 is itself a date, 30 December 1899, and not a null.
  if (!time.splitDate(&month, &day, &year) || !time.splitTime(&hour, &minute, &second))
    return COleVariant(0.0, VT_DATE);
  COleDateTime date(year, month, day, hour, minute, second);
  return COleVariant(date.getStatus() == COleDateTime::valid ? date.getDate() : 0.0, VT_DATE);
}

JDateTime StringToDateTime(JString const &text) {
  COleDateTime date;
  try {
    if (!date.ParseDateTime(text, 0, LANG_USER_DEFAULT)) return JDateTime(0L);
  } catch (COleException &e) {
    OleErrorBox(e, ERRCODE(DBMS_MODULE, 1057), "Could not parse date/time.");
    return JDateTime(0L);
  }
  // Here the text was a date; if that has no file time, the -1 of VariantToDateTime is passed on.
  return VariantToDateTime(COleVariant(date));
}
