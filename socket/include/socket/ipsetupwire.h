// The discovery datagram of the instrument family, shared by the socket
// library and the simulated instruments (plain C++, no Windows headers).
// Every datagram is 64 bytes on UDP port 57720; words are 32-bit
// little-endian, addresses are bytes first octet first.
#pragma once
#include <cstdint>

namespace ipsetupwire {

int const PORT = 57720;
int const DATAGRAM_SIZE = 64;

uint32_t const MAGIC = 0x12345678;
uint32_t const TAG_HOST = 0x484F5354;  // "HOST": a request or configuration of the host
uint32_t const TAG_VELD = 0x56454C44;  // "VELD": the reply of an instrument of the family
uint32_t const CMD_READ = 0x52454144;  // "READ": every instrument answers with its set-up
uint32_t const CMD_WRIT = 0x57524954;  // "WRIT": the instrument of that MAC takes the set-up

// Byte offsets.
int const OFF_MAGIC = 0;
int const OFF_TAG = 4;
int const OFF_COMMAND = 8;
int const OFF_TCP = 12;
int const OFF_MASK = 16;
int const OFF_GATEWAY = 20;
int const OFF_MAC = 24;
int const MAC_SIZE = 6;
int const OFF_TYPE = 30;
int const TYPE_SIZE = 34;

inline uint32_t GetWord(uint8_t const *d, int at) {
  return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 | static_cast<uint32_t>(d[at + 2]) << 16 |
         static_cast<uint32_t>(d[at + 3]) << 24;
}

inline void PutWord(uint8_t *d, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace ipsetupwire
