// Reading a data file's samples through a mapping of the file (see
// samplereading.h): no copy of the bytes, and the parse shared by threads.
#include "mappedsamples.h"
#include <io.h>
#include <algorithm>
#include <tavik/jparallel.h>
#include <vector>

namespace {

SampleReading reading;

// Smaller sample data are read in blocks: a mapping and threads cost more than they save.
long long const AUTO_MIN_BYTES = 4LL << 20;
// The helper threads wait for work, so a part of some 128k records (3 MB of
// 22-byte records) already gains from one of its own.
int const AUTO_MIN_RECORDS_PER_THREAD = 1 << 17;
int const MAX_THREADS = 4;
long long const MIN_WINDOW_BYTES = 1 << 16;

int ThreadsFor(int records) {
  int most = reading.threads > 0 ? std::min(reading.threads, MAX_THREADS) : WorkParts(MAX_THREADS);
  if (reading.path == SAMPLE_READING_MAPPED) return std::max(1, std::min(most, records));
  return std::max(1, std::min(most, records / AUTO_MIN_RECORDS_PER_THREAD));
}

// Records first..first + count - 1, whose bytes start at `base`, parsed by
// the threads, each into its own stretch; the points' colours too. A fault
// while the mapped bytes come in (a file that shrank, a failing disk or
// network) ends the stretch and fails the whole.
bool ParseWindow(SampleParser const &parser, unsigned char const *base, int first, int count, COLORREF colour,
                 COLORREF *colours) {
  int threads = ThreadsFor(count);
  int per = (count + threads - 1) / threads;
  std::vector<char> failed(static_cast<size_t>(threads), 0);
  RunInParts(threads, [&](int part) {
    int a = part * per, m = std::min(per, count - a);
    if (m <= 0) return;
    try {
      parser.parseFast(base + static_cast<long long>(a) * parser.bytes, m, first + a);
      if (colours) std::fill(colours + first + a, colours + first + a + m, colour);
    } catch (...) {
      failed[static_cast<size_t>(part)] = 1;
    }
  });
  return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

class Mapping {
public:
  explicit Mapping(HANDLE file) : map(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {}
  ~Mapping() {
    if (map) CloseHandle(map);
  }
  Mapping(Mapping const &) = delete;
  Mapping &operator=(Mapping const &) = delete;
  bool ok() const { return map != nullptr; }
  HANDLE handle() const { return map; }

private:
  HANDLE map;
};

class View {
public:
  View(HANDLE map, long long offset, long long length)
      : at(static_cast<unsigned char const *>(MapViewOfFile(map, FILE_MAP_READ, static_cast<DWORD>(offset >> 32),
                                                            static_cast<DWORD>(offset & 0xFFFFFFFF),
                                                            static_cast<SIZE_T>(length)))) {}
  ~View() {
    if (at) UnmapViewOfFile(at);
  }
  View(View const &) = delete;
  View &operator=(View const &) = delete;
  unsigned char const *bytes() const { return at; }

private:
  unsigned char const *at;
};

long long Granularity() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwAllocationGranularity > 0 ? info.dwAllocationGranularity : 65536;
}

} // namespace

void SetSampleReading(SampleReading const &how) { reading = how; }
SampleReading GetSampleReading() { return reading; }

MappedResult ReadMappedSamples(JFile &source, long long start, SampleParser const &parser, int n, COLORREF colour,
                               COLORREF *colours, int &got) {
  got = 0;
  if (reading.path == SAMPLE_READING_BLOCKS || parser.bytes <= 0 || n <= 0 || !source.getStream())
    return MAPPED_NOT_TRIED;
  long long bytes = parser.bytes;
  if (reading.path == SAMPLE_READING_AUTO && n * bytes < AUTO_MIN_BYTES) return MAPPED_NOT_TRIED;
  HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(source.getStream())));
  LARGE_INTEGER size;
  if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) return MAPPED_NOT_TRIED;
  long long held = size.QuadPart > start ? (size.QuadPart - start) / bytes : 0;
  int records = static_cast<int>(std::min<long long>(n, held));
  if (records <= 0) return MAPPED_NOT_TRIED;
  Mapping map(file);
  if (!map.ok()) return MAPPED_NOT_TRIED;
  long long grain = Granularity();
  long long window = std::max(reading.window_bytes, std::max(MIN_WINDOW_BYTES, bytes));
  int perWindow = static_cast<int>(std::max<long long>(1, std::min<long long>(window / bytes, records)));
  for (int first = 0; first < records; first += perWindow) {
    int count = std::min(perWindow, records - first);
    long long from = start + first * bytes, aligned = from - from % grain;
    View view(map.handle(), aligned, from + count * bytes - aligned);
    if (!view.bytes()) return first == 0 ? MAPPED_NOT_TRIED : MAPPED_FAILED;
    if (!ParseWindow(parser, view.bytes() + (from - aligned), first, count, colour, colours)) return MAPPED_FAILED;
    got = first + count;
  }
  return MAPPED_DONE;
}
