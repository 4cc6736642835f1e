// Inspection plans: the "*.pln" file read in every version and written byte
// for byte, the orders (serpentine too), stepping tube by tube, done counts
// written in place, the in-place update refusing stale offsets when another
// program rewrote the plan, and the fuzz drivers (plans in a crafted order too).
#include "shellbytes.h"
#include <basislib/inspplan.h>
#include <component/steamgen.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/sorting.h>
#include <cstring>
#include <functional>
#include <tuple>

namespace {
// Row, column and section, in that order. Tuples compare by value, so whole lists of tubes can be
// compared in one expectation.
typedef std::tuple<int, int, int> RCS;

// Reads the entries by index, so the list shows the order the plan holds them in now, after any
// sorting, and a tube entered twice appears twice.
std::vector<RCS> Order(InspPlan const &plan) {
  std::vector<RCS> tubes;
  for (int i = 0; i < plan.numEntry(); ++i) tubes.emplace_back(plan[i].row, plan[i].col, plan[i].sec);
  return tubes;
}

// Builds a plan in memory through addEntry, in the order given. The tests below rely on the
// entries being numbered from 0 in that order.
InspPlan PlanOf(std::vector<RCS> const &tubes) {
  InspPlan plan;
  for (RCS const &t : tubes) {
    PlanEntry e(static_cast<short>(std::get<0>(t)), static_cast<short>(std::get<1>(t)),
                static_cast<short>(std::get<2>(t)));
    plan.addEntry(e);
  }
  return plan;
}

// The fields of a tube row are number, row, column, section and done count, so {1, 2, 3, 0, 1} is
// entry 1, tube 2 3 0, done once. The numbers do not follow the row order, so a test can tell
// sorting by number from sorting by row. Fields not set here keep the fixture's defaults, which
// the loading test expects.
fixture::Plan ThreeTubes() {
  fixture::Plan p;
  p.order = 2;
  p.current = 1;
  p.serpentine = false;
  p.tubes = {{0, 5, 7, 0, 0}, {1, 2, 3, 0, 1}, {2, 9, 9, 1, 0}};
  return p;
}

// The plan file as the fixture writer lays it out, with done counts changed.
std::vector<uint8_t> WithDone(fixture::Plan p, std::vector<int> done) {
  // The plan came by value, so the caller's copy keeps its counts. A list shorter than the tubes
  // leaves the rest as they were; a longer one would index past the end.
  for (size_t i = 0; i < done.size(); ++i) p.tubes[i].done = done[i];
  return fixture::PlanFile(p).get();
}

// Component tubes for the map marks, sorted as findTube needs.
class ComponentTubes {
public:
  explicit ComponentTubes(std::vector<RCS> const &tubes) {
    // SG is shared by the whole program, so its tubes are set aside here and put back by the
    // destructor. An object of this class has to live as long as the test needs its tubes.
    saved = SG.tubes;
    SG.tubes.clear();
    for (RCS const &t : tubes)
      SG.tubes.add(Tube(static_cast<short>(std::get<0>(t)), static_cast<short>(std::get<1>(t)),
                        static_cast<short>(std::get<2>(t))));
    // Sorting comes after the last add, since a tube added later would stand outside the order
    // that the search in tube() depends on.
    SG.sortRowCol();
  }
  // Runs on an early return from a failed ASSERT too, so the next test does not inherit these
  // tubes.
  ~ComponentTubes() { SG.tubes = saved; }
  // The result of the search is used as an index unchecked, so ask only for tubes given to the
  // constructor.
  Tube &tube(int row, int col, int sec) { return SG[SG.findTube(row, col, sec)]; }

private:
  JArray<Tube> saved;
};

} // namespace

TEST(InspPlan, TheLibraryKnowsThePlanFileType) { EXPECT_EQ(Narrow(InspPlan::file_type), "Inspection Plan"); }

TEST(InspPlan, ReadsVersionThreeWithItsPositions) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  // Filled by the fixture writer with the byte offsets of the count, the done fields and the end.
  // The loader has to arrive at the same offsets, because marks are later written straight to
  // them.
  fixture::PlanLayout layout;
  ASSERT_TRUE(fixture::PlanFile(p, 3, &layout).saveTo(project.place(L"plans\\a.pln")));
  InspPlan plan;
  BoxRecorder boxes;
  ASSERT_TRUE(plan.loadPlan(JString(project.file(L"plans\\a.pln").c_str()), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Narrow(plan.getFileName()), "plans\\a.pln"); // relative to the project
  EXPECT_EQ(Narrow(plan.getPlanName()), "a");
  EXPECT_EQ(plan.getOrder(), 2);
  EXPECT_FALSE(plan.isSerpentine());
  // Version 3 carries order, serpentine flag and current entry. Compare the older versions in the
  // next test, where the plan's own settings stay.
  EXPECT_EQ(plan.getCurEntry(), 1);
  EXPECT_EQ(Narrow(plan.probe.model), "RPC-A");
  EXPECT_EQ(Narrow(plan.probe.serial), "SN-9");
  EXPECT_EQ(plan.probe.shaft_length, 90);
  EXPECT_EQ(Narrow(plan.beginTest), "TEH");
  EXPECT_EQ(Narrow(plan.endTest), "TEC");
  EXPECT_EQ(plan.creationTime.getSeconds(), 1500000000);
  EXPECT_EQ(Narrow(plan.description), "outlet plan");
  ASSERT_EQ(plan.numEntry(), 3);
  EXPECT_EQ(Order(plan), (std::vector<RCS>{{5, 7, 0}, {2, 3, 0}, {9, 9, 1}}));
  EXPECT_EQ(plan[1].done, 1);
  EXPECT_EQ(plan.getCountPos(), static_cast<int>(layout.countPos));
  EXPECT_EQ(plan.getEndPos(), static_cast<int>(layout.endPos));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(plan[i].donePos, static_cast<int>(layout.donePos[i])) << i;
}

TEST(InspPlan, OlderVersionsKeepTheOrderAndStoreAsVersionThree) {
  fixture::InProject project;
  for (int version : {1, 2}) {
    fixture::Plan p = ThreeTubes();
    ASSERT_TRUE(fixture::PlanFile(p, version).saveTo(project.file(L"old.pln")));
    InspPlan plan;
    // These settings all differ from those in ThreeTubes (order 2, not serpentine, current entry
    // 1). Finding them unchanged after the load shows that versions 1 and 2 do not replace them,
    // while the entry added here is replaced.
    plan.setOrderMode(InspPlan::BY_COLUMN);
    plan.setSerpentineMode(true);
    PlanEntry e(1, 1, 0);
    plan.addEntry(e);
    plan.lookupTube(1, 1, 0); // current entry 0
    ASSERT_TRUE(plan.loadPlan(JString(L"old.pln"), true)) << version;
    EXPECT_EQ(plan.getOrder(), 1) << version;
    EXPECT_TRUE(plan.isSerpentine()) << version;
    EXPECT_EQ(plan.getCurEntry(), 0) << version;
    // Section 0 comes first, with column 3 before column 7, then section 1. Each column holds one
    // tube, so the serpentine setting moves nothing here.
    EXPECT_EQ(Order(plan), (std::vector<RCS>{{2, 3, 0}, {5, 7, 0}, {9, 9, 1}})) << version; // by column
    ASSERT_TRUE(plan.storePlan());
    p.order = 1;
    p.current = 0;
    p.serpentine = true;
    // The entries keep their numbers when sorted, so the file stored by column begins with entry
    // 1. Storing also raises the record to version 3, the fixture's default.
    p.tubes = {{1, 2, 3, 0, 1}, {0, 5, 7, 0, 0}, {2, 9, 9, 1, 0}};
    EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"old.pln"))), HexDump(fixture::PlanFile(p).get())) << version;
  }
}

TEST(InspPlan, StoresTheWholePlanByteForByte) {
  fixture::InProject project;
  // The same tubes as ThreeTubes, numbered 0 to 2 by adding them. No order mode is set, so the
  // match below also rests on a new plan being in order 2.
  InspPlan plan = PlanOf({{5, 7, 0}, {2, 3, 0}, {9, 9, 1}});
  plan.setSerpentineMode(false);
  // Called for its side effect: finding the tube makes entry 1 the current one, as the expected
  // file has it.
  plan.lookupTube(2, 3, 0);
  plan[1].done = 1;
  plan.probe.vendor = L"Vendor";
  plan.probe.type = L"Type";
  plan.probe.serial = L"SN-9";
  plan.probe.desc = L"Desc";
  plan.probe.ext_length = 40;
  plan.probe.size = 720;
  plan.probe.model = L"RPC-A";
  plan.probe.shaft_length = 90;
  plan.probe.ext_type = L"ExtType";
  plan.beginTest = L"TEH";
  plan.endTest = L"TEC";
  plan.creationTime = 1500000000L;
  plan.description = L"outlet plan";
  BoxRecorder boxes;
  ASSERT_TRUE(plan.storePlan(JString(project.file(L"plans\\new.pln").c_str())));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Narrow(plan.getFileName()), "plans\\new.pln");
  fixture::PlanLayout layout;
  std::vector<uint8_t> expected = fixture::PlanFile(ThreeTubes(), 3, &layout).get();
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"plans\\new.pln"))), HexDump(expected));
  EXPECT_EQ(plan.getCountPos(), static_cast<int>(layout.countPos));
  EXPECT_EQ(plan[2].donePos, static_cast<int>(layout.donePos[2]));
  // A finished store may leave no file with the added .tmp extension beside the plan.
  EXPECT_FALSE(FileExists(JString(project.file(L"plans\\new.pln.tmp").c_str())));
}

TEST(InspPlan, OrdersByRowColumnOrNumberWithSerpentineLines) {
  // Added in an order that is sorted neither by row nor by column, so each mode has to move
  // entries, and mode 2 has to keep them.
  std::vector<RCS> added = {{2, 1, 0}, {1, 3, 0}, {1, 1, 0}, {2, 2, 0}, {1, 2, 0}};
  struct Case {
    int order;
    bool serpentine;
    std::vector<RCS> tubes;
    std::vector<RCS> sorted;
  } cases[] = {
      {0, true, added, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {2, 2, 0}, {2, 1, 0}}},
      {0, false, added, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {2, 1, 0}, {2, 2, 0}}},
      {1, false, added, {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}, {1, 3, 0}}},
      {1, true, added, {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 3, 0}}},
      {2, true, added, added},
      {2, false, added, added},
      // The section decides first; lines are counted through the sections.
      {0, false, {{1, 1, 2}, {3, 3, 1}, {1, 2, 1}}, {{1, 2, 1}, {3, 3, 1}, {1, 1, 2}}},
      {0, true, {{1, 1, 2}, {1, 2, 2}, {3, 3, 1}, {3, 4, 1}}, {{3, 3, 1}, {3, 4, 1}, {1, 2, 2}, {1, 1, 2}}},
      {1, false, {{1, 1, 2}, {3, 3, 1}, {1, 2, 1}}, {{1, 2, 1}, {3, 3, 1}, {1, 1, 2}}},
      {0, true, {}, {}},
  };
  // With serpentine lines every second line runs backwards: by row, row 1 gives columns 1, 2, 3
  // and row 2 gives 2, 1. What counts is the place of the line among those present, not its row
  // number. In the case with two sections, row 3 of section 1 is the first line and runs forwards,
  // so row 1 of section 2 is the second and runs 2, 1.
  for (Case const &c : cases) {
    InspPlan plan = PlanOf(c.tubes);
    plan.setSerpentineMode(c.serpentine);
    plan.setOrderMode(c.order);
    EXPECT_EQ(Order(plan), c.sorted) << "mode " << c.order << (c.serpentine ? " serpentine" : "");
  }
  // Back to the order of addition.
  InspPlan plan = PlanOf(added);
  // Sorting by row loses the order of addition from the array, so mode 2 can restore it only from
  // the numbers the entries were given when added.
  plan.setOrderMode(0);
  plan.setOrderMode(2);
  EXPECT_EQ(Order(plan), added);
}

TEST(InspPlan, StepsToTheNextTubeNotDone) {
  struct Case {
    char const *what;
    std::vector<int> done;
    int current, step;
    int expected;
  } cases[] = {
      {"no current entry starts at the first", {1, 0, 0}, -1, 1, 0},
      {"the next one not done", {0, 1, 0, 0}, 0, 1, 2},
      {"backwards from the first wraps to the last", {0, 0, 0, 0}, 0, -1, 3},
      {"backwards skips done ones", {0, 0, 1, 1}, 0, -1, 1},
      {"forwards wraps to the start", {0, 1, 0, 1}, 2, 1, 0},
      {"steps of two", {0, 0, 0, 0, 0}, 1, 2, 3},
      {"every entry done keeps the current one", {1, 2, 1}, 1, 1, 1},
      {"only the current one left comes round again", {1, 0, 1}, 1, 1, 1},
  };
  for (Case const &c : cases) {
    InspPlan plan;
    for (size_t i = 0; i < c.done.size(); ++i) {
      // Row i + 1 stands for index i, which lets the lookup below choose the current entry by its
      // index.
      PlanEntry e(static_cast<short>(i + 1), 1, 0);
      e.done = static_cast<short>(c.done[i]);
      plan.addEntry(e);
    }
    // For -1 the lookup is skipped, which leaves the state of a new plan, with no current entry.
    // In that state the first step gives entry 0 even if it is done.
    if (c.current >= 0) plan.lookupTube(c.current + 1, 1, 0);
    // The search moves by the step and wraps at both ends, passing over entries with a done count.
    // From entry 0 with counts {0, 1, 0, 0}, a step of 1 passes entry 1 and stops at 2; with {0,
    // 0, 1, 1}, a step of -1 wraps to 3, passes 3 and 2 and stops at 1. If all are done, it ends
    // at the entry it started from.
    PlanEntry *next = plan.getNextTube(c.step);
    ASSERT_TRUE(next != nullptr) << c.what;
    EXPECT_EQ(plan.getCurEntry(), c.expected) << c.what;
    // The pointer leads to the plan's own entry, not to a copy, so marking through it changes the
    // plan.
    EXPECT_EQ(next, &plan[c.expected]) << c.what;
  }
  // An empty plan has nothing to return, so callers have to expect null.
  EXPECT_TRUE(InspPlan().getNextTube(1) == nullptr);
}

// A plan file may name a current entry it does not hold.
TEST(InspPlan, ACurrentEntryPastTheEndStepsToTheFirst) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  p.current = 7;
  p.tubes[0].done = 1;
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  // The loader takes the index from the file as it is, so after a load the current entry may lie
  // outside the plan. It has to be checked before it is used as an index.
  EXPECT_EQ(plan.getCurEntry(), 7);
  EXPECT_EQ(plan.getNextTube(1), &plan[0]); // done or not
  EXPECT_EQ(plan.getNextTube(1), &plan[2]); // the second one is done
}

TEST(InspPlan, CountsDoneAndDuplicateTubes) {
  ComponentTubes component({{1, 1, 0}, {1, 2, 0}});
  InspPlan plan = PlanOf({{1, 1, 0}, {1, 2, 0}, {8, 8, 0}});
  EXPECT_EQ(plan.getNumDone(), 0);
  EXPECT_FALSE(plan.isComplete());
  // Marking an entry as done adds one to its count and colours the matching tube of the component.
  // No file is involved at this level; the plan's own setIsDone also updates the file.
  plan[0].setIsDone(true);
  plan[0].setIsDone(true); // acquired twice
  EXPECT_EQ(plan[0].done, 2);
  // An entry with count 2 is still one entry done. The repeat shows up only in the number of
  // duplicates.
  EXPECT_EQ(plan.getNumDone(), 1);
  EXPECT_EQ(plan.getNumDuplicate(), 1);
  EXPECT_EQ(component.tube(1, 1, 0).sym_color, PlanEntry::done_color);
  plan[1].setIsDone(true);
  plan[2].setIsDone(true); // not in the component: only the count changes
  EXPECT_TRUE(plan.isComplete());
  // Unmarking sets the count to 0 whatever it was, here from 2, rather than taking one off.
  plan[0].setIsDone(false);
  EXPECT_EQ(plan[0].done, 0);
  EXPECT_EQ(component.tube(1, 1, 0).sym_color, PlanEntry::doit_color);
  EXPECT_FALSE(plan.isComplete());
  EXPECT_EQ(plan.getNumDuplicate(), 0);
}

TEST(InspPlan, LooksUpTheFirstEntryOfATube) {
  InspPlan plan = PlanOf({{4, 4, 0}, {3, 3, 0}, {3, 3, 0}});
  PlanEntry *found = plan.lookupTube(3, 3, 0);
  EXPECT_EQ(found, &plan[1]);
  EXPECT_EQ(plan.getCurEntry(), 1);
  // The section is part of what identifies a tube. A lookup that fails returns null and leaves the
  // current entry where the last successful one put it.
  EXPECT_TRUE(plan.lookupTube(3, 3, 1) == nullptr);
  EXPECT_EQ(plan.getCurEntry(), 1);
  EXPECT_TRUE(plan[1] == plan[1]);
  EXPECT_FALSE(plan[1] == plan[2]); // the same tube, another entry
}

TEST(InspPlan, MarksTubesOnTheComponent) {
  ComponentTubes component({{1, 1, 0}, {1, 2, 0}, {2, 1, 0}});
  // A mark on a tube that stays out of the plan, to show that setTubes clears such leftovers.
  component.tube(2, 1, 0).symbol = L'Z';
  InspPlan plan;
  plan.addTube(&component.tube(1, 1, 0));
  component.tube(1, 1, 0).symbol = L'Q';
  plan.addTube(&component.tube(1, 1, 0));
  EXPECT_EQ(plan[1].symbol, L'Q'); // the tube's own symbol
  // Adding by row, column and section also makes the new entry current and marks the tube at once
  // with the entry's symbol and the colour for tubes still to do.
  PlanEntry *added = plan.addEntry(1, 2, 0);
  EXPECT_EQ(added, &plan[2]);
  EXPECT_EQ(plan.getCurEntry(), 2);
  EXPECT_EQ(added->number, 2);
  EXPECT_EQ(added->symbol, L'A');
  EXPECT_EQ(component.tube(1, 2, 0).symbol, L'A');
  EXPECT_EQ(component.tube(1, 2, 0).sym_color, PlanEntry::doit_color);
  plan.addEntry(7, 7, 0); // no such tube: nothing to mark

  // Writing the field directly leaves the component alone, so setTubes has to carry the change
  // over. It goes through the entries in order: tube 1 1 0 has entry 0, not done, and entry 1,
  // done, and the later one decides its mark.
  plan[1].done = 1;
  plan.setTubes();
  EXPECT_EQ(component.tube(1, 1, 0).symbol, 0x25CF); // the last entry of the tube shows it done
  EXPECT_EQ(component.tube(1, 1, 0).sym_color, PlanEntry::done_color);
  EXPECT_EQ(component.tube(2, 1, 0).symbol, 0);    // cleared: not in the plan
  EXPECT_EQ(component.tube(1, 2, 0).symbol, L'A');
}

TEST(InspPlan, WritesDoneCountsInPlace) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  BoxRecorder boxes;
  // The plan's setIsDone changes the entry in memory and its count in the file together.
  EXPECT_TRUE(plan.setIsDone(plan.lookupTube(9, 9, 1), true));
  // The whole file is compared, so a write to anything but the count would show. The lookup has
  // moved the current entry to 2, yet the file still says 1: marking does not store the current
  // entry.
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(WithDone(p, {0, 1, 1})));
  EXPECT_TRUE(plan.setIsDone(plan.lookupTube(9, 9, 1), true));
  EXPECT_TRUE(plan.setIsDone(plan.lookupTube(2, 3, 0), false));
  // From {0, 1, 1}, the second mark on the last tube makes its count 2 and the unmarking sets the
  // middle one to 0.
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(WithDone(p, {0, 0, 2})));
  EXPECT_EQ(boxes.count(), 0u);
}

// Entries added since the file was written go after its last entry, every one
// of them, and the count says how many the file holds.
TEST(InspPlan, AppendsEntriesAddedSinceTheFileWasWritten) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  plan.addEntry(4, 4, 0);
  PlanEntry *second = plan.addEntry(6, 6, 0);
  BoxRecorder boxes;
  // Only the second added entry is marked, but the first has no place in the file either. Both are
  // appended, as numbers 3 and 4, or the file would lack an entry that its count and the numbers
  // imply.
  EXPECT_TRUE(plan.setIsDone(second, true));
  fixture::Plan appended = p;
  appended.tubes.push_back({3, 4, 4, 0, 0});
  appended.tubes.push_back({4, 6, 6, 0, 1});
  fixture::PlanLayout layout;
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(fixture::PlanFile(appended, 3, &layout).get()));
  // The end has moved past the two new entries, so a further append would start there and not
  // overwrite them.
  EXPECT_EQ(plan.getEndPos(), static_cast<int>(layout.endPos));
  // Now every entry has its place: the first added one is updated in place.
  EXPECT_TRUE(plan.setIsDone(plan.lookupTube(4, 4, 0), true));
  appended.tubes[3].done = 1;
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(fixture::PlanFile(appended).get()));
  EXPECT_EQ(boxes.count(), 0u);
  InspPlan back;
  ASSERT_TRUE(back.loadPlan(JString(L"a.pln"), true));
  EXPECT_EQ(back.numEntry(), 5);
}

TEST(InspPlan, APlanRewrittenElsewhereIsReadAgainBeforeTheMark) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  // The entry is taken before the rewrite, so its offset and its count of 0 are out of date by the
  // time it is marked.
  PlanEntry *entry = plan.lookupTube(9, 9, 1);

  // Another program rewrote it: a longer description moves every offset, and
  // the tube has been acquired three times there.
  fixture::Plan other = p;
  other.description = L"outlet plan, rewritten by the tube database";
  // The tube is now entry 0 with count 3, and another tube has its former place, index 2. Identity
  // therefore has to come from row, column and section, not from the index or number.
  other.tubes = {{0, 9, 9, 1, 3}, {1, 5, 7, 0, 0}, {2, 1, 1, 0, 0}, {3, 2, 3, 0, 1}};
  ASSERT_TRUE(fixture::PlanFile(other).saveTo(project.file(L"a.pln")));

  BoxRecorder boxes;
  // The mark is added to the count found in the file, giving 3 + 1 = 4. Using the count held in
  // memory would have written 1 and lost the three acquisitions.
  EXPECT_TRUE(plan.setIsDone(entry, true));
  EXPECT_EQ(boxes.count(), 0u);
  other.tubes[0].done = 4;
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(fixture::PlanFile(other).get()));
  EXPECT_EQ(plan.numEntry(), 4);
  EXPECT_EQ(Narrow(plan.description), "outlet plan, rewritten by the tube database");
  ASSERT_GE(plan.getCurEntry(), 0);
  // The entries have been read anew, so the test goes through the current entry instead of the old
  // pointer. It is the marked tube, although the file names entry 1 as current.
  EXPECT_TRUE(plan[plan.getCurEntry()].isTube(9, 9, 1));
  EXPECT_EQ(plan[plan.getCurEntry()].done, 4);
}

TEST(InspPlan, AnEntryAddedHereSurvivesARewriteElsewhere) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  PlanEntry *added = plan.addEntry(4, 4, 0);
  fixture::Plan other = p;
  other.tubes.push_back({3, 8, 8, 0, 0}); // the count at its place no longer matches
  ASSERT_TRUE(fixture::PlanFile(other).saveTo(project.file(L"a.pln")));

  BoxRecorder boxes;
  EXPECT_TRUE(plan.setIsDone(added, true));
  EXPECT_EQ(boxes.count(), 0u);
  // The entry was number 3 when it was added here, but the rewritten file already has a number 3.
  // It is appended after that one as number 4, and the other program's tube is kept.
  other.tubes.push_back({4, 4, 4, 0, 1});
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(fixture::PlanFile(other).get()));
}

TEST(InspPlan, NeverWritesAtStaleOffsets) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  fixture::Plan without = p;
  // Tube 9 8 takes the place of 9 9 without changing the length or the number of entries. The
  // count and the offsets still fit, so only the entry's own row, column and section reveal the
  // change.
  without.tubes = {{0, 5, 7, 0, 0}, {1, 2, 3, 0, 1}, {2, 9, 8, 1, 0}}; // same layout, another tube
  struct Case {
    char const *what;
    std::function<void()> rewrite;
    std::vector<uint8_t> after; // empty: the file is gone
    char const *reason;
  } cases[] = {
      {"the tube was taken out", [&] { fixture::PlanFile(without).saveTo(project.file(L"a.pln")); },
       fixture::PlanFile(without).get(), "no longer holds tube 9 9 1"},
      {"the file is no plan now",
       [&] {
         ByteWriter w;
         w.fileHeader(L"Tolvaran Report", 3, 0);
         w.i32(1).i32(0);
         w.saveTo(project.file(L"a.pln"));
       },
       {}, "Not a \"Inspection Plan\" file."},
      {"the file is gone", [&] { DeleteFileW(project.file(L"a.pln").c_str()); }, {}, "a.pln"},
  };
  for (Case const &c : cases) {
    ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
    InspPlan plan;
    ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
    PlanEntry *entry = plan.lookupTube(9, 9, 1);
    c.rewrite();
    // Read after the rewrite and before the mark, so the comparison below shows whether the
    // refused update wrote anything.
    std::vector<uint8_t> before = ReadFileBytes(project.file(L"a.pln"));
    BoxRecorder boxes;
    EXPECT_FALSE(plan.setIsDone(entry, true)) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1070)") << c.what;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the given text.
    EXPECT_EQ(boxes.lastText().rfind("Could not update IS_DONE in plan.\n\n", 0), 0u) << boxes.lastText();
    EXPECT_NE(boxes.lastText().find(c.reason), std::string::npos) << c.what << ": " << boxes.lastText();
    EXPECT_EQ(ReadFileBytes(project.file(L"a.pln")), before) << c.what; // nothing written
    // An empty list skips this check. The case with another file type leaves it empty too and
    // relies on the comparison with the bytes read before the mark.
    if (!c.after.empty()) {
      EXPECT_EQ(before, c.after) << c.what;
    }
  }
}

TEST(InspPlan, ABadPlanFileChangesNothing) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  fixture::Plan tooMany = p;
  tooMany.count = 4; // one more than it holds
  ByteWriter otherType;
  otherType.fileHeader(L"Defect List", 1, 0);
  fixture::PlanLayout layout;
  // This call fills the layout that the next lines use to find bytes to damage. The offsets also
  // fit the other files made from the same plan.
  std::vector<uint8_t> cut = fixture::PlanFile(p, 3, &layout).get();
  // The count directly follows the description, so ending three bytes before it cuts the text off
  // part-way.
  cut.resize(layout.countPos - 3); // inside the description
  fixture::Plan badOrder = p;
  badOrder.order = 3;
  std::vector<uint8_t> badEntry = fixture::PlanFile(p).get();
  badEntry[layout.donePos[1] - 14] = 2; // entry version 2
  std::vector<uint8_t> negativeBytes = fixture::PlanFile(p).get();
  int32_t minusOne = -1;
  // Overwrites the four bytes of the entry count, leaving the rest of the file valid, so the
  // refusal can only come from the count.
  std::memcpy(&negativeBytes[layout.countPos], &minusOne, 4);
  // More entries than the file holds end as reading them would, before any entry is made.
  std::string const endOfFile = "Error reading \"" + Narrow(project.file(L"bad.pln")) + "\".\nEOF while reading.";
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
    std::string reason;
  } cases[] = {
      {"more entries than bytes", fixture::PlanFile(tooMany).get(), endOfFile},
      {"a negative count", negativeBytes, "Invalid row count=-1."},
      {"cut short", cut, "EOF"},
      {"an unknown order", fixture::PlanFile(badOrder).get(), "Unknown plan order=3."},
      {"an unknown entry version", badEntry, "Unknown PlanEntry record version=2."},
      {"version 4", fixture::PlanFile(p, 4).get(), "Unknown Inspection Plan record version=4."},
      {"another file type", otherType.get(), "Not a \"Inspection Plan\" file."},
  };
  for (Case const &c : cases) {
    WriteFileBytes(project.file(L"bad.pln"), c.bytes);
    InspPlan plan = PlanOf({{1, 1, 0}});
    plan.description = L"kept";
    // Storing gives the plan a file name of its own. After the failed load, the name, description
    // and entries must all still be those of kept.pln, so a load may not change the plan until the
    // whole file has been read.
    ASSERT_TRUE(plan.storePlan(JString(L"kept.pln")));
    BoxRecorder boxes;
    EXPECT_FALSE(plan.loadPlan(JString(L"bad.pln"), true)) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1068)");
    EXPECT_EQ(boxes.lastText().rfind("Could not load plan.\n\n", 0), 0u) << boxes.lastText();
    EXPECT_NE(boxes.lastText().find(c.reason), std::string::npos) << c.what << ": " << boxes.lastText();
    EXPECT_EQ(Narrow(plan.getFileName()), "kept.pln") << c.what;
    EXPECT_EQ(Narrow(plan.description), "kept") << c.what;
    EXPECT_EQ(Order(plan), (std::vector<RCS>{{1, 1, 0}})) << c.what;

    // The same load with the second argument false must fail without showing a box.
    BoxRecorder quiet;
    EXPECT_FALSE(plan.loadPlan(JString(L"bad.pln"), false)) << c.what;
    EXPECT_EQ(quiet.count(), 0u) << c.what;
  }
  // A null file name is refused, even for a new plan.
  EXPECT_FALSE(InspPlan().loadPlan(JString(), true));
}

TEST(InspPlan, AFailedStoreKeepsTheFileAndThePositions) {
  fixture::InProject project;
  fixture::Plan p = ThreeTubes();
  ASSERT_TRUE(fixture::PlanFile(p).saveTo(project.file(L"a.pln")));
  InspPlan plan;
  ASSERT_TRUE(plan.loadPlan(JString(L"a.pln"), true));
  // Kept to show that a failed store does not leave behind the positions it worked out for the
  // file it never finished.
  int countPos = plan.getCountPos();
  // A description longer than any reader takes moves the entries, then fails the write part-way.
  plan.description = JString(1000001, L'x');
  plan.addEntry(4, 4, 0);
  BoxRecorder boxes;
  EXPECT_FALSE(plan.storePlan());
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1069)");
  EXPECT_EQ(boxes.lastText().rfind("Could not store plan.", 0), 0u);
  EXPECT_NE(boxes.lastText().find("Invalid length=1000001"), std::string::npos) << boxes.lastText();
  EXPECT_EQ(ReadFileBytes(project.file(L"a.pln")), fixture::PlanFile(p).get());
  EXPECT_EQ(FolderNames(project.path()), std::vector<std::wstring>{L"a.pln"}); // nothing left beside it
  EXPECT_EQ(plan.getCountPos(), countPos);
  EXPECT_EQ(plan[0].donePos >= 0, true);
  // The positions still fit the file: a mark lands where it belongs.
  EXPECT_TRUE(plan.setIsDone(plan.lookupTube(5, 7, 0), true));
  // Only the count of tube 5 7 0 changes. The long description and the added entry 4 4 0 exist in
  // memory but do not reach the file, because marking an entry that has its place there writes
  // just that entry's count.
  fixture::Plan expected = p;
  expected.tubes[0].done = 1;
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"a.pln"))), HexDump(fixture::PlanFile(expected).get()));
  EXPECT_FALSE(InspPlan().storePlan()); // no name
}

TEST(InspPlan, TheDefaultPlanIsMadeWhenMissingAndLeftWhenDamaged) {
  fixture::InProject project;
  InspPlan plan = PlanOf({{1, 1, 0}});
  plan.description = L"old";
  BoxRecorder boxes;
  // With no default file present, this empties the plan, takes the default name and writes an
  // empty plan to disk, without a box. It replaces what the plan held before.
  plan.loadDefaultPlan();
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(plan.numEntry(), 0);
  // The current entry is 0 although there are no entries, so this index alone does not show that
  // an entry exists.
  EXPECT_EQ(plan.getCurEntry(), 0);
  EXPECT_TRUE(plan.description.isNull());
  EXPECT_EQ(Narrow(plan.getFileName()), "plans\\default.pln");
  std::vector<uint8_t> made = ReadFileBytes(project.file(L"plans\\default.pln"));
  ASSERT_GT(made.size(), 226u);
  InspPlan back;
  ASSERT_TRUE(back.loadPlan(JString(L"plans\\default.pln"), true));
  EXPECT_EQ(back.numEntry(), 0);

  std::vector<uint8_t> damaged = fixture::PlanFile(ThreeTubes()).get();
  // Cuts into the last entry, so the header is good and the load fails only near the end.
  damaged.resize(damaged.size() - 4);
  WriteFileBytes(project.file(L"plans\\default.pln"), damaged);
  InspPlan again;
  again.loadDefaultPlan();
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (02-1068)");
  // A damaged file is not the same as a missing one. Writing a new empty plan over it would
  // destroy the entries that are still readable.
  EXPECT_EQ(ReadFileBytes(project.file(L"plans\\default.pln")), damaged); // not overwritten
  EXPECT_EQ(again.numEntry(), 0);
}

TEST(InspPlan, PlanNamesWithoutFolderOrExtension) {
  fixture::InProject project;
  struct Case {
    wchar_t const *file;
    char const *name;
  } cases[] = {{L"plans\\hot leg.pln", "hot leg"}, {L"x.y\\plan", "plan"}, {L"a.b.pln", "a.b"}};
  for (Case const &c : cases) {
    InspPlan plan;
    ASSERT_TRUE(plan.storePlan(JString(c.file)));
    EXPECT_EQ(Narrow(plan.getPlanName()), c.name);
  }
}

TEST(InspPlan, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  fixture::InProject project;
  BoxRecorder boxes;
  fixture::Plan p = ThreeTubes();
  // Raises the plan to 40 entries, with columns 1 to 5 in turn, so that damage can fall on many
  // entry records and not just on the header.
  for (int i = 3; i < 40; ++i) p.tubes.push_back({i, i, i % 5 + 1, 0, 0});
  FuzzTally tally = RunObjectFuzzDriver<InspPlan>(
      {MakeFuzzSeed("plan", fixture::PlanFile(p, 2))}, 600, 801, FuzzBounds(),
      [](InspPlan &plan, std::wstring const &path) { return plan.loadPlan(JString(path.c_str()), false); });
  // Both outcomes have to occur. If nothing loaded or nothing was refused, the run would have
  // exercised only one side of the loader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// Plans whose entries come in an order that makes every partition of the sort
// split one entry off (by number, and by row with serpentine lines) load in
// their time bound, sorted as ever.
TEST(InspPlan, FuzzedPlansInACraftedOrderLoadWithinTheirBound) {
  fixture::InProject project;
  BoxRecorder boxes;
  int const n = 150000;
  std::vector<int> keys = MiddlePivotKillerKeys(n);
  fixture::Plan byNumber, byRow;
  byNumber.order = InspPlan::BY_NUMBER;
  byRow.order = InspPlan::BY_ROW;
  byRow.serpentine = true;
  for (int i = 0; i < n; ++i) {
    // The key is the entry's number, which alone decides the order here. The tubes repeat after
    // 10,000 entries, since rows and columns both run from 1 to 100.
    byNumber.tubes.push_back({keys[i], 1 + i % 100, 1 + i / 100 % 100, 1, 0});
    // The key is split so that row and column together put it back in order: 123456 becomes row
    // 123, column 456. Sorting by row therefore meets the same crafted order as sorting by number,
    // with the serpentine turns on top.
    byRow.tubes.push_back({i, keys[i] / 1000, keys[i] % 1000, 1, 0});
  }
  int sortedLoads = 0;
  RunObjectFuzzDriver<InspPlan>(
      {MakeFuzzSeed("plan by number", fixture::PlanFile(byNumber)),
       MakeFuzzSeed("plan by row", fixture::PlanFile(byRow))},
      4, 802, FuzzBounds(), [&sortedLoads](InspPlan &plan, std::wstring const &path) {
        if (!plan.loadPlan(JString(path.c_str()), false)) return false;
        // Damaged files may load with another order or fewer entries, and those are not judged.
        // Only a full plan by number is checked.
        if (plan.getOrder() == InspPlan::BY_NUMBER && plan.numEntry() == n) {
          bool ascending = true;
          // Strictly ascending, so a damaged number that repeats another is not counted as sorted.
          // This is why the test asks for at least one sorted load and not for a fixed number.
          for (int i = 1; i < n && ascending; ++i) ascending = plan[i - 1].number < plan[i].number;
          sortedLoads += ascending;
        }
        return true;
      });
  EXPECT_GE(sortedLoads, 1) << "the plan by number, as written, sorted";
}
