// What the configuration dialog's "Config" and "Options" pages show in their
// table cells and what a press on a cell or a column title does to the
// configuration, without a window: the pages ask these functions for every
// cell's text and colours and hand them every press, then show the outcome
// (a refusal in the message area, or a change followed by a refresh).
//
// Rows of the slot tables are slots from 0; a slice table's rows are the
// slices of its slot. Presses step values by the toolkit's click rule (left
// up, right down, middle to the minimum; Shift x10, Ctrl x100, both x1000).
#pragma once
#include <veld200/veld200config.h>
#include <tavik/jexception.h>
#include <vector>

// Colours of the pages.
COLORREF const VELD_BLACK = RGB(0, 0, 0);
COLORREF const VELD_WHITE = RGB(255, 255, 255);
COLORREF const VELD_GREY = RGB(233, 233, 233); // unused slots, slices and coils
COLORREF const VELD_RED = RGB(255, 0, 0);
COLORREF const VELD_GREEN = RGB(0, 255, 0);
COLORREF const VELD_DARK_GREEN = RGB(0, 128, 0);
COLORREF const VELD_BLUE = RGB(0, 0, 255);
COLORREF const VELD_YELLOW = RGB(255, 255, 0);
COLORREF const VELD_PALE_YELLOW = RGB(255, 255, 228); // compensator columns

// The text of a cell and its colours.
struct CellLook {
  JString text;
  COLORREF foreground = VELD_BLACK;
  COLORREF background = VELD_WHITE;
};

// A press (or a release) of a mouse button on a cell or a column title.
struct CellClick {
  enum Button { LEFT, RIGHT, MIDDLE };
  Button button = LEFT;
  bool release = false;
  int modifiers = 0;     // Event::MODIFIER_SHIFT and Event::MODIFIER_CONTROL
  int charFromRight = 0; // the character under the pointer, from the cell's right end (0: the last)

  // STEP_UP for the left button, STEP_DOWN for the right, STEP_TO_MIN for the middle.
  int direction() const;
  bool isPress(Button b) const { return !release && button == b; }
};

// What a press did.
struct PageOutcome {
  enum Kind { NONE, CHANGED, REFUSED };
  Kind kind = NONE;
  bool error = false;   // a refusal shown as an error line, else as a warning
  ERRCODE code;         // of a refusal
  JString text;         // the refusal, or a line for the message area after a change
  bool refresh = true;  // after a change: the dialog refreshes (else the cell or row is redrawn)
  int wave_slot = -1;   // after a change of a slice: the waveform view's slot and driver
  int wave_driver = -1;

  bool changed() const { return kind == CHANGED; }
  bool refused() const { return kind == REFUSED; }
};

// ------------------------------------------------------------ the slot table

enum SlotTableColumn { SLOT_COL_NUMBER = 0, SLOT_COL_DELAY = 1, SLOT_COL_INTEG = 2, SLOT_COL_TIME = 3,
                       SLOT_COL_ENCODER = 4 /* encoders 1 to 4 in columns 4 to 7 */ };
int const SLOT_TABLE_COLUMNS = SLOT_COL_ENCODER + NUM_VELD_ENCODER;
int const MAX_SLOT_DELAY = 508400; // microseconds
int const MAX_SLOT_WAVES = 10000;

CellLook SlotTableCell(Veld200Config const &cfg, int slot, int col);
PageOutcome SlotTablePress(Veld200Config &cfg, int slot, int col, CellClick const &click);
// A title steps slot 1's value and gives it to all sixteen slots.
PageOutcome SlotTableTitlePress(Veld200Config &cfg, int col, CellClick const &click);

// ------------------------------------------------- the coil input gain table

// Column 0 the slot, columns 1 to 8 the coils.
CellLook GainTableCell(Veld200Config const &cfg, int slot, int col);
PageOutcome GainTablePress(Veld200Config &cfg, int slot, int col, CellClick const &click);
PageOutcome GainTableTitlePress(Veld200Config &cfg, int col, CellClick const &click);

// ------------------------------------------------------------ the coil map

// Column 0 the slot, columns 1 to 8 the tester coils: the probe coil each is wired to.
CellLook CoilMapCell(Veld200Config const &cfg, int slot, int col);
PageOutcome CoilMapPress(Veld200Config &cfg, int slot, int col, CellClick const &click);
PageOutcome CoilMapTitlePress(Veld200Config &cfg, int col, CellClick const &click);

// ------------------------------------------------- the RFT input gain table

// One row; column c is tester coil c + 5.
int const RFT_COLUMNS = 4;
int const RFT_FIRST_COIL = 4;
// The gain of each of the sixteen RFT gain settings.
int RftGainValue(int bits);
CellLook RftGainCell(Veld200Config const &cfg, int col);
PageOutcome RftGainPress(Veld200Config &cfg, int col, CellClick const &click);

// ------------------------------------------------------------ the slice tables

enum SliceColumnKind {
  SLICE_DRV, SLICE_FREQ, SLICE_UNIT, SLICE_PHASE, SLICE_GAIN, SLICE_COMP_PHASE, SLICE_COMP_GAIN,
  SLICE_COIL // coil k is SLICE_COIL + k
};
// The columns the view shows, in order: the phase only with Phase Offset, the
// compensator's two only with Compensator.
std::vector<int> SliceColumns(Veld200ViewOptions const &view);
// The column titles and widths in characters.
JString SliceColumnTitle(int kind);
int SliceColumnWidth(int kind, Veld200ViewOptions const &view);

CellLook SliceCell(Veld200Config const &cfg, int slot, int slice, int kind);
PageOutcome SlicePress(Veld200Config &cfg, int slot, int slice, int kind, CellClick const &click);
// The titles act on every slice within the view (slots below the number of
// slots, slices below the slices per slot). The coil titles act on the
// release of the left button; the release of the right one opens the coil
// menu, which is the page's.
PageOutcome SliceTitlePress(Veld200Config &cfg, int kind, CellClick const &click);

// The coil menu's items: the coil's mode.
void SetCoilMode(Veld200Config &cfg, int coil, int mode);
// The slot menu's items (the dialog records their undo steps first).
void ReplicateSlot(Veld200Config &cfg, int slot);
void ClearSlot(Veld200Config &cfg, int slot);

// ------------------------------------------- the coil table of the Options page

enum CoilTableColumn { COIL_COL_NUMBER, COIL_COL_MODE, COIL_COL_BANK, COIL_COL_CAP, COIL_COL_NAME, COIL_TABLE_COLUMNS };
// The capacitance of a coil's balance bits in pF.
int BalanceCapacitance(int capBits);
CellLook CoilTableCell(Veld200Config const &cfg, int coil, int col);
// These presses change the coil and redraw its row, never refresh the dialog.
PageOutcome CoilTablePress(Veld200Config &cfg, int coil, int col, CellClick const &click);
// A typed name: blanks removed, upper case.
void SetCoilName(Veld200Config &cfg, int coil, JString const &typed);

// ------------------------------------------------------------ the prompts

JString AirChanText(int airChan);     // "OFF" for -1, else the channel from 1
JString PhaseIncText(int phaseBit);   // the degrees of one step
JString RadiusText(double radius);    // percent
