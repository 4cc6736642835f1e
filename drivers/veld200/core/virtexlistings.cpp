// Listings of a register image for people: the memory map (every word with
// its offset, number and name) and the configuration read back from the
// words (options, channels, slots and slices).
#include "wordmath.h"
#include "listingfile.h"
#include <veld200/virtexmemory.h>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The image holds all slots first and the core after them, so core words are numbered from this
// offset.
int const CORE_OFFSET = sizeof(VirtexSlot) * NUM_VELD_SLOT;
// The degree sign as a single Latin-1 byte, since it is printed through %c; the listing is
// therefore not UTF-8 text.
char const DEGREE_SIGN = static_cast<char>(0xB0);

// Copied with memcpy because the offset is in bytes and a cast pointer would break the aliasing
// rules. The value is taken in the host's byte order, so an image already put through swapBytes
// lists reversed words. The caller must keep offset + 4 within the image.
uint32_t WordAt(VirtexMemory const &m, int offset) {
  uint32_t v;
  std::memcpy(&v, static_cast<uint8_t const *>(m.bytes()) + offset, sizeof v);
  return v;
}

// The 16-bit counterpart of WordAt, needed for the two shift counts that share one word of a slot.
uint16_t HalfAt(VirtexMemory const &m, int offset) {
  uint16_t v;
  std::memcpy(&v, static_cast<uint8_t const *>(m.bytes()) + offset, sizeof v);
  return v;
}

// The core's words in order, with the form each value takes.
struct CoreWord {
  char const *name;
  char const *format;
};

// The position in this table is the word number: scope.delay is entry 11, so it is read at
// CORE_OFFSET + 44. A word added to or moved in VirtexCore must be changed here at the same place,
// or every later name stands beside the wrong value.
CoreWord const CORE_WORDS[] = {
    {"tester_mode", "%d"},       {"option_mask", "%016b"},    {"chan_mask", "%016b"},
    {"coil_mask", "%08b"},       {"slot_mask", "%16b"},       {"encoder_mask", "%04b"},
    {"driver_mask", "%08b"},     {"status_mask", "%08b"},     {"error_mask", "%08b"},
    {"scope.coil", "%d"},        {"scope.slot", "%d"},        {"scope.delay", "%d"},
    {"scope.decim", "%d"},       {"scope.num_sample", "%d"},  {"scope.trigger", "%d"},
    {"scope.dummy", "%d"},       {"num_slot", "%d"},          {"num_chan", "%d"},
    {"phase_inc", "%d"},         {"freq_inc", "%d"},          {"max_samples", "%d"},
    {"delay_count", "%d"},       {"mod_word", "%d"},          {"fifo_count", "%d"},
    {"scope_count", "%d"},       {"bal_cap[0]", "%d"},        {"bal_cap[1]", "%d"},
    {"bal_cap[2]", "%d"},        {"bal_cap[3]", "%d"},        {"bal_cap[4]", "%d"},
    {"bal_cap[5]", "%d"},        {"bal_cap[6]", "%d"},        {"bal_cap[7]", "%d"},
    {"aux_input", "%08b"},       {"aux_output", "%08b"},      {"board_id", "%04b"},
    {"probe_state", "%04b"},     {"rpc_power", "%d"},         {"analog_power", "%d"},
    {"high_volts", "%d"},        {"debug_en", "%d"},          {"rft_gains", "%032b"},
    {"fifo_errors", "%D"},
};

// The index is the bit number that BitLines tests, so the names must stay in the order of the bit
// values.
char const *const OPTION_NAMES[] = {"VELD_CONT_MODE_BIT",  "VELD_EXT_TRG_BIT",    "VELD_DYNAMIC_GAIN_BIT",
                                    "VELD_INTERNAL_REF_BIT", "VELD_INC_CAPS_BIT", "VELD_AUTO_STOP_BIT",
                                    "VELD_NO_PWDN_BIT",    "VELD_32BIT_MODE_BIT", "VELD_SYNCH_ON_BIT",
                                    "VELD_ARRAY_ON_BIT",   "VELD_XPROBE_ON_BIT"};
char const *const CHANNEL_NAMES[] = {"VELD_RMS_CHANS_BIT",    "VELD_INDEX_CHAN_BIT", "VELD_GAIN_CHANS_BIT",
                                     "VELD_STATUS_CHANS_BIT", "VELD_TIME_CHAN_BIT",  "VELD_ENCODER_CHANS_BIT"};

// One word's line: offset in the image, word number, name, value.
void WordLine(JFile &f, int offset, int word, char const *name, char const *format, uint32_t value) {
  // The value is printed by a second call because its format differs from word to word; that
  // format must take exactly one 32-bit argument.
  f.print("%6D %4d  %-19s  ", offset, word, name);
  f.print(format, value);
  f.print("\n");
}

void ColumnHeads(JFile &f) {
  f.print("%6s %4s  %-19s  %s\n", "OFFSET", "WORD", "FIELD", "VALUE");
  f.print("---------------------------------------\n");
}

// Walks from bit 0 upward and ignores bits at or above count, so names must hold at least count
// entries. With mask 5, bits 0 and 2 read ON and bit 1 OFF.
void BitLines(JFile &f, uint32_t mask, char const *const *names, int count) {
  for (int bit = 0; bit < count; ++bit)
    f.print("   (%2d) %-22s = %s\n", bit, names[bit], (mask >> bit) & 1 ? "ON" : "OFF");
}

// The sizes come from sizeof in this build, so a change of structure layout shows in the listing
// next to the offsets it moves.
void Sizes(JFile &f) {
  struct Size {
    char const *name;
    int bytes;
  } const sizes[] = {{"VirtexMemory", sizeof(VirtexMemory)},
                     {"VirtexCore", sizeof(VirtexCore)},
                     {"VirtexSlot", sizeof(VirtexSlot)},
                     {"VirtexDriverSlot", sizeof(VirtexDriverSlot)},
                     {"VirtexScopeParam", sizeof(VirtexScopeParam)}};
  for (Size const &s : sizes) f.print("sizeof %-20s = %6D\n", s.name, s.bytes);
  f.print("\n");
}

void Constants(JFile &f) {
  struct Constant {
    char const *name;
    int value;
  };
  // Prints one group and a blank line after it. The format is given the type word, the name and
  // the value in that order, so a new format must take two strings and an int.
  auto print = [&f](char const *format, std::initializer_list<Constant> list) {
    for (Constant const &c : list) f.print(format, "int", c.name, c.value);
    f.print("\n");
  };
  print("%s %-23s = %6D\n", {{"VIRTEX_CLOCK_FREQ", VIRTEX_CLOCK_FREQ}, {"MAX_DELAY_COUNT", MAX_DELAY_COUNT}});
  print("%s %-23s = %d\n", {{"VIRTEX_DELAY_BITS", VIRTEX_DELAY_BITS},
                           {"VIRTEX_CYCLES_PER_USEC", VIRTEX_CYCLES_PER_USEC},
                           {"NUM_TUNE_WORD_BITS", NUM_TUNE_WORD_BITS},
                           {"NUM_VELD_ENCODER", NUM_VELD_ENCODER},
                           {"NUM_VELD_SLOT", NUM_VELD_SLOT},
                           {"NUM_VELD_COIL", NUM_VELD_COIL},
                           {"NUM_VELD_DEMOD", NUM_VELD_DEMOD},
                           {"NUM_VELD_DRIVER", NUM_VELD_DRIVER},
                           {"NUM_VELD_SLICE", NUM_VELD_SLICE},
                           {"NUM_GAIN_STAGE", NUM_GAIN_STAGE},
                           {"THS7001_MIN_GAIN_DB", THS7001_MIN_GAIN_DB},
                           {"THS7001_MAX_GAIN_DB", THS7001_MAX_GAIN_DB},
                           {"THS7001_GAIN_STEP_DB", THS7001_GAIN_STEP_DB}});
  print("%s %-23s = %6D\n", {{"DAC_MIN", DAC_MIN}, {"DAC_MAX", DAC_MAX}});
  print("%s %-23s = %6D\n", {{"ADC_MIN", ADC_MIN}, {"ADC_MAX", ADC_MAX}});
}

// Lists the raw words by offset first, then spells out the option and channel masks bit by bit
// from the structure's own fields.
void CoreWords(JFile &f, VirtexMemory const &m) {
  f.print("\n");
  f.printHeading(72, '=', " CORE ");
  f.print("\n");
  ColumnHeads(f);
  int word = 0;
  for (CoreWord const &w : CORE_WORDS) {
    int offset = CORE_OFFSET + 4 * word;
    WordLine(f, offset, word, w.name, w.format, WordAt(m, offset));
    ++word;
  }
  f.print("\nOptions:\n");
  BitLines(f, m.core.option_mask, OPTION_NAMES, 11);
  f.print("\nAux Chans:\n");
  BitLines(f, m.core.chan_mask, CHANNEL_NAMES, 6);
  f.print("\n");
}

// A slot's words run in this order: seven counts (0 to 6), the two shifts (7), four masks (8 to
// 11), the gains by DAC from 12 and the DDS words from 28. The offsets are worked out by hand
// rather than from the members, so this method must follow any change to VirtexSlot.
void SlotWords(JFile &f, VirtexMemory const &m, int i) {
  int base = static_cast<int>(sizeof(VirtexSlot)) * i;
  f.print("\n");
  f.printHeading(72, '=', " SLOT %d ", i + 1);
  f.print("\n");
  ColumnHeads(f);
  char const *const counts[] = {"num_demod", "skip_count", "integ_count", "xclock_start",
                                "integ_end", "gain_start", "gain_stop"};
  for (int w = 0; w < 7; ++w) WordLine(f, base + 4 * w, w, counts[w], "%d", WordAt(m, base + 4 * w));
  // Both shifts are halves of word 7, which is why two lines carry that number, at offsets 28 and
  // 30. Reading a full word here would merge them into one value.
  WordLine(f, base + 28, 7, "norm_shift", "%d", HalfAt(m, base + 28));
  WordLine(f, base + 30, 7, "gain_shift", "%d", HalfAt(m, base + 30));
  CoreWord const masks[] = {{"coil_mask", "%08b"}, {"demod_mask", "%032b"}, {"encoder_mask", "%08b"},
                            {"coil_gain", "%032b"}};
  for (int w = 8; w < 12; ++w)
    WordLine(f, base + 4 * w, w, masks[w - 8].name, masks[w - 8].format, WordAt(m, base + 4 * w));
  f.print("\n");
  for (int d = 0; d < NUM_VELD_DRIVER; ++d) {
    f.print("DAC %d\n", d);
    for (int s = 0; s < NUM_VELD_SLICE; ++s) {
      // Four gains per DAC: gain[1] of DAC 2 is word 12 + 8 + 1 = 21.
      int w = 12 + 4 * d + s;
      std::string name = "gain[" + std::to_string(s) + "]";
      WordLine(f, base + 4 * w, w, name.c_str(), "%D", WordAt(m, base + 4 * w));
    }
  }
  f.print("\n");
  for (int s = 0; s < NUM_VELD_SLICE; ++s) {
    f.print("DDS %d\n", s);
    char const *const names[] = {"tune_word", "main_off", "comp_off"};
    for (int k = 0; k < 3; ++k) {
      // Three words per DDS: comp_off of DDS 3 is word 28 + 9 + 2 = 39.
      int w = 28 + 3 * s + k;
      WordLine(f, base + 4 * w, w, names[k], "%D", WordAt(m, base + 4 * w));
    }
  }
  f.print("\n");
}

char const *OnOff(bool on) { return on ? "ON" : "--"; }

// The slot's lowest frequency below 100 MHz, to 0.1 Hz; 100 MHz when it has none.
double LowestFrequency(VirtexSlot const &s) {
  double lowest = 100000000.0;
  for (VirtexDDS const &dds : s.dds) {
    double hz = VirtexMemory::WordToHz(dds.tune_word);
    // A zero tuning word gives 0 Hz and is passed over, so an idle DDS cannot become the lowest.
    if (hz > 0.0 && hz < lowest) lowest = hz;
  }
  // A tuning word holds a frequency only in steps of the clock over 2^32; rounding takes off that
  // small error before the wave count is worked out.
  return std::round(lowest * 10.0) / 10.0;
}

void ListedSlots(JFile &f, VirtexMemory const &m) {
  PrintBar(f, 66);
  f.print("# %4s %6s %6s | %3s %3s %3s %3s %3s %3s %3s %3s | %2s %2s %2s %2s\n", "SLOT", "DELAY", "WAVES", "C1", "C2",
          "C3", "C4", "C5", "C6", "C7", "C8", "E1", "E2", "E3", "E4");
  PrintBar(f, 66);
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    VirtexSlot const &s = m.slots[i];
    // A slot without demodulators counts as unused and gets no line, so the printed slot numbers
    // may have gaps.
    if (s.num_demod == 0) continue;
    // Undoes computeSlot's sum: the integration time in seconds times the lowest frequency is the
    // number of waves. It is rounded to an integer when printed because the stored count and
    // tuning word are themselves rounded.
    double waves = LowestFrequency(s) * s.integ_count / VIRTEX_CLOCK_FREQ;
    f.print("%6d %6d %6d | ", i + 1, s.skip_count / VIRTEX_CYCLES_PER_USEC, wordmath::Round32(waves));
    for (int k = 0; k < NUM_VELD_COIL; ++k) {
      // The mask has to be asked first: an unselected coil has 0 in its gain field, which is also
      // a valid gain index. Coil C3 (k = 2) keeps its index in bits 8 to 11 of coil_gain.
      if (s.coil_mask & (1u << k))
        f.print("%3d ", GainStageDb(static_cast<int>((s.coil_gain >> (4 * k)) & 0xF)));
      else
        f.print(" -- ");
    }
    f.print("| ");
    for (int e = 0; e < NUM_VELD_ENCODER; ++e) f.print("%2s ", s.encoder_mask & (1u << e) ? "X" : "-");
    f.print("\n");
  }
  f.print("\n");
}

void ListedFrequency(JFile &f, double hz) {
  if (hz >= 1000000.0)
    f.print("%7.3f MHz ", hz / 1000000.0);
  else if (hz >= 1000.0)
    f.print("%7.3f KHz ", hz / 1000.0);
  else
    f.print("%7.3f Hz  ", hz);
}

// Prints a line for each slice with a nonzero tuning word in a slot that has demodulators, turning
// the words back into hertz, degrees and percent. A blank line closes each listed slot.
void ListedSlices(JFile &f, VirtexMemory const &m) {
  PrintBar(f, 90);
  f.print("# %4s %5s %3s %7s     %8s %8s | %8s %8s | %2s %2s %2s %2s %2s %2s %2s %2s\n", "SLOT", "SLICE", "DRV", "FREQ",
          "PHASE", "GAIN", "CPHASE", "CGAIN", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8");
  PrintBar(f, 90);
  for (int i = 0; i < NUM_VELD_SLOT; ++i) {
    VirtexSlot const &slot = m.slots[i];
    if (slot.num_demod == 0) continue;
    for (int s = 0; s < NUM_VELD_SLICE; ++s) {
      VirtexDDS const &dds = slot.dds[s];
      if (dds.tune_word == 0) continue;
      // The image does not store a slice's driver, so it is inferred from the gains: a nonzero
      // gain on DAC 0 selects driver 1, anything else driver 3. The compensator shown is the DAC
      // after it, 1 or 3.
      int dac = slot.dac[0].gain[s] != 0 ? 0 : 2; // the driver, counted from 0
      f.print("  %4d %5d %3d ", i + 1, s + 1, dac + 1);
      ListedFrequency(f, VirtexMemory::WordToHz(dds.tune_word));
      f.print("%7.3f%c ", VirtexMemory::WordToDegrees(dds.main_off), DEGREE_SIGN);
      // Full scale is 32768, the factor compute uses to store gains: a word of 16384 lists as
      // 50.000%.
      f.print("%7.3f%% | ", slot.dac[dac].gain[s] / 32768.0 * 100.0);
      f.print("%7.3f%c ", VirtexMemory::WordToDegrees(dds.comp_off), DEGREE_SIGN);
      f.print("%7.3f%% | ", slot.dac[dac + 1].gain[s] / 32768.0 * 100.0);
      // demod_mask has eight bits per slice, one for each coil: the second slice with coil C4 is
      // bit 8 * 1 + 3 = 11.
      for (int k = 0; k < NUM_VELD_COIL; ++k) f.print(slot.demod_mask & (1u << (8 * s + k)) ? " X " : " - ");
      f.print("\n");
    }
    f.print("\n");
  }
}


} // namespace

// Writes raw words with their offsets, where writeConfiguration writes the same image in physical
// units. The title goes in through %s, so percent signs in it are harmless.
void VirtexMemory::writeMemoryMap(JFile &f, char const *title, JDateTime const &now) const {
  f.print("%s\nVELD-200 Memory Map\n%t\n\n", title, &now);
  Sizes(f);
  Constants(f);
  CoreWords(f, *this);
  for (int i = 0; i < NUM_VELD_SLOT; ++i) SlotWords(f, *this, i);
}

// Works from the image alone, not from a Veld200Config, so it shows what the words hold after
// rounding and clamping.
void VirtexMemory::writeConfiguration(JFile &f, char const *title, JDateTime const &now) const {
  JString time = now.to_string("%m/%d/%Y %H:%M:%S");
  f.print("%s\nVELD-200 Configuration\n%S\n", title, &time);
  f.print("num_chan    = %d\n", core.num_chan);
  // An integer division that undoes the one in computeCore; -1 stands for a zero delay_count,
  // which has no rate. As delay_count was itself cut to whole cycles, the rate can differ a little
  // from the configured one.
  f.print("sample_rate = %d\n\n", core.delay_count ? static_cast<int>(VIRTEX_CLOCK_FREQ / core.delay_count) : -1);
  // Takes a bit number, not a mask, and tests that bit of option_mask.
  auto option = [this](int bit) { return OnOff((core.option_mask >> bit) & 1); };
  f.print("# Options\n");
  f.print("Continuous Mode  : %s\n", option(VELD_CONT_MODE_BIT));
  f.print("32-bit Mode      : %s\n", option(VELD_32BIT_MODE_BIT));
  f.print("External Trigger : %s\n", option(VELD_EXT_TRG_BIT));
  f.print("Dynamic Gain     : %s\n", option(VELD_DYNAMIC_GAIN_BIT));
  f.print("Internal Ref     : %s\n", option(VELD_INTERNAL_REF_BIT));
  f.print("Inc Caps         : %s\n", option(VELD_INC_CAPS_BIT));
  f.print("Auto Stop        : %s\n", option(VELD_AUTO_STOP_BIT));
  f.print("No Powerdown     : %s\n", option(VELD_NO_PWDN_BIT));
  f.print("High Volts       : %s\n", OnOff(core.high_volts != 0));
  f.print("Synch Outputs    : %s\n", option(VELD_SYNCH_ON_BIT));
  f.print("Array Outputs    : %s\n", option(VELD_ARRAY_ON_BIT));
  f.print("X-Probe Clock    : %s\n\n", option(VELD_XPROBE_ON_BIT));
  auto channel = [this](int bit) { return OnOff((core.chan_mask >> bit) & 1); };
  f.print("# AUX Chans\n");
  f.print("Sample Index     : %s\n", channel(VELD_INDEX_CHAN_BIT));
  f.print("Time             : %s\n", channel(VELD_TIME_CHAN_BIT));
  f.print("Encoders         : %s\n", channel(VELD_ENCODER_CHANS_BIT));
  f.print("RMS              : %s\n", channel(VELD_RMS_CHANS_BIT));
  f.print("Gains            : %s\n", channel(VELD_GAIN_CHANS_BIT));
  f.print("Status & IO      : %s\n", channel(VELD_STATUS_CHANS_BIT));
  f.print("Sample Flags     : %s\n\n", channel(VELD_FLAGS_CHAN_BIT));
  ListedSlots(f, *this);
  ListedSlices(f, *this);
}

// Passes writeMemoryMap to WriteListing as the body of the listing and returns its result. The
// error code differs from the one in printConfiguration, so a failure can be told apart.
bool VirtexMemory::printMemoryMap(char const *title, JString const &path, JDateTime const &now) const {
  return WriteListing(path, ERRCODE(16, 1017), [&](JFile &f) { writeMemoryMap(f, title, now); });
}

bool VirtexMemory::printConfiguration(char const *title, JString const &path, JDateTime const &now) const {
  return WriteListing(path, ERRCODE(16, 1026), [&](JFile &f) { writeConfiguration(f, title, now); });
}
