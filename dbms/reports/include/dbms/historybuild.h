// The history of indications per tube as the tube database builds it from
// its report table: the three fetches (outages, indication codes, every
// report row as a HistoryEntry), the numbering of tubes and outages, the
// outage and code filters that set each entry's keep flag, the sort by one
// key with fixed tie-breaks, and the kept entries as the history that is
// stored. No window: the history dialog calls these.
//
// Outages and codes are matched without regard to case, as the database
// groups them, so that no fetched row falls out of every filter.
#pragma once
#include <dbms/historyoptions.h>
#include <basislib/history.h>
#include <daodb/daodatabase.h>
#include <functional>

// The queries, exactly as they run.
extern wchar_t const HISTORY_OUTAGES_SQL[];
extern wchar_t const HISTORY_DEFECTS_SQL[];
extern wchar_t const HISTORY_ENTRIES_SQL[];

// The outages of the report table in the query's order, each keeping the
// selection it had in `outages`; replaces `outages` when all were read.
// Failures pass as CDaoException, leaving `outages` as it was.
void FetchOutages(CDaoDatabase &db, JArray<OutageFilter> &outages);
// The codes with their row counts, each keeping the thresholds and the use
// flag it had in `defects`; the same way.
void FetchDefects(CDaoDatabase &db, JArray<DefectFilter> &defects);
// Appends one entry per report row, in the query's order, to `entries`
// (emptied first, with room for 10000); `progress` hears the number read
// after every 1000th row. A failure passes as CDaoException and leaves the
// entries read so far.
void FetchHistoryEntries(CDaoDatabase &db, JArray<HistoryEntry> &entries,
                         std::function<void(int)> const &progress = nullptr);

// Tube and outage numbers of the list in its present order.
void NumberHistoryEntries(JArray<HistoryEntry> &entries);

// The keep flag of every entry from the outage mode and the two filter lists.
void FilterHistoryEntries(JArray<HistoryEntry> &entries, int outageMode, JArray<OutageFilter> const &outages,
                          JArray<DefectFilter> const &defects);

// Sort keys: 0 the default order (section, row, column, the latest outage
// first, code, percent, volts, phase), or the key that goes first.
enum HistorySortKey {
  HSK_DEFAULT = 0,
  HSK_ROW = 1,
  HSK_COL = 2,
  HSK_OUTAGE = 3,
  HSK_CODE = 4,
  HSK_PCNT = 5,
  HSK_VOLTS = 6,
  HSK_PHASE = 7
};
int CompareHistoryEntries(HistoryEntry const &a, HistoryEntry const &b, int key);
void SortHistoryEntries(JArray<HistoryEntry> &entries, int key);

// The kept entries in their order (in the default order when `sortKey` is
// not 0), numbered anew: what a history file stores.
JArray<HistoryEntry> KeptHistoryEntries(JArray<HistoryEntry> const &entries, int sortKey);
int CountKept(JArray<HistoryEntry> const &entries);
