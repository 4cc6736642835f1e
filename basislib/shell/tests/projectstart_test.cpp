// What the library's start-up makes of a program's command line: which project
// it opens, the file it is given instead, edit mode, and the no-project state
// with its warning. Each case runs the probe program with the command line
// under test and reads back its report; the boxes it shows while its libraries
// load are answered from here. These tests change the user's recent-project
// list in the registry (restored at the end), so they never run beside
// another test that does.
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <tavik/jmacro.h>
#include <tavik/jregistry.h>
#include <tavik/jsystem.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <testsupport/recentprojects.h>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

typedef std::map<std::string, std::string> Report;

Report ReadReport(std::wstring const &path) {
  Report report;
  std::ifstream in(Narrow(path));
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return report;
}

std::wstring ProbePath() { return TestBinDir() + L"\\project_probe.exe"; }

class ProjectStartTest : public testing::Test {
protected:
  TempDir tmp;
  RecentProjects recent;
  std::wstring p1, p2;

  void SetUp() override {
    p1 = tmp.file(L"P1");
    p2 = tmp.file(L"P2");
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p2));
    recent.set({});
  }

  // Runs the probe with these arguments and gives its report and its boxes.
  Report run(std::wstring const &arguments, std::vector<AnsweredBox> *boxes = nullptr) {
    std::wstring report = tmp.file(L"report.txt");
    DeleteFileW(report.c_str());
    std::vector<AnsweredBox> seen;
    ProgramResult r = RunProgramAnsweringBoxes(Quoted(ProbePath()) + L" " + arguments, seen,
                                               {{L"PROJECT_PROBE_REPORT", report}});
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(0u, r.exitCode);
    if (boxes) *boxes = seen;
    else
      for (auto const &b : seen) ADD_FAILURE() << "box " << Narrow(b.title) << ": " << Narrow(b.text);
    return ReadReport(report);
  }

  std::string installTemp() { return Narrow(ReplaceMacros(L"[TOLVARAN_DIR]\\temp")); }
};

std::string const WARNING =
    "WARNING: No Project Opened\n\n    Please open a valid project\n    or create a new one in QuelAdmin.";

TEST_F(ProjectStartTest, ArgumentsThatNameAProjectOpenIt) {
  struct Case {
    std::wstring argument;
  } cases[] = {
      {Quoted(p1)},
      {Quoted(p1 + L"\\project.evn")},
      {Quoted(p1 + L"\\config\\system\\project.cmp")},
      {Quoted(p1) + L" /E"},
      {Quoted(p1) + L" other arguments"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.argument));
    Report r = run(c.argument);
    EXPECT_EQ(Narrow(p1 + L"\\project.evn"), r["projFile"]);
    EXPECT_EQ(Narrow(p1), r["currentDir"]);
    EXPECT_EQ("0", r["noProject"]);
    EXPECT_EQ("0", r["notProject"]);
    EXPECT_EQ("1", r["hasLock"]);
    EXPECT_EQ("DEMO-SG", r["model"]);
    EXPECT_EQ(c.argument.find(L"/E") != std::wstring::npos ? "1" : "0", r["editMode"]);
    // The lock went with the program.
    EXPECT_FALSE(FileExists(JString((p1 + L"\\temp\\project_probe_lock.tmp").c_str())));
  }
}

TEST_F(ProjectStartTest, ArgumentsThatNameAFileOpenNoProject) {
  std::wstring lone = tmp.file(L"lone");
  CreateDirectoryW(lone.c_str(), nullptr);
  std::wstring const cases[] = {
      lone + L"\\config\\system\\project.cmp", // a component without a project beside it
      tmp.file(L"model.cmp"),
      tmp.file(L"00001_PRI.rep"),
  };
  for (std::wstring const &path : cases) {
    SCOPED_TRACE(Narrow(path));
    Report r = run(Quoted(path));
    EXPECT_EQ("1", r["notProject"]);
    EXPECT_EQ("0", r["noProject"]);
    EXPECT_EQ(Narrow(path), r["argFile"]);
    EXPECT_EQ("0", r["lockHandle"]);
    EXPECT_EQ("", r["model"]);
    EXPECT_EQ(Narrow(GetCurrentDir()), r["currentDir"]); // left where it was started
  }
}

TEST_F(ProjectStartTest, WithoutAPathTheMostRecentProjectOpens) {
  recent.set({p2, p1});
  struct Case {
    std::wstring arguments;
    std::string editMode;
  } cases[] = {{L"", "0"}, {L"/E " + Quoted(p1), "1"}, {L"/X:1", "0"}};
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.arguments));
    Report r = run(c.arguments);
    EXPECT_EQ(Narrow(p2 + L"\\project.evn"), r["projFile"]);
    EXPECT_EQ(Narrow(p2), r["currentDir"]);
    EXPECT_EQ("0", r["noProject"]);
    EXPECT_EQ(c.editMode, r["editMode"]);
  }
}

TEST_F(ProjectStartTest, NoProjectAtAllWarnsAndWorksInTheInstallationsTempFolder) {
  std::vector<AnsweredBox> boxes;
  Report r = run(L"", &boxes);
  EXPECT_EQ("1", r["noProject"]);
  EXPECT_EQ("1", r["notProject"]);
  EXPECT_EQ(installTemp(), r["currentDir"]);
  EXPECT_EQ(installTemp() + "\\project.evn", r["projFile"]);
  EXPECT_EQ("", r["failedPath"]);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(WARNING, Narrow(boxes[0].text));
}

TEST_F(ProjectStartTest, AProjectThatCannotOpenIsReportedThenTheWarningFollows) {
  std::wstring gone = tmp.file(L"gone");
  struct Case {
    std::wstring arguments;
    std::vector<std::wstring> recentList;
  } cases[] = {{Quoted(gone), {}}, {L"", {gone}}};
  for (Case const &c : cases) {
    SCOPED_TRACE(Narrow(c.arguments));
    recent.set(c.recentList);
    std::vector<AnsweredBox> boxes;
    Report r = run(c.arguments, &boxes);
    EXPECT_EQ("1", r["noProject"]);
    EXPECT_EQ(Narrow(gone), r["failedPath"]);
    EXPECT_EQ(installTemp(), r["currentDir"]);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("Project \"" + Narrow(gone) + "\\project.evn\" does not exist.", Narrow(boxes[0].text));
    EXPECT_NE(std::wstring::npos, boxes[0].title.find(L"(02-1100)"));
    EXPECT_EQ(WARNING, Narrow(boxes[1].text));
  }
}

TEST_F(ProjectStartTest, TheInstallationsTempFolderNeverBecomesAProjectOfItsOwn) {
  // Opening "[TOLVARAN_DIR]\temp" as the no-project folder writes nothing there.
  std::vector<AnsweredBox> boxes;
  run(L"", &boxes);
  EXPECT_FALSE(FileExists(ReplaceMacros(L"[TOLVARAN_DIR]\\temp\\project.evn")));
  EXPECT_FALSE(FileExists(ReplaceMacros(L"[TOLVARAN_DIR]\\temp\\temp")));
}

} // namespace
