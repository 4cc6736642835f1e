/*
 * Looks up, defaults, checks and stores the display format of database fields. Lookups go from the
 * list to the first table with a matching name and from there to a field that matches in both name
 * and type. Formats pass through normalizeFormat, which uses FormatConversion or IsDatePattern to
 * decide whether a text suits its type and otherwise puts in a fallback. The store and load
 * handlers run this over the whole list. IO reads into a separate array and replaces the tables
 * only at the end.
 */
#include <dbms/formatlist.h>
#include "optioncounts.h"
#include <daodb/daoinfo.h>
#include <tavik/jfiledlg.h>
#include <tavik/jexception.h>
#include <tavik/jformat.h>
#include <cstring>
#include <cwchar>

wchar_t const DEFAULT_DISPLAY_FORMAT[] = L"config\\dbms\\display_format.opt";

FormatList FmtLst;

using namespace dbmsoptions;

namespace {

// A field record as stored: version, three empty texts and three numbers;
// a table: version, an empty name and a field count.
int const MIN_FIELD_BYTES = 4 + 4 * MIN_STRING_BYTES + 3 * 4;
int const MIN_TABLE_BYTES = 4 + MIN_STRING_BYTES + 4;

int CompareFields(FieldFormat const *a, FieldFormat const *b) { return cmp_string(&a->name, &b->name); }

// The test for 0 is needed because strchr also finds the terminating zero, so a format without a
// usable letter would pass as allowed.
bool LetterIn(char letter, char const *allowed) { return letter && std::strchr(allowed, letter); }

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Skips up to three digits; false when more follow.
bool SkipDigits(JString const &f, int &i) {
  int n = 0;
  while (i < f.length() && IsDigit(f[i])) {
    if (++n > 3) return false;
    ++i;
  }
  return true;
}

} // namespace

// ---------------------------------------------------------------- FieldFormat

wchar_t const DEFAULT_DATE_PATTERN[] = L"%m/%d/%Y %X";

// Walks the text and counts conversions. "%5.2f%%" gives 'f': the width, precision and letter make
// one conversion, and the "%%" is skipped. "%d of %d" counts two and gives 0, as does plain text,
// which counts none.
char FormatConversion(JString const &f) {
  char letter = 0;
  int count = 0;
  for (int i = 0; i < f.length(); ++i) {
    if (f[i] != L'%') continue;
    if (i + 1 < f.length() && f[i + 1] == L'%') {
      // Steps over the second sign of the pair, which would otherwise be taken for the start of a
      // conversion.
      ++i;
      continue;
    }
    ++i;
    while (i < f.length() && std::wcschr(L"-+ 0#", f[i]) && f[i]) ++i;
    if (!SkipDigits(f, i)) return 0;
    if (i < f.length() && f[i] == L'.') {
      ++i;
      if (!SkipDigits(f, i)) return 0;
    }
    // The text ended inside a conversion, as in "100%" or "%5".
    if (i >= f.length()) return 0;
    wchar_t c = f[i];
    // Letters that change the argument's size are not conversions of their own.
    if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) || std::wcschr(L"hlLHIqjzt", c)) return 0;
    letter = static_cast<char>(c);
    ++count;
  }
  return count == 1 ? letter : 0;
}

// Text without any '%' is accepted, since only the letters after a percent sign are checked.
bool IsDatePattern(JString const &p) {
  if (p.isNull()) return false;
  for (int i = 0; i < p.length(); ++i) {
    if (p[i] != L'%') continue;
    if (i + 1 < p.length() && p[i + 1] == L'#') ++i;
    // The test of p[i] against zero comes before wcschr, which would count a zero character as
    // found.
    if (++i >= p.length() || !p[i] || !std::wcschr(L"aAbBcdHIjmMpSUwWxXyYzZ%", p[i])) return false;
  }
  return true;
}

FieldFormat::FieldFormat() : format(L"%d"), type(3), width(0), align(ALIGN_RIGHT) {}

// A field "tube_row" gets the title "TUBE ROW" and the width 8. The type code then picks the
// format and alignment; a code not listed changes only the alignment, so the format depends on
// what the object held before.
void FieldFormat::setDefaults(JString const &fieldName, int typeCode) {
  name = fieldName;
  title = ToUpper(fieldName);
  title.replaceChar(L'_', L' ');
  type = typeCode;
  width = title.length();
  switch (typeCode) {
  case 1: format = L"T F"; align = ALIGN_CENTER; break;
  case 2: format = L"%4d"; align = ALIGN_RIGHT; break;
  case 3:
  case 4: format = L"%d"; align = ALIGN_RIGHT; break;
  case 5: format = L"%U"; align = ALIGN_RIGHT; break;
  case 6:
  case 7: format = L"%.2f"; align = ALIGN_RIGHT; break;
  case 8: format = DEFAULT_DATE_PATTERN; align = ALIGN_RIGHT; break;
  case 10: format = L"%U"; align = ALIGN_LEFT; break;
  case 11: format = L"%D"; align = ALIGN_LEFT; break;
  case 12: format = L"%U"; align = ALIGN_LEFT; break;
  default: align = ALIGN_LEFT; break; // 9 and unknown codes keep their format
  }
}

void FieldFormat::normalize() {
  // The width is only ever raised: with a title of 8 characters, 5 becomes 8 and 12 stays.
  if (width < title.length()) width = title.length();
  normalizeFormat();
}

// Keeps a user's format when its one conversion fits the type: "%8.3f" stays for type 6, while
// "%s" for type 3 becomes "%d". Types 1 and 11 have a single fixed format, so whatever was there
// is replaced.
void FieldFormat::normalizeFormat() {
  char letter = FormatConversion(format);
  switch (type) {
  case 1: format = L"T F"; break;
  case 2:
  case 3:
  case 4:
    if (!LetterIn(letter, "dDXx")) format = L"%d";
    break;
  case 5:
  case 10:
  case 12:
    if (!LetterIn(letter, "U")) format = L"%U";
    break;
  case 6:
  case 7:
    if (!LetterIn(letter, "feg")) format = L"%.2f";
    break;
  case 8:
    if (!IsDatePattern(format)) format = DEFAULT_DATE_PATTERN;
    break;
  case 11: format = L"%D"; break;
  default: break; // other types are left alone
  }
}

void IO(JFile &f, FieldFormat *field) {
  int version = 1;
  f.IO(&version); // not checked
  f.IO(&field->name);
  f.IO(&field->title);
  f.IO(&field->format);
  f.IO(&field->type);
  f.IO(&field->width);
  f.IO(&field->align);
}

// ---------------------------------------------------------------- TableFormat

bool TableFormat::find(JString const &fieldName, int typeCode, FieldFormat &out) const {
  for (int i = 0; i < fields.getCount(); ++i)
    if (SameName(fields[i].name, fieldName) && fields[i].type == typeCode) {
      out = fields[i];
      return true;
    }
  return false;
}

// The fields are sized from the file's count before they are read, and each then fills its own
// place. Writing uses the same calls with the present count.
void IO(JFile &f, TableFormat *table) {
  int version = 1;
  f.IO(&version); // not checked
  f.IO(&table->name);
  int n = IOLimitedCount(f, table->fields.getCount(), FormatList::MAX_FIELDS, MIN_FIELD_BYTES, "field");
  if (Reading(f)) table->fields.resize(n, true);
  for (int i = 0; i < n; ++i) IO(f, &table->fields[i]);
}

// ---------------------------------------------------------------- FormatList

FormatList::FormatList() {
  fileName = DEFAULT_DISPLAY_FORMAT;
  typeName = L"DBMS Display Formats";
  version = 1;
}

FormatList::FormatList(FormatList const &src) : OptionFile(src), tables(src.tables) {}

FormatList &FormatList::operator=(FormatList const &src) {
  if (this == &src) return *this;
  OptionFile::operator=(src);
  tables = src.tables;
  return *this;
}

// The first table with a matching name decides: if the field is not in it, the answer is false and
// no later table is tried.
bool FormatList::find(JString const &tableName, JString const &fieldName, int typeCode, FieldFormat &out) const {
  for (int i = 0; i < tables.getCount(); ++i)
    if (SameName(tables[i].name, tableName)) return tables[i].find(fieldName, typeCode, out);
  return false;
}

bool FormatList::find(CDaoFieldInfo const &field, FieldFormat &out) const {
  return find(field.sourceTable, field.sourceField, field.type, out);
}

// The order takes case into account while lookups do not. That does no harm to find, which goes
// through the fields one by one and does not rely on the sorting.
void FormatList::sortFields() {
  for (int i = 0; i < tables.getCount(); ++i) tables[i].fields.sort(&CompareFields);
}

void FormatList::normalize() {
  for (int i = 0; i < tables.getCount(); ++i)
    for (int j = 0; j < tables[i].fields.getCount(); ++j) tables[i].fields[j].normalize();
}

// This changes the list in memory too, so after a store the program shows the same formats that
// went into the file.
void FormatList::storeHandler() { normalize(); }
void FormatList::loadHandler() { normalize(); }

void FormatList::IO(JFile &f, int) {
  int n = IOLimitedCount(f, tables.getCount(), MAX_TABLES, MIN_TABLE_BYTES, "table");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) ::IO(f, &tables[i]);
    return;
  }
  JArray<TableFormat> read(n);
  for (int i = 0; i < n; ++i) ::IO(f, &read[i]);
  // Reached only when every record has been read; an exception before this point leaves the
  // present tables in place.
  tables = read;
}
