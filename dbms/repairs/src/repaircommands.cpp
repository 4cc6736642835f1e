// The repairs dialog's commands: selecting by state, date and map tube,
// duplicates, scheduling new repairs for tubes of the map, completing,
// deleting (at once, inside the dialog's transaction), showing the repaired
// tubes in the map and printing.
#include <dbms/repairdlg.h>
#include <dbms/daoaccess.h>
#include <dbms/dbase.h>
#include <dbms/listfill.h>
#include <dbms/repairinfodlg.h>
#include <dbms/repairstore.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <component/steamgen.h>
#include <daodb/daorecordset.h>
#include <tavik/jcombobox.h>
#include <tavik/jtableprint.h>
#include <tavik/jtablewin.h>

namespace {
ERRCODE const DELETE_FAILED(DBMS_MODULE, 1096);
} // namespace

// ---------------------------------------------------------------- selecting

void RepairDlg::selectVisible(bool (*wanted)(RepairEntry const &)) {
  // toggleSelect flips a flag, so the loop has to start from nothing selected: a repair still
  // selected would be switched off by it. The redraw is held back for each row and done once after
  // the loop.
  clearSelections(false);
  for (int row = 0; row < list.numVisible(); ++row)
    if (!wanted || wanted(list.shown(row))) toggleSelect(list.visible[row], true, false);
  table->draw();
  updateTotals();
}

// The null predicate lets every visible row through; repairs that the filters hide end up
// unselected.
void RepairDlg::selectAll() { selectVisible(nullptr); }

void RepairDlg::selectScheduled() {
  selectVisible([](RepairEntry const &r) { return r.date_completed.isNull(); });
}

// The first selected repair in visible order supplies the date; later selected rows are not tried.
// When its scheduled date is not valid, the selection stays as it was.
void RepairDlg::selectSameDate() {
  for (int row = 0; row < list.numVisible(); ++row) {
    if (!list.shown(row).selected) continue;
    JDateTime date = list.shown(row).date_scheduled;
    if (date.isValid()) {
      clearSelections(false);
      for (int other = 0; other < list.numVisible(); ++other)
        if (list.shown(other).date_scheduled == date) toggleSelect(list.visible[other], true, false);
    }
    break;
  }
  table->draw();
  updateTotals();
}

// Adds to the selection instead of replacing it, and marks repairs hidden by the filters too. The
// flag is set directly because toggleSelect would switch off a repair that is already selected.
void RepairDlg::selectMapTubes() {
  for (int t = 0; t < SG.numTube(); ++t) {
    Tube const &tube = SG[t];
    if (!tube.selected) continue;
    for (int i = 0; i < list.repairs.getCount(); ++i) {
      RepairEntry &r = list.repairs[i];
      if (r.sec == tube.sec && r.row == tube.row && r.col == tube.col) r.selected = true;
    }
  }
  table->draw();
  updateTotals();
}

// Duplicates are sought between neighbours of the visible list, so the list must be sorted and
// filtered beforehand. With select false the selection is still cleared, but only the count comes
// back and nothing is redrawn.
int RepairDlg::findDuplicates(bool select) {
  clearSelections(false);
  std::vector<int> found = list.duplicates();
  int n = static_cast<int>(found.size());
  // The numbers found are visible rows, while toggleSelect takes an index into list.repairs: with
  // visible holding 4, 7, 9, a found row 2 selects repair 9.
  if (select)
    for (int row : found) toggleSelect(list.visible[row], true, false);
  if (!select) return n;
  table->draw();
  updateTotals();
  if (n > 0) {
    mprintf("Found %D duplicate%s.", n, n == 1 ? "" : "s");
    table->setFirstRow(found.front());
  } else {
    mprintf("No duplicates.");
  }
  return n;
}

// ---------------------------------------------------------------- scheduling and completing

void RepairDlg::scheduleRepairs(int command) {
  if (!CheckConnected(dbase->database())) return;
  RepairEntry templ;
  templ.outage = Proj.getOutage();
  templ.site = Proj.site;
  templ.date_scheduled.setCurrent();
  if (!EditNewRepair(this, dbase, &templ)) return;
  modified = true;
  sortRepairs();
  JDateTime now;
  // This reads the tubes selected in the model, so it must run before findDuplicates below, which
  // clears that selection.
  JArray<RepairEntry> made = ScheduleRepairs(templ, SG, command == CMD_SCHEDULE_SELECTED, now);
  mprintf("Added %D new repairs.", made.getCount());
  for (int i = 0; i < made.getCount(); ++i) list.repairs.add(made[i]);
  // Sorting moves the repairs that the visible indices refer to, so those indices are stale until
  // setView rebuilds them. It also brings new repairs next to older ones of the same tube, which
  // the duplicate count relies on.
  sortRepairs();
  // Both text filters are opened so that the new repairs show whatever their outage and type, and
  // the duplicate count covers the whole list.
  options.outageFilter = L"All";
  options.typeFilter = L"All";
  outageBox->setText(options.outageFilter);
  typeBox->setText(options.typeFilter);
  setView(VIEW_ALL);
  int duplicates = findDuplicates(false);
  if (duplicates > 0) MessageBoxW(this, 0x2030, "There are %D duplicate repairs.", duplicates);
}

void RepairDlg::completeAll() {
  list.complete(false, JDateTime());
  modified = true;
  // One column is enough to redraw because the filters are not applied again: in the Scheduled
  // view the repairs just completed keep their rows until the next refilter.
  table->drawCol(columnOf(RC_DATE_COMPLETED));
  updateTotals();
}

void RepairDlg::completeSelected() {
  list.complete(true, JDateTime());
  modified = true;
  table->drawCol(columnOf(RC_DATE_COMPLETED));
  updateTotals();
}

// ---------------------------------------------------------------- deleting

void RepairDlg::deleteSelected() {
  if (QuestionBox(this, MB_YESNO, "Are you sure you wish to delete these repairs?") != IDYES) return;
  modified = true;
  try {
    // Runs backwards so that removing an entry does not shift those still to be visited. The row
    // is deleted before the entry, so when the database refuses, that repair stays in the list
    // while those already handled are gone from both.
    for (int i = list.repairs.getCount() - 1; i >= 0; --i) {
      RepairEntry const &r = list.repairs[i];
      if (!r.selected) continue;
      // A stored repair goes from the database at once, inside the transaction.
      if (!r.isNew()) DeleteRepairRow(*recordset, r);
      list.repairs.remove(i);
    }
  } catch (CDaoException &e) {
    DaoErrorBox(e, DELETE_FAILED, "Could not remove selected repairs.");
  }
  // The old indices may now point past the end of the shortened list, so they are dropped before
  // setView builds new ones. The outage and type filters stay in force.
  list.clearVisible();
  setView(VIEW_ALL);
}

// ---------------------------------------------------------------- showing in the map

void RepairDlg::addMapEntry(bool completed) {
  dbase->saveUndo("Show Repairs In Map");
  auto *entry = new ListFill;
  entry->description = completed ? L"Repairs" : L"Scheduled Repairs";
  for (int i = 0; i < list.repairs.getCount(); ++i) {
    RepairEntry const &r = list.repairs[i];
    // One comparison serves both entries: with completed true it takes the repairs whose date is
    // not null, with false those whose date is null.
    if (r.date_completed.isNull() != completed) entry->tubeList.add(ListFillTube(r.row, r.col, r.sec));
  }
  entry->colour = 0;
  entry->symbol = completed ? L'\u25CF' : L'\u25D0';
  entry->apply(dbase);
  // An entry that paints no tube would only crowd the legend.
  if (entry->tubes.getCount() == 0) {
    delete entry;
    return;
  }
  dbase->addLegendEntry(entry, false);
}

void RepairDlg::showInMap() {
  addMapEntry(true);
  addMapEntry(false);
  if (dbase->map) dbase->map->draw();
}

// ---------------------------------------------------------------- printing

JTablePrintArg RepairDlg::printArgs() const {
  JTablePrintArg args(JString(L"Repairs"));
  JDateTime now;
  args.section(RS_PAGE_HEADER).text.set("REPAIRS %t", &now);
  args.section(RS_PAGE_FOOTER).text = "Page [CUR_PAGE] of [NUM_PAGE]";
  args.section(RS_REPORT_VERSION).text = "Repair List";
  return args;
}

// The printer is a member, so it lives as long as the dialog, and the landscape mode set in the
// constructor is in place before the first choice.
void RepairDlg::print() {
  if (!printer.choose(this, false)) return;
  JTablePrintArg args = printArgs();
  table->print(printer, args);
}
