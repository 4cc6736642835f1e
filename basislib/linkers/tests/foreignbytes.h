// Files of other systems' formats for the tests, written field by field from
// their record layouts (big-endian where the format is) and sharing no code
// with the readers. Samples come from datafile::Samples (swapped() for the
// big-endian formats).
#pragma once
#include "../../datamodel/tests/datafilebytes.h"
#include <testsupport/bytes.h>
#include <cstdint>
#include <string>
#include <vector>

namespace foreignbytes {

uint32_t const DATA_IDENT = 0x55550200;

// ---- Miz43: 2040-byte header

struct Miz43Chan {
  int freqCode;
  int span;
  int rot;
};

struct Miz43Header {
  uint32_t ident = DATA_IDENT;
  std::string row = "12", col = "34";
  uint32_t period = 400; // microseconds
  int numChan = 0;
  int bytesPerSample = 0;
  std::vector<Miz43Chan> chans;
};

inline ByteWriter Miz43File(Miz43Header const &h, std::vector<uint8_t> const &samples = {}) {
  ByteWriter w;
  w.be32(h.ident).be32(0).be32(0).padTo(16).text8(h.row, 4).text8(h.col, 4).padTo(44);
  for (int t = 0; t < 4; ++t) w.be16(100 * (t + 1)).u8(1);
  w.padTo(56).be32(h.period).padTo(76);
  w.countAs(h.numChan, 1, true, 32).countAs(h.bytesPerSample, 1, true).padTo(90);
  for (size_t k = 0; k < 32; ++k) {
    Miz43Chan c = k < h.chans.size() ? h.chans[k] : Miz43Chan{0, 0, 0};
    w.be16(0).be16(c.freqCode).be16(c.span).be16(c.rot);
  }
  w.padTo(1004).be32(0).padTo(2040).bytes(samples);
  return w;
}

// ---- Miz27: 4096-byte header, no ident

struct Miz27Header {
  std::string row = "12", col = "34";
  int32_t period = 500;
  int32_t numChan = 0;
  int32_t bytesPerSample = 0;
  std::vector<int> freqCodes; // up to 8
};

inline ByteWriter Miz27File(Miz27Header const &h, std::vector<uint8_t> const &samples = {}) {
  ByteWriter w;
  w.padTo(12).text8(h.row, 4).text8(h.col, 4).padTo(52).be32(h.period).padTo(72);
  w.countAs(h.numChan, 4, true, 8).countAs(h.bytesPerSample, 4, true).padTo(1046);
  for (size_t i = 0; i < 8; ++i) w.be16(i < h.freqCodes.size() ? h.freqCodes[i] : 0);
  w.padTo(1070).be16(1).be16(2).padTo(4096).bytes(samples);
  return w;
}

// A message file: a header block of `headerBytes`, then lines of 80 characters.
inline ByteWriter ScreenLinesFile(size_t headerBytes, std::vector<std::string> const &lines, size_t lineBytes = 80) {
  ByteWriter w;
  w.padTo(headerBytes);
  for (auto const &l : lines) w.text8(l, lineBytes);
  return w;
}

} // namespace foreignbytes
