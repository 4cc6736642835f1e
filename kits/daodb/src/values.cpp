// Values between the engine and variants.
#include "values.h"
#include "engine.h"
#include <cstring>

namespace daodb {

// Carries values both ways between SQLite and OLE variants. Outward, ColumnValue copies a result
// column into a Value, and ValueVariant turns that into a variant of a DAO type, falling back on
// Natural when there is no type or the conversion fails. Inward, BindVariant converts a variant to
// its field's type, checks range and length, and binds the result. Both directions take the
// variant type from VariantKind, where VT_EMPTY means that no conversion is wanted. No state is
// kept between calls.
Value ColumnValue(sqlite3_stmt *st, int column) {
  Value v;
  v.kind = sqlite3_column_type(st, column);
  switch (v.kind) {
  case SQLITE_INTEGER:
    v.integer = sqlite3_column_int64(st, column);
    break;
  case SQLITE_FLOAT:
    v.real = sqlite3_column_double(st, column);
    break;
  case SQLITE_TEXT:
  case SQLITE_BLOB: {
    void const *p = v.kind == SQLITE_TEXT ? static_cast<void const *>(sqlite3_column_text(st, column))
                                          : sqlite3_column_blob(st, column);
    // The length is asked for after the pointer: sqlite3_column_text may convert the value to
    // UTF-8, and the byte count must be that of the converted form.
    int n = sqlite3_column_bytes(st, column);
    // The bytes are copied because SQLite's pointer dies with the next step. An empty text or blob
    // leaves bytes empty but keeps its kind, so it stays distinct from a null.
    if (p && n > 0) v.bytes.assign(static_cast<char const *>(p), static_cast<size_t>(n));
    break;
  }
  default:
    break;
  }
  return v;
}

namespace {

COleVariant Bytes(std::string const &bytes) {
  COleVariant out;
  SAFEARRAY *array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) throw COleException(E_OUTOFMEMORY);
  if (!bytes.empty()) {
    void *data = nullptr;
    SafeArrayAccessData(array, &data);
    std::memcpy(data, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
  }
  // Setting the tag and the pointer hands the array itself to the variant, with no second copy, so
  // it is not destroyed here.
  out.vt = VT_ARRAY | VT_UI1;
  out.parray = array;
  return out;
}

std::string NumberText(Value const &v) {
  if (v.kind == SQLITE_INTEGER) return std::to_string(v.integer);
  char text[40];
  // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads "0.3", and 2.0 reads "2".
  std::snprintf(text, sizeof text, "%.15g", v.real);
  return text;
}

COleVariant Natural(Value const &v) {
  switch (v.kind) {
  case SQLITE_INTEGER:
    // A long has 32 bits on Windows, so 3000000000 goes out as a double instead of being cut.
    // Beyond 2^53 a double no longer holds every integer exactly.
    if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) return COleVariant(static_cast<long>(v.integer));
    return COleVariant(static_cast<double>(v.integer));
  case SQLITE_FLOAT:
    return COleVariant(v.real);
  case SQLITE_TEXT:
    return COleVariant(Wide(v.bytes));
  case SQLITE_BLOB:
    return Bytes(v.bytes);
  default:
    return COleVariant::Null();
  }
}

VARTYPE VariantKind(int daoType) {
  switch (daoType) {
  case dbBoolean:
    return VT_BOOL;
  case dbByte:
    return VT_UI1;
  case dbInteger:
    return VT_I2;
  case dbLong:
    return VT_I4;
  case dbCurrency:
    return VT_CY;
  case dbSingle:
    return VT_R4;
  case dbDouble:
    return VT_R8;
  case dbDate:
    return VT_DATE;
  case dbText:
  case dbMemo:
    return VT_BSTR;
  case dbLongBinary:
    return VT_ARRAY | VT_UI1;
  default:
    return VT_EMPTY;
  }
}

void BindText(sqlite3_stmt *st, int index, BSTR text) {
  // A null BSTR is bound as empty text, not as a null. SQLITE_TRANSIENT below makes SQLite copy
  // the text before this local string is destroyed.
  std::string utf8 = Utf8(text ? static_cast<wchar_t const *>(text) : L"");
  sqlite3_bind_text(st, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void BindBytes(sqlite3_stmt *st, int index, SAFEARRAY *array) {
  // Array bounds are inclusive, so 0 and 3 mean four bytes. The starting values 0 and -1 give
  // length 0 if the bounds cannot be read.
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  void *data = nullptr;
  SafeArrayAccessData(array, &data);
  sqlite3_bind_blob(st, index, data, high >= low ? static_cast<int>(high - low + 1) : 0, SQLITE_TRANSIENT);
  SafeArrayUnaccessData(array);
}

// A variant of any kind bound as the engine value that suits it.
void BindAsItIs(sqlite3_stmt *st, int index, VARIANT const &value) {
  switch (value.vt) {
  case VT_I1:
    sqlite3_bind_int(st, index, value.cVal);
    return;
  case VT_UI1:
    sqlite3_bind_int(st, index, value.bVal);
    return;
  case VT_I2:
    sqlite3_bind_int(st, index, value.iVal);
    return;
  case VT_UI2:
    sqlite3_bind_int(st, index, value.uiVal);
    return;
  case VT_I4:
  case VT_INT:
  case VT_ERROR:
    sqlite3_bind_int64(st, index, value.lVal);
    return;
  case VT_UI4:
  case VT_UINT:
    sqlite3_bind_int64(st, index, value.ulVal);
    return;
  case VT_I8:
    sqlite3_bind_int64(st, index, value.llVal);
    return;
  case VT_BOOL:
    // True is stored as -1, the number of VARIANT_TRUE, so SQL that compares with 1 does not find
    // it. ValueVariant takes any nonzero number as true.
    sqlite3_bind_int(st, index, value.boolVal ? -1 : 0);
    return;
  case VT_R4:
    sqlite3_bind_double(st, index, value.fltVal);
    return;
  case VT_R8:
    sqlite3_bind_double(st, index, value.dblVal);
    return;
  case VT_DATE:
    sqlite3_bind_double(st, index, value.date);
    return;
  case VT_CY: {
    double d = 0;
    // A currency is an integer scaled by 10000. It is stored as the amount itself: 125000 inside
    // the variant becomes 12.5.
    VarR8FromCy(value.cyVal, &d);
    sqlite3_bind_double(st, index, d);
    return;
  }
  case VT_BSTR:
    BindText(st, index, value.bstrVal);
    return;
  case VT_ARRAY | VT_UI1:
    BindBytes(st, index, value.parray);
    return;
  default: {
    COleVariant text;
    // Kinds without a case above go in as text in the user's locale, and those that have no text
    // form become null without an error.
    if (VariantChangeTypeEx(&text, const_cast<VARIANT *>(&value), LOCALE_USER_DEFAULT, 0, VT_BSTR) == S_OK)
      BindText(st, index, text.bstrVal);
    else
      sqlite3_bind_null(st, index);
  }
  }
}

} // namespace

COleVariant ValueVariant(Value const &v, int daoType) {
  if (v.kind == SQLITE_NULL) return COleVariant::Null();
  VARTYPE kind = VariantKind(daoType);
  if (kind == VT_EMPTY) return Natural(v);
  // Numbers become text through NumberText and not through the variant conversion, so the decimal
  // point does not change with the user's locale.
  if (kind == VT_BSTR) return COleVariant(Wide(v.kind == SQLITE_TEXT || v.kind == SQLITE_BLOB ? v.bytes : NumberText(v)));
  if (kind == (VT_ARRAY | VT_UI1)) return v.kind == SQLITE_BLOB ? Bytes(v.bytes) : Natural(v);
  if (kind == VT_BOOL && v.kind != SQLITE_TEXT && v.kind != SQLITE_BLOB) {
    bool on = v.kind == SQLITE_INTEGER ? v.integer != 0 : v.real != 0;
    return COleVariant(static_cast<short>(on ? VARIANT_TRUE : VARIANT_FALSE), VT_BOOL);
  }
  if (kind == VT_R4 && v.kind == SQLITE_FLOAT) return COleVariant(static_cast<float>(v.real));
  if (kind == VT_R8 && v.kind == SQLITE_FLOAT) return COleVariant(v.real);
  if (kind == VT_DATE && v.kind != SQLITE_TEXT && v.kind != SQLITE_BLOB)
    return COleVariant(v.kind == SQLITE_INTEGER ? static_cast<double>(v.integer) : v.real, VT_DATE);
  COleVariant natural = Natural(v);
  COleVariant out;
  // A value that does not fit keeps its own kind: 40000 read for an Integer field overflows VT_I2
  // and comes back as a VT_I4.
  if (VariantChangeTypeEx(&out, &natural, LOCALE_USER_DEFAULT, 0, kind) != S_OK) return natural;
  return out;
}

int ValueType(Value const &v) {
  switch (v.kind) {
  case SQLITE_INTEGER:
    // The same split as in Natural, so the type named here agrees with the variant given for type
    // 0: 2147483647 is a Long, 2147483648 a Double.
    return v.integer >= INT32_MIN && v.integer <= INT32_MAX ? dbLong : dbDouble;
  case SQLITE_FLOAT:
    return dbDouble;
  case SQLITE_BLOB:
    return dbLongBinary;
  default:
    return dbText;
  }
}

namespace {
// The errors that the engine gives for the same values, naming the field.
[[noreturn]] void FailField(long code, char const *table, CDaoFieldInfo const &field, wchar_t const *source) {
  char const *t = table ? table : "";
  if (code == 3163)
    Fail(code, source, "The field '%s.%S' is too small to accept the amount of data you attempted to add.", t,
         &field.name);
  if (code == 3349) Fail(code, source, "Numeric field overflow in field '%s.%S'.", t, &field.name);
  Fail(code, source, "Data type conversion error in field '%s.%S'.", t, &field.name);
}
} // namespace

void BindVariant(sqlite3_stmt *st, int index, VARIANT const &value, CDaoFieldInfo const *field, char const *table,
                 wchar_t const *source) {
  if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
    sqlite3_bind_null(st, index);
    return;
  }
  VARTYPE kind = field ? VariantKind(field->type) : VT_EMPTY;
  if (kind == VT_EMPTY) {
    BindAsItIs(st, index, value);
    return;
  }
  if (kind == (VT_ARRAY | VT_UI1)) {
    // Binary fields take byte arrays only; no conversion is tried, so even a string fails with
    // 3421.
    if (value.vt != (VT_ARRAY | VT_UI1)) FailField(3421, table, *field, source);
    BindBytes(st, index, value.parray);
    return;
  }
  // Memo fields share VT_BSTR with Text fields but have no limit, which 0 stands for in the checks
  // below.
  long textSize = field->type == dbText ? field->size : 0;
  // A value of the field's own kind goes as it is.
  if (value.vt == kind && kind != VT_R4) {
    if (kind == VT_BSTR && textSize > 0 && value.bstrVal && SysStringLen(value.bstrVal) > static_cast<UINT>(textSize))
      FailField(3163, table, *field, source);
    if (kind == VT_BSTR) {
      UINT n = value.bstrVal ? SysStringLen(value.bstrVal) : 0;
      // The length is in bytes, two for each UTF-16 unit, so 5 characters pass 10. The literal
      // stands in for a null BSTR, because a null pointer would bind a null.
      sqlite3_bind_text16(st, index, n ? static_cast<void const *>(value.bstrVal) : L"", static_cast<int>(n * 2),
                          SQLITE_TRANSIENT);
      return;
    }
    BindAsItIs(st, index, value);
    return;
  }
  COleVariant converted;
  HRESULT hr = VariantChangeTypeEx(&converted, const_cast<VARIANT *>(&value), LOCALE_USER_DEFAULT, 0, kind);
  // Overflow has its own error: for an Integer field 40000 gives 3349, while "abc" gives 3421.
  if (hr == DISP_E_OVERFLOW) FailField(3349, table, *field, source);
  if (hr != S_OK) FailField(3421, table, *field, source);
  // The length is checked again because conversion makes new text: the number 12345 does not fit a
  // Text field of size 3.
  if (kind == VT_BSTR && textSize > 0 && converted.bstrVal && SysStringLen(converted.bstrVal) > static_cast<UINT>(textSize))
    FailField(3163, table, *field, source);
  if (kind == VT_R4) {
    // Stored exactly as the float it was rounded to.
    sqlite3_bind_double(st, index, static_cast<double>(converted.fltVal));
    return;
  }
  BindAsItIs(st, index, converted);
}

} // namespace daodb
