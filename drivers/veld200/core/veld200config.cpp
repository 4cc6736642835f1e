/*
 * Gives the configuration records their defaults and answers what is in use. Use is worked out
 * from the settings and not stored: a slice counts when it has a frequency and at least one coil,
 * and a slot counts when one of its slices does. Channel counts and numbers build on these tests.
 * The check results are kept beside the settings and reset to passing here; validate() turns them
 * into a message. It also reads num_chan as it stands, so countChannels() has to run after an edit
 * and before it.
 */
#include <veld200/veld200config.h>
#include <tavik/jexception.h>
#include <tavik/jwindow.h>

// Records

void Veld200Coil::clear() {
  mode = VELD_COIL_OFF;
  cap_bank = 0;
  cap_bits = 0;
  name.clear();
}

void Veld200Slice::clear() {
  // Frequency 0 marks a slice as unused, whatever its coil flags say.
  freq = 0.0;
  freq_unit = 1000;
  driver = 0;
  drive_gain = 0.75;
  drive_phase = 0.0;
  comp_gain = 0.0;
  comp_phase = 0.0;
  for (bool &on : coil_on) on = false;
  freq_ok = true;
}

bool Veld200Slice::isUsed() const { return freq != 0.0 && countCoils() > 0; }

// The range test on k comes before the array access, so an out-of-range coil gives false.
bool Veld200Slice::usesCoil(int k) const { return freq != 0.0 && k >= 0 && k < NUM_VELD_COIL && coil_on[k]; }

int Veld200Slice::countCoils() const {
  int n = 0;
  for (bool on : coil_on) n += on ? 1 : 0;
  return n;
}

void Veld200Slot::clear() {
  time_used = 0;
  delay = 50;
  waves = 1;
  for (uint16_t &g : gain_index) g = 0;
  resetProbeCoils();
  for (bool &on : encoder_on) on = false;
  for (Veld200Slice &s : slices) s.clear();
  resetChecks();
}

// Touches the check results alone; the settings of the slot and its slices stay.
void Veld200Slot::resetChecks() {
  time_ok = delay_ok = waves_ok = true;
  for (bool &ok : driver_ok) ok = true;
  min_freq = base_freq = 0.0;
  base_divisor = 0;
  for (Veld200Slice &s : slices) s.freq_ok = true;
}

void Veld200Slot::resetProbeCoils() {
  // Probe coils count from 1, so the default maps tester coil index 0 to probe coil 1, index 1 to
  // 2, and so on.
  for (int k = 0; k < NUM_VELD_COIL; ++k) probe_coil[k] = static_cast<uint16_t>(k + 1);
}

bool Veld200Slot::isUsed() const {
  for (Veld200Slice const &s : slices)
    if (s.isUsed()) return true;
  return false;
}

bool Veld200Slot::usesCoil(int k) const {
  for (Veld200Slice const &s : slices)
    if (s.usesCoil(k)) return true;
  return false;
}

// An encoder switched on in a slot without a used slice does not count.
bool Veld200Slot::usesEncoder(int k) const { return k >= 0 && k < NUM_VELD_ENCODER && encoder_on[k] && isUsed(); }

// Counts coil and slice pairs, not distinct coils: one coil on in two used slices counts as 2.
// With all set, slices of frequency 0 are included.
int Veld200Slot::countCoils(bool all) const {
  int n = 0;
  for (Veld200Slice const &s : slices)
    if (all || s.isUsed()) n += s.countCoils();
  return n;
}

void Veld200ViewOptions::clear() {
  slices_shown = 1;
  slots_shown = 4;
  show_phase = true;
  show_modulation = true;
  show_compensator = false;
  show_rft_gains = true;
  array_probe = false;
}

// A field added to the options has to be compared here as well, or two differing views would pass
// as equal.
bool Veld200ViewOptions::operator==(Veld200ViewOptions const &o) const {
  return slices_shown == o.slices_shown && slots_shown == o.slots_shown && show_phase == o.show_phase &&
         show_modulation == o.show_modulation && show_compensator == o.show_compensator &&
         show_rft_gains == o.show_rft_gains && array_probe == o.array_probe;
}

namespace {
// A COLORREF keeps red in its low byte and blue in the third.
uint32_t const RED = 0x0000FF; // COLORREF
uint32_t const BLUE = 0xFF0000;
} // namespace

void Veld200Cursors::clear() {
  for (int i = 0; i < 2; ++i) {
    t_on[i] = v_on[i] = false;
    t_pos[i] = v_pos[i] = 0.0;
    t_colour[i] = v_colour[i] = i == 0 ? RED : BLUE;
  }
}

void ScopeSettings::clear() {
  coil = slot = delay = decim = 0;
  num_sample = 4096;
  time_unit = 1;
  time_div = ddu_div = 0;
  // The class name is needed: a plain clear() would call this method again without end.
  Veld200Cursors::clear();
}

void WaveSettings::clear() {
  driver = slot = 0;
  time_unit = 1;
  time_div = ddu_div = 0;
  Veld200Cursors::clear();
}

void SweepSettings::clear() {
  for (bool &on : trace_on) on = false;
  spare_a = 0;
  hz_div = 0;
  ddu_div = 0;
  spare_b = 255;
  inc_index = 0;
  min_index = 0;
  // One above min_index, as StepSweepLabel keeps the maximum above the minimum.
  max_index = 1;
  spare_c = 1;
  for (int i = 0; i < 2; ++i) {
    f_on[i] = v_on[i] = false;
    f_pos[i] = v_pos[i] = 0.0;
    f_colour[i] = v_colour[i] = i == 0 ? RED : BLUE;
  }
}

// The configuration

wchar_t const Veld200Config::FILE_TYPE[] = L"VELD-200 Tester Config";

Veld200Config::Veld200Config() { clear(); }

// Resets the measurement settings; the name, view, scope, wave and sweep members are left as they
// are.
void Veld200Config::clear() {
  num_chan = 0;
  sample_rate = 1000;
  phase_bit = 0;
  radius_pcnt = 0.8;
  continuous_mode = bit32_mode = external_trigger = inc_caps = auto_stop = no_pwdn = high_volts = synch_on =
      array_on = xprobe_clock_on = internal_ref = false;
  dynamic_gain = true;
  use_rms_chans = use_gain_chans = use_encoder_chans = use_index_chan = use_flags_chan = use_status_chans =
      use_time_chan = false;
  air_chan = 0;
  air_volts = JPoint<int>(0, 0);
  air_thresh = 1000;
  mod_freq = 0.0;
  for (int32_t &g : rft_gain) g = 0;
  for (Veld200Coil &c : coils) c.clear();
  for (Veld200Slot &s : slots) s.clear();
  config_unsent = false;
  resetChecks();
}

void Veld200Config::resetChecks() {
  time_ok = rate_ok = true;
  period_us = 0;
  time_used_us = 0;
  for (Veld200Slot &s : slots) s.resetChecks();
}

void Veld200Config::resetProbeCoils() {
  for (Veld200Slot &s : slots) s.resetProbeCoils();
}

bool Veld200Config::isCoilUsed(int k) const {
  for (Veld200Slot const &s : slots)
    if (s.isUsed() && s.usesCoil(k)) return true;
  return false;
}

// Returns the slot's number counted from 1, which is also how many slots must be run through to
// reach it: with indexes 0 and 3 used it gives 4. With no slot used it gives 0.
int Veld200Config::lastUsedSlot() const {
  for (int i = NUM_VELD_SLOT - 1; i >= 0; --i)
    if (slots[i].isUsed()) return i + 1;
  return 0;
}

int Veld200Config::countChannels() {
  num_chan = 0;
  for (Veld200Slot const &s : slots) num_chan += s.countCoils(false);
  return num_chan;
}

// The place of a coil among the data channels, from 0, or -1 if it has none. Auxiliary channels
// are not counted. If slot 0 holds 3 channels and the first slice of slot 1 has coils 0, 2 and 5
// on, coil 5 there is 3 + 0 + 2 = 5.
int Veld200Config::channelNumber(int slot, int slice, int coil) const {
  if (slot < 0 || slot >= NUM_VELD_SLOT || slice < 0 || slice >= NUM_VELD_SLICE || coil < 0 || coil >= NUM_VELD_COIL)
    return -1;
  Veld200Slice const &target = slots[slot].slices[slice];
  if (!target.isUsed() || !target.coil_on[coil]) return -1;
  int n = 0;
  for (int i = 0; i < slot; ++i) n += slots[i].countCoils(false);
  for (int j = 0; j < slice; ++j)
    if (slots[slot].slices[j].isUsed()) n += slots[slot].slices[j].countCoils();
  for (int k = 0; k < coil; ++k) n += target.coil_on[k] ? 1 : 0;
  return n;
}

// Reports the first failure in the order time, rate, channels. Without a window the answer is the
// same but no message is shown.
bool Veld200Config::validate(JWindow *window) const {
  ERRCODE code;
  char const *text = nullptr;
  if (!time_ok) {
    code = ERRCODE(16, 1011);
    text = "Time used is invalid.";
  } else if (!rate_ok) {
    code = ERRCODE(16, 1012);
    text = "Sample rate is too high.";
  } else if (num_chan == 0) {
    code = ERRCODE(16, 1013);
    text = "Must have at least one channel.";
  }
  if (!text) return true;
  if (window) window->err_printf(code, "%s", text);
  return false;
}
