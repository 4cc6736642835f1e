#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/jsafestore.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>

namespace {
bool Exists(std::wstring const &path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteInts(JFile &f, std::initializer_list<int> values) {
  for (int v : values) f.IO(&v);
}
} // namespace

TEST(JSafeStore, CommitReplacesTheTarget) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9, 9});
  {
    JSafeStore out(tmp.jfile(L"t.bin"));
    EXPECT_TRUE(out.getTempPath() == tmp.jfile(L"t.bin.tmp"));
    out.open();
    WriteInts(out.file(), {1, 2});
    EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9, 9})); // untouched while writing
    out.commit();
    EXPECT_TRUE(out.isCommitted());
  }
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"t.bin"))), "01 00 00 00 02 00 00 00 ");
  EXPECT_FALSE(Exists(tmp.file(L"t.bin.tmp")));
}

TEST(JSafeStore, WithoutCommitTheOldCopyStays) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9, 9});
  try {
    JSafeStore out(tmp.jfile(L"t.bin"));
    WriteHeader(out.file(), JString(L"GenFile"), 1, 0);
    throw TavikException(1, "Could not write to file.\n%s.", "disk full");
  } catch (TavikException &) {
  }
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9, 9}));
  EXPECT_FALSE(Exists(tmp.file(L"t.bin.tmp")));
}

TEST(JSafeStore, NewFilesGetTheirFoldersAndMacrosAreReplaced) {
  TempDir tmp;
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
  EXPECT_EQ(error.rfind("Could not replace \"" + Narrow(tmp.file(L"dir.bin")) + "\".\n", 0), 0u) << error;
  EXPECT_FALSE(out.isCommitted());
  EXPECT_TRUE(Exists(tmp.file(L"dir.bin\\inside")));
  EXPECT_FALSE(Exists(tmp.file(L"dir.bin.tmp")));
}

TEST(JSafeStore, CommitWithoutAnOpenFileFails) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"t.bin"), {9});
  JSafeStore out(tmp.jfile(L"t.bin"));
  EXPECT_THROW(out.commit(), TavikException);
  EXPECT_EQ(ReadFileBytes(tmp.file(L"t.bin")), (std::vector<uint8_t>{9}));
}
