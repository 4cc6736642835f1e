// The acquisition broadcast message is registered while the library loads, under
// the name other applications use, so every process gets the same number: a
// second process that loads the library reports its own.
#include <basislib/tolvaranmessage.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <tavik/jsystem.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <fstream>
#include <string>

TEST(TolvaranMessage, RegisteredUnderItsNameWhileTheLibraryLoads) {
  EXPECT_GE(TOLVARAN_MESSAGE, 0xC000u);
  EXPECT_EQ(TOLVARAN_MESSAGE, RegisterWindowMessageW(L"TOLVARAN_MESSAGE"));
}

TEST(TolvaranMessage, AnotherProcessGetsTheSameNumber) {
  TempDir tmp;
  std::wstring report = tmp.file(L"probe.txt");
  std::wstring project(static_cast<wchar_t *>(GetCurrentDir()));
  ProgramResult run =
      RunProgram(Quoted(TestBinDir() + L"\\project_probe.exe") + L" " + Quoted(project), {{L"PROJECT_PROBE_REPORT", report}});
  ASSERT_TRUE(run.ended);
  std::ifstream in(Narrow(report));
  std::string line, number;
  while (std::getline(in, line))
    if (line.rfind("message=", 0) == 0) number = line.substr(8);
  EXPECT_EQ(number, std::to_string(TOLVARAN_MESSAGE));
}
