// The configuration record: defaults, channels, the time budget and the
// automatic configuration.
#include <veld100/veld100config.h>
#include <tavik/japp.h>
#include <tavik/jwindow.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

int32_t const DEFAULT_RATE = 1000;
double const DEFAULT_RADIUS = 0.8;
int32_t const DEFAULT_COIL_MODE = 2; // DIF
double const DEFAULT_UNIT = 1000;
int32_t const DEFAULT_DELAY = 10;
double const DEFAULT_GAIN = 0.75;
int const MAX_OVER_EXP = 12;

// The two regimes of the automatic configuration.
struct AutoRegime {
  int32_t filter;
  int32_t expLimit;
  double reserve; // microseconds kept free of oversampling
  // Upper limit in microseconds, applied before the delay is converted to units of 10
  // microseconds.
  double delayCap;
  double gain;
};

// From 5000 Hz up, at most 2^3 = 8 oversamples are allowed and the delay stops at 250
// microseconds. Below that the limit is 2^5 = 32, and the delay may take whatever the slot has
// left.
AutoRegime RegimeFor(double fmax, double slotTime) {
  if (fmax >= 5000) return {0, 3, 160, 250, 1.0};
  return {fmax < 500 ? 1 : 3, 5, 2000, slotTime, 0.2};
}

// Truncation toward zero of a value that may lie beyond an int.
int32_t CutToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

} // namespace

wchar_t const Veld100Config::FILE_TYPE[] = L"Tolvaran TesterConfig";

void Veld100Drive::reset() {
  freq = 0;
  unit = DEFAULT_UNIT;
  delay = DEFAULT_DELAY;
  gain = DEFAULT_GAIN;
}

void Veld100Slot::reset() {
  for (Veld100Drive &d : drive) d.reset();
  std::memset(coil_on, 0, sizeof coil_on);
}

// Counts only the coils the block can carry, so a slot with nothing but far coils on counts as 0.
int Veld100Slot::coilCount() const {
  int n = 0;
  for (int k = 0; k < veld100::NUM_BLOCK_COIL; ++k)
    if (coil_on[k]) ++n;
  return n;
}

bool Veld100Slot::hasFarCoils() const {
  for (int k = veld100::NUM_BLOCK_COIL; k < NUM_VELD100_COIL; ++k)
    if (coil_on[k]) return true;
  return false;
}

Veld100Config::Veld100Config() { reset(); }

// Leaves the file name alone, so a cleared configuration still belongs to its file.
void Veld100Config::reset() {
  chan_count = 0;
  sample_rate = DEFAULT_RATE;
  filter = 0;
  over_exp = 0;
  phase_exp = 0;
  radius = DEFAULT_RADIUS;
  for (int32_t &m : coil_mode) m = DEFAULT_COIL_MODE;
  for (Veld100Slot &s : slots) s.reset();
  time_ok = true;
  rate_ok = true;
}

bool Veld100Config::hasFarCoils() const {
  for (Veld100Slot const &s : slots)
    if (s.hasFarCoils()) return true;
  return false;
}

// The exponent is capped at 30 because 2^31 does not fit an int32_t; a negative exponent gives 0,
// not a fraction.
int32_t PowerOfTwo(int32_t e) {
  if (e < 0) return 0;
  return int32_t(1) << std::min<int32_t>(e, 30);
}

int Veld100Config::activeChannels() const {
  int n = 0;
  for (Veld100Slot const &s : slots)
    if (s.isActive()) n += s.coilCount();
  return n;
}

// Stores the count as well as returning it: validate reads chan_count and the file record carries
// it.
int Veld100Config::countChannels() {
  chan_count = activeChannels();
  return chan_count;
}

int Veld100Config::timeAvail() const { return sample_rate > 0 ? 1000000 / sample_rate : 0; }

// Microseconds needed per sample. Each active slot takes 10 for every oversample and delay unit,
// plus 5; with the defaults that is (1 + 10) * 10 + 5 = 115. The sum runs in 64 bits and is
// clamped, so extreme values from a file cannot wrap into a small number.
int Veld100Config::timeUsed() const {
  long long used = 0;
  for (Veld100Slot const &s : slots)
    if (s.isActive()) used += (static_cast<long long>(PowerOfTwo(over_exp)) + s.drive[0].delay) * 10 + 5;
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, used)));
}

double Veld100Config::lowestFreq() const {
  // With no active slot this start value is returned. It is above any int sample rate, so the rate
  // check passes and validate can report the missing channel instead.
  double lowest = 1e10;
  for (Veld100Slot const &s : slots)
    if (s.isActive() && s.freq() < lowest) lowest = s.freq();
  return lowest;
}

// Both flags are computed before they are combined, so each can be shown separately even when the
// other fails.
bool Veld100Config::checkTiming() {
  time_ok = timeUsed() <= timeAvail();
  rate_ok = lowestFreq() >= sample_rate;
  return time_ok && rate_ok;
}

// Judges by the stored flags and chan_count without recomputing them, so checkTiming and
// countChannels must have run since the last edit. Only the first problem found is reported.
bool Veld100Config::validate(JWindow *window) const {
  ERRCODE code;
  char const *text = nullptr;
  if (!time_ok) {
    code = ERRCODE(15, 1005);
    text = "Time used is invalid.";
  } else if (!rate_ok) {
    code = ERRCODE(15, 1006);
    text = "Sample rate is too high.";
  } else if (chan_count == 0) {
    code = ERRCODE(15, 1007);
    text = "Must have at least one channel.";
  } else {
    return true;
  }
  if (window)
    window->err_printf(code, "%s", text);
  else if (App)
    App->err_printf(code, "%s", text);
  return false;
}

// Example: two active slots at 10 kHz and a rate of 1000 give a slotTime of 495. (495 - 160) / 10
// cuts to 33, whose exponent 5 is limited to 3. That leaves 495 - 80 = 415 microseconds, capped to
// 250, so the delay is 25.
bool Veld100Config::autoConfig() {
  int n = 0;
  double fmax = 0;
  for (Veld100Slot const &s : slots) {
    if (!s.isActive()) continue;
    ++n;
    fmax = std::max(fmax, s.freq());
  }
  if (n == 0) return false;
  if (sample_rate > fmax) sample_rate = CutToInt(fmax);
  if (sample_rate < 2) return false;
  double slotTime = 1000000.0 / sample_rate / n - 5;
  AutoRegime regime = RegimeFor(fmax, slotTime);
  // At least 1, so the logarithm below is defined and the exponent never goes negative.
  int32_t r = std::max(1, CutToInt((slotTime - regime.reserve) / 10));
  int32_t exponent = static_cast<int32_t>(std::floor(std::log2(static_cast<double>(r))));
  exponent = std::min(exponent, std::min<int32_t>(MAX_OVER_EXP, regime.expLimit));
  int32_t d = CutToInt(slotTime - 10.0 * PowerOfTwo(exponent));
  int32_t delayUs = CutToInt(std::min(regime.delayCap, static_cast<double>(d)));
  filter = regime.filter;
  over_exp = exponent;
  for (Veld100Slot &s : slots) {
    if (!s.isActive()) continue;
    s.drive[0].gain = regime.gain;
    // A sample period too short for even one oversample leaves no settling time, never a negative one.
    s.drive[0].delay = std::max(0, delayUs / 10);
  }
  return true;
}

wchar_t const *Veld100FilterText(int code) {
  switch (code) {
  case 0:
  case 2: return L"2.5 Khz";
  case 1: return L"29 Hz";
  case 3: return L"100 Hz";
  default: return L"??? Hz";
  }
}

// The comparisons are exact because the dialog sets units from these same constants; any other
// value read from a file shows as a question mark.
wchar_t const *Veld100UnitText(double unit) {
  if (unit == 0.001) return L"mHz";
  if (unit == 1) return L"Hz";
  if (unit == 1000) return L"KHz";
  if (unit == 1000000) return L"MHz";
  return L"?";
}
