// The parameters dialog's cells without a window: landmark names as typed,
// the legs by their first letter, what each landmark column shows and takes,
// and the groups and tubes tables' formats.
#include <tubeforge/paramdlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

namespace {

// Checks the text conversions behind the dialog's tables by calling free functions on plain
// Landmark, TubeGroup and Tube objects. In one direction a record, its index and a column number
// become the text of a cell; in the other, typed text is stored in a Landmark and a CellEntry code
// tells what came of it. N narrows the results so that they compare with plain string literals.
// Each test builds its own records, so none depends on another.
std::string N(JString const &s) { return Narrow(s); }

TEST(ParamCells, LandmarkNamesAndLegs) {
  struct Name {
    wchar_t const *typed;
    char const *stored;
  };
  Name const names[] = {{L"tsp-01 h", "TSP_01H"}, {L"  avb 2 ", "AVB2"}, {L"Fb.3/x", "FB3X"}, {L"", ""}};
  for (Name const &n : names) EXPECT_EQ(N(NormalizeLandmarkName(JString(n.typed))), n.stored) << n.stored;

  struct Leg {
    wchar_t const *typed;
    bool taken;
    int leg;
  };
  Leg const legs[] = {{L"h", true, 1},  {L"Hot", true, 1}, {L"inlet", true, 1}, {L"c", true, 0},
                      {L"OUT", true, 0}, {L"u", true, 2},  {L"x", false, 5},    {L"", false, 5}};
  for (Leg const &l : legs) {
    // Starts at 5, which is no leg, so a refused text shows that it left the value alone: "x" and
    // "" must return false and still give 5.
    int leg = 5;
    EXPECT_EQ(LegFromText(JString(l.typed), leg), l.taken) << Narrow(l.typed);
    EXPECT_EQ(leg, l.leg) << Narrow(l.typed);
  }
  char const *const shown[] = {"NONE", "OUTLET", "INLET", "UBEND", "???"};
  for (int leg = -1; leg <= 3; ++leg) EXPECT_EQ(N(LegName(leg)), shown[leg + 1]);
  EXPECT_EQ(N(LegName(-2)), "???");
}

TEST(ParamCells, LandmarkColumnsShownByType) {
  Landmark fb;
  fb.type = L"FB";
  fb.name = L"FB1";
  fb.leg = 2;
  fb.dist = 12.5f;
  fb.angle = 45;
  fb.offset = 0.5f;
  fb.first_row = 3;
  fb.last_row = 40;
  fb.required = false;
  // Index 3 shows as "4", counted from one. The position cell of an FB stays empty although dist
  // is 12.5.
  char const *const fbCells[LAND_COLUMNS] = {"4", "FB1", "FB", "UBEND", "", "45.000\xb0", "0.500", "3", "40", "N"};
  for (int col = 0; col < LAND_COLUMNS; ++col) EXPECT_EQ(N(LandmarkCellText(fb, 3, col)), fbCells[col]) << col;
  Landmark sp;
  sp.type = L"SP";
  sp.dist = 40;
  sp.leg = 1;
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_POS)), "40.000");
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_ANGLE)), "");
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_FB_INT)), "");
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_REQ)), "Y");
  sp.type = L"AVB"; // an angle, but no fan-bar value
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_POS)), "");
  EXPECT_EQ(N(LandmarkCellText(sp, 0, LAND_FB_INT)), "");
}

TEST(ParamCells, WhatTypedTextDoes) {
  Landmark l;
  l.leg = 1;
  struct Case {
    int col;
    wchar_t const *typed;
    CellEntry entry;
  };
  Case const cases[] = {{LAND_NAME, L"tsp-01 h", CELL_CHANGED}, {LAND_TYPE, L"fb", CELL_CHANGED},
                        {LAND_LEG, L"x", CELL_BAD_LEG},          {LAND_LEG, L"c", CELL_CHANGED},
                        {LAND_POS, L"abc", CELL_UNCHANGED},       {LAND_POS, L"12.25", CELL_CHANGED},
                        {LAND_ANGLE, L"30.5\xb0", CELL_CHANGED},  {LAND_FB_INT, L"-0.25", CELL_CHANGED},
                        {LAND_FIRST, L"7", CELL_CHANGED},         {LAND_LAST, L"99999", CELL_CHANGED},
                        {LAND_REQ, L"n", CELL_CHANGED},           {LAND_NUMBER, L"5", CELL_UNCHANGED}};
  // The cases run in order on one landmark, and the checks below see what is left at the end. The
  // refused "x" keeps leg 1 until "c" makes it 0.
  for (Case const &c : cases) EXPECT_EQ(SetLandmarkCell(l, c.col, JString(c.typed)), c.entry) << c.col;
  EXPECT_EQ(N(l.name), "TSP_01H");
  EXPECT_EQ(N(l.type), "FB");
  EXPECT_EQ(l.leg, 0);
  EXPECT_FLOAT_EQ(l.dist, 12.25f);
  EXPECT_FLOAT_EQ(l.angle, 30.5f);
  EXPECT_FLOAT_EQ(l.offset, -0.25f);
  EXPECT_EQ(l.first_row, 7);
  EXPECT_EQ(l.last_row, 32767); // kept within its 16 bits
  EXPECT_FALSE(l.required);
  SetLandmarkCell(l, LAND_REQ, JString(L"yes"));
  EXPECT_TRUE(l.required);
}

TEST(ParamCells, GroupAndTubeRows) {
  TubeGroup g;
  g.sec = 2;
  g.angle = 45;
  g.offset = JPoint<float>(1.5f, -2.25f);
  g.xorient = -1;
  g.num_mode = 2;
  // Unlike the landmark's number, group index 3 shows as "3". The leading spaces belong to the
  // expected text.
  char const *const groupCells[12] = {"3", "2", " 45.0\xb0", "( 1.500,-2.250)", "-1", " 1", " 1.000",
                                      " 90.0\xb0", " 45.0\xb0", "  0.750", "  0.800", " 2"};
  for (int col = 0; col < 12; ++col) EXPECT_EQ(N(GroupCellText(g, 3, col)), groupCells[col]) << col;
  Tube t(12, 34, 1);
  t.st_len = 300;
  t.ubend_len = 3.14159f;
  t.center = JPoint<float>(-1, 2.5f);
  t.grid_row = 11;
  t.grid_col = 33;
  t.group = 4;
  t.landmark_set = 6;
  // Tube index 9 shows as 10, while group 4 and landmark set 6 appear unshifted. 3.14159 is
  // rounded to 3.142.
  char const *const tubeCells[12] = {"   10", "  1", " 12", " 34", " 300.000", "   3.142",
                                     "  -1.000", "   2.500", " 11", " 33", "  4", "  6"};
  for (int col = 0; col < 12; ++col) EXPECT_EQ(N(TubeCellText(t, 9, col)), tubeCells[col]) << col;
}

} // namespace
