// The arithmetic of map ticks, on a model and without a window: the direction
// in which a line's tick points, placing one tick at a tube, removing it, the
// automatic ticks of a whole model, the ticks of selected tubes, and aligning
// the ends of a group's ticks. The main window's tick commands call these.
//
// A line is a run of tubes with the same row number (row ticks, kind 0) or
// column number (column ticks, kind 1).
#pragma once
#include <component/steamgen.h>
#include <tubeforge/tickoptions.h>

struct TickVector {
  double x, y;
};

enum AddTickResult {
  TICK_ADDED,
  TICK_BAD_LENGTHS, // the maximum length is not 0.1 above the tick length: nothing done
  TICK_NO_ROOM      // every candidate end lies too close to a tube: the old tick is gone, none made
};

// The unit vector of the group's lines' ticks, turned by the group angle: for
// lines laid out by the group editor it points away from the line, beyond its
// lowest-numbered tube. A group index outside the model uses the default group.
TickVector LineDirection(SteamGen const &sg, int group, int kind);

// Replaces the tick of this kind at tube t with a new one that reaches from
// beside the tube out to the first candidate length whose end keeps the
// closest-tube distance.
AddTickResult AddTick(SteamGen &sg, int kind, int t, TickParam const &p);
// Removes the first tick of this kind at tube t's numbers.
void RemoveTick(SteamGen &sg, int kind, int t);

// The automatic ticks of one kind over the whole model (the old ones stay):
// at the first and last line of each block and at numbers that are multiples
// of the increment; the ends aligned per group when asked. Leaves the tubes in
// section, row, column order. Returns how many placings were refused for lengths
// that lie too close together.
int ComputeTicks(SteamGen &sg, TickParam const &p, int kind);
// A tick of this kind at every selected tube, in section, line, other-number
// order; the tubes end in section, row, column order. Returns the refusals as above.
int AddSelectedTicks(SteamGen &sg, TickParam const &p, int kind);
// Removes the tick of this kind at every selected tube.
void ClearSelectedTicks(SteamGen &sg, int kind);
// Moves the ends of the group's ticks of this kind onto one line across the
// direction of its first tick; nothing with fewer than two.
void AlignTicks(SteamGen &sg, int group, int kind);
