/*
 * Carries out the dialog's edits on a Veld200Config in place: undo snapshots, view size, probe
 * wiring and Continuous Mode, and it also writes a memory image out as a hex listing. The undo
 * list holds whole configurations and gives back the newest one recorded, so record() has to run
 * before the edit it protects. Changing the number of slots or slices shown also switches off
 * coils that fall outside the view. HideContinuousCoils and RestoreContinuousCoils work as a pair
 * through the caller's backup.
 */
#include "listingfile.h"
#include <veld200/dialogsteps.h>
#include <tavik/jfile.h>

namespace {

// Tester coils 6, 7 and 8 of the I-probe, slots 1 to 8.
int const I_PROBE_SLOTS = 8;
int const I_PROBE_FIRST_COIL = 5;
uint16_t const I_PROBE_WIRING[3][I_PROBE_SLOTS] = {
    {1, 5, 2, 6, 3, 7, 4, 8},
    {9, 13, 10, 14, 11, 15, 12, 16},
    {17, 21, 18, 22, 19, 23, 20, 24},
};

int const DUMP_LINE_BYTES = 16;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

} // namespace

// The undo list

void Veld200UndoList::record(Veld200Config const &cfg, bool viewChange, JString const &description) {
  Veld200Undo step;
  step.config = cfg;
  step.description = description;
  step.view_change = viewChange;
  steps.push_back(step);
}

bool Veld200UndoList::undo(Veld200Config &cfg, bool *viewChange) {
  // With nothing recorded, cfg and viewChange keep their old values.
  if (steps.empty()) return false;
  cfg = steps.back().config;
  // Both fields are read before pop_back(), which destroys the step they live in.
  if (viewChange) *viewChange = steps.back().view_change;
  steps.pop_back();
  return true;
}

JString Veld200UndoList::menuText() const {
  JString t;
  if (steps.empty())
    t = L"Undo\tCtrl+Z";
  else
    t.set("Undo %S\tCtrl+Z", &steps.back().description);
  return t;
}

// The view

void ClearSlicesOutsideView(Veld200Config &cfg) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i)
    for (int j = 0; j < NUM_VELD_SLICE; ++j) {
      // The view counts from the first slot and slice: with 2 slots and 3 slices shown, only
      // slots[0..1].slices[0..2] keep their coils.
      if (i < cfg.view.slots_shown && j < cfg.view.slices_shown) continue;
      for (bool &on : cfg.slots[i].slices[j].coil_on) on = false;
    }
}

void SetSlotsShown(Veld200Config &cfg, int slots) {
  cfg.view.slots_shown = Clamp(slots, 1, NUM_VELD_SLOT);
  ClearSlicesOutsideView(cfg);
}

void SetSlicesShown(Veld200Config &cfg, int slices) {
  cfg.view.slices_shown = Clamp(slices, 1, NUM_VELD_SLICE);
  ClearSlicesOutsideView(cfg);
}

void ShowAllView(Veld200ViewOptions &view) {
  view.show_phase = view.show_modulation = view.show_rft_gains = true;
  view.slots_shown = NUM_VELD_SLOT;
  view.slices_shown = NUM_VELD_SLICE;
}

void LeaveArrayProbe(Veld200Config &cfg) {
  cfg.array_on = cfg.xprobe_clock_on = false;
  cfg.resetProbeCoils();
}

void ApplyIProbePreset(Veld200Config &cfg) {
  // Row c feeds coil index 5 + c: c = 1, i = 2 gives slots[2].probe_coil[6] = 10.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < I_PROBE_SLOTS; ++i) cfg.slots[i].probe_coil[I_PROBE_FIRST_COIL + c] = I_PROBE_WIRING[c][i];
}

// Continuous Mode

void HideContinuousCoils(Veld200Config &cfg, Veld200Config &backup) {
  // Starts at 1, so the first slot keeps its coils. Hiding twice without a restore between would
  // overwrite the backup with all false.
  for (int i = 1; i < NUM_VELD_SLOT; ++i)
    for (int j = 0; j < NUM_VELD_SLICE; ++j)
      for (int k = 0; k < NUM_VELD_COIL; ++k) {
        backup.slots[i].slices[j].coil_on[k] = cfg.slots[i].slices[j].coil_on[k];
        cfg.slots[i].slices[j].coil_on[k] = false;
      }
}

void RestoreContinuousCoils(Veld200Config &cfg, Veld200Config const &backup) {
  for (int i = 1; i < NUM_VELD_SLOT; ++i)
    for (int j = 0; j < NUM_VELD_SLICE; ++j)
      for (int k = 0; k < NUM_VELD_COIL; ++k)
        cfg.slots[i].slices[j].coil_on[k] = backup.slots[i].slices[j].coil_on[k];
}

// View Memory

void WriteVirtexMemoryDump(JFile &f, VirtexMemory const &swapped, JDateTime const &now) {
  f.print("VELD-200 FPGA Memory\n");
  f.print("%t\n\n", &now);
  uint8_t const *bytes = static_cast<uint8_t const *>(swapped.bytes());
  // Counts whole 16-byte lines only.
  for (int line = 0; line < static_cast<int>(sizeof(VirtexMemory)) / DUMP_LINE_BYTES; ++line) {
    uint8_t const *b = bytes + line * DUMP_LINE_BYTES;
    f.print("%08X ", line * DUMP_LINE_BYTES);
    for (int i = 0; i < DUMP_LINE_BYTES; ++i) f.print("%02X ", b[i]);
    char shown[DUMP_LINE_BYTES + 1];
    // Bytes outside printable ASCII become dots, which keeps control codes and zeros from breaking
    // the line.
    for (int i = 0; i < DUMP_LINE_BYTES; ++i) shown[i] = b[i] >= 0x20 && b[i] < 0x7F ? static_cast<char>(b[i]) : '.';
    shown[DUMP_LINE_BYTES] = 0;
    f.print("%s\n", shown);
  }
}

bool PrintVirtexMemoryDump(VirtexMemory const &image, JString const &path, JString *written, JDateTime const &now) {
  // The bytes are swapped in a copy because the caller's image is const and must keep its order.
  VirtexMemory swapped = image;
  swapped.swapBytes();
  return WriteListing(path, ERRCODE(16, 1007), [&](JFile &f) { WriteVirtexMemoryDump(f, swapped, now); }, written);
}
