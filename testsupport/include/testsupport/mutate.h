// Fuzz drivers of file readers: a fixed number of mutated copies of a valid
// input, made from a fixed seed so that a failing copy is made again by its
// index, each read by a fresh object; the reader must end without a crash or a
// hang and keep no more memory than the input's size can account for.
#pragma once
#include <tavik/jmemory.h>
#include <testsupport/bytes.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Mutator {
public:
  explicit Mutator(std::vector<uint8_t> valid, uint32_t seed = 0x5EED1234u);
  // The next copy: one to four changes (bits, bytes, 32-bit fields set to
  // edge values, cuts, repeated or dropped runs) of the valid input.
  std::vector<uint8_t> next();

private:
  uint32_t random();
  uint32_t below(uint32_t n) { return n ? random() % n : 0; }
  void mutateOnce(std::vector<uint8_t> &bytes);

  std::vector<uint8_t> valid;
  uint32_t state;
};

struct FuzzReport {
  int runs = 0;
  int accepted = 0;  // copies the reader took
  int overBound = 0; // reads after which the object kept more than the bound
  int firstOver = -1;
  size_t worstKept = 0;
};

// Writes `runs` mutated copies to `path` one after the other; for each a new T
// reads it with `read` (true when it took the copy). While the object lives,
// the heap it keeps must stay below factor times the copy's size plus slack.
template <class T>
FuzzReport FuzzReader(std::wstring const &path, std::vector<uint8_t> const &valid, int runs,
                      std::function<bool(T &)> const &read, size_t factor = 8, size_t slack = 64 * 1024) {
  Mutator mutator(valid);
  FuzzReport report;
  for (int run = 0; run < runs; ++run) {
    std::vector<uint8_t> copy = mutator.next();
    WriteFileBytes(path, copy);
    size_t before = GetHeapSize();
    T *object = new T;
    if (read(*object)) ++report.accepted;
    size_t after = GetHeapSize();
    delete object;
    size_t kept = after > before ? after - before : 0;
    if (kept > report.worstKept) report.worstKept = kept;
    if (kept > factor * copy.size() + slack) {
      if (report.firstOver < 0) report.firstOver = run;
      ++report.overBound;
    }
    ++report.runs;
  }
  return report;
}
