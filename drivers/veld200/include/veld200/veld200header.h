// Veld200Header: the 80-byte header in front of every command to and from the
// instrument. The magic and the scope block's last word travel in this
// machine's (little-endian) order; every other word is in network order.
// Payloads behind a header are little-endian and travel unconverted.
#pragma once
#include <veld200/veld200wire.h>
#include <veld200/virtexmemory.h>
#include <cstdint>

class JSocket;

class Veld200Header {
public:
  uint32_t magic;
  int32_t command;
  int32_t version; // 1 from the host; the firmware revision in an acknowledgement
  int32_t length;  // 80
  int32_t arg[4];
  int32_t air_chan; // -1: none
  int32_t air_x, air_y, air_thresh;
  uint16_t rpc_dac; // 0..4095
  uint16_t rpc_ir;
  VirtexScopeParam scope;

  explicit Veld200Header(int command = veld200wire::CMD_NONE) { init(command); }
  // A new header of the command: version 1, no air channel, the scope's 4096
  // samples; an acknowledgement carries the guard words.
  void init(int command);

  // The 80 bytes as they travel, and a header from them.
  void toWire(uint8_t *bytes) const;
  void fromWire(uint8_t const *bytes);
  // Whole headers over a connection; a failure throws JSocketException (and closes it).
  void send(JSocket &socket) const;
  void receive(JSocket &socket);

  // Command 13 with the four guard words (the magic is not looked at).
  bool isAck() const;
  // The acknowledgement of a configuration: throws "Invalid Ack Packet" or the
  // firmware message on the connection when this header is not a good one.
  void checkAck(JSocket &socket) const;
};

static_assert(sizeof(Veld200Header) == veld200wire::HEADER_SIZE, "the header is 80 bytes");
