// The simulated tester "SIMULATED": deterministic sample records from a small
// fixed channel list, at the rate its configuration names ("SIM-<rate>").
// Tests steer it through the library's exported SimTesterCommand and read its
// counters through SimTesterCount (found with GetProcAddress on the loaded
// plug-in), and rebuild the samples it delivered with SimSample.
#pragma once
#include <cstdint>
#include <cstring>
#include <windows.h>

namespace simtester {

char const TYPE_NAME[] = "SIMULATED";
int const DEFAULT_RATE = 1000;
int const MAX_RATE = 40000; // the top rate: faster configurations run at this one
// The sample record: index, four coils (X, Y as 16-bit each), the trigger coil, encoder 0.
int const NUM_DATA_CHAN = 4;
int const IDX_OFFSET = 0;
int const DATA_OFFSET = 4;
int const TRIGGER_OFFSET = DATA_OFFSET + 4 * NUM_DATA_CHAN;
int const ENCODER_OFFSET = TRIGGER_OFFSET + 4;
int const BYTES_PER_SAMPLE = ENCODER_OFFSET + 4;
int const ENCODER_COUNTS_PER_SAMPLE = 3;
int const TICK_RISE = 4;       // samples a trigger tick rises over
int const TICK_STEP = 2000;    // its rise per sample

inline void Put16(unsigned char *at, int v) {
  int16_t x = static_cast<int16_t>(v);
  std::memcpy(at, &x, 2);
}
inline void Put32(unsigned char *at, int v) {
  int32_t x = static_cast<int32_t>(v);
  std::memcpy(at, &x, 4);
}

// Sample s at a rotation of rpm (0: no ticks) and a sample rate.
inline void SimSample(unsigned char *out, uint32_t s, int rate, int rpm) {
  Put32(out + IDX_OFFSET, static_cast<int>(s));
  for (int c = 0; c < NUM_DATA_CHAN; ++c) {
    Put16(out + DATA_OFFSET + 4 * c, static_cast<int>((s * (c + 1) * 13u) % 8000u) - 4000);
    Put16(out + DATA_OFFSET + 4 * c + 2, static_cast<int>((s * (c + 2) * 7u) % 6000u) - 3000);
  }
  int tick = 0;
  if (rpm > 0 && rate > 0) {
    int period = rate * 60 / rpm;
    int phase = period > 0 ? static_cast<int>(s % static_cast<uint32_t>(period)) : 0;
    if (phase < TICK_RISE) tick = phase * TICK_STEP;
  }
  Put16(out + TRIGGER_OFFSET, 0);
  Put16(out + TRIGGER_OFFSET + 2, tick);
  Put32(out + ENCODER_OFFSET, static_cast<int>(s) * ENCODER_COUNTS_PER_SAMPLE);
}

// Commands: "stall" (ms without blocks, then the delayed blocks come at
// once), "drop" (that many blocks skipped: their samples never come), "fail"
// (the read loop ends with an error), "rate" (samples a second of the
// configuration made next), "config" (0: the tester announces no
// configuration when made), "limit" (the blocks a tester delivers each time
// it turns on, then none until it turns off; 0: no limit).
typedef void (*CommandFn)(int probe, char const *command, int value);
// Counters of the probe's newest tester: "produced" blocks handed to the
// library, "dropped" blocks skipped on command.
typedef int (*CountFn)(int probe, char const *counter);

inline HMODULE Module() { return GetModuleHandleW(L"simtester.dll"); }
inline CommandFn Command() { return reinterpret_cast<CommandFn>(GetProcAddress(Module(), "SimTesterCommand")); }
inline CountFn Count() { return reinterpret_cast<CountFn>(GetProcAddress(Module(), "SimTesterCount")); }

} // namespace simtester
