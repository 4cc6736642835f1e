// Report files ("*.rep") written field by field from the entry record's table,
// for every entry version, sharing no code with the library.
#pragma once
#include "../../datamodel/tests/basisbytes.h"
#include "../../datamodel/tests/tubelocbytes.h"
#include <testsupport/bytes.h>
#include <string>
#include <vector>

namespace reportbytes {

// A cell with the default values is a plain blank on a white back colour. The style and the macro
// go out as one byte each, so keep them within 0 to 255.
struct Cell {
  wchar_t ch = L' ';
  unsigned style = 0, macro = 0;
  uint32_t text = 0, back = 0xFFFFFF;
};

// The leading 1 is written for a cell whatever the entry version is; the rest follows in
// declaration order, with the character as 16 bits.
inline void CellRecord(ByteWriter &w, Cell const &c) {
  w.i32(1).u16(c.ch).u8(c.style).u8(c.macro).u32(c.text).u32(c.back);
}

struct UserRec {
  std::wstring name, id, level;
};

// Holds the fields of the twelve versions side by side. EntryRecord picks by version number, so a
// field set for a version that lacks it is silently left out.
struct EntryRec {
  std::wstring fileName;
  fixture::Site site;
  std::wstring legName;   // version 1
  std::wstring outage;    // versions 4 on
  short outageNumber = 0; // versions up to 3
  short calNum = 0;
  int fileNum = 0;
  short row = 1, col = 1, sec = 0;
  std::wstring chan;      // versions 5 on
  std::wstring chanKind;  // versions up to 4, with the number
  int chanNumber = 0;
  basisbytes::MeasRec meas;
  tubelocbytes::Loc loc, fromLoc, toLoc;
  std::wstring defect;
  int pcnt = 0;
  std::wstring operType;
  tubelocbytes::Loc begTest, endTest;
  fixture::Probe probe;
  UserRec analyst;
  int entryTime = 0;
  std::wstring comment;
  int firstPoint = -1, lastPoint = -1;
  std::vector<basisbytes::ChannelRec> oldChannels; // version 1
  std::vector<Cell> header;                        // versions 2 on
  short id = 0;
  short leg = -1;
  UserRec oper;
  int flags = 0;                          // versions 3 on
  short chanIndex = -1, rawChan = 0;      // versions 6 on
  std::wstring util1, util2;              // versions 8 on
  std::wstring plan;                      // versions 10 on
  int liss[6] = {-1, -1, -1, -1, 0, 0};   // versions 11 on: before, after, centre, span, balance x, y
  int pusherDir = -1;                     // version 12
};

inline void UserRecord(ByteWriter &w, UserRec const &u) { fixture::User(w, u.name, u.id, u.level); }

// The order of the writes is the layout: moving one shifts everything behind it. Version 4, for
// example, takes the outage as text but still the channel as a kind and a number.
inline void EntryRecord(ByteWriter &w, EntryRec const &e, int version = 12) {
  using tubelocbytes::TubeLocRecord;
  w.i32(version).jstring(e.fileName);
  fixture::SiteRecord(w, e.site);
  if (version == 1) w.jstring(e.legName);
  if (version >= 4)
    w.jstring(e.outage);
  else
    w.i16(e.outageNumber);
  w.i16(e.calNum).i32(e.fileNum).i16(e.row).i16(e.col).i16(e.sec);
  if (version >= 5)
    w.jstring(e.chan);
  else
    w.jstring(e.chanKind).i32(e.chanNumber);
  basisbytes::MeasRecord(w, e.meas);
  TubeLocRecord(w, e.loc);
  TubeLocRecord(w, e.fromLoc);
  TubeLocRecord(w, e.toLoc);
  w.jstring(e.defect).i32(e.pcnt).jstring(e.operType);
  TubeLocRecord(w, e.begTest);
  TubeLocRecord(w, e.endTest);
  fixture::ProbeRecord(w, e.probe);
  UserRecord(w, e.analyst);
  w.i32(e.entryTime).jstring(e.comment).i32(e.firstPoint).i32(e.lastPoint);
  // Version 1 ends with its channel list. The early return keeps the header cells, the id, the leg
  // and the operator out of it.
  if (version == 1) {
    w.count(static_cast<int64_t>(e.oldChannels.size()));
    for (auto const &c : e.oldChannels) basisbytes::ChannelRecord(w, c);
    return;
  }
  w.count(static_cast<int64_t>(e.header.size()));
  for (auto const &c : e.header) CellRecord(w, c);
  w.i16(e.id);
  // Reached for versions 2 to 4. No EntryRec field holds these six bytes; a reader that fails to
  // skip them takes 0x2222 for the leg.
  if (version <= 4) w.i16(0x2222).i32(0x33333333);
  w.i16(e.leg);
  UserRecord(w, e.oper);
  if (version >= 3) w.i32(e.flags);
  if (version >= 6) w.i16(e.chanIndex).i16(e.rawChan);
  // Fixed values that a reader has to step over. In version 7 they end the record; in version 8
  // the two util strings follow.
  if (version == 7 || version == 8) {
    w.f32(9.5f);
    TubeLocRecord(w, {L"DROP", 1.0f, 5, 6.0f});
    TubeLocRecord(w, {L"DROP", 2.0f, 7, 8.0f});
  }
  if (version >= 8) w.jstring(e.util1).jstring(e.util2);
  if (version >= 10) w.jstring(e.plan);
  if (version >= 11)
    for (int v : e.liss) w.i32(v);
  if (version >= 12) w.i32(e.pusherDir);
}

// A whole report file: header "Tolvaran Report" 3.0, report version, count, entries.
inline ByteWriter ReportFile(std::vector<EntryRec> const &entries, int entryVersion = 12, int reportVersion = 1) {
  // The report version and the entry version are independent, and the entries of one file share
  // one entry version.
  ByteWriter w;
  w.fileHeader(L"Tolvaran Report", 3, 0);
  w.i32(reportVersion).count(static_cast<int64_t>(entries.size()));
  for (auto const &e : entries) EntryRecord(w, e, entryVersion);
  return w;
}

} // namespace reportbytes
