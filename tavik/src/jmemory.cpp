/*
 * Wraps the C run time's allocation calls, rounds numbers and reads the clock. Malloc, Calloc and
 * Realloc report a nonzero request to NoteAllocation before they make it, and it enters the one
 * shared tally if the calling thread is the watched one. The tally has no lock, so start and stop
 * a watch on the thread being measured.
 */
#include <tavik/jmemory.h>
#include "allocwatch.h"
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>

// ---- the allocation watch
// One thread at a time is watched; the others pass after one comparison.

namespace {
std::atomic<DWORD> watchedThread{0};
AllocationTally tally;
} // namespace

void NoteAllocation(size_t bytes) {
  DWORD watched = watchedThread.load(std::memory_order_relaxed);
  if (!watched || watched != GetCurrentThreadId()) return;
  if (bytes > tally.largest) tally.largest = bytes;
  tally.total += bytes;
  ++tally.count;
}

void StartAllocationWatch() {
  tally = AllocationTally();
  watchedThread = GetCurrentThreadId();
}

AllocationTally StopAllocationWatch() {
  watchedThread = 0;
  return tally;
}

// ---- the heap

void *Malloc(size_t size) {
  if (!size) return nullptr;
  NoteAllocation(size);
  return std::malloc(size);
}

// A product that does not fit in size_t is a failed allocation, not a small block.
void *Calloc(size_t count, size_t size) {
  if (!count || !size) return nullptr;
  // Dividing finds the overflow without causing it; size is nonzero by now.
  if (count > SIZE_MAX / size) {
    NoteAllocation(SIZE_MAX);
    return nullptr;
  }
  NoteAllocation(count * size);
  return std::calloc(count, size);
}

void *Realloc(void *block, size_t size) {
  if (!block && !size) return nullptr;
  // Null has two meanings here: after size zero the block is freed, but after a failed
  // std::realloc it still belongs to the caller.
  if (!size) {
    std::free(block);
    return nullptr;
  }
  NoteAllocation(size);
  return std::realloc(block, size);
}

void Free(void *block) { std::free(block); }

// Walks the run time's heap, which every module allocates from.
size_t GetHeapSize() {
  size_t total = 0;
  _HEAPINFO info;
  info._pentry = nullptr;
  while (_heapwalk(&info) == _HEAPOK)
    if (info._useflag == _USEDENTRY) total += info._size;
  return total;
}

int nint(double x) {
  double f = std::floor(x);
  // Halves go up: 2.5 gives 3 and -2.5 gives -2.
  return x - f < 0.5 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

unsigned long nulong(double x) {
  double f = std::floor(x);
  return x - f < 0.5 ? static_cast<unsigned long>(f) : static_cast<unsigned long>(f) + 1;
}

double lumult(double a, double b) { return a * std::ceil(b / a); }

double glmult(double a, double b) { return a * std::floor(b / a); }

double nmult(double a, double b) {
  double lower = a * std::floor(b / a), upper = a * std::ceil(b / a);
  // A tie takes the upper multiple: a = 5, b = 12.5 gives 15.
  return b - lower < upper - b ? lower : upper;
}

double get_time() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}
