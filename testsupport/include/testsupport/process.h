// Starting helper programs from tests and waiting for them.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

// Variables to set (or, with an empty value, to remove) in a child's environment.
typedef std::vector<std::pair<std::wstring, std::wstring>> EnvChanges;

struct ProgramResult {
  bool started = false;
  bool ended = false;   // within the time allowed; otherwise the program is ended
  DWORD exitCode = 0;
};

// Runs the command line (the program's path first, quoted when it has blanks)
// with the test's environment plus the changes, and waits for it.
ProgramResult RunProgram(std::wstring const &commandLine, EnvChanges const &env = EnvChanges(),
                         bool inheritHandles = false, DWORD timeoutMs = 60000);

// "path" in double quotes, for command lines.
std::wstring Quoted(std::wstring const &path);
