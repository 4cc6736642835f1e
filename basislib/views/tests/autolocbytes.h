// Auto-locate files ("*.loc") written field by field from their layout, with
// sets and training signals of every version.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <utility>
#include <vector>

namespace autolocbytes {

struct TrainRec {
  int version = 2;
  int channel = 0;
  double maxRadius = 0.0;
  std::vector<std::pair<int, int>> points; // 16-bit in version 1, 32-bit from 2
  std::vector<int> order;
};

struct TypeRec {
  std::wstring name;
  int channel = 0;
  bool active = true;
  double tolerance = 0.2;
  std::vector<TrainRec> sigs;
};

struct SetRec {
  int version = 2;
  int locChan = -1, threshold = 6000, delta = 3; // version 2 on
  int ppi = 30;
  double beginPos = 0.5;
  std::vector<TypeRec> types;
};

inline void TrainRecord(ByteWriter &w, TrainRec const &t) {
  w.i32(t.version).i32(t.channel).f64(t.maxRadius).count(static_cast<int64_t>(t.points.size()));
  for (auto const &p : t.points) {
    if (t.version == 1)
      w.i16(p.first).i16(p.second);
    else
      w.i32(p.first).i32(p.second);
  }
  w.count(static_cast<int64_t>(t.order.size()));
  for (int k : t.order) w.i32(k);
}

inline void TypeRecord(ByteWriter &w, TypeRec const &t) {
  w.i32(1).jstring(t.name).i32(t.channel).u8(t.active ? 1 : 0).f64(t.tolerance);
  w.count(static_cast<int64_t>(t.sigs.size()));
  for (auto const &s : t.sigs) TrainRecord(w, s);
}

inline void SetRecord(ByteWriter &w, SetRec const &s) {
  w.i32(s.version);
  if (s.version >= 2) w.i32(s.locChan).i32(s.threshold).i32(s.delta);
  w.i32(s.ppi).f64(s.beginPos).count(static_cast<int64_t>(s.types.size()));
  for (auto const &t : s.types) TypeRecord(w, t);
}

// The whole file: header "AutoLocate Param 5.0" 1.0, two ints written as 1, the sets.
inline ByteWriter LocFile(std::vector<SetRec> const &sets) {
  ByteWriter w;
  w.fileHeader(L"AutoLocate Param 5.0", 1, 0);
  w.i32(1).i32(1).count(static_cast<int64_t>(sets.size()));
  for (auto const &s : sets) SetRecord(w, s);
  return w;
}

} // namespace autolocbytes
