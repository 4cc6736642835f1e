// The edits of the format dialog's tables as plain arithmetic: which cells
// step by mouse presses and within which range, one press on such a cell
// (C1 dragging C2 along, Alt moving the later report rules with it), the
// colour cell's toggle, and the default colours of the report rules.
#pragma once
#include <dbms/reportconvspec.h>

// The format dialog's tables, in tab order after the Options tab.
enum SpecTable {
  SPEC_REPORT_FIELDS = 0,
  SPEC_KEYWORD_FIELDS = 1, // "Comment Fields"
  SPEC_FILENAME_FIELDS = 2,
  SPEC_OPER_TYPES = 3,
  SPEC_FILE_EXTS = 4,
  NUM_SPEC_TABLE = 5
};

// What a column of a table holds.
enum SpecColumn {
  SC_NUMBER,
  SC_TYPE,
  SC_PART,
  SC_KEYWORD,
  SC_C1,
  SC_C2,
  SC_CLR,
  SC_FROM,
  SC_TO,
  SC_DESCRIPTION,
  SC_EXT
};

// The range of a cell that mouse presses step; false for any other cell.
struct CellRange {
  int min, max;
  bool wraps;
};
bool SteppedCellRange(int table, int column, ConvField const &rule, CellRange &range);

// One press on a stepped cell of rule `row` (direction: 1 up, -1 down, 0 to
// the minimum; modifiers: Shift, Control and Alt). A C1 that passes C2 takes
// C2 along; with Alt, a report rule's C1 step moves its C2 and every later
// report rule by the same amount (kept within the columns). True when
// anything changed.
bool StepRuleCell(JArray<ConvField> &rules, int table, int row, int column, int direction, int modifiers);

// The colour cell's left press: 0xF0F0F0 and 0xDCDCDC in turn, any other colour 0xF0F0F0.
unsigned long ToggledFieldColor(unsigned long color);
// Every report rule 0xF0F0F0, except one after the first that touches or
// overlaps its predecessor, which gets 0xDCDCDC.
void SetDefaultFieldColors(JArray<ConvField> &rules);
