/*
 * Holds the settings of one SQL dialog and moves them to and from an option file. One routine, IO,
 * serves both directions and the older file layouts too: writing takes the values straight from
 * the object, while reading fills a temporary copy, forces its numbers into range and then takes
 * them over through copyFields. Copy construction and assignment go through copyFields as well, so
 * a field added to the class must be added there and in IO, or it is lost on the way.
 */
#include <dbms/sqloptions.h>
#include <basislib/recordio.h>
#include <tavik/jtableprint.h>

namespace {

wchar_t const DEFAULT_FILE[] = L"config\\dbms\\sql.opt";

// The ranges of the dialog; values read from a file are kept within them, so
// that no file can ask for editors the screen cannot hold.
struct IntRange {
  int least, most;
};
IntRange const EDITOR_LINES = {5, 30}, EDITOR_CHARS = {50, 120}, RESULT_ROWS = {5, 40}, SECTION_LINES = {1, 40};

int Clamp(int v, IntRange r) { return v < r.least ? r.least : v > r.most ? r.most : v; }

// A NaN fails both comparisons and so ends as 0; 7.5 becomes 5 and -1 becomes 0.
double ClampMargin(double v) { return v >= 0 && v <= 5 ? v : v > 5 ? 5 : 0; }

} // namespace

SQLOptions::SQLOptions() {
  fileName = DEFAULT_FILE;
  typeName = L"SQL Options";
  version = 3;
}

SQLOptions::SQLOptions(SQLOptions const &src) : OptionFile(src) { copyFields(src); }

SQLOptions &SQLOptions::operator=(SQLOptions const &src) {
  if (this == &src) return *this;
  OptionFile::operator=(src);
  copyFields(src);
  return *this;
}

void SQLOptions::copyFields(SQLOptions const &src) {
  editorLines = src.editorLines;
  editorChars = src.editorChars;
  resultRows = src.resultRows;
  for (int i = 0; i < NUM_SECTION_LINES; ++i) lines[i] = src.lines[i];
  leftMargin = src.leftMargin;
  topMargin = src.topMargin;
  rightMargin = src.rightMargin;
  bottomMargin = src.bottomMargin;
  drawSeparators = src.drawSeparators;
  quickQueries = src.quickQueries;
  recentQueries = src.recentQueries;
}

// The name "sql" gives the same path as DEFAULT_FILE.
void SQLOptions::setDialogName(char const *name) { fileName.set("config\\dbms\\%s.opt", name); }

// The cases fix which element of lines belongs to which section, and IO stores the elements in
// index order, so changing an index here gives existing files another meaning.
int SQLOptions::sectionLines(int section) const {
  switch (section) {
  case RS_REPORT_TITLE: return lines[0];
  case RS_REPORT_HEADER: return lines[1];
  case RS_PAGE_HEADER: return lines[2];
  case RS_PAGE_FOOTER: return lines[3];
  case RS_REPORT_FOOTER: return lines[4];
  case RS_REPORT_VERSION: return lines[5];
  default: return 0;
  }
}

void SQLOptions::IO(JFile &f, int fileVersion) {
  // Reading goes into a copy, so that a damaged file changes nothing.
  SQLOptions read;
  SQLOptions &o = Reading(f) ? read : *this;
  if (Reading(f)) {
    read.copyFields(*this);
    // Version 1 files have no margins, separator flag or query lists; these take a new object's
    // values or become empty instead of keeping what this object held.
    if (fileVersion < 2) {
      SQLOptions defaults;
      read.leftMargin = defaults.leftMargin;
      read.topMargin = defaults.topMargin;
      read.rightMargin = defaults.rightMargin;
      read.bottomMargin = defaults.bottomMargin;
      read.drawSeparators = defaults.drawSeparators;
      read.quickQueries.clear();
      read.recentQueries.clear();
    }
  }
  f.IO(&o.editorLines);
  f.IO(&o.editorChars);
  f.IO(&o.resultRows);
  // For an older file the section lines stay as copied from this object.
  if (fileVersion >= 3)
    for (int &n : o.lines) f.IO(&n);
  if (fileVersion == 1) {
    JString dropped;
    f.IO(&dropped);
    f.IO(&dropped);
  }
  if (fileVersion >= 2) {
    f.IO(&o.leftMargin);
    f.IO(&o.topMargin);
    f.IO(&o.rightMargin);
    f.IO(&o.bottomMargin);
    f.IO(&o.drawSeparators);
    IOTexts(f, o.recentQueries, "recent query");
    IOTexts(f, o.quickQueries, "quick query");
  }
  if (!Reading(f)) return;
  read.editorLines = Clamp(read.editorLines, EDITOR_LINES);
  read.editorChars = Clamp(read.editorChars, EDITOR_CHARS);
  read.resultRows = Clamp(read.resultRows, RESULT_ROWS);
  for (int &n : read.lines) n = Clamp(n, SECTION_LINES);
  for (double *m : {&read.leftMargin, &read.topMargin, &read.rightMargin, &read.bottomMargin}) *m = ClampMargin(*m);
  read.drawSeparators = read.drawSeparators ? 1 : 0;
  if (read.recentQueries.getCount() > MAX_RECENT) read.recentQueries.resize(MAX_RECENT, true);
  copyFields(read);
}
