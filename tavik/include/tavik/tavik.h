// Common ground of the toolkit library: export macro, Windows headers, product constants.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#ifdef TAVIK_BUILD
#define TAVIK_API __declspec(dllexport)
#else
#define TAVIK_API __declspec(dllimport)
#endif

// Product revision and the registry keys under HKEY_CURRENT_USER.
extern TAVIK_API wchar_t const QUELLAFORM_REV[];
extern TAVIK_API wchar_t const TOLVARAN_SUBKEY[];
extern TAVIK_API wchar_t const PREFERENCES_SUBKEY[];
extern TAVIK_API wchar_t const CONFIG_SUBKEY[];
