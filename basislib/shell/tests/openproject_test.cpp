// Starting programs of the suite against a stub program in an installation
// folder whose path holds blanks: the exact command line, the window size the
// child is asked for, the working folder, and the exit codes under each flag.
#include <basislib/openproject.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/scopedvalue.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Builds a temporary installation and project whose paths hold blanks and starts a stub program
// from there. TOLVARAN_DIR points OpenProject() at the installation, and OPENPROJECT_STUB_REPORT
// names the file in which the stub notes, as key=value lines, how it was started. The tests
// compare that report and the returned value with what the flags call for; OPENPROJECT_STUB_EXIT
// sets the exit code the stub ends with.
class OpenProjectStub : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring install, projectDir, report;
  ScopedEnv *dirEnv = nullptr, *reportEnv = nullptr;

  void SetUp() override {
    install = tmp.file(L"Tol Dir");
    projectDir = tmp.file(L"My Projects\\P1");
    // CreateDirectoryW makes one level at a time, so each parent comes before its child.
    CreateDirectoryW(install.c_str(), nullptr);
    CreateDirectoryW((install + L"\\bin").c_str(), nullptr);
    CreateDirectoryW(tmp.file(L"My Projects").c_str(), nullptr);
    CreateDirectoryW(projectDir.c_str(), nullptr);
    CopyFileW((TestBinDir() + L"\\openproject_stub.exe").c_str(), (install + L"\\bin\\stub.exe").c_str(), FALSE);
    report = tmp.file(L"report.txt");
    dirEnv = new ScopedEnv(L"TOLVARAN_DIR", install);
    reportEnv = new ScopedEnv(L"OPENPROJECT_STUB_REPORT", report);
  }
  void TearDown() override {
    // Released in the reverse order of their creation, while the temporary folder still exists.
    delete reportEnv;
    delete dirEnv;
  }
  JString project() const { return JString((projectDir + L"\\project.evn").c_str()); }
  // The stub's report once it can be read (at most 20 s; a loaded machine
  // may show the file a moment before another process can open it).
  std::map<std::string, std::string> stubReport() {
    std::map<std::string, std::string> values;
    for (int i = 0; i < 400 && values.empty(); ++i) {
      if (i > 0) Sleep(50);
      std::ifstream in(Narrow(report).c_str());
      std::string line;
      while (std::getline(in, line)) {
        // Drops a UTF-8 byte order mark, three bytes starting with 0xEF, which would otherwise
        // become part of the first key.
        if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF) line.erase(0, 3);
        size_t eq = line.find('=');
        // Splits at the first equals sign, so any later ones stay in the value; lines without one
        // are skipped.
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
      }
    }
    return values;
  }
};

} // namespace

TEST_F(OpenProjectStub, CommandLineQuotesTheProgramAndTheProject) {
  JString line = OpenProjectCommandLine(L"dbms", JString(L"C:\\P1\\project.evn"), JString());
  // The blank after the project's closing quote stays even though there are no further arguments.
  std::wstring expected = L"\"" + install + L"\\bin\\dbms.exe\" \"C:\\P1\\project.evn\" ";
  EXPECT_EQ(std::wstring(static_cast<wchar_t const *>(line)), expected);
}

TEST_F(OpenProjectStub, WaitingReturnsTheExitCodeAndStartsInTheProjectsParent) {
  // Set before the start, because the child takes its environment from this process.
  ScopedEnv code(L"OPENPROJECT_STUB_EXIT", L"7");
  EXPECT_EQ(OpenProject(L"stub", project(), JString(L"/E"), OPEN_WAIT | OPEN_NORMAL_SIZE), 7u);
  auto values = stubReport();
  EXPECT_EQ(values["line"], Narrow(L"\"" + install + L"\\bin\\stub.exe\" \"" + projectDir + L"\\project.evn\" /E"));
  EXPECT_EQ(values["show"], std::to_string(SW_SHOWNORMAL));
  EXPECT_EQ(values["dir"], Narrow(projectDir));
  EXPECT_EQ(values["logfile"], "");
}

TEST_F(OpenProjectStub, ExitCodesUnderEachFlag) {
  struct Case {
    int flags;
    // The stub ends with 3 in each case, but only OPEN_WAIT passes that on; without it the result
    // is 0.
    unsigned long result;
    int show;
  } cases[] = {{0, 0, SW_SHOWMAXIMIZED}, {OPEN_WAIT, 3, SW_SHOWMAXIMIZED}, {OPEN_NORMAL_SIZE, 0, SW_SHOWNORMAL}};
  ScopedEnv code(L"OPENPROJECT_STUB_EXIT", L"3");
  for (auto const &c : cases) {
    // The last report is removed so that stubReport() waits for the one of this start.
    DeleteFileW(report.c_str());
    EXPECT_EQ(OpenProject(L"stub", project(), c.flags), c.result) << c.flags;
    EXPECT_EQ(stubReport()["show"], std::to_string(c.show)) << c.flags;
  }
}

TEST_F(OpenProjectStub, NothingStartsForAnEmptyPathOrAMissingProgram) {
  EXPECT_EQ(OpenProject(L"stub", JString(), OPEN_WAIT), 0u);
  EXPECT_EQ(OpenProject(L"absent", project(), OPEN_WAIT), 0u);
  // Gives a program started by mistake time to write its report before the file's absence is
  // checked.
  Sleep(200);
  EXPECT_EQ(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(OpenProjectStub, AHandOverThatCannotStartReportsAndKeepsTheProject) {
  // The test needs a project lock already held, as it checks that a failed hand-over does not give
  // it up.
  ASSERT_TRUE(Proj.hasLock);
  BoxRecorder boxes;
  EXPECT_EQ(OpenProject(L"absent", project(), OPEN_HAND_OVER), 0u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastText().find("Could not start"), std::string::npos);
  EXPECT_NE(boxes.lastText().find("absent.exe"), std::string::npos);
  EXPECT_TRUE(Proj.hasLock);
  EXPECT_NE(Proj.lockHandle, nullptr);
  // The log file variable must also still be set after the failed start.
  EXPECT_FALSE(EnvironmentValue(L"TOLVARAN_LOGFILE").empty());
}
