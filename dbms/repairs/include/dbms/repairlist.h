// The repairs of the repairs dialog as plain data: every repair read or
// added, the visible list that the filters leave, the totals, the texts of
// the table's cells and the typed values they take, duplicates, completion
// and the new repairs that scheduling makes for tubes of the model. The
// dialog adds the window, the map and the database around it.
#pragma once
#include <dbms/repairentry.h>
#include <tavik/jarray.h>
#include <vector>

class SteamGen;

// The table's columns, by what they show.
enum RepairColumn {
  RC_ENTRY,
  RC_OUTAGE,
  RC_SEC,
  RC_ROW,
  RC_COL,
  RC_REPAIR_TYPE,
  RC_TYPE,
  RC_DATE_SCHEDULED,
  RC_DATE_COMPLETED
};

// Whether the repair passes the view and the two text filters (compared
// exactly); "Current" is the project's outage.
bool RepairPassesFilters(RepairEntry const &r, int view, JString const &outageFilter, JString const &typeFilter,
                         JString const &currentOutage);

struct RepairTotals {
  int total = 0, selected = 0, scheduled = 0, added = 0, visible = 0;
};
// The five lines of the totals label.
JString RepairTotalsText(RepairTotals const &t);

// The cell's text: OUTAGE, REPAIR TYPE and TYPE their texts, the tube columns
// the model's labels, the dates "%{%m/%d/%Y %H:%M}t" or nothing when null.
JString RepairCellText(RepairEntry const &r, int column, SteamGen const &model);
// A typed (or globally changed) value into the repair, which becomes modified;
// dates are read as the toolkit reads them (an empty text: null). False for a
// column that takes nothing.
bool SetRepairCell(RepairEntry &r, int column, JString const &text);
// Global change: the cell's text without trailing blanks equals the from text
// without them, or the from text is "*".
bool GlobalChangeMatches(JString const &cell, JString const &from);

// Two neighbours in the visible order that are the same repair: tube, repair
// type and location (texts exactly).
bool IsDuplicateRepair(RepairEntry const &before, RepairEntry const &r);

// Copies of the template for the tubes of the model, in model order, that are
// selected in the map (selectedTubes) or carry a map symbol, each dated `now`.
JArray<RepairEntry> ScheduleRepairs(RepairEntry const &templ, SteamGen const &model, bool selectedTubes,
                                    JDateTime const &now);

class RepairList {
public:
  JArray<RepairEntry> repairs;
  JArray<int> visible; // indices into repairs, in their order

  int numVisible() const { return visible.getCount(); }
  RepairEntry &shown(int i) { return repairs[visible[i]]; }
  RepairEntry const &shown(int i) const { return repairs[visible[i]]; }

  void refilter(int view, JString const &outageFilter, JString const &typeFilter, JString const &currentOutage);
  RepairTotals totals() const;
  void sort();
  // Every distinct outage (repair type) of all repairs, in repair order.
  JArray<JString> distinctOutages() const;
  JArray<JString> distinctTypes() const;
  // The visible indices of the duplicates (the later repair of each pair).
  std::vector<int> duplicates() const;
  // Outstanding repairs (only the selected ones with onlySelected) completed
  // at `now` and marked modified; how many.
  int complete(bool onlySelected, JDateTime const &now);
  // Forgets the visible list (after the repairs changed in number).
  void clearVisible() { visible.clear(); }
};
