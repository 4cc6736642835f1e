// Reading and writing one value of a recordset's current row.
#include <dbms/dbvalues.h>
#include <dbms/fieldaccess.h>

namespace {

// The value changed to the kind; the null value stays null. A value that
// cannot be changed fails as the engine's conversion error.
COleVariant As(COleVariant value, VARTYPE kind) {
  // The parameter is a copy, so the caller's value keeps its kind. An empty variant passes
  // unchanged like a null; the readers below recognise both by their kind and give zero.
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return value;
  try {
    value.ChangeType(kind);
  } catch (COleException &) {
    // The OLE exception is replaced so that callers of GetField need to catch CDaoException alone.
    throw CDaoException(3421, JString(L"DAO.Field"), JString(L"Data type conversion error."));
  }
  return value;
}

// No conversion is tried here: a Long field holding 5 gives the empty text, not "5".
void ReadText(COleVariant const &v, JString &value) { value = v.vt == VT_BSTR ? v.getText() : JString(); }

// Read as a number, so that the 1 written by SetField and the -1 of an OLE true both give true.
void ReadBool(COleVariant const &v, bool &value) {
  COleVariant s = As(v, VT_I2);
  value = s.vt == VT_I2 && s.iVal != 0;
}

void ReadShort(COleVariant const &v, short &value) {
  COleVariant s = As(v, VT_I2);
  value = s.vt == VT_I2 ? s.iVal : 0;
}

void ReadLong(COleVariant const &v, long &value) {
  COleVariant s = As(v, VT_I4);
  value = s.vt == VT_I4 ? s.lVal : 0;
}

void ReadFloat(COleVariant const &v, float &value) {
  COleVariant s = As(v, VT_R4);
  value = s.vt == VT_R4 ? s.fltVal : 0;
}

void ReadDouble(COleVariant const &v, double &value) {
  COleVariant s = As(v, VT_R8);
  value = s.vt == VT_R8 ? s.dblVal : 0;
}

void ReadDate(COleVariant const &v, JDateTime &value) {
  COleVariant s = As(v, VT_DATE);
  // A null gives the date 0, while a date that cannot be shown as seconds gives the -1 of
  // VariantToDateTime.
  value = s.vt == VT_DATE ? VariantToDateTime(s) : JDateTime(0L);
}

} // namespace

// Each overload fetches the value by name or index and leaves the rest to the reader of its type.
// The caller's variable is assigned last, so it keeps its old content when the fetch or the
// conversion throws.
void GetField(CDaoRecordset &rs, wchar_t const *name, JString &value) { ReadText(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, JString &value) { ReadText(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, bool &value) { ReadBool(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, bool &value) { ReadBool(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, short &value) { ReadShort(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, short &value) { ReadShort(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, long &value) { ReadLong(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, long &value) { ReadLong(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, float &value) { ReadFloat(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, float &value) { ReadFloat(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, double &value) { ReadDouble(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, double &value) { ReadDouble(rs.GetFieldValue(index), value); }
void GetField(CDaoRecordset &rs, wchar_t const *name, JDateTime &value) { ReadDate(rs.GetFieldValue(name), value); }
void GetField(CDaoRecordset &rs, int index, JDateTime &value) { ReadDate(rs.GetFieldValue(index), value); }

void SetField(CDaoRecordset &rs, wchar_t const *name, JString const &value, bool nullIfEmpty) {
  // Nothing is written, not even a null: in a row being edited the field keeps the value it had.
  if (nullIfEmpty && value.isNull()) return;
  rs.SetFieldValue(name, COleVariant(value));
}

// Without this overload a wide literal would go to the bool one, since the language prefers a
// pointer's conversion to bool to one through a class. A null pointer counts as the empty text.
void SetField(CDaoRecordset &rs, wchar_t const *name, wchar_t const *value, bool nullIfEmpty) {
  SetField(rs, name, JString(value ? value : L""), nullIfEmpty);
}

// There is no nullIfEmpty by index: an empty text is written as such.
void SetField(CDaoRecordset &rs, int index, JString const &value) { rs.SetFieldValue(index, COleVariant(value)); }
void SetField(CDaoRecordset &rs, wchar_t const *name, long value) { rs.SetFieldValue(name, COleVariant(value)); }
void SetField(CDaoRecordset &rs, int index, long value) { rs.SetFieldValue(index, COleVariant(value)); }
// Passes on to the long overload; without an int overload, a plain int would be ambiguous between
// long, short and the floating types.
void SetField(CDaoRecordset &rs, wchar_t const *name, int value) { SetField(rs, name, static_cast<long>(value)); }
void SetField(CDaoRecordset &rs, int index, int value) { SetField(rs, index, static_cast<long>(value)); }
// The kind is named because the same constructor also makes booleans, as TextToVariant does with
// VT_BOOL.
void SetField(CDaoRecordset &rs, wchar_t const *name, short value) { rs.SetFieldValue(name, COleVariant(value, VT_I2)); }
void SetField(CDaoRecordset &rs, int index, short value) { rs.SetFieldValue(index, COleVariant(value, VT_I2)); }

void SetField(CDaoRecordset &rs, wchar_t const *name, bool value) {
  rs.SetFieldValue(name, COleVariant(static_cast<short>(value ? 1 : 0), VT_I2));
}

void SetField(CDaoRecordset &rs, wchar_t const *name, float value) { rs.SetFieldValue(name, COleVariant(value)); }
void SetField(CDaoRecordset &rs, int index, float value) { rs.SetFieldValue(index, COleVariant(value)); }
void SetField(CDaoRecordset &rs, wchar_t const *name, double value) { rs.SetFieldValue(name, COleVariant(value)); }

void SetField(CDaoRecordset &rs, wchar_t const *name, JDateTime const &value, bool nullIfNull) {
  if (nullIfNull && value.isNull()) return;
  // A time that gives no local time is written as the date value 0 and is not refused.
  rs.SetFieldValue(name, DateTimeToVariant(value));
}
