// Discovery datagrams of the instrument family, written field by field from
// their layout (64 bytes, words little-endian, addresses first octet first),
// independently of the socket library.
#pragma once
#include <testsupport/bytes.h>
#include <array>
#include <string>

namespace ipsetupbytes {

typedef std::array<uint8_t, 4> Address;
typedef std::array<uint8_t, 6> Mac;

struct NetSetup {
  Address tcp, mask, gateway;
};

inline ByteWriter &PutAddress(ByteWriter &w, Address const &a) {
  for (uint8_t b : a) w.u8(b);
  return w;
}

// The host's request: magic, "HOST", "READ", zeros.
inline ByteWriter Request() {
  ByteWriter w;
  w.u8(0x78).u8(0x56).u8(0x34).u8(0x12).u8(0x54).u8(0x53).u8(0x4F).u8(0x48).u8(0x44).u8(0x41).u8(0x45).u8(0x52);
  return w.padTo(64);
}

// An instrument's reply: its tag "VELD" (44 4C 45 56), its set-up, MAC and type.
inline ByteWriter Reply(Mac const &mac, NetSetup const &s, std::string const &type) {
  ByteWriter w;
  w.u32(0x12345678).u8(0x44).u8(0x4C).u8(0x45).u8(0x56).u32(0);
  PutAddress(w, s.tcp);
  PutAddress(w, s.mask);
  PutAddress(w, s.gateway);
  for (uint8_t b : mac) w.u8(b);
  return w.text8(type, 34);
}

// The host's configuration: the instrument's reply with "HOST", "WRIT" and the new set-up.
inline ByteWriter Config(Mac const &mac, NetSetup const &s, std::string const &type) {
  ByteWriter w;
  w.u32(0x12345678).u8(0x54).u8(0x53).u8(0x4F).u8(0x48).u8(0x54).u8(0x49).u8(0x52).u8(0x57);
  PutAddress(w, s.tcp);
  PutAddress(w, s.mask);
  PutAddress(w, s.gateway);
  for (uint8_t b : mac) w.u8(b);
  return w.text8(type, 34);
}

} // namespace ipsetupbytes
