// Ground of the conversion's tests: text reports laid out in columns, the
// entries they are expected to give (as one summary line each, and as the
// records of the report file STORE writes), and the settings STORE fills in.
#pragma once
#include "../../../basislib/reports/tests/reportbytes.h"
#include <basislib/project.h>
#include <basislib/report.h>
#include <basislib/reportschema.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace convtest {

inline std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t const *>(s), s.length()); }

// A line of fixed columns: each text at its 0-based column, blanks between,
// at least minWidth characters long (an empty text takes no room).
inline std::wstring Cols(std::vector<std::pair<int, std::wstring>> const &parts, size_t minWidth = 0) {
  std::wstring line(minWidth, L' ');
  for (auto const &p : parts) {
    if (p.second.empty()) continue;
    size_t end = static_cast<size_t>(p.first) + p.second.size();
    if (line.size() < end) line.resize(end, L' ');
    line.replace(static_cast<size_t>(p.first), p.second.size(), p.second);
  }
  return line;
}

// A text file of the lines, each ended by a carriage return and a line feed.
inline bool WriteTextReport(std::wstring const &path, std::vector<std::wstring> const &lines) {
  std::string bytes;
  for (auto const &l : lines) {
    for (wchar_t c : l) bytes += static_cast<char>(c);
    bytes += "\r\n";
  }
  return WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

struct Loc {
  std::wstring land;
  float offset = 0;
  int point = -1;
};

// One entry as the tests see it; the defaults are those of a line's new entry
// before it is parsed (no cal, no section, no time).
struct Seen {
  std::wstring header; // a header entry's text, blanks at its end dropped
  bool isHeader = false;
  int sec = -1, row = 1, col = 1, cal = -1, leg = -1;
  double volts = 0, angle = 0;
  std::wstring kind;
  int pcnt = 0;
  std::wstring defect, chan;
  Loc loc, from, to;
  std::wstring beg, end, analyst, oper, operType, probeType, probeSerial, fileName;
  int fileNum = 0;
  std::wstring util1, util2, comment;
  long time = 0;
  bool completed = false; // site and outage of the project
};

inline std::string N(std::wstring const &s) { return Narrow(s); }

inline std::string LocText(Loc const &l) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "@%g", static_cast<double>(l.offset));
  return N(l.land) + buf + (l.point != -1 ? "#" + std::to_string(l.point) : "");
}

// One line: "H text" for a header; the tube, cal, leg and every field that is set for an indication.
inline std::string Describe(Seen const &s) {
  std::string d = s.isHeader ? "H " + N(s.header) + " |" : "";
  char buf[200];
  std::snprintf(buf, sizeof buf, "%d/%d/%d cal=%d leg=%d", s.sec, s.row, s.col, s.cal, s.leg);
  d += buf;
  if (s.volts != 0 || s.angle != 0 || !s.kind.empty()) {
    std::snprintf(buf, sizeof buf, " %s=%g/%g", s.kind.empty() ? "volts" : N(s.kind).c_str(), s.volts, s.angle);
    d += buf;
  }
  if (s.pcnt) d += " pcnt=" + std::to_string(s.pcnt);
  if (!s.defect.empty()) d += " def=" + N(s.defect);
  if (!s.chan.empty()) d += " ch=" + N(s.chan);
  if (!s.loc.land.empty() || s.loc.point != -1) d += " loc=" + LocText(s.loc);
  if (!s.from.land.empty()) d += " from=" + LocText(s.from);
  if (!s.to.land.empty()) d += " to=" + LocText(s.to);
  if (!s.beg.empty()) d += " beg=" + N(s.beg);
  if (!s.end.empty()) d += " end=" + N(s.end);
  if (!s.analyst.empty()) d += " ana=" + N(s.analyst);
  if (!s.oper.empty()) d += " oper=" + N(s.oper);
  if (!s.operType.empty()) d += " typ=" + N(s.operType);
  if (!s.probeType.empty() || !s.probeSerial.empty()) d += " probe=" + N(s.probeType) + "/" + N(s.probeSerial);
  if (!s.fileName.empty() || s.fileNum) d += " file=" + N(s.fileName) + "#" + std::to_string(s.fileNum);
  if (!s.util1.empty() || !s.util2.empty()) d += " util=" + N(s.util1) + "," + N(s.util2);
  if (!s.comment.empty()) d += " cmt=" + N(s.comment);
  if (s.time) d += " t=" + std::to_string(s.time);
  if (s.completed) d += " site";
  return d;
}

inline Loc LocOf(TubeLoc const &l) { return Loc{W(l.landmark), l.offset, l.point}; }

inline Seen SeenOf(ReportEntry const &e) {
  Seen s;
  s.isHeader = e.isHeader();
  s.header = W(e.getText());
  s.header.erase(s.header.find_last_not_of(L' ') + 1);
  s.sec = e.sec, s.row = e.row, s.col = e.col, s.cal = e.calNum, s.leg = e.leg;
  s.volts = e.meas.volts, s.angle = e.meas.angle, s.kind = W(e.meas.type_name);
  s.pcnt = e.pcnt, s.defect = W(e.defect), s.chan = W(e.chan);
  s.loc = LocOf(e.loc), s.from = LocOf(e.fromLoc), s.to = LocOf(e.toLoc);
  s.beg = W(e.begTest.landmark), s.end = W(e.endTest.landmark);
  s.analyst = W(e.analyst.id), s.oper = W(e.oper.id), s.operType = W(e.operType);
  s.probeType = W(e.probe.type), s.probeSerial = W(e.probe.serial);
  s.fileName = W(e.fileName), s.fileNum = e.fileNum;
  s.util1 = W(e.util1), s.util2 = W(e.util2), s.comment = W(e.comment);
  s.time = e.entryTime.getSeconds();
  s.completed = e.site.isValid() && e.outage.notNull();
  return s;
}

inline std::vector<std::string> Describe(std::vector<Seen> const &list) {
  std::vector<std::string> out;
  for (auto const &s : list) out.push_back(Describe(s));
  return out;
}

inline std::vector<std::string> Describe(Report const &report) {
  std::vector<std::string> out;
  for (int i = 0; i < report.numEntry(); ++i) out.push_back(Describe(SeenOf(report[i])));
  return out;
}

// The width of the standard report line, the width of every header entry.
inline int StandardWidth() {
  ReportSchema schema;
  SetStandardSchema(schema);
  return schema.numCol;
}

inline Seen Header(std::wstring const &text) {
  Seen s;
  s.isHeader = true;
  s.header = text.substr(0, static_cast<size_t>(StandardWidth()));
  s.header.erase(s.header.find_last_not_of(L' ') + 1);
  return s;
}

// What STORE gives an indication that lacks it, from these settings.
struct StoreSettings {
  int cal = 7, leg = 0, sec = 0;
  std::wstring analyst = L"OPT", oper = L"OP9", probe = L"720-UL", serial = L"SN-1", operType = L"PRI";
  long time = 1712138400L; // 2024-04-03 10:00:00 UTC
};

inline Seen Completed(Seen s, StoreSettings const &o = StoreSettings()) {
  if (s.isHeader) return s;
  if (s.cal < 0) s.cal = o.cal;
  if (s.sec < 0) s.sec = o.sec;
  if (s.leg == -1) s.leg = o.leg;
  if (s.probeType.empty() || s.probeSerial.empty()) s.probeType = o.probe, s.probeSerial = o.serial;
  if (s.analyst.empty()) s.analyst = o.analyst;
  if (s.oper.empty()) s.oper = o.oper;
  if (s.operType.empty()) s.operType = o.operType;
  if (!s.time) s.time = o.time;
  s.completed = true;
  return s;
}

inline tubelocbytes::Loc LocRec(Loc const &l) {
  tubelocbytes::Loc r;
  r.landmark = l.land;
  r.offset = l.offset;
  r.point = l.point;
  return r;
}

// The entry's record in the report file; a header's line of the standard
// width holds its text and blanks.
inline reportbytes::EntryRec RecordOf(Seen const &s, std::wstring const &fullHeader = L"") {
  reportbytes::EntryRec e;
  if (s.completed) {
    e.site.owner = W(Proj.site.owner_name);
    e.site.code = W(Proj.site.site_code);
    e.site.unit = Proj.site.unit_number;
    e.site.comp = W(Proj.site.comp_name);
    e.site.time_zone = Proj.site.time_zone;
    e.outage = W(Proj.outage);
  }
  e.calNum = static_cast<short>(s.cal);
  e.fileNum = s.fileNum;
  e.fileName = s.fileName;
  e.row = static_cast<short>(s.row);
  e.col = static_cast<short>(s.col);
  e.sec = static_cast<short>(s.sec);
  e.leg = static_cast<short>(s.leg);
  e.chan = s.chan;
  e.meas.type = s.kind;
  e.meas.volts = s.volts;
  e.meas.angle = s.angle;
  e.loc = LocRec(s.loc);
  e.fromLoc = LocRec(s.from);
  e.toLoc = LocRec(s.to);
  e.begTest.landmark = s.beg;
  e.endTest.landmark = s.end;
  e.defect = s.defect;
  e.pcnt = s.pcnt;
  e.operType = s.operType;
  e.probe.type = s.probeType;
  e.probe.serial = s.probeSerial;
  e.analyst.id = s.analyst;
  e.oper.id = s.oper;
  e.entryTime = static_cast<int>(s.time);
  e.comment = s.comment;
  e.util1 = s.util1;
  e.util2 = s.util2;
  if (s.isHeader) {
    std::wstring text = fullHeader.empty() ? s.header : fullHeader;
    e.header.resize(static_cast<size_t>(StandardWidth()));
    for (size_t i = 0; i < e.header.size() && i < text.size(); ++i) e.header[i].ch = text[i];
  }
  return e;
}

// Equal bytes, or where they first differ with the bytes around it.
inline ::testing::AssertionResult SameBytes(std::vector<uint8_t> const &got, std::vector<uint8_t> const &want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  size_t from = at > 16 ? at - 16 : 0;
  return ::testing::AssertionFailure() << got.size() << " bytes against " << want.size() << ", first difference at "
                                       << at << ":\n got  " << HexDump(got, from, 48) << "\n want "
                                       << HexDump(want, from, 48);
}

inline ByteWriter ReportFileOf(std::vector<Seen> const &entries) {
  std::vector<reportbytes::EntryRec> records;
  for (auto const &s : entries) records.push_back(RecordOf(s));
  return reportbytes::ReportFile(records);
}

} // namespace convtest
