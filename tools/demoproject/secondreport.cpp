// The secondary analyst's report of the demo cal, for comparing two analysts'
// reports: made from the primary's calls as a second analyst would have called
// them, so that the comparison shows each kind of outcome:
//   file 1  R1 C1   NDD, as the primary
//   file 2  R1 C2   NDD (the primary did not analyse the file)
//   file 3  R2 C5   VOL 45% 1.90 V 62 degrees: within the percent and volts
//                   tolerances, beyond the phase tolerance
//   file 4  R3 C10  WAR called on channel RAW3 (the primary: RAW4)
//   file 5  R5 C10  DNT 20 inches lower down: no partner either way
//   file 6  R10 C20 NDD (the primary did not analyse the file)
//   file 7  R2 C5   not analysed
#include "demoproject.h"
#include <basislib/report.h>

namespace {

int const CAL = 1;
double const SAMPLES_PER_INCH = 30.0; // of the demo cal's files
long const ANALYSED = 1712224800L;    // 2024-04-04 10:00:00 UTC, the day after the primary

UserInfo SecondAnalyst() {
  UserInfo user;
  user.name = L"Sam Second";
  user.id = L"SS2";
  user.level = L"II";
  return user;
}

// A file's own "NDD" call made from one of the primary's entries of the cal.
ReportEntry NoDefect(ReportEntry const &like, int file, short row, short col) {
  ReportEntry e = like;
  e.fileName.set("ecdata\\%06d.CAL\\%04d_%03d_%03d_000.DAT", CAL, file, row, col);
  e.fileNum = file;
  e.row = row;
  e.col = col;
  return e;
}

// The primary's call as the second analyst makes it; false when he makes none.
bool Recall(ReportEntry &e) {
  switch (e.fileNum) {
  case 3:
    e.pcnt = 45;
    e.meas.volts = 1.90;
    e.meas.angle = 62;
    return true;
  case 4: e.chan = L"RAW3"; return true;
  case 5: {
    int shift = static_cast<int>(-20 * SAMPLES_PER_INCH);
    e.loc.offset -= 20;
    e.loc.point += shift;
    e.firstPoint += shift;
    e.lastPoint += shift;
    return true;
  }
  case 7: return false;
  default: return true;
  }
}

} // namespace

DEMO_PART(71, "secondary report") {
  Report primary;
  JString from;
  from.set("reports\\%05d_PRI.rep", CAL);
  if (!primary.loadReport(from, Report::LOAD_NO_BOX) || primary.numEntry() < 2) DemoFail("cannot read the primary report");
  Report report;
  ReportEntry title = primary[0];
  title.setHeaderSize(0);
  char const text[] = "DEMO CAL 1 - SECONDARY ANALYSIS";
  title.setHeaderSize(static_cast<int>(sizeof text - 1));
  for (int i = 0; text[i]; ++i) title.header[i].ch = static_cast<wchar_t>(text[i]);
  report.addEntry(title);
  ReportEntry ndd;
  for (int i = 1; i < primary.numEntry(); ++i) {
    ReportEntry e = primary[i];
    if (e.isHeader() || !Recall(e)) continue;
    e.operType = L"SEC";
    e.analyst = SecondAnalyst();
    e.entryTime = ANALYSED + 60L * i;
    if (e.defect == L"NDD") ndd = e;
    report.addEntry(e);
    if (e.fileNum == 1) report.addEntry(NoDefect(ndd, 2, 1, 2));
    if (e.fileNum == 5) report.addEntry(NoDefect(ndd, 6, 10, 20));
  }
  JString name;
  name.set("reports\\%05d_SEC.rep", CAL);
  report.storeReport(name, true);
  if (report.isDirty() || !FileExists(name)) DemoFail("cannot write the secondary report");
}
