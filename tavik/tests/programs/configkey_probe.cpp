// Writes the toolkit's CONFIG_SUBKEY into the file named first on its
// command line: "configkey_probe <report>".
#include <tavik/tavik.h>
#include <shellapi.h>
#include <cstdio>

int main() {
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 2;
  FILE *report = _wfopen(argv[1], L"w");
  if (!report) return 3;
  std::fprintf(report, "%ls", CONFIG_SUBKEY);
  std::fclose(report);
  return 0;
}
