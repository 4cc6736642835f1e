// demoproject "<folder>\config\system\project.cmp": writes the demo project into
// a folder that holds no project yet. The argument names the component file the
// program writes, so the library's start-up opens no project and shows no box.
#include "demoproject.h"
#include <basislib/project.h>
#include <tavik/jexception.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Entry {
  int rank;
  char const *name;
  DemoPartWriter write;
};

std::vector<Entry> &Parts() {
  static std::vector<Entry> parts;
  return parts;
}

// No box may wait for an answer while the build runs: its text goes to the
// build's output and the program fails.
int BoxToOutput(HWND, wchar_t const *text, wchar_t const *title, unsigned, void *) {
  std::fprintf(stderr, "demoproject: %ls: %ls\n", title, text);
  std::fflush(stderr);
  ExitProcess(3);
}

} // namespace

DemoPart::DemoPart(int rank, char const *name, DemoPartWriter write) { Parts().push_back({rank, name, write}); }

void DemoFail(char const *what) {
  std::fprintf(stderr, "demoproject: %s\n", what);
  std::fflush(stderr);
  ExitProcess(2);
}

void DemoMakeDir(wchar_t const *relative) {
  std::wstring path(relative);
  for (size_t at = path.find(L'\\'); ; at = path.find(L'\\', at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    if (at == std::wstring::npos) break;
  }
  DWORD attributes = GetFileAttributesW(relative);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    DemoFail("cannot make a folder of the project");
}

int main() {
  SetMessageBoxHook(&BoxToOutput, nullptr);
  JString const ending(L"\\config\\system\\project.cmp");
  if (!Proj.notProject || Proj.noProject || !Proj.argFile.endsWith(ending, false)) {
    std::fprintf(stderr, "usage: demoproject \"<new folder>\\config\\system\\project.cmp\"\n");
    return 1;
  }
  JString folder = Proj.argFile(0, Proj.argFile.length() - ending.length());
  if (!CreateDirectoryW(folder, nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) DemoFail("cannot make the folder");
  try {
    Proj.setProjDir(folder);
  } catch (TavikException &) {
    DemoFail("cannot enter the folder");
  }
  std::vector<Entry> parts = Parts();
  std::stable_sort(parts.begin(), parts.end(), [](Entry const &a, Entry const &b) { return a.rank < b.rank; });
  for (Entry const &part : parts) {
    std::printf("demoproject: %s\n", part.name);
    part.write();
  }
  return 0;
}
