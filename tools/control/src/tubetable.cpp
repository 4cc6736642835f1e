/*
 * Turns presses and typed text on the probe table into edits of a ControlTubeInfoPacket, and the
 * packet's fields back into cell text. Nothing is kept here between calls: each function works on
 * the packet or field its caller passes in. PressCell and PressTitle answer true when the press
 * was one they act on, false when the packet was left alone.
 */
#include <control/tubetable.h>
#include <tavik/jevent.h>
#include <tavik/jrangebtn.h>
#include <cstring>

namespace control {

ColumnLayout const COLUMNS[NUM_COL] = {{L"PROBE", 5}, {L"EN", 2},  {L"CAL", 3},     {L"SEC", 3},
                                       {L"ROW", 3},   {L"COL", 3}, {L"COMMENT", 16}};

namespace {

int const LEFT_PRESS = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
int const MIDDLE_PRESS = Event::MOUSE_PRESS | Event::MOUSE_MIDDLE;

bool IsNumberColumn(int col) { return col == COL_CAL || col == COL_SEC || col == COL_ROW || col == COL_COL; }

// The packed fields are read and written by value, never through a pointer.
int NumberOf(ControlTubeInfo const &tube, int col) {
  switch (col) {
  case COL_CAL: return tube.cal;
  case COL_SEC: return tube.section;
  case COL_ROW: return tube.row;
  // Any other column lands here too, so callers check IsNumberColumn first.
  default: return tube.column;
  }
}

void SetNumber(ControlTubeInfo &tube, int col, int value) {
  int16_t v = static_cast<int16_t>(value);
  switch (col) {
  case COL_CAL: tube.cal = v; break;
  case COL_SEC: tube.section = v; break;
  case COL_ROW: tube.row = v; break;
  default: tube.column = v; break;
  }
}

bool IsRow(int row) { return row >= 0 && row < NUM_PROBE; }

} // namespace

JString CellText(ControlTubeInfoPacket const &t, int row, int col) {
  JString text;
  if (!IsRow(row)) return text;
  ControlTubeInfo const &tube = t[row];
  // Rows count from 0 and probes from 1, so row 0 reads "  1".
  if (col == COL_PROBE) text.set("%3d", row + 1);
  else if (col == COL_COMMENT) text = ControlFieldText(tube.comment, COMMENT_SIZE);
  else if (IsNumberColumn(col)) text.set("%3d", NumberOf(tube, col));
  return text;
}

bool PressCell(ControlTubeInfoPacket &t, int row, int col, int mouseKind, int modifiers) {
  if (!IsRow(row)) return false;
  if (col == COL_PROBE || col == COL_EN) {
    if (mouseKind != LEFT_PRESS) return false;
    if (col == COL_EN) {
      t[row].enabled = !t[row].enabled;
    } else {
      // Enables the pressed probe and turns the others off: row 2 of four leaves 0, 0, 1, 0.
      for (int p = 0; p < NUM_PROBE; ++p) t[p].enabled = p == row;
    }
    return true;
  }
  if (!IsNumberColumn(col)) return false;
  MouseEvent e;
  e.kind = mouseKind;
  e.modifiers = modifiers;
  int direction = 0;
  if (!StepDirectionOf(e, direction)) return false;
  int value = NumberOf(t[row], col);
  StepValueBy(value, MIN_CELL_VALUE, MAX_CELL_VALUE, 1, direction, modifiers, false);
  SetNumber(t[row], col, value);
  return true;
}

bool PressTitle(ControlTubeInfoPacket &t, int col, int mouseKind) {
  if (col == COL_EN && mouseKind == LEFT_PRESS) {
    // Probe 1 decides for the whole column, so mixed rows all end up the same rather than each
    // being flipped.
    bool on = !t[0].enabled;
    for (ControlTubeInfo &tube : t.tubes) tube.enabled = on;
    return true;
  }
  if (mouseKind != MIDDLE_PRESS) return false;
  for (ControlTubeInfo &tube : t.tubes) {
    switch (col) {
    case COL_EN: tube.enabled = true; break;
    case COL_SEC: tube.section = 0; break;
    case COL_ROW: tube.row = 1; break;
    case COL_COL: tube.column = 1; break;
    case COL_COMMENT: std::memset(tube.comment, 0, sizeof tube.comment); break;
    // PROBE and CAL have no reset; the first pass leaves here before anything is changed.
    default: return false;
    }
  }
  return true;
}

void SetComment(ControlTubeInfoPacket &t, int row, JString const &text) {
  if (IsRow(row)) PutText(t[row].comment, COMMENT_SIZE, COMMENT_SIZE - 1, text);
}

// Clearing the field first leaves zeros behind a shorter text. With a field of 40 and a maxChars
// of 31, a text of 40 characters keeps 31 and is followed by 9 zeros.
void PutText(char *field, int fieldSize, int maxChars, JString const &text) {
  std::memset(field, 0, static_cast<size_t>(fieldSize));
  int n = text.length() < maxChars ? text.length() : maxChars;
  if (n > fieldSize - 1) n = fieldSize - 1;
  // Only the low byte of a character is kept, so 0x141 is stored as 0x41.
  for (int i = 0; i < n; ++i) field[i] = static_cast<char>(text[i] & 0xFF);
}

} // namespace control
