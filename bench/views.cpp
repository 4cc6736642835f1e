// Redraw of a strip chart showing 1,000,000 samples in a 1,000-pixel-high
// strip, and of a Lissajous figure of 100,000 points, into memory contexts,
// each beside one plain pass over the same samples as the yardstick of this
// machine and run. The strip is drawn once from a channel of just the samples
// in view and once from a channel four times as long, to show that the
// samples outside the view cost nothing.
// Run it on a copy of the demo project: scripts/with-project build/demo build/bench/bench_views.exe
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <basislib/lissajous.h>
#include <basislib/stripchart.h>
#include <tavik/jdevcontext.h>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
int const STRIP_SAMPLES = 1000000;
int const STRIP_HEIGHT = 1000;
int const STRIP_WIDTH = 200;
int const LISS_POINTS = 100000;
int const LISS_SIZE = 500;
int const ROUNDS = 20;
double const FRAME_60HZ = 1.0 / 60;

// One channel of n samples: a slow swing with a fast ripple.
void Fill(DataSet &ds, int n) {
  ds.chans.clear();
  ds.header.num_sample = n;
  Channel &ch = ds.chans.add(Channel(L"RAW"));
  ch.setNumPoint(n);
  for (int i = 0; i < n; ++i)
    ch.points[i] = JPoint<int>(static_cast<int>(8000 * sin(i / 5000.0)) + (i * 7919) % 601 - 300,
                               static_cast<int>(6000 * cos(i / 3000.0)) + (i * 104729) % 401 - 200);
  ch.span = 40000;
  ds.setBalFlagSize(n);
}

// The yardstick: every sample of first..last read once and summed.
double PlainPass(Channel const &c, int first, int last, int64_t &sink) {
  double t0 = get_time();
  int64_t sum = 0;
  JPoint<int> const *p = c.points.items;
  for (int i = first; i <= last; ++i) sum += p[i].x + p[i].y;
  sink += sum;
  return get_time() - t0;
}

// The best time of one strip redraw with the newest STRIP_SAMPLES samples in view.
double StripRedraw(DataSet &ds, JMemDC &dc, int &points) {
  Channel const &c = ds.chans[0];
  StripMapping m;
  int top = c.numPoint();
  StripSetCoord(m, STRIP_WIDTH, c.span, 1.0, 0, STRIP_SAMPLES / STRIP_HEIGHT, top);
  int s1 = 0, s2 = 0;
  StripSampleRange(m, 0, STRIP_HEIGHT - 1, c.numPoint(), s1, s2);
  points = StripTraceCapacity(m, s1, s2);
  double best = 1e9;
  for (int r = 0; r < ROUNDS; ++r) {
    dc.fillRect(DCRect(0, 0, STRIP_WIDTH, STRIP_HEIGHT), RGB(0, 128, 255));
    double t0 = get_time();
    DrawStripTrace(dc, ds, c, 0, m, 0, STRIP_HEIGHT - 1, RGB(255, 255, 255));
    double t = get_time() - t0;
    if (t < best) best = t;
  }
  return best;
}

double LissRedraw(DataSet &ds, JMemDC &dc) {
  Channel &c = ds.chans[0];
  LissCoord k = ComputeLissCoord(LISS_SIZE, LISS_SIZE, c.span, 1.0, c.getRotBal(), false, 0, 0);
  double best = 1e9;
  for (int r = 0; r < ROUNDS; ++r) {
    dc.fillRect(DCRect(0, 0, LISS_SIZE, LISS_SIZE), RGB(0, 128, 255));
    double t0 = get_time();
    DrawLissFigure(dc, ds, c, k, 0, LISS_POINTS - 1);
    double t = get_time() - t0;
    if (t < best) best = t;
  }
  return best;
}

double Best(double a, double b) { return a < b ? a : b; }
} // namespace

int main() {
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  DataSet *ds = new DataSet(0);
  JMemDC strip(STRIP_WIDTH, STRIP_HEIGHT), liss(LISS_SIZE, LISS_SIZE);
  int64_t sink = 0;

  Fill(*ds, STRIP_SAMPLES);
  int points = 0;
  double plainStrip = 1e9;
  for (int r = 0; r < ROUNDS; ++r) plainStrip = Best(plainStrip, PlainPass(ds->chans[0], 0, STRIP_SAMPLES - 1, sink));
  double inView = StripRedraw(*ds, strip, points);
  Fill(*ds, 4 * STRIP_SAMPLES);
  int pointsLong = 0;
  double withOutside = StripRedraw(*ds, strip, pointsLong);

  double plainLiss = 1e9;
  for (int r = 0; r < ROUNDS; ++r) plainLiss = Best(plainLiss, PlainPass(ds->chans[0], 0, LISS_POINTS - 1, sink));
  double figure = LissRedraw(*ds, liss);

  std::printf("strip chart: %d samples in a %d-pixel strip, into a memory context (best of %d)\n", STRIP_SAMPLES,
              STRIP_HEIGHT, ROUNDS);
  std::printf("  plain pass over the samples in view:     %8.3f ms\n", plainStrip * 1000);
  std::printf("  redraw, channel of the samples in view:  %8.3f ms  ratio %.2f  (polyline at most %d points)\n",
              inView * 1000, inView / plainStrip, points);
  std::printf("  redraw, channel four times as long:      %8.3f ms  ratio %.2f\n", withOutside * 1000,
              withOutside / plainStrip);
  std::printf("  one 60 Hz frame:                         %8.3f ms  (%s)\n", FRAME_60HZ * 1000,
              inView <= FRAME_60HZ ? "within" : "beyond");
  std::printf("Lissajous figure: %d points, %d x %d, into a memory context (best of %d)\n", LISS_POINTS, LISS_SIZE,
              LISS_SIZE, ROUNDS);
  std::printf("  plain pass over the points:              %8.3f ms\n", plainLiss * 1000);
  std::printf("  redraw:                                  %8.3f ms  ratio %.2f\n", figure * 1000, figure / plainLiss);
  std::printf("(checksum %lld)\n", static_cast<long long>(sink));
  delete ds;
  return 0;
}
