// "config\test\veld-200.opt": the configuration file of each probe, stored
// byte for byte, read back, refused whole when damaged, and fuzzed.
#include <veld200/veld200options.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/currentdir.h>
#include <testsupport/fuzz.h>
#include <testsupport/veld200bytes.h>

namespace {

// The position in the list is the probe's index. The empty second name checks that a blank entry
// keeps its place between filled ones.
std::vector<std::wstring> const NAMES = {L"tester_configs\\VELD-200\\bobbin.cfg", L"",
                                         L"tester_configs\\VELD-200\\rotating.cfg", L"d:\\other\\x.cfg"};

// Reads four entries without checking the length, so the list must hold at least four names.
Veld200Options Named(std::vector<std::wstring> const &names) {
  Veld200Options o;
  for (int p = 0; p < 4; ++p) o.setConfigName(p, JString(names[p].c_str()));
  return o;
}

std::vector<std::string> NamesOf(Veld200Options const &o) {
  std::vector<std::string> out;
  for (int p = 0; p < 4; ++p) out.push_back(Narrow(o.getConfigName(p)));
  return out;
}

} // namespace

TEST(Veld200Options, StoredInTheProjectByteForByte) {
  InTempFolder project;
  Veld200Options o = Named(NAMES);
  EXPECT_EQ("config\\test\\veld-200.opt", Narrow(o.getFileName()));
  EXPECT_EQ("VELD-200 Options", Narrow(o.getTypeName()));
  BoxRecorder boxes;
  ASSERT_TRUE(o.store());
  EXPECT_EQ(0u, boxes.count());
  // The expected bytes come from the test's own writer and not from store(), so an error made
  // alike in storing and loading cannot hide. Hex text makes a difference readable.
  EXPECT_EQ(HexDump(veld200bytes::OptFile(NAMES).get()),
            HexDump(ReadFileBytes(project.file(L"config\\test\\veld-200.opt"))));
}

TEST(Veld200Options, ReadsTheNamesOfTheFourProbes) {
  InTempFolder project;
  veld200bytes::OptFile(NAMES).saveTo(project.place(L"config\\test\\veld-200.opt"));
  // Starts from other names, so a probe that load() skipped would show its old letter; "b" must
  // even give way to an empty name.
  Veld200Options o = Named({L"a", L"b", L"c", L"d"});
  BoxRecorder boxes;
  ASSERT_TRUE(o.load());
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ((std::vector<std::string>{"tester_configs\\VELD-200\\bobbin.cfg", "",
                                      "tester_configs\\VELD-200\\rotating.cfg", "d:\\other\\x.cfg"}),
            NamesOf(o));
  EXPECT_EQ("", Narrow(o.getConfigName(4))) << "no fifth probe";
  EXPECT_EQ("", Narrow(o.getConfigName(-1)));
}

// A missing file is refused silently and keeps the names, whereas a damaged one also shows a box.
TEST(Veld200Options, AMissingFileLoadsNothing) {
  InTempFolder project;
  Veld200Options o = Named({L"a", L"b", L"c", L"d"});
  BoxRecorder boxes;
  EXPECT_FALSE(o.load());
  EXPECT_EQ(0u, boxes.count());
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), NamesOf(o));
}

TEST(Veld200Options, ADamagedFileChangesNoName) {
  InTempFolder project;
  std::vector<uint8_t> cut = veld200bytes::OptFile(NAMES).get();
  // The first three names are still complete, so load() can pass only if it takes over no name
  // until the last one has been read.
  cut.resize(cut.size() - 10); // inside the last name
  ByteWriter foreign;
  foreign.fileHeader(L"VELD-100 Options", 1, 0).i32(1);
  struct Case {
    char const *what;
    std::vector<uint8_t> bytes;
    char const *reason;
  } const cases[] = {{"cut short", cut, "EOF"}, {"another type", foreign.get(), "Not a \"VELD-200 Options\" file."}};
  // Object and recorder are new for each case, so the count of one box and the unchanged names
  // belong to that case alone.
  for (Case const &k : cases) {
    WriteFileBytes(project.place(L"config\\test\\veld-200.opt"), k.bytes);
    Veld200Options o = Named({L"a", L"b", L"c", L"d"});
    BoxRecorder boxes;
    EXPECT_FALSE(o.load()) << k.what;
    ASSERT_EQ(1u, boxes.count()) << k.what;
    EXPECT_NE(std::string::npos, boxes.lastText().find(k.reason)) << boxes.lastText();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), NamesOf(o)) << k.what;
  }
}

TEST(Veld200Options, FuzzedFilesEndWithoutACrashOrAHoldOnMemory) {
  InTempFolder project;
  BoxRecorder boxes;
  FuzzTally tally = RunObjectFuzzDriver<Veld200Options>(
      {MakeFuzzSeed("four probes", veld200bytes::OptFile(NAMES)),
       MakeFuzzSeed("no names", veld200bytes::OptFile({L"", L"", L"", L""}))},
      400, 3402, FuzzBounds(),
      [](Veld200Options &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  // Both outcomes must occur. If every file were refused, or every file taken, the run would have
  // exercised just one side of the loader.
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}
