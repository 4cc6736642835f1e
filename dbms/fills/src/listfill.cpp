/*
 * Holds a legend entry made from an explicit list of tubes, together with its stored form and the
 * file dialog's options. The list names tubes by row, column and section, and apply() looks them
 * up in the current component. The list therefore keeps tubes which that component lacks, and
 * apply() has to run again after the list changes.
 */
#include <dbms/listfill.h>
#include <dbms/daoaccess.h>
#include <basislib/recordio.h>
#include <tavik/jexception.h>

namespace {
ERRCODE const MISSING_TUBES(DBMS_MODULE, 1079);
int const LIST_VERSION = 2;
int const TUBE_VERSION = 2;
// A version-1 tube: its version, row, column and section.
int const MIN_TUBE_BYTES = 4 + 3 * 2;
} // namespace

void IO(JFile &f, ListFillTube *tube) {
  int version = IOVersion(f, TUBE_VERSION, "list tube");
  f.IO(&tube->row);
  f.IO(&tube->col);
  f.IO(&tube->sec);
  // A version-1 record ends here; entry number, symbol and colour keep the values the tube already
  // had.
  if (version < 2) return;
  f.IO(&tube->entryNum);
  f.IO(&tube->symbol);
  f.IO(&tube->colour);
}

void IO(JFile &f, JArray<ListFillTube> *tubes) {
  int n = tubes->getCount();
  f.IO(&n);
  if (!Reading(f)) {
    for (int i = 0; i < n; ++i) IO(f, &(*tubes)[i]);
    return;
  }
  // The count is checked before it sizes the array. The position passed is that of the count
  // itself, 4 bytes back.
  if (n > MapFill::MAX_TUBES) RefuseStoredCount(f, n, f.getPos() - 4, "list tube");
  CheckStoredCount(f, n, MIN_TUBE_BYTES, "list tube");
  // Read into a separate array, so an exception halfway leaves the caller's list as it was.
  JArray<ListFillTube> read(n);
  for (int i = 0; i < n; ++i) IO(f, &read[i]);
  *tubes = read;
}

// ---------------------------------------------------------------- ListFill

ListFill::ListFill(JString const &listName) : MapFill(JString(L"LIST FILL")), listName(listName) {}

void ListFill::IO(JFile &f, int entryVersion) {
  MapFill::IO(f, entryVersion);
  int version = IOVersion(f, LIST_VERSION, "tube list");
  f.IO(&listName);
  ::IO(f, &tubeList);
  if (version >= 2)
    f.IO(&notes);
  else if (Reading(f))
    notes.clear();
}

// The old record holds just the name, so the list starts empty.
void ListFill::readOldFormat(JFile &f) {
  f.IO(&listName);
  tubeList.clear();
}

bool ListFill::apply(DBase *) {
  SG.clearMarks(0);
  tubes.clear();
  // Counts list entries, not tubes found: five entries with one missing and one repeated give 5
  // hits but three tubes.
  hits = tubeList.getCount();
  bool missing = false;
  for (int i = 0; i < tubeList.getCount(); ++i) {
    ListFillTube const &t = tubeList[i];
    int index = SG.findTube(t.row, t.col, t.sec);
    if (index < 0 || index >= SG.numTube()) {
      missing = true;
      continue;
    }
    if (SG[index].mark) continue;
    tubes.add(index);
    SG[index].mark = 1;
  }
  // Shown once after the loop, however many tubes are missing.
  if (missing) WarnBox(MISSING_TUBES, "Some of the tubes in the list\ndo not exist in the current component.");
  return true;
}

bool ListFill::edit(DBase *db) { return ShowListFillDlg(db, this, nullptr); }

bool ListFillType::createWithDialog(DBase *db, JToggleButton *toggle) { return ShowListFillDlg(db, nullptr, toggle); }

// ---------------------------------------------------------------- the option file

ListFillOptions ListFillOpt;

ListFillOptions::ListFillOptions() : filterIndex(0), hasEntryNumbers(false) {
  fileName = L"config\\dbms\\list_fill.opt";
  typeName = L"ListFill Options";
  version = 1;
}

void ListFillOptions::IO(JFile &f, int) {
  // Read into copies: a file cut short changes nothing.
  int filter = filterIndex;
  bool numbers = hasEntryNumbers;
  f.IO(&filter);
  f.IO(&numbers);
  filterIndex = filter;
  hasEntryNumbers = numbers;
}
