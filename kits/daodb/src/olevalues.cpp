// The OLE value classes over oleaut32, and CDaoException.
#include <daodb/daoexception.h>
#include <daodb/olevalues.h>
#include <cstring>

// Wraps the automation VARIANT, DATE and CY types in value classes and builds the exceptions that
// carry a DAO error. A COleVariant owns the string or array it holds: assignment and ChangeType
// build the new value first and then take over its bits, and the destructor clears it.
// COleDateTime and COleCurrency pair a number with a status, and parsing text that is malformed or
// out of range sets that status to invalid.
CDaoException::CDaoException() : hasInfo(false) {}

CDaoException::CDaoException(long errorCode, JString const &source, JString const &description) : hasInfo(true) {
  info.errorCode = errorCode;
  info.source = source;
  info.description = description;
}

// COleVariant

namespace {
// The target may be raw memory, so it is initialised first: VariantCopy clears its target before
// copying and would otherwise act on stray bits.
void Copy(VARIANT *to, VARIANT const *from) {
  VariantInit(to);
  HRESULT hr = VariantCopy(to, const_cast<VARIANT *>(from));
  if (FAILED(hr)) throw COleException(hr);
}

BSTR NewText(wchar_t const *text, int length) {
  BSTR b = SysAllocStringLen(text, static_cast<UINT>(length));
  if (!b) throw COleException(E_OUTOFMEMORY);
  return b;
}
} // namespace

COleVariant::COleVariant() { VariantInit(this); }

COleVariant::COleVariant(VARIANT const &src) { Copy(this, &src); }

COleVariant::COleVariant(COleVariant const &src) : tagVARIANT() { Copy(this, &src); }

// A null pointer gives an empty string, not VT_EMPTY or VT_NULL.
COleVariant::COleVariant(wchar_t const *text) {
  VariantInit(this);
  bstrVal = NewText(text ? text : L"", text ? static_cast<int>(wcslen(text)) : 0);
  vt = VT_BSTR;
}

COleVariant::COleVariant(JString const &text) {
  VariantInit(this);
  bstrVal = NewText(text, text.length());
  vt = VT_BSTR;
}

// Automation's true is -1, so with VT_BOOL a value such as 1 or 5 is stored as VARIANT_TRUE. Other
// kinds give VT_I2.
COleVariant::COleVariant(short value, VARTYPE kind) {
  VariantInit(this);
  if (kind == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = value;
  }
}

COleVariant::COleVariant(long value, VARTYPE kind) {
  VariantInit(this);
  vt = kind == VT_ERROR ? VT_ERROR : VT_I4;
  lVal = value;
}

COleVariant::COleVariant(unsigned char value) {
  VariantInit(this);
  vt = VT_UI1;
  bVal = value;
}

COleVariant::COleVariant(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

COleVariant::COleVariant(double value, VARTYPE kind) {
  VariantInit(this);
  if (kind == VT_DATE) {
    vt = VT_DATE;
    date = value;
  } else {
    vt = VT_R8;
    dblVal = value;
  }
}

// A null date becomes VT_NULL, which the COleDateTime constructor from a VARIANT turns back into
// the null status.
COleVariant::COleVariant(COleDateTime const &value) {
  VariantInit(this);
  if (value.getStatus() == COleDateTime::null) {
    vt = VT_NULL;
  } else {
    vt = VT_DATE;
    date = value.getDate();
  }
}

COleVariant::COleVariant(COleCurrency const &value) {
  VariantInit(this);
  vt = VT_CY;
  cyVal = value.getValue();
}

COleVariant::~COleVariant() { VariantClear(this); }

COleVariant &COleVariant::operator=(COleVariant const &src) { return *this = static_cast<VARIANT const &>(src); }

// Copies before clearing, so a copy that throws leaves the old value intact. Ownership moves in
// with the bits of the local copy; clearing that local as well would free its string twice.
COleVariant &COleVariant::operator=(VARIANT const &src) {
  if (this != &src) {
    VARIANT copy;
    Copy(&copy, &src);
    VariantClear(this);
    std::memcpy(static_cast<VARIANT *>(this), &copy, sizeof(VARIANT));
  }
  return *this;
}

// Compares without converting: a VT_I2 of 5 and a VT_I4 of 5 are unequal. Two nulls are equal
// here, unlike in SQL, and types not listed are unequal even to themselves.
bool COleVariant::operator==(VARIANT const &other) const {
  if (vt != other.vt) return false;
  switch (vt) {
  case VT_EMPTY:
  case VT_NULL:
    return true;
  case VT_BOOL:
    return boolVal == other.boolVal;
  case VT_UI1:
    return bVal == other.bVal;
  case VT_I2:
    return iVal == other.iVal;
  case VT_I4:
  case VT_ERROR:
    return lVal == other.lVal;
  case VT_R4:
    return fltVal == other.fltVal;
  case VT_R8:
    return dblVal == other.dblVal;
  case VT_DATE:
    return date == other.date;
  case VT_CY:
    return cyVal.int64 == other.cyVal.int64;
  case VT_BSTR: {
    // SysStringLen gives 0 for a null BSTR, so null and empty strings are equal and memcmp is not
    // reached for them. The comparison is binary, so case counts.
    UINT n = SysStringLen(bstrVal);
    return n == SysStringLen(other.bstrVal) && (n == 0 || std::memcmp(bstrVal, other.bstrVal, n * sizeof(wchar_t)) == 0);
  }
  case VT_ARRAY | VT_UI1: {
    // The starting bounds, 0 to -1, describe an empty array. Only the lengths have to agree:
    // bounds 0..3 and 1..4 both hold four bytes, which are then compared.
    LONG a0 = 0, a1 = -1, b0 = 0, b1 = -1;
    SafeArrayGetLBound(parray, 1, &a0);
    SafeArrayGetUBound(parray, 1, &a1);
    SafeArrayGetLBound(other.parray, 1, &b0);
    SafeArrayGetUBound(other.parray, 1, &b1);
    if (a1 - a0 != b1 - b0) return false;
    void *pa = nullptr, *pb = nullptr;
    SafeArrayAccessData(parray, &pa);
    SafeArrayAccessData(other.parray, &pb);
    bool same = a1 < a0 || std::memcmp(pa, pb, static_cast<size_t>(a1 - a0 + 1)) == 0;
    SafeArrayUnaccessData(parray);
    SafeArrayUnaccessData(other.parray);
    return same;
  }
  default:
    return false;
  }
}

COleVariant COleVariant::Null() {
  COleVariant v;
  v.vt = VT_NULL;
  return v;
}

void COleVariant::Clear() { VariantClear(this); }

// Converts src, or the object itself when src is null, into a local first, so a conversion that
// throws leaves the value as it was.
void COleVariant::ChangeType(VARTYPE kind, VARIANT const *src) {
  VARIANT out;
  VariantInit(&out);
  HRESULT hr = VariantChangeTypeEx(&out, const_cast<VARIANT *>(src ? src : this), LOCALE_USER_DEFAULT, 0, kind);
  if (FAILED(hr)) throw COleException(hr);
  VariantClear(this);
  std::memcpy(static_cast<VARIANT *>(this), &out, sizeof(VARIANT));
}

JString COleVariant::getText() const {
  if (vt != VT_BSTR || !bstrVal) return JString();
  return JString::fromUnits(bstrVal, static_cast<int>(SysStringLen(bstrVal)));
}

// COleDateTime

COleDateTime::COleDateTime(VARIANT const &src) : dt(0), status(valid) {
  // Null is taken out before the conversion, so that it is kept apart from a value that is no
  // date, which ends as invalid.
  if (src.vt == VT_NULL) {
    status = null;
    return;
  }
  VARIANT d;
  VariantInit(&d);
  if (VariantChangeTypeEx(&d, const_cast<VARIANT *>(&src), LOCALE_USER_DEFAULT, 0, VT_DATE) == S_OK) {
    dt = d.date;
  } else {
    status = invalid;
  }
  VariantClear(&d);
}

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) : dt(0), status(valid) {
  setDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(SYSTEMTIME const &st) : dt(0), status(valid) {
  SYSTEMTIME copy = st;
  copy.wMilliseconds = 0;
  if (!SystemTimeToVariantTime(&copy, &dt)) status = invalid;
}

int COleDateTime::setDateTime(int year, int month, int day, int hour, int minute, int second) {
  SYSTEMTIME st = {};
  static int const days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // A month outside 1 to 12 gets 0 days, which also keeps the table from being read out of bounds.
  // February has 28 days in 1900, which divides by 100 but not by 400, and 29 in 2000.
  int monthDays = month >= 1 && month <= 12 ? (month == 2 && !leap ? 28 : days[month - 1]) : 0;
  // Tested on the ints, because the cast to WORD would turn a month of 65537 into 1.
  bool inRange = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= monthDays && hour >= 0 &&
                 hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  st.wHour = static_cast<WORD>(hour);
  st.wMinute = static_cast<WORD>(minute);
  st.wSecond = static_cast<WORD>(second);
  status = inRange && SystemTimeToVariantTime(&st, &dt) ? valid : invalid;
  if (status != valid) dt = 0;
  return status == valid ? 0 : 1;
}

bool COleDateTime::getAsSystemTime(SYSTEMTIME &st) const {
  if (status != valid) return false;
  // Half a second rounds to the nearest second, as the date number holds no finer time.
  return VariantTimeToSystemTime(dt, &st) != 0;
}

// Text that is no date gives false and the invalid status; other failures throw and leave the
// object unchanged. Null text is parsed as an empty string.
bool COleDateTime::ParseDateTime(wchar_t const *text, DWORD flags, LCID lcid) {
  DATE parsed = 0;
  HRESULT hr = VarDateFromStr(const_cast<wchar_t *>(text ? text : L""), lcid, flags, &parsed);
  if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == E_INVALIDARG) {
    dt = 0;
    status = invalid;
    return false;
  }
  if (FAILED(hr)) throw COleException(hr);
  dt = parsed;
  status = valid;
  return true;
}

JString COleDateTime::Format(DWORD flags, LCID lcid) const {
  if (status == null) return JString();
  if (status == invalid) return JString(L"Invalid DateTime");
  BSTR text = nullptr;
  HRESULT hr = VarBstrFromDate(dt, lcid, flags, &text);
  if (FAILED(hr)) throw COleException(hr);
  JString out = JString::fromUnits(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return out;
}

// COleCurrency

COleCurrency::COleCurrency(long units, long fractions) : status(valid) {
  // Counted in ten-thousandths: 12 units and 3400 fractions give 123400, which is 12.34. The cast
  // comes before the multiplication, as 32 bits would overflow from 214749 units on.
  cur.int64 = static_cast<LONGLONG>(units) * 10000 + fractions;
}

bool COleCurrency::ParseCurrency(wchar_t const *text, DWORD flags, LCID lcid) {
  CY parsed;
  HRESULT hr = VarCyFromStr(const_cast<wchar_t *>(text ? text : L""), lcid, flags, &parsed);
  if (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_OVERFLOW || hr == E_INVALIDARG) {
    cur.int64 = 0;
    status = invalid;
    return false;
  }
  if (FAILED(hr)) throw COleException(hr);
  cur = parsed;
  status = valid;
  return true;
}

JString COleCurrency::Format(DWORD flags, LCID lcid) const {
  if (status == null) return JString();
  if (status == invalid) return JString(L"Invalid Currency");
  BSTR text = nullptr;
  HRESULT hr = VarBstrFromCy(cur, lcid, flags, &text);
  if (FAILED(hr)) throw COleException(hr);
  JString out = JString::fromUnits(text, static_cast<int>(SysStringLen(text)));
  SysFreeString(text);
  return out;
}
