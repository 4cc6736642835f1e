// Raw data files for the tests, written from the record layouts and sharing
// no code with the library: the header record (sampleio's fixture writer)
// followed by sample records whose values are placed field by field, files of
// a cal folder, operator messages and set-up files.
#pragma once
#include "basisbytes.h"
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace datafile {

// Channel type codes of the sample records.
enum { IDX = 0, TIME = 1, DATA16 = 2, DATA32 = 3, RMS = 4, GAIN = 5, ENC = 6, STAT = 7, INPUT = 8, OVER = 9, FLAGS = 10 };

inline fixture::Chan Info(int type, int index, int offset, unsigned freq = 0, int testCoil = 1, int slot = 0) {
  fixture::Chan c;
  c.type = type;
  c.index = index;
  c.offset = offset;
  c.freq = freq;
  c.tester_coil = testCoil;
  c.probe_coil = testCoil;
  c.slot = slot;
  c.num = index;
  return c;
}

// Sample records of a fixed size, filled field by field.
class Samples {
public:
  explicit Samples(int bytesPerSample) : size(bytesPerSample) {}
  int bytesPerSample() const { return size; }
  size_t count() const { return bytes.size() / size; }
  // A new zeroed record; the fields are set with the put functions.
  Samples &record() {
    bytes.resize(bytes.size() + size, 0);
    return *this;
  }
  Samples &i16(int offset, int v) { return put(offset, &v, 2); }
  Samples &i32(int offset, int32_t v) { return put(offset, &v, 4); }
  Samples &i64(int offset, int64_t v) { return put(offset, &v, 8); }
  Samples &data16(int offset, int x, int y) { return i16(offset, x).i16(offset + 2, y); }
  Samples &data32(int offset, int32_t x, int32_t y) { return i32(offset, x).i32(offset + 4, y); }
  // Bytes after the last whole record (a record cut short).
  Samples &tail(size_t n) {
    bytes.resize(bytes.size() + n, 0xAB);
    return *this;
  }
  std::vector<uint8_t> const &get() const { return bytes; }
  // The same records with the two bytes of every 16-bit word swapped, as
  // converted files of big-endian machines hold them.
  std::vector<uint8_t> swapped() const {
    std::vector<uint8_t> out = bytes;
    for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
  }

private:
  Samples &put(int offset, void const *v, size_t n) {
    std::memcpy(&bytes[bytes.size() - size + offset], v, n);
    return *this;
  }
  int size;
  std::vector<uint8_t> bytes;
};

// "EC Data File": the header, then the samples.
inline ByteWriter DataFile(fixture::Header const &h, Samples const &samples) {
  ByteWriter w = fixture::DataFile(h);
  return w.bytes(samples.get());
}

// "Data Message" 1.0 and the text.
inline ByteWriter MessageFile(std::wstring const &text) {
  ByteWriter w;
  w.fileHeader(L"Data Message", 1, 0);
  return w.jstring(text);
}

inline std::wstring TubeFileName(int file, int row, int col, int sec, wchar_t const *ext) {
  wchar_t name[64];
  swprintf(name, 64, L"%04d_%03d_%03d_%03d%ls", file, row, col, sec, ext);
  return name;
}

inline void MakeFolders(std::wstring const &path) {
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
}

// The set-up file record: its version's Lissajous range, the screen entries,
// the raw channel count and the channel records.
struct ScreenEntry {
  int screen;
  std::wstring kind;
  int view, dset, chan;
};

struct SetupRec {
  int version = 2;
  int strip_scale = 30;
  int liss_before = 50, liss_after = 50; // version 2
  int liss_count = 101;                   // version 1
  std::vector<ScreenEntry> screens;
  int raw_count = 1;
  std::vector<basisbytes::ChannelRec> chans;
};

inline ByteWriter SetupFile(SetupRec const &s) {
  ByteWriter w;
  w.fileHeader(L"SetupFile", 1, 0);
  w.i32(s.version).i32(s.strip_scale);
  if (s.version >= 2)
    w.i32(s.liss_before).i32(s.liss_after);
  else
    w.i32(s.liss_count);
  w.count(static_cast<int64_t>(s.screens.size()));
  for (auto const &e : s.screens) w.i32(1).i32(e.screen).jstring(e.kind).i32(e.view).i32(e.dset).i32(e.chan);
  w.i32(s.raw_count);
  w.count(static_cast<int64_t>(s.chans.size()));
  for (auto const &c : s.chans) basisbytes::ChannelRecord(w, c);
  return w;
}

} // namespace datafile
