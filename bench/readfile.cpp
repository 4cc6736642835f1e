// Reading a data file into a data set (DataSet::readFile: header,
// configuration, every sample into its channel, gain and encoder arrays, the
// mix), for files of 10 MB, 100 MB and 1 GB (or the sizes in MB given after
// the project): into a new data set each time, as a user opens a tube, and
// into one that keeps its arrays. Each beside two yardsticks timed in the same
// round: the same work done the simplest fast way (the file read with fread
// and parsed into arrays of the same kinds, fresh or kept, on as many threads
// as readFile uses), and a plain read of its bytes (fread in blocks of 16 KB
// into one buffer). Each file is read once before the rounds, so that all
// find it in the system's cache.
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
#include <tavik/jparallel.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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

long long FileSize(JString const &path) {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &a)) return 0;
  return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// The plain read: the whole file read in 16 KB blocks into one buffer.
void PlainRead(JString const &path) {
  FILE *f = _wfopen(path, L"rb");
  if (!f) return;
  static unsigned char block[BLOCK];
  while (fread(block, 1, BLOCK, f) > 0) {
  }
  fclose(f);
}

// The arrays the samples go into: x,y points of each data channel, the gains,
// the encoder counts and the points' colours, as the data set keeps them.
struct Arrays {
  std::vector<std::unique_ptr<JPoint<int>[]>> points;
  std::unique_ptr<short[]> gains;
  std::unique_ptr<long[]> counts;
  std::unique_ptr<COLORREF[]> colours;
  int size = 0;
  // Fresh arrays, left uninitialised: the parse writes every element.
  void make(int n) {
    points.clear();
    for (int c = 0; c < NUM_DATA; ++c) points.emplace_back(new JPoint<int>[static_cast<size_t>(n)]);
    gains.reset(new short[static_cast<size_t>(n)]);
    counts.reset(new long[static_cast<size_t>(n)]);
    colours.reset(new COLORREF[static_cast<size_t>(n)]);
    size = n;
  }
};

// Records first..first + n - 1 parsed from `bytes` into the arrays.
void ParseRecords(unsigned char const *bytes, int first, int n, Arrays &a) {
  for (int r = 0; r < n; ++r, bytes += BYTES_PER_SAMPLE) {
    int16_t v[2 * NUM_DATA + 1];
    std::memcpy(v, bytes, sizeof v);
    int i = first + r;
    for (int c = 0; c < NUM_DATA; ++c) a.points[static_cast<size_t>(c)][i] = JPoint<int>(v[2 * c], v[2 * c + 1]);
    a.gains[i] = v[2 * NUM_DATA];
    int32_t count;
    std::memcpy(&count, bytes + sizeof v, 4);
    a.counts[i] = count;
    a.colours[i] = RGB(255, 255, 255);
  }
}

// The yardstick of the same work: the file's records shared among as many
// threads as readFile uses, each reading its own stretch in blocks of 1 MB
// with fread and parsing them into the arrays.
bool ReadAndParse(JString const &path, int samples, long long dataStart, Arrays &a) {
  int parts = WorkParts(4);
  int per = (samples + parts - 1) / parts;
  std::vector<char> failed(static_cast<size_t>(parts), 0);
  RunInParts(parts, [&](int part) {
    int first = part * per, n = std::min(per, samples - first);
    if (n <= 0) return;
    FILE *f = _wfopen(path, L"rb");
    if (!f || _fseeki64(f, dataStart + static_cast<long long>(first) * BYTES_PER_SAMPLE, SEEK_SET) != 0) {
      failed[static_cast<size_t>(part)] = 1;
      if (f) fclose(f);
      return;
    }
    int const perBlock = (1 << 20) / BYTES_PER_SAMPLE;
    std::vector<unsigned char> block(static_cast<size_t>(perBlock) * BYTES_PER_SAMPLE);
    for (int done = 0; done < n;) {
      int want = std::min(perBlock, n - done);
      size_t got = fread(block.data(), BYTES_PER_SAMPLE, static_cast<size_t>(want), f);
      if (got == 0) {
        failed[static_cast<size_t>(part)] = 1;
        break;
      }
      ParseRecords(block.data(), first + done, static_cast<int>(got), a);
      done += static_cast<int>(got);
    }
    fclose(f);
  });
  return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

struct Figures {
  bool ok = true;
  bench::Pair cold, warm;
};

// readFile beside a yardstick, in rounds that time the two back to back.
// `fresh`: each round reads into a new data set, as a user opens a tube, and
// the yardstick into new arrays; otherwise both keep their arrays.
template <class Y>
Figures Measure(JString const &folder, JString const &path, bool fresh, Y yardstick) {
  Figures out;
  DataSet *kept = nullptr;
  auto read = [&](DataSet *&ds) {
    if (!ds) {
      ds = new DataSet(0);
      ds->cal.dir_name = folder;
      ds->cal.open = true;
      ds->linker->scanCal(ds->cal);
    }
    bool ok = false;
    double t = bench::Time([&] {
      try {
        ok = ds->readFile(0, DataSet::READ_NO_HISTORY);
      } catch (std::bad_alloc &) {
        ok = false;
      }
    });
    return ok ? t : -1.0;
  };
  bench::Pair pairs[ROUNDS];
  for (int round = 0; round <= ROUNDS && out.ok; ++round) {
    bench::Pair p;
    p.yardstick = yardstick();
    DataSet *ds = fresh ? nullptr : kept;
    p.figure = read(ds);
    if (fresh)
      delete ds;
    else
      kept = ds;
    out.ok = p.figure >= 0 && p.yardstick >= 0;
    if (round == 0)
      out.cold = p;
    else
      pairs[round - 1] = p;
  }
  delete kept;
  std::sort(pairs, pairs + ROUNDS, [](bench::Pair const &a, bench::Pair const &b) { return a.ratio() < b.ratio(); });
  out.warm = pairs[(ROUNDS - 1) / 2];
  return out;
}

void PrintFigures(char const *how, double mb, Figures const &f) {
  if (!f.ok) {
    std::printf("  %-40s could not be read (not enough memory for the arrays in this process)\n", how);
    return;
  }
  std::printf("  %-40s cold %9.3f ms %7.1f MB/s (yardstick %9.3f ms, %.2f x its speed)\n", how,
              bench::Ms(f.cold.figure), mb / f.cold.figure, bench::Ms(f.cold.yardstick),
              f.cold.yardstick / f.cold.figure);
  std::printf("  %-40s warm %9.3f ms %7.1f MB/s (yardstick %9.3f ms, %.2f x its speed)\n", "", bench::Ms(f.warm.figure),
              mb / f.warm.figure, bench::Ms(f.warm.yardstick), f.warm.yardstick / f.warm.figure);
}

void PrintResults(int megabytes, double mb, char const *how, Figures const &f, char const *yardstick, char const *aim) {
  if (!f.ok) return;
  char what[120];
  std::snprintf(what, sizeof what, "readFile %d MB, %s, first", megabytes, how);
  bench::Result(what, mb / f.cold.figure, yardstick, mb / f.cold.yardstick, "MB/s", aim);
  std::snprintf(what, sizeof what, "readFile %d MB, %s, warm", megabytes, how);
  bench::Result(what, mb / f.warm.figure, yardstick, mb / f.warm.yardstick, "MB/s", aim);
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
    double mb = static_cast<double>(samples) * BYTES_PER_SAMPLE / 1048576.0;
    long long dataStart = FileSize(path) - static_cast<long long>(samples) * BYTES_PER_SAMPLE;
    PlainRead(path); // into the system's cache
    Arrays arrays;
    bool parsed = true;
    auto plain = [&] { return bench::Time([&] { PlainRead(path); }); };
    auto freshParse = [&] {
      return bench::Time([&] {
        arrays.make(samples);
        parsed = ReadAndParse(path, samples, dataStart, arrays) && parsed;
      });
    };
    auto keptParse = [&] {
      if (arrays.size != samples) arrays.make(samples);
      return bench::Time([&] { parsed = ReadAndParse(path, samples, dataStart, arrays) && parsed; });
    };
    std::printf("%d MB file: %d samples of %d bytes, %d data channels, a gain and an encoder; the first round, "
                "then the median ratio of %d rounds, each beside the yardstick of its own round\n",
                megabytes, samples, BYTES_PER_SAMPLE, NUM_DATA, ROUNDS);
    Figures freshRead, keptRead, freshPlain, keptPlain;
    try {
      freshRead = Measure(folder, path, true, freshParse);
      keptRead = Measure(folder, path, false, keptParse);
      arrays = Arrays();
      freshPlain = Measure(folder, path, true, plain);
      keptPlain = Measure(folder, path, false, plain);
    } catch (std::bad_alloc &) {
      freshRead.ok = keptRead.ok = freshPlain.ok = keptPlain.ok = false;
    }
    PrintFigures("into fresh arrays, beside read and parse:", mb, freshRead);
    PrintFigures("into kept arrays, beside read and parse:", mb, keptRead);
    PrintFigures("into fresh arrays, beside a plain read:", mb, freshPlain);
    PrintFigures("into kept arrays, beside a plain read:", mb, keptPlain);
    if (!parsed) std::printf("  the yardstick could not read the file\n");
    if (megabytes >= 100) {
      PrintResults(megabytes, mb, "fresh arrays", freshRead, "read and parse on as many threads", "at least 0.8 x");
      PrintResults(megabytes, mb, "kept arrays", keptRead, "read and parse on as many threads", "at least 0.8 x");
      PrintResults(megabytes, mb, "fresh arrays", freshPlain, "plain read of the bytes", "at least 0.5 x");
      PrintResults(megabytes, mb, "kept arrays", keptPlain, "plain read of the bytes", "at least 0.5 x");
    }
    DeleteFileW(path);
    ok = ok && freshRead.ok && keptRead.ok;
  }
  RemoveDirectoryW(folder);
  RemoveDirectoryW(top);
  return ok ? 0 : 1;
}
