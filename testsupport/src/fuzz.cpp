#include <testsupport/fuzz.h>
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jmemory.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <chrono>
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>

uint64_t FuzzRandom::next() {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

FuzzSeed MakeFuzzSeed(std::string const &name, ByteWriter const &writer) {
  return FuzzSeed{name, writer.get(), writer.countFields(), writer.bodyStart()};
}

// ---- mutations

namespace {
std::string At(size_t offset) { return " at " + std::to_string(offset); }

// Values on the edges of lengths, counts and versions, the longest text a
// reader takes and one more among them.
int32_t const EDGE_VALUES[] = {0,      1,      -1,      2,          255,        0x7FFF,  0x8000,
                               0xFFFF, 100000, 1000000, 1000001,    0x40000000, INT_MAX, INT_MIN};
// Behind a file header, counts and versions stand among the first fields.
uint32_t const FIELDS_BEHIND_HEADER = 16;
} // namespace

namespace {
int64_t ReadCount(std::vector<uint8_t> const &bytes, CountField const &field) {
  uint32_t v = 0;
  for (int i = 0; i < field.width; ++i) {
    int b = field.bigEndian ? i : field.width - 1 - i;
    v = v << 8 | bytes[field.offset + static_cast<size_t>(b)];
  }
  if (field.width == 1) return static_cast<uint8_t>(v);
  if (field.width == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

void WriteCount(std::vector<uint8_t> &bytes, CountField const &field, uint32_t v) {
  for (int i = 0; i < field.width; ++i) {
    int b = field.bigEndian ? field.width - 1 - i : i;
    bytes[field.offset + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * i));
  }
}
} // namespace

void FuzzMutator::setCount(std::vector<uint8_t> &bytes, CountField const &field, std::string &what) {
  if (field.width < 1 || field.width > 4 || field.offset + static_cast<size_t>(field.width) > bytes.size()) return;
  int64_t old = ReadCount(bytes, field);
  int64_t const choices[] = {0,
                             -1,
                             old + 1,
                             old * 2 + 16,
                             field.limit ? field.limit + 1 : 0x10000,
                             INT_MAX,
                             INT_MIN,
                             0x10000000};
  int32_t value = static_cast<int32_t>(choices[random.below(sizeof choices / sizeof choices[0])]);
  WriteCount(bytes, field, static_cast<uint32_t>(value));
  what += "count" + At(field.offset) + " " + std::to_string(old) + " -> " + std::to_string(value) + "; ";
}

// Any four bytes, or (with a file header) one of the first fields behind it.
void FuzzMutator::setEdgeValue(std::vector<uint8_t> &bytes, size_t body, std::string &what) {
  if (bytes.empty()) return;
  size_t at = random.below(static_cast<uint32_t>(bytes.size()));
  if (body && random.below(2)) at = body + 4 * random.below(FIELDS_BEHIND_HEADER);
  if (at >= bytes.size()) return;
  int32_t value = EDGE_VALUES[random.below(sizeof EDGE_VALUES / sizeof EDGE_VALUES[0])];
  std::memcpy(&bytes[at], &value, std::min<size_t>(4, bytes.size() - at));
  what += "edge value " + std::to_string(value) + At(at) + "; ";
}

void FuzzMutator::flipBits(std::vector<uint8_t> &bytes, std::string &what) {
  if (bytes.empty()) return;
  int n = 1 + static_cast<int>(random.below(8));
  what += "flip";
  for (int i = 0; i < n; ++i) {
    size_t at = random.below(static_cast<uint32_t>(bytes.size()));
    int bit = static_cast<int>(random.below(8));
    bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1u << bit));
    what += " " + std::to_string(at) + "." + std::to_string(bit);
  }
  what += "; ";
}

void FuzzMutator::cut(std::vector<uint8_t> &bytes, std::string &what) {
  size_t keep = random.below(static_cast<uint32_t>(bytes.size()));
  bytes.resize(keep);
  what += "cut" + At(keep) + "; ";
}

void FuzzMutator::overwrite(std::vector<uint8_t> &bytes, std::string &what) {
  if (bytes.empty()) return;
  size_t at = random.below(static_cast<uint32_t>(bytes.size()));
  size_t n = 1 + random.below(8);
  for (size_t i = at; i < at + n && i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(random.next());
  what += "overwrite " + std::to_string(n) + At(at) + "; ";
}

void FuzzMutator::dropOrRepeat(std::vector<uint8_t> &bytes, std::string &what) {
  if (bytes.empty()) return;
  size_t at = random.below(static_cast<uint32_t>(bytes.size()));
  size_t n = 1 + random.below(static_cast<uint32_t>(std::min<size_t>(64, bytes.size() - at)));
  if (random.below(2)) {
    bytes.erase(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
    what += "drop " + std::to_string(n) + At(at) + "; ";
  } else {
    std::vector<uint8_t> run(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + n));
    bytes.insert(bytes.begin() + static_cast<long>(at), run.begin(), run.end());
    what += "repeat " + std::to_string(n) + At(at) + "; ";
  }
}

// Count fields are set first, while their offsets still hold; one to four
// mutations in all.
std::vector<uint8_t> FuzzMutator::mutate(FuzzSeed const &seed, std::string &what) {
  std::vector<uint8_t> bytes = seed.bytes;
  what.clear();
  int mutations = 1 + static_cast<int>(random.below(4));
  if (!seed.counts.empty() && random.below(2)) {
    setCount(bytes, seed.counts[random.below(static_cast<uint32_t>(seed.counts.size()))], what);
    --mutations;
  }
  for (int i = 0; i < mutations; ++i) {
    switch (random.below(6)) {
    case 0: flipBits(bytes, what); break;
    case 1: cut(bytes, what); break;
    case 2: overwrite(bytes, what); break;
    case 3: dropOrRepeat(bytes, what); break;
    case 4: setEdgeValue(bytes, seed.body, what); break;
    default:
      if (!seed.counts.empty())
        setCount(bytes, seed.counts[random.below(static_cast<uint32_t>(seed.counts.size()))], what);
      else
        flipBits(bytes, what);
    }
  }
  return bytes;
}

// ---- the driver

#if defined(__i386__) && !defined(__SEH__) && !defined(__USING_SJLJ_EXCEPTIONS__)
extern "C" void const *_Unwind_Find_FDE(void *pc, void *bases);
#endif

namespace {

// The 32-bit run time's unwinder makes its tables of a module (sorted by
// address, as large as the module's code) the first time an exception
// passes through it, and keeps them for the process. Made here, before
// anything is measured, they are not counted as what a reader keeps: asking
// for an address no module holds makes the tables of every module loaded.
void MakeUnwindTables() {
#if defined(__i386__) && !defined(__SEH__) && !defined(__USING_SJLJ_EXCEPTIONS__)
  void *bases[3] = {};
  _Unwind_Find_FDE(reinterpret_cast<void *>(1), bases);
#endif
}

// The input file is rewritten in place: truncating a file to nothing before
// writing it again costs milliseconds on some file systems, this a fraction.
bool RewriteFile(std::wstring const &path, std::vector<uint8_t> const &bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool ok = bytes.empty() || (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                              written == bytes.size());
  ok = SetEndOfFile(h) && ok;
  return CloseHandle(h) && ok;
}

// The input's path, as long as a file's path may be less room for the names
// that readers give files beside it ("<input>.damaged2", say): a folder of a
// long name in dir. Empty when the folder cannot be made.
std::wstring LongInputPath(TempDir const &dir) {
  size_t const roomBeside = 20;
  std::wstring const name = L"input.bin";
  size_t wanted = MAX_PATH - 1 - roomBeside;
  size_t used = dir.path().size() + 2 + name.size();
  if (used >= wanted) return dir.file(name);
  std::wstring folder = dir.file(std::wstring(std::min<size_t>(wanted - used, 240), L'p'));
  if (!CreateDirectoryW(folder.c_str(), nullptr)) return L"";
  return folder + L"\\" + name;
}

// The first exception a process throws makes the unwinder sort the frame
// tables of the modules it searches, which it keeps for the life of the
// process (some 64 KB for a test program): one thrown by the toolkit and
// caught here before the first input, so that the first refusal measured
// does not carry that cost once.
void WarmUpUnwinder(std::wstring const &path) {
  if (!RewriteFile(path, {})) return;
  try {
    JFile f(path.c_str());
    f.open(L"rb");
    int value = 0;
    f.readObj(&value);
  } catch (TavikException &) {
  }
}

// Runs the reader on one input and checks the bounds; false when it broke one
// (the failure is added).
bool RunOne(std::wstring const &path, std::vector<uint8_t> const &input, std::string const &name,
            FuzzBounds const &bounds, FuzzSteps const &steps, FuzzTally &tally) {
  if (!RewriteFile(path, input)) {
    ADD_FAILURE() << name << ": the input could not be written";
    return false;
  }
  SCOPED_TRACE(name);
  if (steps.prepare) steps.prepare();
  size_t heapBefore = steps.measureKept ? GetHeapSize() : 0;
  bool taken = false;
  std::string fault;
  auto start = std::chrono::steady_clock::now();
  StartAllocationWatch();
  try {
    taken = steps.read(path);
  } catch (TavikException &) {
    taken = false;
  } catch (std::exception &e) {
    fault = std::string("threw ") + e.what() + "; ";
  } catch (...) {
    fault = "threw something unknown; ";
  }
  AllocationTally allocated = StopAllocationWatch();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  size_t heapAfter = steps.measureKept ? GetHeapSize() : 0;
  if (steps.release) steps.release();
  ++(taken ? tally.taken : tally.refused);

  size_t largestBound = bounds.largestPerByte * input.size() + bounds.slack;
  size_t pathRoom = bounds.pathCopies * MAX_PATH * sizeof(wchar_t);
  size_t totalBound = bounds.totalPerByte * input.size() + bounds.slack + bounds.totalSlack + pathRoom;
  size_t keptBound = bounds.keptPerByte * input.size() + bounds.keptSlack;
  size_t kept = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
  if (allocated.largest > largestBound)
    fault += "asked for " + std::to_string(allocated.largest) + " bytes at once (bound " +
             std::to_string(largestBound) + "); ";
  if (allocated.total > totalBound)
    fault += "asked for " + std::to_string(allocated.total) + " bytes in all (bound " + std::to_string(totalBound) +
             "); ";
  if (kept > keptBound)
    fault += "kept " + std::to_string(kept) + " bytes (bound " + std::to_string(keptBound) + "); ";
  if (seconds > bounds.secondsPerInput) fault += "took " + std::to_string(seconds) + " s; ";
  if (fault.empty()) return true;
  ADD_FAILURE() << name << " (" << input.size() << " bytes): " << fault;
  return false;
}

} // namespace

FuzzTally RunFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed, FuzzBounds const &bounds,
                        FuzzReader const &reader) {
  FuzzSteps steps;
  steps.read = reader;
  return RunFuzzDriver(seeds, runs, randomSeed, bounds, steps);
}

FuzzTally RunFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed, FuzzBounds const &bounds,
                        FuzzSteps const &steps) {
  FuzzTally tally;
  if (seeds.empty()) {
    ADD_FAILURE() << "no seeds";
    return tally;
  }
  MakeUnwindTables();
  TempDir dir;
  std::wstring path = LongInputPath(dir);
  if (path.empty()) {
    ADD_FAILURE() << "no folder for the inputs";
    return tally;
  }
  BoxRecorder boxes; // the readers' error boxes, answered and dropped
  WarmUpUnwinder(path);
  for (FuzzSeed const &seed : seeds) {
    FuzzTally seedTally;
    RunOne(path, seed.bytes, seed.name + " as written", bounds, steps, seedTally);
    if (seedTally.taken != 1)
      ADD_FAILURE() << seed.name << ": the well-formed input is refused: " << (boxes.count() ? boxes.lastText() : "");
    boxes.clear();
  }
  FuzzMutator mutator(randomSeed);
  int faults = 0;
  for (int run = 0; run < runs && faults < 20; ++run) {
    FuzzSeed const &seed = seeds[static_cast<size_t>(run) % seeds.size()];
    std::string what;
    std::vector<uint8_t> input = mutator.mutate(seed, what);
    if (!RunOne(path, input, seed.name + " run " + std::to_string(run) + ": " + what, bounds, steps, tally)) ++faults;
    boxes.clear();
  }
  DeleteFileW(path.c_str());
  return tally;
}
