/*
 * Locates the build's folders and handles the files tests put there. The other folders hang off
 * BuildDir, which takes its answer from the environment or, failing that, from the running
 * program's own place. A TempDir makes a fresh folder under the tests folder and removes it with
 * its contents when it goes out of scope.
 */
#include <testsupport/paths.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace {
std::wstring Environment(wchar_t const *name) {
  wchar_t value[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  // A value that does not fit reports its needed size, so it is treated like an unset one.
  return n && n < MAX_PATH ? std::wstring(value) : std::wstring();
}
} // namespace

std::wstring BuildDir() {
  // The build as the Windows programs see it (scripts/wine-env): a drive of
  // its own, so that its paths stay short wherever the clone lies.
  std::wstring windows = Environment(L"TOLVARAN_BUILD_WIN");
  if (!windows.empty()) return windows;
  std::wstring unixPath = Environment(L"TOLVARAN_BUILD");
  if (!unixPath.empty()) {
    if (unixPath[0] == L'/') {
      for (wchar_t &c : unixPath)
        if (c == L'/') c = L'\\';
      // Wine shows the Unix root as drive Z:, so /home/b becomes Z:\home\b.
      return L"Z:" + unixPath;
    }
    return unixPath;
  }
  // Else the test program's folder is <build>\tests.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir(self);
  // The first cut removes the program's name and the second its folder: C:\b\tests\a.exe gives
  // C:\b\tests, then C:\b.
  dir = dir.substr(0, dir.find_last_of(L'\\'));
  return dir.substr(0, dir.find_last_of(L'\\'));
}

std::wstring TreeDir() { return BuildDir() + L"\\tree"; }
std::wstring TestBinDir() { return BuildDir() + L"\\tests"; }

std::wstring DemoProjectDir() { return BuildDir() + L"\\demo"; }
// Writes to the Unix device /dev/full fail for want of space, which gives tests a full disk.
std::wstring FullDiskFile() { return L"Z:\\dev\\full"; }
std::wstring NullDiskFile() { return L"Z:\\dev\\null"; }

std::vector<std::wstring> FolderNames(std::wstring const &folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name(data.cFileName);
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(h, &data));
  FindClose(h);
  // The order of a search depends on the file system; sorting makes the lists comparable. A
  // missing folder gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

std::wstring ScreensDir() {
  std::wstring dir = BuildDir() + L"\\screens";
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

TempDir::TempDir() {
  // The process id separates programs running at once, and the atomic serial separates folders
  // within one process, across threads too.
  static std::atomic<int> serial{0};
  std::wstring base = TestBinDir() + L"\\tmp";
  CreateDirectoryW(base.c_str(), nullptr);
  for (;;) {
    root = base + L"\\t" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(serial++);
    // Creation fails for a name already taken, so a folder left by an earlier process with the
    // same id is passed over.
    if (CreateDirectoryW(root.c_str(), nullptr)) break;
  }
}

TempDir::~TempDir() { RemoveTree(root); }

// Works depth first, because RemoveDirectoryW takes only empty folders.
void RemoveTree(std::wstring const &path) {
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name(data.cFileName);
      if (name == L"." || name == L"..") continue;
      std::wstring full = path + L"\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(full);
      else {
        // DeleteFileW refuses read-only files, so the attribute is cleared first.
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &data));
    // The search handle must be closed before the folder itself can go.
    FindClose(h);
  }
  RemoveDirectoryW(path.c_str());
}

bool CopyTree(std::wstring const &from, std::wstring const &to) {
  // An existing target is accepted and merged into, with files of the same name overwritten; its
  // parent must exist.
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((from + L"\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  // One failure does not stop the copy: the rest is still tried, and the result is false at the
  // end.
  bool ok = true;
  do {
    std::wstring name(data.cFileName);
    if (name == L"." || name == L"..") continue;
    std::wstring source = from + L"\\" + name, target = to + L"\\" + name;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      ok = CopyTree(source, target) && ok;
    else
      ok = CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return ok;
}
