// Fixtures of the VELD-100 driver's formats, written field by field from the
// record layouts and independent of the driver's code: the configuration
// file ".cfg" (record versions 1 and 2), the option file "veld-100.opt"
// (body versions 1 to 3), the 20-byte command header and the 118-byte
// configuration block of the wire, fields placed by name.
#pragma once
#include <testsupport/bytes.h>
#include <cstdint>
#include <string>
#include <vector>

namespace veld100bytes {

struct Drive {
  double freq = 0, unit = 1000;
  int32_t delay = 10;
  int32_t padding = 0;
  double gain = 0.75;
};

struct Slot {
  Drive drive[4];
  uint8_t coils[64] = {};
};

// A record at the defaults of a new one, in the file's order.
struct Cfg {
  int32_t sample_rate = 1000, chan_count = 0, filter = 0, over_exp = 0, phase_exp = 0;
  double radius = 0.8;
  int32_t coil_mode[64];
  Slot slots[8];
  Cfg() {
    for (int32_t &m : coil_mode) m = 2;
  }
};

// Record version 1 carries a name, a number and 2304 bytes of old blocks.
ByteWriter CfgFile(Cfg const &c, int recordVersion = 2, std::wstring const &type = L"Tolvaran TesterConfig");
// Body version 3 has a version and a name per probe; 1 and 2 four names alone.
ByteWriter OptFile(bool advanced, std::vector<std::wstring> const &names, int bodyVersion = 3);

// Five big-endian words.
std::vector<uint8_t> Header(uint32_t command, uint32_t w1 = 0, uint32_t w2 = 0, uint32_t w3 = 0, uint32_t w4 = 0);

// The configuration block: every field 0 until set.
class Block {
public:
  Block();
  // "mode", "slice", "chan", "caps", "bits", "samps", "phase" (16 bits), "del" (32 bits).
  Block &field(std::string const &name, uint32_t value);
  // Slot from 0: delay, gain code, coil mask (16 bits each), tuning word (48 bits).
  Block &slot(int slot, uint32_t delay, uint32_t gain, uint32_t mask, uint64_t tuning);
  std::vector<uint8_t> const &get() const { return bytes; }

private:
  void put(size_t at, uint64_t value, int width);
  std::vector<uint8_t> bytes;
};

} // namespace veld100bytes
