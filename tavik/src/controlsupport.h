// Small pieces shared by the toolkit's wrappers of system controls.
#pragma once
#include <tavik/jwindow.h>

// Width and height of "A" in the font, measured on the screen.
SIZE ExtentOfA(HFONT font);

// A child control of the wrapper's native window at (0, 0) with the wrapper's client size.
HWND MakeChildControl(JWindow *wrapper, DWORD exStyle, wchar_t const *className, DWORD style, HFONT font);
