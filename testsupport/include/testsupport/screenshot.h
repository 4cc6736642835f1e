// Pictures of real windows for window tests: pixels read back from the screen
// and BMP files saved under the build's screens folder.
#pragma once
#include <tavik/tavik.h>
#include <string>
#include <vector>

// The pixel at (x, y) of the window's client area (of the whole window with whole).
COLORREF WindowPixel(HWND hwnd, int x, int y, bool whole = false);
// The client area's pixels as colours (0x00BBGGRR), row by row from the top;
// `width` (when given) gets the length of a row.
std::vector<COLORREF> WindowPixels(HWND hwnd, int *width = nullptr);
// How many pixels of the window's client area have exactly this colour.
int CountWindowPixels(HWND hwnd, COLORREF colour);
// Saves the window as it is on screen (whole: with its frame) as ScreensDir()\name.bmp;
// returns the file's path, empty on failure.
std::wstring SaveWindowBmp(HWND hwnd, std::wstring const &name, bool whole = true);
