// The loading shared by the plug-in types bound by ordinal only (channel and
// curve types): the libraries of one folder, and their numbered entry points.
#pragma once
#include <basislib/basislib.h>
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
