// Where the build, the run tree and the tests' scratch space are, as Windows paths.
#pragma once
#include <tavik/jstring.h>
#include <string>
#include <vector>

// The build folder as Windows programs see it: TOLVARAN_BUILD_WIN (drive T:, see
// scripts/wine-env), else TOLVARAN_BUILD on Z:, else from the test program's own place.
std::wstring BuildDir();
std::wstring TreeDir();        // <build>\tree, the run tree
std::wstring TestBinDir();     // <build>\tests, the test programs and their helpers
std::wstring ScreensDir();     // <build>\screens, where tests save what they show
// <build>\demo, the demo project the build writes. Tests only read it: a test
// that writes works on a copy (CopyTree into a TempDir). Programs that load
// basislib start on a copy of it already (the library makes it the current folder).
std::wstring DemoProjectDir();
// A file that opens for writing and on which every write fails as on a full
// disk: Linux's /dev/full, seen through Wine's Z: drive.
std::wstring FullDiskFile();
// A file that takes every byte written to it and keeps none (Linux's /dev/null).
std::wstring NullDiskFile();
// The names in a folder (files and folders, without "." and ".."), sorted.
std::vector<std::wstring> FolderNames(std::wstring const &folder);

// A fresh empty folder under <build>\tests\tmp, removed with everything in it at the end.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(TempDir const &) = delete;
  TempDir &operator=(TempDir const &) = delete;
  std::wstring const &path() const { return root; }
  std::wstring file(std::wstring const &name) const { return root + L"\\" + name; }
  JString jfile(std::wstring const &name) const { return JString(file(name).c_str()); }

private:
  std::wstring root;
};

void RemoveTree(std::wstring const &path);
// Copies the folder's files and folders into `to` (made when missing); false on any failure.
bool CopyTree(std::wstring const &from, std::wstring const &to);
