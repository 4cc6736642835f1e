/*
 * Turns a configuration or captured scope samples into points, a highlighted time band and text
 * for plotting. Scope sample times are the sample number times a period set by the decimation, and
 * the band lies on that same axis, with the scope's own delay subtracted. Drive waveforms are
 * computed from a slot's slices, one trace per slice that feeds the chosen driver plus their sum,
 * after the slot's base frequency has been refreshed in the caller's configuration.
 */
#include <veld200/veldtraces.h>
#include <algorithm>
#include <cmath>

namespace {

COLORREF const LIGHT_GREEN = RGB(128, 255, 128);
// The waveform traces by the slice's place in its slot.
COLORREF const SLICE_COLOURS[NUM_VELD_SLICE] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 128, 255)};
int const MIN_WAVE_PERIODS = 10;
double const PI = 3.14159265358979323846;

} // namespace

// The count is held to 0..SCOPE_BUFFER_SAMPLES and the flag tells that it was changed: -5 gives
// {0, true}.
ScopeRequest ScopeRequestFor(int numSample) {
  ScopeRequest r{numSample, false};
  if (numSample > SCOPE_BUFFER_SAMPLES) r = ScopeRequest{SCOPE_BUFFER_SAMPLES, true};
  if (numSample < 0) r = ScopeRequest{0, true};
  return r;
}

double ScopeSamplePeriod(int decim) { return (decim + 1.0) / VIRTEX_CLOCK_FREQ; }

PlotTrace ScopeTrace(int16_t const *samples, int count, int decim) {
  PlotTrace t;
  double period = ScopeSamplePeriod(decim);
  t.points.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) t.points.push_back(PlotPoint{i * period, static_cast<double>(samples[i])});
  return t;
}

bool ScopeBand(Veld200Config const &cfg, PlotBand &band) {
  int slot = cfg.scope.slot;
  if (slot < 0 || slot >= NUM_VELD_SLOT) return false;
  Veld200Slot const &s = cfg.slots[slot];
  // Written as a negation so that a NaN frequency is refused too; band is left untouched on
  // failure.
  if (!(s.min_freq > 0)) return false;
  band.colour = LIGHT_GREEN;
  // The slot's delay is in microseconds, the scope's in clock cycles; both become seconds here.
  band.start = s.delay * 0.000001 - cfg.scope.delay / static_cast<double>(VIRTEX_CLOCK_FREQ);
  band.end = band.start + s.waves / s.min_freq;
  return true;
}

JString ScopeDelayText(int counts) {
  double seconds = counts / static_cast<double>(VIRTEX_CLOCK_FREQ);
  JString t;
  if (seconds >= 1)
    t.set("Delay %7.3f%s", seconds, "S");
  else if (seconds >= 0.001)
    t.set("Delay %7.3f%s", seconds * 1000, "mS");
  else if (seconds >= 0.000001)
    t.set("Delay %7.3f%s", seconds * 1000000, "uS");
  else
    t.set("Delay %7.3f%s", seconds * 1000000000, "nS");
  return t;
}

std::vector<PlotTrace> WaveTraces(Veld200Config &cfg, int slot, int driver, double *step) {
  std::vector<PlotTrace> traces;
  if (step) *step = 0;
  if (slot < 0 || slot >= NUM_VELD_SLOT) return traces;
  Veld200Slot &s = cfg.slots[slot];
  s.findBaseFrequency();
  if (!s.isUsed() || !(s.min_freq > 0) || !std::isfinite(s.min_freq)) return traces;
  // Shows at least ten periods of the lowest frequency: base_divisor 4 at 1000 Hz still spans 10
  // ms.
  double dt = std::max(s.base_divisor, MIN_WAVE_PERIODS) / s.min_freq / WAVE_POINTS;
  if (step) *step = dt;
  std::vector<double> sum(WAVE_POINTS, 0.0);
  for (int j = 0; j < NUM_VELD_SLICE; ++j) {
    Veld200Slice const &slice = s.slices[j];
    if (!slice.isUsed()) continue;
    double gain, phase;
    if (slice.driver == driver) {
      gain = slice.drive_gain;
      phase = slice.drive_phase;
    } else if (slice.driver + 1 == driver) {
      gain = slice.comp_gain;
      phase = slice.comp_phase;
    } else {
      continue;
    }
    PlotTrace t;
    t.colour = SLICE_COLOURS[j];
    t.points.reserve(WAVE_POINTS);
    for (int i = 0; i < WAVE_POINTS; ++i) {
      double time = i * dt;
      double v = std::sin(2 * PI * slice.freq * time - phase * PI / 180) * gain * DAC_MAX;
      t.points.push_back(PlotPoint{time, v});
      sum[i] += v;
    }
    traces.push_back(t);
  }
  // The sum comes last and is returned even when no slice feeds this driver, as a flat line.
  PlotTrace total;
  total.points.reserve(WAVE_POINTS);
  for (int i = 0; i < WAVE_POINTS; ++i) total.points.push_back(PlotPoint{i * dt, sum[i]});
  traces.push_back(total);
  return traces;
}
