// The simulated VELD-200's data stream: how the instrument lays out one sample
// record from the register image it holds (its own reading of the image, not
// the driver's), and the deterministic values it records, so that tests can
// check every channel of an acquired file against what the instrument sent.
// Plain C++, shared by the simulator and the Windows tests.
#pragma once
#include <cstdint>
#include <cstring>

namespace veld200sim {

// Offsets of the image words the layout depends on.
int const SLOT_BYTES = 256;
int const SLOT_COIL_MASK = 32;
int const SLOT_ENCODER_MASK = 40;
int const CORE_OPTION_MASK = 4100;
int const CORE_CHAN_MASK = 4104;
int const CORE_SLOT_MASK = 4112;
int const CORE_NUM_CHAN = 4164;
int const CORE_DELAY_COUNT = 4180;
int const CLOCK_HZ = 66000000;

struct Section {
  bool present = false;
  int offset = 0;
  int size = 0;
  int count = 0; // entries
};

struct Layout {
  Section index, flags, time, data, rms, gains, encoders, status;
  bool bit32 = false;
  int bytes = 0; // per sample
  int rate = 0;  // samples a second; 0 when the image names no period
};

inline uint32_t ImageWord(uint8_t const *image, int offset) {
  uint32_t w;
  std::memcpy(&w, image + offset, 4);
  return w; // the image travels little-endian, as this machine holds words
}

inline int Bits(uint32_t v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

inline void Place(Layout &l, Section &s, bool present, int count, int entryBytes) {
  s.present = present;
  s.count = present ? count : 0;
  s.offset = l.bytes;
  s.size = s.count * entryBytes;
  l.bytes += s.size;
}

// The record as the instrument writes it for the image it holds.
inline Layout LayoutOf(uint8_t const *image) {
  Layout l;
  uint32_t chans = ImageWord(image, CORE_CHAN_MASK);
  uint32_t slotMask = ImageWord(image, CORE_SLOT_MASK);
  l.bit32 = (ImageWord(image, CORE_OPTION_MASK) >> 7) & 1;
  int coils = 0, encoders = 0, slots = 0;
  for (int i = 0; i < 16; ++i) {
    if (!((slotMask >> i) & 1)) continue;
    ++slots;
    coils += Bits(ImageWord(image, i * SLOT_BYTES + SLOT_COIL_MASK) & 0xFF);
    encoders += Bits(ImageWord(image, i * SLOT_BYTES + SLOT_ENCODER_MASK) & 0xF);
  }
  int numChan = static_cast<int>(ImageWord(image, CORE_NUM_CHAN) & 0x3FF);
  Place(l, l.index, (chans >> 1) & 1, 1, 4);
  Place(l, l.flags, (chans >> 6) & 1, 1, 4);
  Place(l, l.time, (chans >> 4) & 1, 1, 8);
  Place(l, l.data, true, numChan, l.bit32 ? 8 : 4);
  Place(l, l.rms, chans & 1, coils, 8);
  Place(l, l.gains, (chans >> 2) & 1, coils, 2);
  Place(l, l.encoders, (chans >> 5) & 1, encoders, 4);
  Place(l, l.status, (chans >> 3) & 1, slots, 4);
  uint32_t delay = ImageWord(image, CORE_DELAY_COUNT);
  l.rate = delay ? static_cast<int>(CLOCK_HZ / delay) : 0;
  return l;
}

// The values of sample s. Data values stay within 16 bits, so that both
// widths carry the same numbers.
inline int32_t IndexValue(uint64_t s) { return static_cast<int32_t>(s); }
inline int32_t FlagsValue(uint64_t s) { return static_cast<int32_t>(s % 5 == 0 ? 1 : 0); }
inline int64_t TimeValue(uint64_t s, int rate) { return rate ? static_cast<int64_t>(s * 1000000000ull / rate) : 0; }
inline int32_t DataX(uint64_t s, int channel) {
  return static_cast<int32_t>((s * (channel + 1) * 37 + channel * 1000) % 16000) - 8000;
}
inline int32_t DataY(uint64_t s, int channel) {
  return static_cast<int32_t>((s * (channel + 2) * 53 + channel * 700) % 12000) - 6000;
}
inline int16_t RmsX(uint64_t s, int entry) { return static_cast<int16_t>((s + entry * 11) % 3000); }
inline int16_t RmsY(uint64_t s, int entry) { return static_cast<int16_t>((s * 3 + entry * 7) % 3000); }
inline int32_t RmsMagnitude(uint64_t s, int entry) { return static_cast<int32_t>((s * 5 + entry * 13) % 5000); }
inline int16_t GainValue(uint64_t s, int entry) { return static_cast<int16_t>((entry + s / 1000) % 8); }
inline int32_t EncoderValue(uint64_t s, int entry) { return static_cast<int32_t>(s * (entry + 1)); }
inline uint32_t StatusValue(uint64_t s, int entry) {
  return (static_cast<uint32_t>(entry) << 16) | static_cast<uint32_t>(s & 0xFFFF);
}

inline void Put16(uint8_t *at, int16_t v) { std::memcpy(at, &v, 2); }
inline void Put32(uint8_t *at, int32_t v) { std::memcpy(at, &v, 4); }

// Writes sample s, l.bytes bytes.
inline void FillSample(Layout const &l, uint64_t s, uint8_t *out) {
  if (l.index.present) Put32(out + l.index.offset, IndexValue(s));
  if (l.flags.present) Put32(out + l.flags.offset, FlagsValue(s));
  if (l.time.present) {
    int64_t t = TimeValue(s, l.rate);
    std::memcpy(out + l.time.offset, &t, 8);
  }
  for (int c = 0; c < l.data.count; ++c) {
    if (l.bit32) {
      Put32(out + l.data.offset + 8 * c, DataX(s, c));
      Put32(out + l.data.offset + 8 * c + 4, DataY(s, c));
    } else {
      Put16(out + l.data.offset + 4 * c, static_cast<int16_t>(DataX(s, c)));
      Put16(out + l.data.offset + 4 * c + 2, static_cast<int16_t>(DataY(s, c)));
    }
  }
  for (int e = 0; e < l.rms.count; ++e) {
    Put16(out + l.rms.offset + 8 * e, RmsX(s, e));
    Put16(out + l.rms.offset + 8 * e + 2, RmsY(s, e));
    Put32(out + l.rms.offset + 8 * e + 4, RmsMagnitude(s, e));
  }
  for (int e = 0; e < l.gains.count; ++e) Put16(out + l.gains.offset + 2 * e, GainValue(s, e));
  for (int e = 0; e < l.encoders.count; ++e) Put32(out + l.encoders.offset + 4 * e, EncoderValue(s, e));
  for (int e = 0; e < l.status.count; ++e)
    Put32(out + l.status.offset + 4 * e, static_cast<int32_t>(StatusValue(s, e)));
}

} // namespace veld200sim
