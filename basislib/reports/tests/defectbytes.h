// Byte writers for defect lists ("*.def") and their option file, laid out
// field by field from the record table and sharing no code with the library.
#pragma once
#include <testsupport/bytes.h>
#include <testsupport/currentdir.h>
#include <string>
#include <vector>

namespace fixture {

struct Defect {
  std::wstring name, description;
  int required = -1, chan = -1;
  bool fly = false, pop = true;
  int version = 4;
};

inline void DefectRecord(ByteWriter &w, Defect const &d) {
  w.i32(d.version).jstring(d.name).jstring(d.description);
  if (d.version == 2) w.jstring(L"dropped by version 2 readers");
  if (d.version >= 3) w.i32(d.required).i32(d.chan);
  if (d.version >= 4) w.u8(d.fly).u8(d.pop);
}

// count -1 writes the number of records; any other is written as its low 32 bits.
inline ByteWriter DefectListFile(std::vector<Defect> const &defects, int64_t count = -1, int listVersion = 1) {
  ByteWriter w;
  w.fileHeader(L"Defect List", 1, 0);
  w.i32(listVersion).count(count != -1 ? count : static_cast<int64_t>(defects.size()));
  for (Defect const &d : defects) DefectRecord(w, d);
  return w;
}

inline ByteWriter DefectOptionsFile(std::wstring const &defectFile) {
  ByteWriter w;
  w.fileHeader(L"Defect List Options", 1, 0);
  w.jstring(defectFile);
  return w;
}

typedef InTempFolder InProject;

} // namespace fixture
