/*
 * Carries the text of a fatal error from a helper process back to the test. The helper's box
 * functions write it to the file named in TAVIK_FATAL_FILE and end the process; RunFatalHelper
 * sets that variable, runs the helper and reads the file. Both sides treat it as bare wchar_t
 * data, with no byte order mark or terminator.
 */
#include <testsupport/fatalrecord.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <gtest/gtest.h>
#include <cwchar>

namespace {

void RecordAndExit(std::wstring const &record) {
  wchar_t path[MAX_PATH];
  DWORD n = GetEnvironmentVariableW(L"TAVIK_FATAL_FILE", path, MAX_PATH);
  // The result is 0 for an unset variable and the needed size for a value that is too long; in
  // both cases the process still exits with 3, without a record.
  if (n && n < MAX_PATH) {
    HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(h, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
      CloseHandle(h);
    }
  }
  ExitProcess(3);
}

} // namespace

int RecordFatalText(HWND, wchar_t const *text, wchar_t const *, unsigned, void *) {
  RecordAndExit(text);
  return 0;
}

int RecordFatalTitleAndText(HWND, wchar_t const *text, wchar_t const *title, unsigned, void *) {
  RecordAndExit(std::wstring(title) + L"|" + text);
  return 0;
}

FatalRun RunFatalHelper(std::wstring const &commandLine) {
  TempDir tmp;
  std::wstring out = tmp.file(L"fatal.txt");
  ProgramResult r = RunProgram(commandLine, {{L"TAVIK_FATAL_FILE", out}});
  EXPECT_TRUE(r.started && r.ended) << "helper did not run to its end: " << Narrow(commandLine);
  FatalRun run;
  run.exitCode = r.exitCode;
  // Read before tmp goes out of scope and takes the folder with it.
  std::vector<uint8_t> bytes = ReadFileBytes(out);
  run.record.assign(reinterpret_cast<wchar_t const *>(bytes.data()), bytes.size() / sizeof(wchar_t));
  return run;
}
