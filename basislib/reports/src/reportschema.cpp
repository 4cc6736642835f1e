/*
 * Describes the columns of a report line and holds one line of coloured cells laid out by them. A
 * schema is built by clearing it, adding fields from left to right and then computing the
 * separator columns. A line takes its width from the schema and finds fields by name through the
 * pointer it keeps. Writing a field replaces characters only, while colours, style and macro marks
 * stay with the cells. For drawing, a line is cut into runs of equal look, each put out with one
 * call.
 */
#include <basislib/reportschema.h>
#include <component/steamgen.h>
#include <tavik/jdevcontext.h>
#include <algorithm>
#include <cstring>
#include <cwchar>

wchar_t const SEC_FIELD[] = L"SEC";
wchar_t const ROW_FIELD[] = L"ROW";
wchar_t const COL_FIELD[] = L"COL";
wchar_t const VOLTS_FIELD[] = L"VOLTS";
wchar_t const DEG_FIELD[] = L"DEG";
wchar_t const CODE_FIELD[] = L"CODE";
// The blanks are part of the name, since nameToField compares the text as it stands.
wchar_t const PCNT_FIELD[] = L"  % ";
wchar_t const CHAN_FIELD[] = L"CH";
wchar_t const LOC_FIELD[] = L"LOCATION";
wchar_t const EXT_FIELD[] = L"EXTENT";
wchar_t const POINT_FIELD[] = L"POINT";
wchar_t const OPERTYPE_FIELD[] = L"OTYP";
wchar_t const ANALYST_FIELD[] = L"ANALYST";
wchar_t const OPERATOR_FIELD[] = L"OPERATOR";
wchar_t const CAL_FIELD[] = L"CAL";
wchar_t const LEG_FIELD[] = L"LEG";
wchar_t const FILE_FIELD[] = L"FILE";
wchar_t const PROBE_MODEL_FIELD[] = L"PROBE MODEL";
wchar_t const PROBE_SN_FIELD[] = L"PROBE SN";
wchar_t const PROBE_SIZE_FIELD[] = L"SIZE";
wchar_t const ALPHA_CODE_FIELD[] = L"SITE CODE";
wchar_t const COMP_FIELD[] = L"COMP";
wchar_t const OUTAGE_FIELD[] = L"OUTAGE";
wchar_t const UTIL1_FIELD[] = L"UTIL1";
wchar_t const UTIL2_FIELD[] = L"UTIL2";
wchar_t const TIME_FIELD[] = L"TIME";
wchar_t const FILENAME_FIELD[] = L"FILE NAME";
wchar_t const ID_FIELD[] = L" ID";

// ReportField

void ReportField::set(int start, int end, JString const &name, bool changeable) {
  this->start = start;
  this->end = end;
  this->name = name;
  this->changeable = changeable;
}

// ReportSchema

void ReportSchema::addField(int start, int end, JString const &name, bool changeable) {
  fields.add(ReportField(start, end, name, changeable));
  numCol = std::max(numCol, end + 1);
}

// Leaves one blank column before each field but the first: widths 3, 3 and 10 give columns 0-2,
// 4-6 and 8-17.
void ReportSchema::addField(int width, JString const &name, bool changeable) {
  int start = fields.getCount() == 0 ? 0 : numCol + 1;
  addField(start, start + width - 1, name, changeable);
}

// A separator sits just left of each field after the first, so fields starting at 0, 4 and 8 give
// columns 3 and 7. A display count that is still zero becomes the full number of fields.
void ReportSchema::computeSepCols() {
  sepCols.clear();
  for (int i = 1; i < fields.getCount(); ++i) sepCols.add(fields[i].start - 1);
  if (numDispField == 0) numDispField = fields.getCount();
}

// sepCols is left alone here, so computeSepCols has to follow once the new fields are in.
void ReportSchema::clearSchema() {
  numCol = 0;
  numDispField = 0;
  fields.clear();
}

ReportField *ReportSchema::nameToField(wchar_t const *name) {
  for (int i = 0; i < fields.getCount(); ++i)
    if (fields[i].name == name) return &fields[i];
  return nullptr;
}

ReportField const *ReportSchema::nameToField(wchar_t const *name) const {
  return const_cast<ReportSchema *>(this)->nameToField(name);
}

// Both ends count as inside the field; a separator column or one past the last field gives -1.
int ReportSchema::colToField(int col) const {
  for (int i = 0; i < fields.getCount(); ++i)
    if (fields[i].start <= col && col <= fields[i].end) return i;
  return -1;
}

// The result points into fields, so it must not be used after the schema is cleared.
ReportField *ReportSchema::getColField(int col) {
  int i = colToField(col);
  return i < 0 ? nullptr : &fields[i];
}

namespace {

struct StandardField {
  wchar_t const *name;
  int width;
  bool changeable;
};

// The order here is the column order on the line; widening or moving an entry shifts the ones
// after it.
StandardField const STANDARD_FIELDS[] = {
    {SEC_FIELD, 3, false},          {ROW_FIELD, 3, true},          {COL_FIELD, 3, true},
    {VOLTS_FIELD, 10, true},        {DEG_FIELD, 4, true},          {CODE_FIELD, 4, true},
    {PCNT_FIELD, 4, true},          {CHAN_FIELD, 4, true},         {LOC_FIELD, 24, true},
    {EXT_FIELD, 9, true},           {OPERTYPE_FIELD, 4, false},    {ANALYST_FIELD, 12, false},
    {OPERATOR_FIELD, 12, false},    {CAL_FIELD, 4, false},         {LEG_FIELD, 8, false},
    {FILE_FIELD, 4, true},          {POINT_FIELD, 7, true},        {PROBE_MODEL_FIELD, 12, false},
    {PROBE_SN_FIELD, 12, true},     {PROBE_SIZE_FIELD, 4, true},   {ALPHA_CODE_FIELD, 10, false},
    {COMP_FIELD, 12, false},        {OUTAGE_FIELD, 7, false},      {UTIL1_FIELD, 8, true},
    {UTIL2_FIELD, 8, true},         {TIME_FIELD, 19, true},        {FILENAME_FIELD, 60, true},
};

} // namespace

// Without sections SEC is skipped, and ROW moves to column 0.
void SetStandardSchema(ReportSchema &schema, bool withSections) {
  schema.clearSchema();
  for (StandardField const &f : STANDARD_FIELDS) {
    if (!withSections && std::wcscmp(f.name, SEC_FIELD) == 0) continue;
    schema.addField(f.width, JString(f.name), f.changeable);
    // Marked as soon as EXT is in and before computeSepCols, which would otherwise settle on all
    // fields.
    if (std::wcscmp(f.name, EXT_FIELD) == 0) schema.markNumDispField();
  }
  schema.computeSepCols();
}

void SetStandardSchema(ReportSchema &schema) { SetStandardSchema(schema, SG.hasSecs()); }

// ReportLine

ReportLine::ReportLine(int n) : schema(nullptr), numCol(0), cells(nullptr) { resize(n, false); }

// Starts with null cells and width 0 because resize deletes what it finds. The schema is kept by
// pointer, so it has to outlive its use by the line.
ReportLine::ReportLine(ReportSchema const &s) : schema(&s), numCol(0), cells(nullptr) { resize(s.numCol, false); }

ReportLine::ReportLine(ReportLine const &src) : schema(src.schema), numCol(0), cells(nullptr) {
  resize(src.numCol, false);
  std::copy(src.cells, src.cells + numCol, cells);
}

// Copies first and swaps afterwards, so a failed allocation leaves the target whole; the old cells
// go with the temporary.
ReportLine &ReportLine::operator=(ReportLine const &src) {
  if (this == &src) return *this;
  ReportLine copy(src);
  std::swap(schema, copy.schema);
  std::swap(numCol, copy.numCol);
  std::swap(cells, copy.cells);
  return *this;
}

ReportLine::~ReportLine() { delete[] cells; }

// New cells are cleared; with keep the first min(old, new) cells stay.
void ReportLine::resize(int n, bool keep) {
  if (n < 0) n = 0;
  ReportChar *fresh = n ? new ReportChar[n] : nullptr;
  // Needs the old cells, so they are deleted only after this. Going from 5 to 3 columns keeps the
  // first 3.
  if (keep) std::copy(cells, cells + std::min(numCol, n), fresh);
  delete[] cells;
  cells = fresh;
  numCol = n;
}

// Cells keep their column numbers, not their fields: text is not moved when a field starts
// elsewhere in the new schema.
void ReportLine::setSchema(ReportSchema const &s) {
  schema = &s;
  resize(s.numCol, true);
}

// A null text just clears the line. The unsigned cast keeps bytes above 127 at 128 to 255 instead
// of extending their sign into the wide character.
void ReportLine::setText(char const *text) {
  int n = text ? static_cast<int>(std::strlen(text)) : 0;
  clearLine();
  for (int i = 0; i < std::min(numCol, n); ++i) cells[i].ch = static_cast<unsigned char>(text[i]);
}

// Takes over whole cells, with their colours and macro marks.
void ReportLine::setText(JArray<ReportChar> const &text) {
  clearLine();
  for (int i = 0; i < std::min(numCol, text.getCount()); ++i) cells[i] = text[i];
}

void ReportLine::clearLine() {
  for (int i = 0; i < numCol; ++i) cells[i].clear();
}

ReportField const *ReportLine::field(wchar_t const *name) const {
  return schema ? schema->nameToField(name) : nullptr;
}

// The range is clipped to the line, so one lying wholly outside gives an empty string.
JString ReportLine::getField(int start, int end, bool strip) const {
  start = std::max(start, 0);
  end = std::min(end, numCol - 1);
  JString text;
  for (int i = start; i <= end; ++i) text += cells[i].ch;
  if (strip) text.stripSpaces();
  return text;
}

JString ReportLine::getField(wchar_t const *name, bool strip) const {
  ReportField const *f = field(name);
  return f ? getField(f->start, f->end, strip) : JString();
}

// Unlike getField, this refuses the whole write if either end is off the line. Short text is
// padded with blanks and long text is cut: 12 written to columns 4 to 6 leaves a blank in column
// 6.
void ReportLine::stompField(int start, int end, JString const &text) {
  if (start < 0 || start >= numCol || end < 0 || end >= numCol) return;
  for (int i = start; i <= end; ++i) cells[i].ch = i - start < text.length() ? text[i - start] : L' ';
}

// A name the schema lacks is ignored, so stompSec does nothing where SEC was left out.
void ReportLine::stompField(wchar_t const *name, JString const &text) {
  if (ReportField const *f = field(name)) stompField(f->start, f->end, text);
}

void ReportLine::stompField(int start, int end, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  stompField(start, end, text);
}

void ReportLine::stompField(wchar_t const *name, char const *fmt, ...) {
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  stompField(name, text);
}

// Right-aligns the label in three columns, the standard width of SEC, ROW and COL, so 7 lands in
// the third. The axis is 0 for row, 1 for column and 2 for section.
void ReportLine::stompTubeLabel(wchar_t const *name, int axis, int n) {
  JString label = SG.tubeLabel(axis, n);
  stompField(name, "%3S", &label);
}

void ReportLine::stompRow(int n) { stompTubeLabel(ROW_FIELD, 0, n); }
void ReportLine::stompCol(int n) { stompTubeLabel(COL_FIELD, 1, n); }
void ReportLine::stompSec(int n) { stompTubeLabel(SEC_FIELD, 2, n); }

void ReportLine::replaceBackgroundColor(unsigned long oldColor, unsigned long newColor) {
  for (int i = 0; i < numCol; ++i)
    if (cells[i].backColor == oldColor) cells[i].backColor = newColor;
}

// Compares the cells only; two equal lines may point to different schemas.
bool ReportLine::operator==(ReportLine const &o) const {
  if (numCol != o.numCol) return false;
  for (int i = 0; i < numCol; ++i)
    if (!(cells[i] == o.cells[i])) return false;
  return true;
}

namespace {
// Character and macro kind do not count, so a macro mark alone does not split a run.
bool SameLook(ReportChar const &a, ReportChar const &b) {
  return a.textColor == b.textColor && a.backColor == b.backColor && a.style == b.style;
}
} // namespace

JArray<ReportRun> ReportLine::runs(int firstCol, int numCols) const {
  JArray<ReportRun> found;
  int first = std::max(firstCol, 0);
  // A negative numCols means through the last column. Starting at 3 with 4 columns, last is 6.
  int last = numCols < 0 ? numCol - 1 : std::min(numCol - 1, firstCol + numCols - 1);
  for (int i = first; i <= last;) {
    int end = i + 1;
    while (end <= last && SameLook(cells[i], cells[end])) ++end;
    found.add(ReportRun{i, end - i});
    i = end;
  }
  return found;
}

void ReportLine::stringOut(JDevContext &dc, HFONT font, int x, int y, int firstCol, int numCols) const {
  dc.setFont(font);
  int charWidth = 0, charHeight = 0;
  dc.stringExtent(L"A", 1, &charWidth, &charHeight);
  // Opaque, so that each run paints its own background. The mode is put back at the end, but font
  // and colours are left changed for the caller.
  int mode = dc.setBkMode(OPAQUE);
  JArray<ReportRun> found = runs(firstCol, numCols);
  JArray<wchar_t> text(numCol);
  for (int r = 0; r < found.getCount(); ++r) {
    ReportRun const &run = found[r];
    for (int i = 0; i < run.count; ++i) text[i] = cells[run.first + i].ch;
    dc.setTextColor(cells[run.first].textColor);
    dc.setBkColor(cells[run.first].backColor);
    dc.stringOut(x, y, &text[0], run.count);
    // The width of 'A' is used for each character, so columns line up only in a fixed-pitch font.
    x += run.count * charWidth;
  }
  dc.setBkMode(mode);
}
