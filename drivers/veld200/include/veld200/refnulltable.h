// RefNullTable: the reference-null request and its answer, one record per
// slot, travelling in the PC's byte order. The host fills the slices it uses
// (Veld200Config::fillRefNullTable); the instrument answers with the
// compensator gain and phase of each.
#pragma once
#include <veld200/veld200config.h>
#include <cstdint>

struct RefNullSlice {
  float freq;       // Hz
  int32_t driver;   // -1 for an unused slice
  float drive_gain;
  float drive_phase;
  float unity_a;    // 1.0
  float comp_gain;  // the instrument's result
  float comp_phase; // the instrument's result
  float unity_b;    // 1.0
};

struct RefNullRecord {
  int32_t mask;                        // bit k: coil k+1 enabled in a used slice and in ABS mode
  uint8_t gain_index[NUM_VELD_COIL];   // low byte of each coil's gain index
  RefNullSlice slices[NUM_VELD_SLICE];
};

class RefNullTable {
public:
  RefNullRecord slots[NUM_VELD_SLOT];

  // Every record zero but the driver words (-1) and the unity words (1.0).
  RefNullTable() { clear(); }
  void clear();
  void const *bytes() const { return slots; }
  void *bytes() { return slots; }
};

static_assert(sizeof(RefNullSlice) == 32, "a reference-null slice is 32 bytes");
static_assert(sizeof(RefNullRecord) == 140, "a reference-null record is 140 bytes");
static_assert(sizeof(RefNullTable) == 2240, "the reference-null table is 2240 bytes");
