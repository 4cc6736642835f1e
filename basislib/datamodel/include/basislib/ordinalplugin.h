// The loading shared by the plug-in types bound by ordinal only (channel and
// curve types): the libraries of one folder, and their numbered entry points.
#pragma once
#include <basislib/basislib.h>
#include <tavik/jexception.h>
#include <tavik/jstring.h>

// The paths of the "*.dll" entries of the folder (its macros replaced), in the
// order the file system lists them; none for a folder that does not exist.
// An unset macro variable throws.
BASISLIB_API JArray<JString> ListPluginLibraries(wchar_t const *folder);

// Loads the library and fetches its entry points 1 to count into entries, in
// that order. False when the extension is not exactly "DLL" or "dll", the
// library cannot be loaded or an entry point is missing (a library that was
// loaded stays loaded).
BASISLIB_API bool LoadOrdinalEntries(JString const &path, int count, FARPROC *entries);

// Empties the registry and fills it with a T loaded (T::load) from each library
// of the folder, then sorts it. A failure (an unset variable in the folder's
// name) is shown with the code and sentence given; the registry keeps what
// was loaded until then.
template <class T>
void LoadPluginTypes(JArray<T> &registry, wchar_t const *folder, typename JArray<T>::CompareFn compare,
                     ERRCODE code, char const *failure) {
  registry.clear();
  try {
    JArray<JString> paths = ListPluginLibraries(folder);
    for (int i = 0; i < paths.getCount(); ++i) {
      T type;
      if (type.load(paths[i])) registry.add(type);
    }
    registry.sort(compare);
  } catch (TavikException &e) {
    e.popupMessage(code, failure);
  }
}
