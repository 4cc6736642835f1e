// What the scope and waveform pages draw, computed without a window: the
// drive waveforms of one driver in one slot from the configuration, the
// scope's trace from the samples read and its integration band, the scope
// request kept within the view's buffer, and the scope's setting labels.
#pragma once
#include <veld200/veldplot.h>
#include <veld200/virtexmemory.h>

// The scope view's sample buffer.
int const SCOPE_BUFFER_SAMPLES = 4096;

// The samples a scope read asks for: the configuration's count kept within
// 0 and the buffer (the file keeps its own count); clamped tells that it had
// to be changed.
struct ScopeRequest {
  int count;
  bool clamped;
};
ScopeRequest ScopeRequestFor(int numSample);

// The scope's sample period: (decimation + 1) clock counts.
double ScopeSamplePeriod(int decim);
// The trace of the samples read: sample i at i sample periods.
PlotTrace ScopeTrace(int16_t const *samples, int count, int decim);
// The integration window of the scope's slot in light green, from the slot's
// delay less the scope's delay for waves periods of the slot's lowest
// frequency; false when the slot is outside 0..15 or has no lowest frequency.
bool ScopeBand(Veld200Config const &cfg, PlotBand &band);

// Setting labels of the scope: "Slot %d", "Coil %d", "Delay %7.3f%s" (the
// delay in counts shown in S, mS, uS or nS), "Decimate %5D".
JString ScopeDelayText(int counts);
int const MAX_SCOPE_DELAY = 67108862;
int const MAX_SCOPE_DECIM = 1000;

// The drive waveforms of a driver in a slot: one trace per used slice that
// drives it (its drive gain and phase) or is compensated on it (the
// compensator's), coloured by the slice's place, and their sum in black
// (last). The slot's lowest and base frequency are recomputed first; an
// unused slot gives no trace. step gets the time between points.
int const WAVE_POINTS = 2000;
std::vector<PlotTrace> WaveTraces(Veld200Config &cfg, int slot, int driver, double *step = nullptr);
