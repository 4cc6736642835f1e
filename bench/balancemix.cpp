// Balance and mix of 8 channels of 1,000,000 points each, beside one plain
// pass over the same samples as the yardstick of this machine and run.
// Run it on a copy of the demo project: scripts/with-project build/demo build/bench/bench_balancemix.exe
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/dataset.h>
#include <cstdint>
#include <cstdio>

namespace {
int const NUM_RAW = 8;
int const NUM_POINT = 1000000;
int const ROUNDS = 5;

void FillRaw(DataSet &ds) {
  ds.chans.clear();
  ds.header.num_sample = NUM_POINT;
  for (int c = 0; c < NUM_RAW; ++c) {
    Channel &ch = ds.chans.add(Channel(L"RAW"));
    ch.number = ch.type_number = c;
    ch.setNumPoint(NUM_POINT);
    for (int i = 0; i < NUM_POINT; ++i) ch.points[i] = JPoint<int>((i * (c + 3)) % 40000 - 20000, (i * (c + 7)) % 30000 - 15000);
  }
  for (int c = 0; c < NUM_RAW; ++c) ds.newChan(L"DIFF");
  // The whole file is the window balanced over.
  ds.setScreen(NUM_POINT, 1, NUM_POINT / 2, 1.0, NUM_POINT / 2, NUM_POINT / 2 - 1, 0);
}

// The yardstick: every sample of the raw channels read once and summed.
double PlainPass(DataSet &ds, int64_t &sink) {
  double t0 = get_time();
  int64_t sum = 0;
  for (int c = 0; c < NUM_RAW; ++c) {
    JPoint<int> const *p = ds.chans[c].points.items;
    for (int i = 0; i < NUM_POINT; ++i) sum += p[i].x + p[i].y;
  }
  sink += sum;
  return get_time() - t0;
}

double Timed(void (*work)(DataSet &), DataSet &ds) {
  double t0 = get_time();
  work(ds);
  return get_time() - t0;
}

void Balance(DataSet &ds) { ds.balance(false); }
void Mix(DataSet &ds) { ds.mixAll(); }

double Best(double a, double b) { return a < b ? a : b; }
} // namespace

int main() {
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  if (!ChanType::lookup(L"RAW") || !ChanType::lookup(L"DIFF")) {
    std::printf("The channel types RAW and DIFF are not in [TOLVARAN_DIR]\\lib\\chan.\n");
    return 1;
  }
  DataSet *ds = new DataSet(0);
  FillRaw(*ds);
  int64_t sink = 0;
  double plain = 1e9, balance = 1e9, mix = 1e9;
  for (int r = 0; r < ROUNDS; ++r) {
    plain = Best(plain, PlainPass(*ds, sink));
    balance = Best(balance, Timed(Balance, *ds));
    mix = Best(mix, Timed(Mix, *ds));
  }
  std::printf("balance and mix: %d raw channels, %d difference channels, %d points each (best of %d)\n", NUM_RAW,
              NUM_RAW, NUM_POINT, ROUNDS);
  std::printf("plain pass over the raw samples: %8.3f ms\n", plain * 1000);
  std::printf("balance (all channels):          %8.3f ms  ratio %.2f\n", balance * 1000, balance / plain);
  std::printf("mix (all channels):              %8.3f ms  ratio %.2f\n", mix * 1000, mix / plain);
  std::printf("balance and mix together:        %8.3f ms  ratio %.2f\n", (balance + mix) * 1000,
              (balance + mix) / plain);
  std::printf("(checksum %lld, balance of channel 1: %d, %d)\n", static_cast<long long>(sink), ds->chans[0].bal.x,
              ds->chans[0].bal.y);
  delete ds;
  return 0;
}
