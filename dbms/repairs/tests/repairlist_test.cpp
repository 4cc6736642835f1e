// The repairs as plain data: the filters as a table of cases, the totals'
// five lines, the cells' texts and typed values, the global change's match,
// duplicates between visible neighbours, scheduling for tubes of the model
// and completion.
#include <dbms/repairlist.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {

// Tests the repair list and its cell, matching and scheduling functions on repairs made in memory.
// The list keeps its repairs in one array and, after refilter(), the indices of the shown ones in
// another; duplicates are looked for in that visible order, while the totals and the completion
// also reach hidden repairs. The repair made here counts as stored, is scheduled and has both heat
// numbers, so a test changes just the value it is about.
RepairEntry Repair(short row, short col, wchar_t const *type, wchar_t const *outage, long completed = 0) {
  RepairEntry r;
  r.row = row;
  r.col = col;
  r.repair_type = type;
  r.outage = outage;
  r.date_scheduled = JDateTime(1700000000L);
  r.date_completed = JDateTime(completed);
  r.heat1 = L"H1";
  r.heat2 = L"H2";
  r.bookmark = COleVariant(1L);
  return r;
}

// Gives the positions in repairs, each followed by a blank: "0 3 " means the first and the fourth
// repair are shown.
std::string Visible(RepairList const &l) {
  std::string s;
  for (int i = 0; i < l.numVisible(); ++i) s += std::to_string(l.visible[i]) + " ";
  return s;
}

} // namespace

TEST(RepairFilters, OutageTypeAndViewAsATable) {
  RepairList l;
  l.repairs.add(Repair(1, 1, L"Plug", L"2024 SPRING"));                 // 0 scheduled
  l.repairs.add(Repair(1, 2, L"Sleeve", L"2024 SPRING", 1710000000L));  // 1 completed
  l.repairs.add(Repair(1, 3, L"Plug", L"2022 FALL", 1710000000L));      // 2 completed
  l.repairs.add(Repair(1, 4, L"plug", L"2024 spring"));                 // 3 other case
  l.repairs[3].heat2.clear();                                           // needs a heat number
  l.repairs[2].selected = true;
  // A repair must pass view, outage and type together. For "current and scheduled" the current
  // outage leaves 0 and 1, and 1 drops out as completed; 3 is scheduled too, but its outage is
  // written in lower case and does not match.
  struct Case {
    char const *what;
    int view;
    wchar_t const *outage, *type;
    char const *visible;
  } const cases[] = {
      {"all", VIEW_ALL, L"All", L"All", "0 1 2 3 "},
      {"scheduled", VIEW_SCHEDULED, L"All", L"All", "0 3 "},
      {"completed", VIEW_COMPLETED, L"All", L"All", "1 2 "},
      {"need heat numbers", VIEW_NEED_HEAT_NUMBERS, L"All", L"All", "3 "},
      {"selected", VIEW_SELECTED, L"All", L"All", "2 "},
      {"an unknown view", 7, L"All", L"All", ""},
      {"the current outage, exactly", VIEW_ALL, L"Current", L"All", "0 1 "},
      {"current and scheduled", VIEW_SCHEDULED, L"Current", L"All", "0 "},
      {"one outage", VIEW_ALL, L"2022 FALL", L"All", "2 "},
      {"one type, exactly", VIEW_ALL, L"All", L"Plug", "0 2 "},
      {"type and outage", VIEW_ALL, L"2024 SPRING", L"Plug", "0 "},
  };
  for (Case const &c : cases) {
    // The last argument is the outage that "Current" stands for.
    l.refilter(c.view, JString(c.outage), JString(c.type), JString(L"2024 SPRING"));
    EXPECT_EQ(Visible(l), c.visible) << c.what;
  }
  // This filter leaves only repair 0 visible, so the counts below show which totals ignore it:
  // repair 3 is hidden and still counted as scheduled.
  l.refilter(VIEW_SCHEDULED, JString(L"Current"), JString(L"All"), JString(L"2024 SPRING"));
  RepairTotals t = l.totals();
  EXPECT_EQ(t.total, 4) << "the totals count all repairs";
  EXPECT_EQ(t.selected, 1);
  EXPECT_EQ(t.scheduled, 2);
  EXPECT_EQ(t.added, 0);
  EXPECT_EQ(t.visible, 1);
  // An empty repair has no bookmark and no completion date, so it raises both New and Scheduled.
  // Visible stays at 1 because the list is not filtered again.
  l.repairs.add(RepairEntry());
  EXPECT_EQ(l.totals().added, 1);
  EXPECT_EQ(Narrow(RepairTotalsText(l.totals())),
            "Total         5\nSelected      1\nScheduled     3\nNew           1\nVisible       1");
}

TEST(RepairCells, TextsAndTypedValues) {
  RepairEntry r = Repair(3, 12, L"Sleeve", L"2024 SPRING");
  r.type = L"Solid Rod";
  EXPECT_EQ(Narrow(RepairCellText(r, RC_OUTAGE, SG)), "2024 SPRING");
  // The cell shows the model's label for the row or column, which need not be the plain number.
  EXPECT_EQ(Narrow(RepairCellText(r, RC_ROW, SG)), Narrow(SG.tubeLabel(0, 3)));
  EXPECT_EQ(Narrow(RepairCellText(r, RC_COL, SG)), Narrow(SG.tubeLabel(1, 12)));
  EXPECT_EQ(Narrow(RepairCellText(r, RC_REPAIR_TYPE, SG)), "Sleeve");
  EXPECT_EQ(Narrow(RepairCellText(r, RC_TYPE, SG)), "Solid Rod");
  EXPECT_EQ(Narrow(RepairCellText(r, RC_DATE_COMPLETED, SG)), "") << "a null date shows nothing";

  // Each text goes in through SetRepairCell() and is read back through RepairCellText(). Dates
  // come back with a four-digit year and without seconds, 23:59:30 as 23:59; an empty text clears
  // the date.
  struct Case {
    int column;
    char const *typed;
    char const *shown;
  } const cases[] = {
      {RC_OUTAGE, "2026 FALL", "2026 FALL"},
      {RC_REPAIR_TYPE, "Tube Pull And Plug", "Tube Pull And Plug"},
      {RC_TYPE, "", ""},
      {RC_DATE_SCHEDULED, "3/4/05 10:30", "03/04/2005 10:30"},
      {RC_DATE_COMPLETED, "12/31/2024 23:59:30", "12/31/2024 23:59"},
      {RC_DATE_COMPLETED, "", ""},
  };
  for (Case const &c : cases) {
    RepairEntry e = r;
    EXPECT_TRUE(SetRepairCell(e, c.column, JString(c.typed))) << c.typed;
    EXPECT_TRUE(e.modified);
    EXPECT_EQ(Narrow(RepairCellText(e, c.column, SG)), c.shown) << c.typed;
  }
  RepairEntry e = r;
  // The cell text has no seconds, so the stored date is taken apart to check them.
  SetRepairCell(e, RC_DATE_SCHEDULED, JString(L"3/4/05 10:30"));
  int month, day, year, hour, minute, second;
  e.date_scheduled.splitDate(&month, &day, &year);
  e.date_scheduled.splitTime(&hour, &minute, &second);
  EXPECT_EQ(std::vector<int>({month, day, year, hour, minute, second}), std::vector<int>({3, 4, 2005, 10, 30, 0}));
  RepairEntry untouched = r;
  // The row cannot be set this way: the call returns false and must not mark the repair changed.
  EXPECT_FALSE(SetRepairCell(untouched, RC_ROW, JString(L"9")));
  EXPECT_FALSE(untouched.modified);
}

TEST(RepairGlobalChange, TrailingBlanksAsideOrEverything) {
  // Blanks are ignored at the end of either text, but a leading blank or another case counts. "*"
  // matches an empty cell too, even with blanks behind it, while an empty text to look for matches
  // only an empty cell.
  struct Case {
    char const *cell, *from;
    bool matches;
  } const cases[] = {
      {"Solid Rod", "Solid Rod", true},   {"Solid Rod  ", "Solid Rod", true}, {"Solid Rod", "Solid Rod   ", true},
      {"Solid Rod", "solid rod", false},  {" Solid Rod", "Solid Rod", false}, {"Solid Rods", "Solid Rod", false},
      {"anything", "*", true},            {"", "*  ", true},                  {"", "", true},
      {"x", "", false},
  };
  for (Case const &c : cases)
    EXPECT_EQ(GlobalChangeMatches(JString(c.cell), JString(c.from)), c.matches) << c.cell << "|" << c.from;
}

// Only neighbours in the visible order are compared; outage and dates do not count.
TEST(RepairDuplicates, NeighboursOfTheSameTubeTypeAndLocation) {
  RepairList l;
  RepairEntry a = Repair(2, 5, L"Plug", L"2022 FALL");
  a.loc_land = L"TEH";
  a.loc_off = 1.5f;
  RepairEntry sameOtherOutage = a;
  sameOtherOutage.outage = L"2024 SPRING";
  sameOtherOutage.date_scheduled = JDateTime(1800000000L);
  RepairEntry otherOffset = a;
  otherOffset.loc_off = 1.25f;
  RepairEntry otherCase = a;
  otherCase.repair_type = L"PLUG";
  RepairEntry between = Repair(2, 6, L"Plug", L"2022 FALL");
  // Repairs 0 and 1 differ just in outage and date, so 1 is reported. Repair 2 has another offset
  // and 3 another case; 4 and 6 equal repair 0 but have no equal neighbour.
  for (RepairEntry const &r : {a, sameOtherOutage, otherOffset, otherCase, a, between, a}) l.repairs.add(r);
  l.refilter(VIEW_ALL, JString(L"All"), JString(L"All"), JString());
  EXPECT_EQ(l.duplicates(), (std::vector<int>{1})) << "the later repair of the one pair of neighbours";
  // Now 4, 5 and 6 are the same: of a run the first is kept out of the result and the others are
  // reported.
  l.repairs[5] = a;
  l.refilter(VIEW_ALL, JString(L"All"), JString(L"All"), JString());
  EXPECT_EQ(l.duplicates(), (std::vector<int>{1, 5, 6}));
  RepairList one;
  one.repairs.add(a);
  one.refilter(VIEW_ALL, JString(L"All"), JString(L"All"), JString());
  EXPECT_TRUE(one.duplicates().empty());
}

TEST(RepairScheduling, CopiesOfTheTemplateForSelectedOrMarkedTubes) {
  SteamGen model; // 10 rows of 20 tubes, in the order of a loaded model
  for (short row = 1; row <= 10; ++row)
    for (short col = 1; col <= 20; ++col) model.tubes.add(Tube(row, col, 0));
  // Listed out of model order on purpose, so that the result 2, 7, 10 can only come from walking
  // the model.
  int selected[] = {model.findTube(7, 3, 0), model.findTube(2, 5, 0), model.findTube(10, 20, 0)};
  for (int t : selected) model.tubes[t].selected = true;
  // This tube has a symbol but is not selected, so the two ways of choosing tubes cannot be mixed
  // up unnoticed: true takes the selected ones, false the marked ones.
  model.tubes[model.findTube(4, 10, 0)].symbol = L'A';
  RepairEntry templ;
  templ.repair_type = L"Plug";
  templ.outage = L"2024 SPRING";
  templ.comment = L"from the template";
  // A date unlike now, to show that the template's own is replaced.
  templ.date_scheduled = JDateTime(1L);
  JDateTime now(1700000123L);
  JArray<RepairEntry> made = ScheduleRepairs(templ, model, true, now);
  ASSERT_EQ(made.getCount(), 3);
  EXPECT_EQ(made[0].row, 2) << "in model order";
  EXPECT_EQ(made[1].row, 7);
  EXPECT_EQ(made[2].row, 10);
  EXPECT_EQ(made[2].col, 20);
  for (int i = 0; i < made.getCount(); ++i) {
    EXPECT_EQ(made[i].date_scheduled, now) << "the time of scheduling, not the template's";
    // The template has no bookmark, so its copies count as new.
    EXPECT_TRUE(made[i].isNew());
    EXPECT_EQ(Narrow(made[i].comment), "from the template");
  }
  JArray<RepairEntry> marked = ScheduleRepairs(templ, model, false, now);
  ASSERT_EQ(marked.getCount(), 1);
  EXPECT_EQ(marked[0].row, 4);
  EXPECT_EQ(marked[0].col, 10);
}

TEST(RepairCompletion, OutstandingRepairsAllOrSelectedWithOneTime) {
  RepairList l;
  l.repairs.add(Repair(1, 1, L"Plug", L"A"));
  l.repairs.add(Repair(1, 2, L"Plug", L"A", 1600000000L));
  l.repairs.add(Repair(1, 3, L"Plug", L"B"));
  l.repairs[2].selected = true;
  // The outage filter hides repair 2, the selected one.
  l.refilter(VIEW_ALL, JString(L"A"), JString(L"All"), JString());
  EXPECT_EQ(l.complete(true, JDateTime(1700000000L)), 1) << "a hidden selected repair too";
  EXPECT_EQ(l.repairs[2].date_completed.getSeconds(), 1700000000L);
  EXPECT_TRUE(l.repairs[2].modified);
  EXPECT_FALSE(l.repairs[0].modified);
  // One repair is left: 1 was completed from the start and 2 by the call before. The different
  // time tells the two calls apart.
  EXPECT_EQ(l.complete(false, JDateTime(1700000500L)), 1);
  EXPECT_EQ(l.repairs[0].date_completed.getSeconds(), 1700000500L);
  EXPECT_EQ(l.repairs[1].date_completed.getSeconds(), 1600000000L) << "a completed repair keeps its date";
  EXPECT_FALSE(l.repairs[1].modified);
}

TEST(RepairListSort, ByTubeThenDateAndDistinctTexts) {
  RepairList l;
  l.repairs.add(Repair(3, 1, L"Sleeve", L"B"));
  l.repairs.add(Repair(1, 1, L"Plug", L"A"));
  l.repairs.add(Repair(1, 1, L"Plug", L"B"));
  // An earlier date than that of repair 1 on the same tube, so the sort must swap the two.
  l.repairs[2].date_scheduled = JDateTime(1600000000L);
  // Taken before the sort, as the order of the distinct texts is that of their first appearance:
  // B, then A.
  EXPECT_EQ(l.distinctOutages().getCount(), 2);
  EXPECT_EQ(Narrow(l.distinctOutages()[0]), "B") << "in repair order";
  EXPECT_EQ(Narrow(l.distinctTypes()[1]), "Plug");
  l.sort();
  EXPECT_EQ(l.numVisible(), 0) << "the visible list is made again after a sort";
  EXPECT_EQ(Narrow(l.repairs[0].outage), "B");
  EXPECT_EQ(Narrow(l.repairs[1].outage), "A");
  EXPECT_EQ(l.repairs[2].row, 3);
}
