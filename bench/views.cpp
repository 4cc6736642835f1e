// Redraws of the views into memory contexts, beside yardsticks measured in the
// same run: a plain pass over the samples drawn, and one 60 Hz frame.
// - Strip chart: a 200 x 1000 pixel strip showing a whole channel of 100k,
//   1M, 10M and 100M samples (as many as fit this process's memory): its cost
//   follows the pixels, so every size is also given in times the redraw of
//   100k samples. The first redraw after the data changed also builds the
//   channel's summary; it is printed apart.
// - Lissajous figure: 10k, 100k and 1M points in a 500 x 500 window.
// Run it with scripts/bench views (or on a copy of the demo project:
// scripts/with-project build/demo build/bench/bench_views.exe).
#include "benchsupport.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/lissajous.h>
#include <basislib/stripchart.h>
#include <tavik/jdevcontext.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

namespace {
int const STRIP_HEIGHT = 1000;
int const STRIP_WIDTH = 200;
int const LISS_SIZE = 500;
int const ROUNDS = 10;
int const STRIP_SIZES[] = {100000, 1000000, 10000000, 100000000};
int const LISS_SIZES[] = {10000, 100000, 1000000};

// Sample i of the test signal: a slow swing with a fast ripple (all in 64-bit
// arithmetic: the products do not fit an int for large i).
JPoint<int> Sample(long long i) {
  return JPoint<int>(static_cast<int>(8000 * sin(i / 5000.0)) + static_cast<int>((i * 7919) % 601) - 300,
                     static_cast<int>(6000 * cos(i / 3000.0)) + static_cast<int>((i * 104729) % 401) - 200);
}

// One channel of n samples; false when its points do not fit in memory.
bool Fill(DataSet &ds, int n, bool pointColours) {
  ds.chans.clear();
  ds.over_range.clear();
  ds.point_colors.clear();
  ds.header.num_sample = 0;
  try {
    Channel &ch = ds.chans.add(Channel(L"RAW"));
    ch.setNumPoint(n);
    for (int i = 0; i < n; ++i) ch.points[i] = Sample(i);
    ch.span = 40000;
    ds.header.num_sample = static_cast<uint32_t>(n);
    if (pointColours) ds.setBalFlagSize(n);
    return true;
  } catch (std::bad_alloc &) {
    ds.chans.clear();
    return false;
  }
}

// The yardstick: every sample of first..last read once and summed.
double PlainPass(Channel const &c, int first, int last, int64_t &sink) {
  return bench::Best(ROUNDS, [&] {
    int64_t sum = 0;
    JPoint<int> const *p = c.points.items;
    for (int i = first; i <= last; ++i) sum += p[i].x + p[i].y;
    sink += sum;
  });
}

// The whole channel in the strip, newest sample at the top.
StripMapping WholeChannel(Channel const &c) {
  StripMapping m;
  int n = c.numPoint();
  StripSetCoord(m, STRIP_WIDTH, c.span, 1.0, 0, (n + STRIP_HEIGHT - 1) / STRIP_HEIGHT, n);
  return m;
}

void StripRedraw(DataSet &ds, JMemDC &dc, StripMapping const &m) {
  dc.fillRect(DCRect(0, 0, STRIP_WIDTH, STRIP_HEIGHT), RGB(0, 128, 255));
  DrawStripTrace(dc, ds, ds.chans[0], 0, m, 0, STRIP_HEIGHT - 1, RGB(255, 255, 255));
}

void Strips(DataSet &ds, int64_t &sink) {
  JMemDC dc(STRIP_WIDTH, STRIP_HEIGHT);
  std::printf("strip chart: a %d x %d strip showing a whole channel (best of %d)\n", STRIP_WIDTH, STRIP_HEIGHT,
              ROUNDS);
  std::printf("  %11s %14s %14s %14s %12s %s\n", "samples", "plain pass ms", "first draw ms", "redraw ms",
              "x 100k redraw", "60 Hz frame");
  double base = 0;
  for (int n : STRIP_SIZES) {
    if (!Fill(ds, n, false)) {
      std::printf("  %11d: the channel's points do not fit this process's memory\n", n);
      continue;
    }
    double plain = PlainPass(ds.chans[0], 0, n - 1, sink);
    StripMapping m = WholeChannel(ds.chans[0]);
    double first = bench::Time([&] { StripRedraw(ds, dc, m); });
    double redraw = bench::Best(ROUNDS, [&] { StripRedraw(ds, dc, m); });
    if (base == 0) base = redraw;
    std::printf("  %11d %14.3f %14.3f %14.3f %12.2f %s\n", n, bench::Ms(plain), bench::Ms(first), bench::Ms(redraw),
                redraw / base, bench::FrameWord(redraw));
    char what[80];
    std::snprintf(what, sizeof what, "strip first draw, %d samples", n);
    bench::ResultMs(what, first, "plain pass over the samples", plain, "within 3 x");
    std::snprintf(what, sizeof what, "strip redraw, %d samples", n);
    bench::ResultMs(what, redraw, "one 60 Hz frame", bench::FRAME_60HZ, "within 1 x");
  }
}

void Figures(DataSet &ds, int64_t &sink) {
  JMemDC dc(LISS_SIZE, LISS_SIZE);
  std::printf("Lissajous figure: %d x %d (best of %d)\n", LISS_SIZE, LISS_SIZE, ROUNDS);
  std::printf("  %11s %14s %14s %14s %s\n", "points", "plain pass ms", "first draw ms", "redraw ms", "60 Hz frame");
  for (int n : LISS_SIZES) {
    if (!Fill(ds, n, true)) continue;
    Channel &c = ds.chans[0];
    double plain = PlainPass(c, 0, n - 1, sink);
    LissCoord k = ComputeLissCoord(LISS_SIZE, LISS_SIZE, c.span, 1.0, c.getRotBal(), false, 0, 0);
    bench::ColdWarm draw = bench::FirstThenBest(ROUNDS, [&] {
      dc.fillRect(DCRect(0, 0, LISS_SIZE, LISS_SIZE), RGB(0, 128, 255));
      DrawLissFigure(dc, ds, c, k, 0, n - 1);
    });
    std::printf("  %11d %14.3f %14.3f %14.3f %s\n", n, bench::Ms(plain), bench::Ms(draw.cold), bench::Ms(draw.warm),
                bench::FrameWord(draw.warm));
    char what[80];
    std::snprintf(what, sizeof what, "Lissajous first draw, %d points", n);
    bench::ResultMs(what, draw.cold, "its warm redraw", draw.warm, "within 3 x");
  }
}
} // namespace

int main() {
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSet *ds = new DataSet(0);
  int64_t sink = 0;
  Figures(*ds, sink);
  Strips(*ds, sink);
  std::printf("(checksum %lld)\n", static_cast<long long>(sink));
  delete ds;
  return 0;
}
