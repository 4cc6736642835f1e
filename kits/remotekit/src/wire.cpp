/*
 * Turns control packets into request bytes and back, and builds the host's replies.
 * DecodeControlRequest checks the size, lets DecodeHeader judge the 12 header bytes, and copies
 * the payload only when all lengths agree. Both directions take a type's length from
 * ControlPacket::PayloadSize.
 */
#include "wire.h"
#include <cstring>

namespace remotewire {

namespace {
void PutInt(std::string &out, int32_t v) { out.append(reinterpret_cast<char const *>(&v), 4); }
} // namespace

void StartWinsock() {
  static bool started = false;
  if (started) return;
  WSADATA data;
  // A failed startup leaves the flag false, so the next call tries again.
  started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

bool DecodeHeader(unsigned char const *header, ControlPacketType &type, int &length, std::string &why) {
  if (std::memcmp(header, "QFCP", 4) != 0) {
    why = "not a control packet";
    return false;
  }
  int32_t t, n;
  std::memcpy(&t, header + 4, 4);
  std::memcpy(&n, header + 8, 4);
  int expected = ControlPacket::PayloadSize(t);
  if (expected < 0) {
    why = "unknown packet type";
    return false;
  }
  if (n != expected) {
    why = "wrong payload length";
    return false;
  }
  type = t;
  length = n;
  return true;
}

std::string EncodeRequest(ControlPacket const &packet) {
  std::string out("QFCP");
  int size = ControlPacket::PayloadSize(packet.type);
  // An unknown type goes out as a bare header with length 0, so the receiver can refuse it by its
  // type.
  if (size < 0) size = 0;
  PutInt(out, packet.type);
  PutInt(out, size);
  out.append(reinterpret_cast<char const *>(packet.payload.bytes), static_cast<size_t>(size));
  return out;
}

std::string EncodeReply(bool taken, std::string const &text) {
  std::string out;
  PutInt(out, taken ? 1 : 0);
  PutInt(out, static_cast<int32_t>(text.size()));
  out += text;
  return out;
}

} // namespace remotewire

bool DecodeControlRequest(unsigned char const *bytes, size_t size, ControlPacket &packet, JString &why) {
  // A refused request leaves the packet empty, with no type.
  packet.init(CONTROL_NONE);
  ControlPacketType type = 0;
  int length = 0;
  std::string reason;
  if (size < static_cast<size_t>(remotewire::HEADER_SIZE)) reason = "short request";
  else if (!remotewire::DecodeHeader(bytes, type, length, reason)) {
  } else if (size != static_cast<size_t>(remotewire::HEADER_SIZE + length)) {
    reason = "wrong request length";
  } else {
    // The length now equals the type's payload size, so the copy fits; a testers-on request is 12
    // + 4 = 16 bytes.
    packet.init(type);
    std::memcpy(packet.payload.bytes, bytes + remotewire::HEADER_SIZE, static_cast<size_t>(length));
    return true;
  }
  why = reason.c_str();
  return false;
}
