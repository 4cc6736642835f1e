// Headers that nearly every source file of a library reads, parsed once per
// library instead of once per file. The Windows headers come lean, as the
// toolkit's own header asks, with the socket headers first, as they need.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
