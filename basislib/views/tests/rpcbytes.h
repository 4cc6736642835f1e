// "*.rpc" and "*.prf" written field by field from their layouts.
#pragma once
#include <testsupport/bytes.h>
#include <utility>
#include <vector>

namespace rpcbytes {

// Builds the bytes of two kinds of file in memory from structs whose defaults already make a
// complete file, so a test needs to set just the fields it is about. The writers put the fields
// out in a fixed order and with fixed widths, and a change to either changes the layout.
struct Settings {
  int trigChan = 0, delta = 4;
  double pcnt = 0.8, effDiameter = 0.75;
  int minAxial = 25, minCirc = 30;
  unsigned slew = 1;
  int axialFilter = 1, circFilter = 0;
  double axialSpeed = 0.0;
  std::vector<std::pair<int, int>> coils; // coil number, offset index
};

inline ByteWriter SettingsFile(Settings const &s) {
  ByteWriter w;
  w.fileHeader(L"RpcSettingsFile", 1, 0);
  w.i32(1);
  w.i32(1).i32(s.trigChan).i32(s.delta).f64(s.pcnt);
  w.i32(1).f64(s.effDiameter).i32(s.minAxial).i32(s.minCirc);
  w.i32(1).u8(s.slew).i32(s.axialFilter).i32(s.circFilter);
  w.f64(s.axialSpeed);
  // The count goes ahead of the records, so an empty coil list is still written as a count of 0.
  w.count(static_cast<int64_t>(s.coils.size()));
  for (auto const &c : s.coils) w.i32(1).i32(c.first).i32(c.second);
  return w;
}

struct Preferences {
  unsigned followLiss = 1;
  int ballDiam = 3;
  unsigned sync[4] = {0, 0, 0, 0};
};

inline ByteWriter PreferencesFile(Preferences const &p) {
  ByteWriter w;
  w.fileHeader(L"RpcPreferencesFile", 1, 0);
  w.i32(1);
  w.u8(p.followLiss).i32(p.ballDiam);
  for (unsigned s : p.sync) w.u8(s);
  return w;
}

} // namespace rpcbytes
