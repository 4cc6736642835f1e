// The logged-on user's file: user records of both versions read, the newest
// written byte for byte, a missing file leaving nobody logged on, and a bad
// file leaving the user as it was.
#include "logonusers.h"
#include "shellbytes.h"
#include <basislib/logon.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>

// These tests exercise LogonOptions against config\system\logon.opt inside a temporary project. A
// ByteWriter lays down the header and a user record, the bytes are saved at that path, and an
// options object loads them. Because the expected bytes are built apart from the class, a mistake
// made alike in store() and load() would still show. The options name their file by a relative
// path, so the InProject object is set up before anything is loaded or stored.
TEST(LogonOptions, AMissingFileLeavesNobodyLoggedOn) {
  fixture::InProject project;
  BoxRecorder boxes;
  LogonOptions o;
  EXPECT_FALSE(o.load());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(o.isValid());
  EXPECT_EQ(Narrow(o.getFileName()), "config\\system\\logon.opt");
  EXPECT_EQ(Narrow(o.getTypeName()), "Logon Options");
  EXPECT_EQ(o.getVersion(), 1);
}

TEST(LogonOptions, TheLibraryStartsWithNobodyLoggedOn) {
  // LogonOpt is the library's global object. The other tests here load objects of their own, so it
  // is still in its starting state whatever order they run in.
  EXPECT_FALSE(LogonOpt.isValid());
  EXPECT_FALSE(LogonOpt.isLoaded());
}

TEST(LogonOptions, StoresTheUserRecordOfVersionTwo) {
  fixture::InProject project;
  LogonOptions o;
  o.user = User(L"Ann Lee", L"AL7", L"III");
  ASSERT_TRUE(o.store());
  ByteWriter expected = fixture::LogonHeader();
  fixture::User(expected, L"Ann Lee", L"AL7", L"III");
  EXPECT_EQ(HexDump(ReadFileBytes(project.file(L"config\\system\\logon.opt"))), HexDump(expected.get()));

  // A second object is loaded so that the values can only have come from the file.
  LogonOptions back;
  ASSERT_TRUE(back.load());
  EXPECT_TRUE(back.isValid());
  EXPECT_EQ(Narrow(back.user.name), "Ann Lee");
  EXPECT_EQ(Narrow(back.user.id), "AL7");
  EXPECT_EQ(Narrow(back.user.level), "III");
}

TEST(LogonOptions, ReadsUserRecordsOfBothVersions) {
  struct Case {
    char const *what;
    std::function<void(ByteWriter &)> record;
    // What load() must make of the record. Version 1 keeps the name in parts, which are trimmed,
    // capitalised and joined with single blanks, an empty middle name being left out: "mary",
    // "ann", "SMITH" gives "Mary Ann Smith".
    char const *name, *id, *level;
  } cases[] = {
      {"version 2", [](ByteWriter &w) { fixture::User(w, L"Bo Chan", L"BC", L"II"); }, "Bo Chan", "BC", "II"},
      {"version 1 with a middle name",
       [](ByteWriter &w) { fixture::UserV1(w, L"mary", L"ann", L"SMITH", L"MS", L"I"); }, "Mary Ann Smith",
       "MS", "I"},
      {"version 1 without one", [](ByteWriter &w) { fixture::UserV1(w, L"jo", L"", L"king", L"JK", L"IIA"); },
       "Jo King", "JK", "IIA"},
      {"version 1, spare blanks", [](ByteWriter &w) { fixture::UserV1(w, L" al", L"", L"ray ", L"AR", L"T"); },
       "Al Ray", "AR", "T"},
      {"logged off", [](ByteWriter &w) { fixture::User(w, L"", L"", L""); }, "", "", ""},
  };
  fixture::InProject project;
  for (Case const &c : cases) {
    ByteWriter w = fixture::LogonHeader();
    c.record(w);
    ASSERT_TRUE(w.saveTo(project.place(L"config\\system\\logon.opt")));
    LogonOptions o;
    // Starting from a filled-in user shows that the logged-off record really clears the fields.
    o.user = User(L"Before", L"B4", L"0");
    ASSERT_TRUE(o.load()) << c.what;
    EXPECT_EQ(Narrow(o.user.name), c.name) << c.what;
    EXPECT_EQ(Narrow(o.user.id), c.id) << c.what;
    EXPECT_EQ(Narrow(o.user.level), c.level) << c.what;
    // Validity follows the id alone: the logged-off row has an empty id, so its first character is
    // 0 and false is expected.
    EXPECT_EQ(o.isValid(), *c.id != 0) << c.what;
  }
}

TEST(LogonOptions, ABadFileLeavesTheUserAsItWas) {
  fixture::InProject project;
  ByteWriter cut = fixture::LogonHeader();
  cut.i32(2).jstring(L"Half Written").jstring(L"HW"); // no level
  ByteWriter unknown = fixture::LogonHeader();
  // This record is complete and differs only in its version number, 3, so the refusal must come
  // from the version check.
  unknown.i32(3).jstring(L"Next").jstring(L"NX").jstring(L"I");
  for (ByteWriter const *bad : {&cut, &unknown}) {
    ASSERT_TRUE(bad->saveTo(project.place(L"config\\system\\logon.opt")));
    LogonOptions o;
    o.user = User(L"Kept User", L"KU", L"II");
    BoxRecorder boxes;
    EXPECT_FALSE(o.load());
    EXPECT_EQ(boxes.lastTitle(), "Tolvaran (01-1013)");
    // In the cut file the name and id can be read before the end is met, so load() must not leave
    // those parts in the user.
    EXPECT_EQ(Narrow(o.user.name), "Kept User");
    EXPECT_EQ(Narrow(o.user.id), "KU");
    EXPECT_EQ(Narrow(o.user.level), "II");
  }
}

TEST(LogonOptions, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  fixture::InProject project;
  BoxRecorder boxes;
  ByteWriter valid = fixture::LogonHeader();
  fixture::UserV1(valid, L"first", L"middle", L"last", L"ID1", L"II");
  FuzzTally tally = RunObjectFuzzDriver<LogonOptions>(
      {MakeFuzzSeed("logon options", valid)}, 400, 803, FuzzBounds(),
      [](LogonOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  // Both tallies must be above zero: a run that refused every file, or took every one, would
  // exercise only one way out of load().
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
