// Reading a data file's samples by threads (see samplereading.h): each reads
// its own stretch of a window of the file at its own offsets and parses it.
// Read, not mapped: a mapping's every page faults in when first touched, which
// costs more than copying the bytes from the system's cache.
#include "mappedsamples.h"
#include <io.h>
#include <algorithm>
#include <tavik/jparallel.h>
#include <vector>

namespace {

SampleReading reading;

// Smaller sample data are read in blocks: threads cost more than they save.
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

// Whole records of at most this many bytes a read: each thread reads into a
// buffer of its own, made once a file and used again for every read.
int const BLOCK_BYTES = 1 << 17;

// Exactly n bytes of the file at `offset`. Reads at an offset of their own,
// so threads read side by side.
bool ReadAt(HANDLE file, long long offset, unsigned char *into, long long n) {
  while (n > 0) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!ReadFile(file, into, static_cast<DWORD>(std::min<long long>(n, BLOCK_BYTES)), &got, &at) || got == 0)
      return false;
    offset += got;
    into += got;
    n -= got;
  }
  return true;
}

// Records first..first + count - 1, whose bytes start at `from` in the file,
// read and parsed by the threads, each its own stretch into its own points;
// the points' colours too. A read that fails (a file that shrank, a failing
// disk or network) ends the stretch and fails the whole.
bool ReadWindow(HANDLE file, long long from, SampleParser const &parser, int first, int count, COLORREF colour,
                COLORREF *colours, std::vector<std::vector<unsigned char>> &buffers) {
  int threads = std::min(ThreadsFor(count), static_cast<int>(buffers.size()));
  int per = (count + threads - 1) / threads;
  long long bytes = parser.bytes;
  std::vector<char> failed(static_cast<size_t>(threads), 0);
  RunInParts(threads, [&](int part) {
    std::vector<unsigned char> &buffer = buffers[static_cast<size_t>(part)];
    int perBlock = static_cast<int>(static_cast<long long>(buffer.size()) / bytes);
    int a = part * per, m = std::min(per, count - a);
    for (int done = 0; done < m;) {
      int n = std::min(perBlock, m - done);
      long long at = from + static_cast<long long>(a + done) * bytes;
      try {
        if (!ReadAt(file, at, buffer.data(), n * bytes)) {
          failed[static_cast<size_t>(part)] = 1;
          return;
        }
        parser.parseFast(buffer.data(), n, first + a + done);
      } catch (...) {
        failed[static_cast<size_t>(part)] = 1;
        return;
      }
      if (colours) std::fill(colours + first + a + done, colours + first + a + done + n, colour);
      done += n;
    }
  });
  return std::find(failed.begin(), failed.end(), 1) == failed.end();
}

// Where the file's pointer stands, put back when the reading ends: the
// stream's own reads go on from there.
class KeptFilePointer {
public:
  explicit KeptFilePointer(HANDLE file) : file(file) { kept = SetFilePointerEx(file, LARGE_INTEGER(), &at, FILE_CURRENT); }
  ~KeptFilePointer() {
    if (kept) SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  }
  KeptFilePointer(KeptFilePointer const &) = delete;
  KeptFilePointer &operator=(KeptFilePointer const &) = delete;

private:
  HANDLE file;
  LARGE_INTEGER at = {};
  BOOL kept;
};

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
  long long window = std::max(reading.window_bytes, std::max(MIN_WINDOW_BYTES, bytes));
  int perWindow = static_cast<int>(std::max<long long>(1, std::min<long long>(window / bytes, records)));
  std::vector<std::vector<unsigned char>> buffers(static_cast<size_t>(ThreadsFor(std::min(perWindow, records))));
  for (auto &buffer : buffers) buffer.resize(static_cast<size_t>(std::max<long long>(1, BLOCK_BYTES / bytes) * bytes));
  KeptFilePointer pointer(file);
  for (int first = 0; first < records; first += perWindow) {
    int count = std::min(perWindow, records - first);
    if (!ReadWindow(file, start + first * bytes, parser, first, count, colour, colours, buffers))
      return MAPPED_FAILED;
    got = first + count;
  }
  return MAPPED_DONE;
}
