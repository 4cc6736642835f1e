// One report entry with every field set, as its record (for the byte writer)
// and as the entry it stands for; shared by the report tests.
#pragma once
#include <basislib/report.h>
#include "reportbytes.h"
#include <algorithm>

namespace reportbytes {

// Describes one report entry twice, as the record the byte writer emits and as the ReportEntry a
// reader should arrive at, so tests can compare the two. The two builders share no data: a value
// changed in one has to be changed by hand in the other. Some record fields, such as legName,
// outageNumber and chanKind, have no counterpart set in the entry. W copies a JString by its
// length instead of stopping at a terminator.
inline std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

inline EntryRec FullRecord() {
  EntryRec e;
  // The digit groups agree with fields set below: 000012 with calNum 12, 0007 with fileNum 7, 012
  // with row 12 and 034 with col 34.
  e.fileName = L"ecdata\\000012.CAL\\0007_012_034_000.DAT";
  e.site = {L"Owner", L"ST1", 2, L"SG-A", 1};
  e.legName = L"hot ";
  e.outage = L"R21";
  e.outageNumber = 7;
  e.calNum = 12;
  e.fileNum = 7;
  e.row = 12;
  e.col = 34;
  e.sec = 1;
  e.chan = L"M2";
  e.chanKind = L"MIX";
  e.chanNumber = 1;
  e.meas.type = L"Vpp";
  e.meas.text = L" 1.25 Vpp";
  e.meas.volts = 1.25;
  e.meas.angle = 45;
  e.meas.amplitude = 900;
  e.meas.balls = {{100, 255, 3}, {120, 255, 3}};
  e.loc = {L"TSP", 1.5f, 110, 20.0f};
  e.fromLoc = {L"TSP", 1.0f, 100, 19.5f};
  e.toLoc = {L"TSP", 2.0f, 120, 20.5f};
  e.defect = L"DNT";
  e.pcnt = 35;
  e.operType = L"PRI";
  e.begTest = {L"TEH", 0.0f, 3, 0.0f};
  e.endTest = {L"07H", 0.0f, 900, 200.0f};
  e.probe.model = L"A-720";
  e.probe.serial = L"SN9";
  e.probe.size = 720;
  e.analyst = {L"Ann Lyst", L"AL", L"IIA"};
  e.entryTime = 1600000000;
  e.comment = L"near support";
  e.firstPoint = 90;
  e.lastPoint = 130;
  e.header = {{L'T', 1, 2, 0x0000FF, 0xFFFFFF}, {L'X', 0, 0, 0, 0xC0C0C0}};
  e.id = 77;
  e.leg = 1;
  e.oper = {L"Op Erator", L"OP", L"II"};
  e.flags = 0x11;
  e.chanIndex = 5;
  e.rawChan = 8;
  e.util1 = L"u1";
  e.util2 = L"u2";
  e.plan = L"PLAN-A";
  // The order matters: FullEntry reads these positions as lissBefore, lissAfter, lissCenter, span,
  // balX and balY.
  int liss[6] = {40, 50, 110, 2000, -300, 400};
  std::copy(liss, liss + 6, e.liss);
  e.pusherDir = 1;
  return e;
}

// The entry the full record stands for.
inline ReportEntry FullEntry() {
  ReportEntry e;
  e.flags = 0x11;
  e.fileName = "ecdata\\000012.CAL\\0007_012_034_000.DAT";
  e.fileNum = 7;
  e.site.owner_name = "Owner";
  e.site.site_code = "ST1";
  e.site.unit_number = 2;
  e.site.comp_name = "SG-A";
  e.site.time_zone = 1;
  e.leg = 1;
  e.outage = "R21";
  e.calNum = 12;
  e.id = 77;
  e.row = 12;
  e.col = 34;
  e.sec = 1;
  e.chan = "M2";
  e.meas.type_name = "Vpp";
  e.meas.text = " 1.25 Vpp";
  e.meas.volts = 1.25;
  e.meas.angle = 45;
  e.meas.amplitude = 900;
  e.meas.addBall(100, 255, 3);
  e.meas.addBall(120, 255, 3);
  // The constructor takes only name and offset. Assigning it replaces the whole location, so point
  // and pos must be set afterwards or they would be lost.
  auto set = [](TubeLoc &l, char const *name, float offset, int point, float pos) {
    l = TubeLoc(name, offset);
    l.point = point;
    l.pos = pos;
  };
  set(e.loc, "TSP", 1.5f, 110, 20.0f);
  set(e.fromLoc, "TSP", 1.0f, 100, 19.5f);
  set(e.toLoc, "TSP", 2.0f, 120, 20.5f);
  e.defect = "DNT";
  e.pcnt = 35;
  set(e.begTest, "TEH", 0.0f, 3, 0.0f);
  set(e.endTest, "07H", 0.0f, 900, 200.0f);
  e.probe.model = "A-720";
  e.probe.serial = "SN9";
  e.probe.size = 720;
  e.pusherDir = 1;
  e.operType = "PRI";
  e.analyst.name = "Ann Lyst";
  e.analyst.id = "AL";
  e.analyst.level = "IIA";
  e.oper.name = "Op Erator";
  e.oper.id = "OP";
  e.oper.level = "II";
  e.entryTime = 1600000000;
  e.comment = "near support";
  e.firstPoint = 90;
  e.lastPoint = 130;
  e.chanIndex = 5;
  e.rawChan = 8;
  e.lissBefore = 40;
  e.lissAfter = 50;
  e.lissCenter = 110;
  e.span = 2000;
  e.balX = -300;
  e.balY = 400;
  e.util1 = "u1";
  e.util2 = "u2";
  e.plan = "PLAN-A";
  // The header needs its two cells before they are indexed. Values left unset, such as the first
  // cell's 0xFFFFFF background, rely on the cell defaults matching the record.
  e.setHeaderSize(2);
  e.header[0].ch = L'T';
  e.header[0].style = 1;
  e.header[0].macro = 2;
  e.header[0].textColor = 0x0000FF;
  e.header[1].ch = L'X';
  e.header[1].backColor = 0xC0C0C0;
  return e;
}

} // namespace reportbytes
