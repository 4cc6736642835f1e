// Test helper standing in for a program of the suite that OpenProject starts:
// writes what it was started with into the file named by OPENPROJECT_STUB_REPORT
// ("line=", "show=", "position=", "dir=", "logfile=" lines) and ends with the
// exit code in OPENPROJECT_STUB_EXIT. It uses nothing of the suite.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t report[1024] = {}, code[32] = {}, logfile[64] = {}, dir[1024] = {};
  GetEnvironmentVariableW(L"OPENPROJECT_STUB_REPORT", report, 1024);
  GetEnvironmentVariableW(L"OPENPROJECT_STUB_EXIT", code, 32);
  GetEnvironmentVariableW(L"TOLVARAN_LOGFILE", logfile, 64);
  GetCurrentDirectoryW(1024, dir);
  STARTUPINFOW start;
  GetStartupInfoW(&start);
  wchar_t part[1040];
  swprintf(part, 1040, L"%ls.part", report);
  FILE *f = _wfopen(part, L"w, ccs=UTF-8");
  if (f) {
    fwprintf(f, L"line=%ls\n", GetCommandLineW());
    fwprintf(f, L"show=%d\n", (start.dwFlags & STARTF_USESHOWWINDOW) ? start.wShowWindow : -1);
    fwprintf(f, L"position=%d\n", (start.dwFlags & STARTF_USEPOSITION) ? 1 : 0);
    fwprintf(f, L"dir=%ls\n", dir);
    fwprintf(f, L"logfile=%ls\n", logfile);
    fclose(f);
    MoveFileExW(part, report, MOVEFILE_REPLACE_EXISTING);
  }
  return static_cast<int>(std::wcstol(code, nullptr, 10));
}
