/*
 * Reads the report table into history entries and the lists of outages and defects to filter by,
 * then numbers, filters, sorts and extracts those entries. FetchHistoryEntries delivers them in
 * default order, NumberHistoryEntries gives tubes and outages running numbers, and
 * FilterHistoryEntries sets keep on them without removing any. The order of calls matters:
 * numbering compares neighbours, and the mode that picks one outage per tube relies on equal tube
 * numbers lying together, so entries have to be in default order for both. KeptHistoryEntries
 * finally copies out what passed. The fetches let database errors through to the caller.
 */
#include <dbms/historybuild.h>
#include <dbms/daoaccess.h>
#include <dbms/fieldaccess.h>
#include <daodb/daoquerydef.h>
#include <daodb/daorecordset.h>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>

// Ascending order matters beyond display: KeepLatestSelectedOutage takes a higher position in this
// list for a later outage.
wchar_t const HISTORY_OUTAGES_SQL[] = L"SELECT DISTINCT outage\nFROM report\nORDER BY outage";
wchar_t const HISTORY_DEFECTS_SQL[] = L"SELECT DISTINCT COUNT(*), defect\nFROM report\nGROUP BY defect\nORDER BY defect";
// Rows of one tube come out together, and within it rows of one outage, which is what
// NumberHistoryEntries needs. The key order mirrors the default order of CompareHistoryEntries,
// apart from defect and volts standing before pcnt here.
wchar_t const HISTORY_ENTRIES_SQL[] =
    L"SELECT *\nFROM report\nORDER BY sec, row, col, outage DESC, defect, volts DESC, pcnt DESC, phase DESC";

namespace {

bool SameText(JString const &a, JString const &b) {
  return _wcsicmp(static_cast<wchar_t const *>(a), static_cast<wchar_t const *>(b)) == 0;
}

// Gives map keys that ignore case. Storing and looking up must both go through it, or texts
// differing in case would miss each other.
std::wstring Folded(JString const &text) {
  std::wstring folded(static_cast<wchar_t const *>(text));
  for (wchar_t &c : folded) c = static_cast<wchar_t>(std::towupper(c));
  return folded;
}

// A query of the report table read row by row: a temporary query definition
// with a dynaset on it, both closed at the end whatever happens.
class ReportQuery {
public:
  ReportQuery(CDaoDatabase &db, wchar_t const *sql) : query(&db), rows(&db) {
    query.Create(nullptr, sql);
    rows.Open(&query, dbOpenDynaset, 0);
  }
  ~ReportQuery() {
    try {
      // The recordset is closed before the query it was opened on. Errors are swallowed because
      // this may run while another exception unwinds, and one leaving a destructor would end the
      // program.
      rows.Close();
      query.Close();
    } catch (CDaoException &) {
    }
  }
  CDaoRecordset &recordset() { return rows; }

private:
  // Declared before rows, so it is constructed first and destroyed last, outliving the recordset
  // that uses it.
  CDaoQueryDef query;
  CDaoRecordset rows;
};

// Compares the member given by field without regard to case and returns the first match, or -1 if
// there is none.
template <class T> int FindByText(JArray<T> const &list, JString const T::*field, JString const &text) {
  for (int i = 0; i < list.getCount(); ++i)
    if (SameText(list[i].*field, text)) return i;
  return -1;
}

} // namespace

// Rebuilds the list from the table while keeping the user's choices. An outage found in the old
// list takes over its use flag, a new one has the default of OutageFilter, and one gone from the
// table drops out.
void FetchOutages(CDaoDatabase &db, JArray<OutageFilter> &outages) {
  JArray<OutageFilter> fresh;
  ReportQuery q(db, HISTORY_OUTAGES_SQL);
  CDaoRecordset &rs = q.recordset();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    OutageFilter f;
    GetField(rs, L"outage", f.outage);
    fresh.add(f);
  }
  for (int i = 0; i < fresh.getCount(); ++i) {
    int old = FindByText(outages, &OutageFilter::outage, fresh[i].outage);
    if (old >= 0) fresh[i].use = outages[old].use;
  }
  // Replaced at the very end, so an error while reading leaves the caller's list untouched.
  outages = fresh;
}

// Works like FetchOutages, but carries over the thresholds as well as the use flag. The count is
// not carried over, since the query has just delivered the current one.
void FetchDefects(CDaoDatabase &db, JArray<DefectFilter> &defects) {
  JArray<DefectFilter> fresh;
  ReportQuery q(db, HISTORY_DEFECTS_SQL);
  CDaoRecordset &rs = q.recordset();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    DefectFilter f;
    long count = 0;
    GetField(rs, 0, count);
    f.count = static_cast<int>(count);
    GetField(rs, L"defect", f.code);
    fresh.add(f);
  }
  for (int i = 0; i < fresh.getCount(); ++i) {
    int old = FindByText(defects, &DefectFilter::code, fresh[i].code);
    if (old < 0) continue;
    fresh[i].minVolts = defects[old].minVolts;
    fresh[i].minPcnt = defects[old].minPcnt;
    fresh[i].use = defects[old].use;
  }
  defects = fresh;
}

namespace {

// The report columns of a history entry, found once per fetch.
struct EntryColumns {
  // Must run in step with names below: the enumerator is the position of the column's name there.
  // COUNT stays last because it sizes both arrays.
  enum {
    CAL, LEG, ROW, COL, SEC, CHAN, VOLTS, PHASE, PCNT, DEFECT, LOC_LAND, LOC_OFF, LOC_PNT, LOC_DIST, FROM_LAND,
    FROM_OFF, FROM_PNT, TO_LAND, TO_OFF, TO_PNT, BEG_TEST, END_TEST, ANALYST, OPER, OUTAGE, PROBE_MODEL, PROBE_SIZE,
    ENTRY_TIME, COUNT
  };
  int index[COUNT];

  explicit EntryColumns(CDaoRecordset &rs) {
    static wchar_t const *const names[COUNT] = {
        L"cal_num",  L"leg",      L"row",      L"col",       L"sec",        L"chan",        L"volts",
        L"phase",    L"pcnt",     L"defect",   L"loc_land",  L"loc_off",    L"loc_pnt",     L"loc_dist",
        L"from_land", L"from_off", L"from_pnt", L"to_land",   L"to_off",     L"to_pnt",      L"beg_test",
        L"end_test", L"analyst_id", L"oper_id", L"outage",   L"probe_model", L"probe_size", L"entry_time"};
    // Looked up once here, so that reading a row needs no search by name for its 28 fields.
    for (int i = 0; i < COUNT; ++i) index[i] = FindField(rs, names[i]);
  }
};

// The readers of one field by its index; a column the table lacks reads as null.
void Read(CDaoRecordset &rs, int index, JString &value) {
  if (index >= 0) GetField(rs, index, value);
  else value.clear();
}
// Goes through a long that starts at 0, so a missing column gives 0.
void Read(CDaoRecordset &rs, int index, int &value) {
  long v = 0;
  if (index >= 0) GetField(rs, index, v);
  value = static_cast<int>(v);
}
void Read(CDaoRecordset &rs, int index, short &value) {
  value = 0;
  if (index >= 0) GetField(rs, index, value);
}
void Read(CDaoRecordset &rs, int index, float &value) {
  value = 0;
  if (index >= 0) GetField(rs, index, value);
}
void Read(CDaoRecordset &rs, int index, JDateTime &value) {
  value.makeNull();
  if (index >= 0) GetField(rs, index, value);
}

HistoryEntry ReadEntry(CDaoRecordset &rs, EntryColumns const &c) {
  typedef EntryColumns C;
  HistoryEntry e;
  int const *at = c.index;
  Read(rs, at[C::CAL], e.cal_num);
  Read(rs, at[C::LEG], e.leg);
  Read(rs, at[C::ROW], e.row);
  Read(rs, at[C::COL], e.col);
  Read(rs, at[C::SEC], e.sec);
  Read(rs, at[C::CHAN], e.chan);
  Read(rs, at[C::VOLTS], e.volts);
  Read(rs, at[C::PHASE], e.phase);
  Read(rs, at[C::PCNT], e.pcnt);
  Read(rs, at[C::DEFECT], e.defect);
  Read(rs, at[C::LOC_LAND], e.loc.landmark);
  Read(rs, at[C::LOC_OFF], e.loc.offset);
  Read(rs, at[C::LOC_PNT], e.loc.point);
  Read(rs, at[C::LOC_DIST], e.loc.pos);
  // An extended indication: its location is where it begins, its second where it ends.
  TubeLoc from;
  // Cleared before reading, because its validity decides below whether the entry is an extended
  // one.
  from.clear();
  Read(rs, at[C::FROM_LAND], from.landmark);
  Read(rs, at[C::FROM_OFF], from.offset);
  Read(rs, at[C::FROM_PNT], from.point);
  // A valid start replaces the location read from the loc columns, and its distance is set to 0
  // instead of taking loc_dist. The end is read in this case alone; otherwise to_loc stays as
  // HistoryEntry made it.
  if (from.isValid()) {
    from.pos = 0;
    e.loc = from;
    Read(rs, at[C::TO_LAND], e.to_loc.landmark);
    Read(rs, at[C::TO_OFF], e.to_loc.offset);
    Read(rs, at[C::TO_PNT], e.to_loc.point);
  }
  Read(rs, at[C::BEG_TEST], e.beg_test);
  Read(rs, at[C::END_TEST], e.end_test);
  Read(rs, at[C::ANALYST], e.analyst_id);
  Read(rs, at[C::OPER], e.oper_id);
  Read(rs, at[C::OUTAGE], e.outage);
  Read(rs, at[C::PROBE_MODEL], e.probe_model);
  Read(rs, at[C::PROBE_SIZE], e.probe_size);
  Read(rs, at[C::ENTRY_TIME], e.entry_time);
  return e;
}

} // namespace

void FetchHistoryEntries(CDaoDatabase &db, JArray<HistoryEntry> &entries, std::function<void(int)> const &progress) {
  entries.clear();
  entries.resize(10000);
  ReportQuery q(db, HISTORY_ENTRIES_SQL);
  CDaoRecordset &rs = q.recordset();
  EntryColumns columns(rs);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    entries.add(ReadEntry(rs, columns));
    // Reports at 1000, 2000 and so on; a remainder below 1000 is not reported. The callback may be
    // empty.
    if (progress && entries.getCount() % 1000 == 0) progress(entries.getCount());
  }
}

// Numbers tubes from 0 through the list, and outages from 0 within a tube. Four entries, tube A
// with outages X, X, Y and tube B with Y, get tube_seq 0, 0, 0, 1 and outage_seq 0, 0, 1, 0.
// Entries are compared with the one before, so a tube split into two runs would count as two.
void NumberHistoryEntries(JArray<HistoryEntry> &entries) {
  for (int i = 0; i < entries.getCount(); ++i) {
    HistoryEntry &e = entries[i];
    if (i == 0) {
      e.tube_seq = e.outage_seq = 0;
      continue;
    }
    HistoryEntry const &before = entries[i - 1];
    bool sameTube = e.row == before.row && e.col == before.col && e.sec == before.sec;
    e.tube_seq = sameTube ? before.tube_seq : before.tube_seq + 1;
    if (!sameTube) e.outage_seq = 0;
    else e.outage_seq = e.outage == before.outage ? before.outage_seq : before.outage_seq + 1;
  }
}

namespace {

// Where each outage stands in the outage list (case folded), and whether it is selected.
class OutageLookup {
public:
  explicit OutageLookup(JArray<OutageFilter> const &outages) {
    // The first of equal texts stands for them, as a scan of the list would find it.
    for (int i = outages.getCount() - 1; i >= 0; --i) positions[Folded(outages[i].outage)] = i;
    for (int i = 0; i < outages.getCount(); ++i) selected.push_back(outages[i].use);
  }
  // The position of the outage's filter when it is selected, else -1.
  int selectedPosition(JString const &outage) const {
    auto found = positions.find(Folded(outage));
    return found != positions.end() && selected[static_cast<size_t>(found->second)] ? found->second : -1;
  }

private:
  std::map<std::wstring, int> positions;
  std::vector<bool> selected;
};

// Mode 0: per run of one tube, only the entries of its selected outage that stands lowest in the list.
void KeepLatestSelectedOutage(JArray<HistoryEntry> &entries, OutageLookup const &lookup) {
  int n = entries.getCount();
  // Takes one run of equal tube_seq at a time, first to last inclusive. With outages 1 and 2 of
  // the list selected, a tube with entries of outages 3, 2 and 1 gets positions -1, 2 and 1: best
  // ends at 2 and the entries of outage 2 alone are kept.
  for (int first = 0; first < n;) {
    int last = first;
    while (last + 1 < n && entries[last + 1].tube_seq == entries[first].tube_seq) ++last;
    int best = -1;
    JString chosen; // no selected outage: the empty one
    for (int i = first; i <= last; ++i) {
      int position = lookup.selectedPosition(entries[i].outage);
      if (position > best) {
        best = position;
        chosen = entries[i].outage;
      }
    }
    for (int i = first; i <= last; ++i) entries[i].keep = SameText(entries[i].outage, chosen);
    first = last + 1;
  }
}

// A defect code without a filter is rejected, and so is one whose filter is switched off. A
// negative minimum means no threshold; otherwise a reading equal to the minimum passes.
bool PassesDefectFilter(HistoryEntry const &e, std::map<std::wstring, DefectFilter const *> const &codes) {
  auto found = codes.find(Folded(e.defect));
  if (found == codes.end()) return false;
  DefectFilter const &f = *found->second;
  // Volts compare as the report table keeps them, in single precision: a
  // threshold of 0.70 keeps a reading of 0.70.
  return f.use && (f.minVolts < 0 || e.volts >= static_cast<float>(f.minVolts)) &&
         (f.minPcnt < 0 || e.pcnt >= f.minPcnt);
}

} // namespace

// Decides keep in two steps: the outage mode sets it afresh for all entries, then the defect
// filters can take it away but not give it back. Earlier results therefore do not matter, and
// filters can be applied repeatedly.
void FilterHistoryEntries(JArray<HistoryEntry> &entries, int outageMode, JArray<OutageFilter> const &outages,
                          JArray<DefectFilter> const &defects) {
  OutageLookup lookup(outages);
  switch (outageMode) {
  case KEEP_LATEST_SELECTED_OUTAGE: KeepLatestSelectedOutage(entries, lookup); break;
  case KEEP_ALL_SELECTED_OUTAGES:
    for (int i = 0; i < entries.getCount(); ++i) entries[i].keep = lookup.selectedPosition(entries[i].outage) >= 0;
    break;
  case KEEP_ALL_OUTAGES:
    for (int i = 0; i < entries.getCount(); ++i) entries[i].keep = true;
    break;
  default: // no mode keeps nothing
    for (int i = 0; i < entries.getCount(); ++i) entries[i].keep = false;
    break;
  }
  std::map<std::wstring, DefectFilter const *> codes;
  // The map points into defects, which must not change while it is used. Going backwards lets the
  // first of equal codes win.
  for (int i = defects.getCount() - 1; i >= 0; --i) codes[Folded(defects[i].code)] = &defects[i];
  for (int i = 0; i < entries.getCount(); ++i)
    if (entries[i].keep) entries[i].keep = PassesDefectFilter(entries[i], codes);
}

namespace {

// Uses comparison instead of subtraction, so it cannot overflow and also orders fractions below 1
// correctly.
template <class T> int Ascending(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }

// Section, row, column and code run upwards; outage, pcnt, volts and phase have a and b swapped,
// so the latest or largest comes first.
int CompareKey(HistoryEntry const &a, HistoryEntry const &b, int key) {
  switch (key) {
  case HSK_DEFAULT: return Ascending(a.sec, b.sec);
  case HSK_ROW: return Ascending(a.row, b.row);
  case HSK_COL: return Ascending(a.col, b.col);
  case HSK_OUTAGE: return b.outage - a.outage;
  case HSK_CODE: return a.defect - b.defect;
  case HSK_PCNT: return Ascending(b.pcnt, a.pcnt);
  case HSK_VOLTS: return Ascending(b.volts, a.volts);
  case HSK_PHASE: return Ascending(b.phase, a.phase);
  default: return 0;
  }
}

// The toolkit's sort takes a plain compare function: the key of the sort in progress.
int sortKey = 0;
int CompareBySortKey(HistoryEntry const *a, HistoryEntry const *b) { return CompareHistoryEntries(*a, *b, sortKey); }

} // namespace

int CompareHistoryEntries(HistoryEntry const &a, HistoryEntry const &b, int key) {
  int c = CompareKey(a, b, key);
  // Ties are broken by the remaining keys in the order of their numbers, skipping the one already
  // compared. Sorting by HSK_PCNT thus orders equal percentages by section, then row, column and
  // so on.
  for (int k = HSK_DEFAULT; c == 0 && k <= HSK_PHASE; ++k)
    if (k != key) c = CompareKey(a, b, k);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void SortHistoryEntries(JArray<HistoryEntry> &entries, int key) {
  // CompareBySortKey reads the key from this shared variable, so two sorts must not overlap, for
  // instance on two threads.
  sortKey = key;
  entries.sort(&CompareBySortKey);
  sortKey = 0;
}

// The parameter tells how entries are sorted now, and hides the variable of the same name. The
// caller's list stays as it is, since sorting and numbering are done on the copy.
JArray<HistoryEntry> KeptHistoryEntries(JArray<HistoryEntry> const &entries, int sortKey) {
  JArray<HistoryEntry> kept;
  for (int i = 0; i < entries.getCount(); ++i)
    if (entries[i].keep) kept.add(entries[i]);
  if (sortKey != HSK_DEFAULT) SortHistoryEntries(kept, HSK_DEFAULT);
  // Dropped entries leave gaps in the numbers: tubes 0 and 2 become 0 and 1.
  NumberHistoryEntries(kept);
  return kept;
}

int CountKept(JArray<HistoryEntry> const &entries) {
  int n = 0;
  for (int i = 0; i < entries.getCount(); ++i)
    if (entries[i].keep) ++n;
  return n;
}
