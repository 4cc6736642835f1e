// The project chooser on a real window: the folder list from the drive root
// down with the subfolders below, a folder without a project refused in open
// mode, a project accepted by its typed name, and Cancel giving nothing.
#include <basislib/projectchooser.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>

// Drives the modal chooser from inside its own message loop. A test first queues its steps in
// TickSteps, then calls a ProjDlg request, which returns once a step has ended the dialog. The
// steps find the window by class and title, type into its controls and send it commands; a step
// that returns false is tried again later. The fixture's Plant folder offers one project, P1, and
// one plain folder, Empty.
static TestApplication app("Chooser Test");

namespace {

HWND Chooser(wchar_t const *title) { return FindWindowW(L"Tolvaran Project Chooser", title); }

HWND Child(HWND chooser, int id) { return GetDlgItem(chooser, id); }

class ChooserGui : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring plant;
  void SetUp() override {
    RegisterToolkitClasses();
    plant = tmp.file(L"Plant");
    CreateDirectoryW(plant.c_str(), nullptr);
    CreateDirectoryW((plant + L"\\P1").c_str(), nullptr);
    CreateDirectoryW((plant + L"\\Empty").c_str(), nullptr);
    // An empty project.evn is enough to make P1 a project here. The handle is closed at once
    // because share mode 0 would keep others from opening the file.
    CloseHandle(CreateFileW((plant + L"\\P1\\project.evn").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
};

} // namespace

TEST_F(ChooserGui, RefusesAFolderWithoutAProjectThenAcceptsOne) {
  BoxRecorder boxes;
  int rows = 0, levels = 0;
  TickSteps steps({[&] {
                     HWND h = Chooser(L"Open Project");
                     if (!h || !IsWindowVisible(h)) return false;
                     rows = static_cast<int>(SendMessageW(Child(h, 101), LB_GETCOUNT, 0, 0));
                     // One row per backslash plus one for the drive: C:\T\Plant has two
                     // backslashes, so three levels.
                     for (wchar_t c : plant) levels += c == L'\\';
                     SaveWindowBmp(h, L"projectchooser");
                     SetWindowTextW(Child(h, 103), L"Empty");
                     SendMessageW(h, WM_COMMAND, IDOK, 0);
                     return true;
                   },
                   [&] {
                     HWND h = Chooser(L"Open Project");
                     // The refusal left the chooser open with its box recorded, so the second name
                     // goes into the same window.
                     EXPECT_EQ(boxes.count(), 1u);
                     SetWindowTextW(Child(h, 103), L"P1");
                     SendMessageW(h, WM_COMMAND, IDOK, 0);
                     return true;
                   }});
  ProjDlg request;
  request.setInitialDir(plant.c_str());
  JString chosen = request.getOpenProjectName(nullptr, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastText().find("Not a project directory."), std::string::npos);
  EXPECT_EQ(Narrow(chosen), Narrow(plant + L"\\P1"));
  EXPECT_EQ(rows, levels + 1 + 2); // the levels down to Plant, then P1 and Empty
  // Accepting P1 leaves the request on its parent folder.
  EXPECT_EQ(Narrow(JString(request.initialDir)), Narrow(plant));
}

TEST_F(ChooserGui, CancelGivesNothingAndSaveModeRefusesACopyOntoAFolder) {
  BoxRecorder boxes;
  TickSteps steps({[&] {
    HWND h = Chooser(L"Copy Project To");
    if (!h || !IsWindowVisible(h)) return false;
    SetWindowTextW(Child(h, 103), L"Empty");
    SendMessageW(h, WM_COMMAND, IDOK, 0);
    // The refused copy does not close the chooser; without Cancel the request below would not
    // return.
    SendMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  ProjDlg request;
  request.setInitialDir(plant.c_str());
  JString chosen = request.getSaveProjectName(nullptr, CHOOSE_COPY);
  EXPECT_TRUE(chosen.isNull());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.lastText().find("Cannot copy project to an existing directory."), std::string::npos);
}
