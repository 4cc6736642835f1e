// Test configurations, built slice by slice.
#pragma once
#include <veld200/veld200config.h>
#include <initializer_list>

// Slice j of slot i at freq on the driver with the given coils (from 0) on;
// unit is only how the frequency is shown.
inline Veld200Slice &UseSlice(Veld200Config &c, int slot, int slice, double freq, int driver,
                              std::initializer_list<int> coils, int unit = 1000) {
  Veld200Slice &s = c.slots[slot].slices[slice];
  s.freq = freq;
  s.driver = driver;
  s.freq_unit = unit;
  for (int k : coils) s.coil_on[k] = true;
  return s;
}
