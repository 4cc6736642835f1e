// Sizing the arrays that a data file's samples fill.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jmemory.h>
#include <cstdint>
#include <new>
#include <type_traits>

// n values as the heap gives them, for an array that the samples fill whole
// (readSamples zeroes what a short file leaves). New memory costs most when
// first touched: left uncleared here, its pages are first touched by the
// threads that parse the samples into them, side by side.
template <class T> void UnclearedValues(JArray<T> &values, int n) {
  static_assert(std::is_trivially_destructible<T>::value && std::is_trivially_copyable<T>::value,
                "plain values only");
  if (n < 0) n = 0;
  if (values.getCount() == n) return;
  if (static_cast<unsigned long long>(n) > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
  values.clear();
  // The old values are not kept: freed first, not copied by a reallocation.
  Free(values.items);
  values.items = nullptr;
  values.capacity = 0;
  if (n == 0) return;
  void *storage = Malloc(static_cast<size_t>(n) * sizeof(T));
  if (!storage) throw std::bad_alloc();
  values.items = static_cast<T *>(storage);
  values.count = values.capacity = n;
}
