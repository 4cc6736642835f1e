#include <testsupport/paths.h>
#include <atomic>
#include <cstdlib>

std::wstring BuildDir() {
  wchar_t value[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TOLVARAN_BUILD", value, MAX_PATH);
  if (n && n < MAX_PATH) {
    std::wstring unixPath(value);
    if (!unixPath.empty() && unixPath[0] == L'/') {
      for (wchar_t &c : unixPath)
        if (c == L'/') c = L'\\';
      return L"Z:" + unixPath;
    }
    return unixPath;
  }
  // Else the test program's folder is <build>\tests.
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring dir(self);
  dir = dir.substr(0, dir.find_last_of(L'\\'));
  return dir.substr(0, dir.find_last_of(L'\\'));
}

std::wstring TreeDir() { return BuildDir() + L"\\tree"; }
std::wstring TestBinDir() { return BuildDir() + L"\\tests"; }

std::wstring DemoProjectDir() { return BuildDir() + L"\\demo"; }

std::wstring ScreensDir() {
  std::wstring dir = BuildDir() + L"\\screens";
  CreateDirectoryW(dir.c_str(), nullptr);
  return dir;
}

TempDir::TempDir() {
  static std::atomic<int> serial{0};
  std::wstring base = TestBinDir() + L"\\tmp";
  CreateDirectoryW(base.c_str(), nullptr);
  for (;;) {
    root = base + L"\\t" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(serial++);
    if (CreateDirectoryW(root.c_str(), nullptr)) break;
  }
}

TempDir::~TempDir() { RemoveTree(root); }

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
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &data));
    FindClose(h);
  }
  RemoveDirectoryW(path.c_str());
}

bool CopyTree(std::wstring const &from, std::wstring const &to) {
  if (!CreateDirectoryW(to.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW((from + L"\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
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
