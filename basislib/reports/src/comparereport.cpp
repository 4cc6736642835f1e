/*
 * Builds, for a file of the cal, the list of primary and secondary report entries that the user
 * has to settle. The entries of both reports are gathered, sorted by center, paired with a
 * neighbour and graded against the tolerances in CompOpt; then those already in the resolved
 * report are marked. The order of these steps matters: pairing looks only at adjacent rows, so it
 * needs the sort, and grading needs the pairs. Blank rows come last, as they would part neighbours
 * that could still be paired. The result stays in the global CompRept.
 */
#include <basislib/comparereport.h>
#include <basislib/dataset.h>
#include <cmath>
#include <cstdlib>

CompareOptions CompOpt BASIS_GLOBAL(BASIS_COMPARE_OPTIONS);
CompareReport CompRept BASIS_GLOBAL(BASIS_COMPARE_REPORT);

namespace {

// The primary's report is data set 2's, the secondary's data set 3's, the resolved one data set 1's.
int const RESOLVED_DSET = 0;
int const PRIMARY_DSET = 1;
int const SECONDARY_DSET = 2;

unsigned long const WHITE_ROW = 0xFFFFFF;
unsigned int const DUPLICATE_FLAGS = 0xFF8; // fields 3 to 11

unsigned int Bit(int field) { return 1u << field; }

// Both ends belong to the mask: Range(3, 5) is 8 + 16 + 32 = 56. With first above last it is 0.
unsigned int Range(int first, int last) {
  unsigned int mask = 0;
  for (int bit = first; bit <= last; ++bit) mask |= Bit(bit);
  return mask;
}

DataSet *Data(int dset) { return Dset[dset]; }

// A data file of the cal that is no calibration standard.
bool IsComparedFile(DataSet const *ds, int n) {
  return ds && n >= 0 && n < ds->cal.numEntry() && ds->cal[n].type == CAL_ENTRY_DATA && !ds->cal[n].isStd();
}

// How far a pair differs in one field: 2 beyond its tolerance, 1 within it, 0 not.
int Grade(bool hard, bool soft) { return hard ? 2 : soft ? 1 : 0; }

} // namespace

// CompareOptions

CompareOptions::CompareOptions()
    : posTol(0.5), pointTol(30), pcntTol(10), phaseTol(0), voltsTol(0.5), minVolts(0.0), minPcnt(0), showSame(true),
      showLeftOnly(true), showRightOnly(true), showDiff(true) {
  fileName = L"config\\system\\compare.opt";
  typeName = L"Compare Options";
  version = 1;
}

// Reading goes into a copy, and the members are taken over only after ioFields() has returned, so
// a read that throws leaves the options as they were. The copy starts from the current values.
void CompareOptions::IO(JFile &f, int) {
  if (f.IOMode() != 1) {
    ioFields(f);
    return;
  }
  CompareOptions read(*this);
  read.ioFields(f);
  posTol = read.posTol;
  pointTol = read.pointTol;
  pcntTol = read.pcntTol;
  phaseTol = read.phaseTol;
  voltsTol = read.voltsTol;
  minVolts = read.minVolts;
  minPcnt = read.minPcnt;
  showSame = read.showSame;
  showLeftOnly = read.showLeftOnly;
  showRightOnly = read.showRightOnly;
  showDiff = read.showDiff;
}

// Serves reading and writing alike, so the order of the calls is the order in the file. A new
// option must also be copied in IO(), or its read value is lost.
void CompareOptions::ioFields(JFile &f) {
  f.IO(&posTol);
  f.IO(&pointTol);
  f.IO(&pcntTol);
  f.IO(&phaseTol);
  f.IO(&voltsTol);
  f.IO(&minVolts);
  f.IO(&minPcnt);
  f.IO(&showSame);
  f.IO(&showLeftOnly);
  f.IO(&showRightOnly);
  f.IO(&showDiff);
}

// CompareEntry

CompareEntry::CompareEntry()
    : dset(0), fileNum(-1), row(0), col(0), sec(0), center(-1), match(0), compared(false), placeholder(false),
      blank(false), inResult(false), done(false), color(WHITE_ROW), hardFlags(0), softFlags(0) {}

CompareEntry::CompareEntry(ReportEntry const &entry) : CompareEntry() { ReportEntry::operator=(entry); }

void CompareEntry::setDiffMask(int first, int last) { hardFlags |= Range(first, last); }
void CompareEntry::setWarnMask(int first, int last) { softFlags |= Range(first, last); }

// match is the distance to the partner's row: 0 for none, 1 for the next row, -1 for the one
// before. Row 4 with match -1 gives 3. Anything that moves rows must keep a pair adjacent.
int GetMatchIndex(JArray<CompareEntry> const &list, int k) {
  if (k < 0 || k >= list.getCount() || list[k].match == 0) return -1;
  return k + list[k].match;
}

// The flags make the row look finished, so code that seeks open entries passes over it. Its
// fileNum stays -1 and its match 0.
void InsertBlank(JArray<CompareEntry> &list, int k, unsigned long color) {
  CompareEntry blank;
  blank.blank = blank.placeholder = blank.compared = blank.done = true;
  blank.color = color;
  list.insert(blank, k);
}

// CompareFile

bool CompareFile::isMatch(ReportEntry const &a, ReportEntry const &b) {
  return a.row == b.row && a.col == b.col && a.sec == b.sec && a.loc == b.loc && a.fromLoc == b.fromLoc &&
         a.toLoc == b.toLoc && a.begTest == b.begTest && a.endTest == b.endTest && a.meas.volts == b.meas.volts &&
         a.meas.angle == b.meas.angle && a.pcnt == b.pcnt && a.defect == b.defect && a.chan == b.chan;
}

bool CompareFile::isDuplicate(ReportEntry const &a, ReportEntry const &b) {
  return isMatch(a, b) && a.operType == b.operType;
}

// Entries with a center of -1, such as the placeholders, come first. At equal centers operType
// decides.
int CompareFile::cmp_file_entries(CompareEntry const *a, CompareEntry const *b) {
  if (a->center != b->center) return a->center < b->center ? -1 : 1;
  return a->operType - b->operType;
}

// Appends, so two calls gather both reports in one list. d is kept in dset, which the panel later
// uses as an index into Dset.
void CompareFile::getFileEntries(int d, int n, JArray<CompareEntry> &list) {
  DataSet const *ds = Data(d == 1 ? PRIMARY_DSET : SECONDARY_DSET);
  if (!ds) return;
  int added = 0;
  for (int i = 0; i < ds->report.numEntry(); ++i) {
    ReportEntry const &r = ds->report[i];
    if (r.isHeader() || r.fileNum != n) continue;
    CompareEntry &e = list.add(CompareEntry(r));
    e.dset = d;
    e.fileNum = n;
    e.row = r.row;
    e.col = r.col;
    e.sec = r.sec;
    e.operType = r.operType;
    e.center = r.getCenter();
    ++added;
  }
  // A compared file without any entry gets a placeholder, so that silence does not pass for
  // agreement. Its hard flags make numDiscr() count it.
  if (added || !IsComparedFile(ds, n)) return;
  CalEntry const &file = ds->cal[n];
  CompareEntry &missing = list.add(CompareEntry());
  missing.dset = d;
  missing.fileNum = n;
  missing.row = file.row;
  missing.col = file.col;
  missing.sec = file.sec;
  missing.operType = ds->name;
  missing.placeholder = true;
  missing.hardFlags = Bit(COMPARE_SEC) | Bit(COMPARE_ROW) | Bit(COMPARE_COL);
  missing.descr = L"File Not Analyzed";
}

void CompareFile::compareFile(int n) {
  // Returns before clearing, so the entries of a calibration standard or an unknown file are left
  // untouched.
  if (!IsComparedFile(Data(RESOLVED_DSET), n)) return;
  entries.clear();
  getFileEntries(1, n, entries);
  getFileEntries(2, n, entries);
  entries.sort(&CompareFile::cmp_file_entries);
  pairEntries();
  classify();
  markResolved();
  insertBlanks();
}

// One pair a pass, the nearest candidates first (the first of equals), until none is left.
void CompareFile::pairEntries() {
  // With a tolerance of 30 and centers 100, 120 and 125 from alternating operators, 120 and 125
  // pair first at distance 5; 100 then has only a matched neighbour and stays single.
  for (;;) {
    int best = -1, bestDistance = 0;
    for (int k = 0; k + 1 < entries.getCount(); ++k) {
      CompareEntry const &a = entries[k], &b = entries[k + 1];
      if (a.match || b.match || a.placeholder || b.placeholder || a.operType == b.operType) continue;
      // Widened before subtracting, so that centers far apart cannot overflow.
      long long distance = std::llabs(static_cast<long long>(a.center) - b.center);
      if (distance > CompOpt.pointTol) continue;
      if (best < 0 || distance < bestDistance) {
        best = k;
        bestDistance = static_cast<int>(distance);
      }
    }
    if (best < 0) return;
    entries[best].match = 1;
    entries[best + 1].match = -1;
  }
}

void CompareFile::classify() {
  int n = entries.getCount();
  for (int k = 0; k < n; ++k) {
    CompareEntry &e = entries[k];
    if (e.placeholder) continue;
    if (e.match == 0) {
      // Only the next row is looked at: of two equal entries in a row the first is called the
      // duplicate, and the second is judged by its own neighbour or pair.
      if (k + 1 < n && isDuplicate(e, entries[k + 1])) {
        e.descr = L"Duplicate Entry";
        e.hardFlags |= DUPLICATE_FLAGS;
      } else {
        e.descr = L"No Matching Entry";
        // An entry without a center has no point to flag, so its defect is flagged instead.
        e.setDiffMask(e.center >= 0 ? COMPARE_CENTER : COMPARE_DEFECT);
      }
    } else if (e.match == 1 && !e.compared && k + 1 < n) {
      // Called from the upper row of a pair only; the flags go to both rows.
      compareEntries(e, entries[k + 1]);
    }
  }
}

void CompareFile::compareEntries(CompareEntry &a, CompareEntry &b) {
  a.compared = b.compared = true;
  auto mark = [&](int field, int grade) {
    if (grade == 2) {
      a.setDiffMask(field);
      b.setDiffMask(field);
    } else if (grade == 1) {
      a.setWarnMask(field);
      b.setWarnMask(field);
    }
  };
  // With a tolerance of 0.5, 1.0 against 1.4 volts is a soft difference and 1.0 against 1.6 a hard
  // one; below 0.01 they count as equal.
  double volts = std::fabs(a.meas.volts - b.meas.volts);
  mark(COMPARE_VOLTS, Grade(volts > CompOpt.voltsTol, volts >= 0.01));
  // Fractions of a degree are cut off: 41.2 against 41.9 is no difference. With the default
  // tolerance of 0, one whole degree is already hard.
  double phase = std::trunc(std::fabs(a.meas.angle - b.meas.angle));
  mark(COMPARE_PHASE, Grade(phase > CompOpt.phaseTol, phase > 0));
  long long pcnt = std::llabs(static_cast<long long>(a.pcnt) - b.pcnt);
  mark(COMPARE_PCNT, Grade(pcnt > CompOpt.pcntTol, pcnt > 0));
  mark(COMPARE_CHAN, Grade(a.chan != b.chan, false));
  mark(COMPARE_DEFECT, Grade(a.defect != b.defect, false));
  DataSet const *primary = Data(PRIMARY_DSET), *secondary = Data(SECONDARY_DSET);
  double posA = primary ? primary->locToPos(a.loc.landmark, a.loc.offset) : -1;
  double posB = secondary ? secondary->locToPos(b.loc.landmark, b.loc.offset) : -1;
  // A negative position means that the location could not be placed, so the field stays unmarked.
  if (posA >= 0 && posB >= 0) {
    double pos = std::fabs(posA - posB);
    // Unlike the fields above, a difference of exactly the tolerance is already hard here.
    mark(COMPARE_LOC, Grade(pos >= CompOpt.posTol, pos >= 0.01));
  }
  // Soft at most, since pairEntries() has already refused centers further apart than pointTol.
  mark(COMPARE_CENTER, Grade(false, a.center != b.center));
  mark(COMPARE_BEG_TEST, Grade(a.begTest.landmark != b.begTest.landmark, false));
  mark(COMPARE_END_TEST, Grade(a.endTest.landmark != b.endTest.landmark, false));
}

void CompareFile::markResolved() {
  DataSet const *resolved = Data(RESOLVED_DSET);
  if (!resolved) return;
  for (int i = 0; i < resolved->report.numEntry(); ++i) {
    ReportEntry const &r = resolved->report[i];
    for (int k = 0; k < entries.getCount(); ++k) {
      CompareEntry &e = entries[k];
      if (e.placeholder || !isMatch(e, r)) continue;
      // Only the entry itself stands; its partner is done without being in the result. The break
      // lets a resolved entry claim one row, even when both reports hold the same call.
      e.inResult = e.done = true;
      int partner = GetMatchIndex(entries, k);
      if (partner >= 0) entries[partner].done = true;
      break;
    }
  }
}

// The count is read anew on each turn because the list grows. Rows with match 1, -1 and 0 become
// pair, blank, single: a blank inside a pair would make match point at it.
void CompareFile::insertBlanks() {
  for (int k = 0; k < entries.getCount() - 1; ++k)
    if (!entries[k].blank && entries[k].match != 1) InsertBlank(entries, k + 1, WHITE_ROW);
}

// A pair counts once, by its upper row, as both rows carry the same hard flags. Soft differences
// do not count.
int CompareFile::numDiscr() const {
  int count = 0;
  for (int i = 0; i < entries.getCount(); ++i) {
    CompareEntry const &e = entries[i];
    if (!e.blank && e.match != -1 && e.hardFlags) ++count;
  }
  return count;
}

// CompareReport

void CompareReport::compareReports() {
  // The primary's cal sets the number of files; without a primary there are none.
  DataSet const *primary = Data(PRIMARY_DSET);
  files.resize(primary ? primary->cal.numEntry() : 0, true);
  for (int n = 0; n < files.getCount(); ++n) files[n].compareFile(n);
}

void CompareReport::compareFile(int n) {
  if (n >= 0 && n < files.getCount()) files[n].compareFile(n);
}
