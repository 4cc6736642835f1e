// Fixtures of the 18-series driver's formats, written field by field from
// the record layouts and independent of the driver's code: the
// configuration file ".cfg" (record versions 1 and 2), the option file
// "kalt18.opt" and the two register images, placed by register number.
#pragma once
#include <testsupport/bytes.h>
#include <cstdint>
#include <string>
#include <vector>

namespace kalt18bytes {

struct Freq {
  int khz;
  unsigned mask;
};

struct Driver {
  int mode, type, vc;
};

// A record at the defaults of a new one, in the file's order.
struct Cfg {
  int32_t chan_count = 0, drivers_used = 0, a_model = 1, sample_rate = 400;
  unsigned driver_union = 0;
  Freq freqs[4] = {{10, 0x11}, {10, 0x11}, {10, 0x11}, {10, 0x11}};
  Driver drivers[8] = {};
};

// Record version 1 carries a name, a number and one more int16 per driver entry.
ByteWriter CfgFile(Cfg const &c, int recordVersion = 2, std::wstring const &type = L"Kalt18Config");
// "config\test\kalt18.opt": the configuration file of each of the four probes.
ByteWriter OptFile(std::vector<std::wstring> const &names);

// The register images: pairs of register number and value in the order of
// the layout table, every value 0 until set.
class Image {
public:
  // 10 bytes: registers 10, 11, 9, 8, 13.
  static Image R10();
  // 50 bytes: the frequency bytes 0 to 3, the odd-driver and timing values of
  // frequencies 1 to 4, then the driver class.
  static Image R50();
  Image &set(int reg, uint8_t value);
  // The value of a register, -1 when the image has none.
  int value(int reg) const;
  std::vector<uint8_t> const &get() const { return bytes; }

private:
  std::vector<uint8_t> bytes;
};

// R50's register numbers by what they hold, k the frequency from 0.
int FreqByteRegister(int byte, int k);
int OddDriverRegister(int k);
int TimingRegister(int k);
int const CLASS_REGISTER = 219;
// R10's.
int const PAIR_LOW_REGISTER = 10, PAIR_HIGH_REGISTER = 11, DRIVER_CLASS_REGISTER = 9, RATE_REGISTER = 8,
          SPARE_REGISTER = 13;

} // namespace kalt18bytes
