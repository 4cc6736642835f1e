// Byte writers for the component builder's files, laid out field by field
// from the record tables and sharing no code with the program: the tick
// option files "config\tubeforge\<name>_tick.opt".
#pragma once
#include <testsupport/bytes.h>

namespace tubeforgebytes {

// One tick kind's record, with the program's defaults.
struct TickParam {
  int version = 1;
  bool used = true, firstAlways = true, lastAlways = true;
  int firstLastBy = 2;
  bool alignEnds = false;
  int inc = 5;
  double tickLength = 1.0, maxLength = 5.0, closestTube = 1.0;
};

// The file header "Tick Options" version 1, then row ticks, then column ticks.
inline ByteWriter TickOptionFile(TickParam const &row, TickParam const &col) {
  ByteWriter w;
  w.fileHeader(L"Tick Options", 1, 0);
  for (TickParam const &p : {row, col}) {
    w.i32(p.version).u8(p.used).u8(p.firstAlways).u8(p.lastAlways).i32(p.firstLastBy).u8(p.alignEnds).i32(p.inc);
    w.f64(p.tickLength).f64(p.maxLength).f64(p.closestTube);
  }
  return w;
}

// The defaults: column ticks are not used.
inline TickParam DefaultColTicks() {
  TickParam p;
  p.used = false;
  return p;
}

} // namespace tubeforgebytes
