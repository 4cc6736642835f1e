// Records of the standard layout written field by field from their layout,
// for every version, independent of the code under test.
#pragma once
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace standardbytes {

// Describes one expected layout record in memory, which Bytes passes to Write to be turned into
// bytes in file order. The defaults match a new screen at version 4, so a test sets only the
// fields it changes.
struct Record {
  int version = 4;
  std::wstring name = L"Review";
  bool locDisp = true, showDset = true, test = false, report = false, autoOn = false, strips = true, liss = true,
       rpc = false, compare = false, operType = true;
  int stripCount = 2;
  double stripFrac = 0.25;
  int lissRows = 1, lissCols = 2, lissOptions = 255;
  double lissFrac = 0.75;
  std::vector<std::vector<std::wstring>> lissParams; // each written with its version 1
  int cscanRows = 1, cscanCols = 1, cscanOptions = 255;
  double cscanFrac = 0.58;
  int compareRows = 10;
  bool rpcSpeed = false;
  int numEncoder = 0, planRows = 4, rpcSource = 0;
  std::wstring tester, pusher = L"<No Pusher>";
  std::wstring autoLibrary;
};

// Fields newer than r.version are left out even when they are set in the record. A version 3
// record therefore goes from compareRows straight to autoLibrary, which ends the record in every
// version.
inline ByteWriter &Write(ByteWriter &w, Record const &r) {
  w.i32(r.version).jstring(r.name).u8(r.locDisp);
  if (r.version >= 2) w.u8(r.showDset);
  w.u8(r.test).u8(r.report).u8(r.autoOn).u8(r.strips).u8(r.liss).u8(r.rpc);
  if (r.version >= 3) w.u8(r.compare).u8(r.operType);
  w.i32(r.stripCount).f64(r.stripFrac).i32(r.lissRows).i32(r.lissCols).i32(r.lissOptions).f64(r.lissFrac);
  w.count(static_cast<int64_t>(r.lissParams.size()));
  // An empty list still writes its version and a zero count, so later views keep their positions.
  for (auto const &p : r.lissParams) {
    w.i32(1).count(static_cast<int64_t>(p.size()));
    for (auto const &code : p) w.jstring(code);
  }
  w.i32(r.cscanRows).i32(r.cscanCols).i32(r.cscanOptions).f64(r.cscanFrac);
  if (r.version >= 3) w.i32(r.compareRows);
  if (r.version >= 4) w.u8(r.rpcSpeed).i32(r.numEncoder).i32(r.planRows).i32(r.rpcSource).jstring(r.tester).jstring(r.pusher);
  w.jstring(r.autoLibrary);
  return w;
}

inline ByteWriter Bytes(Record const &r) {
  ByteWriter w;
  return Write(w, r);
}

} // namespace standardbytes
