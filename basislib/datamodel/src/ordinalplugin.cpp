/*
 * Lists the DLL files that match a folder, and resolves a DLL's exports by ordinal into an array
 * the caller supplies.
 */
#include <basislib/ordinalplugin.h>
#include <tavik/jfolder.h>
#include <tavik/jlibrary.h>

JArray<JString> ListPluginLibraries(wchar_t const *folder) {
  JArray<JFileInfo> found;
  FindFiles(folder, L"*.dll", found, FIND_REPLACE_MACROS);
  JArray<JString> paths;
  for (int i = 0; i < found.getCount(); ++i)
    if (!found[i].isDirectory()) paths.add(found[i].path);
  return paths;
}

bool LoadOrdinalEntries(JString const &path, int count, FARPROC *entries) {
  JString ext = GetExtPart(path);
  if (ext.length() && ext[0] == L'.') ext = ext(1, ext.length());
  if (ext != L"DLL" && ext != L"dll") return false;
  JLibrary library;
  if (!library.loadLibrary(path)) return false;
  for (int i = 0; i < count; ++i) {
    // Ordinals count from 1, so entries[0] takes ordinal 1. A missing one ends the loop, with the
    // entries before it already written.
    entries[i] = library.getProcAddress(i + 1);
    if (!entries[i]) return false;
  }
  return true;
}
