/*
 * Tests file searches, path splitting and folder helpers against real files in temporary folders.
 * The search tests share one fixed tree and turn a result into strings of relative path and level,
 * so a whole search is compared with one list. A search without its sort flag returns entries in
 * whatever order the system lists them, so where that order is open the test sorts before
 * comparing. Environment variables, the current folder and the message area hook belong to the
 * whole process, so a test that changes one puts it back before the next test runs.
 */
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring W(JString const &s) { return std::wstring(static_cast<wchar_t *>(s), s.length()); }

std::wstring CurrentDir() {
  wchar_t buf[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, buf);
  return buf;
}

// root\x.txt, b.MSG; s1\c.DAT; s1\s11\d.DAT, g.MSG; s2\e.MSG; s2\s21\f.DAT
class SearchTree : public ::testing::Test {
protected:
  TempDir tmp;
  std::wstring root;

  void SetUp() override {
    root = tmp.file(L"root");
    // A parent stands before its children, because CreateDirectoryW makes just the last folder of
    // a path. The empty entry makes root itself.
    for (auto dir : {L"", L"\\s1", L"\\s1\\s11", L"\\s2", L"\\s2\\s21"}) CreateDirectoryW((root + dir).c_str(), nullptr);
    for (auto file : {L"\\x.txt", L"\\b.MSG", L"\\s1\\c.DAT", L"\\s1\\s11\\d.DAT", L"\\s1\\s11\\g.MSG",
                      L"\\s2\\e.MSG", L"\\s2\\s21\\f.DAT"})
      WriteFileBytes(root + file, {1, 2, 3});
  }

  // "relative path:level" of each entry, in result order.
  std::vector<std::wstring> found(JArray<JFileInfo> const &result) const {
    std::vector<std::wstring> out;
    for (int i = 0; i < result.count; ++i) {
      std::wstring path = W(result[i].path);
      if (path.rfind(root + L"\\", 0) == 0) path = path.substr(root.size() + 1);
      out.push_back(path + L":" + std::to_wstring(result[i].level));
    }
    return out;
  }
  // The start folder is added to root, and paths are shown relative to root while levels count
  // from the start folder: c.DAT is s1\c.DAT:1 when searched from root and s1\c.DAT:0 when
  // searched from s1.
  std::vector<std::wstring> search(wchar_t const *pattern, int flags, wchar_t const *start = nullptr) const {
    JArray<JFileInfo> result;
    FindFiles(JString((start ? root + start : root).c_str()), JString(pattern), result, flags);
    return found(result);
  }
};

std::vector<std::wstring> Sorted(std::vector<std::wstring> v) {
  std::sort(v.begin(), v.end());
  return v;
}

typedef std::vector<std::wstring> Names;

} // namespace

// FIND_STOP_AT_MATCH ends the descent on a branch and not the whole search: s1 has c.DAT, so
// s1\s11 is not entered and d.DAT is absent, while s2 has no match and the search goes on to
// s2\s21\f.DAT. The name pattern limits what is reported, not which folders are entered, and it
// ignores case, as *.msg finds b.MSG.
TEST_F(SearchTree, FlagCombinations) {
  struct Case {
    wchar_t const *pattern;
    int flags;
    wchar_t const *start;
    Names expected; // sorted unless the search sorts
  } cases[] = {
      {L"*.DAT", 0, L"\\s1", {L"s1\\c.DAT:0"}},
      {L"*.DAT", 0, nullptr, {}},
      {L"*.DAT", FIND_RECURSE | FIND_SORT, nullptr, {L"s1\\c.DAT:1", L"s1\\s11\\d.DAT:2", L"s2\\s21\\f.DAT:2"}},
      {L"*.DAT", FIND_RECURSE | FIND_SORT | FIND_STOP_AT_MATCH, nullptr, {L"s1\\c.DAT:1", L"s2\\s21\\f.DAT:2"}},
      {L"*.msg", FIND_RECURSE | FIND_SORT, nullptr, {L"b.MSG:0", L"s1\\s11\\g.MSG:2", L"s2\\e.MSG:1"}},
      {L"*", FIND_SORT, nullptr, {L"b.MSG:0", L"s1:0", L"s2:0", L"x.txt:0"}},
      {L"*", FIND_SORT | FIND_KEEP_DOTS, L"\\s2", {L"s2\\.:0", L"s2\\..:0", L"s2\\e.MSG:0", L"s2\\s21:0"}},
      {L"s*", FIND_RECURSE | FIND_SORT, nullptr, {L"s1:0", L"s1\\s11:1", L"s2:0", L"s2\\s21:1"}},
      {L"*.DAT", FIND_RECURSE | FIND_REPORT_ERRORS, nullptr, {L"s1\\c.DAT:1", L"s1\\s11\\d.DAT:2", L"s2\\s21\\f.DAT:2"}},
  };
  for (auto &c : cases) {
    Names got = search(c.pattern, c.flags, c.start);
    if (!(c.flags & FIND_SORT)) got = Sorted(got);
    EXPECT_EQ(got, c.expected) << Narrow(c.pattern) << " flags " << c.flags;
  }
}

TEST_F(SearchTree, DotsAtEveryLevelWithRecursion) {
  // The dot entries are reported at both levels but not entered, which would not end. The .. entry
  // sorts before the . entry here because the strings carry the level: after the first dot comes a
  // dot (0x2E) against a colon (0x3A).
  Names got = Sorted(search(L"*", FIND_RECURSE | FIND_KEEP_DOTS, L"\\s2"));
  EXPECT_EQ(got, (Names{L"s2\\..:0", L"s2\\.:0", L"s2\\e.MSG:0", L"s2\\s21:0", L"s2\\s21\\..:1", L"s2\\s21\\.:1",
                        L"s2\\s21\\f.DAT:1"}));
  got = Sorted(search(L"*", FIND_RECURSE | FIND_KEEP_DOTS | FIND_STOP_AT_MATCH, L"\\s2"));
  // Two dot entries, e.MSG and s21 match in s2 itself, so s21 is listed but not entered.
  EXPECT_EQ(got.size(), 4u);
  got = search(L"*.DAT", FIND_RECURSE | FIND_KEEP_DOTS | FIND_SORT, L"\\s2");
  EXPECT_EQ(got, (Names{L"s2\\s21\\f.DAT:1"}));
}

TEST_F(SearchTree, EntriesDescribeThemselves) {
  HANDLE h = CreateFileW((root + L"\\s1\\c.DAT").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ULARGE_INTEGER t;
  // A FILETIME counts 100-nanosecond steps from 1601: 11644473600 seconds lead from there to 1970,
  // and 10000000 steps make a second.
  t.QuadPart = (1100000000ULL + 11644473600ULL) * 10000000ULL; // 2004-11-09 11:33:20 UTC
  FILETIME ft = {t.LowPart, t.HighPart};
  SetFileTime(h, nullptr, nullptr, &ft);
  CloseHandle(h);

  JArray<JFileInfo> result;
  FindFiles(JString((root + L"\\s1").c_str()), JString(L"*"), result, FIND_SORT);
  ASSERT_EQ(result.count, 2);
  JFileInfo const &file = result[0];
  EXPECT_EQ(W(file.name), L"c.DAT");
  EXPECT_EQ(W(file.folder), root + L"\\s1\\");
  EXPECT_EQ(W(file.path), root + L"\\s1\\c.DAT");
  EXPECT_EQ(file.size, 3);
  EXPECT_FALSE(file.isDirectory());
  EXPECT_EQ(file.modTime.getSeconds(), 1100000000L); // the test runs in UTC
  EXPECT_TRUE(result[1].isDirectory());

  // Built from a path, an entry gets its size and time from the disk, but its name stays null. A
  // missing file gives size 0 and time -1 instead of an error.
  JFileInfo byPath((root + L"\\s1\\c.DAT").c_str());
  EXPECT_EQ(byPath.size, 3);
  EXPECT_EQ(byPath.modTime.getSeconds(), 1100000000L);
  EXPECT_TRUE(byPath.name.isNull());
  JFileInfo missing((root + L"\\none").c_str());
  EXPECT_EQ(missing.size, 0);
  EXPECT_EQ(missing.modTime.getSeconds(), -1L);
}

TEST_F(SearchTree, AMissingFolderIsEmptyOrAnErrorOfKindFive) {
  std::wstring missing = root + L"\\none";
  JArray<JFileInfo> result;
  FindFiles(JString(missing.c_str()), JString(L"*.DAT"), result, FIND_RECURSE);
  EXPECT_EQ(result.count, 0);
  try {
    FindFiles(JString(missing.c_str()), JString(L"*.DAT"), result, FIND_REPORT_ERRORS);
    ADD_FAILURE() << "no exception";
  } catch (TavikException &e) {
    EXPECT_EQ(e.kind, 5);
    JString reason = GetWin32Error(ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(W(e.text), L"FindFirstFile(" + missing + L"\\*.DAT) failed.\n" + W(reason));
  }
}

TEST_F(SearchTree, ResultIsKeptOrClearedAndMacrosReplaced) {
  JArray<JFileInfo> result;
  FindFiles(JString((root + L"\\s1").c_str()), JString(L"*.DAT"), result, 0);
  FindFiles(JString((root + L"\\s2").c_str()), JString(L"*.MSG"), result, 0);
  EXPECT_EQ(found(result), (Names{L"s1\\c.DAT:0", L"s2\\e.MSG:0"}));
  FindFiles(JString((root + L"\\s2").c_str()), JString(L"*.MSG"), result, FIND_CLEAR_RESULT);
  EXPECT_EQ(found(result), (Names{L"s2\\e.MSG:0"}));

  SetEnvironmentVariableW(L"TV_FIND_ROOT", root.c_str());
  FindFiles(JString(L"[TV_FIND_ROOT]\\s1"), JString(L"*.DAT"), result, FIND_CLEAR_RESULT | FIND_REPLACE_MACROS);
  EXPECT_EQ(found(result), (Names{L"s1\\c.DAT:0"}));
  SetEnvironmentVariableW(L"TV_FIND_ROOT", nullptr);

  // The path form splits folder and pattern.
  FindFiles(JString((root + L"\\s1\\*.DAT").c_str()), result, FIND_CLEAR_RESULT | FIND_RECURSE);
  EXPECT_EQ(Sorted(found(result)), (Names{L"s1\\c.DAT:0", L"s1\\s11\\d.DAT:1"}));
}

TEST_F(SearchTree, SeveralPatterns) {
  JArray<JFileInfo> result;
  // The two spaces between the patterns must not yield an empty third one. The patterns are
  // searched one after the other, so the first three entries are the *.DAT matches; the order
  // within each half is open, hence the separate sorts.
  FindFilesEx(JString(root.c_str()), JString(L"*.DAT  *.MSG"), result, FIND_RECURSE);
  Names got = found(result);
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(Sorted(Names(got.begin(), got.begin() + 3)),
            (Names{L"s1\\c.DAT:1", L"s1\\s11\\d.DAT:2", L"s2\\s21\\f.DAT:2"}));
  EXPECT_EQ(Sorted(Names(got.begin() + 3, got.end())), (Names{L"b.MSG:0", L"s1\\s11\\g.MSG:2", L"s2\\e.MSG:1"}));

  // FindFilesEx keeps the six earlier entries here although FIND_CLEAR_RESULT is given; x.txt
  // makes seven, and the sort covers the whole array.
  FindFilesEx(JString(root.c_str()), JString(L"*.txt"), result, FIND_SORT | FIND_CLEAR_RESULT);
  EXPECT_EQ(found(result), (Names{L"b.MSG:0", L"s1\\c.DAT:1", L"s1\\s11\\d.DAT:2", L"s1\\s11\\g.MSG:2",
                                  L"s2\\e.MSG:1", L"s2\\s21\\f.DAT:2", L"x.txt:0"})); // appended, then all sorted
}

TEST_F(SearchTree, DirListsEveryEntry) {
  WriteFileBytes(root + L"\\s2\\[x].txt", {1}); // brackets in a name found on disk are no macro
  JDir dir;
  SetEnvironmentVariableW(L"TV_DIR_ROOT", root.c_str());
  EXPECT_TRUE(dir.open(JString(L"[TV_DIR_ROOT]\\s2"), JString(L"*")));
  // Removed while the search is still open: the listing and the copy below rely on the path as it
  // was expanded by open.
  SetEnvironmentVariableW(L"TV_DIR_ROOT", nullptr);
  EXPECT_EQ(W(dir.getDirName()), root + L"\\s2");
  EXPECT_EQ(W(dir.getSearchPath()), root + L"\\s2\\*");
  Names names;
  JFile f;
  while (dir.next(f)) names.push_back(W(f.getPath()));
  EXPECT_FALSE(dir.next(f));
  // The dot entries come back as resolved folders, .. as root and . as s2, and folders end in a
  // backslash.
  EXPECT_EQ(Sorted(names), (Names{root + L"\\", root + L"\\s2\\", root + L"\\s2\\[x].txt", root + L"\\s2\\e.MSG",
                                  root + L"\\s2\\s21\\"}));
  JDir copy(dir);
  EXPECT_EQ(W(copy.getSearchPath()), root + L"\\s2\\*");
  EXPECT_TRUE(copy.next(f)); // its own search, from the start

  JDir none;
  none.open(JString((root + L"\\none").c_str()), JString(L"*"));
  EXPECT_FALSE(none.next(f));
}

TEST(JCurrentDir, ChangesForAScope) {
  TempDir tmp;
  std::wstring before = CurrentDir();
  SetEnvironmentVariableW(L"TV_CUR", tmp.path().c_str());
  {
    JCurrentDir here(JString(L"[TV_CUR]"));
    EXPECT_EQ(CurrentDir(), tmp.path());
    {
      // Built without a path it changes nothing itself, but its destructor undoes the change made
      // inside the block.
      JCurrentDir kept;
      SetCurrentDirectoryW(before.c_str());
    }
    EXPECT_EQ(CurrentDir(), tmp.path());
    JCurrentDir failed(JString((tmp.path() + L"\\none").c_str()));
    EXPECT_EQ(CurrentDir(), tmp.path());
  }
  SetEnvironmentVariableW(L"TV_CUR", nullptr);
  EXPECT_EQ(CurrentDir(), before);
}

TEST(PathParts, SplitsAndTails) {
  // In each row folder and file joined give the path, and name and extension joined give the file.
  // The extension starts at the last dot of the file, so x.tar.gz is split into x.tar and .gz, and
  // the dot in dir.d does not count.
  struct Case {
    std::wstring path, dir, file, name, ext;
  } cases[] = {
      {L"C:\\data\\cal\\x.tar.gz", L"C:\\data\\cal\\", L"x.tar.gz", L"x.tar", L".gz"},
      {L"rel/y.DAT", L"rel/", L"y.DAT", L"y", L".DAT"},
      {L"C:name", L"C:", L"name", L"name", L""},
      {L"plain", L"", L"plain", L"plain", L""},
      {L"dir.d\\noext", L"dir.d\\", L"noext", L"noext", L""},
  };
  for (auto &c : cases) {
    JString p(c.path.c_str());
    EXPECT_EQ(W(GetDirPart(p)), c.dir) << Narrow(c.path);
    EXPECT_EQ(W(GetFileNameDir(p)), c.dir) << Narrow(c.path);
    EXPECT_EQ(W(GetFilePart(p)), c.file) << Narrow(c.path);
    EXPECT_EQ(W(GetFileNamePart(p)), c.name) << Narrow(c.path);
    EXPECT_EQ(W(GetExtPart(p)), c.ext) << Narrow(c.path);
  }
  EXPECT_TRUE(HasFileExt(JString(L"a\\b.Dat"), L".DAT"));
  EXPECT_FALSE(HasFileExt(JString(L"a\\b.Dat"), L"DAT"));
  EXPECT_FALSE(HasFileExt(JString(L"a.d\\b"), L".d"));

  JString path(L"C:\\one\\two\\file.dat");
  // The number says how many folders to keep above the file name. At 3 the two folders are used up
  // and the root's backslash is added; at 5 the drive is there too.
  EXPECT_EQ(W(GetFileNameTail(path, 0)), L"file.dat");
  EXPECT_EQ(W(GetFileNameTail(path, 1)), L"two\\file.dat");
  EXPECT_EQ(W(GetFileNameTail(path, 2)), L"one\\two\\file.dat");
  EXPECT_EQ(W(GetFileNameTail(path, 3)), L"\\one\\two\\file.dat");
  EXPECT_EQ(W(GetFileNameTail(path, 5)), L"C:\\one\\two\\file.dat");
  EXPECT_EQ(W(GetFileNameTail(JString(L"a/b"), 0)), L"b");

  // Longer than the system's path buffers: cut into parts all the same.
  std::wstring longName(400, L'n');
  EXPECT_EQ(W(GetFilePart(JString((L"C:\\d\\" + longName + L".x").c_str()))), longName + L".x");
}

TEST(PathParts, RelativePathsAndSameFolders) {
  TempDir tmp;
  std::wstring base = tmp.file(L"base");
  // A trailing backslash on the base makes no difference, case is ignored and .. is resolved
  // before the comparison. A path outside the base comes back in full, and an empty base or path
  // gives an empty string.
  struct Case {
    std::wstring base, path, expected;
  } cases[] = {
      {base, base + L"\\sub\\f.dat", L"sub\\f.dat"},
      {base + L"\\", base + L"\\f.dat", L"f.dat"},
      {base, tmp.file(L"BASE\\f.dat"), L"f.dat"},
      {base, tmp.file(L"base2\\f.dat"), tmp.file(L"base2\\f.dat")}, // a prefix of a name is no folder
      {base, base + L"\\..\\other\\f.dat", tmp.file(L"other\\f.dat")},
      {L"", base, L""},
      {base, L"", L""},
  };
  for (auto &c : cases)
    EXPECT_EQ(W(GetRelPath(c.base.c_str(), c.path.c_str())), c.expected) << Narrow(c.base) << " | " << Narrow(c.path);

  std::wstring before = CurrentDir();
  SetCurrentDirectoryW(tmp.path().c_str());
  // The relative base is taken from the current folder. A file below it, even in a subfolder,
  // gives its bare name; otherwise the path is relative to the current folder.
  EXPECT_EQ(W(GetRelName(L"base", tmp.file(L"base\\x\\f.dat").c_str())), L"f.dat");
  EXPECT_EQ(W(GetRelName(L"other", tmp.file(L"base\\x\\f.dat").c_str())), L"base\\x\\f.dat");
  SetCurrentDirectoryW(before.c_str());

  // A comparison of the texts: case and one trailing backslash are ignored, but two backslashes or
  // a \. at the end make a difference.
  EXPECT_TRUE(IsSameDir(L"C:\\Data\\", L"c:\\data"));
  EXPECT_TRUE(IsSameDir(L"a", L"A\\"));
  EXPECT_FALSE(IsSameDir(L"a\\\\", L"a"));
  EXPECT_FALSE(IsSameDir(L"C:\\data\\.", L"C:\\data"));
}

TEST(Folders, TempDirAndLongNames) {
  JString temp = GetTempDir();
  EXPECT_EQ(temp.lastChar(), L'\\');
  EXPECT_NE(GetFileAttributesW(temp), INVALID_FILE_ATTRIBUTES);

  TempDir tmp;
  std::wstring longPath = tmp.file(L"a rather long file name.text");
  WriteFileBytes(longPath, {1});
  EXPECT_EQ(W(GetLongFileName(JString(longPath.c_str()))), longPath);
  wchar_t shortPath[MAX_PATH];
  // A volume may have short names switched off; the short path then equals the long one and there
  // is nothing to convert back.
  if (GetShortPathNameW(longPath.c_str(), shortPath, MAX_PATH) && longPath != shortPath) {
    EXPECT_EQ(W(GetLongFileName(JString(shortPath))), longPath);
  }
  EXPECT_EQ(W(GetLongFileName(JString(L"no such thing"))), L"no such thing");
}

TEST(Folders, CopyFileToDir) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"src.dat"), {1, 2});
  CreateDirectoryW(tmp.file(L"to").c_str(), nullptr);
  JString target;
  // The last argument decides about an existing target: 1 asks first, 0 overwrites without a
  // question. The target pointer is optional and receives the full path of the copy.
  EXPECT_TRUE(CopyFileToDir(tmp.jfile(L"src.dat"), tmp.jfile(L"to"), &target, 0));
  EXPECT_EQ(W(target), tmp.file(L"to\\src.dat"));
  EXPECT_EQ(ReadFileBytes(tmp.file(L"to\\src.dat")), (std::vector<uint8_t>{1, 2}));

  WriteFileBytes(tmp.file(L"src.dat"), {3});
  BoxRecorder boxes;
  boxes.answer(IDNO);
  EXPECT_FALSE(CopyFileToDir(tmp.jfile(L"src.dat"), tmp.jfile(L"to\\"), nullptr, 1));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "File already exists.\nDo you wish to overwrite it?");
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran");
  EXPECT_EQ(boxes.last().type & MB_TYPEMASK, static_cast<unsigned>(MB_YESNO));
  EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONQUESTION));
  EXPECT_EQ(ReadFileBytes(tmp.file(L"to\\src.dat")), (std::vector<uint8_t>{1, 2}));

  boxes.answer(IDYES);
  EXPECT_TRUE(CopyFileToDir(tmp.jfile(L"src.dat"), tmp.jfile(L"to"), nullptr, 1));
  EXPECT_EQ(ReadFileBytes(tmp.file(L"to\\src.dat")), (std::vector<uint8_t>{3}));

  WriteFileBytes(tmp.file(L"src.dat"), {4});
  EXPECT_TRUE(CopyFileToDir(tmp.jfile(L"src.dat"), tmp.jfile(L"to"), nullptr, 0)); // silently
  EXPECT_EQ(ReadFileBytes(tmp.file(L"to\\src.dat")), (std::vector<uint8_t>{4}));
  EXPECT_EQ(boxes.count(), 2u);

  EXPECT_FALSE(CopyFileToDir(JString(), tmp.jfile(L"to"), nullptr, 0));
  EXPECT_FALSE(CopyFileToDir(tmp.jfile(L"none.dat"), tmp.jfile(L"to"), nullptr, 0));
  EXPECT_FALSE(CopyFileToDir(tmp.jfile(L"src.dat"), tmp.jfile(L"no\\such"), nullptr, 0));
}

namespace {
struct AreaLine {
  ERRCODE code;
  std::wstring text;
};
void RecordArea(ERRCODE code, JString const &text, void *context) {
  static_cast<std::vector<AreaLine> *>(context)->push_back({code, W(text)});
}
} // namespace

TEST(Folders, FreeDiskSpace) {
  TempDir tmp;
  std::vector<AreaLine> lines;
  void *oldContext;
  MessageAreaHook old = GetMessageAreaHook(&oldContext);
  SetMessageAreaHook(RecordArea, &lines);
  EXPECT_GT(FreeDiskSpace(tmp.path().c_str()), 0u);
  EXPECT_TRUE(lines.empty());
  std::wstring missing = L"Q:\\nowhere\\";
  SetLastError(0);
  EXPECT_EQ(FreeDiskSpace(missing.c_str()), 0u);
  // Put back before the first ASSERT, which leaves the test on failure: the hook would otherwise
  // stay set with a pointer to a vector that is gone.
  SetMessageAreaHook(old, oldContext);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].code.module, 1);
  EXPECT_EQ(lines[0].code.number, 1020);
  EXPECT_EQ(lines[0].text.rfind(L"Could not obtain disk space for \"" + missing + L"\" ", 0), 0u) << Narrow(lines[0].text);
}

TEST(Folders, RecentFilesList) {
  TempDir tmp;
  std::wstring before = CurrentDir();
  CreateDirectoryW(tmp.file(L"elsewhere").c_str(), nullptr);
  SetCurrentDirectoryW(tmp.file(L"elsewhere").c_str()); // the entries stay absolute
  for (auto name : {L"1", L"2", L"3", L"4", L"5"}) WriteFileBytes(tmp.file(name), {1});
  JArray<JString> list;
  for (auto name : {L"4", L"3", L"2", L"1"}) list.add(tmp.jfile(name));
  // Cuts the temporary folder from the front of each entry, so it works on absolute paths and
  // cannot be used after the last update below, which stores a relative one.
  auto names = [&] {
    std::wstring out;
    for (int i = 0; i < list.count; ++i) out += W(list[i]).substr(tmp.path().size() + 1);
    return out;
  };
  // The new file goes to the front and the limit of 4 drops the last entry, 1.
  UpdateRecentFilesList(list, tmp.jfile(L"5"), 4);
  EXPECT_EQ(names(), L"5432");
  // A file already in the list is moved to the front instead of being added twice.
  UpdateRecentFilesList(list, tmp.jfile(L"2"), 4);
  EXPECT_EQ(names(), L"2543");
  DeleteFileW(tmp.file(L"4").c_str());
  // The update also removes 4, which is gone from the disk.
  UpdateRecentFilesList(list, tmp.jfile(L"5"), 4);
  EXPECT_EQ(names(), L"523");

  // Paths inside the current folder are kept relative.
  SetCurrentDirectoryW(tmp.path().c_str());
  UpdateRecentFilesList(list, tmp.jfile(L"1"), 4);
  SetCurrentDirectoryW(before.c_str());
  ASSERT_EQ(list.count, 4);
  EXPECT_EQ(W(list[0]), L"1");
}
