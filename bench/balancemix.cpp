// Balance and mix of a data set of 8 raw channels of 1,000,000 points and 8
// difference channels, each of its own pair of raw channels and its own gain,
// beside the yardstick: one plain pass over the same 16 channels (every point
// read once and summed). Then the peak-to-peak measurements ("Vpp", "Vup") over
// Lissajous windows of 1001, 4001 and 8001 points, and one step of the balance
// dialog (every column's statistics of all 16 channels over such a window),
// beside a 60 Hz frame and a plain pass over the window's points.
// Run it with scripts/bench balancemix (or on a copy of the demo project:
// scripts/with-project build/demo build/bench/bench_balancemix.exe).
#include "benchsupport.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/balancedlg.h>
#include <basislib/dataset.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <emmintrin.h>

namespace {
int const NUM_RAW = 8;
int const NUM_POINT = 1000000;
int const ROUNDS = 5;

// The DIFF type's parameter block: first and second source (from 0), gain in percent.
struct DiffBlock {
  int first, second, gain;
};

void Fill(DataSet &ds) {
  ds.chans.clear();
  ds.header.num_sample = NUM_POINT;
  for (int c = 0; c < NUM_RAW; ++c) {
    Channel &ch = ds.chans.add(Channel(L"RAW"));
    ch.number = ch.type_number = c;
    ch.setNumPoint(NUM_POINT);
    for (int i = 0; i < NUM_POINT; ++i)
      ch.points[i] = JPoint<int>(static_cast<int>((i * (c + 3LL)) % 40000) - 20000,
                                 static_cast<int>((i * (c + 7LL)) % 30000) - 15000);
  }
  for (int c = 0; c < NUM_RAW; ++c) {
    Channel &d = ds.newChan(L"DIFF");
    // Pairs (0,1), (2,3), (4,5), (6,7), (1,2), (3,4), (5,6), (7,0); gains 35 %, 60 %, ..., 210 %.
    DiffBlock block = {c < 4 ? 2 * c : 2 * (c - 4) + 1, c < 4 ? 2 * c + 1 : (2 * (c - 4) + 2) % NUM_RAW, 35 + 25 * c};
    if (d.param.getCount() >= static_cast<int>(sizeof block)) std::memcpy(d.getParam(), &block, sizeof block);
  }
  // The whole file is the window balanced over.
  ds.setScreen(NUM_POINT, 1, NUM_POINT / 2, 1.0, NUM_POINT / 2, NUM_POINT / 2 - 1, 0);
}

// The yardstick: every point of every channel read once and summed, four
// values at a time with the vector unit, as balance sums them.
__attribute__((target("sse2"), force_align_arg_pointer)) int64_t SumPoints(JPoint<int> const *p, int n) {
  __m128i sum = _mm_setzero_si128();
  int i = 0;
  for (; i + 2 <= n; i += 2) sum = _mm_add_epi32(sum, _mm_loadu_si128(reinterpret_cast<__m128i const *>(p + i)));
  int32_t lanes[4];
  _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), sum);
  int64_t total = static_cast<int64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
  for (; i < n; ++i) total += p[i].x + p[i].y;
  return total;
}

void PlainPass(DataSet &ds, int64_t &sink) {
  for (int c = 0; c < ds.numChan(); ++c) sink += SumPoints(ds.chans[c].points.items, NUM_POINT);
}

// A Lissajous window of `points` points around the middle of the file, for
// the measurement and the balance dialog; the signal a slow loop with a ripple.
void Windows(DataSet &ds, int64_t &sink) {
  for (int c = 0; c < ds.numChan(); ++c)
    for (int i = 0; i < NUM_POINT; ++i)
      ds.chans[c].points[i] =
          JPoint<int>(static_cast<int>(9000 * sin(i / 700.0 + c)) + static_cast<int>((i * 7919LL) % 301),
                      static_cast<int>(7000 * cos(i / 1100.0 + c)) + static_cast<int>((i * 104729LL) % 201));
  std::printf("peak to peak over a Lissajous window; a balance dialog step: the statistics of all %d channels "
              "(best of %d)\n",
              ds.numChan(), ROUNDS);
  std::printf("  %8s %14s %18s %18s %22s %s\n", "points", "pass 16 ch ms", "Vpp ms cold/warm", "Vup ms cold/warm",
              "dialog step cold/warm", "60 Hz frame");
  for (int points : {1001, 4001, 8001}) {
    int half = points / 2, centre = NUM_POINT / 2;
    ds.setScreen(NUM_POINT, 1, centre, 1.0, half, half, 0);
    double plain = bench::Best(ROUNDS, [&] {
      for (int c = 0; c < ds.numChan(); ++c) sink += SumPoints(ds.chans[c].points.items + centre - half, points);
    });
    bench::ColdWarm vpp = bench::FirstThenBest(ROUNDS, [&] { ds.makeMeas(L"Vpp", 0, 0, false); });
    bench::ColdWarm vup = bench::FirstThenBest(ROUNDS, [&] { ds.makeMeas(L"Vup", 0, 0, false); });
    bench::ColdWarm step = bench::FirstThenBest(ROUNDS, [&] {
      for (BalanceStats const &s : ComputeWindowStats(ds)) sink += static_cast<int64_t>(s.volts);
    });
    std::printf("  %8d %14.3f %8.3f/%-9.3f %8.3f/%-9.3f %10.3f/%-11.3f %s\n", points, bench::Ms(plain),
                bench::Ms(vpp.cold), bench::Ms(vpp.warm), bench::Ms(vup.cold), bench::Ms(vup.warm),
                bench::Ms(step.cold), bench::Ms(step.warm), bench::FrameWord(step.warm));
    char what[80];
    std::snprintf(what, sizeof what, "balance dialog step, %d points", points);
    bench::ResultMs(what, step.warm, "one 60 Hz frame", bench::FRAME_60HZ, "within 1 x");
  }
}
} // namespace

int main() {
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  if (!ChanType::lookup(L"RAW") || !ChanType::lookup(L"DIFF")) {
    std::printf("The channel types RAW and DIFF are not in [TOLVARAN_DIR]\\lib\\chan.\n");
    return 1;
  }
  DataSet *ds = new DataSet(0);
  Fill(*ds);
  ds->mixAll();
  int64_t sink = 0;
  // Each round times the plain pass and the work back to back, and each
  // figure is judged against its own round's pass.
  bench::PairedTimes balance = bench::PairedRounds(ROUNDS, [&] { ds->balance(false); }, [&] { PlainPass(*ds, sink); });
  bench::PairedTimes mix = bench::PairedRounds(ROUNDS, [&] { ds->mixAll(); }, [&] { PlainPass(*ds, sink); });
  bench::PairedTimes both = bench::PairedRounds(ROUNDS, [&] {
    ds->balance(false);
    ds->mixAll();
  }, [&] { PlainPass(*ds, sink); });
  std::printf("balance and mix: %d raw channels and %d difference channels of distinct pairs and gains, %d points "
              "each; the plain pass reads every point once with the vector unit (first round, then the median "
              "ratio of %d rounds, each beside the pass of its own round)\n",
              NUM_RAW, NUM_RAW, NUM_POINT, ROUNDS);
  std::printf("  %-28s %12s %12s %8s %12s %12s %8s\n", "", "cold ms", "pass ms", "ratio", "warm ms", "pass ms",
              "ratio");
  struct Line {
    char const *what;
    bench::PairedTimes t;
  } const lines[] = {{"balance of the 16 channels", balance},
                     {"mix of the 16 channels", mix},
                     {"balance and mix together", both}};
  for (Line const &l : lines)
    std::printf("  %-28s %12.3f %12.3f %8.2f %12.3f %12.3f %8.2f\n", l.what, bench::Ms(l.t.cold.figure),
                bench::Ms(l.t.cold.yardstick), l.t.cold.ratio(), bench::Ms(l.t.warm.figure),
                bench::Ms(l.t.warm.yardstick), l.t.warm.ratio());
  for (Line const &l : lines)
    bench::ResultMs(l.what, l.t.warm.figure, "vector pass over the 16 channels", l.t.warm.yardstick,
                    "no aim set");
  Windows(*ds, sink);
  std::printf("(checksum %lld, balance of channels 1 and 16: %d, %d and %d, %d)\n", static_cast<long long>(sink),
              ds->chans[0].bal.x, ds->chans[0].bal.y, ds->chans[15].bal.x, ds->chans[15].bal.y);
  delete ds;
  return 0;
}
