// Ground for the window tests of the administration program: an installation
// folder of the test's own ("[TOLVARAN_DIR]") holding user and system files,
// a temporary folder of its own for the logs, the user's recent-project list
// put back afterwards, a project "P1" (a copy of the demo project) open in a
// folder of the test, and the main window over it. Logs that an operation
// opens when it ends are recorded instead of being shown in Notepad.
#pragma once
#include <queladmin/queladmin.h>
#include <basislib/project.h>
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jsystem.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/recentprojects.h>
#include <testsupport/scopedvalue.h>
#include <testsupport/windowtest.h>
#include <memory>
#include <string>
#include <vector>

namespace adminfixture {

inline void Write(std::wstring const &path, std::string const &text) {
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()))) << Narrow(path);
}

inline std::string Read(std::wstring const &path) {
  std::vector<uint8_t> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

inline bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline bool IsFolder(std::wstring const &path) {
  DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The lock file this test program takes in a project folder.
inline std::wstring LockOf(std::wstring const &project) {
  return project + L"\\temp\\" + std::wstring(static_cast<wchar_t const *>(GetFileNamePart(GetModulePath()))) +
         L"_lock.tmp";
}

// The folders and settings of a test: the installation, the temporary folder,
// the recent-project list, and the project P1, a copy of the demo project.
class AdminGround : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring install = tmp.file(L"install");
  std::wstring temp = tmp.file(L"temp");
  std::wstring p1 = tmp.file(L"P1");
  ScopedEnv tempEnv{L"TEMP", temp};
  ScopedEnv tmpEnv{L"TMP", temp};
  RecentProjects recent;
  BoxRecorder boxes;
  std::wstring startDir;

  void SetUp() override {
    startDir = static_cast<wchar_t const *>(GetCurrentDir());
    for (wchar_t const *f : {L"", L"\\temp", L"\\bin"}) CreateDirectoryW((install + f).c_str(), nullptr);
    CreateDirectoryW(temp.c_str(), nullptr);
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    recent.set({});
  }
  void TearDown() override {
    Proj.closeLockFile();
    SetCurrentDirectoryW(startDir.c_str());
  }
};

// The main window over P1, with the installation as "[TOLVARAN_DIR]".
class AdminTest : public AdminGround {
protected:
  ScopedEnv installEnv{L"TOLVARAN_DIR", install};
  QuelAdmin *admin = nullptr;
  std::vector<std::string> shownLogs;

  void SetUp() override {
    AdminGround::SetUp();
    RegisterToolkitClasses();
    ASSERT_TRUE(Proj.loadProject(JString(p1.c_str())));
    makeWindow();
  }

  void TearDown() override {
    closeWindow();
    AdminGround::TearDown();
  }

  void makeWindow() {
    admin = MakeQuelAdmin();
    admin->logViewer = [this](JString const &path) { shownLogs.push_back(Narrow(path)); };
    app().setMainWindow(admin);
    admin->show(true);
    PumpPending();
  }

  void closeWindow() {
    if (!admin) return;
    app().setMainWindow(nullptr);
    delete admin;
    admin = nullptr;
    PumpPending();
  }

  static TestApplication &app() {
    static TestApplication application("QuelAdmin");
    return application;
  }

  std::string status() { return Narrow(admin->getMessageWin()->field(0)->getText()); }
  std::string logOf(QuelAdminLog which) { return Read(std::wstring(QuelAdminLogPath(which))); }
  std::string projectDir() { return Narrow(Proj.getProjDir()); }
};

} // namespace adminfixture
