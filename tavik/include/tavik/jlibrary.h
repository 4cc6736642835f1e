// JLibrary: a library loaded at run time and its entry points. The destructor
// does not unload it: code and objects a plug-in made stay usable for the rest
// of the process unless freeLibrary is called.
#pragma once
#include <tavik/jstring.h>

class TAVIK_API JLibrary {
public:
  JLibrary() : module(nullptr) {}

  // Frees a loaded library, replaces the path's macros, keeps the path and
  // loads it; false when it cannot be loaded (nothing is loaded then), a
  // path naming an unset variable included.
  bool loadLibrary(JString const &path);
  // The path formatted with the toolkit's printf, then loadLibrary.
  bool loadLibraryF(char const *format, ...);
  // Null when nothing is loaded or the library has no such entry point.
  FARPROC getProcAddress(char const *name) const;
  // By ordinal (its low 16 bits).
  FARPROC getProcAddress(int ordinal) const;
  void freeLibrary();

  bool isLoaded() const { return module != nullptr; }
  HMODULE getModule() const { return module; }
  JString const &getPath() const { return path; }

private:
  JString path;
  HMODULE module;
};
