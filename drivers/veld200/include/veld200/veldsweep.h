// The frequency-sweep page's arithmetic, without a window or a connection:
// its scales and label texts, the frequencies a sweep measures, how one
// sample of the sweep's stream gives the eight coils' magnitudes, the traces
// relative to the reference sweep, and where the plot lies.
#pragma once
#include <veld200/veldplot.h>
#include <veld200/virtexmemory.h>
#include <array>

int const NUM_SWEEP_HZ_DIV = 13;
int const NUM_SWEEP_DDU_DIV = 11;
int const NUM_SWEEP_INC = 17;
int const NUM_SWEEP_FREQ = 30;
// The lists by index; an index outside its list is taken as the nearer end.
int SweepHzPerDivision(int index);
int SweepDduPerDivision(int index);
int SweepIncrement(int index);
int SweepFrequency(int index);
// The colour of coil k (0..7).
COLORREF SweepCoilColour(int k);

// "%3d %s/div" in Hz, Khz or Mhz; "%4d ddu/div".
JString SweepHzDivText(int index);
JString SweepDduDivText(int index);
// A frequency in five characters and its unit: "10.00 KHz" for 10000 Hz.
JString SweepFrequencyText(double hz);
// "Min %9S", "Max %9S" and "Inc %9S" of the settings.
JString SweepMinText(SweepSettings const &s);
JString SweepMaxText(SweepSettings const &s);
JString SweepIncText(SweepSettings const &s);

// The labels' presses. Each gives whether the settings changed; a change of
// the range or the increment discards the reference sweep.
enum SweepLabel { SWEEP_LABEL_DDU, SWEEP_LABEL_HZ, SWEEP_LABEL_MIN, SWEEP_LABEL_MAX, SWEEP_LABEL_INC };
bool StepSweepLabel(SweepSettings &s, SweepLabel label, CellClick const &click);
inline bool DiscardsReference(SweepLabel label) {
  return label == SWEEP_LABEL_MIN || label == SWEEP_LABEL_MAX || label == SWEEP_LABEL_INC;
}

// The cursor labels: "f1=.. f2=.. df=.." and "v1=.. v2=.. dv=..".
JString SweepFrequencyCursorText(SweepSettings const &s);
JString SweepValueCursorText(SweepSettings const &s);

// What one sweep measures: steps first to last of inc Hz, point k at (first + k) x inc.
struct SweepPlan {
  double inc = 0;
  int first = 1, last = 1;
  int points() const { return last - first + 1; }
  double frequency(int k) const { return (first + k) * inc; }
};
SweepPlan PlanSweep(SweepSettings const &s);
// The instrument's image of that sweep on driver 0.
VirtexMemory SweepImage(SweepPlan const &plan);

// One measured frequency: the magnitude of each coil.
struct SweepPoint {
  double freq = 0;
  std::array<double, NUM_VELD_COIL> magnitude{};
};
// The coils' magnitudes sqrt(X^2 + Y^2) from one sample of the sweep's
// stream (32-bit X and Y of data channels 1 to 8); false, with the point
// left at 0, when the sample is too short for them.
bool ReadSweepSample(uint8_t const *sample, int size, SampleLayout const &layout, SweepPoint &point);
// The trace of each coil: its magnitude less the reference's at the same point.
std::vector<PlotTrace> SweepTraces(std::vector<SweepPoint> const &sweep, std::vector<SweepPoint> const &reference);

// Where the sweep plot lies: frequency across, 9 divisions above 0 and one below.
struct SweepGeometry {
  int left = 0, right = 0, top = 0, bottom = 0;
  double pxPerHz = 0, pxPerUnit = 0;
  double unitsPerDivision = 1, hzPerDivision = 1;
  int hpan = 0;

  SweepGeometry() {}
  SweepGeometry(int textWidth, int textHeight, int width, int height, int hzPerDivision, int unitsPerDivision,
                int hpan);
  double x(double f) const { return left + hpan + f * pxPerHz; }
  double y(double v) const { return top - (v - 9 * unitsPerDivision) * pxPerUnit; }
  double frequencyAt(int px) const { return pxPerHz > 0 ? (px - left - hpan) / pxPerHz : 0; }
  double valueAt(int py) const { return pxPerUnit > 0 ? 9 * unitsPerDivision - (py - top) / pxPerUnit : 0; }
  bool holdsX(int px) const { return px >= left && px <= right; }
  bool holdsY(int py) const { return py >= top && py <= bottom; }
};
// The horizontal scroll bar: up to the larger of the maximum frequency
// rounded up to a whole division in pixels + 1 and the plot width + 1.
ScrollRange SweepPanRange(SweepGeometry const &g, double maxHz);
