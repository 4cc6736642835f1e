// What a program learns about its own process and the machine: its path, the
// current folder, full paths, the shell's special folders, the Windows version,
// a file's version numbers, its visible top-level windows, and message names
// for traces.
#pragma once
#include <tavik/jexception.h>

class JWindow;

TAVIK_API JString GetModulePath();
TAVIK_API JString GetCurrentDir();
// Replaces the path's macros first. A failure gives false, or, when it must
// succeed, a TavikException of kind 1; the current folder is then unchanged.
TAVIK_API bool SetCurrentDir(JString path, bool mustSucceed = false);
TAVIK_API JString GetFullPath(JString path);
// A shell special folder by its CSIDL number; empty when the shell has none.
TAVIK_API JString GetSystemPath(JWindow *window, int folder);
TAVIK_API JString GetDesktopPath(JWindow *window);
// The major version of the running Windows; the program ends when it cannot be read.
TAVIK_API int GetOSVersion();
// "%d,%d,%d,%d" of the fixed version block; false when the file has no version resource.
TAVIK_API bool GetFileVersion(JString path, JString &fileVersion, JString &productVersion);
// Visible top-level windows of the process that owns the application's main window.
TAVIK_API int GetTopLevelCount();
// Visible top-level windows of one process.
TAVIK_API int CountVisibleTopLevels(DWORD processId);
// The shell's folder browser; the choice is not kept.
TAVIK_API void GetOpenDir(JWindow *window);
// A message named for traces, in one buffer that the next call overwrites.
TAVIK_API char const *WinMsgString(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
