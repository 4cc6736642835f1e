/*
 * Builds VELD-100 byte sequences: two settings files, a five-word command header and a 118-byte
 * block. The files and the header are appended in order through a ByteWriter, while the block is a
 * zeroed buffer that field() and slot() patch at fixed offsets, high byte first, in whatever order
 * they are called.
 */
#include <testsupport/veld100bytes.h>
#include <stdexcept>

namespace veld100bytes {

ByteWriter CfgFile(Cfg const &c, int recordVersion, std::wstring const &type) {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  w.i32(recordVersion);
  // Version 1 has this extra text and number and two filler stretches further down, so the fields
  // after them lie deeper in the file.
  if (recordVersion == 1) w.jstring(L"old config").i32(42);
  w.i32(c.sample_rate).i32(c.chan_count).i32(c.filter).i32(c.over_exp).i32(c.phase_exp).f64(c.radius);
  if (recordVersion == 1) w.bytes(std::vector<uint8_t>(256, 0xA1));
  for (int32_t m : c.coil_mode) w.i32(m);
  if (recordVersion == 1) w.bytes(std::vector<uint8_t>(1024, 0xB2)).bytes(std::vector<uint8_t>(1024, 0xC3));
  for (Slot const &s : c.slots) {
    for (Drive const &d : s.drive) w.f64(d.freq).f64(d.unit).i32(d.delay).i32(d.padding).f64(d.gain);
    for (uint8_t f : s.coils) w.u8(f);
  }
  return w;
}

ByteWriter OptFile(bool advanced, std::vector<std::wstring> const &names, int bodyVersion) {
  ByteWriter w;
  w.fileHeader(L"VELD-100 Options", 1, 0);
  w.i32(bodyVersion).u8(advanced ? 1 : 0);
  for (std::wstring const &n : names) {
    if (bodyVersion >= 3) w.i32(1);
    w.jstring(n);
  }
  return w;
}

std::vector<uint8_t> Header(uint32_t command, uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
  ByteWriter w;
  for (uint32_t v : {command, w1, w2, w3, w4}) w.be32(v);
  return w.get();
}

namespace {
struct Field {
  char const *name;
  size_t at;
  int width;
};
Field const FIELDS[] = {{"mode", 0, 2},  {"slice", 2, 2},  {"chan", 4, 2},   {"caps", 6, 2},
                        {"bits", 8, 2},  {"samps", 10, 2}, {"phase", 12, 2}, {"del", 14, 4}};
// Eight slots of 12 bytes fill 22 to 117 (22 + 8 * 12 = 118); bytes 18 to 21 have no named field
// and stay zero.
size_t const SLOTS = 22;
size_t const SLOT_SIZE = 12;
} // namespace

Block::Block() : bytes(118, 0) {}

void Block::put(size_t at, uint64_t value, int width) {
  // High byte first: 0x1234 in width 2 shifts by 8, then 0, giving 12 34. Bits above the width are
  // dropped.
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

Block &Block::field(std::string const &name, uint32_t value) {
  for (Field const &f : FIELDS)
    if (name == f.name) {
      put(f.at, value, f.width);
      return *this;
    }
  throw std::invalid_argument("no block field " + name);
}

Block &Block::slot(int slot, uint32_t delay, uint32_t gain, uint32_t mask, uint64_t tuning) {
  size_t at = SLOTS + SLOT_SIZE * static_cast<size_t>(slot);
  put(at, delay, 2);
  put(at + 2, gain, 2);
  put(at + 4, mask, 2);
  put(at + 6, tuning, 6);
  return *this;
}

} // namespace veld100bytes
