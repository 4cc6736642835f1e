// The primary analyst's report of the demo cal: a heading line and the calls
// on the indications that the cal's files hold, on tubes of the demo component.
#include "demoproject.h"
#include <basislib/project.h>
#include <basislib/report.h>
#include <component/steamgen.h>
#include <cstring>

namespace {

int const CAL = 1;
double const SAMPLES_PER_INCH = 30.0; // of the demo cal's files
// 2024-04-03 10:00:00 UTC: the report is the same at every build.
long const ANALYSED = 1712138400L;

// An indication of the demo cal, in file order as a data set keeps them: the
// landmark the call is made from, and the distance from the hot end where the
// file holds it (-1: at the landmark itself).
struct Indication {
  int file;
  short row, col;
  char const *chan;
  char const *landmark;
  double at;
  char const *code;
  int pcnt;
  double volts, angle;
};

Indication const INDICATIONS[] = {
    {1, 1, 1, "", "", 0, "NDD", 0, 0, 0},
    {3, 2, 5, "RAW1", "02H", 120.5, "VOL", 38, 1.85, 60},
    {4, 3, 10, "RAW4", "AV1", -1, "WAR", 22, 0.95, 10},
    {5, 5, 10, "RAW1", "01H", 80.0, "DNT", 0, 1.60, 40},
    {7, 2, 5, "RAW1", "02H", 120.5, "VOL", 38, 1.85, 60},
};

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
  int n = static_cast<int>(std::strlen(text));
  e.setHeaderSize(n);
  for (int i = 0; i < n; ++i) e.header[i].ch = static_cast<wchar_t>(text[i]);
  return e;
}

// Where a landmark of the tube lies from its hot end.
double LandmarkAt(SteamGen &model, Tube const &tube, char const *name) {
  LandmarkSet &set = model.getLandmarkSet(&tube);
  for (int i = 0; i < set.numLand(); ++i) {
    Landmark mark = set[i];
    if (mark.name == name) return mark.setDist(&tube);
  }
  DemoFail("a reported landmark is not in the model");
}

ReportEntry Entry(SteamGen &model, Indication const &c, int minute) {
  int t = model.findTube(c.row, c.col, 0);
  if (t < 0) DemoFail("a reported tube is not in the model");
  ReportEntry e;
  e.fileName.set("ecdata\\%06d.CAL\\%04d_%03d_%03d_000.DAT", CAL, c.file, c.row, c.col);
  e.fileNum = c.file;
  e.site = Proj.site;
  e.leg = 0; // the cal's leg
  e.outage = Proj.getOutage();
  e.calNum = CAL;
  e.row = c.row;
  e.col = c.col;
  e.sec = 0;
  e.operType = L"PRI";
  e.analyst = Analyst();
  // She acquired the cal too (its files' headers name her), and the tube
  // database takes no entry without the operator's id.
  e.oper = Analyst();
  e.entryTime = ANALYSED + 60L * minute;
  e.defect = c.code;
  e.pcnt = c.pcnt;
  e.begTest = TubeLoc("TEH", 0.0f);
  e.endTest = TubeLoc("TEC", 0.0f);
  e.probe.model = L"DEMO-720";
  e.probe.serial = L"P-0042";
  e.probe.size = 720;
  e.pusherDir = -1;
  if (e.defect == L"NDD") {
    e.setFlag(ReportEntry::NDD_FLAG);
    return e;
  }
  double landmark = LandmarkAt(model, model[t], c.landmark);
  double at = c.at < 0 ? landmark : c.at;
  int point = static_cast<int>(at * SAMPLES_PER_INCH + 0.5);
  e.chan = c.chan;
  e.loc = TubeLoc(c.landmark, static_cast<float>(at - landmark));
  e.loc.point = point;
  e.meas.type_name = L"Vpp";
  e.meas.volts = c.volts;
  e.meas.angle = c.angle;
  e.meas.addBall(point - 10, RGB(255, 0, 0), 3);
  e.meas.addBall(point + 10, RGB(255, 0, 0), 3);
  e.firstPoint = point - 50;
  e.lastPoint = point + 50;
  return e;
}

} // namespace

DEMO_PART(70, "report") {
  SteamGen model;
  if (!model.load(JString(L"config\\system\\project.cmp"), false)) DemoFail("cannot read the component model");
  Report report;
  report.addEntry(Heading("DEMO CAL 1 - PRIMARY ANALYSIS"));
  int minute = 0;
  for (Indication const &c : INDICATIONS) report.addEntry(Entry(model, c, minute += 7));
  JString name;
  name.set("reports\\%05d_PRI.rep", CAL);
  report.storeReport(name, true);
  if (report.isDirty() || !FileExists(name)) DemoFail("cannot write the report");
}
