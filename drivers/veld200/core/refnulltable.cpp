/*
 * Resets a table of per-slot records and fills it from the configuration with coil masks, gain
 * stages and the drive settings of used slices. Filling leaves unused slices untouched, so clear()
 * has to run first or they keep older data.
 */
#include <veld200/refnulltable.h>

void RefNullTable::clear() {
  for (RefNullRecord &rec : slots) {
    rec = RefNullRecord();
    for (RefNullSlice &s : rec.slices) {
      // Marks the slice as having no driver until a used one overwrites it.
      s.driver = -1;
      s.unity_a = 1.0f;
      s.unity_b = 1.0f;
    }
  }
}

// The mask and gain stages of every slot, and the slices the slot uses.
void Veld200Config::fillRefNullTable(RefNullTable &table) const {
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    Veld200Slot const &slot = slots[i];
    RefNullRecord &rec = table.slots[i];
    rec.mask = 0;
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      rec.gain_index[k] = static_cast<uint8_t>(slot.gain_index[k] & 0xFF);
      // Bit k stands for coil k: ABS coils 0 and 3 give a mask of 9.
      if (coils[k].mode == VELD_COIL_ABS && slot.usesCoil(k)) rec.mask |= 1 << k;
    }
    for (int s = 0; s < NUM_VELD_SLICE; ++s) {
      Veld200Slice const &slice = slot.slices[s];
      if (!slice.isUsed()) continue;
      RefNullSlice &out = rec.slices[s];
      out.freq = static_cast<float>(slice.freq);
      out.driver = slice.driver;
      out.drive_gain = static_cast<float>(slice.drive_gain);
      out.drive_phase = static_cast<float>(slice.drive_phase);
    }
  }
}
