// The 80-byte command header as the instrument reads and writes it: the
// magic and the scope's last word in the sender's own (little-endian) order,
// the words between in network order, every payload little-endian.
#pragma once
#include <veld200/veld200wire.h>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace veld200sim {

// Fields are placed by explicit byte offsets, not by copying the struct, so its padding never
// matters. The defaults form a complete header, and a sender sets just the fields that differ.
struct WireHeader {
  uint32_t magic = veld200wire::HEADER_MAGIC;
  int32_t command = 0;
  int32_t version = veld200wire::HEADER_VERSION;
  int32_t length = veld200wire::HEADER_SIZE;
  int32_t arg[4] = {0, 0, 0, 0};
  int32_t air_chan = -1, air_x = 0, air_y = 0, air_thresh = 0;
  uint16_t rpc_dac = 0, rpc_ir = 0;
  // Entry 4 is the sample count that the scope reply uses.
  int32_t scope[7] = {0, 0, 0, 0, 4096, 0, 0};

  // Copies through memcpy because the address need not be aligned. The cast keeps the sign: ff ff
  // ff fe reads as -2.
  static int32_t Net32(uint8_t const *at) {
    uint32_t v;
    std::memcpy(&v, at, 4);
    return static_cast<int32_t>(ntohl(v));
  }
  static uint16_t Net16(uint8_t const *at) {
    uint16_t v;
    std::memcpy(&v, at, 2);
    return ntohs(v);
  }
  static void PutNet32(uint8_t *at, int32_t v) {
    uint32_t w = htonl(static_cast<uint32_t>(v));
    std::memcpy(at, &w, 4);
  }
  static void PutNet16(uint8_t *at, uint16_t v) {
    uint16_t w = htons(v);
    std::memcpy(at, &w, 2);
  }

  // Reads 80 bytes and stores each field as it comes, magic and length included, so the transcript
  // shows what was sent.
  void decode(uint8_t const *b) {
    std::memcpy(&magic, b, 4);
    command = Net32(b + 4);
    version = Net32(b + 8);
    length = Net32(b + 12);
    for (int i = 0; i < 4; ++i) arg[i] = Net32(b + 16 + 4 * i);
    air_chan = Net32(b + 32);
    air_x = Net32(b + 36);
    air_y = Net32(b + 40);
    air_thresh = Net32(b + 44);
    rpc_dac = Net16(b + 48);
    rpc_ir = Net16(b + 50);
    for (int i = 0; i < 6; ++i) scope[i] = Net32(b + 52 + 4 * i);
    // Not swapped, unlike its six neighbours: 01 00 00 00 is 1 here, where Net32 would give
    // 16777216.
    std::memcpy(&scope[6], b + 76, 4);
  }

  // The mirror of decode; an offset changed in one must change in the other. It fills all 80
  // bytes, so the buffer needs no clearing.
  void encode(uint8_t *b) const {
    std::memcpy(b, &magic, 4);
    PutNet32(b + 4, command);
    PutNet32(b + 8, version);
    PutNet32(b + 12, length);
    for (int i = 0; i < 4; ++i) PutNet32(b + 16 + 4 * i, arg[i]);
    PutNet32(b + 32, air_chan);
    PutNet32(b + 36, air_x);
    PutNet32(b + 40, air_y);
    PutNet32(b + 44, air_thresh);
    PutNet16(b + 48, rpc_dac);
    PutNet16(b + 50, rpc_ir);
    for (int i = 0; i < 6; ++i) PutNet32(b + 52 + 4 * i, scope[i]);
    std::memcpy(b + 76, &scope[6], 4);
  }

  // The transcript's note of a header read.
  std::string text() const {
    // The longest possible line is 280 characters, with every number at full width, so nothing is
    // cut. Another field needs this sum checked again.
    char line[320];
    snprintf(line, sizeof line,
             "header magic=%08x cmd=%d ver=%d len=%d args=%d,%d,%d,%d air=%d,%d,%d,%d rpc=%u,%u "
             "scope=%d,%d,%d,%d,%d,%d,%d",
             magic, command, version, length, arg[0], arg[1], arg[2], arg[3], air_chan, air_x, air_y, air_thresh,
             rpc_dac, rpc_ir, scope[0], scope[1], scope[2], scope[3], scope[4], scope[5], scope[6]);
    return line;
  }
};

} // namespace veld200sim
