// The reference configuration of the dialog's tests and screenshots: two
// slots of a bobbin-and-array test with every kind of coil cell, shown four
// slots of two slices with the compensator columns.
#pragma once
#include "slices.h"

inline Veld200Config ReferenceConfig() {
  Veld200Config c;
  c.name = L"tester_configs\\VELD-200\\reference.cfg";
  c.sample_rate = 2000;
  c.use_rms_chans = true;
  c.coils[0].mode = VELD_COIL_DIF;
  c.coils[1].mode = VELD_COIL_DIF;
  c.coils[2].mode = VELD_COIL_ABS;
  c.coils[3].mode = VELD_COIL_ABS;
  c.coils[4].mode = VELD_COIL_TRG;
  c.coils[0].name = L"DIF1";
  c.coils[2].cap_bits = 0x35;
  c.coils[2].cap_bank = 1;
  Veld200Slice &a = UseSlice(c, 0, 0, 100000, 0, {0, 1, 2, 3});
  a.drive_gain = 0.5;
  a.comp_gain = 0.25;
  a.comp_phase = 10;
  UseSlice(c, 0, 1, 25000, 0, {0, 1}).drive_phase = 45;
  Veld200Slice &b = UseSlice(c, 1, 0, 300000, 2, {4, 5});
  b.drive_gain = 0.6;
  c.slots[1].delay = 40;
  c.slots[1].gain_index[4] = 3;
  c.view.slots_shown = 4;
  c.view.slices_shown = 2;
  c.view.show_compensator = true;
  return c;
}
