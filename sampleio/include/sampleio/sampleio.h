// Export macro of the sampleio library.
#pragma once
#include <tavik/tavik.h>

#ifdef SAMPLEIO_BUILD
#define SAMPLEIO_API __declspec(dllexport)
#else
#define SAMPLEIO_API __declspec(dllimport)
#endif
