// ScreenParam and LissParam records written field by field from their layouts.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace screenparambytes {

struct Screen {
  int screen = 0;
  std::wstring kind;
  int view = 0, dset = 0, chan = 0;
};

inline ByteWriter &ScreenRecord(ByteWriter &w, Screen const &s, int version = 1) {
  return w.i32(version).i32(s.screen).jstring(s.kind).i32(s.view).i32(s.dset).i32(s.chan);
}

// The list body: count, then the strings.
inline ByteWriter &LissBody(ByteWriter &w, std::vector<std::wstring> const &codes) {
  w.count(static_cast<int64_t>(codes.size()));
  for (auto const &c : codes) w.jstring(c);
  return w;
}

inline ByteWriter &LissRecord(ByteWriter &w, std::vector<std::wstring> const &codes, int version = 1) {
  w.i32(version);
  return LissBody(w, codes);
}

} // namespace screenparambytes
