// Pictures of real windows for window tests: pixels read back from the screen
// and BMP files saved under the build's screens folder. Every reading first
// waits until the window has painted (WaitForPaint), so that no picture shows
// a window that is still blank.
#pragma once
#include <tavik/tavik.h>
#include <string>
#include <vector>

// Waits (bounded) until the window and every visible window inside it have
// painted what they have to paint. A window of this thread paints at once; a
// window of another thread or program is waited for until nothing in it awaits
// painting and two pictures of it in a row are the same. False when the bound
// passed first.
bool WaitForPaint(HWND hwnd, unsigned boundMs = 5000);

// The pixel at (x, y) of the window's client area (of the whole window with whole).
COLORREF WindowPixel(HWND hwnd, int x, int y, bool whole = false);
// The client area's pixels as colours (0x00BBGGRR), row by row from the top;
// `width` (when given) gets the length of a row.
std::vector<COLORREF> WindowPixels(HWND hwnd, int *width = nullptr);
// Whether the colour is found within `reach` pixels of (x, y) of the client
// area: a drawn line checked where its geometry puts it, with room for rounding.
bool ColourNear(HWND hwnd, int x, int y, COLORREF colour, int reach = 1);
// How many pixels of the window's client area have exactly this colour.
int CountWindowPixels(HWND hwnd, COLORREF colour);
// Saves the window as it is on screen (whole: with its frame) as ScreensDir()\name.bmp;
// returns the file's path, empty on failure.
std::wstring SaveWindowBmp(HWND hwnd, std::wstring const &name, bool whole = true);
