/*
 * The vector unit needs both the switch and SSE2.
 */
#include <basislib/vectorunit.h>
#include <tavik/jparallel.h>

namespace {
bool allowed = true;
} // namespace

bool UseVectorUnit() { return allowed && ProcessorHasSse2(); }
void AllowVectorUnit(bool on) { allowed = on; }
