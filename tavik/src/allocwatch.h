// Inside the toolkit: blocks that do not come from Malloc, Calloc or Realloc
// (the texts' own) are noted for the allocation watch here.
#pragma once
#include <cstddef>

void NoteAllocation(size_t bytes);
