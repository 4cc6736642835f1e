// The first-generation pusher's register packets, shared by its driver and
// the simulated pusher (plain C++, no Windows headers): 16 bytes on TCP port
// 23, every field big-endian: command, register mask, four 16-bit registers.
#pragma once
#include <cstdint>

namespace registerwire {

int const PORT = 23;
// The address the pusher leaves the factory with.
char const FACTORY_ADDRESS[] = "192.168.0.100";
int const PACKET_SIZE = 16;
int const NUM_REGISTERS = 4;

enum Command : uint32_t { WRITE = 1, READ = 2, ACK = 3, KEEP_ALIVE = 4 };

// Register 0, the drive speed: 0x8000 stands still, 0x8000 +- 0x7FFF is full speed.
uint16_t const SPEED_ZERO = 0x8000;
int const SPEED_SPAN = 0x7FFF;
int const SPEED_REGISTER = 0;
int const RPC_REGISTER = 1; // the rotating probe's motor: 0 off to 0xFFFF full output
int const STATUS_REGISTER = 3;

struct Packet {
  uint32_t command = 0;
  uint32_t mask = 0;
  // Every packet the host sends holds these, but for the register it writes.
  uint16_t registers[NUM_REGISTERS] = {SPEED_ZERO, 0, 0, 0};

  void toBytes(uint8_t *out) const {
    put32(out, command);
    put32(out + 4, mask);
    for (int i = 0; i < NUM_REGISTERS; ++i) {
      out[8 + 2 * i] = static_cast<uint8_t>(registers[i] >> 8);
      out[9 + 2 * i] = static_cast<uint8_t>(registers[i]);
    }
  }
  static Packet fromBytes(uint8_t const *in) {
    Packet p;
    p.command = get32(in);
    p.mask = get32(in + 4);
    for (int i = 0; i < NUM_REGISTERS; ++i)
      p.registers[i] = static_cast<uint16_t>(in[8 + 2 * i] << 8 | in[9 + 2 * i]);
    return p;
  }

private:
  static void put32(uint8_t *out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  }
  static uint32_t get32(uint8_t const *in) {
    return static_cast<uint32_t>(in[0]) << 24 | static_cast<uint32_t>(in[1]) << 16 | static_cast<uint32_t>(in[2]) << 8 |
           in[3];
  }
};

} // namespace registerwire
