// Work shared among threads, and the processor's vector instructions: the
// hot loops of the libraries (reading data files, summaries of long
// channels, drawing long polylines) split their work into parts that touch
// nothing in common, and use SSE2 where the processor has it.
#pragma once
#include <tavik/tavik.h>
#include <functional>

// How many parts to split work into: as many as the processor runs at once,
// at most `most`, at least 1.
TAVIK_API int WorkParts(int most);

// work(0) .. work(parts - 1), all done when it returns: part 0 on the calling
// thread, the others on threads of their own (the calling thread does those
// too when no thread can be had). The work must not throw.
TAVIK_API void RunInParts(int parts, std::function<void(int part)> const &work);

// Whether the processor has the SSE2 vector instructions.
TAVIK_API bool ProcessorHasSse2();
