// Export macro of the component library.
#pragma once
#include <tavik/tavik.h>

#ifdef COMPONENT_BUILD
#define COMPONENT_API __declspec(dllexport)
#else
#define COMPONENT_API __declspec(dllimport)
#endif
