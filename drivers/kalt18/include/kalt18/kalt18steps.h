// What the configuration dialog does to the record when a control or a
// table cell is pressed, without a window: directions and modifiers are the
// toolkit's range-button rules (STEP_UP, STEP_DOWN, STEP_TO_MIN; Shift,
// Control).
#pragma once
#include <kalt18/kalt18config.h>

// The rate by 1 within 40 to 1000 (A model) or 40 to 400, wrapping.
bool StepKalt18Rate(Kalt18Config &c, int direction, int modifiers);
// The rate put within the model's range (after the model changed).
void ClampKalt18Rate(Kalt18Config &c);
// A frequency within 10 to 1000 kHz, by 1 below 100 and by 10 from 100,
// wrapping; a result above 99 is cut to a multiple of 10.
bool StepKalt18Freq(int16_t &khz, int direction, int modifiers);
// Switches driver i (from 0) of frequency k off, or on; switching it on
// switches its partner (drivers 1-2, 3-4, 5-6, 7-8) off. Returns the
// partner that went off, -1 when none did.
int ToggleKalt18Driver(Kalt18Config &c, int k, int driver);
// The drivers some frequency uses, in driver order (from 0).
int Kalt18DriversInUse(Kalt18Config const &c, int out[NUM_KALT18_DRIVER]);
// A driver's mode (0 to 2), type (0 to 3) or V-C (0 to 7), wrapping.
bool StepKalt18Mode(int16_t &v, int direction, int modifiers);
bool StepKalt18Type(int16_t &v, int direction, int modifiers);
bool StepKalt18Vc(int16_t &v, int direction, int modifiers);
