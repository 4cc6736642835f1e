// Screen files ("layouts.scr") written field by field from their layout: the
// option header "Screen Layout", then sixteen screens of the version asked.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace layoutbytes {

// One screen of a version 3 file; an empty type writes no layout record.
struct Screen {
  std::wstring type, name;
  int value = 0; // the record of the tests' value layouts
};

inline void ValueRecord(ByteWriter &w, int value) { w.i32(1).i32(value); }

inline ByteWriter ScreenFile(std::vector<Screen> const &screens, int version = 3) {
  ByteWriter w;
  w.fileHeader(L"Screen Layout", version, 0);
  for (auto const &s : screens) {
    w.jstring(s.type).jstring(s.name);
    if (!s.type.empty()) ValueRecord(w, s.value);
  }
  return w;
}

// Sixteen empty screens with the given ones in front.
inline std::vector<Screen> Screens(std::vector<Screen> front) {
  front.resize(16);
  return front;
}

} // namespace layoutbytes
