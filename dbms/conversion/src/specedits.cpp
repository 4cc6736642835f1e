/*
 * Changes rules and their colours in memory, with no knowledge of the dialog that shows them.
 * StepRuleCell asks SteppedCellRange which values a cell may take, steps the value within them,
 * and then repairs the columns that depend on it. Its result says whether the clicked rule really
 * changed, so a caller can skip redrawing and marking. The two colour functions are independent of
 * the stepping.
 */
#include <dbms/specedits.h>
#include <tavik/jrangebtn.h>
#include <algorithm>

namespace {

int const LAST_LINE_COL = 199; // report and comment rules read lines
int const LAST_PATH_COL = 259; // filename rules read path parts

int LastCol(int table) { return table == SPEC_FILENAME_FIELDS ? LAST_PATH_COL : LAST_LINE_COL; }

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Moves a rule by d columns, within the columns a rule can have.
void Shift(ConvField &rule, int d, int last) {
  // firstCol is settled first because it is the lower bound for lastCol, so a rule never ends
  // before it starts. With last 199, moving columns 195 to 198 by 3 gives 198 to 199: the rule
  // shrinks at the edge.
  rule.firstCol = Clamp(rule.firstCol + d, 0, last);
  rule.lastCol = Clamp(rule.lastCol + d, rule.firstCol, last);
}

} // namespace

bool SteppedCellRange(int table, int column, ConvField const &rule, CellRange &range) {
  bool rules = table == SPEC_REPORT_FIELDS || table == SPEC_KEYWORD_FIELDS || table == SPEC_FILENAME_FIELDS;
  if (!rules) return false;
  switch (column) {
  case SC_TYPE:
    range = {0,
             table == SPEC_REPORT_FIELDS     ? NUM_REPORT_FIELD_TYPE - 1
             : table == SPEC_FILENAME_FIELDS ? NUM_FILENAME_FIELD_TYPE - 1
                                             : NUM_KEYWORD_FIELD_TYPE - 1,
             true};
    return true;
  case SC_PART:
    if (table == SPEC_REPORT_FIELDS) return false;
    range = {0, table == SPEC_FILENAME_FIELDS ? NUM_FILENAME_PART - 1 : NUM_KEYWORD_PART - 1, true};
    return true;
  case SC_C1: range = {0, LastCol(table), false}; return true;
  // C2 cannot go below C1. firstCol is itself brought into the range first, so min never exceeds
  // max even for a rule with odd columns.
  case SC_C2: range = {std::min(std::max(rule.firstCol, 0), LastCol(table)), LastCol(table), false}; return true;
  default: return false;
  }
}

bool StepRuleCell(JArray<ConvField> &rules, int table, int row, int column, int direction, int modifiers) {
  if (row < 0 || row >= rules.getCount()) return false;
  ConvField &rule = rules[row];
  CellRange range;
  if (!SteppedCellRange(table, column, rule, range)) return false;
  ConvField before = rule;
  int *value = column == SC_TYPE ? &rule.type : column == SC_PART ? &rule.part : column == SC_C1 ? &rule.firstCol
                                                                                                : &rule.lastCol;
  // A value outside the range goes to the nearer end instead of stepping
  // (also where the range is a single column).
  if (*value < range.min || *value > range.max)
    *value = *value < range.min ? range.min : range.max;
  else if (!StepValueBy(*value, range.min, range.max, 1, direction, modifiers, range.wraps))
    return false;
  if (column == SC_C1) {
    int d = rule.firstCol - before.firstCol;
    // With Alt the rule keeps its width and pushes those below: for columns 4 to 9 followed by 10
    // to 14, a step of 2 gives 6 to 11 and 12 to 16.
    if ((modifiers & Event::MODIFIER_ALT) && table == SPEC_REPORT_FIELDS && d != 0) {
      rule.lastCol = Clamp(rule.lastCol + d, rule.firstCol, LastCol(table));
      for (int i = row + 1; i < rules.getCount(); ++i) Shift(rules[i], d, LastCol(table));
    } else if (rule.lastCol < rule.firstCol) {
      rule.lastCol = rule.firstCol;
    }
  }
  return rule.type != before.type || rule.part != before.part || rule.firstCol != before.firstCol ||
         rule.lastCol != before.lastCol;
}

// Any other colour, such as white, goes to CONV_FIELD_COLOR first.
unsigned long ToggledFieldColor(unsigned long color) {
  return color == CONV_FIELD_COLOR ? CONV_FIELD_COLOR_ALT : CONV_FIELD_COLOR;
}

void SetDefaultFieldColors(JArray<ConvField> &rules) {
  for (int i = 0; i < rules.getCount(); ++i) {
    // Columns 0 to 4 and 5 to 9 touch, since 4 >= 5 - 1; with 6 to 9 there is a gap. The wider
    // type keeps the subtraction from overflowing.
    bool touches = i > 0 && static_cast<long long>(rules[i - 1].lastCol) >= static_cast<long long>(rules[i].firstCol) - 1;
    rules[i].color = touches ? CONV_FIELD_COLOR_ALT : CONV_FIELD_COLOR;
  }
}
