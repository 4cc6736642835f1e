/*
 * Does the arithmetic behind the time plots: division sizes, pixel scales, pan ranges, cursor
 * labels and the choice of a cursor under the mouse. It keeps no state; the functions work on the
 * values passed in, and the step functions change them through references. Division sizes are held
 * as table indexes, which are clamped on use, and time units as a number of nanoseconds. A plot
 * first builds its TimePlotGeometry, whose scales VerticalPanRange then needs.
 */
#include <veld200/veldplot.h>
#include <tavik/jrangebtn.h>
#include <algorithm>
#include <cmath>

namespace {

int const TIME_DIVS[NUM_TIME_DIV] = {1, 2, 5, 10, 20, 50, 100, 200, 500};
int const DDU_DIVS[NUM_DDU_DIV] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
// Nanoseconds in a nS, uS, mS and S, in the order TimeUnitName expects.
int const UNITS[] = {1, 1000, 1000000, 1000000000};
int const NUM_UNITS = 4;
int const MAX_CURSOR_PERIODS = 4096;
double const PAN_UNITS = 10000; // the scroll range covers -10000 to +10000 units

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Gives -1 for a number that is not one of the units; callers must test for it before indexing.
int UnitIndex(int unit) {
  for (int i = 0; i < NUM_UNITS; ++i)
    if (UNITS[i] == unit) return i;
  return -1;
}

JString Formatted(char const *fmt, double value, wchar_t const *unit) {
  JString t;
  t.set(fmt, value, unit);
  return t;
}

// "%.3g%s" of 1/|dt| in Hz, Khz or Mhz; -1 Hz when the two times are equal.
JString FrequencyOf(double dt) {
  if (dt == 0) return Formatted("%.3g%U", -1, L"Hz");
  double f = 1 / std::fabs(dt);
  if (f < 1000) return Formatted("%.3g%U", f, L"Hz");
  if (f < 1000000) return Formatted("%.3g%U", f / 1000, L"Khz");
  return Formatted("%.3g%U", f / 1000000, L"Mhz");
}

double Distance(POINT a, POINT b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

} // namespace

int PlotPixel(double v) {
  double const reach = 30000; // GDI's coordinates are 16 bits on some devices
  // Infinity and NaN become 0, since neither converts to an int. Halves round upwards: 2.5 gives 3
  // and -2.5 gives -2.
  return std::isfinite(v) ? static_cast<int>(std::floor(std::max(-reach, std::min(reach, v)) + 0.5)) : 0;
}

CellClick LabelClick(MouseEvent const &e) {
  CellClick c;
  // Right is tested before middle, and a click with neither flag counts as left.
  c.button = (e.kind & Event::MOUSE_RIGHT) ? CellClick::RIGHT
             : (e.kind & Event::MOUSE_MIDDLE) ? CellClick::MIDDLE
                                               : CellClick::LEFT;
  c.release = (e.kind & Event::MOUSE_RELEASE) != 0;
  c.modifiers = e.modifiers;
  return c;
}

int TimePerDivision(int index) { return TIME_DIVS[Clamp(index, 0, NUM_TIME_DIV - 1)]; }

int DduPerDivision(int index) { return DDU_DIVS[Clamp(index, 0, NUM_DDU_DIV - 1)]; }

wchar_t const *TimeUnitName(int unit) {
  switch (UnitIndex(unit)) {
  case 0:
    return L"nS";
  case 1:
    return L"uS";
  case 2:
    return L"mS";
  case 3:
    return L"S";
  }
  return L"??";
}

JString TimeDivText(int unit, int index) {
  JString t;
  t.set("%3d %2U/div", TimePerDivision(index), TimeUnitName(unit));
  return t;
}

JString DduDivText(int index) {
  JString t;
  t.set("%4d ddu/div", DduPerDivision(index));
  return t;
}

// Treats units and divisions as one long scale. A left click goes up, from 500 nS to 1 uS, and a
// right click goes back down; both stop at the ends. With shift the unit changes and the division
// stays. A middle click or an unknown unit returns to 1 nS.
bool StepTimeDivision(int &unit, int &index, CellClick const &click) {
  if (click.release) return false;
  int u = UnitIndex(unit), i = Clamp(index, 0, NUM_TIME_DIV - 1);
  bool shift = (click.modifiers & Event::MODIFIER_SHIFT) != 0;
  if (click.button == CellClick::MIDDLE || u < 0) {
    u = 0;
    i = 0;
  } else if (click.button == CellClick::LEFT) {
    if (shift)
      u = std::min(u + 1, NUM_UNITS - 1);
    else if (i < NUM_TIME_DIV - 1)
      ++i;
    else if (u < NUM_UNITS - 1) {
      ++u;
      i = 0;
    }
  } else {
    if (shift)
      u = std::max(u - 1, 0);
    else if (i > 0)
      --i;
    else if (u > 0) {
      --u;
      i = NUM_TIME_DIV - 1;
    }
  }
  // Compared with the values passed in, so a clamped index or a replaced unit also counts as a
  // change.
  bool changed = UNITS[u] != unit || i != index;
  unit = UNITS[u];
  index = i;
  return changed;
}

// Geometry

double SecondsPerDivision(int unit, int index) { return TimePerDivision(index) * static_cast<double>(unit) * 1e-9; }

TimePlotGeometry::TimePlotGeometry(int w, int h, int width, int height, double secondsPerDivision,
                                   int unitsPerDivision, int hp, int vp)
    : left(w + h / 2), right(width - w / 2), top(3 * h / 2), bottom(height - h / 2 - h), hpan(hp), vpan(vp) {
  zero = (top + bottom) / 2;
  // The plot is 20 divisions wide and 10 high. At 1 ms per division, 1000 pixels give 1000 / 0.02
  // = 50000 pixels per second. A division size that is not positive leaves the scale at its
  // initial value and avoids dividing by zero.
  if (secondsPerDivision > 0) pxPerSecond = (right - left + 1) / (20 * secondsPerDivision);
  if (unitsPerDivision > 0) pxPerUnit = (bottom - top + 1) / (10.0 * unitsPerDivision);
}

ScrollRange VerticalPanRange(TimePlotGeometry const &g) {
  int page = g.height() + 1;
  double span = 2 * PAN_UNITS * g.pxPerUnit;
  // Extends the range equally above and below the page. A span of 2000 pixels and a page of 400
  // give 800, so the range runs from -800 to 1200. If the span fits the page, there is nothing to
  // scroll.
  int f = span > page ? static_cast<int>((span - page) / 2) : 0;
  return ScrollRange{-f, page + f, page};
}

ScrollRange HorizontalPanRange(int plotWidth, double tracesSpanPixels) {
  int page = plotWidth + 1;
  // Capped before the conversion to int, which is undefined for a double too large for it.
  double span = std::isfinite(tracesSpanPixels) ? std::min(tracesSpanPixels + 1, 1e9) : 0;
  return ScrollRange{0, std::max(static_cast<int>(span), page), page};
}

// Cursor labels

TimeCursorTexts TimeCursorLabels(Veld200Cursors const &c, int timeUnit) {
  TimeCursorTexts t;
  wchar_t const *name = TimeUnitName(timeUnit);
  // Turns seconds into the display unit: for uS, 1e9 / 1000 is a million per second.
  double scale = timeUnit > 0 ? 1e9 / timeUnit : 1e9;
  if (c.t_on[0]) t.t1 = Formatted("t1=%.3g%U", c.t_pos[0] * scale, name);
  if (c.t_on[1]) t.t2 = Formatted("t2=%.3g%U", c.t_pos[1] * scale, name);
  if (c.t_on[0] && c.t_on[1]) {
    double dt = c.t_pos[1] - c.t_pos[0];
    t.dt = Formatted("dt=%.3g%U", dt * scale, name);
    JString f = FrequencyOf(dt);
    t.freq.set("Freq=%7S", &f);
  }
  return t;
}

ValueCursorTexts ValueCursorLabels(Veld200Cursors const &c) {
  ValueCursorTexts t;
  // Truncated before the subtraction, so dv is the difference of the numbers shown: 1.9 and 4.1
  // show as 1 and 4, with dv 3.
  int v1 = static_cast<int>(c.v_pos[0]), v2 = static_cast<int>(c.v_pos[1]);
  if (c.v_on[0]) t.v1.set("v1=%6D", v1);
  if (c.v_on[1]) t.v2.set("v2=%6D", v2);
  if (c.v_on[0] && c.v_on[1]) t.dv.set("dv=%6D", v2 - v1);
  return t;
}

// The deviation from the mean over the points from t1 to t2, both included, so a constant offset
// drops out. Values 1 and 3 have mean 2 and mean square 5, which gives 1. Without points in the
// range the text is empty.
JString VrmsText(PlotTrace const &trace, double t1, double t2) {
  double sum = 0, squares = 0;
  int n = 0;
  for (PlotPoint const &p : trace.points) {
    if (p.x < t1 || p.x > t2) continue;
    sum += p.y;
    squares += p.y * p.y;
    ++n;
  }
  JString t;
  if (n == 0) return t;
  double mean = sum / n;
  double variance = squares / n - mean * mean;
  // Rounding can leave a tiny negative variance, which sqrt would turn into NaN.
  t.set("Vrms=%9.4f", std::sqrt(std::max(variance, 0.0)));
  return t;
}

bool StepTimeCursor(double &position, double samplePeriod, CellClick const &click) {
  // Written as a negation so that a NaN period is refused too.
  if (click.release || click.button == CellClick::MIDDLE || !(samplePeriod > 0)) return false;
  double periods = std::round(position / samplePeriod);
  // Limited to one step beyond each end before the conversion, so a far-off position cannot
  // overflow the int.
  int n = std::isfinite(periods) ? static_cast<int>(std::max(-1.0, std::min(periods, MAX_CURSOR_PERIODS + 1.0))) : 0;
  double before = position;
  StepValueBy(n, 0, MAX_CURSOR_PERIODS, 1, click.direction(), click.modifiers, false);
  // Puts the cursor on a whole sample period; that shift alone already counts as a change.
  position = n * samplePeriod;
  return position != before;
}

// Picking

int NearCursor(bool const on[2], POINT const marker[2], POINT at) {
  int best = -1;
  double bestDistance = CURSOR_NEAR_PIXELS;
  for (int i = 0; i < 2; ++i) {
    if (!on[i]) continue;
    double d = Distance(marker[i], at);
    // Strictly less, so a marker exactly at the limit is not picked and a tie keeps the first
    // cursor.
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// Chooses the cursor a click should place: first one that is off or, with insideFirst, one out of
// view. If neither applies, the nearer one moves, and cursor 0 wins a tie.
int CursorToPlace(bool const on[2], bool const inside[2], double const distance[2], bool insideFirst) {
  for (int i = 0; i < 2; ++i)
    if (!on[i] || (insideFirst && !inside[i])) return i;
  return distance[1] < distance[0] ? 1 : 0;
}
