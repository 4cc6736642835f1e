/*
 * Loads a small test DLL through JLibrary, looks up its entry points by name or ordinal and calls
 * them, and checks what remains after freeing, a failed load or the end of the object. The tests
 * share one process and so one load count per DLL: each must leave the library unloaded for the
 * check that it is not loaded yet. The last test turns a GUID into text and back.
 */
#include <gtest/gtest.h>
#include <tavik/jguid.h>
#include <tavik/jlibrary.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <string>

namespace {

typedef int (*IntEntry)();

std::wstring TestLibPath() { return TestBinDir() + L"\\tavik_testlib.dll"; }

// Calls an entry that takes nothing and returns int; it must not be null. The step through void *
// avoids a compiler warning about casting between unlike function types.
int Call(FARPROC entry) { return reinterpret_cast<IntEntry>(reinterpret_cast<void *>(entry))(); }

TEST(JLibrary, EntryPointsByNameAndOrdinal) {
  JLibrary lib;
  ASSERT_TRUE(lib.loadLibrary(JString(TestLibPath().c_str())));
  EXPECT_TRUE(lib.isLoaded());
  EXPECT_EQ(std::wstring(lib.getPath()), TestLibPath());
  ASSERT_NE(lib.getProcAddress("Answer"), nullptr);
  EXPECT_EQ(Call(lib.getProcAddress("Answer")), 42);
  // "Answer" is exported with ordinal 5, so both lookups give the same address.
  EXPECT_EQ(lib.getProcAddress(5), lib.getProcAddress("Answer"));
  ASSERT_NE(lib.getProcAddress(9), nullptr);
  EXPECT_EQ(Call(lib.getProcAddress(9)), 7);
  EXPECT_EQ(lib.getProcAddress(0x10009), lib.getProcAddress(9)) << "only the low 16 bits count";
  EXPECT_EQ(lib.getProcAddress("Hidden"), nullptr) << "exported without a name";
  EXPECT_EQ(lib.getProcAddress("Missing"), nullptr);
  EXPECT_EQ(lib.getProcAddress(77), nullptr);
  EXPECT_EQ(lib.getProcAddress(0), nullptr);
  // The cast selects the lookup by name, so this checks a null name and the line before it ordinal
  // 0.
  EXPECT_EQ(lib.getProcAddress(static_cast<char const *>(nullptr)), nullptr);
  lib.freeLibrary();
  EXPECT_FALSE(lib.isLoaded());
  EXPECT_EQ(lib.getProcAddress("Answer"), nullptr);
}

TEST(JLibrary, NothingLoadedGivesNull) {
  JLibrary lib;
  EXPECT_FALSE(lib.isLoaded());
  EXPECT_EQ(lib.getProcAddress("Answer"), nullptr);
  EXPECT_EQ(lib.getProcAddress(5), nullptr);
  // Freeing is allowed when nothing is loaded.
  lib.freeLibrary();
}

TEST(JLibrary, FormattedPathWithMacros) {
  std::wstring dir = TestBinDir();
  SetEnvironmentVariableW(L"TAVIK_TEST_LIBDIR", dir.c_str());
  JLibrary lib;
  // The arguments fill in the file name, and the bracketed name is replaced by the environment
  // variable's value.
  ASSERT_TRUE(lib.loadLibraryF("[TAVIK_TEST_LIBDIR]\\%s_%s.dll", "tavik", "testlib"));
  EXPECT_EQ(std::wstring(lib.getPath()), TestLibPath()) << "the path is kept with its macros replaced";
  EXPECT_NE(lib.getProcAddress("Answer"), nullptr);
  lib.freeLibrary();
  SetEnvironmentVariableW(L"TAVIK_TEST_LIBDIR", nullptr);
}

TEST(JLibrary, FailedLoadLeavesNothingLoaded) {
  JLibrary lib;
  ASSERT_TRUE(lib.loadLibrary(JString(TestLibPath().c_str())));
  TempDir tmp;
  // A failed load also gives up the library loaded before, so the object does not keep the old
  // module under a new path.
  EXPECT_FALSE(lib.loadLibrary(tmp.jfile(L"missing.dll")));
  EXPECT_FALSE(lib.isLoaded());
  EXPECT_EQ(lib.getProcAddress("Answer"), nullptr);

  // A null value removes the variable, so the macro in the next path has nothing to stand for.
  SetEnvironmentVariableW(L"TAVIK_TEST_UNSET", nullptr);
  EXPECT_FALSE(lib.loadLibrary(JString(L"[TAVIK_TEST_UNSET]\\tavik_testlib.dll")));
  EXPECT_FALSE(lib.isLoaded());
}

TEST(JLibrary, StaysLoadedAfterTheObjectIsGone) {
  std::wstring path = TestLibPath();
  // GetModuleHandleW adds no reference, so looking does not keep the DLL loaded.
  HMODULE before = GetModuleHandleW(path.c_str());
  ASSERT_EQ(before, nullptr) << "another test left it loaded";
  {
    JLibrary lib;
    ASSERT_TRUE(lib.loadLibrary(JString(path.c_str())));
    JLibrary copy(lib);
    EXPECT_EQ(copy.getModule(), lib.getModule());
    EXPECT_EQ(std::wstring(copy.getPath()), path);
  }
  HMODULE after = GetModuleHandleW(path.c_str());
  EXPECT_NE(after, nullptr);
  // Neither destructor frees the module, so the test gives back a reference itself.
  if (after) FreeLibrary(after);
}

TEST(JGUID, TextFormBothWays) {
  wchar_t const *text = L"{00021401-0000-0000-C000-000000000046}";
  JGUID guid(text);
  EXPECT_EQ(guid.guid.Data1, 0x00021401u);
  // Data4 holds the last two groups of the text in reading order, from C0 to 46.
  EXPECT_EQ(guid.guid.Data4[0], 0xC0);
  EXPECT_EQ(guid.guid.Data4[7], 0x46);
  EXPECT_EQ(std::wstring(guid.getString()), text);
  EXPECT_TRUE(JGUID(L"{00021401-0000-0000-c000-000000000046}") == guid);
  // JGUID adds nothing to the 16 bytes of a GUID.
  EXPECT_EQ(sizeof(JGUID), 16u);
}

} // namespace
