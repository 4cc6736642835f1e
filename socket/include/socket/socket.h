// Common ground of the socket library: export macro and the WinSock headers,
// which must come before the Windows headers.
#pragma once
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <windows.h>
#include <tavik/tavik.h>

#ifdef SOCKET_BUILD
#define SOCKET_API __declspec(dllexport)
#else
#define SOCKET_API __declspec(dllimport)
#endif
