// The emulator's table of the four probes' tubes, as plain rules on the
// tube-information payload: what a cell shows and what presses on cells and
// column titles do. The window only draws what these give.
#pragma once
#include <remotekit/controlpacket.h>

namespace control {

enum TubeColumn { COL_PROBE, COL_EN, COL_CAL, COL_SEC, COL_ROW, COL_COL, COL_COMMENT, NUM_COL };
int const NUM_PROBE = ControlTubeInfoPacket::NUM_PROBE;
// The values a number cell steps between.
int const MIN_CELL_VALUE = 0;
int const MAX_CELL_VALUE = 999;
int const COMMENT_SIZE = sizeof(ControlTubeInfo::comment);

struct ColumnLayout {
  wchar_t const *title;
  int width;
};
extern ColumnLayout const COLUMNS[NUM_COL];

// The text of a cell ("%3d" numbers, the comment; none for the EN column).
JString CellText(ControlTubeInfoPacket const &t, int row, int col);
// A mouse press (the toolkit's kind bits and modifiers) on a cell; true when the table changed.
bool PressCell(ControlTubeInfoPacket &t, int row, int col, int mouseKind, int modifiers);
// A mouse press on a column title; true when the table changed.
bool PressTitle(ControlTubeInfoPacket &t, int col, int mouseKind);
// A comment typed into a cell: at most 15 characters kept.
void SetComment(ControlTubeInfoPacket &t, int row, JString const &text);

// A narrow text field: the first maxChars characters (their low bytes), the rest of the field zero.
void PutText(char *field, int fieldSize, int maxChars, JString const &text);

} // namespace control
