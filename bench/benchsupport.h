// What the benchmarks share: the best time of several rounds and the lines
// that print a figure beside the yardstick measured in the same run. A
// benchmark never fails on time: it prints, and the reader judges.
#pragma once
#include <tavik/jmemory.h>
#include <cstdio>

namespace bench {

// The time of one call of f, in seconds.
template <class F> double Time(F f) {
  double t0 = get_time();
  f();
  return get_time() - t0;
}

// The least time of `rounds` calls of f: the machine is shared, and the least
// is the time the work itself takes.
template <class F> double Best(int rounds, F f) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    double t = Time(f);
    if (t < best) best = t;
  }
  return best;
}

// The first call (cold: memory, caches and code met for the first time) and
// the least of the calls after it (warm).
struct ColdWarm {
  double cold = 0, warm = 0;
};

template <class F> ColdWarm FirstThenBest(int rounds, F f) {
  ColdWarm t;
  t.cold = Time(f);
  t.warm = Best(rounds, f);
  return t;
}

// A figure and its yardstick timed back to back in one round.
struct Pair {
  double figure = 0, yardstick = 0;
  double ratio() const { return yardstick > 0 ? figure / yardstick : 0; }
};

// Rounds that time the work and its yardstick back to back. The machine is
// shared: a figure is judged against the yardstick of its own round, never
// against the best of another moment. Warm is the round of the median ratio
// among the rounds after the first (cold) one.
struct PairedTimes {
  Pair cold, warm;
};

template <class F, class Y> PairedTimes PairedRounds(int rounds, F figure, Y yardstick) {
  PairedTimes out;
  Pair pairs[64];
  if (rounds > 64) rounds = 64;
  for (int r = 0; r <= rounds; ++r) {
    Pair p;
    p.yardstick = Time(yardstick);
    p.figure = Time(figure);
    if (r == 0)
      out.cold = p;
    else
      pairs[r - 1] = p;
  }
  // Insertion sort by ratio: a handful of rounds.
  for (int i = 1; i < rounds; ++i)
    for (int j = i; j > 0 && pairs[j].ratio() < pairs[j - 1].ratio(); --j) {
      Pair t = pairs[j];
      pairs[j] = pairs[j - 1];
      pairs[j - 1] = t;
    }
  out.warm = rounds > 0 ? pairs[(rounds - 1) / 2] : out.cold;
  return out;
}

inline double Ms(double seconds) { return seconds * 1000; }

// "  <what>: <ms> ms" padded to one column.
inline void Figure(char const *what, double seconds) { std::printf("  %-46s %10.3f ms\n", what, Ms(seconds)); }

// A figure and how many times its yardstick's time it takes.
inline void Ratio(char const *what, double seconds, double yardstick) {
  std::printf("  %-46s %10.3f ms  %6.2f x the yardstick\n", what, Ms(seconds), seconds / yardstick);
}

// One line of the summary table that scripts/bench prints at its end: what
// was measured, its figure, the yardstick measured in the same run, their
// ratio and the aim. Every figure a benchmark is judged by goes through here;
// the table is made from these lines alone, so they keep this exact shape:
//   result | <what> | <figure> <unit> | <yardstick> | <figure> <unit> | <ratio> x | <aim>
// The ratio is figure / yardstick (for times: how many times the yardstick's
// time it takes; for rates: its share of the yardstick's rate).
inline void Result(char const *what, double figure, char const *yardstick, double yardstickFigure, char const *unit,
                   char const *aim) {
  double ratio = yardstickFigure != 0 ? figure / yardstickFigure : 0;
  std::printf("result | %s | %.3f %s | %s | %.3f %s | %.2f x | %s\n", what, figure, unit, yardstick, yardstickFigure,
              unit, ratio, aim);
  std::fflush(stdout);
}

// The same for times, in milliseconds.
inline void ResultMs(char const *what, double seconds, char const *yardstick, double yardstickSeconds,
                     char const *aim) {
  Result(what, Ms(seconds), yardstick, Ms(yardstickSeconds), "ms", aim);
}

double const FRAME_60HZ = 1.0 / 60;

// Whether a time fits one frame at 60 Hz, as words.
inline char const *FrameWord(double seconds) { return seconds <= FRAME_60HZ ? "within" : "beyond"; }

} // namespace bench
