// History files ("*.hst") and the two imported text forms, written from their
// layouts and sharing no code with the library.
#pragma once
#include "../../datamodel/tests/tubelocbytes.h"
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace historybytes {

struct EntryRec {
  int version = 1;
  int cal = 0, leg = 1;
  short row = 0, col = 0, sec = 0;
  std::wstring chan;
  float volts = 0;
  int phase = 0, pcnt = 0;
  std::wstring defect;
  tubelocbytes::Loc loc, toLoc;
  std::wstring begTest, endTest, analyst, oper, outage, probeModel;
  int probeSize = 0, time = 0, tubeSeq = 0, outageSeq = 0;
};

inline void EntryRecord(ByteWriter &w, EntryRec const &e) {
  w.i32(e.version).i32(e.cal).i32(e.leg).i16(e.row).i16(e.col).i16(e.sec).jstring(e.chan).f32(e.volts);
  w.i32(e.phase).i32(e.pcnt).jstring(e.defect);
  tubelocbytes::TubeLocRecord(w, e.loc);
  tubelocbytes::TubeLocRecord(w, e.toLoc);
  w.jstring(e.begTest).jstring(e.endTest).jstring(e.analyst).jstring(e.oper).jstring(e.outage).jstring(e.probeModel);
  w.i32(e.probeSize).i32(e.time).i32(e.tubeSeq).i32(e.outageSeq);
}

// The file header "Tolvaran History" 1.0, the record version, the count, the entries.
inline ByteWriter HistoryFile(std::vector<EntryRec> const &entries, int version = 1) {
  ByteWriter w;
  w.fileHeader(L"Tolvaran History", 1, 0);
  w.i32(version).count(static_cast<int64_t>(entries.size()));
  for (auto const &e : entries) EntryRecord(w, e);
  return w;
}

inline ByteWriter TextFile(std::vector<std::string> const &lines, char const *end = "\r\n") {
  ByteWriter w;
  for (auto const &line : lines) {
    for (char c : line) w.u8(static_cast<unsigned char>(c));
    for (char const *p = end; *p; ++p) w.u8(static_cast<unsigned char>(*p));
  }
  return w;
}

// A line of a RezivIdudo table: each text at its starting column, blanks between.
struct STField {
  size_t column;
  std::string text;
};

inline std::string STLine(std::vector<STField> const &fields) {
  std::string line;
  for (auto const &f : fields) {
    if (line.size() < f.column) line.resize(f.column, ' ');
    line.replace(f.column, f.text.size(), f.text);
  }
  return line;
}

} // namespace historybytes
