// The plot pages' arithmetic without a window: scales, geometry, cursor
// labels, picking and placing cursors, scroll ranges.
#include <veld200/veldplot.h>
#include <tavik/jevent.h>
#include <gtest/gtest.h>
#include <string>

namespace {

// Copies the text into a std::string, so that comparisons go by content and failures print it.
std::string Text(JString const &t) { return std::string(static_cast<char const *>(t)); }

CellClick Press(CellClick::Button b, int modifiers = 0) {
  CellClick c;
  c.button = b;
  c.modifiers = modifiers;
  return c;
}

// Units are counted in nanoseconds. The largest, 1000000000, still fits a 32-bit int.
int const NS = 1, US = 1000, MS = 1000000, S = 1000000000;

} // namespace

// The index picks a step within the unit, from 0 for 1 to 8 for 500, and a plain click past either
// end carries into the neighbouring unit. Shift keeps the index and changes the unit alone. The
// result is false when a limit leaves everything as it was.
TEST(VeldPlot, TimePerDivisionStepsThroughIndexesAndUnits) {
  int const SHIFT = Event::MODIFIER_SHIFT;
  struct Case {
    char const *what;
    int unit, index;
    CellClick click;
    bool changed;
    int unitAfter, indexAfter;
    char const *text;
  } const cases[] = {
      {"left: the next index", US, 3, Press(CellClick::LEFT), true, US, 4, " 20 uS/div"},
      {"left from index 8: the next unit", US, 8, Press(CellClick::LEFT), true, MS, 0, "  1 mS/div"},
      {"left at 500 S changes nothing", S, 8, Press(CellClick::LEFT), false, S, 8, "500  S/div"},
      {"right from index 0: the unit below", MS, 0, Press(CellClick::RIGHT), true, US, 8, "500 uS/div"},
      {"right at 1 nS changes nothing", NS, 0, Press(CellClick::RIGHT), false, NS, 0, "  1 nS/div"},
      {"Shift+left: the unit up", NS, 5, Press(CellClick::LEFT, SHIFT), true, US, 5, " 50 uS/div"},
      {"Shift+left stops at S", S, 2, Press(CellClick::LEFT, SHIFT), false, S, 2, "  5  S/div"},
      {"Shift+right: the unit down", MS, 2, Press(CellClick::RIGHT, SHIFT), true, US, 2, "  5 uS/div"},
      {"middle: 1 nS", MS, 6, Press(CellClick::MIDDLE), true, NS, 0, "  1 nS/div"},
      {"a unit that is none starts again", 7, 4, Press(CellClick::LEFT), true, NS, 0, "  1 nS/div"},
  };
  for (Case const &c : cases) {
    // Copies, because StepTimeDivision changes both arguments in place.
    int unit = c.unit, index = c.index;
    EXPECT_EQ(c.changed, StepTimeDivision(unit, index, c.click)) << c.what;
    EXPECT_EQ(c.unitAfter, unit) << c.what;
    EXPECT_EQ(c.indexAfter, index) << c.what;
    EXPECT_EQ(c.text, Text(TimeDivText(unit, index))) << c.what;
  }
  EXPECT_EQ("??", Text(JString(TimeUnitName(7))));
  EXPECT_EQ("2000 ddu/div", Text(DduDivText(10)));
  EXPECT_EQ("   1 ddu/div", Text(DduDivText(-3))) << "an index outside the list is taken as its end";
}

TEST(VeldPlot, TheGeometryPlacesThePlotAndItsPoints) {
  // "1000.0" 36 x 12 pixels in a window of 800 x 400; 10 uS and 100 units per division.
  TimePlotGeometry g(36, 12, 800, 400, SecondsPerDivision(US, 3), 100, 0, 0);
  // The margins follow from the text size: 36 + 6 on the left, 12 + 6 at the top, and 12 + 6 off
  // the right and bottom edges.
  EXPECT_EQ(42, g.left);
  EXPECT_EQ(782, g.right);
  EXPECT_EQ(18, g.top);
  EXPECT_EQ(382, g.bottom);
  EXPECT_EQ(200, g.zero);
  // Twenty divisions of 10 uS make 200 uS across 741 pixels, counting both edge columns.
  // Vertically, ten divisions of 100 units share 365 pixels.
  EXPECT_DOUBLE_EQ(741 / 200e-6, g.pxPerSecond);
  EXPECT_DOUBLE_EQ(365 / 1000.0, g.pxPerUnit);
  EXPECT_DOUBLE_EQ(42, g.x(0));
  EXPECT_DOUBLE_EQ(42 + 741 / 2.0, g.x(100e-6));
  EXPECT_DOUBLE_EQ(200 - 500 * 0.365, g.y(500));
  EXPECT_EQ(42 + 740 / 2, g.gridX(10));
  EXPECT_EQ(382, g.gridY(10));

  // Panning adds to the pixel position: 42 - 30 = 12 and 200 + 15 = 215. The way back starts from
  // a pixel cut to an integer, so it may be off by up to one pixel's worth.
  TimePlotGeometry panned(36, 12, 800, 400, SecondsPerDivision(US, 3), 100, -30, 15);
  EXPECT_DOUBLE_EQ(12, panned.x(0));
  EXPECT_DOUBLE_EQ(215, panned.y(0));
  EXPECT_NEAR(50e-6, panned.timeAt(static_cast<int>(panned.x(50e-6))), 1 / panned.pxPerSecond);
  EXPECT_NEAR(-300, panned.valueAt(static_cast<int>(panned.y(-300))), 1 / panned.pxPerUnit);
}

TEST(VeldPlot, ScrollRangesCoverTenThousandUnitsEachWay) {
  TimePlotGeometry fine(36, 12, 800, 400, SecondsPerDivision(US, 3), 100, 0, 0); // 20000 units: 7300 px
  ScrollRange v = VerticalPanRange(fine);
  EXPECT_EQ(365, v.page);
  // What does not fit the page is split between both ends: (7300 - 365) / 2 = 3467 after integer
  // division, so the range runs from -3467 to 3832.
  EXPECT_EQ(-(7300 - 365) / 2, v.minimum);
  EXPECT_EQ(365 + (7300 - 365) / 2, v.maximum);
  TimePlotGeometry coarse(36, 12, 800, 400, SecondsPerDivision(US, 3), 2000, 0, 0);
  v = VerticalPanRange(coarse);
  EXPECT_EQ(0, v.minimum) << "the whole range fits the page";
  EXPECT_EQ(365, v.maximum);
  ScrollRange h = HorizontalPanRange(740, 0);
  EXPECT_EQ(741, h.maximum) << "without traces: the plot width + 1";
  EXPECT_EQ(741, h.page);
  EXPECT_EQ(3001, HorizontalPanRange(740, 3000).maximum);
}

// The labels are built from both cursors' positions and the view's unit. From 12.5 to 110 uS, dt
// is 97.5 uS and the frequency 1 / dt, about 10256 Hz, shown as 10.3Khz.
TEST(VeldPlot, TimeCursorLabelsInTheViewsUnit) {
  Veld200Cursors c;
  TimeCursorTexts t = TimeCursorLabels(c, US);
  EXPECT_EQ("", Text(t.t1) + Text(t.t2) + Text(t.dt) + Text(t.freq)) << "cursors off show nothing";
  c.t_on[0] = true;
  c.t_pos[0] = 12.5e-6;
  t = TimeCursorLabels(c, US);
  EXPECT_EQ("t1=12.5uS", Text(t.t1));
  EXPECT_EQ("", Text(t.dt)) << "dt needs both";
  c.t_on[1] = true;
  c.t_pos[1] = 110e-6;
  t = TimeCursorLabels(c, US);
  EXPECT_EQ("t2=110uS", Text(t.t2));
  EXPECT_EQ("dt=97.5uS", Text(t.dt));
  EXPECT_EQ("Freq=10.3Khz", Text(t.freq));
  c.t_pos[1] = 0.5;
  t = TimeCursorLabels(c, S);
  EXPECT_EQ("Freq=    2Hz", Text(t.freq));
  c.t_pos[1] = c.t_pos[0] + 1e-7;
  EXPECT_EQ("Freq=  10Mhz", Text(TimeCursorLabels(c, NS).freq));
  c.t_pos[1] = c.t_pos[0];
  t = TimeCursorLabels(c, NS);
  // With dt at zero there is no frequency to compute, and -1 stands in for it.
  EXPECT_EQ("Freq=   -1Hz", Text(t.freq)) << "equal cursors";
  EXPECT_EQ("dt=0nS", Text(t.dt));
  c.t_pos[0] = 7e-8;
  EXPECT_EQ("t1=70nS", Text(TimeCursorLabels(c, NS).t1));
  // The unit's value still divides even though its name is unknown: 70 nS / 7 = 10.
  EXPECT_EQ("t1=10??", Text(TimeCursorLabels(c, 7).t1)) << "an unknown unit";
}

TEST(VeldPlot, ValueCursorLabelsTakeTheIntegerParts) {
  Veld200Cursors c;
  c.v_on[0] = true;
  c.v_pos[0] = -8182.7;
  ValueCursorTexts t = ValueCursorLabels(c);
  EXPECT_EQ("v1=-8,182", Text(t.v1));
  EXPECT_EQ("", Text(t.v2));
  EXPECT_EQ("", Text(t.dv));
  c.v_on[1] = true;
  c.v_pos[1] = 8200.9;
  t = ValueCursorLabels(c);
  EXPECT_EQ("v2= 8,200", Text(t.v2));
  // The difference is taken after the fractions are dropped: 8200 + 8182 = 16382. The exact
  // positions would differ by 16383.6.
  EXPECT_EQ("dv=16,382", Text(t.dv));
}

TEST(VeldPlot, VrmsOfThePointsBetweenTheTimeCursors) {
  PlotTrace t;
  for (int i = 0; i < 8; ++i) t.points.push_back(PlotPoint{i * 1.0, i % 2 ? 3.0 : -1.0});
  // Even points are -1 and odd ones 3, so the mean is 1 and every deviation is 2. Both limits
  // count as inside, which is why the next line still finds one point.
  EXPECT_EQ("Vrms=   2.0000", Text(VrmsText(t, 0, 7))) << "+-2 around a mean of 1";
  EXPECT_EQ("Vrms=   0.0000", Text(VrmsText(t, 1, 1)));
  EXPECT_EQ("", Text(VrmsText(t, 5, 2))) << "t1 greater than t2";
  EXPECT_EQ("", Text(VrmsText(t, 20, 30))) << "no point between";
}

// The position is rounded to a whole period before the step: 10.4 becomes 10, then 11. Shift makes
// the step ten periods. At 4096 periods a further step up is refused.
TEST(VeldPlot, TimeCursorLabelsStepBySamplePeriods) {
  double const period = 1.0 / 66000000;
  double pos = 10.4 * period;
  EXPECT_TRUE(StepTimeCursor(pos, period, Press(CellClick::LEFT)));
  EXPECT_DOUBLE_EQ(11 * period, pos) << "rounded to a sample, one on";
  EXPECT_TRUE(StepTimeCursor(pos, period, Press(CellClick::RIGHT, Event::MODIFIER_SHIFT)));
  EXPECT_DOUBLE_EQ(1 * period, pos);
  pos = 4096 * period;
  EXPECT_FALSE(StepTimeCursor(pos, period, Press(CellClick::LEFT)));
  pos = 1e6 * period;
  EXPECT_TRUE(StepTimeCursor(pos, period, Press(CellClick::RIGHT)));
  EXPECT_DOUBLE_EQ(4096 * period, pos) << "first back within 4096 periods";
  EXPECT_FALSE(StepTimeCursor(pos, period, Press(CellClick::MIDDLE)));
}

// Distance is measured in both directions. The point (118, 10) is 18 pixels from the first marker
// and 12 from the second, so the second wins until it is switched off.
TEST(VeldPlot, CursorsArePickedWithinTwentyPixelsNearestFirst) {
  bool on[2] = {true, true};
  POINT markers[2] = {{100, 10}, {130, 10}};
  EXPECT_EQ(0, NearCursor(on, markers, POINT{110, 12}));
  EXPECT_EQ(1, NearCursor(on, markers, POINT{118, 10})) << "the nearer of two near ones";
  EXPECT_EQ(-1, NearCursor(on, markers, POINT{100, 30})) << "20 pixels is not near";
  on[1] = false;
  EXPECT_EQ(0, NearCursor(on, markers, POINT{118, 10})) << "a cursor that is off is never near";
}

// A cursor that is off is taken first, even when the other is nearer. Next, if insideFirst is set,
// comes one outside the plot, and last the nearer of the two. The scope rows set the flag and the
// waveform rows do not.
TEST(VeldPlot, ANewCursorTakesAFreePlaceOfThePair) {
  struct Case {
    char const *what;
    bool on0, on1, in0, in1;
    double d0, d1;
    bool insideFirst;
    int expected;
  } const cases[] = {
      {"first off", false, true, true, true, 5, 1, true, 0},
      {"second off", true, false, true, true, 1, 5, true, 1},
      {"scope: first outside the plot", true, true, false, true, 1, 5, true, 0},
      {"scope: second outside the plot", true, true, true, false, 1, 5, true, 1},
      {"both on and inside: the nearer", true, true, true, true, 9, 5, true, 1},
      {"waveform: outside does not count", true, true, false, false, 1, 5, false, 0},
      {"waveform: second off", true, false, false, true, 1, 5, false, 1},
  };
  for (Case const &c : cases) {
    bool on[2] = {c.on0, c.on1}, inside[2] = {c.in0, c.in1};
    double d[2] = {c.d0, c.d1};
    EXPECT_EQ(c.expected, CursorToPlace(on, inside, d, c.insideFirst)) << c.what;
  }
}
