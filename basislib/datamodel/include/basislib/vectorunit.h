// The processor's vector instructions (SSE2), which the hot loops of the data
// model and the channel types use where the processor has them; without them
// (or with them switched off, as tests do to check that both ways give the
// same results) the same loops run one value at a time.
#pragma once
#include <basislib/basislib.h>

BASISLIB_API bool UseVectorUnit();
BASISLIB_API void AllowVectorUnit(bool allowed);
