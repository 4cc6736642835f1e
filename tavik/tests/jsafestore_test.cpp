/*
 * Checks that a file is replaced as a whole or not at all. A store picks a temporary name beside
 * its target when it is constructed; open and the writes through file() go to that name, and
 * commit puts the result in the target's place. If commit is not reached or fails, the old target
 * must remain. The tests compare the target's bytes and list the folder afterwards, so that a
 * leftover temporary file is noticed too.
 */
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {
bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Each int goes out as four bytes, lowest first, so 1 and 2 give 01 00 00 00 02 00 00 00.
void WriteInts(JFile &f, std::initializer_list<int> values) {
  for (int v : values) f.IO(&v);
}
} // namespace

TEST(JSafeStore, CommitReplacesTheTarget) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9, 9});
  {
    // The inner block destroys the store before the folder is listed. The temporary name is
    // already known here, before open.
    JSafeStore out(tmp.jfile(L"t.bin"));
    EXPECT_TRUE(out.getTempPath() == tmp.jfile(L"t.bi~"));
    out.open();
    WriteInts(out.file(), {1, 2});
    EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9, 9})); // untouched while writing
    out.commit();
    EXPECT_TRUE(out.isCommitted());
  }
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"t.bin"))), "01 00 00 00 02 00 00 00 ");
  EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::wstring>{L"t.bin"});
}

TEST(JSafeStore, WithoutCommitTheOldCopyStays) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9, 9});
  // The exception destroys the store while the stack unwinds, so its cleanup has run by the time
  // the checks below read the folder.
  try {
    JSafeStore out(tmp.jfile(L"t.bin"));
    WriteHeader(out.file(), JString(L"GenFile"), 1, 0);
    throw TavikException(1, "Could not write to file.\n%s.", "disk full");
  } catch (TavikException &) {
  }
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9, 9}));
  EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::wstring>{L"t.bin"});
}

TEST(JSafeStore, NewFilesGetTheirFoldersAndMacrosAreReplaced) {
  TempDir tmp;
  // The variable must be set before the store is constructed, since getTarget gives the replaced
  // path even before open. Neither a nor b exists yet in the new folder.
  SetEnvironmentVariableW(L"TV_SAFE_DIR", tmp.path().c_str());
  JSafeStore out(JString(L"[TV_SAFE_DIR]\\a\\b\\n.bin"));
  EXPECT_TRUE(out.getTarget() == tmp.jfile(L"a\\b\\n.bin"));
  out.open();
  WriteInts(out.file(), {5});
  out.commit();
  SetEnvironmentVariableW(L"TV_SAFE_DIR", nullptr);
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"a\\b\\n.bin"))), "05 00 00 00 ");
}

TEST(JSafeStore, ATargetThatCannotBeReplacedIsReportedAndKept) {
  TempDir tmp;
  // A folder with a file in it stands where the target should go, so the replacement has to fail.
  CreateDirectoryW(tmp.file(L"dir.bin").c_str(), nullptr);
  WriteFileBytes(tmp.file(L"dir.bin\\inside"), {1});
  JSafeStore out(tmp.jfile(L"dir.bin"));
  out.open();
  WriteInts(out.file(), {5});
  std::string error;
  try {
    out.commit();
  } catch (TavikException &e) {
    error = Narrow(static_cast<wchar_t *>(e.text));
    EXPECT_EQ(e.kind, 1);
  }
  // Searching from position 0 backwards matches at the start alone, which leaves the rest of the
  // message free to vary.
  EXPECT_EQ(error.rfind("Could not replace \"" + Narrow(tmp.file(L"dir.bin")) + "\".\n", 0), 0u) << error;
  EXPECT_FALSE(out.isCommitted());
  EXPECT_TRUE(Exists(tmp.file(L"dir.bin\\inside")));
  // The store is still alive here, so it is the failed commit itself that removed the temporary
  // file, not the destructor.
  EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::wstring>{L"dir.bin"});
}

TEST(JSafeStore, CommitWithoutAnOpenFileFails) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9});
  JSafeStore out(tmp.jfile(L"t.bin"));
  EXPECT_THROW(out.commit(), TavikException);
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9}));
}

// The temporary name is a free one in the target's folder, as long as the
// target's own and never the target itself.
TEST(JSafeStore, TemporaryNamesAreFreeAndNoLongerThanTheTarget) {
  // The last character gives way to "~"; if that name is taken, the last two become "~0", then
  // "~1". A one-character name has no room for both, so "a" becomes "~" and then "1".
  struct Case {
    std::wstring target;
    std::vector<std::wstring> present;
    std::wstring temp;
  } cases[] = {
      {L"site.tbl", {}, L"site.tb~"},
      {L"site.tbl", {L"site.tb~", L"site.t~0"}, L"site.t~1"},
      {L"a", {}, L"~"},
      {L"a", {L"~"}, L"1"},
      {L"ab~", {}, L"a~0"}, // the first candidate is the target itself
      {L"x.opt", {L"X.OP~"}, L"x.o~0"}, // names differ in more than case
  };
  for (auto &c : cases) {
    TempDir dir;
    // These files must exist before the store is constructed, because that is when the free name
    // is chosen.
    for (auto const &name : c.present) WriteFileBytes(dir.file(name), {1});
    JSafeStore out(dir.jfile(c.target));
    EXPECT_TRUE(out.getTempPath() == dir.jfile(c.temp)) << Narrow(c.target) << " gave " << Narrow(out.getTempPath());
  }
}

// A target whose path is as long as the limit allows stores in its place.
TEST(JSafeStore, TargetsUpToThePathLimitStore) {
  // Windows limits such a path to 260 characters with its closing null, so 259 is the longest. The
  // folder takes 231 of them; for 259 the name is 23 n's and ".opt", and 231 + 1 + 27 = 259. The
  // temporary folder's own path must be shorter than 230, or the unsigned subtraction would wrap.
  TempDir tmp;
  // The folder stays below the limit on folder names; the file names make up the rest.
  std::wstring folder = tmp.path() + L"\\" + std::wstring(230 - tmp.path().size(), L'f');
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  for (size_t length : {256u, 257u, 258u, 259u}) {
    std::wstring name = std::wstring(length - folder.size() - 5, L'n') + L".opt";
    std::wstring path = folder + L"\\" + name;
    ASSERT_EQ(path.size(), length);
    WriteFileBytes(path, {9});
    JSafeStore out(JString(path.c_str()));
    EXPECT_EQ(out.getTempPath().length(), static_cast<int>(length));
    out.open();
    WriteInts(out.file(), {static_cast<int>(length)});
    out.commit();
    // 256 to 259 are 0x0100 to 0x0103, so the low byte varies and the second is 1: 257 is stored
    // as 01 01 00 00.
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{static_cast<uint8_t>(length), 1, 0, 0})) << length;
    DeleteFileW(path.c_str());
  }
  EXPECT_TRUE(FolderNames(folder).empty());
}
