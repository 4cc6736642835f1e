// The automatic-analysis library of a standard screen: loaded from lib\auto
// by its plain file name, its panel beside the report editor, kept loaded
// while a panel made from it lives and after the layout is gone; a name that
// is not a plain file name of that folder is refused with a line in the
// message area, a library without "MakeAutoPanel" with an error box.
#include "standardfixture.h"
#include <standard/autolibrary.h>
#include <basislib/autoanalysispanel.h>
#include <basislib/reporteditor.h>

static TestApplication app("Standard Auto Library Test");

namespace {

// An installation folder whose lib\auto holds the tests' two libraries.
class AutoFolder {
public:
  TempDir tmp;
  AutoFolder() : env(L"TOLVARAN_DIR", tmp.path()) {
    CreateDirectoryW(tmp.file(L"lib").c_str(), nullptr);
    CreateDirectoryW(tmp.file(L"lib\\auto").c_str(), nullptr);
    for (wchar_t const *lib : {L"stdtest_auto.dll", L"stdtest_noentry.dll"})
      CopyFileW((TestBinDir() + L"\\autolib\\" + lib).c_str(), tmp.file(std::wstring(L"lib\\auto\\") + lib).c_str(),
                FALSE);
    CreateDirectoryW(tmp.file(L"lib\\auto\\folder.dll").c_str(), nullptr);
  }

private:
  ScopedEnv env;
};

} // namespace

TEST(AutoLibraryNames, OnlyPlainFileNamesAreLibraryNames) {
  struct Case {
    wchar_t const *name;
    bool plain;
  } const cases[] = {{L"autojudge.dll", true}, {L"my auto.dll", true},   {L"", false},
                     {L"..\\x.dll", false},    {L"sub/x.dll", false},    {L"C:x.dll", false},
                     {L"..", false},           {L".", false},            {L"x.dll:stream", false},
                     {L"\\\\host\\share\\x.dll", false}};
  for (Case const &c : cases) EXPECT_EQ(c.plain, autolib::IsPlainFileName(JString(c.name))) << Narrow(c.name);
}

class AutoLibraryWindow : public StandardWindow {
protected:
  AutoFolder folder;
  void makeAutoScreen(wchar_t const *library) {
    makeLayout(L"Auto");
    layout->s.comp[COMP_REPORT] = true;
    layout->s.comp[COMP_AUTO] = true;
    layout->s.autoLibrary = library;
  }
};

TEST_F(AutoLibraryWindow, ThePanelStandsRightOfTheReportEditorAndScreensTheData) {
  BoxRecorder boxes;
  makeAutoScreen(L"stdtest_auto.dll");
  show();
  AutoAnalysisPanel *panel = layout->getAutoPanel();
  ASSERT_NE(nullptr, panel);
  ReportEditor *editor = layout->getReportEditor();
  EXPECT_EQ(editor, panel->getEditor());
  EXPECT_GE(panel->X(), editor->X() + editor->Width() - 2);
  layout->screenData(); // the panel's own screening
  EXPECT_EQ(0u, boxes.count());
  EXPECT_TRUE(layout->getAutoLibrary().isLoaded());
  showDemoTube();
  SaveWindowBmp(main->getWindow(), L"standard_auto_panel");
}

TEST_F(AutoLibraryWindow, TheLibraryStaysLoadedOverRebuildsAndAfterTheLayout) {
  makeAutoScreen(L"stdtest_auto.dll");
  show();
  for (int i = 0; i < 3; ++i) {
    layout->remakeLayout(main->mainForm());
    ASSERT_NE(nullptr, layout->getAutoPanel()) << "build " << i;
  }
  Lay.setCurrentLayout(nullptr);
  layout = nullptr;
  EXPECT_NE(nullptr, GetModuleHandleW(L"stdtest_auto.dll"));
  // A new screen of the library after the old panels are gone still works.
  makeAutoScreen(L"stdtest_auto.dll");
  show();
  EXPECT_NE(nullptr, layout->getAutoPanel());
}

TEST_F(AutoLibraryWindow, NamesOutsideLibAutoAreRefusedWithOneLine) {
  BoxRecorder boxes;
  for (wchar_t const *name : {L"..\\..\\evil.dll", L"C:\\windows\\system32\\evil.dll", L"missing.dll", L"folder.dll"}) {
    MessageAreaLines lines;
    makeAutoScreen(name);
    show();
    EXPECT_EQ(nullptr, layout->getAutoPanel()) << Narrow(name);
    EXPECT_NE(nullptr, layout->getReportEditor());
    ASSERT_EQ(1u, lines.lines.size()) << Narrow(name);
    EXPECT_NE(std::wstring::npos, lines.lines[0].second.find(name)) << Narrow(lines.lines[0].second);
    Lay.setCurrentLayout(nullptr);
    layout = nullptr;
  }
  EXPECT_EQ(0u, boxes.count());
}

TEST_F(AutoLibraryWindow, NoLibraryNamedMeansNoPanelAndNoMessage) {
  MessageAreaLines lines;
  makeAutoScreen(L"");
  show();
  EXPECT_EQ(nullptr, layout->getAutoPanel());
  EXPECT_TRUE(lines.lines.empty());
}

TEST_F(AutoLibraryWindow, ALibraryWithoutTheEntryPointShowsAnErrorBox) {
  BoxRecorder boxes;
  makeAutoScreen(L"stdtest_noentry.dll");
  show();
  EXPECT_EQ(nullptr, layout->getAutoPanel());
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Entry point 'MakeAutoPanel' not found.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1197)"));
}

// The installation's own automatic-analysis library.
TEST_F(StandardWindow, TheRunTreesAutojudgeMakesItsPanel) {
  BoxRecorder boxes;
  makeLayout(L"Screening");
  layout->s.comp[COMP_REPORT] = true;
  layout->s.comp[COMP_AUTO] = true;
  layout->s.autoLibrary = L"autojudge.dll";
  show();
  EXPECT_NE(nullptr, layout->getAutoPanel());
  EXPECT_EQ(0u, boxes.count());
  showDemoTube();
  expectTracesDrawn();
  SaveWindowBmp(main->getWindow(), L"standard_autojudge_panel");
}
