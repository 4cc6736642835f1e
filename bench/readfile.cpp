// Reading a 100 MB data file into a data set (DataSet::readFile: header,
// configuration, every sample into its channel, gain and encoder arrays),
// beside a plain read of the same file in blocks of 16 KB as the yardstick of
// this machine and run. The file is written first, in a cal folder under the
// system's temporary folder, and removed at the end.
// Run it under Wine on a project: scripts/with-project build/demo build/bench/bench_readfile.exe
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/systemoptions.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
int const NUM_DATA = 4;
// Four 16-bit x,y channels, a gain and an encoder count: 22 bytes a sample.
int const BYTES_PER_SAMPLE = 4 * NUM_DATA + 2 + 4;
long long const FILE_BYTES = 100LL * 1024 * 1024;
int const NUM_SAMPLE = static_cast<int>(FILE_BYTES / BYTES_PER_SAMPLE);
int const BLOCK = 16384;
int const ROUNDS = 3;

TolvaranHeader Header() {
  TolvaranHeader h;
  h.num_sample = NUM_SAMPLE;
  h.bytes_per_sample = BYTES_PER_SAMPLE;
  h.sample_rate = 600;
  h.num_chan = NUM_DATA + 2;
  for (int c = 0; c < NUM_DATA; ++c) {
    h.chan[c].type = CHAN_DATA16;
    h.chan[c].index = static_cast<uint16_t>(c);
    h.chan[c].offset = static_cast<uint16_t>(4 * c);
    h.chan[c].freq = 100000 * (c + 1);
  }
  h.chan[NUM_DATA].type = CHAN_GAIN;
  h.chan[NUM_DATA].offset = 4 * NUM_DATA;
  h.chan[NUM_DATA + 1].type = CHAN_ENC;
  h.chan[NUM_DATA + 1].offset = 4 * NUM_DATA + 2;
  return h;
}

// The header, then the samples in pieces of a few thousand records.
bool WriteFile(JString const &path) {
  try {
    TolvaranHeader h = Header();
    JFile f;
    f.setLiteralFileName(path);
    f.open(L"wb");
    h.write(f);
    std::vector<unsigned char> piece(static_cast<size_t>(BYTES_PER_SAMPLE) * 4096);
    for (int first = 0; first < NUM_SAMPLE; first += 4096) {
      int n = NUM_SAMPLE - first < 4096 ? NUM_SAMPLE - first : 4096;
      for (int r = 0; r < n; ++r) {
        int i = first + r;
        int16_t values[2 * NUM_DATA + 1];
        for (int c = 0; c < 2 * NUM_DATA; ++c) values[c] = static_cast<int16_t>((i * (c + 3)) % 40000 - 20000);
        values[2 * NUM_DATA] = static_cast<int16_t>(i % 64);
        int32_t count = i / 3;
        unsigned char *rec = &piece[static_cast<size_t>(r) * BYTES_PER_SAMPLE];
        std::memcpy(rec, values, sizeof values);
        std::memcpy(rec + sizeof values, &count, 4);
      }
      f.write(piece.data(), static_cast<unsigned>(n * BYTES_PER_SAMPLE));
    }
    f.close();
    return true;
  } catch (TavikException &e) {
    std::printf("Cannot write the data file: %ls\n", static_cast<wchar_t *>(e.text));
    return false;
  }
}

// The yardstick: the whole file read in 16 KB blocks, every byte summed.
double PlainRead(JString const &path, int64_t &sink) {
  double t0 = get_time();
  FILE *f = _wfopen(path, L"rb");
  if (!f) return 0;
  unsigned char block[BLOCK];
  int64_t sum = 0;
  size_t n;
  while ((n = fread(block, 1, BLOCK, f)) > 0)
    for (size_t i = 0; i < n; ++i) sum += block[i];
  fclose(f);
  sink += sum;
  return get_time() - t0;
}

double ReadIntoDataSet(DataSet &ds, bool &ok) {
  double t0 = get_time();
  ok = ds.readFile(0, DataSet::READ_NO_HISTORY);
  return get_time() - t0;
}

double Best(double a, double b) { return a < b ? a : b; }
} // namespace

int main() {
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  // Only the reading is measured: no balance, locate, scale or set-up offer.
  Optn.autoBalance = Optn.autoScaleOn = Optn.autoLocate = Optn.autoLoadSetupOn = Optn.autoEject = false;
  JString folder = GetTempDir() + JString(L"bench_readfile\\000001.CAL");
  JString path = folder + JString(L"\\0000_001_001_000.DAT");
  if (!WriteFile(path)) return 1;
  DataSet *ds = new DataSet(0);
  ds->cal.dir_name = folder;
  ds->cal.open = true;
  ds->linker->scanCal(ds->cal);
  int64_t sink = 0;
  double plain = 1e9, read = 1e9;
  bool ok = true;
  for (int r = 0; r < ROUNDS && ok; ++r) {
    plain = Best(plain, PlainRead(path, sink));
    read = Best(read, ReadIntoDataSet(*ds, ok));
  }
  if (!ok) {
    std::printf("readFile failed.\n");
  } else {
    std::printf("reading a data file of %.1f MB: %d samples of %d bytes, %d data channels, a gain and an encoder "
                "(best of %d)\n",
                FILE_BYTES / 1048576.0, NUM_SAMPLE, BYTES_PER_SAMPLE, NUM_DATA, ROUNDS);
    std::printf("plain read in 16 KB blocks: %9.3f ms  %7.1f MB/s\n", plain * 1000, FILE_BYTES / 1048576.0 / plain);
    std::printf("DataSet::readFile:          %9.3f ms  %7.1f MB/s  ratio %.2f (target: at most 2)\n", read * 1000,
                FILE_BYTES / 1048576.0 / read, read / plain);
    std::printf("(checksum %lld, last encoder count %ld)\n", static_cast<long long>(sink),
                ds->encoder_chans.getCount() ? ds->encoder_chans[0][ds->numPoint() - 1] : 0L);
  }
  delete ds;
  DeleteFileW(path);
  RemoveDirectoryW(folder);
  RemoveDirectoryW(GetTempDir() + JString(L"bench_readfile"));
  return ok ? 0 : 1;
}
