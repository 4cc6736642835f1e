// Text reports of another inspection system for the tube database's report
// conversion, with the format that reads them and the conversion's settings
// pointing at both:
//   text_reports\00012_primary.rpt    cal 12, primary analysis: two pages of
//                                     the common column layout (3 header
//                                     lines, a page header between), nine
//                                     indications on tubes of the demo model
//   text_reports\00012_secondary.rpt  the secondary analysis of the same cal
//   report_formats\demo.fmt           the common layout's columns, the cal
//                                     (file name, columns 1-5) and the oper
//                                     type (file name, columns 7 on) from the
//                                     report's name, the filter "*.rpt"
//   config\dbms\report_conv.opt       the format and the folder above
// The conversion stores them as reports\00012_PRI.rep and reports\00012_SEC.rep.
#include "demoproject.h"
#include <dbms/reportconvoptions.h>
#include <dbms/reportconvspec.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Call {
  int row, col;
  char const *volts, *deg, *pcnt, *chan, *loc;
  int file;
};

// The common layout: SEC 1-3, ROW 5-7, COL 9-11, VOLTS 13-17, DEG 19-21, % 23-25,
// CH 27-29, LOCATION 31-54, EXTENT 56-61, ANALYST 83-87, OPER TYPE 89-99,
// FILE NAME 106-119 whose last three characters are the file index.
std::string Line(Call const &c, char const *analyst, char const *operType) {
  char file[16];
  std::snprintf(file, sizeof file, "T%03d%03d-F%05d", c.row, c.col, c.file);
  char line[160];
  std::snprintf(line, sizeof line, "%3d %3d %3d %5s %3s %3s %-3s %-24s %-3s%-3s%21s%-5s %-11s%6s%s", 0, c.row,
                c.col, c.volts, c.deg, c.pcnt, c.chan, c.loc, "TEH", "TEC", "", analyst, operType, "", file);
  return line;
}

std::vector<std::string> Page(int page, char const *analysis) {
  char first[160], second[160];
  std::snprintf(first, sizeof first, "DEMO POWER   UNIT 1   STEAM GENERATOR SG-A   OUTAGE 2024 SPRING   %s ANALYSIS",
                analysis);
  std::snprintf(second, sizeof second, "EDDY CURRENT RESULTS - CAL 12%60sPAGE %d", "", page);
  return {first, second,
          "SEC ROW COL VOLTS DEG  %  CH  LOCATION                 EXTENT                 ANALYST OPER TYPE         "
          "FILE NAME"};
}

void WriteReport(wchar_t const *path, char const *analysis, char const *analyst, char const *operType,
                 std::vector<Call> const &first, std::vector<Call> const &second) {
  std::string text;
  auto add = [&text](std::string const &line) { text += line + "\r\n"; };
  for (auto const &l : Page(1, analysis)) add(l);
  add("");
  for (Call const &c : first) add(Line(c, analyst, operType));
  add("");
  for (auto const &l : Page(2, analysis)) add(l);
  for (Call const &c : second) add(Line(c, analyst, operType));
  add("");
  add("END OF REPORT");
  FILE *f = _wfopen(path, L"wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0)
    DemoFail("cannot write a text report");
}

} // namespace

DEMO_PART(75, "text reports of another system") {
  DemoMakeDir(L"text_reports");
  DemoMakeDir(L"report_formats");
  WriteReport(L"text_reports\\00012_primary.rpt", "PRIMARY", "JD7", "primary",
              {{1, 1, "0.00", "0", "NDD", "", "", 1},
               {2, 5, "1.85", "60", "38", "1", "02H +0.50", 3},
               {3, 10, "0.95", "10", "WAR", "4", "AV1", 4},
               {5, 10, "1.60", "40", "DNT", "1", "01H -1.25 01H +0.75", 5},
               {7, 7, "2.10", "85", "45", "1", "03H -0.40", 8}},
              {{8, 12, "0.40", "120", "12", "2", "TEC +2.00", 11},
               {9, 20, "0.62", "95", "DNG", "1", "02C", 14},
               {10, 1, "3.10", "40", "62", "1", "01C +1.10", 17},
               {10, 20, "0.00", "0", "NDD", "", "", 18}});
  WriteReport(L"text_reports\\00012_secondary.rpt", "SECONDARY", "KM2", "secondary",
              {{2, 5, "1.80", "58", "36", "1", "02H +0.45", 3}, {5, 10, "1.55", "42", "DNT", "1", "01H", 5}},
              {{7, 7, "2.00", "80", "41", "1", "03H -0.40", 8}, {10, 1, "3.00", "41", "60", "1", "01C +1.05", 17}});

  ReportConvSpec format;
  ConvField cal(FF_CAL, 0, 4);
  cal.part = FP_FILENAME;
  ConvField operType(FF_OPER_TYPE, 6, 20);
  operType.part = FP_FILENAME;
  format.filenameFields.add(cal);
  format.filenameFields.add(operType);
  format.fileExts.add(ConvPair(L"Text Reports", L"*.rpt"));
  if (!format.store(JString(L"report_formats\\demo.fmt"), true)) DemoFail("cannot write the conversion format");
  ReportConvOptions options;
  options.formatFile = L"report_formats\\demo.fmt";
  options.reportDir = L"text_reports";
  options.cal = 12;
  if (!options.store()) DemoFail("cannot write the conversion's settings");
}
