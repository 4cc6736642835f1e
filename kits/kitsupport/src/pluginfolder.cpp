#include <kitsupport/pluginfolder.h>
#include <tavik/jarray.h>
#include <tavik/jfolder.h>
#include <tavik/jlibrary.h>

JArray<JString> LoadPluginFolder(wchar_t const *folder) {
  JArray<JString> failed;
  JArray<JFileInfo> found;
  FindFiles(JString(folder), JString("*.dll"), found, FIND_REPLACE_MACROS | FIND_SORT);
  for (int i = 0; i < found.getCount(); ++i) {
    JLibrary library; // stays loaded: its types live as long as the process
    if (!library.loadLibrary(found[i].path)) failed.add(found[i].path);
  }
  return failed;
}
