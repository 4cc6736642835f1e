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

TAVIK_API int nint(double x);
TAVIK_API unsigned long nulong(double x);
TAVIK_API double lumult(double a, double b);
TAVIK_API double glmult(double a, double b);
TAVIK_API double nmult(double a, double b);
TAVIK_API double get_time();
