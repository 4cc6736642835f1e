// The simulated bus behind gpib.dll, and the layer's named exports by which
// tests script it and read what happened.
//
// Each interface unit has its own bus with the interface at its bus address
// (21 unless scripted) and one 18-series instrument at address 1. Command
// bytes address them (UNT, UNL, listen 0x20 + n, talk 0x40 + n). Data that
// the interface writes while the instrument listens are register/value
// pairs, which the instrument keeps. When the instrument is made talker with
// the interface listening, it starts a stream: first the clear count of
// bytes (4 x (the drivers of frequency 4 + 1 when frequency 3 uses driver 7
// or 8), as its registers give them), then scripted data bytes, then scans
// of its channels, each channel X then Y as big-endian 16-bit values
// (GpibSimValue). Scans come at the sample rate of its registers: a read
// waits until the scans it asks for have been sampled.
//
// Script lines (GpibSimScript; 0 when taken, -1 when not understood):
//   reset                          one unit, 7 "gpib0", bus address 21; fresh
//                                  instruments; no faults; the log emptied
//   nounits                        no unit at all
//   unit <n> <name> [<address>]    adds a unit (its text "GPIB interface", its number n)
//   unitlist-fail <code>           the unit list call fails with that code
//   fail <ordinal> <code> [<n> [<k>]]  after k calls that pass, the next call of
//                                  that number fails with the code (a write or
//                                  read moves n bytes first)
//   short <n>                      the next read ends after n bytes (reason END)
//   stall                          the instrument stops sending: reads wait their
//                                  time-out and fail
//   drip <ms>                      the instrument talks a byte every ms: a read
//                                  that takes its time-out longer than its
//                                  scans need fails then, with the bytes that came
//   data <hex bytes>               bytes the stream sends after the clear count
//   clear <n>                      the clear count sent (-1: from the registers)
//   forget                         empties the log
//
// The log (GpibSimLog) has one line per call, for example:
//   open gpib0 | timeout 1000 | clear | status 8 = 21 | cmd 5F 3F 21 55 |
//   write 10 0A 55 0B 55 ... | read 8 = 8 | close
// and "fail <what> <code>" for a call that failed.
#pragma once
#include <gpib/gpib.h>

extern "C" {
GPIB_API int GpibSimScript(char const *line);
// Copies the log (NUL-terminated, cut to the buffer); returns its whole length.
GPIB_API int GpibSimLog(char *buffer, int size);
// A register value the instrument of a unit holds; -1 for no such unit.
GPIB_API int GpibSimRegister(int unit, int reg);
// Replaces the bus by fixed answers for fuzzing what the layer hands a
// driver: int32 bus status, int32 number of units n, n unit records
// (GpibUnitRecord), then the bytes reads give, in order and at once; a read
// past them fails at once with a time-out. Reset ends it.
GPIB_API int GpibSimAnswers(void const *bytes, int count);
}

namespace gpibsim {

int const INSTRUMENT_ADDRESS = 1;
int const DEFAULT_UNIT = 7;
char const DEFAULT_NAME[] = "gpib0";
char const DEFAULT_TEXT[] = "GPIB interface";
int const DEFAULT_BUS_ADDRESS = 21;

// Value of channel c (from 0) in scan s of the stream: X (part 0) or Y (part 1).
inline int16_t GpibSimValue(uint32_t s, int c, int part) {
  if (part == 0) return static_cast<int16_t>(static_cast<int>((s * (c + 1) * 13u) % 8000u) - 4000);
  return static_cast<int16_t>(static_cast<int>((s * (c + 2) * 7u) % 6000u) - 3000);
}

} // namespace gpibsim
