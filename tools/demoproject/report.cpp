// The primary analyst's report of the demo cal: a heading line and calls on
// tubes of the demo component, at its supports and tube ends.
#include "demoproject.h"
#include <basislib/project.h>
#include <basislib/report.h>
#include <cstring>

namespace {

int const CAL = 1;
// 2024-04-03 10:00:00 UTC: the report is the same at every build.
long const ANALYSED = 1712138400L;

UserInfo Analyst() {
  UserInfo user;
  user.name = L"Ada Analyst";
  user.id = L"AA1";
  user.level = L"III";
  return user;
}

ReportEntry Heading(char const *text) {
  ReportEntry e;
  e.entryTime = ANALYSED;
  int n = static_cast<int>(strlen(text));
  e.setHeaderSize(n);
  for (int i = 0; i < n; ++i) e.header[i].ch = static_cast<wchar_t>(text[i]);
  return e;
}

struct Call {
  int file;
  short row, col;
  char const *landmark;
  float offset;
  int point;
  char const *code;
  int pcnt;
  double volts, angle;
};

ReportEntry Entry(Call const &c, int minute) {
  ReportEntry e;
  e.fileName.set("ecdata\\%06d.CAL\\%04d_%03d_%03d_000.DAT", CAL, c.file, c.row, c.col);
  e.fileNum = c.file;
  e.site = Proj.site;
  e.leg = 1;
  e.outage = Proj.getOutage();
  e.calNum = CAL;
  e.row = c.row;
  e.col = c.col;
  e.sec = 0;
  e.chan = L"1";
  e.operType = L"PRI";
  e.analyst = Analyst();
  e.entryTime = ANALYSED + 60L * minute;
  e.defect = c.code;
  e.pcnt = c.pcnt;
  e.begTest = TubeLoc("TEH", 0.0f);
  e.endTest = TubeLoc("TEC", 0.0f);
  e.probe.model = L"A-720";
  e.probe.size = 720;
  e.pusherDir = 1;
  if (e.defect == L"NDD") {
    e.setFlag(ReportEntry::NDD_FLAG);
    return e;
  }
  e.meas.type_name = L"Vpp";
  e.meas.volts = c.volts;
  e.meas.angle = c.angle;
  e.meas.addBall(c.point - 10, RGB(255, 0, 0), 3);
  e.meas.addBall(c.point + 10, RGB(255, 0, 0), 3);
  e.loc = TubeLoc(c.landmark, c.offset);
  e.loc.point = c.point;
  e.firstPoint = c.point - 50;
  e.lastPoint = c.point + 50;
  return e;
}

// In file order, as a data set keeps them.
Call const CALLS[] = {
    {2, 3, 7, "01H", 1.25f, 1450, "DNT", 0, 0.42, 95},
    {3, 5, 12, "", 0, -1, "NDD", 0, 0, 0},
    {4, 8, 15, "02H", -0.50f, 3890, "PIT", 32, 1.85, 128},
    {4, 8, 15, "03C", 0.75f, 9120, "DNG", 0, 0.31, 60},
    {6, 10, 20, "TEC", 2.10f, 11800, "VOL", 21, 2.40, 140},
};

} // namespace

DEMO_PART(60, "report") {
  Report report;
  report.addEntry(Heading("DEMO CAL 1 - PRIMARY ANALYSIS"));
  int minute = 0;
  for (Call const &c : CALLS) report.addEntry(Entry(c, minute += 7));
  JString name;
  name.set("reports\\%05d_PRI.rep", CAL);
  report.storeReport(name, true);
  if (report.isDirty() || !FileExists(name)) DemoFail("cannot write the report");
}
