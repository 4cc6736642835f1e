// Common ground of feedkit: export macro.
#pragma once
#include <tavik/tavik.h>

#ifdef FEEDKIT_BUILD
#define FEEDKIT_API __declspec(dllexport)
#else
#define FEEDKIT_API __declspec(dllimport)
#endif
