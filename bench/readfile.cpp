// Reading a data file into a data set (DataSet::readFile: header,
// configuration, every sample into its channel, gain and encoder arrays, the
// mix), for files of 10 MB, 100 MB and 1 GB (or the sizes in MB given after
// the project), each beside the yardstick: the pure read of the same file,
// fread in blocks of 16 KB into one buffer and nothing else. Each file is
// read once before the rounds, so that both find it in the system's cache,
// and the rounds alternate between the two.
// Run it with scripts/bench readfile (or on a copy of the demo project:
// scripts/with-project build/demo build/bench/bench_readfile.exe [MB...]).
#include "benchsupport.h"
#include <basislib/chantype.h>
#include <basislib/curvtype.h>
#include <basislib/datalinker.h>
#include <basislib/dataset.h>
#include <basislib/systemoptions.h>
#include <sampleio/tolvaranheader.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jfolder.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {
int const NUM_DATA = 4;
// Four 16-bit x,y channels, a gain and an encoder count: 22 bytes a sample.
int const BYTES_PER_SAMPLE = 4 * NUM_DATA + 2 + 4;
int const BLOCK = 16384;
int const ROUNDS = 3;

TolvaranHeader Header(int samples) {
  TolvaranHeader h;
  h.num_sample = static_cast<uint32_t>(samples);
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
bool WriteFile(JString const &path, int samples) {
  try {
    TolvaranHeader h = Header(samples);
    JFile f;
    f.setLiteralFileName(path);
    f.open(L"wb");
    h.write(f);
    int const piece = 4096;
    std::vector<unsigned char> bytes(static_cast<size_t>(BYTES_PER_SAMPLE) * piece);
    for (int first = 0; first < samples; first += piece) {
      int n = samples - first < piece ? samples - first : piece;
      for (int r = 0; r < n; ++r) {
        unsigned i = static_cast<unsigned>(first + r);
        int16_t values[2 * NUM_DATA + 1];
        for (int c = 0; c < 2 * NUM_DATA; ++c) values[c] = static_cast<int16_t>((i * (c + 3u)) % 40000u) - 20000;
        values[2 * NUM_DATA] = static_cast<int16_t>(i % 64);
        int32_t count = static_cast<int32_t>(i / 3);
        unsigned char *rec = &bytes[static_cast<size_t>(r) * BYTES_PER_SAMPLE];
        std::memcpy(rec, values, sizeof values);
        std::memcpy(rec + sizeof values, &count, 4);
      }
      f.write(bytes.data(), static_cast<unsigned>(n * BYTES_PER_SAMPLE));
    }
    f.close();
    return true;
  } catch (TavikException &e) {
    std::printf("Cannot write the data file: %ls\n", static_cast<wchar_t *>(e.text));
    return false;
  }
}

// The yardstick: the whole file read in 16 KB blocks into one buffer.
void PlainRead(JString const &path) {
  FILE *f = _wfopen(path, L"rb");
  if (!f) return;
  static unsigned char block[BLOCK];
  while (fread(block, 1, BLOCK, f) > 0) {
  }
  fclose(f);
}

struct Result {
  bool ok;
  double plain, read;
};

Result Measure(DataSet &ds, JString const &path) {
  Result r = {true, 0, 0};
  PlainRead(path); // into the cache
  r.plain = r.read = 1e30;
  for (int round = 0; round < ROUNDS && r.ok; ++round) {
    r.plain = std::min(r.plain, bench::Time([&] { PlainRead(path); }));
    r.read = std::min(r.read, bench::Time([&] {
                        try {
                          r.ok = ds.readFile(0, DataSet::READ_NO_HISTORY);
                        } catch (std::bad_alloc &) {
                          r.ok = false;
                        }
                      }));
  }
  return r;
}

void PrintResult(int megabytes, int samples, Result const &r) {
  double mb = static_cast<double>(samples) * BYTES_PER_SAMPLE / 1048576.0;
  std::printf("%d MB file: %d samples of %d bytes, %d data channels, a gain and an encoder (best of %d)\n",
              megabytes, samples, BYTES_PER_SAMPLE, NUM_DATA, ROUNDS);
  if (!r.ok) {
    std::printf("  DataSet::readFile could not read it (not enough memory for its arrays in this process)\n");
    return;
  }
  std::printf("  pure read in 16 KB blocks (yardstick): %10.3f ms  %7.1f MB/s\n", bench::Ms(r.plain), mb / r.plain);
  std::printf("  DataSet::readFile:                     %10.3f ms  %7.1f MB/s  %.2f x the speed of the pure read\n",
              bench::Ms(r.read), mb / r.read, r.plain / r.read);
}
} // namespace

int main(int argc, char **argv) {
  std::vector<int> sizes;
  // The project comes first on the command line; sizes in MB, when given, after it.
  for (int i = 2; i < argc; ++i)
    if (std::atoi(argv[i]) > 0) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {10, 100, 1024};
  CurveType::LoadDLL();
  ChanType::LoadDLL();
  // Only the reading is measured: no balance, locate, scale or set-up offer.
  Optn.autoBalance = Optn.autoScaleOn = Optn.autoLocate = Optn.autoLoadSetupOn = Optn.autoEject = false;
  JString top = GetTempDir() + JString(L"bench_readfile");
  JString folder = top + JString(L"\\000001.CAL");
  JString path = folder + JString(L"\\0000_001_001_000.DAT");
  bool ok = true;
  for (int megabytes : sizes) {
    int samples = static_cast<int>(static_cast<long long>(megabytes) * 1048576 / BYTES_PER_SAMPLE);
    if (!WriteFile(path, samples)) return 1;
    DataSet *ds = new DataSet(0);
    ds->cal.dir_name = folder;
    ds->cal.open = true;
    ds->linker->scanCal(ds->cal);
    Result r = Measure(*ds, path);
    PrintResult(megabytes, samples, r);
    delete ds;
    DeleteFileW(path);
    ok = ok && r.ok;
  }
  RemoveDirectoryW(folder);
  RemoveDirectoryW(top);
  return ok ? 0 : 1;
}
