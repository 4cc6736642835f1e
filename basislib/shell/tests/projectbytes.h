// Project files written byte by byte from the record layouts, for every
// version of the project record, sharing no code with the library; the site
// record inside is sampleio's fixture writer.
#pragma once
#include "../../../sampleio/tests/sampleio_bytes.h"
#include <testsupport/bytes.h>
#include <string>

namespace projbytes {

struct Record {
  int version = 6;
  int created = 1000000000;
  std::wstring createdRev = L"5.1";
  std::wstring modifiedRev = L"6.0";   // version 4 and later
  std::wstring notes = L"notes";
  fixture::Site site = {L"Owner Co", L"ABC", 2, L"SG-B", -6}; // written as version 3
  std::wstring outage = L"2019 FALL";
  // Versions 1 to 5.
  std::wstring formats[4] = {L"Anser", L"Miz40", L"Tolvaran", L"Raw"};
  std::wstring dirs[4] = {L"d1\\", L"d2\\", L"d3\\", L"d4\\"};
  bool dropped = true;                 // version 5 only
  std::wstring legacy[2] = {L"VELD-100", L"SPOOL"};
  bool useHistory = false;
  int historyRows = 7;
  int historyFields = 9;
  bool showOperType = false;
  int legacyYear = 2003;
  bool requireLogon = true;            // version 2 and later
  int flags = 5;                       // version 3 and later
};

// The whole project file: header "Quellaform Project" version 1, then the record.
inline ByteWriter ProjectFile(Record const &r) {
  ByteWriter w;
  w.fileHeader(L"Quellaform Project", 1, 0);
  w.i32(r.version).i32(r.created).jstring(r.createdRev);
  if (r.version >= 4) w.jstring(r.modifiedRev);
  w.jstring(r.notes);
  fixture::SiteRecord(w, r.site);
  w.jstring(r.outage);
  if (r.version <= 5) {
    for (int i = 0; i < 4; ++i) w.jstring(r.formats[i]).jstring(r.dirs[i]);
    if (r.version == 5) w.u8(r.dropped ? 1 : 0);
    w.jstring(r.legacy[0]).jstring(r.legacy[1]);
    w.u8(r.useHistory ? 1 : 0).i32(r.historyRows).i32(r.historyFields).u8(r.showOperType ? 1 : 0).i32(r.legacyYear);
  }
  if (r.version >= 2) w.u8(r.requireLogon ? 1 : 0);
  if (r.version >= 3) w.i32(r.flags);
  return w;
}

} // namespace projbytes
