// Veld200Config: everything needed to program one VELD-200 instrument: the
// sample rate, option switches, auxiliary channels, air detection, eight
// tester coils and sixteen time slots of up to four frequencies ("slices")
// each; with the view settings the configuration dialog stores with it.
// Kept in "*.cfg" files (IO, load, store) and listed as text (printText).
#pragma once
#include <tavik/jdatetime.h>
#include <tavik/jpoint.h>
#include <tavik/jstring.h>
#include <cstdint>

class JFile;
class JWindow;
class RefNullTable;

// Sizes, as the memory-map listing names them.
int const NUM_VELD_SLOT = 16;
int const NUM_VELD_SLICE = 4;
int const NUM_VELD_COIL = 8;
int const NUM_VELD_DRIVER = 4;
int const NUM_VELD_ENCODER = 4;
int const NUM_VELD_DEMOD = NUM_VELD_SLICE * NUM_VELD_COIL; // a demodulator per slice and coil
int const NUM_GAIN_STAGE = 8;
// Input gain stage i amplifies by 6 i - 22 dB.
int const THS7001_MIN_GAIN_DB = -22;
int const THS7001_MAX_GAIN_DB = 20;
int const THS7001_GAIN_STEP_DB = 6;

inline int GainStageDb(int stage) { return THS7001_GAIN_STEP_DB * stage + THS7001_MIN_GAIN_DB; }

// Coil modes (the codes of the raw data header's channels): 0 off.
int const VELD_COIL_OFF = 0;
int const VELD_COIL_ABS = 1;
int const VELD_COIL_DIF = 2;
int const VELD_COIL_TRG = 3;

struct Veld200Coil {
  int32_t mode;     // VELD_COIL_OFF .. VELD_COIL_TRG
  int32_t cap_bank; // balance capacitor bank: 0 A, 1 B
  int32_t cap_bits; // balance capacitor bits, 0..255
  JString name;

  Veld200Coil() { clear(); }
  void clear();
};

// One frequency of a slot on one driver. Drivers 0 and 2 take drive_gain and
// drive_phase; their compensators 1 and 3 take comp_gain and comp_phase.
struct Veld200Slice {
  double freq;       // Hz; 0 unused
  int32_t freq_unit; // 1 Hz, 1000 kHz, 1000000 MHz: only how freq is shown
  int32_t driver;    // 0..3
  double drive_gain; // fraction of full scale
  double drive_phase; // degrees
  double comp_gain;
  double comp_phase; // degrees
  bool coil_on[NUM_VELD_COIL];
  bool freq_ok; // computed: a whole multiple of the slot's base frequency

  Veld200Slice() { clear(); }
  void clear();
  // A frequency and at least one coil.
  bool isUsed() const;
  bool usesCoil(int k) const;
  int countCoils() const;
};

struct Veld200Slot {
  int32_t time_used; // computed: whole microseconds of one pass
  int32_t delay;     // microseconds of settling before integration
  int32_t waves;     // integration length in periods of the lowest frequency
  uint16_t gain_index[NUM_VELD_COIL]; // input gain stage per coil
  uint16_t probe_coil[NUM_VELD_COIL]; // probe coil that tester coil k is wired to
  bool encoder_on[NUM_VELD_ENCODER];
  Veld200Slice slices[NUM_VELD_SLICE];
  // Computed by the register image.
  bool time_ok, delay_ok, waves_ok;
  bool driver_ok[NUM_VELD_DRIVER];
  double min_freq, base_freq;
  int32_t base_divisor;

  Veld200Slot() { clear(); }
  void clear();
  void resetChecks();
  void resetProbeCoils();
  bool isUsed() const;
  bool usesCoil(int k) const;
  bool usesEncoder(int k) const;
  // Set coil flags of the used slices, or of all four with all.
  int countCoils(bool all) const;
  // The lowest used frequency and the common base frequency of the used slices.
  void findBaseFrequency();
  // Whether the summed waveform of each driver stays within full scale.
  void checkWaveforms();
};

// The configuration dialog's view of the configuration, stored with it.
struct Veld200ViewOptions {
  int32_t slices_shown; // 1..4
  int32_t slots_shown;  // 1..16
  bool show_phase, show_modulation, show_compensator, show_rft_gains, array_probe;

  Veld200ViewOptions() { clear(); }
  void clear();
  bool operator==(Veld200ViewOptions const &o) const;
  bool operator!=(Veld200ViewOptions const &o) const { return !(*this == o); }
};

// Two time cursors and two value cursors, as the scope and waveform views draw them.
struct Veld200Cursors {
  bool t_on[2];
  double t_pos[2];
  uint32_t t_colour[2];
  bool v_on[2];
  double v_pos[2];
  uint32_t v_colour[2];

  Veld200Cursors() { clear(); }
  void clear(); // off at 0; red for cursor 0, blue for cursor 1
  void ioCursors(JFile &f);
};

// The scope view; the first five go out with the scope command.
struct ScopeSettings : Veld200Cursors {
  int32_t coil, slot, delay, decim, num_sample;
  int32_t time_unit; // nanoseconds per unit: 1, 1000, 1000000 or 1000000000
  int32_t time_div, ddu_div;

  ScopeSettings() { clear(); }
  void clear();
  void IO(JFile &f);
};

// The drive waveform view.
struct WaveSettings : Veld200Cursors {
  int32_t driver, slot, time_unit, time_div, ddu_div;

  WaveSettings() { clear(); }
  void clear();
  void IO(JFile &f);
};

// The frequency-sweep view.
struct SweepSettings {
  bool trace_on[NUM_VELD_COIL];
  int32_t spare_a;
  int32_t hz_div;  // index into the Hz-per-division list
  int32_t ddu_div; // index into the units-per-division list
  uint32_t spare_b;
  int32_t inc_index, min_index, max_index; // indexes into the increment and frequency lists
  int32_t spare_c;
  bool f_on[2];
  double f_pos[2]; // Hz
  uint32_t f_colour[2];
  bool v_on[2];
  double v_pos[2];
  uint32_t v_colour[2];

  SweepSettings() { clear(); }
  void clear();
  void IO(JFile &f);
};

class Veld200Config {
public:
  int32_t num_chan; // data channels; kept up to date by countChannels
  int32_t sample_rate;
  int32_t phase_bit; // one phase step is 2^phase_bit * 360 / 16384 degrees
  double radius_pcnt;
  bool continuous_mode, bit32_mode, external_trigger, dynamic_gain, inc_caps, auto_stop, no_pwdn, high_volts,
      synch_on, array_on, xprobe_clock_on, internal_ref;
  bool use_rms_chans, use_gain_chans, use_encoder_chans, use_index_chan, use_flags_chan, use_status_chans,
      use_time_chan;
  int32_t air_chan;
  JPoint<int> air_volts;
  int32_t air_thresh;
  double mod_freq; // Hz
  int32_t rft_gain[NUM_VELD_COIL]; // 4-bit RFT input gains; coils 5 to 8 are used
  Veld200Coil coils[NUM_VELD_COIL];
  Veld200Slot slots[NUM_VELD_SLOT];
  Veld200ViewOptions view;
  ScopeSettings scope;
  WaveSettings wave;
  SweepSettings sweep;
  JString name;        // the configuration file, relative to the project folder
  JString explanation; // of the last image computed with one
  bool time_ok, rate_ok; // computed: the slots fit into one sample period
  bool config_unsent;    // changed since last sent to the instrument
  int32_t period_us;     // computed: 1000000 / sample_rate
  int32_t time_used_us;  // computed: microseconds one sample takes

  // The toolkit file type of configuration files.
  static wchar_t const FILE_TYPE[];

  Veld200Config();

  // Every setting back to its default; the name, the explanation and the
  // view settings stay, so a cleared configuration keeps its file.
  void clear();
  void resetChecks();
  void resetProbeCoils();

  bool isCoilUsed(int k) const;
  // The 1-based number of the highest used slot, 0 when none.
  int lastUsedSlot() const;
  int countChannels();
  // The position of the data channel among all data channels of a sample, in
  // slot, slice, coil order; -1 when the triple is no data channel.
  int channelNumber(int slot, int slice, int coil) const;

  // The checks of the last register image: the first failure goes into the
  // window's message area (module 16) and gives false.
  bool validate(JWindow *window) const;

  // The ".cfg" record in the file's direction.
  void IO(JFile &f);
  // Reads the file named by name; a file that cannot be read whole leaves the
  // configuration as it was and shows the box (16-1014). True when read.
  bool load();
  // Writes the file (and with rename takes its name); a failure shows (16-1015).
  bool store(JString const &path, bool rename);
  // The text export, then the editor on it; a failure shows (16-1023).
  bool printText(JString const &path, JDateTime const &now = JDateTime());
  // The export's text alone.
  void writeText(JFile &f, JDateTime const &now) const;

  void fillRefNullTable(RefNullTable &table) const;

  // How text files are opened for reading: Notepad, or what a test puts in its place.
  typedef bool (*EditorStart)(wchar_t const *file, bool mustExist);
  static void setEditorStart(EditorStart start);
  // Opens a written listing in that editor.
  static bool openInEditor(JString const &file);

private:
  void ioSwitches(JFile &f);
};

// A step of the configuration dialog's undo list: the configuration before a
// change, what the change was, and whether it changed the view.
struct Veld200Undo {
  Veld200Config config;
  JString description;
  bool view_change = false;
};
