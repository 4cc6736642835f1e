// The real file and folder dialogs, driven to OK and Cancel from a second
// thread: a file to open (one or several), a file to save, an initial folder
// that follows the user's choice, and the folder chooser with the toolkit's own
// template and hook.
#include <gtest/gtest.h>
#include <tavik/jfiledlg.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/dialogdriver.h>
#include <testsupport/paths.h>
#include <testsupport/screenshot.h>
#include <testsupport/windowtest.h>
#include <string>

static TestApplication app("Chooser Test");

namespace {
// The dialogs are opened with this caption and the driver is given the same one to look for, so
// both must use the one string.
wchar_t const TITLE[] = L"Choose Inspection Data";

// The explorer dialog's current folder, asked from the driver thread.
std::wstring DialogFolder(HWND dialog) {
  wchar_t folder[MAX_PATH + 1] = {0};
  // The send waits until the dialog's own thread has answered. The buffer starts zeroed, so a
  // dialog that gives no folder yields an empty string.
  SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
  return folder;
}

std::wstring WithoutSlash(std::wstring s) {
  while (!s.empty() && s.back() == L'\\') s.pop_back();
  return s;
}

// Types a name into the dialog and accepts it.
DialogDriver::Steps Choose(std::wstring const &name, std::wstring *folderSeen = nullptr) {
  // The steps run later on the driver's thread, so the name is captured by copy. folderSeen is
  // captured as a pointer and must outlive the driver.
  return [name, folderSeen](HWND d) {
    if (folderSeen) *folderSeen = DialogFolder(d);
    SetFileNameField(d, name);
    PressButton(d, IDOK);
  };
}

DialogDriver::Steps Cancel() {
  return [](HWND d) { PressButton(d, IDCANCEL); };
}

// Folder a holds a.dat, b.dat and c.dat, folder b holds x.dat alone. A bare x.dat can therefore be
// opened just when the dialog stands in folder b.
class ChooserGui : public ::testing::Test {
protected:
  TempDir dir;
  std::wstring folderA, folderB;

  void SetUp() override {
    RegisterToolkitClasses();
    folderA = dir.file(L"a");
    folderB = dir.file(L"b");
    CreateDirectoryW(folderA.c_str(), nullptr);
    CreateDirectoryW(folderB.c_str(), nullptr);
    for (wchar_t const *name : {L"a\\a.dat", L"a\\b.dat", L"a\\c.dat", L"b\\x.dat"})
      ASSERT_TRUE(WriteFileBytes(dir.file(name), {'E', 'C'}));
  }
};
} // namespace

TEST_F(ChooserGui, OpenOneFileAndCancel) {
  JFileDlg d;
  d.setFilter(L"Data Files", L"*.dat");
  d.setInitialDir(folderA.c_str(), false);
  JString chosen;
  {
    // The driver has to exist before the dialog call, which blocks this thread until the dialog is
    // closed.
    DialogDriver driver(TITLE, Choose(L"b.dat"));
    chosen = d.getOpenFileName(nullptr, TITLE);
    driver.join();
    EXPECT_TRUE(driver.found());
    EXPECT_FALSE(driver.forcedClose());
  }
  EXPECT_EQ(0, _wcsicmp((folderA + L"\\b.dat").c_str(), chosen));
  EXPECT_TRUE(d.getFlags() & OFN_FILEMUSTEXIST) << "the added flag stays";

  DialogDriver driver(TITLE, Cancel());
  EXPECT_EQ(JString(), d.getOpenFileName(nullptr, TITLE));
  driver.join();
  EXPECT_TRUE(driver.found());
}

// The first dialog opens in folder a and gets a full path into folder b. The second gets a bare
// x.dat, which exists in folder b and not in a, so it succeeds if the initial folder has moved.
TEST_F(ChooserGui, AnInitialFolderWithADriveFollowsTheUser) {
  JFileDlg d;
  d.setInitialDir(folderA.c_str(), false);
  ASSERT_TRUE(d.getUpdateDir());
  std::wstring firstFolder, secondFolder;
  {
    DialogDriver driver(TITLE, Choose(folderB + L"\\x.dat", &firstFolder));
    EXPECT_EQ(0, _wcsicmp((folderB + L"\\x.dat").c_str(), d.getOpenFileName(nullptr, TITLE)));
  }
  EXPECT_EQ(0, _wcsicmp(WithoutSlash(folderA).c_str(), WithoutSlash(firstFolder).c_str())) << Narrow(firstFolder);
  // The stored folder is the chosen path up to and including its last backslash.
  EXPECT_EQ(0, _wcsicmp((folderB + L"\\").c_str(), d.getInitialDir()));
  {
    DialogDriver driver(TITLE, Choose(L"x.dat", &secondFolder));
    EXPECT_EQ(0, _wcsicmp((folderB + L"\\x.dat").c_str(), d.getOpenFileName(nullptr, TITLE)));
  }
  EXPECT_EQ(0, _wcsicmp(WithoutSlash(folderB).c_str(), WithoutSlash(secondFolder).c_str()))
      << "the next dialog opens where the user chose";
}

// The typed full path leads to folder b, so the server need not exist; the choice succeeds and the
// initial folder still stays as it was set.
TEST_F(ChooserGui, ANetworkFolderDoesNotFollowTheUser) {
  JFileDlg d;
  d.setInitialDir(L"\\\\inspection-server\\data", false);
  EXPECT_FALSE(d.getUpdateDir());
  DialogDriver driver(TITLE, Choose(folderB + L"\\x.dat"));
  EXPECT_EQ(0, _wcsicmp((folderB + L"\\x.dat").c_str(), d.getOpenFileName(nullptr, TITLE)));
  driver.join();
  EXPECT_EQ(JString(L"\\\\inspection-server\\data"), d.getInitialDir());
}

TEST_F(ChooserGui, SeveralFilesComeBackSortedWithTheirFolder) {
  JFileDlg d;
  d.setInitialDir(folderA.c_str(), false);
  JArray<JString> chosen;
  {
    DialogDriver driver(TITLE, Choose(L"\"b.dat\" \"a.dat\" \"c.dat\""));
    chosen = d.getOpenFileNames(nullptr, TITLE);
  }
  ASSERT_EQ(3, chosen.getCount());
  wchar_t const *names[] = {L"\\a.dat", L"\\b.dat", L"\\c.dat"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, _wcsicmp((folderA + names[i]).c_str(), chosen[i])) << i;
  EXPECT_EQ(260u, d.getRecord().nMaxFile) << "the record has its own buffer back";
  EXPECT_TRUE(d.getFlags() & OFN_ALLOWMULTISELECT);

  {
    // With one name the multi-select dialog returns a single full path instead of a folder
    // followed by names, so this takes the other way through the splitting.
    DialogDriver driver(TITLE, Choose(L"c.dat"));
    chosen = d.getOpenFileNames(nullptr, TITLE);
  }
  ASSERT_EQ(1, chosen.getCount());
  EXPECT_EQ(0, _wcsicmp((folderA + L"\\c.dat").c_str(), chosen[0]));

  {
    DialogDriver driver(TITLE, Cancel());
    chosen = d.getOpenFileNames(nullptr, TITLE);
  }
  EXPECT_EQ(0, chosen.getCount());
}

// Folder b has no report.dat, so the overwrite prompt that the save call switches on does not come
// up and wait for an answer.
TEST_F(ChooserGui, SaveAddsTheDefaultExtension) {
  JFileDlg d;
  d.setFilter(L"Data Files", L"*.dat");
  d.setDefaultExt(L"dat");
  d.setInitialDir(folderB.c_str(), false);
  DialogDriver driver(TITLE, Choose(L"report"));
  JString chosen = d.getSaveAsFileName(nullptr, TITLE);
  driver.join();
  EXPECT_EQ(0, _wcsicmp((folderB + L"\\report.dat").c_str(), chosen)) << Narrow(static_cast<wchar_t *>(chosen));
  EXPECT_TRUE(d.getFlags() & OFN_OVERWRITEPROMPT);
}

TEST_F(ChooserGui, TheFolderChooserGivesTheFolderNotTheFileName) {
  JDirDlg d;
  d.setTitle(L"Choose a Cal Folder");
  d.setInitialDir(folderA.c_str());
  std::wstring nameField;
  bool fileListHidden = false, folderListShown = false;
  {
    DialogDriver driver(L"Choose a Cal Folder", [&](HWND dialog) {
      // By the template's control ids, 1152 is the file name field, 1120 the file list and 1121
      // the folder list. They are read before OK closes the window.
      nameField = GetItemText(dialog, 1152);
      fileListHidden = !IsWindowVisible(GetDlgItem(dialog, 1120)) && !IsWindowVisible(GetDlgItem(dialog, 1152));
      folderListShown = IsWindowVisible(GetDlgItem(dialog, 1121)) != 0;
      SaveWindowBmp(dialog, L"folder_chooser");
      PressButton(dialog, IDOK);
    });
    JString folder = d.getDirName(nullptr);
    driver.join();
    ASSERT_TRUE(driver.found());
    // The result ends in a backslash although the initial folder was set without one, and the name
    // field's text is no part of it.
    EXPECT_EQ(0, _wcsicmp((folderA + L"\\").c_str(), folder)) << Narrow(static_cast<wchar_t *>(folder));
  }
  EXPECT_EQ(std::wstring(L"Junk"), nameField);
  EXPECT_TRUE(fileListHidden);
  EXPECT_TRUE(folderListShown);
  EXPECT_EQ(0, _wcsicmp((folderA + L"\\").c_str(), d.getInitDir())) << "the next chooser starts there";

  DialogDriver driver(L"Choose a Cal Folder", Cancel());
  EXPECT_EQ(JString(), d.getDirName(nullptr));
  driver.join();
  EXPECT_TRUE(driver.found());
}
