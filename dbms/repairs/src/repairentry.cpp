/*
 * Gives a new repair entry its starting values, orders repairs for sorting, and reads or writes
 * the repair options through one routine.
 */
#include <dbms/repairentry.h>
#include <basislib/recordio.h>

RepairEntry::RepairEntry()
    : row(0), col(0), sec(0), loc_off(0), date_scheduled(0L), date_completed(0L), is_perm(true), length(0),
      selected(false), modified(false) {
  site.reset();
}

namespace {
template <class T> int Order(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; }
} // namespace

// Section comes first, then row, column and scheduled time; a later key counts only when the
// earlier ones tie.
int CompareRepairs(RepairEntry const *a, RepairEntry const *b) {
  if (int c = Order(a->sec, b->sec)) return c;
  if (int c = Order(a->row, b->row)) return c;
  if (int c = Order(a->col, b->col)) return c;
  return Order(a->date_scheduled.getSeconds(), b->date_scheduled.getSeconds());
}

RepairOptions::RepairOptions() : view(VIEW_ALL), outageFilter(L"All"), typeFilter(L"All") {
  fileName = L"config\\dbms\\repairs.opt";
  typeName = L"Repair Options";
  version = 1;
}

// Locals carry the values, so the members change only when reading.
void RepairOptions::IO(JFile &f, int) {
  int v = view;
  JString outage = outageFilter, type = typeFilter;
  f.IO(&v);
  f.IO(&outage);
  f.IO(&type);
  if (!Reading(f)) return;
  view = v;
  outageFilter = outage;
  typeFilter = type;
}
