// Layout plug-ins loaded from "[TOLVARAN_DIR]\lib\layout": the run tree's
// test layout type registers once however often the plug-ins are loaded, a
// library that cannot be loaded is reported and passed over, and a plug-in
// that unloads takes its screens with it, before its code goes.
#include <basislib/layoutlist.h>
#include "layouttypes.h"
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/logtail.h>
#include <testsupport/paths.h>
#include <testsupport/process.h>
#include <windows.h>

namespace {

// Belongs to the test program and not to a library, so it must stay registered, and keep its
// screens, when the plug-ins are unloaded.
ValueType local("Local", 4);
JString const TEST_LAYOUT("Test Layout");

// Counts instead of searching, so that a type registered twice shows as 2.
int CountTypes(JString const &name) {
  int n = 0;
  for (int i = 0; i < LayoutType::NumType(); ++i) n += LayoutType::GetName(i) == name;
  return n;
}

// Finds the library that contains an address, or null if no loaded module does. The reference
// count is left unchanged; otherwise each question would itself keep the library loaded and the
// unloading loop below could not finish.
HMODULE ModuleOf(void const *address) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<wchar_t const *>(address), &module);
  return module;
}

// Unloads every library whose layout type registered, as many times as it was loaded.
void UnloadLayoutPlugins() {
  HMODULE self = GetModuleHandleW(nullptr);
  // Goes from the back because unloading a library takes its types out of the registry, which
  // shortens the list during the walk.
  for (int i = LayoutType::NumType() - 1; i >= 0; --i) {
    // One library can take several entries with it, so the index may by now lie past the end and
    // is checked before use.
    if (i >= LayoutType::NumType()) continue;
    void const *type = LayoutType::layout_type[i];
    HMODULE module = ModuleOf(type);
    // Types made in the test program itself are passed over.
    if (!module || module == self) continue;
    // FreeLibrary only lowers a count, and LoadDLL may have raised it several times, so it is
    // repeated until the address no longer lies in that module. After that the type is gone and
    // its pointer serves only as an address.
    while (FreeLibrary(module) && ModuleOf(type) == module) {
    }
  }
}

// Points TOLVARAN_DIR at another folder for one scope and puts it back at the end, even when a
// failed assertion leaves the test early.
class TolvaranDir {
public:
  explicit TolvaranDir(std::wstring const &dir) {
    wchar_t value[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"TOLVARAN_DIR", value, MAX_PATH);
    // The call gives 0 when there is no value and the size needed when the buffer is too small, so
    // the text is saved only if it fitted whole.
    had = n > 0 && n < MAX_PATH;
    if (had) saved.assign(value, n);
    // A null value removes the variable, so an empty folder name means unset and not set to
    // nothing.
    SetEnvironmentVariableW(L"TOLVARAN_DIR", dir.empty() ? nullptr : dir.c_str());
  }
  ~TolvaranDir() { SetEnvironmentVariableW(L"TOLVARAN_DIR", had ? saved.c_str() : nullptr); }

private:
  bool had;
  std::wstring saved;
};

class LayoutPluginTest : public ::testing::Test {
protected:
  BoxRecorder boxes;
  void SetUp() override { EmptyScreens(); }
  void TearDown() override {
    // The order matters: the destructors of plug-in layouts are code inside the library, so the
    // screens must go while it is still loaded.
    EmptyScreens();
    UnloadLayoutPlugins();
  }
  static void EmptyScreens() {
    for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
      delete Lay[i];
      Lay[i] = nullptr;
    }
  }
};

} // namespace

TEST_F(LayoutPluginTest, RunTreePluginRegistersItsTypeOnceHoweverOftenLoaded) {
  // Relies on the teardown of earlier tests having unloaded the plug-ins; one left loaded would
  // make the counts below meaningless.
  ASSERT_EQ(0, CountTypes(TEST_LAYOUT));
  LayoutType::LoadDLL();
  EXPECT_EQ(1, CountTypes(TEST_LAYOUT));
  LayoutType::LoadDLL();
  EXPECT_EQ(1, CountTypes(TEST_LAYOUT));
  EXPECT_EQ(1, CountTypes(JString("Local")));
  EXPECT_EQ(0u, boxes.count());

  Layout *l = LayoutType::MakeLayout(TEST_LAYOUT);
  ASSERT_NE(nullptr, l);
  EXPECT_EQ(TEST_LAYOUT, l->getTypeName());
  EXPECT_EQ(1, l->numLiss());
  EXPECT_EQ(2, l->numStrip());
  EXPECT_FALSE(l->isValid());
  delete l;
}

TEST_F(LayoutPluginTest, UnloadedPluginDestroysItsScreensAndLeavesTheRegistry) {
  LayoutType::LoadDLL();
  // Slots count from 0 and names from 1, so 0, 4 and 15 become "Screen 1", "Screen 5" and "Screen
  // 16" in the log. They cover both ends of the list.
  for (int i : {0, 4, 15}) {
    Lay[i] = LayoutType::MakeLayout(TEST_LAYOUT);
    Lay[i]->name.set("Screen %d", i + 1);
  }
  Lay[5] = Make(local, "Mine", 5);
  // Taken just before unloading, so that the lines found must come from the unloading.
  uint64_t mark = LogMark();
  UnloadLayoutPlugins();
  std::string log = LogSince(mark);
  for (char const *line : {"Test layout \"Screen 1\" destroyed", "Test layout \"Screen 5\" destroyed",
                           "Test layout \"Screen 16\" destroyed"})
    EXPECT_NE(std::string::npos, log.find(line)) << line;
  for (int i = 0; i < LayoutList::NUM_SCREEN; ++i) {
    if (i != 5) {
      EXPECT_EQ(nullptr, Lay[i]) << i;
    }
  }
  EXPECT_EQ(5, Lay[5]->numLiss());
  EXPECT_EQ(0, CountTypes(TEST_LAYOUT));

  LayoutType::LoadDLL(); // loads anew and registers again
  EXPECT_EQ(1, CountTypes(TEST_LAYOUT));
}

TEST_F(LayoutPluginTest, LibraryThatCannotLoadIsReportedAndTheRestLoad) {
  TempDir tmp;
  std::wstring folder = tmp.file(L"lib\\layout");
  CreateDirectoryW(tmp.file(L"lib").c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  ByteWriter junk;
  // Six bytes that start like a Windows library but are far too short to be one, so the file is
  // found and then fails to load.
  junk.u8('M').u8('Z').i32(0x12345678);
  ASSERT_TRUE(junk.saveTo(folder + L"\\broken.dll"));
  // Windows treats the copy under its new name as a library of its own, so it registers a second
  // type with the same name.
  ASSERT_TRUE(CopyFileW((TreeDir() + L"\\lib\\layout\\testlayout.dll").c_str(), (folder + L"\\copy.dll").c_str(),
                        FALSE));
  LayoutType::LoadDLL(); // the run tree's first
  {
    TolvaranDir dir(tmp.path());
    LayoutType::LoadDLL();
  }
  ASSERT_EQ(1u, boxes.count());
  EXPECT_EQ("Could not load layout DLL '" + Narrow(folder) + "\\broken.dll'.", boxes.lastText());
  EXPECT_NE(std::string::npos, boxes.lastTitle().find("(02-1130)"));
  // Both libraries register "Test Layout": the one registered first makes the layouts.
  ASSERT_EQ(2, CountTypes(TEST_LAYOUT));
  // The search has no end check; it relies on the assertion above that the name is present.
  int first = 0;
  while (LayoutType::GetName(first) != TEST_LAYOUT) ++first;
  Layout *l = LayoutType::MakeLayout(TEST_LAYOUT);
  EXPECT_EQ(LayoutType::layout_type[first], l->getType());
  // The address of the type tells the two libraries apart, which its name cannot do.
  EXPECT_EQ(GetModuleHandleW(L"testlayout.dll"), ModuleOf(l->getType()));
  delete l;
}

TEST_F(LayoutPluginTest, UnsetInstallationFolderIsReportedAndLoadsNothing) {
  {
    TolvaranDir dir(L"");
    LayoutType::LoadDLL();
  }
  ASSERT_EQ(1u, boxes.count());
  // A position of 0 means that the message starts with this text. What follows the blank line is
  // left open.
  EXPECT_EQ(0u, boxes.lastText().find("Could not load layout DLL '[TOLVARAN_DIR]\\lib\\layout'.\n\n"));
  EXPECT_EQ(0, CountTypes(TEST_LAYOUT));
}

// At exit the plug-in's screens are destroyed while its code is still loaded,
// whether their windows still exist or went with the main window.
TEST(LayoutPluginExit, ScreensGoBeforeThePluginAtExit) {
  for (wchar_t const *how : {L"open", L"closed"}) {
    TempDir tmp;
    std::wstring project = tmp.file(L"project");
    ASSERT_TRUE(CopyTree(DemoProjectDir(), project));
    // Both variables point to the test's own folder because the program's log is read from there
    // afterwards.
    ProgramResult run = RunProgram(Quoted(TestBinDir() + L"\\layout_exit.exe") + L" " + Quoted(project) + L" " + how,
                                   {{L"TEMP", tmp.path()}, {L"TMP", tmp.path()}});
    ASSERT_TRUE(run.ended) << Narrow(how);
    EXPECT_EQ(0u, run.exitCode) << Narrow(how);
    std::vector<uint8_t> bytes = ReadFileBytes(tmp.file(L"layout_exit.log"));
    std::string log(bytes.begin(), bytes.end());
    size_t exitReached = log.find("exit reached");
    size_t unloaded = log.find("Test layout plugin unloaded");
    EXPECT_NE(std::string::npos, exitReached) << Narrow(how);
    EXPECT_NE(std::string::npos, unloaded) << Narrow(how);
    for (int i = 1; i <= 4; ++i) {
      std::string line = "Test layout \"S" + std::to_string(i) + "\" destroyed";
      // Positions in the log stand for order in time. The check above that the unload line exists
      // is needed: a missing one gives npos, the largest value, and each position found would then
      // count as earlier.
      size_t at = log.find(line);
      EXPECT_NE(std::string::npos, at) << Narrow(how) << ": " << line;
      EXPECT_LT(at, unloaded) << Narrow(how) << ": " << line;
    }
  }
}
