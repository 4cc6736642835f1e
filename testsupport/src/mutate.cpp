/*
 * Makes damaged variants of one valid input. Each call of next() starts from the valid bytes again
 * and applies one to four random changes, so damage does not pile up between calls. The same seed
 * and input give the same sequence, which lets a failure be repeated.
 */
#include <testsupport/mutate.h>
#include <algorithm>
#include <cstring>

namespace {
// Values that sit on the edges of lengths, counts and versions.
int32_t const EDGE_VALUES[] = {0, 1, -1, 2, 255, 0x7FFF, 0x8000, 0xFFFF, 1000000, 1000001, 0x7FFFFFFF,
                               static_cast<int32_t>(0x80000000u), 0x40000000, 100000};
} // namespace

// A xorshift state of 0 would stay 0 for ever, so seed 0 runs as seed 1.
Mutator::Mutator(std::vector<uint8_t> v, uint32_t seed) : valid(std::move(v)), state(seed ? seed : 1) {}

// xorshift32: small, fixed and the same on every target.
uint32_t Mutator::random() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

std::vector<uint8_t> Mutator::next() {
  std::vector<uint8_t> bytes = valid;
  int changes = 1 + static_cast<int>(below(4));
  for (int i = 0; i < changes; ++i) mutateOnce(bytes);
  return bytes;
}

void Mutator::mutateOnce(std::vector<uint8_t> &bytes) {
  // An earlier change of the same round may have cut everything away, leaving no position to
  // choose.
  if (bytes.empty()) {
    bytes.push_back(static_cast<uint8_t>(random()));
    return;
  }
  size_t at = below(static_cast<uint32_t>(bytes.size()));
  switch (below(7)) {
  case 0: bytes[at] ^= static_cast<uint8_t>(1u << below(8)); break;
  case 1: bytes[at] = static_cast<uint8_t>(random()); break;
  case 2: {
    int32_t v = EDGE_VALUES[below(sizeof EDGE_VALUES / sizeof EDGE_VALUES[0])];
    // Near the end only the bytes left are overwritten: two when at is size - 2.
    size_t n = std::min<size_t>(4, bytes.size() - at);
    std::memcpy(&bytes[at], &v, n);
    break;
  }
  case 3: bytes.resize(at); break;
  case 4: {
    size_t n = std::min<size_t>(1 + below(16), bytes.size() - at);
    // A separate copy, since insert must not take its range from the vector it changes. With {1,
    // 2, 3}, at 1 and n 2 the result is {1, 2, 3, 2, 3}.
    std::vector<uint8_t> run(bytes.begin() + at, bytes.begin() + at + n);
    bytes.insert(bytes.begin() + at, run.begin(), run.end());
    break;
  }
  case 5: {
    size_t n = std::min<size_t>(1 + below(16), bytes.size() - at);
    bytes.erase(bytes.begin() + at, bytes.begin() + at + n);
    break;
  }
  default: {
    // A 32-bit field just past the 226-byte file header, where counts and versions stand.
    size_t field = 226 + 4 * below(16);
    // The field starts between 226 and 286; an input too short to hold all four bytes stays as it
    // is.
    if (field + 4 <= bytes.size()) {
      int32_t v = EDGE_VALUES[below(sizeof EDGE_VALUES / sizeof EDGE_VALUES[0])];
      std::memcpy(&bytes[field], &v, 4);
    }
  }
  }
}
