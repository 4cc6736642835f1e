// The main window's simple edits on models without a window: moving a group
// with its ticks, periphery flags, landmark sets, deleting selected tubes
// with the renumbering of rows numbered without gaps, the tube-count report
// against golden texts, and the printed page's rectangle.
#include <tubeforge/groupgrid.h>
#include <tubeforge/tubeedits.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <string>
#include <vector>

namespace {

// One square group per entry: rows x columns from first row 1, numbered as given.
SteamGen Model(std::vector<std::pair<int, int>> const &sizes, int numMode = 1) {
  SteamGen sg;
  for (size_t g = 0; g < sizes.size(); ++g) {
    TubeGroup group;
    group.num_rows = sizes[g].first;
    group.num_cols = sizes[g].second;
    group.num_mode = numMode;
    // Section and landmark set follow the entry's index, so tests can tell the groups apart: the
    // second entry gets section 1 and set 2.
    group.sec = static_cast<short>(g);
    group.landmark_set = static_cast<int>(g) + 1;
    // Groups stand 100 apart in x, which keeps these small models from overlapping.
    group.offset = JPoint<float>(100.0f * g, 0);
    GroupGrid grid;
    for (int r = 0; r < group.num_rows; ++r) SetRun(grid, {group.num_rows, group.num_cols}, r, 0, group.num_cols, true);
    JArray<Tube> tubes = GenerateTubes(grid, group, static_cast<int>(g));
    for (int i = 0; i < tubes.getCount(); ++i) sg.tubes.add(tubes[i]);
    sg.addTubeGroup(group);
  }
  // The tests pick tubes by index and rely on this order: for sizes {{2, 3}, {1, 2}}, indexes 0 to
  // 2 are row 1, 3 to 5 row 2, and 6 and 7 the second group.
  sg.sortRowCol();
  sg.computeLimits();
  // Cleared last, so that isModified later tells of the tested edit and not of building the model.
  sg.modified = false;
  return sg;
}

// The columns come in the order of the tubes and are not sorted, so comparing them checks the
// order as well.
std::vector<int> RowColumns(SteamGen const &sg, int sec, int row) {
  std::vector<int> cols;
  for (int i = 0; i < sg.numTube(); ++i)
    if (sg[i].sec == sec && sg[i].row == row) cols.push_back(sg[i].col);
  return cols;
}

// Row, column and section tie the tick to its tube; its group keeps the default. All three points
// lie on one spot, so a move must shift each by the same amount.
MapTick TickAt(int row, int col, int sec, float x) {
  MapTick t;
  t.row = static_cast<short>(row);
  t.col = static_cast<short>(col);
  t.sec = static_cast<short>(sec);
  for (JPoint<float> &p : t.pts) p = JPoint<float>(x, 0);
  return t;
}

TEST(MoveGroup, TheGroupItsTubesAndTheTicksOfItsTubes) {
  SteamGen sg = Model({{2, 2}, {2, 2}});
  sg.map_ticks.add(TickAt(1, 1, 0, 5));   // a tube of group 0
  sg.map_ticks.add(TickAt(1, 1, 1, 7));   // a tube of group 1
  sg.map_ticks.add(TickAt(9, 9, 0, 11));  // its tube is gone
  // Read before the move, since the tube's new place is judged against it.
  float before = sg[sg.findTube(2, 2, 0)].center.x;
  MoveGroup(sg, 0, 1.5, -2);
  EXPECT_TRUE(sg.isModified());
  EXPECT_FLOAT_EQ(sg.getTubeGroup(0).offset.x, 1.5f);
  EXPECT_FLOAT_EQ(sg.getTubeGroup(0).offset.y, -2);
  EXPECT_FLOAT_EQ(sg[sg.findTube(2, 2, 0)].center.x, before + 1.5f);
  EXPECT_FLOAT_EQ(sg[sg.findTube(1, 1, 1)].center.x, 100);
  for (JPoint<float> const &p : sg.map_ticks[0].pts) {
    EXPECT_FLOAT_EQ(p.x, 6.5f);
    EXPECT_FLOAT_EQ(p.y, -2);
  }
  // This tick's tube has the same row and column but lies in section 1, so a match without the
  // section would move it wrongly.
  EXPECT_FLOAT_EQ(sg.map_ticks[1].pts[0].x, 7);
  EXPECT_FLOAT_EQ(sg.map_ticks[2].pts[0].x, 11); // stays where it is
  // The lowest tubes go from y = 0 to -2, and the limit lies half a tube diameter of 0.8 further
  // down, at -2.4.
  EXPECT_FLOAT_EQ(sg.min_y, -2 - 0.4f); // the limits follow
}

TEST(TubeEdits, PeripheryAndLandmarkSets) {
  SteamGen sg = Model({{2, 3}, {1, 2}});
  SetPeriphTubes(sg, true); // nothing selected: nothing changes, but the model counts as edited
  EXPECT_TRUE(sg.isModified());
  for (int i = 0; i < sg.numTube(); ++i) EXPECT_FALSE(sg[i].periph);
  // Index 4 is tube (2, 2) of the first group, so the two tubes lie in different rows.
  sg[0].selected = sg[4].selected = true;
  SetPeriphTubes(sg, true);
  EXPECT_TRUE(sg[0].periph && sg[4].periph && !sg[1].periph);
  SetPeriphTubes(sg, false);
  EXPECT_FALSE(sg[0].periph || sg[4].periph);

  SetLandmarkSet(sg, 9);
  EXPECT_EQ(sg[0].landmark_set, 9);
  EXPECT_EQ(sg[4].landmark_set, 9);
  EXPECT_EQ(sg[1].landmark_set, 1);
  EXPECT_EQ(SelectLandmarkSet(sg, 9), 2);
  // Of the selected tubes 0 and 4, the one with the highest index becomes the last selected.
  EXPECT_EQ(sg.last_selected, 4);
  EXPECT_TRUE(sg[0].selected && sg[4].selected && !sg[1].selected);
  // A set no tube has selects nothing and clears the old selection.
  EXPECT_EQ(SelectLandmarkSet(sg, 55), 0);
  EXPECT_EQ(sg.last_selected, -1);
  for (int i = 0; i < sg.numTube(); ++i) EXPECT_FALSE(sg[i].selected);
  sg[2].group = 7; // no such group: keeps its set
  sg[2].landmark_set = 4;
  ResetLandmarkSets(sg);
  EXPECT_EQ(sg[0].landmark_set, 1);
  // The last tube belongs to the second group, so it gets that group's set 2; each tube goes back
  // to the set of its own group.
  EXPECT_EQ(sg[sg.numTube() - 1].landmark_set, 2);
  EXPECT_EQ(sg[2].landmark_set, 4);
}

TEST(DeleteSelectedTubes, RenumbersOnlyRowsNumberedWithoutGaps) {
  struct Case {
    char const *what;
    int numMode;
    std::vector<int> row2;
  };
  // Without column 3 the row reads 1, 2, 4, 5. Only mode 2 closes the gap to 1, 2, 3, 4; the other
  // two keep the numbers as they are.
  Case const cases[] = {{"skip spaces", 2, {1, 2, 3, 4}}, {"grid", 0, {1, 2, 4, 5}}, {"count spaces", 1, {1, 2, 4, 5}}};
  for (Case const &c : cases) {
    SteamGen sg = Model({{3, 5}}, c.numMode);
    sg[sg.findTube(2, 3, 0)].selected = true;
    DeleteSelectedTubes(sg);
    EXPECT_EQ(sg.numTube(), 14) << c.what;
    EXPECT_EQ(RowColumns(sg, 0, 2), c.row2) << c.what;
    // Row 1 lost no tube, so its numbers stay in every mode.
    EXPECT_EQ(RowColumns(sg, 0, 1), (std::vector<int>{1, 2, 3, 4, 5})) << c.what;
    EXPECT_TRUE(sg.isModified());
  }
}

// Row numbers past 998 are marked as well as any other.
TEST(DeleteSelectedTubes, MarksRowsBeyondTheOldTables) {
  SteamGen sg = Model({{2, 4}}, 2);
  // Rows 1 and 2 become 1201 and 1202. Adding the same number to both keeps the tubes in order, so
  // index 1 is still column 2 of the first row.
  for (int i = 0; i < sg.numTube(); ++i) sg[i].row = static_cast<short>(sg[i].row + 1200);
  sg[1].selected = true; // row 1201, column 2
  DeleteSelectedTubes(sg);
  // Columns 1, 3 and 4 are left and close up to 1, 2, 3.
  EXPECT_EQ(RowColumns(sg, 0, 1201), (std::vector<int>{1, 2, 3}));
  // An index kept from before the deletion could name another tube or none, so it is reset.
  EXPECT_EQ(sg.last_selected, -1);
}

TEST(TubeCountText, WithoutSections) {
  SteamGen sg = Model({{2, 3}});
  sg.model_name = L"DEMO-SG";
  // Takes out tube (1, 1), so the two rows have different counts, 2 and 3.
  sg.tubes.remove(0);
  sg.computeFieldWidths();
  JDateTime date;
  date.set("07/04/2024 10:00:00");
  JString text = TubeCountText(sg, JString(L"Z:\\plant\\unit1"), JString(L"SG-A"), date);
  EXPECT_EQ(Narrow(text),
            "Tube Counts\n"
            "    Project: Z:\\plant\\unit1\n"
            "    Comp   : SG-A\n"
            "    Model  : DEMO-SG\n"
            "    Date   : 07/04/2024\n"
            "\n"
            "ROW COUNT\n"
            "  1     2\n"
            "  2     3\n");
}

TEST(TubeCountText, WithSectionsAndLabels) {
  SteamGen sg = Model({{2, 1}, {1, 2}});
  sg.sec_name = L"SECTION";
  sg.sec_lab.add(JString(L"HOT"));
  sg.sec_lab.add(JString(L"COLD"));
  // Labels are looked up by number from 0: R0 belongs to row 0, row 1 shows FIRST, and row 2 has
  // no label and shows its number.
  sg.row_lab.add(JString(L"R0"));
  sg.row_lab.add(JString(L"FIRST"));
  // Computed after the names and labels are set, since the report's columns are as wide as the
  // longest entry: HOT is padded to the seven letters of SECTION.
  sg.computeFieldWidths();
  JDateTime date;
  date.set("12/31/2023 23:59:00");
  JString text = TubeCountText(sg, JString(L"P"), JString(), date);
  EXPECT_EQ(Narrow(text),
            "Tube Counts\n"
            "    Project: P\n"
            "    Comp   : \n"
            "    Model  : \n"
            "    Date   : 12/31/2023\n"
            "\n"
            "SECTION   ROW COUNT\n"
            "    HOT FIRST     1\n"
            "    HOT     2     1\n"
            "   COLD FIRST     2\n");
}

TEST(PageRect, AQuarterInchInside) {
  struct Case {
    int ppi, width, height;
    int x, w, h;
  };
  // The margin is ppi / 4 in whole pixels, taken off on both sides: 300 / 4 = 75 and 2480 - 150 =
  // 2330. At 150 ppi, 37.5 is cut to 37, so the width is 1240 - 74 = 1166.
  Case const cases[] = {{300, 2480, 3508, 75, 2330, 3358}, {300, 3508, 2480, 75, 3358, 2330}, {150, 1240, 1754, 37, 1166, 1680}};
  for (Case const &c : cases) {
    DCRect r = PageRect(c.ppi, c.width, c.height);
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.x);
    EXPECT_EQ(r.width, c.w);
    EXPECT_EQ(r.height, c.h);
  }
}

} // namespace
