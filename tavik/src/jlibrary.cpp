/*
 * Holds one dynamically loaded library at a time and finds its functions by name or by ordinal.
 * The path may contain bracketed environment variables, which are expanded before loading. Without
 * a loaded library, lookups return null.
 */
#include <tavik/jlibrary.h>
#include <tavik/jexception.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>

bool JLibrary::loadLibrary(JString const &libraryPath) {
  // The previous library is released first, even if the new load then fails, so function pointers
  // obtained from it must no longer be used.
  freeLibrary();
  try {
    path = ReplaceMacros(libraryPath);
  } catch (TavikException &) {
    path = libraryPath; // a path naming an unset variable cannot be loaded
    return false;
  }
  JSysErrorMode quiet(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  module = LoadLibraryW(path);
  return module != nullptr;
}

bool JLibrary::loadLibraryF(char const *format, ...) {
  JString formatted;
  va_list args;
  va_start(args, format);
  formatted._vsprint(format, args);
  va_end(args);
  return loadLibrary(formatted);
}

FARPROC JLibrary::getProcAddress(char const *name) const {
  if (!module || !name) return nullptr;
  return GetProcAddress(module, name);
}

FARPROC JLibrary::getProcAddress(int ordinal) const {
  // Only the low 16 bits count: 65537 looks up ordinal 1, and 65536 is refused like 0.
  WORD number = static_cast<WORD>(ordinal & 0xFFFF);
  if (!module || number == 0) return nullptr; // there is no ordinal 0, and 0 would read as a null name
  return GetProcAddress(module, MAKEINTRESOURCEA(number));
}

void JLibrary::freeLibrary() {
  if (module) FreeLibrary(module);
  module = nullptr;
}
