// The text export of a configuration: its settings, then tables of the coils,
// slots and slices in use, for people to read in Notepad.
#include "listingfile.h"
#include <veld200/veld200config.h>
#include <tavik/jdesktop.h>

namespace {

wchar_t const DEGREE_SIGN = 0x00B0;

// Shared by all configurations, and never null because setEditorStart swaps a null for Notepad.
// openInEditor relies on that and calls it untested.
Veld200Config::EditorStart StartEditor = &StartNotePad;

// The label is padded to 23 columns so the equals signs line up. The overload follows the type of
// the value: whole numbers come here, doubles go to the next one.
void Value(JFile &f, char const *label, int value) { f.print("%-23s = %d\n", label, value); }

void Value(JFile &f, char const *label, double value) { f.print("%-23s = %f\n", label, value); }

void Flag(JFile &f, char const *label, bool on) { Value(f, label, on ? 1 : 0); }

void Settings(JFile &f, Veld200Config const &c) {
  // Printed as last counted; nothing here counts the channels again.
  Value(f, "num_chan", c.num_chan);
  Value(f, "sample_rate", c.sample_rate);
  Value(f, "mod_freq", c.mod_freq);
  Value(f, "phase_bit", c.phase_bit);
  Value(f, "radius_pcnt", c.radius_pcnt);
  f.print("\n# Options\n");
  Flag(f, "continuous_mode", c.continuous_mode);
  Flag(f, "bit32_mode", c.bit32_mode);
  Flag(f, "external_trigger", c.external_trigger);
  Flag(f, "dynamic_gain", c.dynamic_gain);
  Flag(f, "inc_caps", c.inc_caps);
  Flag(f, "auto_stop", c.auto_stop);
  Flag(f, "no_pwdn", c.no_pwdn);
  Flag(f, "high_volts", c.high_volts);
  Flag(f, "synch_on", c.synch_on);
  Flag(f, "array_on", c.array_on);
  Flag(f, "xprobe_clock_on", c.xprobe_clock_on);
  Flag(f, "internal_ref", c.internal_ref);
  f.print("\n# Aux Chans\n");
  Flag(f, "use_rms_chans", c.use_rms_chans);
  Flag(f, "use_gain_chans", c.use_gain_chans);
  Flag(f, "use_encoder_chans", c.use_encoder_chans);
  Flag(f, "use_index_chan", c.use_index_chan);
  Flag(f, "use_flags_chan", c.use_flags_chan);
  Flag(f, "use_status_chans", c.use_status_chans);
  Flag(f, "use_time_chan", c.use_time_chan);
  f.print("\n# Air\n");
  Value(f, "air_chan", c.air_chan);
  Value(f, "air_volts.x", c.air_volts.x);
  Value(f, "air_volts.y", c.air_volts.y);
  Value(f, "air_thresh", c.air_thresh);
  f.print("\n");
}

void CoilTable(JFile &f, Veld200Config const &c) {
  PrintBar(f, 40);
  f.print("# %4s %4s %12s\n", "COIL", "MODE", "NAME");
  PrintBar(f, 40);
  for (int k = 0; k < NUM_VELD_COIL; ++k) {
    // A coil is listed when a used slot samples it, so a coil with a mode and a name but no use is
    // left out.
    if (!c.isCoilUsed(k)) continue;
    f.print("%6d %4d %12S\n", k + 1, c.coils[k].mode, &c.coils[k].name);
  }
  f.print("\n");
}

// The headings and rows are aligned by hand, so a width changed in one must be changed in the
// other.
void SlotTable(JFile &f, Veld200Config const &c) {
  PrintBar(f, 73);
  f.print("# %4s %6s %6s %6s | %3s %3s %3s %3s %3s %3s %3s %3s | %2s %2s %2s %2s\n", "SLOT", "DELAY", "WAVES", "TIME",
          "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "E1", "E2", "E3", "E4");
  PrintBar(f, 73);
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    Veld200Slot const &s = c.slots[i];
    if (!s.isUsed()) continue;
    // Six columns match the heading's "# " and its four-wide title.
    f.print("%6d %6d %6d %6d | ", i + 1, s.delay, s.waves, s.time_used);
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      // Both branches print four characters, which keeps the columns straight when a coil is
      // unused.
      if (s.usesCoil(k))
        f.print("%3d ", GainStageDb(s.gain_index[k]));
      else
        f.print("  - ");
    }
    f.print("| ");
    // The bare flag is enough here: unused slots were skipped above, so it agrees with
    // usesEncoder.
    for (bool on : s.encoder_on) f.print("%2s ", on ? "X" : "-");
    f.print("\n");
  }
  f.print("\n");
}

// The frequency in its unit of display; a unit the dialog never sets shows Hz.
void Frequency(JFile &f, Veld200Slice const &s) {
  // The frequency is held in Hz and the unit changes the display alone: 250000 with unit 1000
  // prints as 250.000 KHz. The Hz text has an extra space to be as wide as the others.
  switch (s.freq_unit) {
  case 1000: f.print("%7.3f KHz ", s.freq / 1000.0); break;
  case 1000000: f.print("%7.3f MHz ", s.freq / 1000000.0); break;
  default: f.print("%7.3f Hz  ", s.freq); break;
  }
}

// One row for each used slice, with slot, slice and driver numbered from 1 although their indexes
// start at 0.
void SliceTable(JFile &f, Veld200Config const &c) {
  PrintBar(f, 70);
  f.print("# %4s %5s %3s %7s     %8s %8s | %2s %2s %2s %2s %2s %2s %2s %2s\n", "SLOT", "SLICE", "DRV", "FREQ", "PHASE",
          "GAIN", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8");
  PrintBar(f, 70);
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    Veld200Slot const &slot = c.slots[i];
    if (!slot.isUsed()) continue;
    for (int j = 0; j < NUM_VELD_SLICE; ++j) {
      Veld200Slice const &s = slot.slices[j];
      if (!s.isUsed()) continue;
      f.print("  %4d %5d %3d ", i + 1, j + 1, s.driver + 1);
      Frequency(f, s);
      // The gain is kept as a fraction, so 0.75 prints as 75.000%.
      f.print("%7.3f%C %7.3f%% | ", s.drive_phase, DEGREE_SIGN, s.drive_gain * 100.0);
      for (bool on : s.coil_on) f.print(on ? " X " : " - ");
      f.print("\n");
    }
    // Sets the rows of one slot apart from those of the next.
    f.print("\n");
  }
}

} // namespace

void Veld200Config::setEditorStart(EditorStart start) { StartEditor = start ? start : &StartNotePad; }

bool Veld200Config::openInEditor(JString const &file) { return StartEditor(file, true); }

// The time comes from the caller and is not read here, so the same configuration and time give the
// same text.
void Veld200Config::writeText(JFile &f, JDateTime const &now) const {
  f.print("# VELD-200 Tester Config '%S'\n", &name);
  f.print("# %t\n\n", &now);
  Settings(f, *this);
  CoilTable(f, *this);
  SlotTable(f, *this);
  SliceTable(f, *this);
}

// Writes the listing, then opens it. A listing that cannot be written returns false and starts no
// editor.
bool Veld200Config::printText(JString const &path, JDateTime const &now) {
  JString written;
  if (!WriteListing(path, ERRCODE(16, 1023), [&](JFile &f) { writeText(f, now); }, &written)) return false;
  // Opens the path WriteListing handed back, not the one asked for. Whether the editor starts does
  // not affect the result, since the listing is already stored.
  openInEditor(written);
  return true;
}
