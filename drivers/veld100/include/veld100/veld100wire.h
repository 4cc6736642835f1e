// The VELD-100's wire protocol as both ends know it: the 20-byte command
// header of five big-endian words, the commands and modes, the 118-byte
// configuration block's layout, the four fixed words that mark the
// instrument's acknowledgement and the instrument's factory address. Plain
// C++ with no library of ours, so that the simulated instrument shares it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace veld100 {

int const PORT = 23;
// The address an instrument answers on when it leaves the factory.
char const FACTORY_ADDRESS[] = "192.168.0.100";

size_t const HEADER_BYTES = 20;
size_t const BLOCK_BYTES = 118;
int const NUM_BLOCK_SLOT = 8;
size_t const SLOT_RECORD_BYTES = 12;
// The coils that the block and the data stream carry.
int const NUM_BLOCK_COIL = 8;

enum Command : uint32_t {
  CMD_DATA = 1,
  CMD_READ_CONFIG = 2,
  CMD_WRITE_CONFIG = 3,
  CMD_MODE = 4,
  CMD_ACK = 6
};

enum Mode : uint32_t { MODE_OFF = 0, MODE_ON = 1, MODE_RESET_DDS = 2, MODE_TONE = 3 };

// Words 1 to 4 of every acknowledgement: they mark a VELD-100.
uint32_t const ACK_WORDS[4] = {0x56454C44u, 0x00000100u, 0x31303041u, 0x0000A55Au};

// Offsets of the block's fields (every field most significant byte first).
size_t const BLOCK_MODE = 0;
size_t const BLOCK_SLICE = 2;
size_t const BLOCK_CHAN = 4;
size_t const BLOCK_CAPS = 6;
size_t const BLOCK_BITS = 8;
size_t const BLOCK_SAMPS = 10;
size_t const BLOCK_PHASE = 12;
size_t const BLOCK_DEL = 14;
size_t const BLOCK_SPARE = 18;
size_t const BLOCK_SLOTS = 22;
// Within a slot record.
size_t const SLOT_DELAY = 0;
size_t const SLOT_GAIN = 2;
size_t const SLOT_COILS = 4;
size_t const SLOT_TUNING = 6;

// The instrument's clock: a frequency f makes the tuning word f * 2^48 / CLOCK_HZ.
double const CLOCK_HZ = 40000000.0;

struct Header {
  uint32_t command = 0;
  uint32_t word[4] = {0, 0, 0, 0};

  void encode(uint8_t *out) const {
    putWord(out, command);
    for (int i = 0; i < 4; ++i) putWord(out + 4 + 4 * i, word[i]);
  }
  static Header decode(uint8_t const *in) {
    Header h;
    h.command = getWord(in);
    for (int i = 0; i < 4; ++i) h.word[i] = getWord(in + 4 + 4 * i);
    return h;
  }
  bool isAck() const {
    if (command != CMD_ACK) return false;
    for (int i = 0; i < 4; ++i)
      if (word[i] != ACK_WORDS[i]) return false;
    return true;
  }
  static Header ack() {
    Header h;
    h.command = CMD_ACK;
    for (int i = 0; i < 4; ++i) h.word[i] = ACK_WORDS[i];
    return h;
  }

  static void putWord(uint8_t *out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
  }
  static uint32_t getWord(uint8_t const *in) {
    return (static_cast<uint32_t>(in[0]) << 24) | (static_cast<uint32_t>(in[1]) << 16) |
           (static_cast<uint32_t>(in[2]) << 8) | in[3];
  }
};

// The commands the driver sends.
inline Header ConfigCommand(Command c) {
  Header h;
  h.command = c;
  h.word[1] = static_cast<uint32_t>(BLOCK_BYTES);
  return h;
}
inline Header ModeCommand(uint32_t mode, uint32_t valuesPerBlock) {
  Header h;
  h.command = CMD_MODE;
  h.word[2] = mode & 0xFFFFu;
  h.word[3] = valuesPerBlock;
  return h;
}

// The simulated instrument's data: value of channel c (from 0) in scan s,
// X (part 0) or Y (part 1); each goes out least significant byte first.
inline int16_t SimValue(uint32_t s, int c, int part) {
  if (part == 0) return static_cast<int16_t>(static_cast<int>((s * (c + 3) * 11u) % 9000u) - 4500);
  return static_cast<int16_t>(static_cast<int>((s * (c + 1) * 17u) % 7000u) - 3500);
}

} // namespace veld100
