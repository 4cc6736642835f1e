// QueryResult: the values of its records as texts, edits and deletions, and
// the tube coordinates the map reads.
#include <dbms/queryresult.h>
#include <component/steamgen.h>
#include <dbms/daoaccess.h>
#include <dbms/dbvalues.h>
#include <dbms/fieldaccess.h>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Turns record fields into display text, writes typed text back, deletes and inserts through the
// open recordset, and reads tube coordinates for the map. Access to an existing record goes
// through moveTo() with the row's bookmark, and the shared member current remembers where the
// recordset stands. Whatever makes that position doubtful, such as an exception, an added record
// or a deletion, must clear current, or a later moveTo() could trust a stale position.
ERRCODE const CONVERT_FAILED(DBMS_MODULE, 1065);
ERRCODE const DELETE_FAILED(DBMS_MODULE, 1064);

// A boolean format's word for true or false holds at most this many characters.
int const MAX_BOOLEAN_WORD = 89;

// The format's one conversion formatted by the toolkit's printf, with the
// texts around it as they stand ("%%" as "%"): only flags, width, precision
// and the letter ever reach printf. False when the format has no single conversion.
template <class... Value> bool Apply(JString const &format, char const *allowed, JString &text, Value... value) {
  char letter = FormatConversion(format);
  // The zero test has to come first, because strchr would find a zero letter at the terminator of
  // allowed. The letters in allowed must suit the C++ type passed as value, since printf cannot
  // check it.
  if (!letter || !std::strchr(allowed, letter)) return false;
  JString before, after;
  std::string conversion;
  bool seen = false;
  for (int i = 0; i < format.length(); ++i) {
    wchar_t c = format[i];
    JString &literal = seen ? after : before;
    if (c != L'%') {
      literal += c;
      continue;
    }
    if (format[i + 1] == L'%') {
      literal += L'%';
      ++i;
      continue;
    }
    // The conversion: ASCII flags, digits, a dot and its letter.
    for (; i < format.length(); ++i) {
      // For "Dia %5.2f mm%%" the text before is "Dia ", the conversion "%5.2f" and the text after
      // " mm%". The loop stops on the letter, and the outer loop then steps past it.
      conversion += static_cast<char>(format[i]);
      if (static_cast<char>(format[i]) == letter && conversion.size() > 1) break;
    }
    seen = true;
  }
  JString value_text;
  value_text.set(conversion.c_str(), value...);
  // The result is touched only here, so a refused format leaves text alone and the caller can use
  // its fallback.
  text = before;
  text += value_text;
  text += after;
  return true;
}

void FormatDate(VARIANT const &value, JString const &format, JString &text) {
  COleDateTime date(value);
  // A null date leaves text as the caller passed it.
  if (date.getStatus() == COleDateTime::null) return;
  SYSTEMTIME st;
  if (date.getStatus() != COleDateTime::valid || !date.getAsSystemTime(st)) {
    text = date.Format();
    if (text.isNull()) text = L"Invalid DateTime";
    return;
  }
  struct tm t = {};
  // struct tm counts years from 1900 and months from 0, unlike SYSTEMTIME.
  t.tm_year = st.wYear - 1900;
  t.tm_mon = st.wMonth - 1;
  t.tm_mday = st.wDay;
  t.tm_hour = st.wHour;
  t.tm_min = st.wMinute;
  t.tm_sec = st.wSecond;
  t.tm_wday = st.wDayOfWeek;
  // The day of the year counts from 0: 1 February gives 31.
  t.tm_yday = static_cast<int>(DaysFromCivil(st.wYear, st.wMonth, st.wDay) - DaysFromCivil(st.wYear, 1, 1));
  JString pattern = IsDatePattern(format) ? format : JString(DEFAULT_DATE_PATTERN);
  // Conversions can expand far beyond their two characters, hence 40 units per pattern character
  // plus 64: "%Y-%m-%d" gets 384. Should the result still not fit, wcsftime returns 0 and the
  // locale's form is used.
  std::vector<wchar_t> out(static_cast<size_t>(pattern.length()) * 40 + 64);
  size_t n = std::wcsftime(out.data(), out.size(), pattern, &t);
  // A date the run time cannot write (before 1900) shows in the locale's form.
  text = n ? JString::fromUnits(out.data(), static_cast<int>(n)) : date.Format();
}

JString BooleanWord(JString const &format, bool value) {
  // The first blank separates the words: "Yes No" gives "Yes" for true and "No" for false. The
  // caller makes sure that there is a blank.
  int blank = format.findChar(L' ');
  JString word = value ? format(0, blank) : format(blank + 1, format.length());
  if (word.length() > MAX_BOOLEAN_WORD) word.trunc(MAX_BOOLEAN_WORD);
  return word;
}

} // namespace

// Each kind offers Apply() only the letters that fit its type and otherwise uses a plain form: the
// Integer 7 shows as "0007" with "%04d" but as "7" with "%s". Null values leave text unchanged.
void FormatFieldValue(VARIANT const &value, wchar_t const *formatText, JString &text) {
  JString format(formatText ? formatText : L"");
  switch (value.vt) {
  case VT_I2:
    if (!Apply(format, "dDxX", text, static_cast<int>(value.iVal))) text.set("%d", static_cast<int>(value.iVal));
    break;
  case VT_I4:
    if (!Apply(format, "dDxX", text, static_cast<int>(value.lVal))) text.set("%d", static_cast<int>(value.lVal));
    break;
  case VT_UI1:
    if (!Apply(format, "dDxX", text, static_cast<int>(value.bVal))) text.set("%d", static_cast<int>(value.bVal));
    break;
  case VT_R4:
  case VT_R8: {
    double d = value.vt == VT_R4 ? static_cast<double>(value.fltVal) : value.dblVal;
    if (!Apply(format, "feg", text, d)) text.set("%.2f", d);
    break;
  }
  case VT_CY: {
    // units points into money, which must therefore live until Apply() has formatted it.
    JString money = COleCurrency(value.cyVal).Format();
    wchar_t const *units = money;
    if (!Apply(format, "U", text, units)) text = money;
    break;
  }
  case VT_DATE: FormatDate(value, format, text); break;
  case VT_BSTR: {
    // A null BSTR stands for the empty string by convention, so it must not reach printf as a null
    // pointer.
    wchar_t const *s = value.bstrVal ? value.bstrVal : L"";
    if (!Apply(format, "U", text, s)) text = s;
    break;
  }
  case VT_BOOL:
    // Without a blank there are no two words to choose from, so the database's own numbers are
    // shown, -1 for true and 0 for false.
    if (format.findChar(L' ') < 0)
      text.set("%d", value.boolVal ? -1 : 0);
    else
      text = BooleanWord(format, value.boolVal != 0);
    break;
  default: break; // null and kinds without a text
  }
}

void QueryResult::getFieldText(QueryRecord &row, int field, wchar_t const *format, JString &text) {
  if (field < 0 || field >= numFields()) return;
  try {
    moveTo(row);
    COleVariant value = recordset->GetFieldValue(field);
    FormatFieldValue(value, format, text);
  } catch (CDaoException &) {
    // A record that can no longer be reached (deleted elsewhere, or an
    // inserted row with none behind it yet) shows empty cells.
    current.Clear();
  }
}

bool QueryResult::setFieldText(QueryRecord &row, int field, JString const &text) {
  if (!recordset || !recordset->IsOpen() || field < 0 || field >= numFields()) return false;
  // An empty bookmark marks an inserted row with no record yet; its first accepted edit creates
  // one.
  bool adding = row.bookmark.isEmpty();
  try {
    if (adding) {
      current.Clear();
      recordset->AddNew();
    } else {
      moveTo(row);
      recordset->Edit();
    }
    CDaoFieldInfo info;
    recordset->GetFieldInfo(field, info);
    COleVariant value;
    // Blank input means null only for types other than text and memo; in those two, blanks are
    // content and go through the conversion.
    bool blank = text.nonSpace() == 0 && info.type != dbText && info.type != dbMemo;
    if (blank) {
      recordset->SetFieldValueNull(field); // a cleared cell of a number or date
    } else if (TextToVariant(value, info.type, text)) {
      recordset->SetFieldValue(field, value);
    } else {
      // The pending AddNew or Edit is ended before the box appears, so the recordset is not left
      // in edit mode while the user reads it.
      recordset->CancelUpdate();
      JString type = FieldTypeName(info.type);
      ErrorBox(CONVERT_FAILED, "Could not convert string to value.\n\n\"%S\" is no %S value.", &text, &type);
      return false;
    }
    recordset->Update();
    if (adding) {
      // After Update the recordset does not stand on the added record. Keeping its bookmark makes
      // the next edit of this row an Edit instead of a second AddNew.
      row.bookmark = recordset->GetLastModifiedBookmark();
      current.Clear();
    }
    return true;
  } catch (CDaoException &e) {
    // Cancelling can throw as well; that second error is swallowed so that the box reports the one
    // that made the edit fail.
    try {
      if (recordset->GetEditMode() != dbEditNone) recordset->CancelUpdate();
    } catch (CDaoException &) {
    }
    current.Clear();
    DaoErrorBox(e, CONVERT_FAILED, "Could not convert string to value.");
    return false;
  }
}

bool QueryResult::deleteRecord(int row) {
  if (row < 0 || row >= rows.getCount()) return false;
  // A row with no record behind it is only dropped from the list.
  if (!rows[row].bookmark.isEmpty()) {
    try {
      moveTo(rows[row]);
      recordset->Delete();
      // The recordset still stands on the deleted record, which can no longer be read.
      current.Clear();
    } catch (CDaoException &e) {
      current.Clear();
      DaoErrorBox(e, DELETE_FAILED, "Could not delete record.");
      return false;
    }
  }
  // Reached only once the record is gone or never existed; later rows move down by one, so row
  // numbers held elsewhere shift.
  rows.remove(row);
  return true;
}

short QueryResult::getTubeCoord(int record, int field, int kind) {
  // The field is tested before the record, so a coordinate without a field gives 0 even for a
  // record number out of range.
  if (field < 0 || field >= numFields()) return 0;
  if (record < 0 || record >= rows.getCount()) return -1;
  try {
    moveTo(rows[record]);
    switch (formats.fields[field].type) {
    case dbInteger: {
      short v = 0;
      GetField(*recordset, field, v);
      return v;
    }
    case dbLong: {
      long v = 0;
      GetField(*recordset, field, v);
      // Only numbers within the range of a short keep their value here.
      return static_cast<short>(v);
    }
    default: {
      JString text;
      GetField(*recordset, field, text);
      // Other types hold labels, which the steam generator model turns into the number for this
      // kind of coordinate.
      return static_cast<short>(SG.stringToID(kind, text));
    }
    }
  } catch (CDaoException &) {
    current.Clear();
    return -1;
  }
}
