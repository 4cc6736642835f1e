// Test helper: makes a JArray whose element constructor throws, the way named
// by the first argument ("default", "copy" or "add"). The fatal exit's text
// reaches the box hook, which writes "title|text" (UTF-16) into the file named
// by TAVIK_FATAL_FILE and ends the process with 3, before any box could show.
#include <tavik/jexception.h>
#include <testsupport/fatalrecord.h>
#include <shellapi.h>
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

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetMessageBoxHook(&RecordFatalTitleAndText, nullptr);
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
