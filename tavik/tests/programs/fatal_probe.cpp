// Calls Fatal with a box hook that writes what it was shown into the file
// named by the first argument ("title|type|text"), then returns: Fatal must
// end the process by itself.
#include <tavik/jexception.h>
#include <shellapi.h>
#include <cstdio>

namespace {

wchar_t const *reportPath;

int Record(HWND, wchar_t const *text, wchar_t const *title, unsigned type, void *) {
  FILE *f = _wfopen(reportPath, L"w");
  if (f) {
    std::fprintf(f, "%ls|%u|%ls", title, type, text);
    std::fclose(f);
  }
  return IDOK;
}

} // namespace

int main() {
  int argc = 0;
  wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 2;
  reportPath = argv[1];
  SetMessageBoxHook(Record, nullptr);
  Fatal("probe.cpp", 12, "broken %d", 5);
  return 0; // not reached
}
