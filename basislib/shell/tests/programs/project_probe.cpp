// Reports what the library's start-up made of this program's command line, for
// the tests of the project's start-up; its command line is the case under test,
// so everything else comes through the environment:
//   PROJECT_PROBE_REPORT        file that gets "name=value" lines of the project's state
//                               (and the number of TOLVARAN_MESSAGE)
//   PROJECT_PROBE_HOLD          keep running until this file exists (at most a minute)
//   PROJECT_PROBE_CHILD         a command line started with inherited handles before holding;
//                               PROJECT_PROBE_CHILD_REPORT and PROJECT_PROBE_CHILD_HOLD are its
//                               report and hold files
// "<report>.done" is written when the program ends.
#include <basislib/project.h>
#include <basislib/tolvaranmessage.h>
#include <component/steamgen.h>
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>
#include <cstdio>
#include <string>

namespace {

std::wstring Variable(wchar_t const *name) {
  wchar_t value[2048];
  DWORD n = GetEnvironmentVariableW(name, value, 2048);
  return n && n < 2048 ? std::wstring(value, n) : std::wstring();
}

std::string Narrow(wchar_t const *text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text & 0xFF);
  return out;
}

void Line(FILE *f, char const *name, JString const &value) {
  std::fprintf(f, "%s=%s\n", name, Narrow(value).c_str());
}

void Line(FILE *f, char const *name, bool value) { std::fprintf(f, "%s=%d\n", name, value ? 1 : 0); }

// Written beside and renamed into place, so that a test that sees the report sees all of it.
void WriteReport(std::wstring const &path) {
  std::wstring part = path + L".part";
  FILE *f = _wfopen(part.c_str(), L"w");
  if (!f) return;
  Line(f, "projFile", Proj.projFile);
  Line(f, "argFile", Proj.argFile);
  Line(f, "failedPath", Proj.failedPath);
  Line(f, "notProject", Proj.notProject);
  Line(f, "editMode", Proj.editMode);
  Line(f, "noProject", Proj.noProject);
  Line(f, "hasLock", Proj.hasLock);
  Line(f, "lockHandle", Proj.lockHandle != nullptr);
  Line(f, "currentDir", GetCurrentDir());
  Line(f, "model", SG.model_name);
  Line(f, "outage", Proj.outage);
  std::fprintf(f, "message=%u\n", TOLVARAN_MESSAGE);
  std::fclose(f);
  MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void StartChild(std::wstring const &commandLine) {
  std::wstring ownHold = Variable(L"PROJECT_PROBE_HOLD");
  std::wstring ownReport = Variable(L"PROJECT_PROBE_REPORT");
  SetEnvironmentVariableW(L"PROJECT_PROBE_CHILD", nullptr);
  SetEnvironmentVariableW(L"PROJECT_PROBE_HOLD", Variable(L"PROJECT_PROBE_CHILD_HOLD").c_str());
  SetEnvironmentVariableW(L"PROJECT_PROBE_REPORT", Variable(L"PROJECT_PROBE_CHILD_REPORT").c_str());
  std::wstring line = commandLine;
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  SetEnvironmentVariableW(L"PROJECT_PROBE_HOLD", ownHold.c_str());
  SetEnvironmentVariableW(L"PROJECT_PROBE_REPORT", ownReport.c_str());
}

void Hold(std::wstring const &path) {
  for (int waited = 0; waited < 60000 && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50)
    Sleep(50);
}

} // namespace

int main() {
  std::wstring report = Variable(L"PROJECT_PROBE_REPORT");
  std::wstring child = Variable(L"PROJECT_PROBE_CHILD");
  if (!child.empty()) StartChild(child);
  if (!report.empty()) WriteReport(report);
  std::wstring hold = Variable(L"PROJECT_PROBE_HOLD");
  if (!hold.empty()) Hold(hold);
  if (!report.empty()) {
    FILE *done = _wfopen((report + L".done").c_str(), L"w");
    if (done) std::fclose(done);
  }
  return 0;
}
