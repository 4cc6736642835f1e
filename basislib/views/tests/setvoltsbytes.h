// "config\system\set_volts.opt" written field by field from its layout.
#pragma once
#include <testsupport/bytes.h>

namespace setvoltsbytes {

struct Options {
  int propagate = 1;
  int whichChans = 2;
  float volts = 4.0f;
};

inline ByteWriter SetVoltsFile(Options const &o, int version = 1) {
  ByteWriter w;
  w.fileHeader(L"Set Volts Options", version, 0);
  w.i32(o.propagate).i32(o.whichChans).f32(o.volts);
  return w;
}

} // namespace setvoltsbytes
