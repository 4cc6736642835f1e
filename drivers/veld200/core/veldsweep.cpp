/*
 * Prepares a frequency sweep and turns its samples into traces. The settings hold indexes into
 * fixed tables; StepSweepLabel moves them on a click, and PlanSweep turns them into multiples of
 * the increment, from which SweepImage computes the memory image. ReadSweepSample then reduces
 * each sample to one magnitude per coil, and SweepTraces subtracts a reference sweep. The
 * remaining functions format the labels and scale the plot.
 */
#include <veld200/veldsweep.h>
#include <tavik/jrangebtn.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

int const HZ_DIVS[NUM_SWEEP_HZ_DIV] = {10, 100, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000,
                                       500000, 1000000};
int const DDU_DIVS[NUM_SWEEP_DDU_DIV] = {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
int const INCREMENTS[NUM_SWEEP_INC] = {10, 20, 40, 50, 100, 200, 400, 500, 1000, 2000, 4000, 5000, 10000,
                                       20000, 40000, 50000, 100000};
// Must stay in ascending order: the rule that max_index lies above min_index gives a higher
// frequency only then.
int const FREQUENCIES[NUM_SWEEP_FREQ] = {0, 10, 20, 40, 50, 100, 200, 400, 500, 800, 1000, 2000, 4000, 5000,
                                         8000, 10000, 20000, 40000, 50000, 80000, 100000, 200000, 400000, 500000,
                                         800000, 1000000, 2000000, 5000000, 8000000, 10000000};
COLORREF const COIL_COLOURS[NUM_VELD_COIL] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 128, 255),
                                              RGB(255, 128, 0), RGB(255, 0, 128), RGB(255, 255, 0),
                                              RGB(128, 128, 0), RGB(0, 255, 255)};
// The sweep drives driver 0 at three quarters of full scale, the coils at gain stage 6.
double const SWEEP_GAIN = 0.75;
int const SWEEP_GAIN_INDEX = 6;
int const FREQ_TEXT_CHARS = 5;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Tells whether the value really moved, so a click at a limit that leaves it in place reports no
// change.
bool Step(int32_t &value, int lo, int hi, CellClick const &click) {
  int32_t before = value;
  StepValueBy(value, lo, hi, 1, click.direction(), click.modifiers, false);
  return value != before;
}

// "%.3g%s" of a cursor's frequency in the unit the first cursor's place chose.
JString CursorFrequency(double hz, double divisor, wchar_t const *unit) {
  JString t;
  t.set("%.3g%U", hz / divisor, unit);
  return t;
}

} // namespace

// The index can come straight from a configuration file, so this and the lookups below clamp it
// before use.
int SweepHzPerDivision(int index) { return HZ_DIVS[Clamp(index, 0, NUM_SWEEP_HZ_DIV - 1)]; }
int SweepDduPerDivision(int index) { return DDU_DIVS[Clamp(index, 0, NUM_SWEEP_DDU_DIV - 1)]; }
int SweepIncrement(int index) { return INCREMENTS[Clamp(index, 0, NUM_SWEEP_INC - 1)]; }
int SweepFrequency(int index) { return FREQUENCIES[Clamp(index, 0, NUM_SWEEP_FREQ - 1)]; }
COLORREF SweepCoilColour(int k) { return COIL_COLOURS[Clamp(k, 0, NUM_VELD_COIL - 1)]; }

JString SweepHzDivText(int index) {
  int hz = SweepHzPerDivision(index);
  JString t;
  if (hz < 1000)
    t.set("%3d %s/div", hz, "Hz");
  else if (hz < 1000000)
    t.set("%3d %s/div", hz / 1000, "Khz");
  else
    t.set("%3d %s/div", hz / 1000000, "Mhz");
  return t;
}

JString SweepDduDivText(int index) {
  JString t;
  t.set("%4d ddu/div", SweepDduPerDivision(index));
  return t;
}

// Shows about five characters of the number and its unit. 2500000 Hz becomes 2.500000, cut to
// "2.500 MHz", and 800000 Hz becomes "800.0 KHz". The digits are cut, not rounded: 1.23456 shows
// as 1.234.
JString SweepFrequencyText(double hz) {
  double value = hz;
  char const *unit = "Hz";
  if (hz >= 1e9) {
    value = hz / 1e9;
    unit = "GHz";
  } else if (hz >= 1e6) {
    value = hz / 1e6;
    unit = "MHz";
  } else if (hz >= 1000) {
    value = hz / 1000;
    unit = "KHz";
  }
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.6f", std::isfinite(value) ? value : 0.0);
  size_t length = std::strlen(digits), cut = length;
  if (char const *point = std::strchr(digits, '.')) {
    size_t before = static_cast<size_t>(point - digits);
    // Whole digits are not cut off: with five or more before the point, the cut falls at the point
    // itself.
    cut = before < FREQ_TEXT_CHARS ? FREQ_TEXT_CHARS : before;
  }
  std::string shown(digits, std::min(cut, length));
  while (static_cast<int>(shown.size()) < FREQ_TEXT_CHARS) shown += '0';
  JString t;
  t.set("%s %s", shown.c_str(), unit);
  return t;
}

JString SweepMinText(SweepSettings const &s) {
  JString f = SweepFrequencyText(SweepFrequency(s.min_index)), t;
  // Nine columns hold five digits, a space and a three-letter unit.
  t.set("Min %9S", &f);
  return t;
}

JString SweepMaxText(SweepSettings const &s) {
  JString f = SweepFrequencyText(SweepFrequency(s.max_index)), t;
  t.set("Max %9S", &f);
  return t;
}

JString SweepIncText(SweepSettings const &s) {
  JString f = SweepFrequencyText(SweepIncrement(s.inc_index)), t;
  t.set("Inc %9S", &f);
  return t;
}

bool StepSweepLabel(SweepSettings &s, SweepLabel label, CellClick const &click) {
  // A click arrives as a press and a release; acting on the press alone makes it one step.
  if (click.release) return false;
  switch (label) {
  case SWEEP_LABEL_DDU:
    return Step(s.ddu_div, 0, NUM_SWEEP_DDU_DIV - 1, click);
  case SWEEP_LABEL_HZ:
    return Step(s.hz_div, 0, NUM_SWEEP_HZ_DIV - 1, click);
  case SWEEP_LABEL_INC:
    return Step(s.inc_index, 0, NUM_SWEEP_INC - 1, click);
  case SWEEP_LABEL_MIN: {
    // Stops one short of the last frequency so that an entry remains above it for the maximum.
    bool changed = Step(s.min_index, 0, NUM_SWEEP_FREQ - 2, click);
    // A minimum that reaches the maximum pushes it up: with indexes 5 and 6, a step to 6 moves the
    // maximum to 7.
    if (s.max_index < s.min_index + 1) {
      s.max_index = s.min_index + 1;
      changed = true;
    }
    return changed;
  }
  case SWEEP_LABEL_MAX:
    // The clamp keeps the lower limit within the table and no higher than the upper one, even for
    // a min_index that is out of range.
    return Step(s.max_index, Clamp(s.min_index + 1, 1, NUM_SWEEP_FREQ - 1), NUM_SWEEP_FREQ - 1, click);
  }
  return false;
}

JString SweepFrequencyCursorText(SweepSettings const &s) {
  double divisor = 1;
  wchar_t const *unit = L"Hz";
  // The first cursor's position sets the unit for both cursors and the difference, even when that
  // cursor is off, so the numbers compare directly. With f1 at 2 MHz, a second cursor at 500000 Hz
  // reads 0.5MHz and df is -1.5MHz.
  if (s.f_pos[0] > 1000000) {
    divisor = 1000000;
    unit = L"MHz";
  } else if (s.f_pos[0] > 1000) {
    divisor = 1000;
    unit = L"KHz";
  }
  JString t;
  for (int i = 0; i < 2; ++i) {
    if (!s.f_on[i]) continue;
    JString f = CursorFrequency(s.f_pos[i], divisor, unit);
    t.append(i == 0 ? "f1=%-7S " : "f2=%-7S ", &f);
  }
  if (s.f_on[0] && s.f_on[1]) {
    JString f = CursorFrequency(s.f_pos[1] - s.f_pos[0], divisor, unit);
    t.append("df=%-8S", &f);
  }
  return t;
}

JString SweepValueCursorText(SweepSettings const &s) {
  // Whole numbers are taken first, so dv matches the two values displayed.
  int v1 = static_cast<int>(s.v_pos[0]), v2 = static_cast<int>(s.v_pos[1]);
  JString t;
  if (s.v_on[0]) t.append("v1=%5D ", v1);
  if (s.v_on[1]) t.append("v2=%5D ", v2);
  if (s.v_on[0] && s.v_on[1]) t.append("dv=%6D", v2 - v1);
  return t;
}

// The measurement

SweepPlan PlanSweep(SweepSettings const &s) {
  SweepPlan p;
  int inc = SweepIncrement(s.inc_index);
  p.inc = inc;
  // first and last are multiples of inc, rounded outwards to cover the chosen range. With inc 40,
  // a range of 50 to 500 gives 50 / 40 = 1 and 539 / 40 = 13, so the sweep runs from 40 to 520 Hz.
  // The floor of 1 keeps a minimum below the increment from starting at 0 Hz.
  p.first = std::max(SweepFrequency(s.min_index) / inc, 1);
  p.last = std::max((SweepFrequency(s.max_index) + inc - 1) / inc, 1);
  // Indexes loaded from a file may have the maximum below the minimum; the plan then shrinks to
  // one step.
  p.last = std::max(p.last, p.first);
  return p;
}

VirtexMemory SweepImage(SweepPlan const &plan) {
  VirtexMemory image;
  image.computeSweep(0, plan.inc, plan.first, plan.last, SWEEP_GAIN, SWEEP_GAIN_INDEX, false);
  return image;
}

// Expects the coils one after another in the data, each as two 32-bit integers. When the layout
// does not fit the sample it returns false and leaves the point untouched.
bool ReadSweepSample(uint8_t const *sample, int size, SampleLayout const &layout, SweepPoint &point) {
  int const bytes = NUM_VELD_COIL * 8;
  // Subtracting from size avoids an overflow in offset + bytes. A sample that is too small makes
  // the right side negative, and it is refused as well.
  if (!sample || layout.data.offset < 0 || layout.data.size < bytes || layout.data.offset > size - bytes) return false;
  for (int c = 0; c < NUM_VELD_COIL; ++c) {
    int32_t xy[2];
    // Copied because the sample bytes need not be aligned for an int32_t.
    std::memcpy(xy, sample + layout.data.offset + 8 * c, sizeof xy);
    // Converted to double before squaring, as the square of a large 32-bit value would overflow.
    double x = xy[0], y = xy[1];
    point.magnitude[c] = std::sqrt(x * x + y * y);
  }
  return true;
}

// Returns a trace for each coil, even when the sweep is empty.
std::vector<PlotTrace> SweepTraces(std::vector<SweepPoint> const &sweep, std::vector<SweepPoint> const &reference) {
  std::vector<PlotTrace> traces(NUM_VELD_COIL);
  for (int c = 0; c < NUM_VELD_COIL; ++c) {
    traces[c].colour = SweepCoilColour(c);
    traces[c].points.reserve(sweep.size());
    for (size_t k = 0; k < sweep.size(); ++k) {
      // The reference is matched by position, not by frequency, so it has to come from a sweep
      // with the same plan. Points beyond its end have nothing subtracted.
      double ref = k < reference.size() ? reference[k].magnitude[c] : 0.0;
      traces[c].points.push_back(PlotPoint{sweep[k].freq, sweep[k].magnitude[c] - ref});
    }
  }
  return traces;
}

// Geometry

SweepGeometry::SweepGeometry(int w, int h, int width, int height, int hzDiv, int dduDiv, int hp)
    : left(w + h / 2), right(width - w / 2), top(3 * h / 2), bottom(height - 2 * h - h / 2),
      unitsPerDivision(dduDiv), hzPerDivision(hzDiv), hpan(hp) {
  // The plot spans 20 divisions across and 10 down: 1000 pixels at 1000 Hz per division give 0.05
  // pixels per Hz.
  if (hzDiv > 0) pxPerHz = (right - left) / (20.0 * hzDiv);
  if (dduDiv > 0) pxPerUnit = (bottom - top) / (10.0 * dduDiv);
}

ScrollRange SweepPanRange(SweepGeometry const &g, double maxHz) {
  int page = g.right - g.left + 1;
  // Rounded up to whole divisions, so 4500 Hz at 1000 per division scrolls as far as 5000. A range
  // narrower than the page is widened to it, leaving nothing to scroll.
  double divisions = g.hzPerDivision > 0 ? std::ceil(maxHz / g.hzPerDivision) : 0;
  double span = divisions * g.hzPerDivision * g.pxPerHz + 1;
  // Infinity, NaN and huge spans are replaced before the conversion to int, which could not hold
  // them.
  if (!std::isfinite(span) || span > 1e9) span = 1e9;
  return ScrollRange{0, std::max(static_cast<int>(span), page), page};
}
