/*
 * Holds the tube history as a list of entries and fills it from a binary file or from one of two
 * text formats. loadHistory picks the reader by the name of the folder the file lies in. Each
 * reader builds its entries aside and replaces the list only after the whole file was read, so a
 * failed load shows a message, returns false and leaves the old entries. checkHistory loads the
 * configured file if no file was asked for yet, and opens the history window when the current tube
 * has entries.
 */
#include <basislib/dataset.h>
#include <basislib/history.h>
#include <basislib/historydlg.h>
#include <basislib/recordio.h>
#include <basislib/systemoptions.h>
#include <component/steamgen.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <tavik/jwaitcursor.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>

HistoryOptions HistOpt BASIS_GLOBAL(BASIS_HISTORY_OPTIONS);
History Hist BASIS_GLOBAL(BASIS_HISTORY);

namespace {

ERRCODE const LOAD_ERROR(2, 1061);
ERRCODE const STORE_ERROR(2, 1062);
ERRCODE const ZEZA_FIELDS(2, 1063);
ERRCODE const ZEZA_ERROR(2, 1064);
ERRCODE const ST_ERROR(2, 1065);

// The smallest entry record: every text empty.
int const MIN_TUBELOC_BYTES = 4 + MIN_STRING_BYTES + 4 + 4 + 4;
// The terms follow the order in which IO handles the fields: version, cal_num and leg, three
// shorts, chan, three numbers, defect, two locations, six texts and four last values. A field
// added to IO has to be added here too.
int const MIN_ENTRY_BYTES =
    4 + 4 + 4 + 3 * 2 + MIN_STRING_BYTES + 4 + 4 + 4 + MIN_STRING_BYTES + 2 * MIN_TUBELOC_BYTES + 6 * MIN_STRING_BYTES +
    4 + 4 + 4 + 4;

wchar_t const NDD[] = L"NDD";

} // namespace

// HistoryEntry

HistoryEntry::HistoryEntry()
    : cal_num(0), leg(1), row(0), col(0), sec(0), volts(0), phase(0), pcnt(0), probe_size(0), tube_seq(0),
      outage_seq(0), keep(true) {}

// The section counts only when SG has sections. An NDD entry with a percentage of 0 is not
// history, while a percentage above 0 makes it so.
bool HistoryEntry::isHistory(short r, short c, short s) const {
  if (r != row || c != col) return false;
  if (s != sec && SG.hasSecs()) return false;
  return pcnt > 0 || defect != NDD;
}

// The order of these calls is the file format, for reading and writing alike. keep is not stored,
// so an entry that is read has the value from its constructor.
void IO(JFile &f, HistoryEntry *e) {
  int version = HistoryEntry::VERSION; // any stored value is taken
  f.IO(&version);
  f.IO(&e->cal_num);
  f.IO(&e->leg);
  f.IO(&e->row);
  f.IO(&e->col);
  f.IO(&e->sec);
  f.IO(&e->chan);
  f.IO(&e->volts);
  f.IO(&e->phase);
  f.IO(&e->pcnt);
  f.IO(&e->defect);
  IO(f, &e->loc);
  IO(f, &e->to_loc);
  f.IO(&e->beg_test);
  f.IO(&e->end_test);
  f.IO(&e->analyst_id);
  f.IO(&e->oper_id);
  f.IO(&e->outage);
  f.IO(&e->probe_model);
  f.IO(&e->probe_size);
  f.IO(&e->entry_time);
  f.IO(&e->tube_seq);
  f.IO(&e->outage_seq);
}

// HistoryOptions

HistoryOptions::HistoryOptions() {
  fileName = L"config\\analysis\\history.opt";
  typeName = L"History Options";
  version = 1;
}

void HistoryOptions::IO(JFile &f, int) {
  JString file = historyFile, import = importPath;
  f.IO(&file);
  f.IO(&import);
  historyFile = file;
  importPath = import;
}

// History

History::History() : fileType(L"Tolvaran History") {}

void History::IO(JFile &f) {
  int version = VERSION; // any stored value is taken
  f.IO(&version);
  int n = IOCount(f, entries.getCount(), MIN_ENTRY_BYTES, "history entry");
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) ::IO(f, &entries[i]);
    return;
  }
  JArray<HistoryEntry> read;
  for (int i = 0; i < n; ++i) {
    HistoryEntry e;
    ::IO(f, &e);
    read.add(e);
  }
  entries = read;
}

bool History::load(JString const &path) {
  if (App) App->mprintf("Loading history file \"%S\" ...", &path);
  try {
    JFile f(path);
    JFileHeader header;
    ReadHeader(f, header, fileType);
    IO(f);
  } catch (TavikException &e) {
    e.popupMessage(LOAD_ERROR, "Could not load history file.");
    return false;
  }
  if (App) App->mprintf("Successfully loaded history.");
  return true;
}

bool History::store(JString const &path) {
  fileName = GetRelPath(path);
  try {
    JSafeStore out(fileName);
    WriteHeader(out.file(), fileType, 1, 0);
    IO(out.file());
    // Reached only when header and entries were written without an exception.
    out.commit();
    return true;
  } catch (TavikException &e) {
    e.popupMessage(STORE_ERROR, "Could not store history file.");
    return false;
  }
}

bool History::loadHistory(JString const &path) {
  fileName = GetRelPath(path);
  // The folder is the last part but one: history\ZEZA\a.hst gives ZEZA. A bare file name has no
  // folder and is read as Tolvaran; a folder of another name gives false without a message.
  JArray<JString> parts = fileName.split(L'\\');
  format = parts.getCount() >= 2 ? parts[parts.getCount() - 2] : JString(L"Tolvaran");
  if (_wcsicmp(format, L"RezivIdudo") == 0) return loadSTFile(path);
  if (_wcsicmp(format, L"ZEZA") == 0) return loadZEZAFile(path);
  if (_wcsicmp(format, L"Tolvaran") == 0) return load(path);
  return false;
}

void History::autoLoadHistory() {
  HistOpt.load();
  JWaitCursor wait;
  // loadHistory sets fileName before it reads, so a load that fails is not tried again by the next
  // call, and a file loaded by other means is not replaced.
  if (fileName.isNull() && HistOpt.historyFile.notNull()) loadHistory(JString(HistOpt.historyFile));
}

int History::getCount(short row, short col, short sec) const {
  int count = 0;
  for (int i = 0; i < entries.getCount(); ++i)
    if (entries[i].isHistory(row, col, sec)) ++count;
  return count;
}

void History::checkHistory(DataSet *ds) {
  if (!Optn.useHistory || !ds) return;
  // Has to come before the lookup below, which would otherwise see an empty list on the first
  // call.
  autoLoadHistory();
  TolvaranHeader const &h = ds->header;
  if (hasHistory(static_cast<short>(h.row), static_cast<short>(h.col), static_cast<short>(h.sec))) ShowHistory(ds);
}

void CheckHistory(DataSet *ds) { Hist.checkHistory(ds); }

// The text imports

namespace {

// Numbers of the text files; anything out of range is held at the nearest limit.
int Decimal(JString const &text) {
  long v = std::wcstol(text, nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

double Real(JString const &text) {
  double v = std::wcstod(text, nullptr);
  // A NaN would pass both range tests of Truncated and reach its cast, which has no defined result
  // for it.
  return std::isnan(v) ? 0.0 : v;
}

int Truncated(double v) {
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

// Thousandths of a real, truncated; a value written with three decimals
// ("0.720") gives exactly those thousandths, whatever the binary error.
int Thousandths(double v) { return Truncated(std::floor(v * 1000 + 1e-6)); }

float Single(double v) { return static_cast<float>(v > FLT_MAX ? FLT_MAX : v < -FLT_MAX ? -FLT_MAX : v); }

// The date of month/day/year numbers, read as the toolkit reads dates.
void SetDate(JDateTime &t, int month, int day, int year) {
  // Three ints of at most 11 characters, two slashes and the ending zero need 36.
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
  t.set(text);
}

JString Stripped(JString text) {
  text.stripSpaces();
  return text;
}

// The lines of a text file, each handed to `take`; a line longer than the
// toolkit's line buffer refuses the file.
template <class Take> void ReadLines(JString const &path, Take take) {
  JFile f(path);
  f.open(L"rb");
  JString line;
  while (f.getLine(line)) take(line);
}

// "#FORMAT: NAME,NAME,...": the names from the tenth character on, upper
// case, blanks kept; empty pieces are skipped and at most 30 are used.
JArray<JString> ZEZAFormat(JString line) {
  if (line.length() > History::MAX_ZEZA_FORMAT) line.trunc(History::MAX_ZEZA_FORMAT);
  JArray<JString> pieces = line(9, line.length()).split(L',');
  JArray<JString> names;
  bool tooMany = false;
  for (int i = 0; i < pieces.getCount(); ++i) {
    if (pieces[i].isNull()) continue;
    // Tested before the add, so a line with exactly the allowed number of names brings no message.
    if (names.getCount() == History::MAX_ZEZA_FIELDS) {
      tooMany = true;
      break;
    }
    JString &name = names.add(pieces[i]);
    name.toUpper();
  }
  if (tooMany) ErrorBox(ZEZA_FIELDS, "ZEZA FORMAT line has too many fields.\n%S", &line);
  return names;
}

void ReadZEZAField(HistoryEntry &e, JString const &name, JString const &text) {
  auto is = [&name](wchar_t const *n) { return name == n; };
  if (is(L"ROW") || is(L"LINE") || is(L"LIN")) {
    e.row = static_cast<short>(Decimal(text));
  } else if (is(L"TUBE") || is(L"COL") || is(L"COLUMN")) {
    e.col = static_cast<short>(Decimal(text));
  } else if (is(L"VOLTS")) {
    e.volts = Single(Real(text));
  } else if (is(L"DEG")) {
    e.phase = Truncated(Real(text));
  } else if (is(L"PCT")) {
    e.pcnt = Truncated(Real(text));
    // Text that is no number also gives 0 and is kept as the defect: 45 sets only pcnt, while NDD
    // sets the defect and leaves pcnt at 0.
    if (e.pcnt == 0) e.defect = text;
  } else if (is(L"CHN")) {
    e.chan = text;
  } else if (is(L"LEG")) {
    e.leg = text == L"C" || text == L"O" ? 0 : 1;
  } else if (is(L"DATE")) {
    int month = 0, year = 0;
    // The file gives month and year only, so the day is taken as 1. Text that does not give both
    // numbers leaves entry_time as it was.
    if (std::swscanf(text, L"%d-%d", &month, &year) == 2) SetDate(e.entry_time, month, 1, year);
  } else if (is(L"EXT")) {
    // Six characters hold two test names of three: ABCDEF gives ABC and DEF.
    if (text.length() == 6) {
      e.beg_test = text(0, 3);
      e.end_test = text(3, 6);
    } else {
      e.beg_test = text;
    }
  } else if (is(L"LOC")) {
    e.loc.landmark = text;
  } else if (is(L"ELEV_FROM")) {
    e.loc.offset = Single(Real(text));
  } else if (is(L"ELEV_TO")) {
    if (text.notNull()) {
      // The landmark is that of the start, so LOC has to stand before ELEV_TO in the format line.
      e.to_loc.landmark = e.loc.landmark;
      e.to_loc.offset = Single(Real(text));
    }
  } else if (is(L"CAL")) {
    // Only the last three characters count: CAL0123 gives 123. Shorter text leaves cal_num alone.
    if (text.length() > 2) e.cal_num = Decimal(text(text.length() - 3, text.length()));
  } else if (is(L"PROBE")) {
    e.probe_model = text;
  } else if (is(L"NAME")) {
    e.analyst_id = text;
  }
}

void ReadZEZALine(HistoryEntry &e, JArray<JString> const &names, JString const &line) {
  JArray<JString> fields = line.split(L',', true);
  // Names and fields pair by position until either runs out. Before a format line was seen there
  // are no names, and the entry keeps its starting values.
  for (int k = 0; k < fields.getCount() && k < names.getCount(); ++k) ReadZEZAField(e, names[k], fields[k]);
}

// One line of a RezivIdudo table, by its columns (start included, end not).
void ReadSTLine(HistoryEntry &e, JString const &line) {
  // Columns count from 0; 33 to 37, 98 to 105 and 111 to 123 are not read.
  auto cols = [&line](int a, int b) { return line(a, b); };
  int year = 0, month = 0, day = 0;
  if (std::swscanf(cols(1, 13), L"%d/%d/%d", &year, &month, &day) == 3) SetDate(e.entry_time, month, day, year);
  e.cal_num = Decimal(cols(13, 20));
  e.leg = Stripped(cols(20, 23)).firstChar() == L'C' ? 0 : 1;
  e.row = static_cast<short>(Decimal(cols(23, 28)));
  e.col = static_cast<short>(Decimal(cols(28, 33)));
  e.chan = Stripped(cols(38, 43));
  e.volts = Single(Real(cols(43, 53)));
  e.phase = Decimal(cols(53, 58));
  e.pcnt = Decimal(cols(58, 63));
  e.defect = Stripped(cols(63, 68));
  e.loc.landmark = Stripped(cols(68, 73));
  e.loc.offset = Single(Real(cols(73, 83)));
  JString to = Stripped(cols(83, 93));
  if (to.notNull()) {
    e.to_loc.landmark = e.loc.landmark;
    e.to_loc.offset = Single(Real(to));
  }
  e.beg_test = Stripped(cols(93, 98));
  e.end_test = Stripped(cols(106, 111));
  e.analyst_id = Stripped(cols(124, 133));
  e.probe_size = Thousandths(Real(cols(133, 140)));
  e.probe_model = Stripped(cols(140, 147));
}

} // namespace

bool History::loadZEZAFile(JString const &path) {
  JArray<HistoryEntry> read;
  try {
    JArray<JString> names;
    ReadLines(path, [&](JString line) {
      line.stripSpaces();
      // Tested before the comment lines below, since a format line starts with # too. A later one
      // replaces the names for the lines after it.
      if (line.beginsWith(JString(L"#FORMAT"))) {
        names = ZEZAFormat(line);
        return;
      }
      if (line.isNull() || line.firstChar() == L'#') return;
      ReadZEZALine(read.add(HistoryEntry()), names, line);
    });
  } catch (TavikException &e) {
    e.popupMessage(ZEZA_ERROR, "Could not load ZEZA history.");
    return false;
  }
  entries = read;
  return true;
}

bool History::loadSTFile(JString const &path) {
  JArray<HistoryEntry> read;
  try {
    // The line is taken as read: stripping it, as the other import does, would shift the fixed
    // columns.
    ReadLines(path, [&](JString const &line) {
      if (line.firstChar() == L'+' || line.firstChar() == L'|') return;
      ReadSTLine(read.add(HistoryEntry()), line);
    });
  } catch (TavikException &e) {
    e.popupMessage(ST_ERROR, "Could not load RezivIdudo history.");
    return false;
  }
  entries = read;
  return true;
}
