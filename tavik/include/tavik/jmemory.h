// The one heap of every module, and the small rounding and timing helpers.
#pragma once
#include <tavik/tavik.h>
#include <cstddef>

// Blocks from these may be grown or freed by any module of the process.
TAVIK_API void *Malloc(size_t size);
TAVIK_API void *Calloc(size_t count, size_t size);
TAVIK_API void *Realloc(void *block, size_t size);
TAVIK_API void Free(void *block);
TAVIK_API size_t GetHeapSize();

// What the toolkit's allocations (the functions above and the blocks of texts)
// asked for on one thread between the start and the stop of a watch: the
// tests of readers check that a reader given damaged input asks for no more
// than that input can hold.
struct AllocationTally {
  size_t largest; // the largest single request, in bytes
  size_t total;   // all requests together, in bytes
  size_t count;
};
TAVIK_API void StartAllocationWatch();
TAVIK_API AllocationTally StopAllocationWatch();

TAVIK_API int nint(double x);
TAVIK_API unsigned long nulong(double x);
TAVIK_API double lumult(double a, double b);
TAVIK_API double glmult(double a, double b);
TAVIK_API double nmult(double a, double b);
TAVIK_API double get_time();
