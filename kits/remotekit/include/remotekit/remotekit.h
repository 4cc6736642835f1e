// Export macro of the remote-control link library.
#pragma once
#include <tavik/tavik.h>

#ifdef REMOTEKIT_BUILD
#define REMOTEKIT_API __declspec(dllexport)
#else
#define REMOTEKIT_API __declspec(dllimport)
#endif
