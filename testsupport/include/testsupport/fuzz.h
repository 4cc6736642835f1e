// Fuzz drivers for the readers of outside input: a fixed number of mutated
// copies of well-formed inputs, each written to a file and given to a reader,
// which must end without a crash (the driver goes on), without a hang (a time
// bound per input) and without asking for more memory than the input can
// hold (the toolkit's allocation watch, against a bound proportional to the
// input's size). Readers into an object are also held to what the object
// keeps once it has read (the heap it has gained, against a bound of the
// same kind).
//
// A driver whose process dies leaves the input that killed it in its folder
// under <build>\tests\tmp, named "input.bin" (in a folder of a long name).
#pragma once
#include <testsupport/bytes.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The same numbers on every machine and in every build (splitmix64).
class FuzzRandom {
public:
  explicit FuzzRandom(uint64_t seed) : state(seed) {}
  uint64_t next();
  // 0 .. n - 1; 0 when n is 0.
  uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }

private:
  uint64_t state;
};

// A well-formed input, the places of its count and length fields, and where
// its body starts behind the toolkit's file header (0: it has none).
struct FuzzSeed {
  std::string name;
  std::vector<uint8_t> bytes;
  std::vector<CountField> counts;
  size_t body = 0;
};

FuzzSeed MakeFuzzSeed(std::string const &name, ByteWriter const &writer);

// Makes the mutated inputs, one to four mutations each: bit flips, cuts,
// bytes overwritten, dropped or repeated, 32-bit fields set to edge values
// (anywhere, and among the first fields behind the file header), and count
// fields set to 0, -1, one more, the double, just above their limit, the
// largest int and the smallest.
class FuzzMutator {
public:
  explicit FuzzMutator(uint64_t seed) : random(seed) {}
  // A mutated copy of the seed; `what` says what was done to it.
  std::vector<uint8_t> mutate(FuzzSeed const &seed, std::string &what);

private:
  void setCount(std::vector<uint8_t> &bytes, CountField const &field, std::string &what);
  void setEdgeValue(std::vector<uint8_t> &bytes, size_t body, std::string &what);
  void flipBits(std::vector<uint8_t> &bytes, std::string &what);
  void cut(std::vector<uint8_t> &bytes, std::string &what);
  void overwrite(std::vector<uint8_t> &bytes, std::string &what);
  void dropOrRepeat(std::vector<uint8_t> &bytes, std::string &what);
  FuzzRandom random;
};

// What a reader may ask for, per byte of its input and beyond (its own fixed
// needs, such as the record it fills and the error text, and its copies of the
// input's path), how long it may take on one input, and what an object read
// into may keep. The input lies at a path about as long as the system allows,
// wherever the build lies, so the bounds hold for any path.
struct FuzzBounds {
  size_t largestPerByte = 4;  // the largest single request
  size_t totalPerByte = 64;   // all requests together
  size_t slack = 16384;
  size_t totalSlack = 0;      // more for all requests together: work a reader does whatever its input
  size_t pathCopies = 64;     // all requests together: copies of the longest path (MAX_PATH units)
  double secondsPerInput = 5;
  size_t keptPerByte = 8;     // the heap the object has gained once it has read
  size_t keptSlack = 64 * 1024;
};

// How the inputs went: taken, or refused with a TavikException or false.
struct FuzzTally {
  int taken = 0;
  int refused = 0;
};

// A reader of one input file: true when it took the input, false (or a
// TavikException) when it refused it. Anything else that leaves it is a fault.
typedef std::function<bool(std::wstring const &path)> FuzzReader;

// One input's way through a reader: `prepare` runs before the allocation
// watch starts (making what the input is read into), `read` under it, and
// `release` after (dropping it). With `measureKept`, the heap gained from
// the end of `prepare` to the end of `read` is what the object keeps.
struct FuzzSteps {
  std::function<void()> prepare;
  FuzzReader read;
  std::function<void()> release;
  bool measureKept = false;
};

// Gives the reader every seed unchanged (each must be taken), then `runs`
// mutated inputs made from the seeds in turn, with a mutator seeded by
// `randomSeed`. Every input that breaks a bound or throws anything but a
// TavikException is a test failure naming the input and its mutation; so
// are failed expectations of the reader's own, which name the input too.
FuzzTally RunFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed, FuzzBounds const &bounds,
                        FuzzSteps const &steps);
FuzzTally RunFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed, FuzzBounds const &bounds,
                        FuzzReader const &reader);

// Reads every input into a fresh T from `make`, made before the allocation
// watch starts and dropped after the heap it keeps has been measured.
template <class T>
FuzzTally RunObjectFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed,
                              FuzzBounds const &bounds, std::function<T *()> const &make,
                              std::function<bool(T &object, std::wstring const &path)> const &read) {
  std::unique_ptr<T> object;
  FuzzSteps steps;
  steps.prepare = [&object, &make] { object.reset(make()); };
  steps.read = [&object, &read](std::wstring const &path) { return read(*object, path); };
  steps.release = [&object] { object.reset(); };
  steps.measureKept = true;
  return RunFuzzDriver(seeds, runs, randomSeed, bounds, steps);
}

// The same with objects made by T's default constructor.
template <class T>
FuzzTally RunObjectFuzzDriver(std::vector<FuzzSeed> const &seeds, int runs, uint64_t randomSeed,
                              FuzzBounds const &bounds,
                              std::function<bool(T &object, std::wstring const &path)> const &read) {
  return RunObjectFuzzDriver<T>(seeds, runs, randomSeed, bounds, [] { return new T; }, read);
}
