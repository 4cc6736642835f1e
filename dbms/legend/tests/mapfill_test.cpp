// The tube filter of the fills as its truth table, the names of its choices,
// and the registry of entry types: order of registration, no type twice,
// lookup by exact name.
#include "testfill.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>

// Kind 0 takes a tube with or without a symbol, kind 1 needs a symbol and kind 2 needs none. Area
// 1 also asks for a selected tube, while area 0 ignores the selection. So a selected tube with
// symbol A passes area 1 with kind 1 but not with kind 2.
TEST(TubeFilter, TheTruthTableOfAreaAndKind) {
  struct Case {
    bool selected;
    wchar_t symbol;
    unsigned colour;
    int area, kind;
    bool passes;
  } const cases[] = {
      // Area 0: every tube, by kind.
      {false, 0, 0, 0, 0, true},      {true, L'A', 0, 0, 0, true},    {false, L'A', 0, 0, 1, true},
      {false, 0, 0, 0, 1, false},     {false, 0, 0, 0, 2, true},      {false, L'A', 0, 0, 2, false},
      {true, 0, 0, 0, 2, true},       {false, 0, 0xFF, 0, 2, true},   // a colour without a symbol is open
      // Area 1: only selected tubes.
      {false, 0, 0, 1, 0, false},     {false, L'A', 0, 1, 1, false},  {false, 0, 0, 1, 2, false},
      {true, 0, 0, 1, 0, true},       {true, 0, 0, 1, 1, false},      {true, 0, 0, 1, 2, true},
      {true, L'A', 0, 1, 1, true},    {true, L'A', 0, 1, 2, false},
      // Other areas and kinds: never.
      {true, L'A', 0, 2, 0, false},   {true, 0, 0, -1, 0, false},     {true, L'A', 0, 0, 3, false},
      {true, 0, 0, 1, -1, false},     {false, 0, 0, 0, -1, false},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(testing::Message() << "selected " << c.selected << " symbol " << int(c.symbol) << " area "
                                    << c.area << " kind " << c.kind);
    Tube t;
    t.selected = c.selected;
    t.symbol = c.symbol;
    t.sym_color = c.colour;
    EXPECT_EQ(c.passes, MapFill::tubeMatches(t, c.area, c.kind));
  }
}

// One tube is changed between the calls, so an answer remembered from an earlier call would fail
// here.
TEST(TubeFilter, TheAnswerFollowsTheTubeAtEachCall) {
  Tube t;
  EXPECT_FALSE(MapFill::tubeMatches(t, 1, 0));
  t.selected = true;
  EXPECT_TRUE(MapFill::tubeMatches(t, 1, 0));
  t.symbol = L'X';
  EXPECT_FALSE(MapFill::tubeMatches(t, 1, 2));
  t.symbol = 0;
  EXPECT_TRUE(MapFill::tubeMatches(t, 1, 2));
}

TEST(TubeFilter, TheNamesOfTheChoices) {
  EXPECT_EQ("Entire Map", Narrow(RegionName(0)));
  EXPECT_EQ("Selected Tubes", Narrow(RegionName(1)));
  // One past the last choice; the -1 below tests the other end of the range.
  EXPECT_EQ("???", Narrow(RegionName(2)));
  EXPECT_EQ("Symbols And Open", Narrow(TubesName(0)));
  EXPECT_EQ("Symbols Only", Narrow(TubesName(1)));
  EXPECT_EQ("Open Tubes Only", Narrow(TubesName(2)));
  EXPECT_EQ("???", Narrow(TubesName(-1)));
}

TEST(MapFillTypes, TypesStandInTheOrderTheyWereAddedAndAreFoundByExactName) {
  // The registry is shared by the whole process, so positions are counted from what it already
  // holds.
  int before = MapFillType::count();
  class Other : public TestFillType {
  public:
    Other() { name = L"OTHER FILL", keyword = L"OTHER"; }
  } other;
  {
    RegisteredTestFill test;
    MapFillType::add(&other);
    // The fixture object has already added this type; the count below rises by two, not three.
    MapFillType::add(&test.type); // once only
    ASSERT_EQ(before + 2, MapFillType::count());
    EXPECT_EQ("TEST", Narrow(MapFillType::keywordAt(before)));
    EXPECT_EQ("OTHER", Narrow(MapFillType::keywordAt(before + 1)));
    // One position past the end gives a null string instead of failing.
    EXPECT_TRUE(MapFillType::keywordAt(before + 2).isNull());
    MapFill *made = MapFillType::createByName(JString(L"TEST FILL"));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ("TEST FILL", Narrow(made->typeName));
    EXPECT_EQ(1, made->show);
    EXPECT_EQ(L'A', made->symbol);
    EXPECT_EQ(255u, made->colour);
    // createByName hands ownership to the caller.
    delete made;
    EXPECT_EQ(nullptr, MapFillType::createByName(JString(L"test fill")));
  }
  // Leaving the inner scope took the test type out again, so OTHER moves down into its position.
  EXPECT_EQ(before + 1, MapFillType::count());
  EXPECT_EQ("OTHER", Narrow(MapFillType::keywordAt(before)));
  // The registry was given the address of a local object, which must be taken out before the
  // function returns.
  MapFillType::remove(&other);
}
