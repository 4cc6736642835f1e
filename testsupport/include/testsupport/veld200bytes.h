// Fixtures of the VELD-200 driver's formats, written field by field from the
// record layouts and independent of the driver's code: the configuration
// file ".cfg" (every record version), the option file "veld-200.opt", the
// 6144-byte register image (fields placed by name at their offsets), the
// reference-null table and the bits file.
#pragma once
#include <testsupport/bytes.h>
#include <cstdint>
#include <string>
#include <vector>

namespace veld200bytes {

// The ".cfg" record as the file holds it, in the file's order.
struct Cursors {
  double t_pos[2] = {0, 0}, v_pos[2] = {0, 0};
  bool t_on[2] = {false, false}, v_on[2] = {false, false};
  uint32_t t_colour[2] = {0x0000FF, 0xFF0000}, v_colour[2] = {0x0000FF, 0xFF0000};
};

struct Scope {
  int32_t coil = 0, slot = 0, delay = 0, decim = 0, num_sample = 4096, time_unit = 1, time_div = 0, ddu_div = 0;
  Cursors cursors;
};

struct Wave {
  int32_t driver = 0, slot = 0, time_unit = 1, time_div = 0, ddu_div = 0;
  Cursors cursors;
};

struct Sweep {
  bool trace_on[8] = {};
  int32_t spare_a = 0, hz_div = 0, ddu_div = 0;
  uint32_t spare_b = 255;
  int32_t inc_index = 0, min_index = 0, max_index = 1, spare_c = 1;
  double f_pos[2] = {0, 0}, v_pos[2] = {0, 0};
  bool f_on[2] = {false, false}, v_on[2] = {false, false};
  uint32_t f_colour[2] = {0x0000FF, 0xFF0000}, v_colour[2] = {0x0000FF, 0xFF0000};
};

struct View {
  int32_t slices_shown = 1, slots_shown = 4;
  bool show_phase = true, show_modulation = true, show_compensator = false, show_rft_gains = true,
       array_probe = false;
};

struct Coil {
  int32_t mode = 0, cap_bank = 0, cap_bits = 0;
  std::wstring name;
};

struct Slice {
  double freq = 0;
  int32_t freq_unit = 1000, driver = 0;
  double drive_gain = 0.75, drive_phase = 0, comp_gain = 0, comp_phase = 0;
  bool coil_on[8] = {};
};

struct Slot {
  int32_t time_used = 0, delay = 50, waves = 1;
  uint16_t gain_index[8] = {};
  uint16_t probe_coil[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  bool encoder_on[4] = {};
  Slice slices[4];
};

// The switches in the file's order.
enum Switch {
  CONTINUOUS_MODE, BIT32_MODE, EXTERNAL_TRIGGER, DYNAMIC_GAIN, INTERNAL_REF, INC_CAPS, AUTO_STOP, NO_PWDN,
  HIGH_VOLTS, SYNCH_ON, ARRAY_ON, XPROBE_CLOCK_ON, USE_RMS_CHANS, USE_GAIN_CHANS, USE_INDEX_CHAN,
  USE_FLAGS_CHAN, USE_STATUS_CHANS, USE_TIME_CHAN, USE_ENCODER_CHANS, NUM_SWITCH
};

// A configuration at the defaults of a new one.
struct Cfg {
  View view;
  Scope scope;
  Wave wave;
  Sweep sweep;
  int32_t sample_rate = 1000, num_chan = 0, phase_bit = 0;
  double radius_pcnt = 0.8;
  bool switches[NUM_SWITCH] = {false, false, false, true};
  double mod_freq = 0;
  int32_t air_chan = 0, air_x = 0, air_y = 0, air_thresh = 1000;
  int32_t rft_gain[8] = {};
  Coil coils[8];
  Slot slots[16];
};

// Record versions: slots 1 (no probe coils) or 2; view options 1 (no array_probe) or 2.
ByteWriter CfgFile(Cfg const &c, int slotVersion = 2, int viewVersion = 2,
                   std::wstring const &type = L"VELD-200 Tester Config");

// "config\test\veld-200.opt": the configuration file of each of the four probes.
ByteWriter OptFile(std::vector<std::wstring> const &names);

// The register image. Starts cleared (analog_power 1, scope.num_sample 4096);
// fields are set by the names of the layout.
class Image {
public:
  Image();
  // Core fields: "tester_mode" ... "fifo_errors", "scope.coil" ..., "bal_cap[k]".
  Image &core(std::string const &field, uint32_t value);
  // Slot fields (slot from 0): "num_demod" ... "coil_gain"; "norm_shift" and "gain_shift" are 16-bit.
  Image &slot(int slot, std::string const &field, uint32_t value);
  Image &dacGain(int slot, int dac, int slice, int32_t value);
  Image &dds(int slot, int slice, uint32_t tuneWord, uint32_t mainOff, uint32_t compOff = 0);
  uint32_t word(size_t offset) const;
  std::vector<uint8_t> const &get() const { return bytes; }

private:
  void put(size_t offset, uint32_t value, int width);
  std::vector<uint8_t> bytes;
};

// The field at an offset of the image ("slot 3 integ_count", "core delay_count"), for messages.
std::string ImageFieldAt(size_t offset);
// One line per differing 32-bit word, named; empty when the images agree.
std::string ImageDifferences(std::vector<uint8_t> const &expected, std::vector<uint8_t> const &actual);

// The reference-null table: 16 records of 140 bytes, cleared as the host clears it.
class RefNull {
public:
  RefNull();
  RefNull &mask(int slot, int32_t value);
  RefNull &gainIndex(int slot, int coil, uint8_t value);
  RefNull &slice(int slot, int slice, float freq, int32_t driver, float driveGain, float drivePhase);
  std::vector<uint8_t> const &get() const { return bytes; }

private:
  std::vector<uint8_t> bytes;
};

// One entry of the bits file's channel table.
struct BitsChannel {
  bool data;
  std::string type;
  int32_t offset, freq;
  float drive_gain;
  int32_t test_coil;
  std::string mode;
  int32_t gain_db, slot;
};

// The 74956-byte bits file.
ByteWriter BitsFile(std::vector<uint8_t> const &image, std::vector<uint8_t> const &refNull, int32_t channelCount,
                    int32_t sampleRate, std::vector<BitsChannel> const &channels);

} // namespace veld200bytes
