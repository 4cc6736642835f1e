// Test helper: makes a JArray whose element constructor throws, the way named
// by the first argument ("default", "copy" or "add"). The fatal exit's text
// reaches the box hook, which writes "title|text" (UTF-16) into the file named
// by TAVIK_FATAL_FILE and ends the process with 3, before any box could show.
#include <tavik/jexception.h>
#include <shellapi.h>
#include <cwchar>
#include <stdexcept>
#include <string>

namespace {

bool throwOnCopy;

struct Fragile {
  int value = 0;
  Fragile() { throw std::runtime_error("default"); }
  explicit Fragile(int v) : value(v) {}
  Fragile(Fragile const &other) : value(other.value) {
    if (throwOnCopy) throw std::runtime_error("copy");
  }
};

int RecordAndExit(HWND, wchar_t const *text, wchar_t const *title, unsigned, void *) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TAVIK_FATAL_FILE", path, MAX_PATH);
  if (n && n < MAX_PATH) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(h, title, static_cast<DWORD>(std::wcslen(title) * sizeof(wchar_t)), &written, nullptr);
      WriteFile(h, L"|", sizeof(wchar_t), &written, nullptr);
      WriteFile(h, text, static_cast<DWORD>(std::wcslen(text) * sizeof(wchar_t)), &written, nullptr);
      CloseHandle(h);
    }
  }
  ExitProcess(3);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetMessageBoxHook(&RecordAndExit, nullptr);
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::wstring how = argc > 1 ? argv[1] : L"";
  if (how == L"default") {
    JArray<Fragile> a(2);
  } else if (how == L"copy") {
    JArray<Fragile> a;
    a.add(Fragile(1));
    throwOnCopy = true;
    JArray<Fragile> b(a);
  } else if (how == L"add") {
    JArray<Fragile> a;
    throwOnCopy = true;
    a.add(Fragile(1));
  }
  return 0; // the array survived: the test sees exit code 0
}
