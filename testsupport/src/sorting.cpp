#include <testsupport/sorting.h>
#include <utility>

std::vector<int> MiddlePivotKillerKeys(int n) {
  // Follows the sort on the positions alone: the element at the middle of the
  // range 0..last gets the largest key left, then trades places with the last.
  std::vector<int> at(n), keys(n, 0);
  for (int i = 0; i < n; ++i) at[i] = i;
  for (int last = n - 1; last > 0; --last) {
    int middle = last / 2;
    keys[at[middle]] = last;
    std::swap(at[middle], at[last]);
  }
  return keys;
}

namespace {
// Not inlined, so that the address is one of a frame of its own.
__attribute__((noinline)) uintptr_t StackHere() {
  char marker = 0;
  uintptr_t volatile here = reinterpret_cast<uintptr_t>(&marker);
  return here;
}
} // namespace

StackReach::StackReach() : base(StackHere()), lowest(base) {}

void StackReach::reach() {
  uintptr_t here = StackHere();
  if (here < lowest) lowest = here;
}
