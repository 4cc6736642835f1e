// A test's own folder as the current directory while the object lives: the
// files a program keeps relative to its project folder land in it.
#pragma once
#include <testsupport/paths.h>
#include <windows.h>
#include <string>

class InTempFolder {
public:
  InTempFolder() {
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    previous = here;
    SetCurrentDirectoryW(folder.path().c_str());
  }
  ~InTempFolder() { SetCurrentDirectoryW(previous.c_str()); }
  InTempFolder(InTempFolder const &) = delete;
  InTempFolder &operator=(InTempFolder const &) = delete;
  std::wstring file(std::wstring const &name) const { return folder.file(name); }
  // The path of a file in the folder, its own folders made.
  std::wstring place(std::wstring const &name) const {
    for (size_t at = name.find(L'\\'); at != std::wstring::npos; at = name.find(L'\\', at + 1))
      CreateDirectoryW(folder.file(name.substr(0, at)).c_str(), nullptr);
    return folder.file(name);
  }
  std::wstring const &path() const { return folder.path(); }

private:
  TempDir folder;
  std::wstring previous;
};
