// Veld100Config: the configuration of one VELD-100 instrument: the sample
// rate, up to eight driver slots (frequency, delay and gain of a drive
// signal with the coils it serves), coil modes, filter, oversampling and
// calibration settings. Kept in "*.cfg" files under the project's
// "tester_configs\VELD-100", checked against the instrument's time budget and
// turned into the 118-byte configuration block of the wire protocol.
//
// A slot carries flags for 64 coils, but the block and the data stream carry
// coils 1 to 8 only: coils 9 to 64 are kept in the file and count nowhere
// else (not in a slot's activity, the channels, the timing or the block).
#pragma once
#include <veld100/veld100wire.h>
#include <tavik/jstring.h>
#include <cstdint>

class JFile;
class JWindow;

int const NUM_VELD100_SLOT = 8;
int const NUM_VELD100_COIL = 64;
int const NUM_VELD100_DRIVE = 4; // a slot's records; only the first is used
double const VELD100_MAX_FREQ = 20000000.0;

// One drive record of a slot (32 bytes in the file).
struct Veld100Drive {
  double freq; // Hz; 0: the slot is not used
  double unit; // how the frequency is shown: 0.001, 1, 1000 or 1000000
  int32_t delay; // in 10 us
  double gain;   // 0 to 1, the drive amplitude

  void reset();
};

// One driver slot (192 bytes in the file).
struct Veld100Slot {
  Veld100Drive drive[NUM_VELD100_DRIVE];
  uint8_t coil_on[NUM_VELD100_COIL]; // non-zero: coil k + 1 is on

  Veld100Slot() { reset(); }
  void reset();
  double freq() const { return drive[0].freq; }
  // Coils 1 to 8 that are on.
  int coilCount() const;
  bool coilOn(int k) const { return k >= 0 && k < veld100::NUM_BLOCK_COIL && coil_on[k] != 0; }
  // A frequency and at least one of coils 1 to 8.
  bool isActive() const { return drive[0].freq != 0 && coilCount() > 0; }
  // Whether any of coils 9 to 64 is on (kept, never used).
  bool hasFarCoils() const;
};

// The 118 bytes of the wire's configuration block, in wire order.
struct Veld100Block {
  uint8_t bytes[veld100::BLOCK_BYTES];
  Veld100Block();
  bool operator==(Veld100Block const &o) const;
  bool operator!=(Veld100Block const &o) const { return !(*this == o); }
};

class Veld100Config {
public:
  static wchar_t const FILE_TYPE[];

  int32_t chan_count;  // as last counted by countChannels
  int32_t sample_rate; // samples per second
  int32_t filter;      // 0 or 2 "2.5 Khz", 1 "29 Hz", 3 "100 Hz"
  int32_t over_exp;    // oversamples per sample = 2^over_exp
  int32_t phase_exp;   // calibration phase step = 2^phase_exp * 360 / 16384 degrees
  double radius;       // calibration radius, fraction of full scale
  int32_t coil_mode[NUM_VELD100_COIL]; // 1 ABS, 2 DIF, 3 TRG
  Veld100Slot slots[NUM_VELD100_SLOT];
  JString name; // the configuration file, relative to the project; not in the file
  bool time_ok; // results of the last checkTiming; not in the file
  bool rate_ok;

  Veld100Config();
  // Every field but the name to its default.
  void reset();

  // Coils 1 to 8 switched on, summed over the active slots.
  int activeChannels() const;
  // Sets the channel count to the active channels.
  int countChannels();
  int timeAvail() const;
  int timeUsed() const;
  double lowestFreq() const;
  bool checkTiming();
  // The first failing check of the last checkTiming into the window's message
  // area (the application's main window without one): time, rate, channels.
  bool validate(JWindow *window) const;
  // Filter, oversampling, delays and gains that fit the active slots into a
  // sample period; false, and nothing changed, without an active slot.
  bool autoConfig();
  Veld100Block buildBlock(bool calMode) const;
  // Whether any slot has one of coils 9 to 64 on.
  bool hasFarCoils() const;

  // The file body after the toolkit header. Reading fails with a
  // TavikException on a version below 1 or a short file.
  void IO(JFile &f);
  // Loads the named file; a file that cannot be read whole leaves every
  // field as it was and shows "Could not load VELD config.".
  bool load();
  // Stores under the path (the name stays); the old file stays until the new one is whole.
  bool store(JString const &path) const;
};

// 2^e for exponents the instrument takes, 0 for a negative one and capped at 2^30.
int32_t PowerOfTwo(int32_t e);
// The display texts of the dialog.
wchar_t const *Veld100FilterText(int code);
wchar_t const *Veld100UnitText(double unit);
// The block's tuning word of a frequency: f * 2^48 / 40 MHz truncated, within 48 bits.
uint64_t Veld100TuningWord(double freq);
// Compares a block read back from the instrument with the one sent: true when
// they agree; otherwise writes the field flags and the slot bytes to the log.
bool CompareReadBack(Veld100Block const &read, Veld100Block const &sent);
