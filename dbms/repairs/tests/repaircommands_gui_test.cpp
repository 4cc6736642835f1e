// The repairs dialog's commands on real windows, each sequence checked
// against the repairs table after OK (and after Cancel and No, the table as
// before, deletions included): scheduling for the tubes selected in the map
// and for tubes with symbols through the editor's template (3-1099 for an
// empty repair type, the filters reset, the duplicate warning), completing
// all and the selected repairs with one time, deleting (new repairs dropped,
// stored ones deleted at once, selected hidden ones too), the selection
// commands and Show In Map.
#include "repairdialog.h"
#include <dbms/listfill.h>

using namespace repairdialog;
using namespace repairtable;
using namespace repairhistorybytes;

namespace {

// Gives null while no editor is up; the steps use that to wait for it.
RepairInfoDlg *Editor() { return ShownWindow<RepairInfoDlg>(); }

// Fixture for steps that open the editor. Such a command returns only when the editor has closed,
// so the editor needs steps of its own that run meanwhile.
class RepairCommands : public Ground {
protected:
  // True while a command waits for its editor. The outer steps can be called again during that
  // time; they then return false instead of starting the command twice.
  bool busy = false;
  // A step that runs a scheduling command through the editor, taking the
  // template with the repair type; the outer steps wait meanwhile.
  TickSteps::Step schedule(int command, wchar_t const *type, std::function<void(RepairInfoDlg *)> look = nullptr) {
    // The outer lambda runs after schedule has returned, so it copies its arguments. The inner one
    // may refer to them, because menuHandler returns only after the editor is done.
    return [this, command, type, look] {
      if (busy) return false;
      RepairDlg *d = Shown();
      if (!d) return false;
      busy = true;
      // Has to exist before menuHandler is called, since nothing after that call runs until the
      // editor closes.
      TickSteps editor({[&] {
        RepairInfoDlg *e = Editor();
        if (!e) return false;
        // The hook sees the editor as it opened, before the repair type is filled in.
        if (look) look(e);
        e->getRepairType()->setText(JString(type));
        PostClick(e->getOkButton());
        return true;
      }});
      d->menuHandler(static_cast<unsigned>(command), 0);
      busy = false;
      return true;
    };
  }
};

// Lists the tubes of the selected repairs as "row/col " in list order. It walks the full list, so
// hidden repairs show up too, and a tube with two selected repairs appears twice.
std::string Selected(RepairDlg *d) {
  std::string s;
  for (int i = 0; i < d->list.repairs.getCount(); ++i)
    if (d->list.repairs[i].selected)
      s += std::to_string(d->list.repairs[i].row) + "/" + std::to_string(d->list.repairs[i].col) + " ";
  return s;
}

} // namespace

TEST_F(RepairCommands, SchedulingForSelectedTubesAndTubesWithSymbols) {
  seed({At(2, 5)});
  // Each of these filters would hide the new plugs: they are not completed, belong to another
  // outage and are no sleeves. The rows can only be seen if the command resets all three.
  writeOptions(RepairOptionsFile(VIEW_COMPLETED, L"2022 FALL", L"Sleeve"));
  // The first of these tubes already has the seeded plug, so exactly one of the three new repairs
  // is a duplicate.
  for (auto rc : {std::make_pair(2, 5), std::make_pair(4, 10), std::make_pair(7, 3)})
    SG[TubeAt(static_cast<short>(rc.first), static_cast<short>(rc.second))].selected = true;
  struct {
    std::string caption, outage, refused, rows, message, filters, mapAfter, stillOpen, symbolRows, symbolMessage;
    bool numberShown = true;
    std::vector<std::string> boxes;
  } seen;
  // Shows that the second editor step still found an open editor, which means the refused OK did
  // not close it.
  bool refusedOnce = false;
  ASSERT_TRUE(run(
      {[&] {
         if (busy) return false;
         RepairDlg *d = Shown();
         if (!d) return false;
         busy = true;
         // Two steps for one editor: the first presses OK with no repair type, the second reads
         // the refusal, sets the type and presses OK again.
         TickSteps editor({[&] {
                             RepairInfoDlg *e = Editor();
                             if (!e) return false;
                             seen.caption = CaptionOf(e);
                             seen.outage = Narrow(e->getOutage()->getText());
                             seen.numberShown = IsWindowVisible(e->getNumberLabel()->getWindow()) != 0;
                             // The picture is taken from the window, so the painting has to be
                             // finished first.
                             WaitForPaint(e->getWindow());
                             SaveWindowBmp(e->getWindow(), L"dbms_repairs_editor_new");
                             PostClick(e->getOkButton()); // no repair type yet
                             return true;
                           },
                           [&] {
                             RepairInfoDlg *e = Editor();
                             // Read before the second OK, while the message is still in the
                             // editor's message area.
                             seen.refused = MessageText(e);
                             refusedOnce = e != nullptr;
                             e->getRepairType()->setText(JString(L"Plug"));
                             PostClick(e->getOkButton());
                             return true;
                           }});
         // Returns after the second OK, so everything read below is the state with the repairs
         // already added.
         d->menuHandler(RepairDlg::CMD_SCHEDULE_SELECTED, 0);
         seen.rows = Rows(d);
         seen.message = area(d);
         seen.filters = Narrow(d->options.outageFilter) + " " + Narrow(d->options.typeFilter) + " " +
                        std::to_string(d->options.view) + " " + Narrow(d->getOutageBox()->getText()) + " " +
                        Narrow(d->getTypeBox()->getText());
         seen.mapAfter = MapSelection();
         // Copied here, so the expectation covers only the boxes of the first command and none
         // from the later steps.
         for (RecordedBox const &b : boxes.all()) seen.boxes.push_back(Narrow(b.text));
         // Set up for the next step: ScheduleRepairs picks tubes by symbol there and ignores the
         // selection.
         SG[TubeAt(1, 1)].symbol = L'A';
         SG[TubeAt(9, 9)].symbol = L'B';
         busy = false;
         return true;
       },
       schedule(RepairDlg::CMD_SCHEDULE_SYMBOLS, L"Sleeve"),
       [&] {
         RepairDlg *d = Shown();
         seen.symbolRows = Rows(d);
         seen.symbolMessage = area(d);
         PostClick(d->getOkButton());
         return true;
       }}));
  EXPECT_EQ(seen.caption, "Repair Attributes");
  EXPECT_EQ(seen.outage, "2024 SPRING") << "the project's outage";
  EXPECT_FALSE(seen.numberShown);
  EXPECT_TRUE(refusedOnce);
  EXPECT_EQ(seen.refused, "(03-1099) Please select a repair type.");
  // One stored and three new repairs. 2/5 appears twice because scheduling adds a repair even
  // where the tube already has the same one.
  EXPECT_EQ(seen.rows, "2/5 Plug 2024 SPRING; 2/5 Plug 2024 SPRING; 4/10 Plug 2024 SPRING; 7/3 Plug 2024 SPRING; ");
  EXPECT_EQ(seen.message, "Added 3 new repairs.");
  EXPECT_EQ(seen.filters, "All All 0 All All") << "both text filters and the view reset";
  EXPECT_EQ(seen.mapAfter, "") << "the duplicate count clears every selection, the map's too";
  EXPECT_EQ(seen.boxes, (std::vector<std::string>{"There are 1 duplicate repairs."}))
      << "the stored plug of R2 C5 stands right before the new one";
  // The four rows from before plus the two sleeves, sorted in by tube: 1/1 goes to the front and
  // 9/9 to the end.
  EXPECT_EQ(seen.symbolRows, "1/1 Sleeve 2024 SPRING; 2/5 Plug 2024 SPRING; 2/5 Plug 2024 SPRING; 4/10 Plug 2024 "
                             "SPRING; 7/3 Plug 2024 SPRING; 9/9 Sleeve 2024 SPRING; ");
  EXPECT_EQ(seen.symbolMessage, "Added 2 new repairs.");
  EXPECT_EQ(stored(), (std::vector<std::string>{Line(1, 1, "Sleeve", "2024 SPRING", "<null>", ""),
                                                Line(2, 5, "Plug", "2024 SPRING"),
                                                Line(2, 5, "Plug", "2024 SPRING", "<null>", ""),
                                                Line(4, 10, "Plug", "2024 SPRING", "<null>", ""),
                                                Line(7, 3, "Plug", "2024 SPRING", "<null>", ""),
                                                Line(9, 9, "Sleeve", "2024 SPRING", "<null>", "")}));
}

// Completing gives the outstanding repairs, visible or not, one time; a
// completed repair keeps its date. Cancel, answered No, writes nothing.
TEST_F(RepairCommands, CompletingSelectedAndAllWithOneTime) {
  // Four cases at once: 1/1 is outstanding, 2/2 gets selected, 3/3 is hidden by the outage filter,
  // and 4/4 is already completed.
  seed({At(1, 1), At(2, 2), At(3, 3, L"Plug", L"2022 FALL"), At(4, 4, L"Plug", L"2024 SPRING", COMPLETED)});
  writeOptions(RepairOptionsFile(VIEW_ALL, L"2024 SPRING", L"All"));
  std::vector<std::string> before = stored();
  struct {
    long selectedDone = 0, first = 0, hidden = 0, kept = 0;
    std::string totals;
  } seen;
  ASSERT_TRUE(run({[&] {
                     RepairDlg *d = Shown();
                     if (!d) return false;
                     // Row 1 of the table is the second visible repair, 2/2. The press is only
                     // posted, so the command that needs the selection waits for the next step.
                     PostCellPress(d->getTable(), 1, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
                     return true;
                   },
                   [&] {
                     RepairDlg *d = Shown();
                     d->menuHandler(RepairDlg::CMD_COMPLETE_SELECTED, 0);
                     seen.selectedDone = d->list.repairs[1].date_completed.getSeconds();
                     // Runs after 2/2 has been completed, which leaves 1/1 and the hidden 3/3 to
                     // do.
                     d->menuHandler(RepairDlg::CMD_COMPLETE_ALL, 0);
                     seen.first = d->list.repairs[0].date_completed.getSeconds();
                     seen.hidden = d->list.repairs[2].date_completed.getSeconds();
                     seen.kept = d->list.repairs[3].date_completed.getSeconds();
                     seen.totals = Totals(d);
                     // The answer is prepared before the click, because the question comes up
                     // while the click is being handled.
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  EXPECT_GT(seen.selectedDone, 0);
  EXPECT_GT(seen.first, 0);
  EXPECT_EQ(seen.first, seen.hidden) << "all outstanding repairs, visible or not, with one time";
  EXPECT_EQ(seen.kept, COMPLETED);
  // Selected is still the 2/2 pressed at the start, and Scheduled is 0 because no repair lacks a
  // completion date any more. Visible is 3 because the outage filter hides 3/3.
  EXPECT_EQ(seen.totals, "Total         4\nSelected      1\nScheduled     0\nNew           0\nVisible       3");
  // The question about saving is the only box, so neither completing command asked anything.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Do you wish to save changes?");
  EXPECT_EQ(stored(), before);
}

// Deleting: a new repair only leaves the list, stored ones go from the
// database at once (inside the transaction), a selected repair that the
// filters hide too. Cancel answered No rolls the deletions back; the same
// sequence with OK keeps them.
TEST_F(RepairCommands, DeletingNewStoredAndHiddenRepairs) {
  seed({At(1, 1), At(2, 2), At(3, 3, L"Plug", L"2022 FALL"), At(4, 4)});
  writeOptions(RepairOptionsFile(VIEW_ALL, L"2024 SPRING", L"All"));
  std::vector<std::string> before = stored();
  // The cancelled run comes first: it has to leave the table as seeded, which the run with OK then
  // starts from.
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "OK" : "Cancel, No");
    boxes.clear();
    // The map's selection outlives the dialog, so it is emptied before each run; otherwise the
    // second run would also schedule tubes left selected by the first.
    SG.clearSelected();
    SG[TubeAt(5, 5)].selected = true;
    struct {
      std::string selected, question, rows;
      std::vector<std::string> inTransaction;
    } seen;
    ASSERT_TRUE(run({schedule(RepairDlg::CMD_SCHEDULE_SELECTED, L"Sleeve"),
                     [&] {
                       RepairDlg *d = Shown();
                       d->setView(VIEW_ALL); // the outage filter came back to All: the test's own again
                       d->options.outageFilter = L"2024 SPRING";
                       // Setting the option alone does not change the visible list. The row
                       // numbers pressed below count on this filter: 1/1, 2/2, 4/4 and 5/5 at rows
                       // 0 to 3.
                       d->refilter();
                       // The repair of this tube is hidden by the outage filter, so it cannot be
                       // pressed in the table and is selected by way of the map.
                       SG[TubeAt(3, 3)].selected = true;
                       d->menuHandler(RepairDlg::CMD_SELECT_MAP_TUBES, 0);
                       // Row 1 is 2/2. With Shift the press adds to the selection and 3/3 stays
                       // selected.
                       PostCellPress(d->getTable(), 1, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT);
                       return true;
                     },
                     [&] {
                       RepairDlg *d = Shown();
                       // Row 3 is 5/5, the new repair that has no row in the database yet.
                       PostCellPress(d->getTable(), 3, 0, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT);
                       return true;
                     },
                     [&] {
                       RepairDlg *d = Shown();
                       seen.selected = Selected(d);
                       // Forgets boxes from the steps before, so the question recorded below comes
                       // from deleting.
                       boxes.clear();
                       boxes.answer(IDYES);
                       d->menuHandler(RepairDlg::CMD_DELETE_SELECTED, 0);
                       seen.question = boxes.count() ? boxes.lastText() : std::string();
                       seen.rows = Rows(d);
                       // Read before OK or Cancel is pressed, through the database object the
                       // dialog's own work goes through, so it shows the deletions while they can
                       // still be rolled back.
                       seen.inTransaction = repairtable::Lines(db->database());
                       if (keep) {
                         PostClick(d->getOkButton());
                       } else {
                         boxes.answer(IDNO);
                         PostClick(d->getCancelButton());
                       }
                       return true;
                     }}));
    // One stored and visible, one stored and hidden, and one new repair, in list order.
    EXPECT_EQ(seen.selected, "2/2 3/3 5/5 ");
    EXPECT_EQ(seen.question, "Are you sure you wish to delete these repairs?");
    // 3/3 would be missing here in any case because of the filter; that it is really gone shows in
    // the table lines checked next.
    EXPECT_EQ(seen.rows, "1/1 Plug 2024 SPRING; 4/4 Plug 2024 SPRING; ");
    EXPECT_EQ(seen.inTransaction,
              (std::vector<std::string>{Line(1, 1, "Plug", "2024 SPRING"), Line(4, 4, "Plug", "2024 SPRING")}))
        << "deleted at once inside the transaction";
    if (keep) {
      // Neither the deleted rows nor the new 5/5 are there: a new repair removed before OK is
      // never written.
      EXPECT_EQ(stored(),
                (std::vector<std::string>{Line(1, 1, "Plug", "2024 SPRING"), Line(4, 4, "Plug", "2024 SPRING")}));
    } else {
      EXPECT_EQ(stored(), before) << "the rollback brings the deleted rows back";
    }
  }
}

// Select All, Select All Sched, Select Selected Date and Select Duplicates
// over the visible repairs; Clear Selections.
TEST_F(RepairCommands, SelectionCommands) {
  Row later = At(3, 3);
  // One hour later than the other repairs, so selecting by date can tell 3/3 from the rest.
  later.scheduled = SCHEDULED + 3600;
  // Same tube, repair type and location as the other 4/4 but another outage, which
  // IsDuplicateRepair does not look at.
  Row duplicate = At(4, 4, L"Plug", L"2022 FALL");
  seed({At(1, 1), At(2, 2, L"Plug", L"2024 SPRING", COMPLETED), later, At(4, 4), duplicate});
  struct {
    std::vector<std::string> selected;
    std::string duplicates, none;
  } seen;
  ASSERT_TRUE(run({[&] {
    RepairDlg *d = Shown();
    if (!d) return false;
    // Records the list's and the map's selection side by side. The two repairs of 4/4 give two
    // entries on the left and a single tube on the right.
    auto note = [&] { seen.selected.push_back(Selected(d) + "| " + MapSelection()); };
    d->menuHandler(RepairDlg::CMD_SELECT_ALL, 0);
    note();
    d->menuHandler(RepairDlg::CMD_SELECT_SCHEDULED, 0);
    note();
    d->menuHandler(RepairDlg::CMD_CLEAR_SELECTIONS, 0);
    d->menuHandler(RepairDlg::CMD_SELECT_SAME_DATE, 0);
    note(); // nothing selected: nothing changes
    d->toggleSelect(2, false, true); // the later one
    d->menuHandler(RepairDlg::CMD_SELECT_SAME_DATE, 0);
    note();
    // 1/1 has the common scheduled date, so this time 2/2 and both 4/4 join it and 3/3 drops out.
    // The completed 2/2 belongs too, because the scheduled date is what is compared.
    d->toggleSelect(0, false, true);
    d->menuHandler(RepairDlg::CMD_SELECT_SAME_DATE, 0);
    note();
    // Selects only the second 4/4, since the first of a run is not reported as a duplicate.
    d->menuHandler(RepairDlg::CMD_SELECT_DUPLICATES, 0);
    note();
    seen.duplicates = area(d);
    // Leaves a single visible repair. Its twin is hidden, and duplicates looks only at visible
    // neighbours, so there is nothing to find.
    d->options.outageFilter = L"2022 FALL";
    d->refilter();
    d->menuHandler(RepairDlg::CMD_SELECT_DUPLICATES, 0);
    seen.none = area(d);
    PostClick(d->getCancelButton());
    return true;
  }}));
  // One text per note() call, in order. Selecting the scheduled repairs leaves out the completed
  // 2/2, and the third text is empty because no selected repair gave a date.
  EXPECT_EQ(seen.selected, (std::vector<std::string>{"1/1 2/2 3/3 4/4 4/4 | 1/1 2/2 3/3 4/4 ",
                                                     "1/1 3/3 4/4 4/4 | 1/1 3/3 4/4 ", "| ", "3/3 | 3/3 ",
                                                     "1/1 2/2 4/4 4/4 | 1/1 2/2 4/4 ", "4/4 | 4/4 "}));
  EXPECT_EQ(seen.duplicates, "Found 1 duplicate.");
  EXPECT_EQ(seen.none, "No duplicates.") << "a visible list of one repair";
}

// Show In Map: one legend entry for the completed repairs' tubes and one for
// the scheduled ones', hidden repairs included, each after an undo step of its
// own; an entry that would show no tube is dropped, its undo step stays.
TEST_F(RepairCommands, ShowInMapAddsTheCompletedThenTheScheduledRepairs) {
  // 2/2 belongs to another outage and is hidden by the filter set below, yet its tube has to
  // appear on the map.
  seed({At(1, 1), At(2, 2, L"Sleeve", L"2022 FALL"), At(3, 3)});
  writeOptions(RepairOptionsFile(VIEW_ALL, L"2024 SPRING", L"All"));
  // Legend entries and undo steps are counted from here, so whatever was there before does not
  // matter.
  int entriesBefore = db->legend.numEntry();
  int undoBefore = db->undoCount();
  struct Entry {
    std::string description, listName, tubes;
    unsigned symbol = 0;
    // Starts at 1 because the expected colour is 0; an entry whose colour was never copied would
    // fail the check.
    unsigned long colour = 1;
  };
  // Copies an entry into plain values for the checks after the run. The cast is unchecked, so it
  // may only be used on entries that are ListFill objects, here those added by the command.
  auto entry = [](MapFill *f) {
    Entry e;
    e.description = Narrow(f->description);
    e.listName = Narrow(static_cast<ListFill *>(f)->listName);
    for (int i = 0; i < f->tubes.getCount(); ++i)
      e.tubes += std::to_string(SG[f->tubes[i]].row) + "/" + std::to_string(SG[f->tubes[i]].col) + " ";
    e.symbol = f->symbol;
    e.colour = f->colour;
    return e;
  };
  struct {
    int firstEntries = 0, firstUndo = 0, secondEntries = 0, secondUndo = 0, blackBefore = 0, blackAfter = 0;
    std::string undoLabel, symbols;
    std::vector<Entry> entries;
  } seen;
  ASSERT_TRUE(run({[&] {
                     RepairDlg *d = Shown();
                     if (!d) return false;
                     WaitForPaint(db->map->getWindow());
                     // Counted before the first command, so the difference comes from what the
                     // commands draw.
                     seen.blackBefore = CountWindowPixels(db->map->getWindow(), RGB(0, 0, 0));
                     d->menuHandler(RepairDlg::CMD_SHOW_IN_MAP, 0); // nothing completed yet
                     seen.firstEntries = db->legend.numEntry() - entriesBefore;
                     seen.firstUndo = db->undoCount() - undoBefore;
                     seen.undoLabel = Narrow(db->undoLabel());
                     // Takes the symbols after the first command, while all three repairs are
                     // still scheduled; 9680 is 0x25D0, the symbol checked again below.
                     for (short t : {1, 2, 3}) seen.symbols += std::to_string(SG[TubeAt(t, t)].symbol) + " ";
                     // Completes 1/1 alone, so the second command has tubes for both of its
                     // entries.
                     d->toggleSelect(0, false, true);
                     d->menuHandler(RepairDlg::CMD_COMPLETE_SELECTED, 0);
                     d->menuHandler(RepairDlg::CMD_SHOW_IN_MAP, 0);
                     // One entry from the first command and two from the second make 3. The undo
                     // steps make 4, two for each command.
                     seen.secondEntries = db->legend.numEntry() - entriesBefore;
                     seen.secondUndo = db->undoCount() - undoBefore;
                     for (int i = entriesBefore; i < db->legend.numEntry(); ++i)
                       seen.entries.push_back(entry(db->legend[i]));
                     WaitForPaint(db->getWindow());
                     seen.blackAfter = CountWindowPixels(db->map->getWindow(), RGB(0, 0, 0));
                     SaveWindowBmp(db->getWindow(), L"dbms_repairs_shown_in_map");
                     boxes.answer(IDNO);
                     PostClick(d->getCancelButton());
                     return true;
                   }}));
  EXPECT_EQ(seen.firstEntries, 1) << "the empty entry of completed repairs is dropped";
  EXPECT_EQ(seen.firstUndo, 2) << "both undo steps are saved";
  EXPECT_EQ(seen.undoLabel, "Show Repairs In Map");
  EXPECT_EQ(seen.symbols, "9680 9680 9680 ") << "the scheduled repairs' half-black circle, the hidden one's tube too";
  EXPECT_EQ(seen.secondEntries, 3);
  EXPECT_EQ(seen.secondUndo, 4);
  // Stops here if the count is wrong, because the checks below index the entries directly.
  ASSERT_EQ(seen.entries.size(), 3u);
  EXPECT_EQ(seen.entries[1].description, "Repairs");
  // Entry 0 is from the first command. Entries 1 and 2 are from the second, with the completed
  // repairs before the scheduled ones.
  EXPECT_EQ(seen.entries[1].tubes, "1/1 ");
  EXPECT_EQ(seen.entries[1].symbol, 0x25CFu);
  EXPECT_EQ(seen.entries[2].description, "Scheduled Repairs");
  EXPECT_EQ(seen.entries[2].tubes, "2/2 3/3 ");
  EXPECT_EQ(seen.entries[2].symbol, 0x25D0u);
  EXPECT_GT(seen.blackAfter, seen.blackBefore + 200) << "the black symbols on the map";
  for (Entry const &e : seen.entries) {
    EXPECT_EQ(e.listName, "");
    EXPECT_EQ(e.colour, 0u) << "black";
  }
}
