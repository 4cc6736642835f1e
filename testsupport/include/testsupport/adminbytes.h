// The option files of the administration programs, written field by field
// from their record layouts: "queladmin.opt" (six folders) and "control.opt"
// (the address, the summary payload of 164 bytes and the tube-information
// payload of 112 bytes, at their documented offsets).
#pragma once
#include <testsupport/bytes.h>
#include <string>

namespace adminbytes {

struct QuelAdminFolders {
  std::wstring root = L"C:\\tolvaran\\";
  std::wstring data = L"C:\\tolvaran\\ecdata\\";
  std::wstring reports = L"C:\\tolvaran\\reports\\";
  std::wstring dbms = L"C:\\tolvaran\\dbms\\";
  std::wstring maps = L"C:\\tolvaran\\maps\\";
  std::wstring comp = L"C:\\tolvaran\\comp\\";
};

inline ByteWriter QuelAdminOptionsFile(QuelAdminFolders const &f, int version = 2) {
  ByteWriter w;
  w.fileHeader(L"QuelAdmin Options", version, 0);
  w.jstring(f.root).jstring(f.data).jstring(f.reports).jstring(f.dbms).jstring(f.maps).jstring(f.comp);
  return w;
}

// Bytes 0-39 plant, 40-55 component, 56-59 unit, 60-63 leg, 64-163 the rest.
struct Summary {
  std::string plant;
  std::string component;
  int unit = 0;
  int leg = 1;
  std::vector<uint8_t> rest = std::vector<uint8_t>(100, 0);
};

inline void SummaryBytes(ByteWriter &w, Summary const &s) {
  w.text8(s.plant, 40).text8(s.component, 16).i32(s.unit).i32(s.leg);
  std::vector<uint8_t> rest = s.rest;
  rest.resize(100, 0);
  w.bytes(rest);
}

// Per probe, 28 bytes: enabled (byte 0, bytes 1-3 padding), cal, section,
// row, column (int16 at 4, 6, 8, 10), comment (12-27).
struct Tube {
  bool enabled = true;
  int cal = 0, section = 0, row = 0, column = 0;
  std::string comment;
};

inline void TubeBytes(ByteWriter &w, Tube const &t) {
  w.u8(t.enabled ? 1 : 0).u8(0).u8(0).u8(0);
  w.i16(t.cal).i16(t.section).i16(t.row).i16(t.column).text8(t.comment, 16);
}

inline ByteWriter ControlOptionsFile(std::wstring const &address, Summary const &s, Tube const (&tubes)[4]) {
  ByteWriter w;
  w.fileHeader(L"Control Options", 1, 0);
  w.jstring(address);
  SummaryBytes(w, s);
  for (Tube const &t : tubes) TubeBytes(w, t);
  return w;
}

} // namespace adminbytes
