// The arithmetic of the dialog's plot pages (scope, waveform and frequency
// sweep), without a window: the scales and their labels, where the plot lies
// in its window and where a value is drawn, the cursors' labels and which
// cursor a press picks or places, and the scroll ranges.
#pragma once
#include <veld200/pagecells.h>
#include <tavik/jevent.h>
#include <vector>

// Scales of the time plots: time per division (in the view's time unit) and
// digital data units per division, by index; an index outside its list is
// taken as the nearer end.
int const NUM_TIME_DIV = 9;
int const NUM_DDU_DIV = 11;
int TimePerDivision(int index);
int DduPerDivision(int index);
// Time units are nanoseconds per unit: 1 "nS", 1000 "uS", 1000000 "mS",
// 1000000000 "S"; any other value "??".
wchar_t const *TimeUnitName(int unit);

// "%3d %2s/div" and "%4d ddu/div".
JString TimeDivText(int unit, int index);
JString DduDivText(int index);
// A press on the time-per-division label; false when it changes nothing (a
// left or right press then beeps).
bool StepTimeDivision(int &unit, int &index, CellClick const &click);

// One point of a trace: time in seconds (or frequency in Hz) and value in
// digital data units.
struct PlotPoint {
  double x, y;
};
struct PlotTrace {
  COLORREF colour = VELD_BLACK;
  int style = PS_SOLID;
  int width = 1;
  std::vector<PlotPoint> points;
};
// A shaded time interval.
struct PlotBand {
  COLORREF colour;
  double start, end;
};

// A pixel coordinate of a position, rounded and kept within GDI's reach.
int PlotPixel(double v);
// A press or release of a mouse button on a plot page's label, as a click.
CellClick LabelClick(MouseEvent const &e);

// Values at or beyond these are drawn red: the converter's ends.
double const PLOT_OVER_HIGH = 8191;
double const PLOT_OVER_LOW = -8192;
inline bool IsOverRange(double v) { return v >= PLOT_OVER_HIGH || v <= PLOT_OVER_LOW; }

// Where the plot of a time view lies in a window of width x height, given the
// size of "1000.0" in the fixed font, and where a point is drawn.
struct TimePlotGeometry {
  int left = 0, right = 0, top = 0, bottom = 0;
  int zero = 0; // the line of value 0 before panning
  double pxPerSecond = 0, pxPerUnit = 0;
  int hpan = 0, vpan = 0;

  TimePlotGeometry() {}
  TimePlotGeometry(int textWidth, int textHeight, int width, int height, double secondsPerDivision,
                   int unitsPerDivision, int hpan, int vpan);
  double x(double t) const { return left + hpan + t * pxPerSecond; }
  double y(double v) const { return zero + vpan - v * pxPerUnit; }
  double timeAt(int px) const { return pxPerSecond > 0 ? (px - left - hpan) / pxPerSecond : 0; }
  double valueAt(int py) const { return pxPerUnit > 0 ? (zero + vpan - py) / pxPerUnit : 0; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool holdsX(int px) const { return px >= left && px <= right; }
  bool holdsY(int py) const { return py >= top && py <= bottom; }
  // Grid line i of 0..20 across, k of 0..10 down.
  int gridX(int i) const { return left + i * (right - left) / 20; }
  int gridY(int k) const { return top + k * (bottom - top) / 10; }
};
// The seconds of one division: the time per division of the index in the unit.
double SecondsPerDivision(int unit, int index);

// The scroll bars of a time view: range minimum and maximum and page size.
struct ScrollRange {
  int minimum, maximum, page;
};
// Vertical: from -f to the plot height + 1 + f, where f is half of how far
// the pixel span of -10000 to +10000 units exceeds the page.
ScrollRange VerticalPanRange(TimePlotGeometry const &g);
// Horizontal: up to the larger of the traces' pixel span + 1 and the plot width + 1.
ScrollRange HorizontalPanRange(int plotWidth, double tracesSpanPixels);

// Cursor labels of a time view. t1, t2 in the view's unit and colour (empty
// when off); dt and Freq only when both are on.
struct TimeCursorTexts {
  JString t1, t2, dt, freq;
};
TimeCursorTexts TimeCursorLabels(Veld200Cursors const &c, int timeUnit);
struct ValueCursorTexts {
  JString v1, v2, dv;
};
ValueCursorTexts ValueCursorLabels(Veld200Cursors const &c);
// "Vrms=%9.4f" of the trace's points between the two times (both included),
// empty when there is none.
JString VrmsText(PlotTrace const &trace, double t1, double t2);
// A press on the "t1=" or "t2=" label: by whole sample periods within 0 to
// 4096 periods; false when it did not move.
bool StepTimeCursor(double &position, double samplePeriod, CellClick const &click);

// Picking cursors on a plot. A cursor is near when the pointer is less than 20
// pixels from its marker (a time cursor's top end, a value cursor's right end).
int const CURSOR_NEAR_PIXELS = 20;
// Of the pair, the index of the nearer near cursor that is on, -1 when none.
int NearCursor(bool const on[2], POINT const marker[2], POINT at);
// Which of a pair a new cursor takes. With insideFirst (the scope and the
// sweep), the first when it is off or outside the plot, else the second when
// it is off or outside, else the nearer; otherwise (the waveform) the first
// when off, else the second when off, else the nearer.
int CursorToPlace(bool const on[2], bool const inside[2], double const distance[2], bool insideFirst);
