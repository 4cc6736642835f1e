// Ground of the conversion dialogs' window tests: the owner window with a
// status line, the dialog opened modally as command 71 opens it with steps
// run inside its loop, the demo project's text reports, and keys held down
// for the clicks that read them.
#pragma once
#include "../../../basislib/reports/tests/reviewgui.h"
#include <dbms/reportconvdlg.h>
#include <tavik/jsystem.h>
#include <tavik/jtimer.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace convgui {

// The demo's text reports, as the open dialog gives them: full paths.
inline JString DemoReport(wchar_t const *name) {
  return GetFullPath(JString((std::wstring(L"text_reports\\") + name).c_str()));
}

// The demo's format and settings as the build wrote them: tests of one
// program share their project, and some change both.
inline void RestoreDemoConversion() {
  for (wchar_t const *file : {L"report_formats\\demo.fmt", L"config\\dbms\\report_conv.opt"})
    CopyFileW((DemoProjectDir() + L"\\" + file).c_str(), file, FALSE);
}

inline JArray<JString> DemoReports() {
  JArray<JString> paths;
  paths.add(DemoReport(L"00012_primary.rpt"));
  paths.add(DemoReport(L"00012_secondary.rpt"));
  return paths;
}

// Ends the dialogs' loops with the quit message when the steps have not
// finished within the bound, so that a broken step fails its test rather
// than hanging it.
class LoopWatchdog {
public:
  explicit LoopWatchdog(int boundMs) {
    timer.setHandler(new TimerEventHandler<LoopWatchdog>(this, &LoopWatchdog::expired));
    timer.start(boundMs);
  }
  ~LoopWatchdog() { timer.stop(); }
  void expired(JTimer *) {
    timer.start(500);
    PostQuitMessage(0);
  }

private:
  JTimer timer;
};

// The dialog open (its steps run on a timer inside its modal loop, each
// retried until it says it is done); true when every step ran.
inline bool RunConversion(JWindow *owner, std::vector<TickSteps::Step> steps) {
  TickSteps ticks(std::move(steps));
  LoopWatchdog watchdog(60000);
  ShowReportConvDlg(owner);
  // A quit message the watchdog left in the queue must not end the next loop.
  MSG stray;
  while (PeekMessageW(&stray, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return ticks.done();
}

inline ReportConvDlg *Conversion() { return ShownWindow<ReportConvDlg>(); }

// The report file's entries as read back by the report reader.
inline std::vector<std::string> StoredLines(wchar_t const *path) {
  Report report;
  report.loadReport(JString(path), Report::LOAD_NO_NOTICE | Report::LOAD_NO_BOX);
  std::vector<std::string> lines;
  for (int i = 0; i < report.numEntry(); ++i) {
    ReportEntry const &e = report[i];
    if (e.isHeader()) continue;
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %d/%d %s %s %.2f %s %d %s %s", e.calNum, e.row, e.col,
                  Narrow(e.operType).c_str(), Narrow(e.analyst.id).c_str(), e.meas.volts, Narrow(e.defect).c_str(),
                  e.pcnt, Narrow(e.loc.landmark).c_str(), Narrow(e.site.site_code).c_str());
    lines.push_back(buf);
  }
  return lines;
}

} // namespace convgui
