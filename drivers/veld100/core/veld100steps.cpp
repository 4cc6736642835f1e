/*
 * Applies one mouse step to a drive's frequency, unit, delay or gain, or to a coil mode, within
 * fixed limits. The functions change the caller's value in place and keep no state. All but the
 * unit change pass a range and a step size to StepValueBy; the unit change picks from a table and
 * rescales the frequency so that the number shown stays the same. Redrawing and timing checks are
 * left to the caller.
 */
#include <veld100/veld100steps.h>
#include <tavik/jrangebtn.h>
#include <cmath>

namespace {
double const UNITS[] = {0.001, 1, 1000, 1000000};
double const DEFAULT_UNIT = 1000;
int32_t const MAX_DELAY = 65535;
int32_t const FINE_DELAY_LIMIT = 10001;
} // namespace

bool StepSlotFrequency(Veld100Drive &drive, bool fine, int direction, int modifiers) {
  double step = fine ? drive.unit / 1000 : drive.unit;
  if (!(step > 0)) return false;
  double before = drive.freq;
  StepValueBy(drive.freq, 0.0, VELD100_MAX_FREQ, step, direction, modifiers, false);
  return drive.freq != before;
}

UnitChange ChangeSlotUnit(Veld100Drive &drive, int direction, double *refused) {
  double unit = drive.unit;
  double next = unit;
  if (direction == STEP_TO_MIN) {
    next = DEFAULT_UNIT;
  } else if (direction == STEP_UP) {
    for (double u : UNITS)
      if (u > unit) {
        next = u;
        break;
      }
  } else {
    // There is no break here: the table ascends, so the last match is the nearest smaller unit.
    for (double u : UNITS)
      if (u < unit) next = u;
  }
  if (next == unit) return UNIT_UNCHANGED;
  // A unit that is no unit (a damaged file) shows no number to keep: the frequency stays.
  double freq = unit > 0 && std::isfinite(unit) ? next * drive.freq / unit : drive.freq;
  if (freq > VELD100_MAX_FREQ) {
    if (refused) *refused = freq;
    return UNIT_OUT_OF_RANGE;
  }
  // Reached only once the new frequency fits, so a refusal leaves both unit and frequency as they
  // were. Going up from 5 kHz gives 5 MHz.
  drive.unit = next;
  drive.freq = freq;
  return UNIT_CHANGED;
}

bool StepSlotDelay(int32_t &delay, int direction, int modifiers) {
  return StepValueBy(delay, 0, MAX_DELAY, delay < FINE_DELAY_LIMIT ? 1 : 100, direction, modifiers, true);
}

bool StepAllDelays(int32_t &delay, int direction, int modifiers) {
  return StepValueBy(delay, 0, MAX_DELAY, 1, direction, modifiers, true);
}

bool StepSlotGain(double &gain, int direction, int modifiers) {
  return StepValueBy(gain, 0.0, 1.0, 0.001, direction, modifiers, true);
}

bool StepCoilMode(int32_t &mode, int direction, int modifiers) {
  return StepValueBy(mode, 0, 3, 1, direction, modifiers, true);
}
