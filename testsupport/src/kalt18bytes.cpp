/*
 * Builds test input as bytes: settings files, written field by field, and register images, which
 * are flat runs of register and value pairs with every value starting at 0. The register tables
 * fix the order of the pairs, while set and value find a pair by its register number.
 */
#include <testsupport/kalt18bytes.h>

namespace kalt18bytes {

namespace {
int const R10_ORDER[] = {PAIR_LOW_REGISTER, PAIR_HIGH_REGISTER, DRIVER_CLASS_REGISTER, RATE_REGISTER,
                         SPARE_REGISTER};
// Frequency bytes 0 to 3, odd-driver and timing values: the registers of frequencies 1 to 4.
int const R50_GROUPS[6][4] = {{235, 232, 233, 234}, {227, 224, 225, 226}, {231, 228, 229, 230},
                              {211, 208, 209, 210}, {239, 236, 237, 238}, {215, 212, 213, 214}};
} // namespace

// Record version 1 has a name, one more 32-bit field and a further 16-bit field per driver. The
// order of the writes is the file layout.
ByteWriter CfgFile(Cfg const &c, int recordVersion, std::wstring const &type) {
  ByteWriter w;
  w.fileHeader(type, 1, 0);
  w.i32(recordVersion);
  if (recordVersion == 1) w.jstring(L"old name");
  w.i32(c.chan_count).i32(c.drivers_used);
  if (recordVersion == 1) w.i32(77);
  w.i32(c.a_model).i32(c.sample_rate).u8(c.driver_union);
  for (Freq const &f : c.freqs) w.i16(f.khz).u8(f.mask);
  for (Driver const &d : c.drivers) {
    w.i32(recordVersion == 1 ? 1 : 2).i16(d.mode).i16(d.type).i16(d.vc);
    if (recordVersion == 1) w.i16(-5);
  }
  return w;
}

ByteWriter OptFile(std::vector<std::wstring> const &names) {
  ByteWriter w;
  w.fileHeader(L"Kalt18 Options", 1, 0);
  w.i32(1);
  for (std::wstring const &n : names) w.i32(1).jstring(n);
  return w;
}

Image Image::R10() {
  Image image;
  for (int reg : R10_ORDER) image.bytes.insert(image.bytes.end(), {static_cast<uint8_t>(reg), 0});
  return image;
}

// Six groups of four and the class register make 25 pairs, 50 bytes, beginning 235, 0, 232, 0.
Image Image::R50() {
  Image image;
  for (auto const &group : R50_GROUPS)
    for (int reg : group) image.bytes.insert(image.bytes.end(), {static_cast<uint8_t>(reg), 0});
  image.bytes.insert(image.bytes.end(), {static_cast<uint8_t>(CLASS_REGISTER), 0});
  return image;
}

Image &Image::set(int reg, uint8_t value) {
  // Steps by two so that a value equal to the register number is not taken for a register. An
  // absent register leaves the image unchanged.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == reg) bytes[i + 1] = value;
  return *this;
}

int Image::value(int reg) const {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == reg) return bytes[i + 1];
  // No byte can be -1, so it tells an absent register from one holding 0.
  return -1;
}

// Both indexes run from 0 to 3 and are not checked; byte 1 of the third frequency (k = 2) is
// register 225.
int FreqByteRegister(int byte, int k) { return R50_GROUPS[byte][k]; }
int OddDriverRegister(int k) { return R50_GROUPS[4][k]; }
int TimingRegister(int k) { return R50_GROUPS[5][k]; }

} // namespace kalt18bytes
