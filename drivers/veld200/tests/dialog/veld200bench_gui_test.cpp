// The dialog as the bench of the simulated instrument: the Status page polled
// and stopped at its first failure, TESTER ON switched off when the dialog
// hides, ABORT's datagram, reference null, the Tools and Util menus' dialogs,
// the live scope (its band where the image puts it, its requests kept within
// its buffer, a failed read), and frequency sweeps against the simulator's
// magnitudes.
#include "configdlgtest.h"
#include <veld200/configpage.h>
#include <veld200/freqsweep.h>
#include <veld200/testercaldlg.h>
#include <veld200/testlinkdlg.h>
#include <veld200/veld200configdlg.h>
#include <veld200/veldscope.h>
#include <socket/ipsetup.h>
#include <tavik/jbutton.h>
#include <tavik/jlabel.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jtablewin.h>
#include <tavik/jtabwin.h>
#include <testsupport/currentdir.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/logtail.h>
#include <testsupport/screenshot.h>
#include <cmath>

// SetUpTestSuite casts App to TestApplication and gives it the main window, so this object must
// exist before the first test runs.
static TestApplication app("VELD-200 Bench Test");

using namespace veld200test;

namespace {

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(std::string const &text, std::string const &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The button takes its new state before the handler is called, so a handler that asks the button
// sees the same state as the event carries. The call is direct: its effects can be checked as soon
// as it returns.
void Toggle(Veld200ConfigDlg *d, JToggleButton *t, bool on) {
  t->setState(on, false, false);
  ToggleButtonEvent e(t, on, 0, Event::MOUSE_PRESS | Event::MOUSE_LEFT);
  d->toggled(t, &e);
}

void Release(Veld200ConfigDlg *d, JWindow *button) {
  MouseEvent e;
  e.kind = Event::MOUSE_RELEASE | Event::MOUSE_LEFT;
  d->pushed(button, &e);
}

// The simulator's magnitude of coil c (from 0) at sample s of a stream.
double Magnitude(uint64_t s, int c) {
  double x = veld200sim::DataX(s, c), y = veld200sim::DataY(s, c);
  return std::sqrt(x * x + y * y);
}

// How many points of the trace that fall inside the plot show the trace's
// colour within a pixel of where the geometry puts them (fonts are
// substituted, so the plot's box is the view's own measure), of how many fell inside.
template <class Geometry>
std::pair<int, int> PointsDrawn(HWND plot, Geometry const &g, PlotTrace const &t, COLORREF colour) {
  // The step keeps the sample of points small: 4096 points give a step of 342 and twelve points
  // looked at, while ten points give a step of 1 and are all looked at.
  int inside = 0, drawn = 0;
  for (size_t i = 0; i < t.points.size(); i += 1 + t.points.size() / 12) {
    int x = PlotPixel(g.x(t.points[i].x)), y = PlotPixel(g.y(t.points[i].y));
    // A point on the plot's edge or within a pixel of it counts neither as inside nor as drawn,
    // since the search around it could reach the frame.
    if (x <= g.left + 1 || x >= g.right - 1 || y <= g.top + 1 || y >= g.bottom - 1) continue;
    ++inside;
    drawn += ColourNear(plot, x, y, colour) ? 1 : 0;
  }
  // Equal numbers mean that each point looked at was found, but {0, 0} is equal too, so a caller
  // must also check that the second is above zero.
  return {drawn, inside};
}

class BenchGui : public ConfigDlgTest {
protected:
  BenchGui() : ConfigDlgTest("veld200_bench_gui_sim") {}
  // The status reads the simulated instrument answered.
  int statusReads() {
    int n = 0;
    // The count comes from the headers the simulator received, so a read that never connects
    // leaves it unchanged.
    for (auto const &h : sim.headers()) n += h.command == veld200wire::CMD_READ_STATUS;
    return n;
  }
  // TESTER ON and the Scope page shown: the scope reads.
  static TickSteps::Step scopeOn() {
    // A step that returns false is tried again at a later tick; this one is finished only when the
    // scope really runs.
    return [] {
      Veld200ConfigDlg *d = ShownConfigDlg();
      if (!d) return false;
      Toggle(d, d->testerOnToggle(), true);
      d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_SCOPE, true);
      return d->scopePage()->isScopeOn();
    };
  }
};

} // namespace

TEST_F(BenchGui, TheStatusPagePollsAndStopsAtItsFirstFailure) {
  // Only what is logged after this mark is counted at the end, so messages of earlier tests do not
  // matter.
  uint64_t mark = LogMark();
  bool polled = false, stopped = false, restarted = false;
  std::string rev, sensor;
  JString reachable;
  int readsWhileThere = 0;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_STATUS, true);
               return true;
             },
             [&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               // The field holds this text only after a status read has been answered, so the step
               // repeats until the first poll is in.
               if (Narrow(d->statusField(0)->getText()) != "VELD-200 SIM") return false;
               polled = d->statusTimerOf().isRunning();
               rev = Narrow(d->statusField(2)->getText());
               sensor = Narrow(d->sensorTable()->getCellString(1, 4));
               // The instrument goes away: its port on an address where nothing listens.
               reachable = d->working().address;
               // Taken before the address changes: it is the number that must stand still while
               // the instrument cannot be reached.
               readsWhileThere = statusReads();
               d->working().address = L"127.0.0.1";
               // Leaving the page and coming back starts the polling afresh, now against the
               // address where the read must fail.
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_CONFIG, true);
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_STATUS, true);
               return true;
             },
             [&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               // The test does not stop the timer itself; it waits for the failed read to do so.
               if (d->statusTimerOf().isRunning()) return false;
               stopped = true;
               // Sleep handles no messages, so a timer still running would only have its tick
               // waiting. PumpPending lets such a tick run before the reads are compared.
               Sleep(2500); // another second and more: no further poll
               PumpPending();
               EXPECT_EQ(readsWhileThere, statusReads()) << "the failed read never reached it";
               // Back on its page with the instrument there: the polling runs again.
               d->working().address = reachable;
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_CONFIG, true);
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_STATUS, true);
               return true;
             },
             [&] {
               // A running timer alone would not prove that the instrument is reached again, so
               // the step waits for one more read at the simulator.
               if (statusReads() <= readsWhileThere) return false;
               restarted = ShownConfigDlg()->statusTimerOf().isRunning();
               return true;
             },
             cancel()});
  EXPECT_TRUE(polled);
  EXPECT_EQ("1", rev);
  EXPECT_EQ("Sensor 2", sensor);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(restarted) << "showing the page again starts the polling again";
  // One error covers the failure and the quiet time after it; a second poll of the dead address
  // would have logged another.
  EXPECT_EQ(1, Count(LogSince(mark), "Tester[1] Error[5] read status failed")) << LogSince(mark);
}

TEST_F(BenchGui, HidingTheDialogSwitchesTheTesterOff) {
  std::string said;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               Toggle(d, d->testerOnToggle(), true);
               said = MessageOf(d);
               return true;
             },
             cancel()});
  EXPECT_EQ("Tester is ON", said);
  // The read loop sends the configuration and then the mode with 1 for on; when it ends it sends
  // the mode again with 0. Nothing here switches the tester off, so the last header must come from
  // the dialog's closing.
  std::vector<veld200wirebytes::Header> h = sim.headers(3);
  ASSERT_GE(h.size(), 3u);
  EXPECT_EQ(veld200wire::CMD_WRITE_CONFIG, h[0].command);
  EXPECT_EQ(veld200wire::CMD_MODE, h[1].command);
  EXPECT_EQ(1, h[1].arg[2]) << "on";
  EXPECT_EQ(veld200wire::CMD_MODE, h.back().command);
  EXPECT_EQ(0, h.back().arg[2]) << "the dialog hid: the tester went off";
}

TEST_F(BenchGui, AbortSendsItsDatagramAndReferenceNullTakesTheResults) {
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               Release(d, d->abortButton());
               Release(d, d->refNullButton());
               return true;
             },
             cancel()});
  std::vector<SimEntry> abort;
  // The datagram can arrive after the dialog has closed, so the transcript is asked repeatedly
  // until it shows up.
  PumpUntil([&] {
    // Each try goes through the whole transcript again; without the clearing, an entry could be
    // collected twice and the count of one would fail.
    abort.clear();
    for (SimEntry const &e : sim.control.transcript())
      if (e.port == veld200wire::ABORT_PORT && e.what == "in") abort.push_back(e);
    return !abort.empty();
  });
  ASSERT_EQ(1u, abort.size());
  veld200wirebytes::Header h = veld200wirebytes::Header::From(abort[0].bytes);
  EXPECT_EQ(veld200wire::CMD_ABORT, h.command);
  // The header's arguments are signed, so the guard is cast to compare the same 32 bits.
  EXPECT_EQ(static_cast<int32_t>(veld200wire::ABORT_GUARD), h.arg[0]);
  // Reference null does not reach the real tester: it was cancelled.
  EXPECT_EQ(0.25, tester->config.slots[0].slices[0].comp_gain);
}

TEST_F(BenchGui, ReferenceNullSetsTheCompensatorsAndUndoTakesThemBack) {
  double gain = 0, phase = 0, undone = 0;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               Release(d, d->refNullButton());
               // This refers into the working configuration, which undo changes, so gain and phase
               // are copied out before undo is called.
               Veld200Slice const &s = d->working().config.slots[1].slices[0];
               gain = s.comp_gain;
               phase = s.comp_phase;
               d->undo();
               undone = d->working().config.slots[1].slices[0].comp_gain;
               return true;
             },
             cancel()});
  EXPECT_NEAR(0.51, gain, 1e-6) << "slot 2, slice 1";
  EXPECT_NEAR(1.0, phase, 1e-6);
  EXPECT_EQ(0, undone);
}

TEST_F(BenchGui, TheToolsAndUtilMenusOpenTheirDialogs) {
  std::vector<std::string> seen;
  // Each command runs the dialog's loop; a step of its own closes it.
  auto opens = [&](unsigned command, std::function<JDialog *()> find) {
    // The step runs after opens has returned, so it keeps its own copies of command and find; seen
    // belongs to the test and outlives it.
    return [&seen, command, find] {
      Veld200ConfigDlg *d = ShownConfigDlg();
      if (!d) return false;
      // These steps must be in place before the command is given, because menuHandler does not
      // return until the opened dialog closes. The click on Cancel is posted, so the dialog
      // handles it after the step has ended.
      TickSteps inner({[&] {
        JDialog *opened = find();
        if (!opened) return false;
        wchar_t caption[100];
        GetWindowTextW(opened->getWindow(), caption, 100);
        seen.push_back(Narrow(caption));
        PostClick(opened->getCancelButton());
        return true;
      }});
      d->menuHandler(command, 0);
      // True only when the dialog was found and its caption noted; a command that opened nothing
      // would leave the inner step undone.
      return inner.done();
    };
  };
  configure({opens(Veld200ConfigDlg::CMD_CALIBRATION, [] { return OpenDialog<TesterCalDlg>(L"VELD-200 Calibration - "); }),
             opens(Veld200ConfigDlg::CMD_TEST_LINK, [] { return OpenDialog<TestLinkDlg>(L"Test Link"); }),
             opens(Veld200ConfigDlg::CMD_IP_SETUP, [] { return OpenDialog<JDialog>(L"IP List"); }), cancel()});
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ("VELD-200 Calibration - ", seen[0]);
  EXPECT_EQ("Test Link", seen[1]);
  EXPECT_EQ("IP List", seen[2]);
}

// The first step of its own checks live reads; after that the scope is off and readOnce is called
// directly, once with too large a count and once with a negative one.
TEST_F(BenchGui, TheScopeReadsTheSimulatorAndPlacesTheBandWhereTheImagePutsIt) {
  Veld200Config &c = tester->config;
  c.scope.slot = 0;
  c.scope.coil = 1;
  c.scope.decim = 3;
  c.scope.delay = 660;
  c.scope.time_unit = 1000; // 50 uS a division: the band and most of the samples across
  c.scope.time_div = 5;
  c.scope.ddu_div = 9; // 1000 units a division: the wave's 4000 within the plot
  uint64_t mark = LogMark();
  std::vector<double> firstPoints;
  PlotBand band = {};
  int bands = 0;
  std::string clamped, failed;
  int clampedPoints = 0, keptCount = 0;
  std::pair<int, int> traceDrawn;
  bool bandShown = false, whiteBeforeBand = false;
  configure({scopeOn(),
             [&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               VeldScope *s = d->scopePage();
               if (s->plotTraces().empty()) return false;
               for (int i = 0; i < 3; ++i) firstPoints.push_back(s->plotTraces()[0].points[i].y);
               bands = static_cast<int>(s->plotBands().size());
               if (bands) band = s->plotBands()[0];
               // The scope stops before the picture is examined, so no later tick replaces the
               // trace whose pixels are being compared.
               s->setScopeOn(false);
               WaitForPaint(d->getWindow());
               SaveWindowBmp(d->getWindow(), L"veld200_view_scope");
               HWND plot = s->plotWindow()->getWindow();
               TimePlotGeometry g = s->geometry();
               traceDrawn = PointsDrawn(plot, g, s->plotTraces()[0], s->plotTraces()[0].colour);
               if (bands) {
                 // The row lies three pixels below a grid line, so the line's colour is not taken
                 // for the band's; the band is looked at halfway between its ends.
                 int y = g.gridY(1) + 3, x0 = PlotPixel(g.x(band.start)), x1 = PlotPixel(g.x(band.end));
                 bandShown = ColourNear(plot, (x0 + x1) / 2, y, band.colour);
                 // Four pixels before the band the plot must still be white. Where that column
                 // would fall on or outside the left edge there is nothing to look at, and the
                 // check passes.
                 whiteBeforeBand = x0 - 4 <= g.left || ColourNear(plot, x0 - 4, y, RGB(255, 255, 255));
               }
               d->working().config.scope.num_sample = 5000;
               s->readOnce();
               clamped = MessageOf(d);
               clampedPoints = static_cast<int>(s->plotTraces()[0].points.size());
               // Kept before the next line overwrites the count with -5; it shows that clamping
               // changes the request and not the setting.
               keptCount = d->working().config.scope.num_sample;
               d->working().config.scope.num_sample = -5;
               s->readOnce();
               failed = MessageOf(d);
               return true;
             },
             cancel()});
  ASSERT_EQ(3u, firstPoints.size());
  // The expected samples are cut to whole numbers as the wave is: 0 for i = 0, 399 for i = 1
  // (399.24 before the cut) and 794 for i = 2.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<int16_t>(4000 * std::sin(i * 0.05 * 2) * std::exp(-i / 4096.0)), firstPoints[i]) << i;
  EXPECT_GT(traceDrawn.second, 0) << "some samples within the plot";
  EXPECT_EQ(traceDrawn.second, traceDrawn.first) << "the samples drawn where the geometry puts them";
  ASSERT_EQ(1, bands);
  EXPECT_TRUE(bandShown) << "the integration band shaded";
  EXPECT_TRUE(whiteBeforeBand);
  // The band runs from 40 uS to 80 uS: the slot's 50 uS less the scope's 10 uS, then 1/25000 s,
  // which is 40 uS.
  EXPECT_NEAR(50e-6 - 10e-6, band.start, 1e-12) << "the slot's delay less the scope's";
  EXPECT_NEAR(band.start + 1 / 25000.0, band.end, 1e-12) << "one wave of the lowest frequency";
  EXPECT_EQ("Scope samples 5000: 4096 read.", clamped);
  EXPECT_EQ(4096, clampedPoints);
  EXPECT_EQ("Could not read scope!", failed);
  EXPECT_EQ(1, Count(LogSince(mark), "Scope buffer overflow")) << "a negative count asks for none, which fails";
  EXPECT_EQ(5000, keptCount) << "the configuration keeps its count";
  int asked = 0;
  for (auto const &h : sim.headers())
    if (h.command == veld200wire::CMD_SCOPE && h.scope[4] == 4096) ++asked;
  EXPECT_GE(asked, 1);
  // Headers of other commands count as 0 here, so the limit is tested on the scope's requests
  // alone.
  for (auto const &h : sim.headers())
    EXPECT_LE(h.command == veld200wire::CMD_SCOPE ? h.scope[4] : 0, 4096) << "never more than the buffer";
}

TEST_F(BenchGui, SweepsShowTheChangeSinceTheNull) {
  SweepSettings &s = tester->config.sweep;
  // From 10 to 100 kHz in steps of 10 kHz, each sweep has ten points, the number checked below.
  s.inc_index = 12; // 10 kHz
  s.min_index = 15; // 10 kHz
  s.max_index = 20; // 100 kHz
  for (bool &on : s.trace_on) on = true;
  s.hz_div = 6;  // 10 kHz a division
  s.ddu_div = 10; // 2000 units a division
  bool sweepOffFirst = false, sweepOnAfterNull = false, sweepOffAfterInc = false;
  std::vector<double> nulled, changed;
  std::pair<int, int> traceDrawn;
  configure({[&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (!d) return false;
               d->tabWin()->setCurTab(Veld200ConfigDlg::PAGE_SWEEP, true);
               FreqSweep *f = d->sweepPage();
               // The toggle is a window of its own, so its enabled state tells whether the page
               // holds a reference to sweep against.
               sweepOffFirst = !IsWindowEnabled(f->sweepToggle()->getWindow());
               f->runSweep(true);
               f->updateLabels();
               sweepOnAfterNull = IsWindowEnabled(f->sweepToggle()->getWindow());
               // The values are copied because the next sweep replaces the traces. Index 3 is the
               // fourth coil, the same one that Magnitude is asked for below.
               for (PlotPoint const &p : f->plotTraces()[3].points) nulled.push_back(p.y);
               // The simulator's stream now starts at sample 5, so point k of the second sweep
               // sees sample k + 5 where the null saw sample k. Without the shift both sweeps
               // would read the same and the differences would be flat.
               sim.control.ok("stream start 5");
               f->runSweep(false);
               for (PlotPoint const &p : f->plotTraces()[3].points) changed.push_back(p.y);
               WaitForPaint(d->getWindow());
               SaveWindowBmp(d->getWindow(), L"veld200_view_sweep");
               // The last coil's trace is drawn last, over the others.
               PlotTrace const &last = f->plotTraces()[NUM_VELD_COIL - 1];
               traceDrawn = PointsDrawn(f->plotWindow()->getWindow(), f->geometry(), last, last.colour);
               MouseEvent left;
               left.kind = Event::MOUSE_PRESS | Event::MOUSE_LEFT;
               f->labelMouse(f->label(SWEEP_LABEL_INC), &left);
               sweepOffAfterInc = !IsWindowEnabled(f->sweepToggle()->getWindow());
               return true;
             },
             cancel()});
  EXPECT_TRUE(sweepOffFirst) << "no reference yet";
  EXPECT_TRUE(sweepOnAfterNull);
  ASSERT_EQ(10u, nulled.size());
  for (double v : nulled) EXPECT_EQ(0, v) << "the null's own traces are flat";
  ASSERT_EQ(10u, changed.size());
  // For k = 0 the trace must show the magnitude of sample 5 less that of sample 0, and for k = 9
  // that of sample 14 less that of sample 9.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(Magnitude(k + 5, 3) - Magnitude(k, 3), changed[k], 1e-9) << k;
  EXPECT_TRUE(sweepOffAfterInc) << "a new increment discards the reference";
  EXPECT_GT(traceDrawn.second, 0) << "some points within the plot";
  EXPECT_EQ(traceDrawn.second, traceDrawn.first) << "the differences drawn where the geometry puts them";
}

// A failed read stops the scope and switches the tester off; TESTER ON
// switched on again starts the reads again.
TEST_F(BenchGui, AFailedScopeReadStopsTheScopeUntilTheTesterIsSwitchedOnAgain) {
  uint64_t mark = LogMark();
  bool stopped = false, testerOff = false, restarted = false;
  std::string said;
  JString reachable;
  configure({scopeOn(),
             [&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               // A trace proves that at least one read succeeded, so the failure that follows
               // comes from the changed address.
               if (d->scopePage()->plotTraces().empty()) return false;
               // The instrument goes away: its port on an address where nothing listens.
               reachable = d->working().address;
               d->working().address = L"127.0.0.1";
               return true;
             },
             [&] {
               Veld200ConfigDlg *d = ShownConfigDlg();
               if (d->scopePage()->isScopeOn()) return false;
               stopped = true;
               // The message is taken before the tester is switched on again, since that writes a
               // message of its own.
               said = MessageOf(d);
               testerOff = !d->testerOnToggle()->isSet();
               d->working().address = reachable;
               Toggle(d, d->testerOnToggle(), true);
               restarted = d->scopePage()->isScopeOn();
               // Switched off again once the restart is noted, so the scope does not go on reading
               // while the dialog closes.
               Toggle(d, d->testerOnToggle(), false);
               return true;
             },
             cancel()});
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(testerOff);
  EXPECT_EQ("Could not read scope!", said);
  // The mark was set before the dialog opened, so one entry means that neither the good reads nor
  // the restart logged an error.
  EXPECT_EQ(1, Count(LogSince(mark), "scope error")) << "one error: the reads stopped at it";
  EXPECT_TRUE(restarted) << "TESTER ON starts the scope again";
}
