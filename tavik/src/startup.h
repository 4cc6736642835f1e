// Links between the library's start-up files.
#pragma once
#include <tavik/japp.h>

// Takes the fault translator out before the library unloads.
void RemoveSEH();
// The native top-level window of a toolkit window, null while it has none.
HWND TopLevelHandleOf(JWindow *window);
// The application's main native window while it exists, else null.
HWND MainWindowHandleOf(JAppClass const *app);
