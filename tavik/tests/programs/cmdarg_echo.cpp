// Test helper: writes the arguments that GetCommandArgs finds, one "name|value"
// line each (UTF-16), into the file named by TAVIK_ECHO_FILE.
#include <tavik/jcmdarg.h>
#include <string>

// main, not WinMain: the test support library brings a main of its own otherwise.
int main() {
  wchar_t out[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TAVIK_ECHO_FILE", out, MAX_PATH);
  if (!n || n >= MAX_PATH) return 2;
  JArray<JCmdArg> args = GetCommandArgs();
  std::wstring text;
  for (int i = 0; i < args.getCount(); ++i)
    text += std::wstring(args[i].name) + L"|" + std::wstring(args[i].value) + L"\n";
  HANDLE h = CreateFileW(out, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(h);
  return 0;
}
