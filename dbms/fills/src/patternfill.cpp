/*
 * Picks the tubes on a regular grid of rows and columns and can add the ends of the chosen rows.
 * apply walks the sorted tube table and collects indexes into it. IOValues is the one field list
 * for map file and option file, and takeValues moves the settings alone between fills, dialog and
 * PatternFillOpt.
 */
#include <dbms/patternfill.h>
#include <basislib/recordio.h>

namespace {
int const OWN_VERSION = 1;

// r lies on a pattern that starts at first and steps by inc.
bool OnPattern(int r, int first, int inc) { return r >= first && inc > 0 && (r - first) % inc == 0; }
} // namespace

PatternFill::PatternFill()
    : MapFill(JString(L"PATTERN")), region(REGION_ENTIRE_MAP), tubeKind(TUBES_SYMBOLS_AND_OPEN), firstRow(1),
      firstCol(1), includeFirst(false), includeLast(false), rowInc(2), colInc(2) {}

void PatternFill::IOValues(JFile &f) {
  // Read into a copy: values cut short change nothing.
  PatternFill read(*this);
  // The order of these calls is the stored layout. When writing, the copy holds this fill's
  // values, so the same calls work both ways.
  f.IO(&read.region);
  f.IO(&read.tubeKind);
  f.IO(&read.rowInc);
  f.IO(&read.colInc);
  f.IO(&read.firstRow);
  f.IO(&read.firstCol);
  f.IO(&read.includeFirst);
  f.IO(&read.includeLast);
  if (Reading(f)) takeValues(read);
}

void PatternFill::takeValues(PatternFill const &from) {
  region = from.region;
  tubeKind = from.tubeKind;
  rowInc = from.rowInc;
  colInc = from.colInc;
  firstRow = from.firstRow;
  firstCol = from.firstCol;
  includeFirst = from.includeFirst;
  includeLast = from.includeLast;
}

void PatternFill::IO(JFile &f, int entryVersion) {
  MapFill::IO(f, entryVersion);
  int own = OWN_VERSION;
  f.IO(&own);
  IOValues(f);
}

JString PatternFill::describe() const {
  JString text;
  text.set("Pattern %dx%d", rowInc, colInc);
  return text;
}

bool PatternFill::apply(DBase *) {
  SG.clearMarks(0);
  SG.sortRowCol();
  tubes.clear();
  int n = SG.numTube();
  for (int i = 0; i < n; ++i) {
    Tube const &tube = SG[i];
    // A step below 1 (only a damaged file holds one) makes no pattern.
    if (!OnPattern(tube.row, firstRow, rowInc)) continue;
    bool first = includeFirst && tube.col == 1;
    // A row ends where the next tube has another row, which needs the sort above. With columns 1
    // to 6 and a step of 2 from 1, the pattern takes 1, 3 and 5, and includeLast adds 6.
    bool last = includeLast && (i == n - 1 || SG[i + 1].row != tube.row);
    bool onColumn = OnPattern(tube.col, firstCol, colInc);
    if ((first || last || onColumn) && tubeMatches(tube, region, tubeKind)) tubes.add(i);
  }
  hits = tubes.getCount();
  return true;
}

// ---------------------------------------------------------------- the option file

PatternFillOptions PatternFillOpt;

PatternFillOptions::PatternFillOptions() {
  fileName = L"config\\dbms\\pattern_fill.opt";
  typeName = L"PatternFill Options";
  version = 1;
}

void PatternFillOptions::IO(JFile &f, int) { values.IOValues(f); }
