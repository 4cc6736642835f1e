// A stand-in for the component builder in the tests of the tube database's
// TubeForge command: started as the suite starts it (its path, then the
// project folder in double quotes), it copies the component file named by
// TOLVARAN_STANDIN_MODEL over the project's "config\system\project.cmp" (when
// the variable is set) and ends with the exit code in TOLVARAN_STANDIN_EXIT
// (0 when unset), as the real program ends with 1 after it stored the model.
#include <windows.h>
#include <cwchar>
#include <string>

namespace {

// The second argument of the command line: the project folder.
std::wstring ProjectArgument() {
  wchar_t const *p = GetCommandLineW();
  auto skip = [&p]() {
    while (*p == L' ') ++p;
    std::wstring arg;
    bool quoted = *p == L'"';
    if (quoted) ++p;
    while (*p && (quoted ? *p != L'"' : *p != L' ')) arg += *p++;
    if (quoted && *p) ++p;
    return arg;
  };
  skip();
  return skip();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, char *, int) {
  wchar_t model[MAX_PATH] = {}, code[32] = {};
  if (GetEnvironmentVariableW(L"TOLVARAN_STANDIN_MODEL", model, MAX_PATH) > 0) {
    std::wstring target = ProjectArgument() + L"\\config\\system\\project.cmp";
    if (!CopyFileW(model, target.c_str(), FALSE)) return 3;
  }
  if (GetEnvironmentVariableW(L"TOLVARAN_STANDIN_EXIT", code, 32) == 0) return 0;
  return static_cast<int>(std::wcstol(code, nullptr, 10));
}
