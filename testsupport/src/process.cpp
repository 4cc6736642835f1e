#include <testsupport/process.h>
#include <algorithm>
#include <cwctype>
#include <map>

namespace {

struct NoCase {
  bool operator()(std::wstring const &a, std::wstring const &b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
      return std::towupper(x) < std::towupper(y);
    });
  }
};

// The current environment with the changes applied, as a sorted block.
std::vector<wchar_t> EnvironmentBlock(EnvChanges const &changes) {
  std::map<std::wstring, std::wstring, NoCase> vars;
  std::vector<std::wstring> hidden; // "=C:" style entries keep their place in front
  wchar_t *block = GetEnvironmentStringsW();
  for (wchar_t const *p = block; *p; p += wcslen(p) + 1) {
    std::wstring entry(p);
    size_t eq = entry.find(L'=', 1);
    if (entry[0] == L'=' || eq == std::wstring::npos)
      hidden.push_back(entry);
    else
      vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  FreeEnvironmentStringsW(block);
  for (auto const &c : changes) {
    if (c.second.empty())
      vars.erase(c.first);
    else
      vars[c.first] = c.second;
  }
  std::vector<wchar_t> out;
  auto add = [&out](std::wstring const &s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  };
  for (auto const &h : hidden) add(h);
  for (auto const &v : vars) add(v.first + L"=" + v.second);
  out.push_back(0);
  return out;
}

} // namespace

ProgramResult RunProgram(std::wstring const &commandLine, EnvChanges const &env, bool inheritHandles,
                         DWORD timeoutMs) {
  ProgramResult result;
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  std::vector<wchar_t> block = EnvironmentBlock(env);
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, inheritHandles, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), nullptr, &si, &pi))
    return result;
  result.started = true;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    result.ended = true;
    GetExitCodeProcess(pi.hProcess, &result.exitCode);
  } else {
    TerminateProcess(pi.hProcess, 255);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return result;
}

std::wstring Quoted(std::wstring const &path) { return L"\"" + path + L"\""; }
