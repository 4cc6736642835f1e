/*
 * Checks how option files are stored and loaded, using real files in a temporary folder.
 * TestOptions supplies the fields and counts the handler calls, while OptionBytes builds the same
 * format separately, so that stored files can be compared byte by byte and files with a chosen
 * version or type can be fed to load. Failures are expected as a false result plus a message box,
 * which a BoxRecorder set up before the call captures. The path an object remembers links the
 * calls: load and store without arguments work on it.
 */
#include <gtest/gtest.h>
#include <tavik/jexception.h>
#include <tavik/optionfile.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <vector>

namespace {

// Version 1 holds a number; version 2 on adds a name. failAfter >= 0 makes
// writing fail after that many fields, as a full disk would.
class TestOptions : public OptionFile {
public:
  // The defaults 7 and "seven" show later whether a load touched a field.
  int number = 7;
  JString name = JString(L"seven");
  // Gets one entry for each IO call, from loading and storing alike.
  std::vector<int> versionsSeen;
  int loads = 0, stores = 0;
  int failAfter = -1;

  // The type name must equal the default type in OptionBytes, or load refuses the files built
  // there.
  explicit TestOptions(int currentVersion = 2) {
    typeName = L"Test Options";
    version = currentVersion;
  }
  void setFile(JString const &path) { fileName = path; }
  void setType(wchar_t const *type) { typeName = type; }

  // One method serves both directions: the JFile either reads into the fields or writes them out.
  // On loading, fileVersion is the version found in the file; on storing, it is the object's own.
  // The order of the fields is the file format and must match OptionBytes.
  void IO(JFile &f, int fileVersion) override {
    versionsSeen.push_back(fileVersion);
    f.IO(&number);
    // With failAfter at 1 the store breaks off after the number and before the name. The second
    // text replaces the %s, and the combined message is what the box must show below its own first
    // line.
    if (failAfter == 1) throw TavikException(1, "Could not write to file.\n%s.", "No space left on device");
    if (fileVersion >= 2) f.IO(&name);
  }
  void loadHandler() override { ++loads; }
  void storeHandler() override { ++stores; }
};

// A null name leaves the second field out, which is how a version 1 file looks.
std::vector<uint8_t> OptionBytes(int version, int number, std::wstring const *name,
                                 std::wstring const &type = L"Test Options") {
  ByteWriter w;
  // Only the type and the version vary between files. The version takes 16 bits here, although IO
  // receives it as an int.
  w.u32(0x12345678).i32(2).i32(100).fixedText(type, 101).i16(version).i16(0).i16(6).i16(2).i32(0);
  w.i32(number);
  if (name) w.jstring(*name);
  return w.get();
}

std::string FullText(std::wstring const &path) { return Narrow(path); }
// The open error names the path relative to the current folder.
std::string RelText(std::wstring const &path) {
  JString rel = GetRelPath(path.c_str());
  return Narrow(static_cast<wchar_t *>(rel));
}

} // namespace

TEST(OptionFile, StoresTheHeaderAndTheFields) {
  TempDir tmp;
  TestOptions opt(5);
  // Four different bytes, so a wrong byte order or width would show in the dump.
  opt.number = 0x0A0B0C0D;
  opt.name = L"xyz";
  BoxRecorder boxes;
  ASSERT_TRUE(opt.store(tmp.jfile(L"cfg\\a.opt"), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(opt.stores, 1);
  std::wstring name = L"xyz";
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"cfg\\a.opt"))), HexDump(OptionBytes(5, 0x0A0B0C0D, &name)));
  EXPECT_EQ(opt.versionsSeen, std::vector<int>{5});
  // The finished file stands alone in its folder: storing leaves no helper file behind.
  EXPECT_EQ(FolderNames(tmp.file(L"cfg")), std::vector<std::wstring>{L"a.opt"});

  // The object's version 1 is lower than the file's 5 on purpose: if load passed 1 to IO, the name
  // would be skipped and stay "seven".
  TestOptions back(1);
  back.number = 0;
  ASSERT_TRUE(back.load(tmp.jfile(L"cfg\\a.opt"), true));
  EXPECT_EQ(back.versionsSeen, std::vector<int>{5}); // the file's version goes to IO
  EXPECT_EQ(back.getVersion(), 1);                   // the object's stays
  EXPECT_EQ(back.number, 0x0A0B0C0D);
  EXPECT_TRUE(back.name == JString(L"xyz"));
  EXPECT_EQ(back.loads, 1);
  EXPECT_TRUE(back.isLoaded());
}

// The version 1 file has to be loaded first, while the name still has its default, to show that a
// field missing from the file is left alone. A version above the object's own 2 is not refused: 9
// reaches IO and the name is read.
TEST(OptionFile, ReadsOlderVersionsByTheVersionInTheFile) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"v1.opt"), OptionBytes(1, 42, nullptr));
  std::wstring future = L"later";
  WriteFileBytes(tmp.file(L"v9.opt"), OptionBytes(9, 43, &future));
  TestOptions opt;
  ASSERT_TRUE(opt.load(tmp.jfile(L"v1.opt"), true));
  EXPECT_EQ(opt.number, 42);
  EXPECT_TRUE(opt.name == JString(L"seven"));
  ASSERT_TRUE(opt.load(tmp.jfile(L"v9.opt"), true));
  EXPECT_EQ(opt.versionsSeen, (std::vector<int>{1, 9}));
  EXPECT_TRUE(opt.name == JString(L"later"));
}

// A missing file makes load return false silently as long as the must-exist flag is off, as it is
// by default. An empty path ends store before its handler runs, hence the 0.
TEST(OptionFile, EmptyOrMissingPathsReportNothing) {
  TempDir tmp;
  BoxRecorder boxes;
  TestOptions opt;
  EXPECT_FALSE(opt.load(JString(), true));
  EXPECT_FALSE(opt.store(JString(), true));
  EXPECT_EQ(opt.stores, 0);
  EXPECT_FALSE(opt.load(tmp.jfile(L"none.opt"), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(opt.number, 7);
  EXPECT_FALSE(opt.isLoaded());
}

// The cases fail at successive stages, and the number tells how far load got. A missing file and a
// wrong type stop it before IO, leaving 7; the cut file fails after the number was read, leaving
// 55.
TEST(OptionFile, LoadFailuresShowTheLoadError) {
  TempDir tmp;
  std::wstring name = L"n";
  WriteFileBytes(tmp.file(L"other.opt"), OptionBytes(2, 99, &name, L"Print Options"));
  std::vector<uint8_t> cut = OptionBytes(2, 55, &name);
  // The missing bytes belong to the name, which comes last, so the number before it is still
  // whole.
  cut.resize(cut.size() - 3);
  WriteFileBytes(tmp.file(L"cut.opt"), cut);
  std::string cutPath = FullText(tmp.file(L"cut.opt"));
  std::string nonePath = FullText(tmp.file(L"none.opt"));

  struct Case {
    std::wstring file;
    bool mustExist;
    std::string text;
    int number; // after the failure
  } cases[] = {
      {L"none.opt", true,
       "Could not load option file \"" + nonePath + "\".\n\nError[2] opening \"" + RelText(tmp.file(L"none.opt")) +
           "\".\nNo such file or directory.",
       7},
      {L"other.opt", false,
       "Could not load option file \"" + FullText(tmp.file(L"other.opt")) + "\".\n\nNot a \"Test Options\" file.", 7},
      // Fields read before the failure keep what was read.
      {L"cut.opt", false,
       "Could not load option file \"" + cutPath + "\".\n\nError reading \"" + cutPath + "\".\nEOF while reading.",
       55},
  };
  for (auto &c : cases) {
    TestOptions opt;
    opt.setMustExist(c.mustExist);
    BoxRecorder boxes;
    EXPECT_FALSE(opt.load(tmp.jfile(c.file), true));
    ASSERT_EQ(boxes.count(), 1u) << Narrow(c.file);
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    EXPECT_EQ(boxes.lastText(), c.text);
    // The mask removes the button bits, so only the icon is compared.
    EXPECT_EQ(boxes.last().type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_EQ(opt.number, c.number) << Narrow(c.file);
    // The load handler runs only after all fields were read.
    EXPECT_EQ(opt.loads, 0);
    EXPECT_FALSE(opt.isLoaded());
  }
}

// The loaded flag means that some load has succeeded, not that the latest one did.
TEST(OptionFile, LoadedFlagSurvivesALaterFailure) {
  TempDir tmp;
  std::wstring name = L"n";
  WriteFileBytes(tmp.file(L"good.opt"), OptionBytes(2, 1, &name));
  WriteFileBytes(tmp.file(L"bad.opt"), OptionBytes(2, 1, &name, L"Other"));
  TestOptions opt;
  ASSERT_TRUE(opt.load(tmp.jfile(L"good.opt"), true));
  BoxRecorder boxes;
  EXPECT_FALSE(opt.load(tmp.jfile(L"bad.opt"), true));
  EXPECT_TRUE(opt.isLoaded());
}

// The second argument decides whether the given path becomes the object's own. With false it
// serves that one call only: the values come from other.opt, yet the plain store writes mine.opt,
// and storing to third.opt leaves mine.opt as the file name.
TEST(OptionFile, LoadWithoutSettingThePathKeepsTheFileName) {
  TempDir tmp;
  std::wstring name = L"other";
  WriteFileBytes(tmp.file(L"other.opt"), OptionBytes(2, 11, &name));
  TestOptions opt;
  opt.setFile(tmp.jfile(L"mine.opt"));
  ASSERT_TRUE(opt.load(tmp.jfile(L"other.opt"), false));
  EXPECT_EQ(opt.number, 11);
  EXPECT_TRUE(opt.getFileName() == tmp.jfile(L"mine.opt"));
  ASSERT_TRUE(opt.store());
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"mine.opt"))), HexDump(OptionBytes(2, 11, &name)));
  opt.number = 12;
  ASSERT_TRUE(opt.store(tmp.jfile(L"third.opt"), false));
  EXPECT_TRUE(opt.getFileName() == tmp.jfile(L"mine.opt"));
  TestOptions again;
  again.setFile(tmp.jfile(L"third.opt"));
  ASSERT_TRUE(again.load());
  EXPECT_EQ(again.number, 12);
}

TEST(OptionFile, AFailedStoreKeepsTheOldCopy) {
  TempDir tmp;
  TestOptions opt;
  opt.number = 1;
  ASSERT_TRUE(opt.store(tmp.jfile(L"keep.opt"), true));
  std::vector<uint8_t> before = ReadFileBytes(tmp.file(L"keep.opt"));

  opt.number = 2;
  opt.failAfter = 1;
  BoxRecorder boxes;
  // Without a path this goes to keep.opt, remembered from the first store. The store handler runs
  // before anything is written, so it counts this failed attempt too.
  EXPECT_FALSE(opt.store());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1014)");
  EXPECT_EQ(boxes.lastText(), "Could not store option file.\n\nCould not write to file.\nNo space left on device.");
  EXPECT_EQ(opt.stores, 2); // the handler has run
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"keep.opt"))), HexDump(before));
  // The unfinished output must be gone as well, not just the old file intact.
  EXPECT_EQ(FolderNames(tmp.path()), std::vector<std::wstring>{L"keep.opt"});
}

TEST(OptionFile, AStoreThatCannotOpenItsFileIsReported) {
  TempDir tmp;
  WriteFileBytes(tmp.file(L"plain"), {1});
  TestOptions opt;
  BoxRecorder boxes;
  EXPECT_FALSE(opt.store(tmp.jfile(L"plain\\x.opt"), true)); // a file stands where the folder should
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1014)");
  // Searching backwards from position 0 can only match at the start, so this tests the beginning
  // of the text and leaves the error number and path open.
  EXPECT_EQ(boxes.lastText().rfind("Could not store option file.\n\nError[", 0), 0u) << boxes.lastText();
}

// The file name keeps the macro as written, and it is expanded anew on each use. That is why the
// last store fails once the variable is removed, although the same object stored successfully
// before.
TEST(OptionFile, MacrosInThePath) {
  TempDir tmp;
  SetEnvironmentVariableW(L"TV_OPT_DIR", tmp.path().c_str());
  TestOptions opt;
  opt.number = 31;
  ASSERT_TRUE(opt.store(JString(L"[TV_OPT_DIR]\\m.opt"), true));
  EXPECT_TRUE(opt.getFileName() == JString(L"[TV_OPT_DIR]\\m.opt"));
  TestOptions back;
  ASSERT_TRUE(back.load(JString(L"[TV_OPT_DIR]\\m.opt"), true));
  EXPECT_EQ(back.number, 31);

  // Without the variable: a box, never an exception, whether or not the file must exist.
  SetEnvironmentVariableW(L"TV_OPT_DIR", nullptr);
  // Failed expansion is an error of its own, so the box appears even with the flag off, unlike for
  // a file that is merely missing.
  for (bool mustExist : {false, true}) {
    TestOptions missing;
    missing.setMustExist(mustExist);
    BoxRecorder boxes;
    EXPECT_FALSE(missing.load(JString(L"[TV_OPT_DIR]\\m.opt"), true));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    EXPECT_EQ(boxes.lastText(),
              "Could not load option file \"[TV_OPT_DIR]\\m.opt\".\n\nGetEnvironmentVariable(TV_OPT_DIR) failed.");
  }
  BoxRecorder boxes;
  EXPECT_FALSE(opt.store());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.lastText(), "Could not store option file.\n\nGetEnvironmentVariable(TV_OPT_DIR) failed.");
}

TEST(OptionFile, CopiesCarryAllFields) {
  TempDir tmp;
  std::wstring name = L"n";
  WriteFileBytes(tmp.file(L"c.opt"), OptionBytes(2, 5, &name));
  // Version 3 differs from both the default and the file's 2, so the checks below show that the
  // object's own version was copied and that loading did not change it.
  TestOptions opt(3);
  opt.setMustExist(true);
  ASSERT_TRUE(opt.load(tmp.jfile(L"c.opt"), true));
  TestOptions copy(opt);
  EXPECT_EQ(copy.getVersion(), 3);
  EXPECT_TRUE(copy.getFileName() == tmp.jfile(L"c.opt"));
  EXPECT_TRUE(copy.getTypeName() == JString(L"Test Options"));
  EXPECT_TRUE(copy.isLoaded());
  TestOptions assigned;
  assigned = opt;
  EXPECT_TRUE(assigned.isLoaded());
  EXPECT_EQ(assigned.getVersion(), 3);
  // the must-exist flag came along: a missing file is reported
  BoxRecorder boxes;
  EXPECT_FALSE(assigned.load(tmp.jfile(L"none.opt"), false));
  EXPECT_EQ(boxes.count(), 1u);
}
