// For the tests of the middle-pivot quicksorts: an order of keys that makes
// every partition split off a single element, and a probe of how deep the
// stack grows while a sort runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Keys 0 .. n-1 in the order in which a quicksort that takes the middle element
// as pivot finds the largest key of its range there at every step: without a
// bound, such a sort nests n calls deep.
std::vector<int> MiddlePivotKillerKeys(int n);

// Measures how far the stack grows below the place where the probe was made:
// the sort's compare function calls reach() each time it runs.
class StackReach {
public:
  StackReach();
  void reach();
  size_t deepestBytes() const { return base > lowest ? base - lowest : 0; }

private:
  uintptr_t base;
  uintptr_t lowest;
};
