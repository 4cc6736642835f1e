// Fuzz drivers of the toolkit's readers: stored texts, file headers, option
// files (print options, custom colours), text macros and plot settings, each
// given mutated copies of well-formed files; and the room the driver leaves
// for the copies of the input's path that readers make.
#include "tavikbytes.h"
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <tavik/jcolordlg.h>
#include <tavik/jfile.h>
#include <tavik/jmacro.h>
#include <tavik/jplotwin.h>
#include <tavik/jprintoptions.h>
#include <testsupport/fuzz.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

int const RUNS = 1500;

// Opens the input for reading as the readers' callers do.
struct InputFile {
  JFile f;
  explicit InputFile(std::wstring const &path) { f.open(path.c_str(), L"rb"); }
};

} // namespace

TEST(Fuzz, StoredTexts) {
  ByteWriter texts;
  texts.jstring(L"").jstring(L"abc").jstring(std::wstring(300, L'x')).jstring(std::wstring(L"a\0b", 3), 1);
  ByteWriter one;
  one.jstring(std::wstring(1000, L'y'));
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("texts", texts), MakeFuzzSeed("a long text", one)};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 101, FuzzBounds(), [](std::wstring const &path) {
    InputFile in(path);
    JString text("before");
    while (in.f.bytesLeft() > 0) text.read(in.f);
    return true;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, FileHeaders) {
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("header 2", ByteWriter().fileHeader(L"GenFile", 1, 0)),
                                 MakeFuzzSeed("header 1", ByteWriter().fileHeader(L"GenFile", 7, 3, 1))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 102, FuzzBounds(), [](std::wstring const &path) {
    JFile f(path.c_str());
    JFileHeader h;
    ReadHeader(f, h, JString(L"GenFile"));
    return true;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

// A load that fails leaves the options as they were.
TEST(Fuzz, PrintOptionFiles) {
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("print options", OptionFileBytes(7, L"Tube List", 1.25))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 103, FuzzBounds(), [](std::wstring const &path) {
    PrintOptions options;
    options.setMustExist(true);
    options.args.marginLeft = 9;
    options.args.section(RS_REPORT_TITLE).text = "kept";
    bool taken = options.load(JString(path.c_str()), true);
    if (!taken) {
      EXPECT_EQ(options.args.marginLeft, 9);
      EXPECT_TRUE(options.args.section(RS_REPORT_TITLE).text == "kept");
    }
    return taken;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, CustomColourFiles) {
  ByteWriter colours;
  colours.fileHeader(L"Custom Color Options", 1, 0);
  for (uint32_t i = 0; i < 16; ++i) colours.u32(0x10203 * i);
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("custom colours", colours)};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS / 3, 104, FuzzBounds(), [](std::wstring const &path) {
    CustomColorOptions options;
    options.setMustExist(true);
    COLORREF first = options.getColors()[0];
    bool taken = options.load(JString(path.c_str()), true);
    if (!taken) {
      EXPECT_EQ(options.getColors()[0], first);
    }
    return taken;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, TextMacros) {
  ByteWriter list;
  list.i32(1).count(3);
  list.i32(1).jstring(L"[UNIT]").jstring(L"SG-A");
  list.i32(1).jstring(L"[CUR DATE]").jstring(L"");
  list.i32(2).jstring(L"[A]").jstring(L"x[B]y");
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("macros", list), MakeFuzzSeed("no macros", ByteWriter().i32(1).count(0))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS, 105, FuzzBounds(), [](std::wstring const &path) {
    InputFile in(path);
    JMacro macros;
    macros.set(JString("[KEEP]"), "%s", "me");
    try {
      macros.IO(in.f);
    } catch (TavikException &) {
      EXPECT_EQ(macros.numEntry(), 1);
      throw;
    }
    return true;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, PlotSettings) {
  double const xc[2] = {1.5, -2}, yc[2] = {0.25, 8};
  int const xOn[2] = {1, 0}, yOn[2] = {0, 1};
  uint32_t const xCol[2] = {0xFF, 0xFF0000}, yCol[2] = {0xFF00, 0};
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("settings 2", ParamBytes(2, 5, -3, 4, 1, 2, xc, yc, xOn, yOn, xCol, yCol)),
      MakeFuzzSeed("settings 1", ParamBytes(1, 6, 2, 0, 0, 1, xc, yc, xOn, yOn, xCol, yCol))};
  FuzzTally tally = RunFuzzDriver(seeds, RUNS / 3, 106, FuzzBounds(), [](std::wstring const &path) {
    InputFile in(path);
    PlotWinParam param;
    param.tag = 77;
    try {
      param.IO(in.f);
    } catch (TavikException &) {
      EXPECT_EQ(param.tag, 77);
      throw;
    }
    return true;
  });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

namespace {
size_t longestPathGiven = 0;
// A reader that copies its input's path as readers do into their texts,
// messages and the names of files beside the input.
void ReadCopyingThePath(int copies, int runs) {
  ByteWriter bytes;
  bytes.i32(1);
  RunFuzzDriver({MakeFuzzSeed("any input", bytes)}, runs, 107, FuzzBounds(), [copies](std::wstring const &path) {
    longestPathGiven = std::max(longestPathGiven, path.size());
    std::vector<JString> texts;
    texts.reserve(static_cast<size_t>(copies));
    for (int i = 0; i < copies; ++i) texts.emplace_back(path.c_str());
    return true;
  });
}
} // namespace

// The bounds do not depend on where the build lies: every input lies at a
// path about as long as the system allows, of which a reader may make the
// copies readers make, and no more.
TEST(Fuzz, ReadersMayCopyAPathAsLongAsTheSystemAllows) {
  ReadCopyingThePath(48, 20);
  EXPECT_GE(longestPathGiven, static_cast<size_t>(MAX_PATH - 40));
  EXPECT_NONFATAL_FAILURE(ReadCopyingThePath(200, 0), "bytes in all");
}
