// The 118-byte configuration block and its comparison with what the
// instrument reads back.
#include <veld100/veld100config.h>
#include <tavik/jdebug.h>
#include <tavik/jmemory.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

using namespace veld100;

namespace {

// All 48 bits set, the largest word Put48 can store without dropping high bits.
uint64_t const TUNING_LIMIT = (uint64_t(1) << 48) - 1;

// Stores the high byte first and keeps only the low 16 bits, so a larger value wraps: 70000 is
// stored as 4464.
void Put16(uint8_t *at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}

void Put32(uint8_t *at, uint32_t v) { Header::putWord(at, v); }

void Put48(uint8_t *at, uint64_t v) {
  for (int i = 0; i < 6; ++i) at[i] = static_cast<uint8_t>(v >> (8 * (5 - i)));
}

uint32_t Get16(uint8_t const *at) { return (static_cast<uint32_t>(at[0]) << 8) | at[1]; }

// The nearest integer of a value that may lie beyond an int (halves up).
int32_t RoundToInt(double v) {
  // NaN is the one value that differs from itself. It has to be caught here, because both range
  // tests below are false for it and it would reach nint.
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return nint(v);
}

// Only the first drive of the slot enters the record. Gain is scaled so that 1.0 becomes 4095; the
// default 0.75 gives 3071.25 and is stored as 3071. Bit k of the mask stands for coil index k, and
// coils from NUM_BLOCK_COIL up have no bit.
void PutSlot(uint8_t *at, Veld100Slot const &s) {
  Put16(at + SLOT_DELAY, static_cast<uint32_t>(s.drive[0].delay));
  Put16(at + SLOT_GAIN, static_cast<uint32_t>(RoundToInt(s.drive[0].gain * 4095)));
  uint32_t mask = 0;
  for (int k = 0; k < NUM_BLOCK_COIL; ++k)
    if (s.coilOn(k)) mask |= 1u << k;
  Put16(at + SLOT_COILS, mask);
  Put48(at + SLOT_TUNING, Veld100TuningWord(s.freq()));
}

} // namespace

Veld100Block::Veld100Block() { std::memset(bytes, 0, sizeof bytes); }

bool Veld100Block::operator==(Veld100Block const &o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }

// f * 2^48 / 40 MHz = f * 2^39 / 78125: the whole hertz exactly in 64 bits,
// the fraction of a hertz (mHz units) in double precision.
uint64_t Veld100TuningWord(double freq) {
  // Written as a negation so that NaN also ends here and never reaches the integer conversion.
  if (!(freq > 0)) return 0;
  if (freq >= CLOCK_HZ) return TUNING_LIMIT;
  if (freq >= 33554432.0) // beyond the instrument's range, and beyond 64 bits once shifted
    return static_cast<uint64_t>(std::ldexp(freq, 39) / 78125);
  double whole = std::floor(freq);
  uint64_t scaled = static_cast<uint64_t>(whole) << 39;
  // The remainder of the whole hertz is carried into the fraction, so the result is cut only once.
  // For 1.5 Hz, 2^39 / 78125 gives 7036874 with 32638 left over; adding 2^38 and dividing again
  // gives 3518437, and the word is 10555311.
  double rest = static_cast<double>(scaled % 78125) + std::ldexp(freq - whole, 39);
  uint64_t word = scaled / 78125 + static_cast<uint64_t>(rest / 78125);
  return word > TUNING_LIMIT ? TUNING_LIMIT : word;
}

Veld100Block Veld100Config::buildBlock(bool calMode) const {
  Veld100Block block;
  uint8_t *b = block.bytes;
  int lastActive = 0;
  uint32_t coils = 0;
  for (int i = 0; i < NUM_VELD100_SLOT; ++i) {
    Veld100Slot const &s = slots[i];
    if (!s.isActive()) continue;
    // Position of the last active slot, not a count: with only slots 1 and 4 active it is 4. The
    // records of idle slots keep the zeros set by the constructor.
    lastActive = i + 1;
    coils += static_cast<uint32_t>(s.coilCount());
    PutSlot(b + BLOCK_SLOTS + SLOT_RECORD_BYTES * i, s);
  }
  Put16(b + BLOCK_MODE, 0);
  Put16(b + BLOCK_SLICE, static_cast<uint32_t>(lastActive));
  Put16(b + BLOCK_CHAN, coils);
  Put16(b + BLOCK_CAPS, static_cast<uint32_t>(filter));
  Put16(b + BLOCK_BITS, static_cast<uint32_t>(over_exp));
  // An exponent of 3 sends 7. A negative exponent makes PowerOfTwo return 0, and the max keeps the
  // resulting -1 from being stored as 65535.
  Put16(b + BLOCK_SAMPS, static_cast<uint32_t>(std::max(0, PowerOfTwo(over_exp) - 1)));
  uint32_t phase = calMode && phase_exp >= 0 && phase_exp < 32 ? uint32_t(1) << phase_exp : 0;
  Put16(b + BLOCK_PHASE, phase);
  // Clock ticks per sample: 1000 Hz gives 40000. The field needs 32 bits because low rates exceed
  // 16, as 2 Hz gives 20000000.
  Put32(b + BLOCK_DEL, sample_rate > 0 ? static_cast<uint32_t>(40000000 / sample_rate) : 0);
  Put32(b + BLOCK_SPARE, 0);
  return block;
}

bool CompareReadBack(Veld100Block const &read, Veld100Block const &sent) {
  uint8_t const *r = read.bytes;
  uint8_t const *s = sent.bytes;
  auto same16 = [&](size_t at) { return Get16(r + at) == Get16(s + at); };
  bool delOk = Header::getWord(r + BLOCK_DEL) == Header::getWord(s + BLOCK_DEL);
  bool modeOk = same16(BLOCK_MODE), sliceOk = same16(BLOCK_SLICE), chanOk = same16(BLOCK_CHAN);
  bool capsOk = same16(BLOCK_CAPS), bitsOk = same16(BLOCK_BITS), sampsOk = same16(BLOCK_SAMPS);
  bool phaseOk = same16(BLOCK_PHASE);
  // The slot area is compared as raw bytes, idle slots included, so one differing byte anywhere
  // fails it. BLOCK_SPARE takes no part in the comparison.
  size_t const slotBytes = SLOT_RECORD_BYTES * NUM_BLOCK_SLOT;
  bool configOk = std::memcmp(r + BLOCK_SLOTS, s + BLOCK_SLOTS, slotBytes) == 0;
  if (delOk && modeOk && sliceOk && chanOk && capsOk && bitsOk && sampsOk && phaseOk && configOk) return true;
  Printf("del_ok   =%d\n", delOk);
  Printf("mode_ok  =%d\n", modeOk);
  Printf("slice_ok =%d\n", sliceOk);
  Printf("chan_ok  =%d\n", chanOk);
  Printf("caps_ok  =%d\n", capsOk);
  Printf("bits_ok  =%d\n", bitsOk);
  Printf("samps_ok =%d\n", sampsOk);
  Printf("phase_ok =%d\n", phaseOk);
  Printf("config_ok=%d\n", configOk);
  for (size_t i = 0; i < slotBytes; ++i)
    Printf("i=%3d temp=%02X config=%02X\n", static_cast<int>(i), r[BLOCK_SLOTS + i], s[BLOCK_SLOTS + i]);
  return false;
}
