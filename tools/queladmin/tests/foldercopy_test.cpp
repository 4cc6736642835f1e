// The folder copy of the project operations on real folders: into an existing
// folder or as a new one, files in use passed over and reported, existing
// targets asked about, the user's stop, and the checks that refuse a copy
// before its first file (a path too long, a folder into itself).
#include <queladmin/foldercopy.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

using namespace queladmin;

namespace {

// The folder must exist already. ASSERT_TRUE leaves only this helper: a failed write fails the
// test, but the test's next lines still run.
void Write(std::wstring const &path, std::string const &text) {
  ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()))) << Narrow(path);
}

std::string Read(std::wstring const &path) {
  std::vector<uint8_t> b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Gives each test a source folder P1 with three files, one in the root, one in config and one in
// temp, and a folder without files. The counts expected below rest on this tree, so another file
// in it changes them.
class FolderCopy : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring source = tmp.file(L"P1");
  void SetUp() override {
    CreateDirectoryW(source.c_str(), nullptr);
    CreateDirectoryW((source + L"\\config").c_str(), nullptr);
    CreateDirectoryW((source + L"\\temp").c_str(), nullptr);
    CreateDirectoryW((source + L"\\empty").c_str(), nullptr);
    Write(source + L"\\project.evn", "project");
    Write(source + L"\\config\\a.opt", "a");
    Write(source + L"\\temp\\queladmin_lock.tmp", "");
  }
  JArray<JString> sources(std::vector<std::wstring> const &paths) {
    JArray<JString> list;
    for (auto const &p : paths) list.add(JString(p.c_str()));
    return list;
  }
};

} // namespace

// The target decides the meaning: P2 does not exist, so it becomes the copy of P1 itself, while
// ecdata exists, so config and project.evn go into it under their own names. Only files count as
// copied: 3 in the first call, although folders were made too, and 2 in the second.
TEST_F(FolderCopy, ALoneFolderBecomesANewTargetAndFoldersGoIntoAnExistingOne) {
  std::wstring copy = tmp.file(L"P2");
  FolderCopyResult r = CopyFolders(sources({source}), JString(copy.c_str()), FolderCopyHooks());
  EXPECT_EQ(FOLDER_COPY_DONE, r.outcome);
  EXPECT_EQ(3, r.copied);
  EXPECT_EQ("a", Read(copy + L"\\config\\a.opt"));
  EXPECT_TRUE(Exists(copy + L"\\empty"));

  std::wstring into = tmp.file(L"ecdata");
  CreateDirectoryW(into.c_str(), nullptr);
  r = CopyFolders(sources({source + L"\\config", source + L"\\project.evn"}), JString(into.c_str()),
                  FolderCopyHooks());
  EXPECT_EQ(2, r.copied);
  EXPECT_EQ("a", Read(into + L"\\config\\a.opt"));
  EXPECT_EQ("project", Read(into + L"\\project.evn"));
}

// Of the three files one is left out by the hook and one is held open, which leaves 1 copied. A
// file in use does not end the copy: the outcome is still done, and its full source path stands in
// inUse.
TEST_F(FolderCopy, LeftOutFilesAndFilesInUseAreNotCopiedAndTheInUseAreReported) {
  // Share mode 0 denies every other open of the file until the handle is closed, which is what
  // makes it count as in use.
  HANDLE held = CreateFileW((source + L"\\config\\a.opt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  FolderCopyHooks hooks;
  std::vector<std::string> leftOut;
  hooks.leaveOut = [&](JString const &relative) {
    leftOut.push_back(Narrow(relative));
    return relative == L"temp\\queladmin_lock.tmp";
  };
  std::wstring copy = tmp.file(L"P2");
  FolderCopyResult r = CopyFolders(sources({source}), JString(copy.c_str()), hooks);
  // Closed before the checks, because a failing ASSERT would return with the file still held.
  CloseHandle(held);
  EXPECT_EQ(FOLDER_COPY_DONE, r.outcome);
  EXPECT_EQ(1, r.copied);
  ASSERT_EQ(1, r.inUse.getCount());
  EXPECT_EQ(Narrow(source + L"\\config\\a.opt"), Narrow(r.inUse[0]));
  EXPECT_FALSE(Exists(copy + L"\\temp\\queladmin_lock.tmp"));
  // The folder is made even though its only file was left out.
  EXPECT_TRUE(Exists(copy + L"\\temp"));
  // The hook is asked about files only, by their path relative to P1 and in the order of the walk,
  // and also about the one that turns out to be in use.
  EXPECT_EQ((std::vector<std::string>{"config\\a.opt", "project.evn", "temp\\queladmin_lock.tmp"}), leftOut);
}

// The target folder exists, so P1 goes below it, where a project.evn with other content waits.
// Skip keeps the old file and lists it as skipped, abort keeps it and ends the copy without
// listing it, and overwrite replaces it.
TEST_F(FolderCopy, AnExistingTargetIsOverwrittenKeptOrEndsTheCopyAsTheHookSays) {
  struct Case {
    ExistingTarget answer;
    FolderCopyOutcome outcome;
    char const *content;
    int skipped;
  } const cases[] = {{TARGET_SKIP, FOLDER_COPY_DONE, "old", 1},
                     {TARGET_ABORT, FOLDER_COPY_ABORTED, "old", 0},
                     {TARGET_OVERWRITE, FOLDER_COPY_DONE, "project", 0}};
  for (Case const &c : cases) {
    // The answer's number in the name gives each case a folder of its own, so no case finds the
    // files of another.
    std::wstring into = tmp.file(L"into" + std::to_wstring(c.answer));
    CreateDirectoryW(into.c_str(), nullptr);
    CreateDirectoryW((into + L"\\P1").c_str(), nullptr);
    Write(into + L"\\P1\\project.evn", "old");
    FolderCopyHooks hooks;
    std::vector<std::string> asked;
    hooks.existing = [&](JString const &target) {
      asked.push_back(Narrow(target));
      return c.answer;
    };
    FolderCopyResult r = CopyFolders(sources({source}), JString(into.c_str()), hooks);
    EXPECT_EQ(c.outcome, r.outcome);
    EXPECT_EQ(c.content, Read(into + L"\\P1\\project.evn"));
    EXPECT_EQ(c.skipped, r.skipped.getCount());
    // One question per case: the folder P1 exists as well, but only an existing file is asked
    // about.
    EXPECT_EQ(std::vector<std::string>{Narrow(into + L"\\P1\\project.evn")}, asked);
  }
}

TEST_F(FolderCopy, AStopBetweenFilesEndsTheCopyWithWhatWasCopied) {
  int asked = 0;
  FolderCopyHooks hooks;
  // Calls 1 to 4 return true and the fifth, due before project.evn, returns false; folders are
  // therefore asked about like files, and a.opt is the one file copied.
  hooks.keepGoing = [&] { return ++asked < 5; }; // the folder itself, config, a.opt, empty, then stop
  std::vector<int> numbers;
  hooks.copying = [&](JString const &, int number, int count) {
    numbers.push_back(number);
    // The total is 3 from the first file on, so the whole tree is counted before copying starts.
    EXPECT_EQ(3, count);
  };
  std::wstring copy = tmp.file(L"P2");
  FolderCopyResult r = CopyFolders(sources({source}), JString(copy.c_str()), hooks);
  EXPECT_EQ(FOLDER_COPY_ABORTED, r.outcome);
  EXPECT_EQ(1, r.copied);
  EXPECT_EQ(std::vector<int>{1}, numbers);
  EXPECT_TRUE(Exists(copy + L"\\config\\a.opt"));
  EXPECT_FALSE(Exists(copy + L"\\project.evn"));
}

TEST_F(FolderCopy, CopiesThatCannotWorkAreRefusedBeforeTheFirstFile) {
  std::wstring deep = tmp.file(L"deep");
  // The name alone has MAX_COPY_PATH characters, so the path is too long wherever the temporary
  // folder lies.
  std::wstring tooLong = deep + L"\\" + std::wstring(MAX_COPY_PATH, L'x');
  struct Case {
    std::wstring target;
    char const *error;
  } const cases[] = {
      {source + L"\\inside", "into itself"},
      {tooLong, "Path is longer than 259 characters"},
      {tmp.file(L"nothing") + L"\\P2", "Could not create directory"},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.error);
    try {
      CopyFolders(sources({source}), JString(c.target.c_str()), FolderCopyHooks());
      // Reached only when nothing was thrown; without it a copy that wrongly succeeds would pass
      // the test.
      ADD_FAILURE() << "no error";
    } catch (TavikException &e) {
      EXPECT_NE(std::string::npos, Narrow(e.getErrorText()).find(c.error)) << Narrow(e.getErrorText());
    }
    // Nothing may be left behind by a refused copy, neither the folder inside the source nor the
    // parent of the long path.
    EXPECT_FALSE(Exists(source + L"\\inside"));
    EXPECT_FALSE(Exists(deep));
  }
  try {
    // A missing source is refused as well, with a message of its own.
    CopyFolders(sources({tmp.file(L"missing")}), JString(tmp.file(L"P3").c_str()), FolderCopyHooks());
    ADD_FAILURE() << "no error";
  } catch (TavikException &e) {
    EXPECT_NE(std::string::npos, Narrow(e.getErrorText()).find("Could not find")) << Narrow(e.getErrorText());
  }
}
