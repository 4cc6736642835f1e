/*
 * Holds the edit rules of the configuration apart from the dialog: each step function changes a
 * value within its limits and reports whether it moved.
 */
#include <kalt18/kalt18steps.h>
#include <tavik/jrangebtn.h>

bool StepKalt18Rate(Kalt18Config &c, int direction, int modifiers) {
  int top = c.a_model ? KALT18_A_MAX_RATE : KALT18_MAX_RATE;
  return StepValueBy(c.sample_rate, KALT18_MIN_RATE, top, 1, direction, modifiers, true);
}

void ClampKalt18Rate(Kalt18Config &c) {
  int top = c.a_model ? KALT18_A_MAX_RATE : KALT18_MAX_RATE;
  if (c.sample_rate < KALT18_MIN_RATE) c.sample_rate = KALT18_MIN_RATE;
  if (c.sample_rate > top) c.sample_rate = top;
}

bool StepKalt18Freq(int16_t &khz, int direction, int modifiers) {
  // The step size comes from the value before the step, so 100 counts as a step of 10 in both
  // directions.
  int16_t step = khz < 100 ? 1 : 10;
  if (!StepValueBy(khz, static_cast<int16_t>(KALT18_MIN_KHZ), static_cast<int16_t>(KALT18_MAX_KHZ), step,
                   direction, modifiers, true))
    return false;
  // The frequency table has only multiples of 10 from 100 up, so a value between them is rounded
  // down: 104 becomes 100.
  if (khz > 99) khz = static_cast<int16_t>(khz - khz % 10);
  return true;
}

int ToggleKalt18Driver(Kalt18Config &c, int k, int driver) {
  if (k < 0 || k >= NUM_KALT18_FREQ || driver < 0 || driver >= NUM_KALT18_DRIVER) return -1;
  uint8_t bit = static_cast<uint8_t>(1u << driver);
  uint8_t &mask = c.freqs[k].mask;
  if (mask & bit) {
    mask = static_cast<uint8_t>(mask & ~bit);
    return -1;
  }
  // Drivers pair up as 0-1, 2-3, 4-5 and 6-7, and one frequency uses at most one of a pair. With
  // mask 0x08, switching on driver 2 gives 0x04 and returns 3, the driver switched off.
  int partner = driver ^ 1;
  bool partnerWasOn = (mask >> partner) & 1;
  mask = static_cast<uint8_t>((mask | bit) & ~(1u << partner));
  return partnerWasOn ? partner : -1;
}

int Kalt18DriversInUse(Kalt18Config const &c, int out[NUM_KALT18_DRIVER]) {
  uint8_t all = 0;
  for (Kalt18Freq const &f : c.freqs) all |= f.mask;
  int n = 0;
  for (int i = 0; i < NUM_KALT18_DRIVER; ++i)
    if ((all >> i) & 1) out[n++] = i;
  return n;
}

bool StepKalt18Mode(int16_t &v, int direction, int modifiers) {
  return StepValueBy(v, int16_t(0), int16_t(2), int16_t(1), direction, modifiers, true);
}

bool StepKalt18Type(int16_t &v, int direction, int modifiers) {
  return StepValueBy(v, int16_t(0), int16_t(3), int16_t(1), direction, modifiers, true);
}

bool StepKalt18Vc(int16_t &v, int direction, int modifiers) {
  return StepValueBy(v, int16_t(0), int16_t(7), int16_t(1), direction, modifiers, true);
}
