/*
 * Holds the rules of the repair list apart from its windows: which repairs the filters let
 * through, how cells are shown and changed, and what counts as a duplicate. RepairList keeps the
 * entries in repairs and, in visible, the indices of those that pass. refilter builds visible and
 * sort empties it, so a sort needs a refilter after it. The duplicate search compares neighbours
 * in visible and therefore depends on the list's order.
 */
#include <dbms/repairlist.h>
#include <component/steamgen.h>
#include <tavik/jformat.h>

// A repair must pass the type filter, the outage filter and the view together. "All" switches a
// text filter off, and "Current" stands for currentOutage.
bool RepairPassesFilters(RepairEntry const &r, int view, JString const &outageFilter, JString const &typeFilter,
                         JString const &currentOutage) {
  if (!(typeFilter == L"All") && !(typeFilter == r.repair_type)) return false;
  if (!(outageFilter == L"All")) {
    JString const &wanted = outageFilter == L"Current" ? currentOutage : outageFilter;
    if (!(wanted == r.outage)) return false;
  }
  switch (view) {
  case VIEW_ALL: return true;
  case VIEW_SCHEDULED: return r.date_completed.isNull();
  case VIEW_COMPLETED: return r.date_completed.isValid();
  // One missing heat number is enough.
  case VIEW_NEED_HEAT_NUMBERS: return r.heat1.isNull() || r.heat2.isNull();
  case VIEW_SELECTED: return r.selected;
  default: return false;
  }
}

JString RepairTotalsText(RepairTotals const &t) {
  JString text;
  text.set("Total     %5d\n", t.total);
  text.append("Selected  %5d\n", t.selected);
  text.append("Scheduled %5d\n", t.scheduled);
  text.append("New       %5d\n", t.added);
  text.append("Visible   %5d", t.visible);
  return text;
}

namespace {
JString DateText(JDateTime const &date) {
  JString text;
  if (!date.isNull()) text.set("%{%m/%d/%Y %H:%M}t", &date);
  return text;
}

// Leading and inner blanks stay: " Plug  " becomes " Plug".
JString WithoutTrailingBlanks(JString const &text) {
  int n = text.length();
  while (n > 0 && (text[n - 1] == L' ' || text[n - 1] == L'\t')) --n;
  return text(0, n);
}
} // namespace

JString RepairCellText(RepairEntry const &r, int column, SteamGen const &model) {
  switch (column) {
  case RC_OUTAGE: return r.outage;
  case RC_SEC: return model.tubeLabel(2, r.sec);
  case RC_ROW: return model.tubeLabel(0, r.row);
  case RC_COL: return model.tubeLabel(1, r.col);
  case RC_REPAIR_TYPE: return r.repair_type;
  case RC_TYPE: return r.type;
  case RC_DATE_SCHEDULED: return DateText(r.date_scheduled);
  case RC_DATE_COMPLETED: return DateText(r.date_completed);
  default: return JString();
  }
}

// Section, row and column cannot be changed here: they return false and leave the modified flag
// alone. That flag is what makes StoreRepairs write a stored repair.
bool SetRepairCell(RepairEntry &r, int column, JString const &text) {
  switch (column) {
  case RC_OUTAGE: r.outage = text; break;
  case RC_REPAIR_TYPE: r.repair_type = text; break;
  case RC_TYPE: r.type = text; break;
  case RC_DATE_SCHEDULED: string_to_value(&r.date_scheduled, text); break;
  case RC_DATE_COMPLETED: string_to_value(&r.date_completed, text); break;
  default: return false;
  }
  r.modified = true;
  return true;
}

// "*" matches every cell, an empty one too. Otherwise the whole text must be equal apart from
// trailing blanks, so "Plug" does not match "Plug Removal".
bool GlobalChangeMatches(JString const &cell, JString const &from) {
  JString wanted = WithoutTrailingBlanks(from);
  return wanted == L"*" || WithoutTrailingBlanks(cell) == wanted;
}

// Outage, type and dates play no part, so the same repair in two outages counts as a duplicate.
bool IsDuplicateRepair(RepairEntry const &before, RepairEntry const &r) {
  return r.row == before.row && r.col == before.col && r.sec == before.sec && r.repair_type == before.repair_type &&
         r.loc_land == before.loc_land && r.loc_off == before.loc_off;
}

// Makes one copy of the template for each chosen tube, all with the same scheduled time. Fields
// other than the tube and that time come from templ unchanged.
JArray<RepairEntry> ScheduleRepairs(RepairEntry const &templ, SteamGen const &model, bool selectedTubes,
                                    JDateTime const &now) {
  JArray<RepairEntry> made;
  for (int i = 0; i < model.numTube(); ++i) {
    Tube const &t = model.tubes[i];
    if (selectedTubes ? !t.selected : t.symbol == 0) continue;
    RepairEntry r = templ;
    r.row = t.row;
    r.col = t.col;
    r.sec = t.sec;
    r.date_scheduled = now;
    made.add(r);
  }
  return made;
}

// Indices are added in list order, so visible repairs keep the order of repairs.
void RepairList::refilter(int view, JString const &outageFilter, JString const &typeFilter,
                          JString const &currentOutage) {
  visible.clear();
  for (int i = 0; i < repairs.getCount(); ++i)
    if (RepairPassesFilters(repairs[i], view, outageFilter, typeFilter, currentOutage)) visible.add(i);
}

// The counts overlap: a new, selected repair without a completion date counts in all three.
// visible is as old as the last refilter.
RepairTotals RepairList::totals() const {
  RepairTotals t;
  t.total = repairs.getCount();
  t.visible = visible.getCount();
  for (int i = 0; i < repairs.getCount(); ++i) {
    RepairEntry const &r = repairs[i];
    if (r.selected) ++t.selected;
    if (r.date_completed.isNull()) ++t.scheduled;
    if (r.isNew()) ++t.added;
  }
  return t;
}

void RepairList::sort() {
  repairs.sort(&CompareRepairs);
  // The visible list named places that have moved.
  visible.clear();
}

namespace {
// Keeps the order of first appearance; an empty text counts as a value.
JArray<JString> Distinct(JArray<RepairEntry> const &repairs, JString RepairEntry::*field) {
  JArray<JString> found;
  for (int i = 0; i < repairs.getCount(); ++i) {
    JString const &text = repairs[i].*field;
    bool known = false;
    for (int j = 0; j < found.getCount() && !known; ++j) known = found[j] == text;
    if (!known) found.add(text);
  }
  return found;
}
} // namespace

JArray<JString> RepairList::distinctOutages() const { return Distinct(repairs, &RepairEntry::outage); }

JArray<JString> RepairList::distinctTypes() const { return Distinct(repairs, &RepairEntry::repair_type); }

// Returns positions in visible, not indices into repairs. The first of a run is left out: three
// alike at 4, 5 and 6 give 5 and 6.
std::vector<int> RepairList::duplicates() const {
  std::vector<int> found;
  for (int i = 1; i < visible.getCount(); ++i)
    if (IsDuplicateRepair(shown(i - 1), shown(i))) found.push_back(i);
  return found;
}

// Works on hidden repairs too. Those already completed keep their date and are not counted.
int RepairList::complete(bool onlySelected, JDateTime const &now) {
  int n = 0;
  for (int i = 0; i < repairs.getCount(); ++i) {
    RepairEntry &r = repairs[i];
    if (!r.date_completed.isNull() || (onlySelected && !r.selected)) continue;
    r.date_completed = now;
    r.modified = true;
    ++n;
  }
  return n;
}
