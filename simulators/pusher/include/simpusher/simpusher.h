// The simulated pusher "SIMULATED PUSHER": a probe on a straight track of
// TRACK_LENGTH inches with a limit switch at each end, moved on the
// user-interface thread every TICK_MS. It turns a rotating probe, slides and
// runs profiles. Tests steer it through SimPusherCommand.
#pragma once
#include <windows.h>

namespace simpusher {

char const TYPE_NAME[] = "SIMULATED PUSHER";
float const TRACK_LENGTH = 1000.0f;
int const TICK_MS = 20;
int const COUNTS_PER_INCH = 1000;

// Commands: "position" (inches × 1000: the probe is put there), "error" (a
// pusher error of that code is reported), "limit" (that switch trips: 0 reverse, 1 forward).
typedef void (*CommandFn)(int probe, char const *command, int value);
inline CommandFn Command() {
  return reinterpret_cast<CommandFn>(GetProcAddress(GetModuleHandleW(L"simpusher.dll"), "SimPusherCommand"));
}

} // namespace simpusher
