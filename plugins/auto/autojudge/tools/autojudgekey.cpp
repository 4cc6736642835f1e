// autojudgekey: the administrator's way to set the installation's master
// password of the automatic analysis, which every sort accepts in place of
// its own old password. The new password is read twice from the standard
// input (without echo on a console) and kept only as a salted digest in
// "[TOLVARAN_DIR]\user\autojudge.key"; "/clear" removes it.
//   exit code 0 done, 1 not the same twice or longer than 15 characters, 2 not stored
#include <autojudge/passworddigest.h>
#include <windows.h>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

int const MAX_LENGTH = 15;

std::wstring ReadLine(HANDLE in, bool console) {
  std::wstring line;
  if (console) {
    wchar_t buffer[256];
    DWORD n = 0;
    if (!ReadConsoleW(in, buffer, 255, &n, nullptr)) return line;
    line.assign(buffer, n);
  } else {
    char c;
    DWORD n = 0;
    while (ReadFile(in, &c, 1, &n, nullptr) && n == 1 && c != '\n') line += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  while (!line.empty() && (line.back() == L'\r' || line.back() == L'\n')) line.pop_back();
  return line;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
  if (argc > 1 && std::wcscmp(argv[1], L"/clear") == 0) return SetMasterPassword(JString()) ? 0 : 2;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  bool console = GetConsoleMode(in, &mode) != 0;
  if (console) SetConsoleMode(in, mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
  std::fputs("New master password: ", stderr);
  std::wstring first = ReadLine(in, console);
  std::fputs("\nAgain: ", stderr);
  std::wstring second = ReadLine(in, console);
  std::fputs("\n", stderr);
  if (console) SetConsoleMode(in, mode);
  if (first != second || first.empty() || first.size() > static_cast<size_t>(MAX_LENGTH)) {
    std::fputs("Not set: the two entries differ, are empty or longer than 15 characters.\n", stderr);
    return 1;
  }
  if (!SetMasterPassword(JString(first.c_str()))) {
    std::fputs("Not set: the key file could not be written.\n", stderr);
    return 2;
  }
  std::fputs("Master password set.\n", stderr);
  return 0;
}
