// Kalt18Config: the configuration of one 18-series instrument on GPIB: up to
// four test frequencies, each served by a set of the instrument's eight coil
// drivers, a mode, type and V-C per driver, the sample rate and whether the
// instrument is the A model. From these it computes the two register images
// (10 and 50 bytes of register-number/value pairs) that the driver writes to
// the instrument, and the count of bytes the instrument sends before its
// first scan. Kept in "*.cfg" files under the project's "tester_configs\kalt18".
#pragma once
#include <tavik/jstring.h>
#include <cstdint>

class JFile;

int const NUM_KALT18_FREQ = 4;
int const NUM_KALT18_DRIVER = 8;
int const KALT18_R10_BYTES = 10;
int const KALT18_R50_BYTES = 50;
// Frequencies in kHz: 10 to 99 by 1, then 100 to 1000 by 10.
int const KALT18_MIN_KHZ = 10;
int const KALT18_MAX_KHZ = 1000;
int const KALT18_MIN_RATE = 40;
int const KALT18_MAX_RATE = 400;
int const KALT18_A_MAX_RATE = 1000;

struct Kalt18Freq {
  int16_t khz;
  uint8_t mask; // bit i: driver i + 1 serves the frequency
};

struct Kalt18Driver {
  int16_t mode; // 0 NONE, 1 ABS, 2 DIFF
  int16_t type; // 0 NONE, 1 BOBBIN, 2 RPC, 3 TRIG
  int16_t vc;   // 0..7
};

// One entry of the instrument's frequency table.
struct Kalt18FreqEntry {
  uint8_t b[4];
};

class Kalt18Config {
public:
  static wchar_t const FILE_TYPE[];

  JString name;            // the configuration file, relative to the project; not in the file
  int32_t chan_count;      // (frequency, driver) pairs switched on
  int32_t drivers_used;    // drivers used by any frequency
  int32_t a_model;         // the instrument is the A model
  int32_t sample_rate;     // 40..1000 (A model) or 40..400
  int32_t clear_count;     // bytes the read loop discards before the first scan
  uint8_t r10[KALT18_R10_BYTES];
  uint8_t r50[KALT18_R50_BYTES];
  uint8_t driver_union;    // OR of the four masks
  Kalt18Freq freqs[NUM_KALT18_FREQ];
  Kalt18Driver drivers[NUM_KALT18_DRIVER];

  // Four frequencies of 10 kHz on drivers 1 and 5, drivers cleared, then reset.
  Kalt18Config();
  // Counts, model, rate, name and the default register images, then
  // computeRegisters; the frequencies and drivers stay.
  void reset();
  void computeRegisters();
  void countChannels();
  bool usesDriver(int k, int driver) const { return (freqs[k].mask >> driver) & 1; }

  // The file body after the toolkit header; reading fails with a
  // TavikException on a version below 1 or a short file.
  void IO(JFile &f);
  // Nothing for an empty path. With takeName the path (made relative to the
  // project) becomes the record's name. A file that cannot be read whole
  // leaves the fields as they were and shows "Could not read Kalt18 config.".
  bool load(JString const &path, bool takeName);
  // The old file stays until the new one is whole.
  bool store(JString const &path, bool takeName);
};

// Bit k of the result is bit 7 - k of the argument.
uint8_t ReverseBits(uint8_t b);
// The table entry of a frequency in kHz (out of range: the nearest end).
Kalt18FreqEntry Kalt18FreqTableEntry(int khz);
int Kalt18FreqTableIndex(int khz);
// The reference clock an entry's first byte selects, in Hz.
float Kalt18ReferenceClock(uint8_t b0);
// The bytes of the clear count of a record's masks.
int Kalt18ClearCount(uint8_t const masks[NUM_KALT18_FREQ]);
// The display texts of the dialog.
wchar_t const *Kalt18ModeText(int mode);
wchar_t const *Kalt18TypeText(int type);
