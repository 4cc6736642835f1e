// The golden history: report rows of three tubes of the demo model over two
// outages, and the history file that keeps every outage and every code but
// NDD of them, written from the file's layout (historybytes). The tube
// database's tests write it from the rows; the analysis program opens it.
#pragma once
#include "reporttable.h"
#include "../../../basislib/reports/tests/historybytes.h"
#include <dbms/historybuild.h>

namespace goldenhistory {

inline reporttable::Row Row(short row, short col, wchar_t const *outage, wchar_t const *defect, float volts, int pcnt,
                            int phase, wchar_t const *land, float offset) {
  reporttable::Row r;
  r.row = row;
  r.col = col;
  r.outage = outage;
  r.defect = defect;
  r.volts = volts;
  r.pcnt = pcnt;
  r.phase = phase;
  r.locLand = land;
  r.locOff = offset;
  return r;
}

inline std::vector<reporttable::Row> Rows() {
  reporttable::Row extended = Row(4, 10, L"2024 SPRING", L"DSI", 1.1f, 0, 60, L"TEH", 0);
  extended.fromLand = L"01H";
  extended.fromOff = -1.0f;
  extended.fromPnt = 300;
  extended.toLand = L"02H";
  extended.toOff = 2.0f;
  extended.toPnt = 900;
  extended.locPnt = 12;
  extended.locDist = 7;
  reporttable::Row first = Row(2, 5, L"2024 SPRING", L"PCT", 0.62f, 27, 95, L"02H", 0.5f);
  first.locPnt = 800;
  first.locDist = 120;
  return {first,
          Row(2, 5, L"2022 FALL", L"PCT", 0.41f, 18, 110, L"02H", 0.45f),
          Row(2, 5, L"2022 FALL", L"NDD", 0, 0, 0, L"", 0),
          extended,
          Row(7, 3, L"2022 FALL", L"DNT", 0.3f, 0, 150, L"TEH", 2.1f),
          Row(7, 3, L"2024 SPRING", L"NDD", 0, 0, 0, L"", 0)};
}

inline historybytes::EntryRec Rec(short row, short col, wchar_t const *outage, wchar_t const *defect, float volts,
                                  int pcnt, int phase, tubelocbytes::Loc loc, int tubeSeq, int outageSeq) {
  historybytes::EntryRec e;
  e.cal = 1;
  e.leg = 1;
  e.row = row;
  e.col = col;
  e.chan = L"1";
  e.volts = volts;
  e.phase = phase;
  e.pcnt = pcnt;
  e.defect = defect;
  e.loc = loc;
  e.begTest = L"TEH";
  e.endTest = L"TEC";
  e.analyst = L"AN";
  e.oper = L"OP";
  e.outage = outage;
  e.probeModel = L"A-720-M";
  e.probeSize = 720;
  e.time = static_cast<int>(reporttable::ENTRY_TIME);
  e.tubeSeq = tubeSeq;
  e.outageSeq = outageSeq;
  return e;
}

inline tubelocbytes::Loc Loc(wchar_t const *land, float offset, int point, float pos) {
  tubelocbytes::Loc l;
  l.landmark = land;
  l.offset = offset;
  l.point = point;
  l.pos = pos;
  return l;
}

// In the fetch's order, NDD left out, numbered anew.
inline ByteWriter File() {
  historybytes::EntryRec extended =
      Rec(4, 10, L"2024 SPRING", L"DSI", 1.1f, 0, 60, Loc(L"01H", -1.0f, 300, 0), 1, 0);
  extended.toLoc = Loc(L"02H", 2.0f, 900, 0);
  return historybytes::HistoryFile({Rec(2, 5, L"2024 SPRING", L"PCT", 0.62f, 27, 95, Loc(L"02H", 0.5f, 800, 120), 0, 0),
                                    Rec(2, 5, L"2022 FALL", L"PCT", 0.41f, 18, 110, Loc(L"02H", 0.45f, 0, 0), 0, 1),
                                    extended,
                                    Rec(7, 3, L"2022 FALL", L"DNT", 0.3f, 0, 150, Loc(L"TEH", 2.1f, 0, 0), 2, 0)});
}

// The history the tube database builds from a report table holding Rows():
// every row fetched and numbered, every outage and every code but NDD kept.
inline JArray<HistoryEntry> KeptEntries(CDaoDatabase &db) {
  JArray<HistoryEntry> entries;
  FetchHistoryEntries(db, entries);
  NumberHistoryEntries(entries);
  JArray<OutageFilter> outages;
  JArray<DefectFilter> defects;
  FetchOutages(db, outages);
  FetchDefects(db, defects);
  for (int i = 0; i < defects.getCount(); ++i) defects[i].use = defects[i].code != "NDD";
  FilterHistoryEntries(entries, KEEP_ALL_OUTAGES, outages, defects);
  return KeptHistoryEntries(entries, HSK_DEFAULT);
}

} // namespace goldenhistory
