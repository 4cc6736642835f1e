// The TubeLoc record written field by field from its layout, for fixtures of
// every file that carries locations (reports, history, set-ups).
#pragma once
#include <testsupport/bytes.h>
#include <string>

namespace tubelocbytes {

struct Loc {
  std::wstring landmark;
  float offset = 0.0f;
  int point = -1;
  float pos = 0.0f;
};

inline ByteWriter &TubeLocRecord(ByteWriter &w, Loc const &l, int version = 1) {
  return w.i32(version).jstring(l.landmark).f32(l.offset).i32(l.point).f32(l.pos);
}

} // namespace tubelocbytes
