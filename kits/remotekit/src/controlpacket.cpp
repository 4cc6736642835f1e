/*
 * Builds control packets and converts their fixed-size text fields to and from strings. Each
 * constructor goes through init, which sets the type and zeroes the whole payload, before any
 * given record is copied in. PayloadSize gives the wire code the exact byte count that belongs to
 * a type.
 */
#include <remotekit/controlpacket.h>
#include <cstring>

JString ControlFieldText(char const *field, int size) {
  int n = 0;
  while (n < size && field[n]) ++n;
  JString text;
  // Widened as unsigned, so a byte such as 0xE9 stays 0xE9 instead of turning negative.
  for (int i = 0; i < n; ++i) text += static_cast<wchar_t>(static_cast<unsigned char>(field[i]));
  return text;
}

void SetControlField(char *field, int size, JString const &text) {
  std::memset(field, 0, static_cast<size_t>(size));
  // Leaves the last byte NUL: ten characters into an eight-byte field store seven.
  int n = text.length() < size - 1 ? text.length() : size - 1;
  for (int i = 0; i < n; ++i) field[i] = static_cast<char>(text[i] & 0xFF);
}

void ControlSummaryPacket::init() {
  std::memset(this, 0, sizeof *this);
  leg = 1;
}

void ControlConfigPacket::init() { std::memset(this, 0, sizeof *this); }

void ControlTubeInfoPacket::init() {
  std::memset(this, 0, sizeof *this);
  for (auto &tube : tubes) tube.enabled = true;
}

ControlPacket::ControlPacket(ControlPacketType t) { init(t); }

ControlPacket::ControlPacket(ControlSummaryPacket const &s) {
  init(CONTROL_SUMMARY);
  payload.summary = s;
}

ControlPacket::ControlPacket(ControlConfigPacket const &c) {
  init(CONTROL_CONFIG);
  payload.config = c;
}

ControlPacket::ControlPacket(ControlTubeInfoPacket const &t) {
  init(CONTROL_TUBE_INFO);
  payload.tubeInfo = t;
}

void ControlPacket::init(ControlPacketType newType) {
  type = newType;
  std::memset(&payload, 0, sizeof payload);
}

int ControlPacket::PayloadSize(ControlPacketType t) {
  switch (t) {
  case CONTROL_NONE: return 0;
  case CONTROL_SUMMARY: return sizeof(ControlSummaryPacket);
  case CONTROL_CONFIG: return sizeof(ControlConfigPacket);
  case CONTROL_TUBE_INFO: return sizeof(ControlTubeInfoPacket);
  case CONTROL_TESTERS_ON: return 4;
  case CONTROL_START_STOP: return 8;
  // 0 is a valid size, so an unknown type needs a negative one.
  default: return -1;
  }
}
