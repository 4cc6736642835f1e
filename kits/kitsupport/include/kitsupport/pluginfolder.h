// Loading a kit's driver plug-ins: every "*.dll" of a folder of the run tree.
#pragma once
#include <tavik/jarray.h>
#include <tavik/jstring.h>

// Loads each library once; the ones that fail to load are returned for the caller to report.
JArray<JString> LoadPluginFolder(wchar_t const *folder);
