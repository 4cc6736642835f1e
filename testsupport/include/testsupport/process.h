// Starting helper programs from tests and waiting for them.
#pragma once
#include <windows.h>
#include <functional>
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

// A program started and left running while the test goes on; one still
// running when the object goes is ended.
class StartedProgram {
public:
  StartedProgram(std::wstring const &commandLine, EnvChanges const &env = EnvChanges(),
                 bool inheritHandles = false);
  ~StartedProgram();
  StartedProgram(StartedProgram const &) = delete;
  StartedProgram &operator=(StartedProgram const &) = delete;

  bool started() const { return process.hProcess != nullptr; }
  DWORD id() const { return process.dwProcessId; }
  // Waits up to the bound (calling `poll` about every 50 ms meanwhile); a
  // program still running then is ended and counts as not ended.
  ProgramResult wait(DWORD timeoutMs = 60000, std::function<void(DWORD processId)> const &poll = nullptr);

private:
  PROCESS_INFORMATION process = {};
};

// A message box as another program showed it.
struct AnsweredBox {
  std::wstring title;
  std::wstring text;
};

// Runs the program as RunProgram does and answers each message box it shows
// meanwhile as its default button would, recording the boxes in order: for
// programs whose boxes come before they could answer them themselves (while
// their libraries load).
ProgramResult RunProgramAnsweringBoxes(std::wstring const &commandLine, std::vector<AnsweredBox> &boxes,
                                       EnvChanges const &env = EnvChanges(), DWORD timeoutMs = 60000);

// "path" in double quotes, for command lines.
std::wstring Quoted(std::wstring const &path);

// A process this one started, found by its program name ("notepad.exe") and
// opened for reading and ending; null when none comes within the bound.
HANDLE AwaitChild(wchar_t const *exeName, DWORD *pid, unsigned boundMs = 60000);
// The same for a process that another process (by its id) started.
HANDLE AwaitChildOf(DWORD parent, wchar_t const *exeName, DWORD *pid, unsigned boundMs = 60000);
// A visible top-level window of the process (of any process when 0) whose
// title begins so, of the class when one is given; waited for up to the bound.
HWND AwaitWindowOf(DWORD process, std::wstring const &titleStart, std::wstring const &className = std::wstring(),
                   unsigned boundMs = 30000);
// The title of a visible top-level window of the process (empty when it has none).
std::wstring VisibleTitleOf(DWORD pid);
