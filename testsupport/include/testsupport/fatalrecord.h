// Fatal exits seen from outside: a helper program installs one of the box
// hooks, which writes what the fatal box would have shown (UTF-16) into the
// file named by TAVIK_FATAL_FILE and ends the process with 3 before any box
// shows; the test runs the helper and reads that file back.
#pragma once
#include <windows.h>
#include <string>

// Box hooks for helper programs: the text alone, or "title|text".
int RecordFatalText(HWND, wchar_t const *text, wchar_t const *title, unsigned type, void *);
int RecordFatalTitleAndText(HWND, wchar_t const *text, wchar_t const *title, unsigned type, void *);

struct FatalRun {
  DWORD exitCode = 0;
  std::wstring record; // what the hook wrote; empty when it wrote nothing
};

// Runs the helper's command line with TAVIK_FATAL_FILE pointing into a fresh
// temporary folder and waits for it (a test failure when it does not end).
FatalRun RunFatalHelper(std::wstring const &commandLine);
