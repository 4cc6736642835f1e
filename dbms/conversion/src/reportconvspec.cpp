// The report conversion format: defaults, its file record, the oper-type
// mapping and the names of the rule codes.
#include <dbms/reportconvspec.h>
#include <tavik/jexception.h>
#include <cwctype>

namespace {

// Shown for a code outside its table, so a bad code in a format file still gives a printable name.
wchar_t const UNKNOWN[] = L"???";

struct TypeName {
  wchar_t const *name;
  wchar_t const *tag;
};

// Indexed directly by the report field type, so the rows must stay in the order of the type codes.
// A new type needs its row at the same position; a row left out at the end would hold null
// pointers.
TypeName const REPORT_FIELD_NAMES[NUM_REPORT_FIELD_TYPE] = {
    {L"Skip", L"SKIP"},       {L"Cal", L"CAL"},          {L"Tube Sec", L"SEC"},       {L"Tube Row", L"ROW"},
    {L"Tube Col", L"COL"},    {L"Volts", L"VOLT"},       {L"Phase", L"DEG"},          {L"Percent", L"%"},
    {L"Code", L"DEF"},        {L"Channel", L"CH"},       {L"Location", L"LOC"},       {L"Extent", L"EXT"},
    {L"Begin Test", L"BEG"},  {L"End Test", L"END"},     {L"Analyst", L"ANA"},        {L"Operator", L"OPER"},
    {L"Oper Type", L"TYP"},   {L"Filename", L"FILENAME"}, {L"File Index", L"IDX"},    {L"Data Point", L"POINT"},
    {L"Util1", L"UTIL1"},     {L"Util2", L"UTIL2"},      {L"Comment", L"COMMENT"}};

// These four tables are also indexed by their codes and must keep the codes' order.
wchar_t const *const FILENAME_FIELD_NAMES[NUM_FILENAME_FIELD_TYPE] = {L"Cal", L"Analyst", L"Oper Type"};
wchar_t const *const FILENAME_PART_NAMES[NUM_FILENAME_PART] = {L"Directory", L"Filename", L"Extension"};
wchar_t const *const KEYWORD_FIELD_NAMES[NUM_KEYWORD_FIELD_TYPE] = {L"Cal", L"Probe", L"Analyst", L"Date & Time"};
wchar_t const *const KEYWORD_PART_NAMES[NUM_KEYWORD_PART] = {L"Keyword", L"Fixed Cols"};

// The table's size is deduced from the array, so the range check follows the table when it grows.
template <int N> JString NameOf(wchar_t const *const (&names)[N], int code) {
  return JString(code >= 0 && code < N ? names[code] : UNKNOWN);
}

// A list count that the rest of the file cannot hold fails as its reading would,
// before anything is made for it.
int ReadCount(JFile &f, int minRecordBytes) {
  int n = 0;
  f.IO(&n);
  // A negative count is refused here because its product with the record size would be negative
  // too and could not serve as a byte requirement.
  if (n < 0) throw TavikException(1, "Invalid count=%d in \"%S\".", n, &f.getPath());
  // Widened before multiplying, so that a huge count from a damaged file cannot overflow an int
  // and pass as a small size.
  f.requireBytes(static_cast<long long>(n) * minRecordBytes);
  return n;
}

} // namespace

ConvField::ConvField() : type(0), part(0), firstCol(0), lastCol(0), reserved(0), color(CONV_FIELD_COLOR) {}

// Columns count from 0 and both ends belong to the field, so 4 to 6 is three characters.
ConvField::ConvField(int type, int firstCol, int lastCol)
    : type(type), part(0), firstCol(firstCol), lastCol(lastCol), reserved(0), color(CONV_FIELD_COLOR) {}

// The order of these calls is the file layout and serves both reading and writing. The value,
// though parsing overwrites it, is part of the record and must stay in its place.
void ConvField::IO(JFile &f) {
  int version = RECORD_VERSION; // read and ignored
  f.IO(&version);
  f.IO(&type);
  f.IO(&part);
  f.IO(&keyword);
  f.IO(&firstCol);
  f.IO(&lastCol);
  f.IO(&value);
  f.IO(&reserved);
  f.IO(&color);
}

// As with ConvField, the version takes its place in the record but decides nothing.
void ConvPair::IO(JFile &f) {
  int version = RECORD_VERSION;
  f.IO(&version);
  f.IO(&first);
  f.IO(&second);
}

ReportConvSpec::ReportConvSpec() : headerLines(3), fieldType(0) {
  typeName = L"Report Conversion Spec";
  version = FILE_VERSION;
  fileName = L"report_formats\\default.fmt";
  setDefaults();
}

// Empties the lists before filling them, so it can also reset a format already in use. The
// filename rules, keyword rules and file extensions start out empty.
void ReportConvSpec::setDefaults() {
  headerLines = 3;
  fieldType = 0;
  reportFields.clear();
  filenameFields.clear();
  keywordFields.clear();
  operTypes.clear();
  fileExts.clear();
  // Column ranges on an entry line. The file index, 116 to 118, is the last three characters of
  // the filename range, 105 to 118. parseLine needs the whole range: a line of 100 characters
  // fills the rules up to the oper type, which ends at 98, and leaves the last two empty.
  struct {
    int type, first, last;
  } const rules[] = {{RF_SEC, 0, 2},        {RF_ROW, 4, 6},          {RF_COL, 8, 10},       {RF_VOLTS, 12, 16},
                     {RF_PHASE, 18, 20},    {RF_PERCENT, 22, 24},    {RF_CHANNEL, 26, 28},  {RF_LOCATION, 30, 53},
                     {RF_BEGIN_TEST, 55, 57}, {RF_END_TEST, 58, 60}, {RF_ANALYST, 82, 86},  {RF_OPER_TYPE, 88, 98},
                     {RF_FILENAME, 105, 118}, {RF_FILE_INDEX, 116, 118}};
  for (auto const &r : rules) addReportField(r.type, r.first, r.last);
  addOperType(L"primary", L"PRI");
  addOperType(L"secondary", L"SEC");
  addOperType(L"resolution", L"RES");
  addOperType(L"tertiary", L"TER");
}

void ReportConvSpec::addReportField(int type, int firstCol, int lastCol) {
  reportFields.add(ConvField(type, firstCol, lastCol));
}

void ReportConvSpec::addOperType(JString const &from, JString const &to) { operTypes.add(ConvPair(from, to)); }

// When reading, the count is checked before the list is cleared or grown. Each new field is added
// first and then read where it stands in the list.
void ReportConvSpec::ioFields(JFile &f, JArray<ConvField> &list) {
  int n = list.getCount();
  if (f.IOMode() == 1) {
    n = ReadCount(f, ConvField::MIN_FILE_BYTES);
    list.clear();
    for (int i = 0; i < n; ++i) list.add(ConvField()).IO(f);
    return;
  }
  f.IO(&n);
  for (int i = 0; i < n; ++i) list[i].IO(f);
}

// Follows the same steps as ioFields, with the smaller record of a pair.
void ReportConvSpec::ioPairs(JFile &f, JArray<ConvPair> &list) {
  int n = list.getCount();
  if (f.IOMode() == 1) {
    n = ReadCount(f, ConvPair::MIN_FILE_BYTES);
    list.clear();
    for (int i = 0; i < n; ++i) list.add(ConvPair()).IO(f);
    return;
  }
  f.IO(&n);
  for (int i = 0; i < n; ++i) list[i].IO(f);
}

// The reading and the writing branch must name the fields in the same order, since nothing in the
// file marks where one list ends and the next begins but the counts.
void ReportConvSpec::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    f.IO(&headerLines);
    f.IO(&fieldType);
    ioFields(f, reportFields);
    ioFields(f, filenameFields);
    ioFields(f, keywordFields);
    ioPairs(f, operTypes);
    ioPairs(f, fileExts);
    return;
  }
  // A damaged file leaves the format in use as it was.
  ReportConvSpec read;
  f.IO(&read.headerLines);
  f.IO(&read.fieldType);
  read.ioFields(f, read.reportFields);
  read.ioFields(f, read.filenameFields);
  read.ioFields(f, read.keywordFields);
  read.ioPairs(f, read.operTypes);
  read.ioPairs(f, read.fileExts);
  // Member by member, and after the last read has succeeded. Assigning the whole object would also
  // bring over the default fileName that the constructor gave to read.
  headerLines = read.headerLines;
  fieldType = read.fieldType;
  reportFields = read.reportFields;
  filenameFields = read.filenameFields;
  keywordFields = read.keywordFields;
  operTypes = read.operTypes;
  fileExts = read.fileExts;
}

// The first matching pair wins: with the defaults "primary" gives "PRI". A text with no pair is
// kept in upper case, so "Retest" gives "RETEST".
JString ReportConvSpec::mapOperType(JString const &text) const {
  for (int i = 0; i < operTypes.getCount(); ++i)
    if (operTypes[i].first == text) return operTypes[i].second;
  return ToUpper(text);
}

// The file name without folder and extension: "default" for the default format. With no separator
// both searches give -1, so start is 0 and the whole name is used.
JString ReportConvSpec::formatName() const {
  int slash = fileName.findLast(L'\\');
  int forward = fileName.findLast(L'/');
  int start = (slash > forward ? slash : forward) + 1;
  JString name = fileName(start, fileName.length());
  int dot = name.findLast(L'.');
  return dot >= 0 ? name(0, dot) : name;
}

namespace {
// The columns of a rule's text on a line, blanks at both ends left out; false
// when it starts past the line's end.
bool ConvFieldBounds(JString const &line, int firstCol, int lastCol, int &a, int &b) {
  // Gives a as the first column and b as one past the last. For a line of two blanks, "12" and a
  // blank, columns 0 to 4 give a = 2 and b = 4. An all-blank range still returns true, with a
  // equal to b.
  if (firstCol < 0) firstCol = 0;
  if (firstCol >= line.length() || lastCol < firstCol) return false;
  a = firstCol;
  // lastCol is compared before 1 is added, so the largest int cannot overflow here.
  b = lastCol < line.length() ? lastCol + 1 : line.length();
  while (a < b && std::iswspace(line[a])) ++a;
  while (b > a && std::iswspace(line[b - 1])) --b;
  return true;
}
} // namespace

// Cuts off at the line's end where a range reaches past it, whereas parseLine skips such a rule
// before asking for its text.
JString ConvFieldText(JString const &line, int firstCol, int lastCol) {
  int a, b;
  if (!ConvFieldBounds(line, firstCol, lastCol, a, b)) return JString();
  return JString::fromUnits(static_cast<wchar_t const *>(line) + a, b - a);
}

// Gives the same text as ConvFieldText but reuses the string that value already holds when the
// length fits.
void SetConvFieldText(JString &value, JString const &line, int firstCol, int lastCol) {
  int a = 0, b = 0;
  // A range outside the line becomes an empty one, so value ends up empty and does not keep the
  // text of an earlier line.
  if (!ConvFieldBounds(line, firstCol, lastCol, a, b)) a = b = 0;
  // The columns of a fixed layout mostly hold texts of one length: this runs
  // for every rule on every line of a report.
  if (value.length() == b - a) {
    for (int i = a; i < b; ++i) value[i - a] = line[i];
  } else {
    value = JString::fromUnits(static_cast<wchar_t const *>(line) + a, b - a);
  }
}

JString ReportFieldTypeName(int type) {
  return JString(type >= 0 && type < NUM_REPORT_FIELD_TYPE ? REPORT_FIELD_NAMES[type].name : UNKNOWN);
}

JString ReportFieldTypeTag(int type) {
  return JString(type >= 0 && type < NUM_REPORT_FIELD_TYPE ? REPORT_FIELD_NAMES[type].tag : UNKNOWN);
}

JString FilenameFieldTypeName(int type) { return NameOf(FILENAME_FIELD_NAMES, type); }
JString FilenamePartName(int part) { return NameOf(FILENAME_PART_NAMES, part); }
JString KeywordFieldTypeName(int type) { return NameOf(KEYWORD_FIELD_NAMES, type); }
JString KeywordPartName(int part) { return NameOf(KEYWORD_PART_NAMES, part); }
