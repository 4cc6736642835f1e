// The format editor's edits without a window: the stepped cells and their
// ranges, wrapping, C1 dragging C2, the Alt shift of later report rules, the
// colour toggle and the default colours.
#include <dbms/specedits.h>
#include <gtest/gtest.h>
#include <tavik/jevent.h>
#include <string>

namespace {

int const SHIFT = Event::MODIFIER_SHIFT, CONTROL = Event::MODIFIER_CONTROL, ALT = Event::MODIFIER_ALT;
// The direction is a sign that the step is multiplied into; TO_MIN asks for the cell's minimum
// instead of a step.
int const UP = 1, DOWN = -1, TO_MIN = 0;

// Rules of type 0 made from pairs of first and last column.
JArray<ConvField> Rules(std::initializer_list<std::pair<int, int>> columns) {
  JArray<ConvField> rules;
  for (auto const &c : columns) rules.add(ConvField(0, c.first, c.second));
  return rules;
}

std::string Columns(JArray<ConvField> const &rules) {
  std::string s;
  for (int i = 0; i < rules.getCount(); ++i)
    s += (i ? " " : "") + std::to_string(rules[i].firstCol) + "-" + std::to_string(rules[i].lastCol);
  return s;
}

} // namespace

// Shift makes the step 10. A step past the end lands on the other end and the excess is dropped:
// 15 + 10 is 25, past 22, and gives 0, not 2. A value already outside is only brought back to the
// nearer end, with no step added: 40 gives 22 and -3 gives 0.
TEST(SpecEdits, TypeAndPartWrapAtTheirEnds) {
  struct Case {
    int table, column, from, direction, modifiers, to;
  } const cases[] = {
      {SPEC_REPORT_FIELDS, SC_TYPE, 22, UP, 0, 0},       {SPEC_REPORT_FIELDS, SC_TYPE, 0, DOWN, 0, 22},
      {SPEC_REPORT_FIELDS, SC_TYPE, 21, UP, 0, 22},      {SPEC_REPORT_FIELDS, SC_TYPE, 15, UP, SHIFT, 0},
      {SPEC_REPORT_FIELDS, SC_TYPE, 5, UP, SHIFT, 15},   {SPEC_REPORT_FIELDS, SC_TYPE, 9, TO_MIN, 0, 0},
      {SPEC_REPORT_FIELDS, SC_TYPE, 40, UP, 0, 22},      {SPEC_REPORT_FIELDS, SC_TYPE, -3, DOWN, 0, 0},
      {SPEC_FILENAME_FIELDS, SC_TYPE, 2, UP, 0, 0},      {SPEC_FILENAME_FIELDS, SC_PART, 0, DOWN, 0, 2},
      {SPEC_KEYWORD_FIELDS, SC_TYPE, 3, UP, 0, 0},       {SPEC_KEYWORD_FIELDS, SC_PART, 1, UP, 0, 0},
      {SPEC_KEYWORD_FIELDS, SC_PART, 0, UP, CONTROL, 0},
  };
  for (Case const &c : cases) {
    JArray<ConvField> rules = Rules({{0, 0}});
    // Bound to the field under test, so one loop can set and check either the type or the part.
    int &value = c.column == SC_TYPE ? rules[0].type : rules[0].part;
    value = c.from;
    StepRuleCell(rules, c.table, 0, c.column, c.direction, c.modifiers);
    EXPECT_EQ(value, c.to) << "table " << c.table << " column " << c.column << " from " << c.from;
  }
}

TEST(SpecEdits, C1DragsC2AndC2StaysAtOrAfterC1) {
  JArray<ConvField> rules = Rules({{4, 6}});
  for (int i = 0; i < 3; ++i) StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C1, UP, 0);
  EXPECT_EQ(Columns(rules), "7-7");
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C1, UP, SHIFT);
  EXPECT_EQ(Columns(rules), "17-17");
  // C2 is already at its minimum, which is C1. Nothing changes, and the result is false.
  EXPECT_FALSE(StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C2, DOWN, 0));
  EXPECT_EQ(Columns(rules), "17-17");
  // Control makes the step 100: 17 becomes 117. With Shift added the step goes past the end and C2
  // stops at 199.
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C2, UP, CONTROL);
  EXPECT_EQ(Columns(rules), "17-117");
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C2, UP, SHIFT | CONTROL);
  EXPECT_EQ(Columns(rules), "17-199");
  EXPECT_FALSE(StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C2, UP, 0)) << "no wrap";
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C2, TO_MIN, 0);
  EXPECT_EQ(Columns(rules), "17-17") << "the middle button: C2's minimum is C1";
  // 17 - 100 stops at 0. C2 keeps its 17, because C1 only pushes it when moving past it.
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C1, DOWN, CONTROL);
  EXPECT_EQ(Columns(rules), "0-17");
  // Filename rules reach column 260.
  JArray<ConvField> names = Rules({{250, 255}});
  // Column numbers start at 0, so the highest is 259. C1 stops there and takes C2 along from 255.
  StepRuleCell(names, SPEC_FILENAME_FIELDS, 0, SC_C1, UP, SHIFT | CONTROL);
  EXPECT_EQ(Columns(names), "259-259");
  // A value outside the range comes back to the nearer end first.
  JArray<ConvField> wild = Rules({{500, 600}});
  // C1 comes back to 199 without a step. C2 keeps its 600, which is not before C1, until it is
  // stepped itself.
  StepRuleCell(wild, SPEC_REPORT_FIELDS, 0, SC_C1, UP, 0);
  EXPECT_EQ(Columns(wild), "199-600");
  StepRuleCell(wild, SPEC_REPORT_FIELDS, 0, SC_C2, DOWN, 0);
  EXPECT_EQ(Columns(wild), "199-199");
}

TEST(SpecEdits, AltMovesTheLaterReportRulesAlong) {
  JArray<ConvField> rules = Rules({{0, 2}, {4, 6}, {8, 10}});
  EXPECT_TRUE(StepRuleCell(rules, SPEC_REPORT_FIELDS, 1, SC_C1, UP, ALT));
  EXPECT_EQ(Columns(rules), "0-2 5-7 9-11");
  // Shift asks for 10, but C1 can only go from 5 to 0. The 5 it really moved is what the others
  // follow by: 7 becomes 2 and 9-11 becomes 4-6, so the widths and gaps are kept.
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 1, SC_C1, DOWN, ALT | SHIFT);
  EXPECT_EQ(Columns(rules), "0-2 0-2 4-6");
  // C1 moves by 199 and the other columns are cut off at the end one by one, so here the widths
  // are lost.
  StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C1, UP, ALT | SHIFT | CONTROL);
  EXPECT_EQ(Columns(rules), "199-199 199-199 199-199") << "kept within the columns";
  EXPECT_FALSE(StepRuleCell(rules, SPEC_REPORT_FIELDS, 0, SC_C1, UP, ALT));
  // Only report rules move together; other tables and columns step alone.
  JArray<ConvField> names = Rules({{0, 2}, {4, 6}});
  StepRuleCell(names, SPEC_FILENAME_FIELDS, 0, SC_C1, UP, ALT);
  EXPECT_EQ(Columns(names), "1-2 4-6");
  JArray<ConvField> report = Rules({{0, 2}, {4, 6}});
  StepRuleCell(report, SPEC_REPORT_FIELDS, 0, SC_C2, UP, ALT);
  EXPECT_EQ(Columns(report), "0-3 4-6");
}

TEST(SpecEdits, OnlyRuleCellsStep) {
  JArray<ConvField> rules = Rules({{0, 2}});
  CellRange range;
  EXPECT_FALSE(SteppedCellRange(SPEC_REPORT_FIELDS, SC_PART, rules[0], range));
  EXPECT_FALSE(SteppedCellRange(SPEC_REPORT_FIELDS, SC_CLR, rules[0], range));
  EXPECT_FALSE(SteppedCellRange(SPEC_OPER_TYPES, SC_TYPE, rules[0], range));
  EXPECT_FALSE(StepRuleCell(rules, SPEC_KEYWORD_FIELDS, 0, SC_KEYWORD, UP, 0));
  // There is only row 0. A row past the end changes nothing and gives false.
  EXPECT_FALSE(StepRuleCell(rules, SPEC_REPORT_FIELDS, 1, SC_C1, UP, 0)) << "no such row";
  // The range is read only after a true result; the refused cells above say nothing about it.
  ASSERT_TRUE(SteppedCellRange(SPEC_KEYWORD_FIELDS, SC_C2, rules[0], range));
  EXPECT_EQ(range.max, 199);
  EXPECT_FALSE(range.wraps);
}

TEST(SpecEdits, ColoursOfTheReportRules) {
  EXPECT_EQ(ToggledFieldColor(0xF0F0F0), 0xDCDCDCu);
  EXPECT_EQ(ToggledFieldColor(0xDCDCDC), 0xF0F0F0u);
  // Any colour other than the two greys goes to the lighter one, so a second toggle then gives the
  // darker.
  EXPECT_EQ(ToggledFieldColor(0x00FF00), 0xF0F0F0u);
  JArray<ConvField> rules = Rules({{0, 2}, {4, 6}, {7, 9}, {8, 12}, {20, 22}});
  // White is neither of the defaults, so a rule the call skipped would show.
  for (int i = 0; i < rules.getCount(); ++i) rules[i].color = 0xFFFFFF;
  SetDefaultFieldColors(rules);
  // The rule at 7 follows 4-6 directly and the one at 8 overlaps 7-9: both get the darker grey.
  // The rules at 4 and 20 have a gap before them and get the lighter one, as the first does.
  unsigned long const expected[] = {0xF0F0F0, 0xF0F0F0, 0xDCDCDC, 0xDCDCDC, 0xF0F0F0};
  for (int i = 0; i < rules.getCount(); ++i) EXPECT_EQ(rules[i].color, expected[i]) << i;
}
