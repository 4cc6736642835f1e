// VirtexMemory: the 6144-byte register image of the VELD-200's signal
// processor, computed from a Veld200Config before every configuration sent
// (with the timing checks of the slots and the drive waveforms, explained in
// text when asked); SampleLayout: the byte layout of one sample record of the
// data stream, read from an image. The image is kept in the PC's byte order.
#pragma once
#include <veld200/veld200config.h>
#include <tavik/jdatetime.h>
#include <cstdint>

// The processor's clock and register limits.
int const VIRTEX_CLOCK_FREQ = 66000000;
int const VIRTEX_CYCLES_PER_USEC = 66;
int const VIRTEX_DELAY_BITS = 25;
int const MAX_DELAY_COUNT = 0x1FFFFFF;
int const NUM_TUNE_WORD_BITS = 32;
int const DAC_MIN = -8192;
int const DAC_MAX = 8191;
int const ADC_MIN = -8192;
int const ADC_MAX = 8191;

// Bits of option_mask.
int const VELD_CONT_MODE_BIT = 0;
int const VELD_EXT_TRG_BIT = 1;
int const VELD_DYNAMIC_GAIN_BIT = 2;
int const VELD_INTERNAL_REF_BIT = 3;
int const VELD_INC_CAPS_BIT = 4;
int const VELD_AUTO_STOP_BIT = 5;
int const VELD_NO_PWDN_BIT = 6;
int const VELD_32BIT_MODE_BIT = 7;
int const VELD_SYNCH_ON_BIT = 8;
int const VELD_ARRAY_ON_BIT = 9;
int const VELD_XPROBE_ON_BIT = 10;

// Bits of chan_mask.
int const VELD_RMS_CHANS_BIT = 0;
int const VELD_INDEX_CHAN_BIT = 1;
int const VELD_GAIN_CHANS_BIT = 2;
int const VELD_STATUS_CHANS_BIT = 3;
int const VELD_TIME_CHAN_BIT = 4;
int const VELD_ENCODER_CHANS_BIT = 5;
int const VELD_FLAGS_CHAN_BIT = 6;

// The amplitudes of the four slices on one driver, as fractions of 32768.
struct VirtexDriverSlot {
  int32_t gain[NUM_VELD_SLICE];
};

// The frequency and the two phase offsets of one slice's synthesiser.
struct VirtexDDS {
  uint32_t tune_word; // Hz * 2^32 / 66000000
  uint32_t main_off;  // degrees * 2^32 / 360, on the driver
  uint32_t comp_off;  // the same, on the compensator
};

struct VirtexSlot {
  int32_t num_demod; // slice-coil pairs demodulated
  int32_t skip_count; // settling cycles before integration
  int32_t integ_count;
  int32_t xclock_start;
  int32_t integ_end;
  int32_t gain_start; // the window of dynamic gain
  int32_t gain_stop;
  uint16_t norm_shift;
  uint16_t gain_shift;
  uint32_t coil_mask;    // bit k: coil k+1
  uint32_t demod_mask;   // bit 8 s + k: slice s, coil k
  uint32_t encoder_mask; // bits 0 to 3
  uint32_t coil_gain;    // gain stage of coil k in bits 4k to 4k+3
  VirtexDriverSlot dac[NUM_VELD_DRIVER];
  VirtexDDS dds[NUM_VELD_SLICE];
  uint32_t unused[24];
};

// The scope block, also sent behind every command header.
struct VirtexScopeParam {
  int32_t coil, slot, delay, decim, num_sample, trigger, dummy;
};

struct VirtexCore {
  uint32_t tester_mode;
  uint32_t option_mask;
  uint32_t chan_mask;
  uint32_t coil_mask;
  uint32_t slot_mask;
  uint32_t encoder_mask;
  uint32_t driver_mask;
  uint32_t status_mask;
  uint32_t error_mask;
  VirtexScopeParam scope;
  uint32_t num_slot;
  uint32_t num_chan;
  uint32_t phase_inc;
  uint32_t freq_inc;
  uint32_t max_samples;
  uint32_t delay_count; // clock cycles of one sample period
  uint32_t mod_word;
  uint32_t fifo_count;
  uint32_t scope_count;
  uint32_t bal_cap[NUM_VELD_COIL];
  uint32_t aux_input;
  uint32_t aux_output;
  uint32_t board_id;
  uint32_t probe_state;
  uint32_t rpc_power;
  uint32_t analog_power;
  uint32_t high_volts;
  uint32_t debug_en;
  uint32_t rft_gains;
  uint32_t fifo_errors;
  uint32_t unused[469];
};

// One section of a sample record: how many entries, where and how many bytes.
struct SampleSection {
  bool present = false;
  int count = 0;
  int offset = 0;
  int size = 0;
};

// The layout of one sample record: sections in stream order, each present
// only when its auxiliary channel is on (the data always).
struct SampleLayout {
  SampleSection index, flags, time, data, rms, gains, encoders, status;
  int bytes_per_sample = 0;
  int num_values = 0; // the values of one sample
};

class VirtexMemory {
public:
  VirtexSlot slots[NUM_VELD_SLOT];
  VirtexCore core;

  // The cleared image.
  VirtexMemory() { clear(); }
  // Every word zero but analog_power (1) and scope.num_sample (4096).
  void clear();

  // Fills the image from the configuration and sets its computed fields.
  // explain: the configuration's explanation is replaced by the text of every
  // problem found ("No Errors" when none). full: also the odd drivers' gains
  // and the compensator phases (the instrument gets full images).
  void compute(Veld200Config &cfg, bool explain, bool full);
  // The image of a frequency sweep of one driver over first..last steps.
  void computeSweep(int driver, double step_hz, int first, int last, double gain, int gain_index, bool clear);
  SampleLayout sampleLayout() const;
  // Reverses the bytes of every word (of each 16-bit shift alone), for the hex dump.
  void swapBytes();

  // The listings for people; a failure shows the box (16-1017 and 16-1026).
  bool printMemoryMap(char const *title, JString const &path, JDateTime const &now = JDateTime()) const;
  bool printConfiguration(char const *title, JString const &path, JDateTime const &now = JDateTime()) const;
  void writeMemoryMap(JFile &f, char const *title, JDateTime const &now) const;
  void writeConfiguration(JFile &f, char const *title, JDateTime const &now) const;

  void const *bytes() const { return this; }
  void *bytes() { return this; }

  // What a frequency or phase word stands for.
  static double WordToHz(uint32_t word);
  static double WordToDegrees(uint32_t word);

private:
  void computeCore(Veld200Config const &cfg);
  void computeSlot(Veld200Config &cfg, int index, bool explain, bool full, int64_t &cycles);
};

static_assert(sizeof(VirtexDriverSlot) == 16, "a driver slot is 16 bytes");
static_assert(sizeof(VirtexScopeParam) == 28, "the scope block is 28 bytes");
static_assert(sizeof(VirtexSlot) == 256, "a slot is 256 bytes");
static_assert(sizeof(VirtexCore) == 2048, "the core is 2048 bytes");
static_assert(sizeof(VirtexMemory) == 6144, "the image is 6144 bytes");
