// Ground for the window tests of the tube database: a project "P1" (a copy of
// the demo project) open in a folder of the test, the program's options as a
// fresh project has them (or as the test writes them before the window),
// the user's recent-project list put back afterwards, the tests' entry type
// registered, and the main window over it all.
#pragma once
#include "../../legend/tests/testfill.h"
#include <dbms/dbase.h>
#include <dbms/dbmsoptions.h>
#include <dbms/formatlist.h>
#include <dbms/queryhistory.h>
#include <basislib/project.h>
#include <basislib/tubesheetmap.h>
#include <gtest/gtest.h>
#include <tavik/jmenu.h>
#include <tavik/jmessagewin.h>
#include <tavik/jprogressbar.h>
#include <tavik/jtablewin.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <testsupport/recentprojects.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>
#include <vector>

namespace dbasefixture {

inline bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string MenuText(HMENU menu, int command) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, static_cast<UINT>(command), text, 256, MF_BYCOMMAND);
  return Narrow(text);
}

inline bool Grayed(HMENU menu, int command) {
  return (GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

inline bool Checked(HMENU menu, int command) {
  return (GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The items of a submenu of the bar, by its title: "text=id" each, greyed ones with "(grey)".
inline std::vector<std::string> SubmenuItems(HMENU bar, wchar_t const *title) {
  std::vector<std::string> items;
  int pos = 0;
  HMENU holder = FindSubMenu(bar, title, &pos);
  HMENU sub = holder ? GetSubMenu(holder, pos) : nullptr;
  if (!sub) return items;
  for (int i = 0; i < GetMenuItemCount(sub); ++i) {
    int id = static_cast<int>(GetMenuItemID(sub, i));
    std::string item = Narrow(::GetMenuStringW(sub, static_cast<unsigned>(i), MF_BYPOSITION)) + "=" + std::to_string(id);
    if (GetMenuState(sub, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) item += "(grey)";
    items.push_back(item);
  }
  return items;
}

class DbmsGround : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1");
  RecentProjects recent;
  BoxRecorder boxes;
  RegisteredTestFill registered;
  std::wstring startDir;
  DBase *db = nullptr;

  void SetUp() override {
    wchar_t here[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, here);
    startDir = here;
    app();
    RegisterToolkitClasses();
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    recent.set({});
    // The demo's own options list its database and map: the tests start
    // from a project without options (those that need some write them).
    DeleteFileW((p1 + L"\\config\\dbms\\dbms.opt").c_str());
    ASSERT_TRUE(Proj.loadProject(JString(p1.c_str())));
    ResetOptions();
  }

  void TearDown() override {
    closeWindow();
    Proj.closeLockFile();
    SetCurrentDirectoryW(startDir.c_str());
  }

  // The options in memory as the program starts: read from the project's file.
  static void ResetOptions() {
    DbmsOpt = DBMSOptions();
    FmtLst = FormatList();
    QueryHist = QueryHistoryList();
  }

  // Stores the options for the window to read (the project's "config\dbms\dbms.opt").
  void writeOptions(DBMSOptions const &o) { ASSERT_TRUE(const_cast<DBMSOptions &>(o).store()); }

  void makeWindow() {
    JArgList list;
    list.add(WA_X, 0);
    list.add(WA_Y, 0);
    list.add(WA_WIDTH, 960);
    list.add(WA_HEIGHT, 720);
    list.add(WA_BUTTON_BAR, true);
    list.add(WA_MESSAGE_BOX, true);
    db = MakeDBase(L"Tolvaran DBMS", &list);
    app().setMainWindow(db);
    db->show(true);
    PumpPending();
  }

  void closeWindow() {
    if (!db) return;
    app().setMainWindow(nullptr);
    delete db;
    db = nullptr;
    PumpPending();
  }

  static TestApplication &app() {
    static TestApplication application("DBMS");
    return application;
  }

  std::string status() { return Narrow(db->getMessageWin()->field(0)->getText()); }
  std::string field(int i) { return Narrow(db->getMessageWin()->field(i)->getText()); }
  std::string project() { return Narrow(p1); }
  std::wstring file(std::wstring const &relative) { return p1 + L"\\" + relative; }
  std::string caption() {
    wchar_t text[512] = {};
    GetWindowTextW(db->getWindow(), text, 512);
    return Narrow(text);
  }

  // A legend entry of the tests' type added as the fill dialogs add them.
  TestFill *addEntry(std::vector<int> const &tubes, wchar_t const *description = L"") {
    TestFill *f = MakeTestFill(tubes, L'A', description);
    db->addLegendEntry(f, true);
    return f;
  }
};

} // namespace dbasefixture
