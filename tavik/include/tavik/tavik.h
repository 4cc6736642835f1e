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
// The device drivers' settings: "Software\Tolvaran\Config", or for a test
// the key named by TOLVARAN_TEST_CONFIG_SUBKEY when the toolkit loads, so
// that tests running side by side never share a driver's address.
extern TAVIK_API wchar_t const *const CONFIG_SUBKEY;
