/*
 * Builds the byte layouts of VELD-200 data and explains differences between two images. The
 * settings and options files are streams: the record helpers append to one ByteWriter, so their
 * order of calls is the format. Image and RefNull are fixed buffers patched at computed offsets,
 * low byte first, and BitsFile joins such buffers with a header and channel records. ImageFieldAt
 * reverses the offset arithmetic of Image's setters, so a change to that layout must be made in
 * both.
 */
#include <testsupport/veld200bytes.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace veld200bytes {

namespace {

void Flags(ByteWriter &w, bool const *flags, int n) {
  for (int i = 0; i < n; ++i) w.u8(flags[i] ? 1 : 0);
}

void CursorFields(ByteWriter &w, Cursors const &c) {
  for (int i = 0; i < 2; ++i)
    w.f64(c.t_pos[i]).f64(c.v_pos[i]).u8(c.t_on[i]).u8(c.v_on[i]).u32(c.t_colour[i]).u32(c.v_colour[i]);
}

void ViewRecord(ByteWriter &w, View const &v, int version) {
  w.i32(version).i32(v.slices_shown).i32(v.slots_shown);
  w.u8(v.show_phase).u8(v.show_modulation).u8(v.show_compensator).u8(v.show_rft_gains);
  // The probe flag exists from version 2 on; in a version 1 record the scope record follows the
  // four show flags directly.
  if (version >= 2) w.u8(v.array_probe);
}

void ScopeRecord(ByteWriter &w, Scope const &s) {
  w.i32(1).i32(s.coil).i32(s.slot).i32(s.delay).i32(s.decim).i32(s.num_sample).i32(s.time_unit).i32(s.time_div);
  w.i32(s.ddu_div);
  CursorFields(w, s.cursors);
}

void WaveRecord(ByteWriter &w, Wave const &s) {
  w.i32(1).i32(s.driver).i32(s.slot).i32(s.time_unit).i32(s.time_div).i32(s.ddu_div);
  CursorFields(w, s.cursors);
}

void SweepRecord(ByteWriter &w, Sweep const &s) {
  w.i32(1);
  Flags(w, s.trace_on, 8);
  w.i32(s.spare_a).i32(s.hz_div).i32(s.ddu_div).u32(s.spare_b);
  w.i32(s.inc_index).i32(s.min_index).i32(s.max_index).i32(s.spare_c);
  // Here the position, flag and colour of one axis stay together before the other axis follows,
  // unlike CursorFields, which interleaves the two axes.
  for (int i = 0; i < 2; ++i)
    w.f64(s.f_pos[i]).u8(s.f_on[i]).u32(s.f_colour[i]).f64(s.v_pos[i]).u8(s.v_on[i]).u32(s.v_colour[i]);
}

void SlotRecord(ByteWriter &w, Slot const &s, int version) {
  w.i32(version).i32(s.time_used).i32(s.delay).i32(s.waves);
  for (uint16_t g : s.gain_index) w.u16(g);
  // Version 2 inserts the probe coils between the gain indexes and the encoder flags, which moves
  // everything after them.
  if (version >= 2)
    for (uint16_t p : s.probe_coil) w.u16(p);
  Flags(w, s.encoder_on, 4);
  for (Slice const &c : s.slices) {
    w.i32(1).f64(c.freq).i32(c.freq_unit).i32(c.driver);
    w.f64(c.drive_gain).f64(c.drive_phase).f64(c.comp_gain).f64(c.comp_phase);
    Flags(w, c.coil_on, 8);
  }
}

// Offsets of the image's named fields.
struct Field {
  char const *name;
  size_t offset;
  int width;
};

std::vector<Field> CoreFields() {
  std::vector<Field> f;
  char const *const words[] = {"tester_mode", "option_mask", "chan_mask", "coil_mask", "slot_mask", "encoder_mask",
                               "driver_mask", "status_mask", "error_mask", "scope.coil", "scope.slot",
                               "scope.delay", "scope.decim", "scope.num_sample", "scope.trigger", "scope.dummy",
                               "num_slot", "num_chan", "phase_inc", "freq_inc", "max_samples", "delay_count",
                               "mod_word", "fifo_count", "scope_count", "bal_cap[0]", "bal_cap[1]",
                               "bal_cap[2]", "bal_cap[3]", "bal_cap[4]", "bal_cap[5]", "bal_cap[6]",
                               "bal_cap[7]", "aux_input", "aux_output", "board_id", "probe_state", "rpc_power",
                               "analog_power", "high_volts", "debug_en", "rft_gains", "fifo_errors"};
  // Offsets come from the position in the list: "scope.num_sample" is entry 13, counted from 0, so
  // it lies at 4096 + 13 * 4 = 4148. A name added or removed in the middle moves every later
  // field.
  size_t at = 4096;
  for (char const *name : words) {
    f.push_back({name, at, 4});
    at += 4;
  }
  return f;
}

// These offsets count from the start of a 256-byte slot. The two shifts share the word at 28, and
// the list ends at 48, where the DAC gains begin.
std::vector<Field> SlotFields() {
  return {{"num_demod", 0, 4},   {"skip_count", 4, 4},  {"integ_count", 8, 4},  {"xclock_start", 12, 4},
          {"integ_end", 16, 4},  {"gain_start", 20, 4}, {"gain_stop", 24, 4},   {"norm_shift", 28, 2},
          {"gain_shift", 30, 2}, {"coil_mask", 32, 4},  {"demod_mask", 36, 4},  {"encoder_mask", 40, 4},
          {"coil_gain", 44, 4}};
}

// Returns a copy because callers pass a temporary vector; a reference into it would dangle after
// the call. An unknown name ends the process, so a misspelt field can't pass as an unchanged
// image. Core and slot names are looked up in separate lists, as "coil_mask" occurs in both.
Field Named(std::vector<Field> const &fields, std::string const &name) {
  for (Field const &f : fields)
    if (name == f.name) return f;
  std::fprintf(stderr, "veld200bytes: no image field \"%s\"\n", name.c_str());
  std::abort();
}

void PutLE(std::vector<uint8_t> &bytes, size_t at, uint32_t v, int width) {
  // Low byte first: 0x12345678 in width 4 becomes 78 56 34 12, and width 2 would keep just 78 56.
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

// The two version arguments affect the view record and the slot records; the other records here
// are written with version 1. Slots come last, after the coils and their names.
ByteWriter CfgFile(Cfg const &c, int slotVersion, int viewVersion, std::wstring const &type) {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  w.i32(1);
  ViewRecord(w, c.view, viewVersion);
  ScopeRecord(w, c.scope);
  WaveRecord(w, c.wave);
  SweepRecord(w, c.sweep);
  w.i32(c.sample_rate).i32(c.num_chan).i32(c.phase_bit).f64(c.radius_pcnt);
  Flags(w, c.switches, NUM_SWITCH);
  w.f64(c.mod_freq).i32(c.air_chan).i32(c.air_x).i32(c.air_y).i32(c.air_thresh);
  for (int32_t g : c.rft_gain) w.i32(g);
  for (Coil const &coil : c.coils) w.i32(1).i32(coil.mode).i32(coil.cap_bank).i32(coil.cap_bits).jstring(coil.name);
  for (Slot const &s : c.slots) SlotRecord(w, s, slotVersion);
  return w;
}

ByteWriter OptFile(std::vector<std::wstring> const &names) {
  ByteWriter w;
  w.fileHeader(L"VELD-200 Options", 1, 0);
  w.i32(1);
  for (std::wstring const &name : names) w.i32(1).jstring(name);
  return w;
}

Image::Image() : bytes(6144, 0) {
  // A new image is not all zero: these two core fields start with values, and a test that needs
  // others must set them again.
  core("analog_power", 1);
  core("scope.num_sample", 4096);
}

void Image::put(size_t offset, uint32_t value, int width) { PutLE(bytes, offset, value, width); }

Image &Image::core(std::string const &field, uint32_t value) {
  Field f = Named(CoreFields(), field);
  put(f.offset, value, f.width);
  return *this;
}

Image &Image::slot(int slot, std::string const &field, uint32_t value) {
  Field f = Named(SlotFields(), field);
  put(256 * static_cast<size_t>(slot) + f.offset, value, f.width);
  return *this;
}

Image &Image::dacGain(int slot, int dac, int slice, int32_t value) {
  // The gains take 48 to 111 of a slot, four slices for each of four DACs. Slot 2, DAC 1, slice 3
  // lies at 512 + 48 + 16 + 12 = 588. A negative gain keeps its two's complement bits.
  put(256 * static_cast<size_t>(slot) + 48 + 16 * dac + 4 * slice, static_cast<uint32_t>(value), 4);
  return *this;
}

Image &Image::dds(int slot, int slice, uint32_t tuneWord, uint32_t mainOff, uint32_t compOff) {
  // Four groups of three words follow the gains, from 112 to 159 of the slot.
  size_t at = 256 * static_cast<size_t>(slot) + 112 + 12 * slice;
  put(at, tuneWord, 4);
  put(at + 4, mainOff, 4);
  put(at + 8, compOff, 4);
  return *this;
}

uint32_t Image::word(size_t offset) const {
  uint32_t v = 0;
  // Copying avoids an unaligned read. The offset must leave four bytes before the end of the
  // image.
  std::memcpy(&v, &bytes[offset], 4);
  return v;
}

std::string ImageFieldAt(size_t offset) {
  if (offset >= 4096) {
    for (Field const &f : CoreFields())
      if (offset >= f.offset && offset < f.offset + 4) return std::string("core ") + f.name;
    return "core unused " + std::to_string(offset);
  }
  // Slots are counted from 1 in the text but from 0 in Image's setters, while DAC, DDS and gain
  // numbers stay zero-based. Offset 588 gives 588 / 256 + 1 = 3 and remainder 76, hence "slot 3
  // gain[3] of DAC 1".
  std::string slot = "slot " + std::to_string(offset / 256 + 1) + " ";
  size_t at = offset % 256;
  // Tested before the loop, which would name just the first of the two halves, though a compared
  // word covers both.
  if (at == 28) return slot + "norm_shift/gain_shift";
  for (Field const &f : SlotFields())
    if (at >= f.offset && at < f.offset + static_cast<size_t>(f.width)) return slot + f.name;
  if (at >= 48 && at < 112)
    return slot + "gain[" + std::to_string((at - 48) % 16 / 4) + "] of DAC " + std::to_string((at - 48) / 16);
  if (at >= 112 && at < 160) {
    char const *const words[] = {"tune_word", "main_off", "comp_off"};
    return slot + words[(at - 112) % 12 / 4] + " of DDS " + std::to_string((at - 112) / 12);
  }
  return slot + "unused " + std::to_string(at);
}

std::string ImageDifferences(std::vector<uint8_t> const &expected, std::vector<uint8_t> const &actual) {
  // Offsets can't be matched up between images of different sizes, so the sizes are the whole
  // answer. For equal sizes an empty result means that no compared word differs.
  if (expected.size() != actual.size())
    return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + "\n";
  std::string out;
  for (size_t at = 0; at + 4 <= expected.size(); at += 4) {
    uint32_t e, a;
    std::memcpy(&e, &expected[at], 4);
    std::memcpy(&a, &actual[at], 4);
    if (e == a) continue;
    char line[160];
    std::snprintf(line, sizeof line, "%s (offset %u): expected 0x%08X (%d), got 0x%08X (%d)\n",
                  ImageFieldAt(at).c_str(), static_cast<unsigned>(at), e, static_cast<int>(e), a,
                  static_cast<int>(a));
    out += line;
  }
  return out;
}

RefNull::RefNull() : bytes(2240, 0) {
  for (int slot = 0; slot < 16; ++slot)
    for (int s = 0; s < 4; ++s) {
      // A slot takes 140 bytes: a 4-byte mask, 8 gain indexes and 4 slices of 32 bytes, and 16 *
      // 140 = 2240. Every slice starts with driver -1, written as four 0xFF bytes, and 1.0 in the
      // floats at 16 and 28.
      size_t at = 140 * static_cast<size_t>(slot) + 12 + 32 * s;
      PutLE(bytes, at + 4, 0xFFFFFFFFu, 4);
      float one = 1.0f;
      std::memcpy(&bytes[at + 16], &one, 4);
      std::memcpy(&bytes[at + 28], &one, 4);
    }
}

RefNull &RefNull::mask(int slot, int32_t value) {
  PutLE(bytes, 140 * static_cast<size_t>(slot), static_cast<uint32_t>(value), 4);
  return *this;
}

RefNull &RefNull::gainIndex(int slot, int coil, uint8_t value) {
  // Coils 0 to 7 fill bytes 4 to 11 of the slot; a higher number would land in the slices.
  bytes[140 * static_cast<size_t>(slot) + 4 + coil] = value;
  return *this;
}

RefNull &RefNull::slice(int slot, int slice, float freq, int32_t driver, float driveGain, float drivePhase) {
  // Sets the first 16 bytes of the slice and leaves the rest, including the two floats the
  // constructor set to 1.0.
  size_t at = 140 * static_cast<size_t>(slot) + 12 + 32 * slice;
  std::memcpy(&bytes[at], &freq, 4);
  PutLE(bytes, at + 4, static_cast<uint32_t>(driver), 4);
  std::memcpy(&bytes[at + 8], &driveGain, 4);
  std::memcpy(&bytes[at + 12], &drivePhase, 4);
  return *this;
}

ByteWriter BitsFile(std::vector<uint8_t> const &image, std::vector<uint8_t> const &refNull, int32_t channelCount,
                    int32_t sampleRate, std::vector<BitsChannel> const &channels) {
  ByteWriter w;
  w.i32(0x12345678).text8("VELD-200 HP-UX Bits File", 32).i32(1).padTo(1024);
  w.bytes(image).bytes(refNull);
  w.i32(0).i32(channelCount).i32(sampleRate);
  for (BitsChannel const &c : channels) {
    // Padding is measured from the record's own start, which keeps records 128 bytes apart
    // whatever came before them.
    size_t start = w.size();
    w.i32(c.data ? 1 : 0).text8(c.type, 8).i32(c.offset).i32(c.freq).f32(c.drive_gain).i32(c.test_coil);
    w.text8(c.mode, 8).i32(c.gain_db).i32(c.slot).padTo(start + 128);
  }
  // With a 6144-byte image and 2240 bytes of null data, channels start at 1024 + 6144 + 2240 + 12
  // = 9420. The 65536 bytes left up to 74956 hold 512 records of 128 bytes.
  return w.padTo(74956);
}

} // namespace veld200bytes
