// The registered window message that acquisition broadcasts to every other
// application when a probe starts (wParam 1) or stops (wParam 0) acquiring;
// lParam is the probe index.
#pragma once
#include <basislib/basislib.h>

extern BASISLIB_API unsigned TOLVARAN_MESSAGE;
