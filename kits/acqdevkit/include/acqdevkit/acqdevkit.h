// Common ground of acqdevkit: export macro.
#pragma once
#include <tavik/tavik.h>

#ifdef ACQDEVKIT_BUILD
#define ACQDEVKIT_API __declspec(dllexport)
#else
#define ACQDEVKIT_API __declspec(dllimport)
#endif
