// The lock file between processes: of two instances of one program on one
// project exactly one holds it, it goes when its holder ends, and a child the
// holder starts does not keep it alive.
#include <gtest/gtest.h>
#include <tavik/jfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <fstream>
#include <functional>
#include <string>

namespace {

bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Waits (bounded) until the condition holds.
bool WaitFor(std::function<bool()> const &done, unsigned boundMs = 30000) {
  for (unsigned waited = 0; waited < boundMs; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

std::string ReportLine(std::wstring const &report, std::string const &name) {
  std::ifstream in(Narrow(report));
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + "=") == 0) return line.substr(name.size() + 1);
  return "?";
}

class ProjectLockTest : public testing::Test {
protected:
  TempDir tmp;
  std::wstring project, lockFile, probe;

  void SetUp() override {
    project = tmp.file(L"P1");
    ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
    lockFile = project + L"\\temp\\project_probe_lock.tmp";
    probe = Quoted(TestBinDir() + L"\\project_probe.exe") + L" " + Quoted(project);
  }
  void TearDown() override { WaitFor([&] { return !Exists(lockFile); }); }
};

TEST_F(ProjectLockTest, OneOfTwoInstancesHoldsTheLockUntilItEnds) {
  std::wstring reportA = tmp.file(L"a.txt"), reportB = tmp.file(L"b.txt"), release = tmp.file(L"release");
  StartedProgram first(probe, {{L"PROJECT_PROBE_REPORT", reportA}, {L"PROJECT_PROBE_HOLD", release}});
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(WaitFor([&] { return ReportLine(reportA, "hasLock") != "?"; }));
  EXPECT_EQ("1", ReportLine(reportA, "hasLock"));
  EXPECT_TRUE(Exists(lockFile));

  ProgramResult second = RunProgram(probe, {{L"PROJECT_PROBE_REPORT", reportB}});
  EXPECT_TRUE(second.ended);
  EXPECT_EQ("0", ReportLine(reportB, "hasLock"));
  EXPECT_EQ("0", ReportLine(reportB, "noProject")); // it works on the project all the same
  EXPECT_TRUE(Exists(lockFile));                    // the second one took nothing away

  WriteFileBytes(release, {});
  EXPECT_TRUE(first.wait().ended);
  EXPECT_TRUE(WaitFor([&] { return !Exists(lockFile); }));
}

TEST_F(ProjectLockTest, AChildOfTheHolderDoesNotKeepTheLock) {
  std::wstring report = tmp.file(L"a.txt"), release = tmp.file(L"release");
  std::wstring childReport = tmp.file(L"child.txt"), childRelease = tmp.file(L"child-release");
  StartedProgram holder(probe, {{L"PROJECT_PROBE_REPORT", report},
                                {L"PROJECT_PROBE_HOLD", release},
                                {L"PROJECT_PROBE_CHILD", probe},
                                {L"PROJECT_PROBE_CHILD_REPORT", childReport},
                                {L"PROJECT_PROBE_CHILD_HOLD", childRelease}});
  ASSERT_TRUE(holder.started());
  ASSERT_TRUE(WaitFor(
      [&] { return ReportLine(report, "hasLock") != "?" && ReportLine(childReport, "hasLock") != "?"; }));
  EXPECT_EQ("1", ReportLine(report, "hasLock"));
  EXPECT_EQ("0", ReportLine(childReport, "hasLock"));

  WriteFileBytes(release, {});
  EXPECT_TRUE(holder.wait().ended);
  // The child, started with inherited handles, still runs; the lock is gone all the same.
  EXPECT_FALSE(Exists(childReport + L".done"));
  EXPECT_TRUE(WaitFor([&] { return !Exists(lockFile); }));
  EXPECT_FALSE(Exists(childReport + L".done"));

  WriteFileBytes(childRelease, {});
  EXPECT_TRUE(WaitFor([&] { return Exists(childReport + L".done"); }));
  Sleep(200); // let it end before its folder goes
}

} // namespace
