// What the configuration dialog's driver table does to a slot when a cell is
// pressed, without a window: the direction is the toolkit's (STEP_UP from a
// left press, STEP_DOWN from a right press, STEP_TO_MIN from a middle press)
// and the modifiers stretch a step as in every range button.
#pragma once
#include <veld100/veld100config.h>

// The frequency by its unit (coarse) or a thousandth of it (fine), within 0
// to 20 MHz without wrapping; true when it changed.
bool StepSlotFrequency(Veld100Drive &drive, bool fine, int direction, int modifiers);

enum UnitChange { UNIT_UNCHANGED, UNIT_CHANGED, UNIT_OUT_OF_RANGE };
// The next larger unit (STEP_UP), the next smaller (STEP_DOWN) or kHz
// (STEP_TO_MIN), nothing at either end; the number shown stays, so the
// frequency scales with the unit. A frequency it would take above 20 MHz
// refuses the change and gives that frequency in `refused`.
UnitChange ChangeSlotUnit(Veld100Drive &drive, int direction, double *refused = nullptr);

// 0 to 65535 with wrapping: by 1 below 10001, by 100 from there.
bool StepSlotDelay(int32_t &delay, int direction, int modifiers);
// 0 to 65535 by 1 with wrapping: the delay column's title, for slot 1's delay.
bool StepAllDelays(int32_t &delay, int direction, int modifiers);
// 0 to 1 by 0.001 with wrapping.
bool StepSlotGain(double &gain, int direction, int modifiers);
// A coil's mode, 0 to 3 with wrapping.
bool StepCoilMode(int32_t &mode, int direction, int modifiers);
