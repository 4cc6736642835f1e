// Small pieces shared by the toolkit's wrappers of system controls.
#pragma once
#include <tavik/jwindow.h>

// Width and height of "A" in the font, measured on the screen.
SIZE ExtentOfA(HFONT font);

// A child control of the wrapper's native window at (0, 0) with the wrapper's client size.
HWND MakeChildControl(JWindow *wrapper, DWORD exStyle, wchar_t const *className, DWORD style, HFONT font);

// Sizes the wrapper to show numLine lines of numChar characters of the font (room
// for the scroll bars the style asks for included), and the control to match.
// Nothing happens when neither count was given.
void FitControlToText(JWindow *wrapper, HWND control, HFONT font, DWORD style, int numLine, int numChar);
