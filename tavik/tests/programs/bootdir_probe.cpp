// Loads the toolkit library from the path given and reports the folders its
// start-up set: "bootdir_probe <library> <report>". It links nothing of the
// toolkit itself, so the library given is the only one that sets them.
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <string>

namespace {

std::string Narrow(std::wstring const &text) {
  std::string out;
  for (wchar_t c : text) out += static_cast<char>(c & 0xFF);
  return out;
}

std::string Variable(wchar_t const *name) {
  wchar_t value[1024];
  DWORD n = GetEnvironmentVariableW(name, value, 1024);
  if (n == 0 || n >= 1024) return "(unset)";
  return Narrow(std::wstring(value, n));
}

} // namespace

int main() {
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 3) return 2;
  // The test that starts this program has the variables of its own toolkit.
  SetEnvironmentVariableW(L"BOOT_DIR", nullptr);
  SetEnvironmentVariableW(L"TOLVARAN_DIR", nullptr);
  HMODULE library = LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  FILE *report = _wfopen(argv[2], L"w");
  if (!report) return 3;
  std::fprintf(report, "loaded=%d\n", library != nullptr);
  std::fprintf(report, "BOOT_DIR=%s\n", Variable(L"BOOT_DIR").c_str());
  std::fprintf(report, "TOLVARAN_DIR=%s\n", Variable(L"TOLVARAN_DIR").c_str());
  std::fclose(report);
  if (library) FreeLibrary(library);
  return 0;
}
