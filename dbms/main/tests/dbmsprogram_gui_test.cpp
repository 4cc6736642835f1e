// dbms.exe itself: started by the analysis program's DBMS command on a copy of
// the demo project, it connects the project's database and opens its map;
// installed in an installation folder of the test's own (its bin folder holds
// the program, the toolkit and a stand-in for tubeforge that ends with 1),
// a map changed by the reloaded component and saved at the closing question
// ends the program with exit code 1, seen by the process that started it.
#include "dbasefixture.h"
#include <testsupport/process.h>
#include <testsupport/programwindows.h>

using namespace dbasefixture;

namespace {

FILETIME WriteTime(std::wstring const &path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

class Program : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring p1 = tmp.file(L"P1");
  std::wstring install = tmp.file(L"install");
  std::wstring temp = tmp.file(L"temp");
  RecentProjects recent;

  void SetUp() override {
    ASSERT_TRUE(CopyTree(DemoProjectDir(), p1));
    for (wchar_t const *f : {L"", L"\\bin", L"\\temp"}) CreateDirectoryW((install + f).c_str(), nullptr);
    CreateDirectoryW(temp.c_str(), nullptr);
    recent.set({});
  }
  // The project lists its map among its recent maps, so that dbms opens it.
  void listMap() {
    ASSERT_TRUE(Exists(p1 + L"\\maps\\demo.map"));
    DBMSOptions o;
    ASSERT_TRUE(o.load(JString((p1 + L"\\config\\dbms\\dbms.opt").c_str()), false));
    ASSERT_GT(o.recentMaps.getCount(), 0);
    EXPECT_EQ("maps\\demo.map", Narrow(o.recentMaps[0]));
  }
};

} // namespace

TEST_F(Program, TheAnalysisProgramsCommandOpensDbmsOnItsProject) {
  listMap();
  StartedProgram analysis(Quoted(TreeDir() + L"\\bin\\tolvaran.exe") + L" " + Quoted(p1),
                          {{L"TEMP", temp}, {L"TMP", temp}});
  ASSERT_TRUE(analysis.started());
  HWND main = AwaitWindowOf(analysis.id(), L"  Project=");
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_COMMAND, 24, 0); // Tools | DBMS ...
  DWORD dbmsId = 0;
  HANDLE dbms = AwaitChildOf(analysis.id(), L"dbms.exe", &dbmsId, 30000);
  ASSERT_NE(nullptr, dbms);
  HWND window = AwaitWindowOf(dbmsId, L"DBMS - " + p1);
  ASSERT_NE(nullptr, window);
  // The window shows once its start-up (the database connected, the map
  // opened) is done; the picture is taken after it has painted.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  DWORD_PTR none = 0;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &none);
  EXPECT_EQ(L"DBMS - " + p1, programwindows::Caption(window));
  SaveWindowBmp(window, L"dbms_program");
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(dbms, 30000));
  DWORD code = 99;
  GetExitCodeProcess(dbms, &code);
  CloseHandle(dbms);
  EXPECT_EQ(0u, code);
  EXPECT_TRUE(Exists(p1 + L"\\dbms\\project.mdb"));
  EXPECT_FALSE(Exists(p1 + L"\\temp\\dbms_lock.tmp"));
  main = AwaitWindowOf(analysis.id(), L"  Project=");
  ASSERT_NE(nullptr, main);
  PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_TRUE(analysis.wait(60000).ended);
}

TEST_F(Program, YesToTheSaveQuestionStoresTheMapAndEndsWithOne) {
  listMap();
  for (wchar_t const *f : {L"dbms.exe", L"tavik.dll"})
    ASSERT_TRUE(CopyFileW((TreeDir() + L"\\bin\\" + f).c_str(), (install + L"\\bin\\" + f).c_str(), FALSE));
  ASSERT_TRUE(CopyFileW((TestBinDir() + L"\\tubeforge_standin.exe").c_str(),
                        (install + L"\\bin\\tubeforge.exe").c_str(), FALSE));
  std::wstring map = p1 + L"\\maps\\demo.map";
  FILETIME before = WriteTime(map);
  StartedProgram dbms(Quoted(install + L"\\bin\\dbms.exe") + L" " + Quoted(p1),
                      {{L"TEMP", temp}, {L"TMP", temp}, {L"TOLVARAN_STANDIN_EXIT", L"1"}});
  ASSERT_TRUE(dbms.started());
  HWND window = AwaitWindowOf(dbms.id(), L"DBMS - " + p1);
  ASSERT_NE(nullptr, window);
  // Tools | TubeForge: the stand-in ends with 1, the component is read again
  // and the legend repainted on it, which changes the map.
  DWORD_PTR result = 0;
  ASSERT_TRUE(SendMessageTimeoutW(window, WM_COMMAND, DB_TUBEFORGE, 0, SMTO_NORMAL, 60000, &result));
  PostMessageW(window, WM_CLOSE, 0, 0);
  HWND question = AwaitWindowOf(dbms.id(), L"DBMS", L"#32770");
  ASSERT_NE(nullptr, question);
  SendMessageW(GetDlgItem(question, IDYES), BM_CLICK, 0, 0);
  ProgramResult ended = dbms.wait(60000);
  EXPECT_TRUE(ended.ended);
  EXPECT_EQ(1u, ended.exitCode);
  FILETIME after = WriteTime(map);
  EXPECT_NE(0, CompareFileTime(&before, &after));
}
