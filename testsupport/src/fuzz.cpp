#include <testsupport/fuzz.h>
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <cstring>

namespace {

// A small generator of our own, so the inputs are the same on every platform.
class Random {
public:
  explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  size_t below(size_t n) { return n ? next() % n : 0; }

private:
  uint32_t state;
};

uint32_t const EXTREMES[] = {0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x40000000, 0x00100000, 0x0000FFFF, 0};

void Mutate(std::vector<uint8_t> &bytes, Random &r) {
  if (bytes.empty()) {
    bytes.push_back(static_cast<uint8_t>(r.next()));
    return;
  }
  switch (r.below(5)) {
  case 0: // flipped bit
    bytes[r.below(bytes.size())] ^= static_cast<uint8_t>(1u << r.below(8));
    break;
  case 1: { // a 32-bit field
    if (bytes.size() < 4) break;
    size_t at = r.below(bytes.size() - 3);
    uint32_t v = r.below(2) ? EXTREMES[r.below(sizeof EXTREMES / sizeof EXTREMES[0])] : r.next();
    std::memcpy(&bytes[at], &v, 4);
    break;
  }
  case 2: // cut end
    bytes.resize(r.below(bytes.size()));
    break;
  case 3: { // zeroed stretch
    size_t at = r.below(bytes.size());
    size_t n = std::min(bytes.size() - at, 1 + r.below(16));
    std::fill(bytes.begin() + at, bytes.begin() + at + n, 0);
    break;
  }
  default: { // repeated stretch
    size_t at = r.below(bytes.size());
    size_t n = std::min(bytes.size() - at, 1 + r.below(32));
    std::vector<uint8_t> piece(bytes.begin() + at, bytes.begin() + at + n);
    bytes.insert(bytes.begin() + at, piece.begin(), piece.end());
    break;
  }
  }
}

} // namespace

std::vector<std::vector<uint8_t>> MutatedInputs(std::vector<uint8_t> const &valid, int count, uint32_t seed) {
  Random r(seed);
  std::vector<std::vector<uint8_t>> inputs;
  for (int i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes = valid;
    int mutations = 1 + static_cast<int>(r.below(4));
    for (int m = 0; m < mutations; ++m) Mutate(bytes, r);
    inputs.push_back(std::move(bytes));
  }
  return inputs;
}

size_t PeakMemory() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return counters.PeakPagefileUsage;
}
