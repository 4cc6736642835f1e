// The chooser's folder list rows and composed paths, without a window.
#include <basislib/projectchooser.h>
#include <gtest/gtest.h>

namespace {
// Checks the chooser's rows, paths and titles on literal strings. FolderListRows turns a folder
// and its subfolders into rows and also gives the number of levels, which FolderRowPath needs to
// tell a level row from a subfolder row. Narrow keeps the low byte of each character, which is
// enough for these ASCII strings.
std::string Narrow(JString const &s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out += static_cast<char>(s[i]);
  return out;
}
} // namespace

TEST(ProjectChooser, RowsAreTheLevelsThenTheSubfolders) {
  JArray<JString> subs;
  subs.add(JString(L"X"));
  subs.add(JString(L"Y"));
  int levels = 0;
  JArray<JString> rows = FolderListRows(JString(L"C:\\A\\B"), subs, levels);
  ASSERT_EQ(levels, 3);
  ASSERT_EQ(rows.getCount(), 5);
  struct Case {
    int row;
    char const *text, *path;
  } cases[] = {{0, "C:", "C:\\"},       {1, "A", "C:\\A"},          {2, "B", "C:\\A\\B"},
               {3, "X", "C:\\A\\B\\X"}, {4, "Y", "C:\\A\\B\\Y"}};
  // With three levels, row 1 joins the rows from the drive down to itself, while row 3 is appended
  // to the whole folder.
  for (auto const &c : cases) {
    EXPECT_EQ(Narrow(rows[c.row]), c.text);
    EXPECT_EQ(Narrow(FolderRowPath(rows, levels, c.row)), c.path);
  }
}

TEST(ProjectChooser, TheDriveRootHasOneLevel) {
  JArray<JString> subs;
  subs.add(JString(L"Data"));
  int levels = 0;
  JArray<JString> rows = FolderListRows(JString(L"D:"), subs, levels);
  EXPECT_EQ(levels, 1);
  // The drive row gets a trailing backslash, since "D:" alone means the current directory on that
  // drive.
  EXPECT_EQ(Narrow(FolderRowPath(rows, levels, 0)), "D:\\");
  EXPECT_EQ(Narrow(FolderRowPath(rows, levels, 1)), "D:\\Data");
}

TEST(ProjectChooser, ComposedPathAndTitles) {
  EXPECT_EQ(Narrow(ComposeProjectPath(JString(L"C:\\A"), JString(L"  P1 "))), "C:\\A\\P1");
  // A blank name trims to nothing and yields the folder itself, without a trailing backslash.
  EXPECT_EQ(Narrow(ComposeProjectPath(JString(L"C:\\A"), JString(L"   "))), "C:\\A");
  struct Case {
    int flags;
    char const *title;
  } cases[] = {{0, "Open Project"},
               {CHOOSE_SAVE | CHOOSE_NEW, "New Project"},
               {CHOOSE_SAVE | CHOOSE_COPY, "Copy Project To"},
               {CHOOSE_SAVE, "Replicate Project As"}};
  for (auto const &c : cases) EXPECT_EQ(Narrow(ProjectChooserTitle(c.flags)), c.title);
}

TEST(ProjectChooser, RequestTakesPathsApart) {
  ProjDlg request;
  EXPECT_EQ(request.projName[0], 0);
  request.setInitialPath(L"C:\\Plant\\P7");
  EXPECT_STREQ(request.initialDir, L"C:\\Plant");
  EXPECT_STREQ(request.projName, L"P7");
  request.setInitialDir(L"D:\\Other\\");
  EXPECT_STREQ(request.initialDir, L"D:\\Other");
}
