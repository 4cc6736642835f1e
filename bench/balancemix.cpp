// Balance and mix of a data set of 8 raw channels of 1,000,000 points and 8
// difference channels, each of its own pair of raw channels and its own gain,
// beside the yardstick: one plain pass over the same 16 channels (every point
// read once and summed).
// Run it with scripts/bench balancemix (or on a copy of the demo project:
// scripts/with-project build/demo build/bench/bench_balancemix.exe).
#include "benchsupport.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>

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

// The yardstick: every point of every channel read once and summed.
void PlainPass(DataSet &ds, int64_t &sink) {
  int64_t sum = 0;
  for (int c = 0; c < ds.numChan(); ++c) {
    JPoint<int> const *p = ds.chans[c].points.items;
    for (int i = 0; i < NUM_POINT; ++i) sum += p[i].x + p[i].y;
  }
  sink += sum;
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
  double plain = 1e30, balance = 1e30, mix = 1e30;
  for (int r = 0; r < ROUNDS; ++r) {
    plain = std::min(plain, bench::Time([&] { PlainPass(*ds, sink); }));
    balance = std::min(balance, bench::Time([&] { ds->balance(false); }));
    mix = std::min(mix, bench::Time([&] { ds->mixAll(); }));
  }
  std::printf("balance and mix: %d raw channels and %d difference channels of distinct pairs and gains, %d points "
              "each (best of %d)\n",
              NUM_RAW, NUM_RAW, NUM_POINT, ROUNDS);
  bench::Figure("plain pass over the 16 channels (yardstick)", plain);
  bench::Ratio("balance of the 16 channels", balance, plain);
  bench::Ratio("mix of the 16 channels", mix, plain);
  bench::Ratio("balance and mix together", balance + mix, plain);
  std::printf("(checksum %lld, balance of channels 1 and 16: %d, %d and %d, %d)\n", static_cast<long long>(sink),
              ds->chans[0].bal.x, ds->chans[0].bal.y, ds->chans[15].bal.x, ds->chans[15].bal.y);
  delete ds;
  return 0;
}
