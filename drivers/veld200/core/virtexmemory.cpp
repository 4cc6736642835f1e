// The register image computed from a configuration, with the timing checks
// of its slots and drive waveforms, and the sweep image.
#include "wordmath.h"
#include <veld200/virtexmemory.h>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <vector>

using namespace wordmath;

namespace {

double const CLOCK = VIRTEX_CLOCK_FREQ;
// One full turn of a 32-bit phase word. Frequencies are stored as a fraction of the clock and
// phases as a fraction of 360 degrees, both scaled by this.
double const TWO_TO_32 = 4294967296.0;
double const PI = 3.14159265358979323846;
int32_t const MAX_INTEG_COUNT = 2147483647;
// Cycles the processor spends around the slots and around each slot.
int const SAMPLE_OVERHEAD_CYCLES = 50;
// How long before integ_end xclock_start lies: this value for the last used slot, the next one for
// the others.
int const LAST_SLOT_XCLOCK_CYCLES = 3300;
int const SLOT_XCLOCK_CYCLES = 330;
// The distance in cycles from gain_stop to the end of the slot's delay.
int const GAIN_WINDOW_CYCLES = 198;
// Takes the place of GAIN_WINDOW_CYCLES in the delay check for dynamic gain when continuous mode
// is off.
int const DYNAMIC_GAIN_CYCLES = 528;
int const WAVEFORM_POINTS = 2048;

uint32_t Bit(int n) { return 1u << n; }

// v & (v - 1) clears the lowest set bit, so the loop runs once per set bit: 12 becomes 8, then 0,
// and gives 2.
int CountBits(uint32_t v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

// floor(log2(n)), computed as the instrument's tools do.
int Log2(uint32_t n) {
  // Zero is handled apart because its logarithm is minus infinity, which cannot be converted to
  // int. The quotient is a rounded double, so a bit scan put in its place need not agree at exact
  // powers of two.
  return n == 0 ? 0 : static_cast<int>(std::floor(std::log10(static_cast<double>(n)) / std::log10(2.0)));
}

// Splits floor(log2(integ_count)) into two shifts that add up to it, with at most 7 in gain_shift.
// A count of 100000 gives 16, split into 7 and 9; a count of 50 gives 5 and 0. integ_count must be
// set first.
void SetShifts(VirtexSlot &s) {
  int k = Log2(static_cast<uint32_t>(s.integ_count));
  int gain = std::min(k, 7);
  s.gain_shift = static_cast<uint16_t>(gain);
  s.norm_shift = static_cast<uint16_t>(k - gain);
}

// The divisors of n in increasing order (none for n below 1).
std::vector<int> Divisors(int n) {
  std::vector<int> low, high;
  // Only divisors up to the square root are tried; i is 64 bits wide so that i * i cannot overflow
  // for a large n.
  for (int64_t i = 1; i * i <= n; ++i) {
    if (n % i) continue;
    low.push_back(static_cast<int>(i));
    // The partner is left out for a perfect square, where it would repeat the root.
    if (i * i != n) high.push_back(static_cast<int>(n / i));
  }
  // The partners were found in falling order, so they are added in reverse: 12 gives 1, 2, 3 and
  // then 4, 6, 12.
  low.insert(low.end(), high.rbegin(), high.rend());
  return low;
}

// Does nothing unless explain is set, so the checks can set their flags in either case and ask for
// text without a test of their own.
void Explain(Veld200Config &cfg, bool explain, char const *fmt, ...) {
  if (!explain) return;
  JString text;
  va_list args;
  va_start(args, fmt);
  text._vsprint(fmt, args);
  va_end(args);
  cfg.explanation += text;
}

// Visits unused slots as well, so their flags must hold their reset state; compute calls
// resetChecks before any slot is worked out.
void ExplainWaveforms(Veld200Config &cfg) {
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    Veld200Slot const &slot = cfg.slots[i];
    for (int d = 0; d < NUM_VELD_DRIVER; ++d)
      if (!slot.driver_ok[d])
        Explain(cfg, true, "The output gains for driver %d in slot %d saturate at some point in the waveform.\n\n",
                d + 1, i + 1);
    for (int s = 0; s < NUM_VELD_SLICE; ++s)
      if (!slot.slices[s].freq_ok)
        Explain(cfg, true,
                "The frequency of slot %d slice %d is not compatible with the minimum freq=%.3F Hz.\n"
                "It must be an integral multiple of %.3F Hz.\n\n",
                i + 1, s + 1, slot.min_freq, slot.base_freq);
  }
}

} // namespace

// The slot's timing helpers

void Veld200Slot::findBaseFrequency() {
  bool any = false;
  double lowest = 0.0;
  for (Veld200Slice const &s : slices) {
    if (!s.isUsed()) continue;
    if (!any || s.freq < lowest) lowest = s.freq;
    any = true;
  }
  // With no used slice the earlier min_freq, base_divisor and base_freq stay as they were, so
  // callers must test for a used slot themselves.
  if (!any) return;
  min_freq = lowest;
  // The smallest divisor of waves that makes every frequency a whole
  // multiple of min_freq / divisor; waves itself (flags of that trial) when none does.
  int divisor = waves;
  // Divisors come in rising order, so the first that fits is the smallest. With 10 waves at 1000
  // and 1500 Hz, divisor 1 gives 1.5 periods and fails; divisor 2 gives 3, so base_freq is 500 Hz.
  for (int i : Divisors(waves)) {
    bool allOk = true;
    for (Veld200Slice &s : slices) {
      if (!s.isUsed()) continue;
      // The number of this slice's periods within i periods of min_freq; it must be whole, within
      // a small tolerance for rounding.
      double b = (i / min_freq) / (1.0 / s.freq);
      s.freq_ok = std::fabs(std::round(b) - b) < 1e-6;
      // freq_ok is set before this line for every used slice, without stopping at the first
      // misfit, so that the last trial leaves a full set of flags.
      allOk = allOk && s.freq_ok;
    }
    if (allOk) {
      divisor = i;
      break;
    }
  }
  base_divisor = divisor;
  base_freq = min_freq / divisor;
}

// Adds up, for each driver, the slices that drive it and those whose driver is the one before it,
// then looks for a sum beyond full scale. Two gains of 0.6 that peak together reach 1.2 and fail.
// findBaseFrequency must have run, and driver_ok is only cleared here, so it has to be reset
// beforehand.
void Veld200Slot::checkWaveforms() {
  // All fitting frequencies repeat over one period of base_freq, so sampling that single period is
  // enough for them.
  double step = (base_divisor / min_freq) / WAVEFORM_POINTS; // one period of base_freq
  for (int x = 0; x < NUM_VELD_DRIVER; ++x) {
    struct Wave {
      double gain, freq, phase;
    };
    std::vector<Wave> parts;
    for (Veld200Slice const &s : slices) {
      if (!s.isUsed()) continue;
      if (s.driver == x) parts.push_back({s.drive_gain, s.freq, s.drive_phase});
      if (s.driver + 1 == x) parts.push_back({s.comp_gain, s.freq, s.comp_phase});
    }
    for (int n = 0; n < WAVEFORM_POINTS && !parts.empty(); ++n) {
      double w = 0.0;
      for (Wave const &v : parts) w += v.gain * std::sin(2.0 * PI * v.freq * n * step - v.phase * PI / 180.0);
      if (std::fabs(w) > 1.0) {
        driver_ok[x] = false;
        break;
      }
    }
  }
}

// The image

void VirtexMemory::clear() {
  // The slot and core computations OR into masks and count up num_chan and num_demod, so they need
  // an image that starts at zero.
  std::memset(static_cast<void *>(this), 0, sizeof *this);
  core.analog_power = 1;
  core.scope.num_sample = 4096;
}

// The product is taken in double, so no bits are lost: a word of 2^31 is half the clock frequency.
double VirtexMemory::WordToHz(uint32_t word) { return word * CLOCK / TWO_TO_32; }

double VirtexMemory::WordToDegrees(uint32_t word) { return word * 360.0 / TWO_TO_32; }

void VirtexMemory::computeCore(Veld200Config const &cfg) {
  VirtexCore &c = core;
  c.tester_mode = 0;
  // Without a sample rate this is 0, and the time check in computeSlot then fails for any used
  // slot.
  c.delay_count = cfg.sample_rate > 0 ? static_cast<uint32_t>(VIRTEX_CLOCK_FREQ / cfg.sample_rate) : 0;
  struct Switch {
    bool on;
    int bit;
  };
  Switch const options[] = {
      {cfg.continuous_mode, VELD_CONT_MODE_BIT}, {cfg.external_trigger, VELD_EXT_TRG_BIT},
      {cfg.dynamic_gain, VELD_DYNAMIC_GAIN_BIT}, {cfg.internal_ref, VELD_INTERNAL_REF_BIT},
      {cfg.inc_caps, VELD_INC_CAPS_BIT},         {cfg.auto_stop, VELD_AUTO_STOP_BIT},
      {cfg.no_pwdn, VELD_NO_PWDN_BIT},           {cfg.bit32_mode, VELD_32BIT_MODE_BIT},
      {cfg.synch_on, VELD_SYNCH_ON_BIT},         {cfg.array_on, VELD_ARRAY_ON_BIT},
      {cfg.xprobe_clock_on, VELD_XPROBE_ON_BIT},
  };
  for (Switch const &s : options)
    if (s.on) c.option_mask |= Bit(s.bit);
  Switch const channels[] = {
      {cfg.use_rms_chans, VELD_RMS_CHANS_BIT},         {cfg.use_index_chan, VELD_INDEX_CHAN_BIT},
      {cfg.use_gain_chans, VELD_GAIN_CHANS_BIT},       {cfg.use_status_chans, VELD_STATUS_CHANS_BIT},
      {cfg.use_time_chan, VELD_TIME_CHAN_BIT},         {cfg.use_encoder_chans, VELD_ENCODER_CHANS_BIT},
      {cfg.use_flags_chan, VELD_FLAGS_CHAN_BIT},
  };
  for (Switch const &s : channels)
    if (s.on) c.chan_mask |= Bit(s.bit);
  c.mod_word = LowWord(cfg.mod_freq * TWO_TO_32 / CLOCK);
  c.high_volts = cfg.high_volts ? 1 : 0;
  // Each field keeps to its own bits, whatever a damaged file holds.
  for (int k = 0; k < NUM_VELD_COIL; ++k) {
    Veld200Coil const &coil = cfg.coils[k];
    bool nulledInside = cfg.internal_ref && coil.mode == VELD_COIL_ABS;
    // The bank is bit 8 above the eight capacitor bits: bank 1 with bits 0x25 gives 256 + 37 =
    // 293. A coil in absolute mode under the internal reference gets 0.
    c.bal_cap[k] = nulledInside ? 0 : (coil.cap_bank & 1) * 256u + (coil.cap_bits & 0xFF);
  }
  // Only the last four coils have a gain here, four bits each from bit 16 up: index 6 with gain 3
  // adds 3 << 24.
  for (int k = 4; k < NUM_VELD_COIL; ++k) c.rft_gains |= (cfg.rft_gain[k] & 0xFu) << (16 + 4 * (k - 4));
}

// Fills one slot of the image, adds its share to the core's masks and counts, and records the
// checks in cfg. cycles carries the time used so far from slot to slot, so slots must be computed
// in order, after computeCore has set delay_count.
void VirtexMemory::computeSlot(Veld200Config &cfg, int index, bool explain, bool full, int64_t &cycles) {
  Veld200Slot &cs = cfg.slots[index];
  VirtexSlot &s = slots[index];
  int n = index + 1;
  cs.time_used = 0;
  core.slot_mask |= Bit(index);
  int64_t skip = static_cast<int64_t>(cs.delay) * VIRTEX_CYCLES_PER_USEC;
  s.skip_count = Wrap32(skip);

  cs.findBaseFrequency();
  double o = CLOCK / cs.min_freq * cs.waves;
  // Compared as a double before the conversion, as the product can exceed 32 bits. The count is
  // then held at the limit, the check fails and the message names the largest wave count that
  // fits.
  if (o > MAX_INTEG_COUNT) {
    cs.waves_ok = false;
    Explain(cfg, explain, "The maximum number of waves for slot %d is %d.\n\n", n,
            Trunc32(cs.min_freq * 2147483646.0 / CLOCK));
    s.integ_count = MAX_INTEG_COUNT;
  } else {
    s.integ_count = Round32(o);
  }
  SetShifts(s);
  // Counted from the start of the slot, so it includes the delay.
  s.integ_end = Wrap32(skip + s.integ_count);
  s.xclock_start = Wrap32(static_cast<int64_t>(s.integ_end) -
                          (n == cfg.lastUsedSlot() ? LAST_SLOT_XCLOCK_CYCLES : SLOT_XCLOCK_CYCLES));
  int64_t basePeriod = Trunc32(CLOCK / cs.base_freq);
  s.gain_stop = Wrap32(skip - GAIN_WINDOW_CYCLES);
  // The gain window lasts one base period, so that it covers a whole repeat of the waveform. With
  // a short delay the start can fall below zero; the dynamic gain check further down requires
  // enough delay to prevent that.
  s.gain_start = Wrap32(skip - GAIN_WINDOW_CYCLES - basePeriod);

  int encoders = 0;
  if (cfg.use_encoder_chans) {
    for (int e = 0; e < NUM_VELD_ENCODER; ++e) {
      if (!cs.encoder_on[e]) continue;
      s.encoder_mask |= Bit(e);
      ++encoders;
    }
    core.encoder_mask |= s.encoder_mask;
  }

  int highestDemod = 0;
  for (int j = 0; j < NUM_VELD_SLICE; ++j) {
    Veld200Slice const &slice = cs.slices[j];
    if (!slice.isUsed()) continue;
    // With the internal reference the compensator beside the driver runs too.
    // A driver the instrument does not have (a damaged file) drives nothing.
    int d = slice.driver;
    // Tested before any use of d as an index into s.dac or as a shift count.
    bool driven = d >= 0 && d < NUM_VELD_DRIVER;
    int pairEnd = cfg.internal_ref && d + 1 < NUM_VELD_DRIVER ? d + 1 : d;
    for (int x = d; driven && x <= pairEnd; ++x) {
      core.driver_mask |= Bit(x);
      bool compensator = x % 2 == 1;
      // Without full the compensator's bit is still set in driver_mask, but its gain stays at the
      // zero left by clear, as does comp_off.
      if (!compensator || full)
        s.dac[x].gain[j] = Trunc32((compensator ? slice.comp_gain : slice.drive_gain) * 32768.0);
    }
    VirtexDDS &dds = s.dds[j];
    dds.tune_word = LowWord(slice.freq * TWO_TO_32 / CLOCK);
    dds.main_off = LowWord(slice.drive_phase * TWO_TO_32 / 360.0);
    if (cfg.internal_ref && full) dds.comp_off = LowWord(slice.comp_phase * TWO_TO_32 / 360.0);
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      if (!slice.coil_on[k]) continue;
      ++core.num_chan;
      core.coil_mask |= Bit(k);
      s.coil_mask |= Bit(k);
      ++s.num_demod;
      // Slices and coils are walked in rising order, so the last value assigned is the highest:
      // slice index 1 with coil index 3 is demodulator 11.
      highestDemod = 8 * j + k;
      s.demod_mask |= Bit(highestDemod);
    }
  }
  // Four bits per coil, masked so that a large index cannot spill into the next coil's field.
  for (int k = 0; k < NUM_VELD_COIL; ++k)
    if (s.coil_mask & Bit(k)) s.coil_gain |= (cs.gain_index[k] & 0xFu) << (4 * k);
  // The number of the last used slot, not how many are used: with slots 1 and 3 in use it ends as
  // 3.
  core.num_slot = static_cast<uint32_t>(n);

  if (cfg.dynamic_gain) {
    // In continuous mode this is exactly the delay at which gain_start reaches 0: a base period of
    // 5000 cycles needs 5198.
    int64_t required = basePeriod + (cfg.continuous_mode ? GAIN_WINDOW_CYCLES : DYNAMIC_GAIN_CYCLES);
    cs.delay_ok = skip >= required;
    if (!cs.delay_ok)
      Explain(cfg, explain,
              "Delay for slot %d is too small. Dynamic gain requires %D uS.\n"
              "Either turn off dynamic gain or increase the delay.\n\n",
              n, Trunc32(std::ceil(required / static_cast<double>(VIRTEX_CYCLES_PER_USEC))));
  }

  // Processing time grows with the highest demodulator number, not with how many are on: number 11
  // adds 50 + 22 + 16 = 88 cycles to the delay and integration.
  int64_t slotCycles = skip + s.integ_count + 50 + 2 * highestDemod + 16;
  if (cfg.use_rms_chans) slotCycles += 3 * CountBits(s.coil_mask) + 17;
  if (cfg.use_encoder_chans && encoders > 0) slotCycles += 5;
  cs.time_used = Clamp32(slotCycles / VIRTEX_CYCLES_PER_USEC);
  cycles += slotCycles;
  // The total so far is compared with the sample period, and an exact match already counts as too
  // long.
  if (cycles >= static_cast<int64_t>(core.delay_count)) {
    // cfg.time_ok is still true only at the first slot that runs over, so the message appears once
    // while later slots still have their own flag cleared.
    if (cfg.time_ok)
      Explain(cfg, explain,
              "The total time used is too large starting with slot %d.\n"
              "Decrease the sample rate, delays, or wave counts.\n\n",
              n);
    cs.time_ok = cfg.time_ok = cfg.rate_ok = false;
  }
  cs.checkWaveforms();
}

// The order matters: the image is cleared and the checks reset before anything is added, and the
// core comes before the slots, which need its delay_count. cfg is changed as well, with its check
// flags, times, base frequencies and, if explain is set, its explanation.
void VirtexMemory::compute(Veld200Config &cfg, bool explain, bool full) {
  if (explain) cfg.explanation.clear();
  clear();
  cfg.resetChecks();
  computeCore(cfg);
  if (cfg.sample_rate > 0) cfg.period_us = 1000000 / cfg.sample_rate;
  int64_t cycles = SAMPLE_OVERHEAD_CYCLES;
  for (int i = 0; i < NUM_VELD_SLOT; ++i)
    if (cfg.slots[i].isUsed()) computeSlot(cfg, i, explain, full, cycles);
  cfg.time_used_us = Trunc32(std::ceil(cycles / static_cast<double>(VIRTEX_CYCLES_PER_USEC)));
  if (!explain) return;
  ExplainWaveforms(cfg);
  // Set only if no check has added text, so it must come after the slots and ExplainWaveforms.
  if (cfg.explanation.isNull()) cfg.explanation = "No Errors";
}

// Builds an image with a single slot that reads all coils while one driver steps through the
// multiples first to last of step_hz, which must be above zero. With clearFirst false, fields not
// set here keep their earlier contents.
void VirtexMemory::computeSweep(int driver, double step_hz, int first, int last, double gain, int gain_index,
                                bool clearFirst) {
  if (clearFirst) clear();
  double period = 1.0 / step_hz;
  // The fewest whole periods of step_hz that last at least 200 microseconds: at 12000 Hz that is
  // 2.4, rounded up to 3, or 250 microseconds. The delay is then ten periods, about 833, and the
  // sample period about 1153 with the 70 added.
  int h = Trunc32(std::ceil(0.0002 / period));
  double delay = std::max(10.0 * period, 0.0001); // seconds
  core.num_slot = 1;
  core.slot_mask = 1;
  core.coil_mask = 0xFF;
  core.tester_mode = 0;
  core.driver_mask = driver >= 0 && driver < NUM_VELD_DRIVER ? Bit(driver) : 0;
  core.max_samples = static_cast<uint32_t>(last - first + 1);
  core.num_chan = NUM_VELD_COIL;
  core.freq_inc = LowWord(step_hz * TWO_TO_32 / CLOCK);
  core.delay_count = LowWord((h * period + delay + 0.00007) * CLOCK);
  core.option_mask |= Bit(VELD_AUTO_STOP_BIT) | Bit(VELD_NO_PWDN_BIT) | Bit(VELD_32BIT_MODE_BIT) |
                      Bit(VELD_SYNCH_ON_BIT);
  // Cleared explicitly because an image kept from before may have them on.
  core.option_mask &= ~(Bit(VELD_DYNAMIC_GAIN_BIT) | Bit(VELD_INTERNAL_REF_BIT));
  core.chan_mask |= Bit(VELD_STATUS_CHANS_BIT);
  VirtexSlot &s = slots[0];
  s.coil_mask = 0xFF;
  s.demod_mask = 0xFF;
  s.num_demod = NUM_VELD_COIL;
  s.skip_count = Trunc32(delay * CLOCK);
  s.integ_count = Round32(h * CLOCK / step_hz);
  SetShifts(s);
  s.integ_end = Wrap32(static_cast<int64_t>(s.skip_count) + s.integ_count);
  s.xclock_start = 0;
  // Reset first because the loop only ORs, and the image may not have been cleared. Index 3 then
  // gives 0x33333333.
  s.coil_gain = 0;
  for (int k = 0; k < NUM_VELD_COIL; ++k) s.coil_gain |= (static_cast<uint32_t>(gain_index) & 0xFu) << (4 * k);
  if (driver >= 0 && driver < NUM_VELD_DRIVER) s.dac[driver].gain[0] = Trunc32(gain * 32768.0);
  // Multiplied from the stored increment, not converted from the start frequency, so that the
  // start lies exactly on the grid of the steps.
  s.dds[0].tune_word = core.freq_inc * static_cast<uint32_t>(first);
}

// Works out where each section lies within one sample from the masks and counts already in the
// image. For example, time, six 64-bit data channels and status with one used slot lie at 0, 8 and
// 56: 60 bytes per sample and 2 + 12 + 1 = 15 values.
SampleLayout VirtexMemory::sampleLayout() const {
  SampleLayout l;
  int rmsEntries = 0, encoderEntries = 0, usedSlots = 0;
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    if (!(core.slot_mask & Bit(i))) continue;
    ++usedSlots;
    // Counted slot by slot, so a coil used in two slots has two entries.
    rmsEntries += CountBits(slots[i].coil_mask & 0xFF);
    encoderEntries += CountBits(slots[i].encoder_mask & 0xF);
  }
  bool wide = (core.option_mask & Bit(VELD_32BIT_MODE_BIT)) != 0;
  int offset = 0;
  // A section present with chan_mask's bit (the data always): count entries of size bytes each.
  auto place = [&](SampleSection &section, bool present, int count, int size) {
    if (!present) return;
    section.present = true;
    section.count = count;
    section.offset = offset;
    section.size = count * size;
    offset += section.size;
  };
  auto on = [this](int bit) { return (core.chan_mask & Bit(bit)) != 0; };
  int dataChannels = static_cast<int>(core.num_chan);
  // The order of these calls is the order of the sections in a sample, since each present one
  // moves offset on; an absent one takes no space.
  place(l.index, on(VELD_INDEX_CHAN_BIT), 1, 4);
  place(l.flags, on(VELD_FLAGS_CHAN_BIT), 1, 4);
  place(l.time, on(VELD_TIME_CHAN_BIT), 1, 8);
  place(l.data, true, dataChannels, wide ? 8 : 4);
  place(l.rms, on(VELD_RMS_CHANS_BIT), rmsEntries, 8);
  place(l.gains, on(VELD_GAIN_CHANS_BIT), rmsEntries, 2);
  place(l.encoders, on(VELD_ENCODER_CHANS_BIT), encoderEntries, 4);
  place(l.status, on(VELD_STATUS_CHANS_BIT), usedSlots, 4);
  l.bytes_per_sample = offset;
  // Counts values, not entries: time and data count twice, rms three times, and gains once per
  // used slot whatever their number of entries. Absent sections must have a count of 0 for the sum
  // to hold.
  l.num_values = l.index.count + l.flags.count + 2 * l.time.count + 2 * l.data.count + 3 * l.rms.count +
                 (on(VELD_GAIN_CHANS_BIT) ? usedSlots : 0) + l.encoders.count + l.status.count;
  return l;
}

// Reverses the byte order of the whole image in place; a second call restores it. The fields read
// wrongly in between, so compute, sampleLayout and the listings need the unswapped image.
void VirtexMemory::swapBytes() {
  auto *bytes = static_cast<uint8_t *>(this->bytes());
  for (size_t at = 0; at < sizeof *this; at += 4) {
    // The word that starts with norm_shift holds two 16-bit values, so each half is reversed by
    // itself: 11 22 33 44 becomes 22 11 44 33, not 44 33 22 11. The first test keeps core words,
    // which lie after the slots, from matching by chance.
    bool shifts = at < sizeof slots && at % sizeof(VirtexSlot) == offsetof(VirtexSlot, norm_shift);
    if (shifts) {
      std::swap(bytes[at], bytes[at + 1]);
      std::swap(bytes[at + 2], bytes[at + 3]);
    } else {
      std::swap(bytes[at], bytes[at + 3]);
      std::swap(bytes[at + 1], bytes[at + 2]);
    }
  }
}
