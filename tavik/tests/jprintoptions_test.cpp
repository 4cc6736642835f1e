// Print option files: the "Print Options" file byte for byte, and
// LoadPrintOptions with good, missing and damaged files.
#include "tavikbytes.h"
#include <gtest/gtest.h>
#include <tavik/jfolder.h>
#include <tavik/jsystem.h>
#include <tavik/jprintoptions.h>
#include <tavik/tavik.h>
#include <testsupport/boxes.h>
#include <testsupport/bytes.h>
#include <testsupport/paths.h>
#include <string>
#include <vector>

namespace {

// Checks option files in both directions: one test stores print options and compares the bytes,
// the others build files with OptionFileBytes, damage some of them, and load them into arguments
// filled beforehand. Each test works in its own TempDir. A BoxRecorder is created before the call
// under test, so that the boxes the call raises can be counted and their text compared. Text
// narrows a JString for the comparisons, and FullPath gives a path in the form in which the error
// messages quote it.
std::string Text(JString const &s) { return Narrow(static_cast<wchar_t *>(s)); }

std::string FullPath(std::wstring const &path) { return Text(GetFullPath(JString(path.c_str()))); }

} // namespace

TEST(PrintOptionsFile, DefaultsAndTheStoredBytes) {
  PrintOptions options;
  EXPECT_EQ(Text(options.getTypeName()), "Print Options");
  EXPECT_EQ(options.getVersion(), 1);
  EXPECT_EQ(Text(options.getFileName()), "print_options\\default.opt");

  TempDir tmp;
  options.args.section(RS_REPORT_TITLE).text = "Tube List";
  // The expected bytes below are built from the section count 7 and the report title alone, so a
  // stored args.title would make the two dumps differ.
  options.args.title = "never stored";
  BoxRecorder boxes;
  ASSERT_TRUE(options.store(tmp.jfile(L"print_options\\list.opt"), true));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(HexDump(ReadFileBytes(tmp.file(L"print_options\\list.opt"))),
            HexDump(OptionFileBytes(7, L"Tube List").get()));
}

TEST(PrintOptionsFile, LoadCopiesTheFilesArgumentsAndKeepsTheCallersOwn) {
  TempDir tmp;
  ASSERT_TRUE(OptionFileBytes(7, L"Loaded Title", 1.5).saveTo(tmp.file(L"a.opt")));
  JTablePrintArg args(JString("My Job"));
  // Macros, page choice and job title are set before the load, so a load that replaced the whole
  // argument object would lose them and fail the last three checks.
  args.macros.set(JString("[UNIT]"), "%s", "SG-A");
  args.pageChoice = 1;
  BoxRecorder boxes;
  ASSERT_TRUE(LoadPrintOptions(tmp.jfile(L"a.opt"), args));
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(Text(args.section(RS_REPORT_TITLE).text), "Loaded Title");
  EXPECT_DOUBLE_EQ(args.marginLeft, 1.5);
  // What a file never holds stays the caller's.
  EXPECT_EQ(Text(args.title), "My Job");
  EXPECT_EQ(args.macros.numEntry(), 1);
  EXPECT_EQ(args.pageChoice, 1);
}

TEST(PrintOptionsFile, FailedLoadsLeaveTheArgumentsAlone) {
  TempDir tmp;
  std::vector<uint8_t> cut = OptionFileBytes(7, L"cut").get();
  // Only the tail is cut off, so type name and section count still pass and the load fails later,
  // with the end of file in the middle of reading.
  cut.resize(cut.size() - 10);
  ASSERT_TRUE(WriteFileBytes(tmp.file(L"cut.opt"), cut));
  ASSERT_TRUE(OptionFileBytes(6, L"six").saveTo(tmp.file(L"six.opt")));
  ASSERT_TRUE(OptionFileBytes(8, L"eight").saveTo(tmp.file(L"eight.opt")));
  // Seven sections, as in a good file, so that only the type name can be the reason for the
  // refusal.
  ASSERT_TRUE(OptionFileBytes(7, L"colours", 0.75, L"Custom Color Options").saveTo(tmp.file(L"other.opt")));

  struct Case {
    std::wstring file;
    std::string reason; // after the sentence and a blank line; empty: no box
  } const cases[] = {
      {L"missing.opt", ""},
      {L"six.opt", "The print options hold 6 sections; 7 are expected."},
      {L"eight.opt", "The print options hold 8 sections; 7 are expected."},
      {L"other.opt", "Not a \"Print Options\" file."},
      {L"cut.opt", "Error reading \"" + FullPath(tmp.file(L"cut.opt")) + "\".\nEOF while reading."},
  };
  for (auto const &c : cases) {
    // Arguments and recorder are new for each case, so neither values nor boxes of an earlier file
    // can satisfy a later check.
    JTablePrintArg args;
    args.section(RS_REPORT_TITLE).text = "before";
    args.marginLeft = 3;
    BoxRecorder boxes;
    EXPECT_FALSE(LoadPrintOptions(tmp.jfile(c.file), args)) << Narrow(c.file);
    EXPECT_EQ(Text(args.section(RS_REPORT_TITLE).text), "before") << Narrow(c.file);
    EXPECT_DOUBLE_EQ(args.marginLeft, 3) << Narrow(c.file);
    // A missing file fails without a box; there is no text or title to compare, so the case ends
    // here.
    if (c.reason.empty()) {
      EXPECT_EQ(boxes.count(), 0u) << Narrow(c.file);
      continue;
    }
    ASSERT_EQ(boxes.count(), 1u) << Narrow(c.file);
    EXPECT_EQ(boxes.lastText(),
              "Could not load option file \"" + FullPath(tmp.file(c.file)) + "\".\n\n" + c.reason)
        << Narrow(c.file);
    EXPECT_NE(boxes.lastTitle().find("(01-1013)"), std::string::npos) << boxes.lastTitle();
  }
  // A file loaded straight into print options leaves their arguments as they were too.
  PrintOptions options;
  options.args.section(RS_REPORT_TITLE).text = "before";
  options.args.marginLeft = 3;
  BoxRecorder boxes;
  // The same truncated file as above, this time through load itself rather than LoadPrintOptions;
  // it too must report exactly one box.
  EXPECT_FALSE(options.load(tmp.jfile(L"cut.opt"), true));
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(Text(options.args.section(RS_REPORT_TITLE).text), "before");
  EXPECT_DOUBLE_EQ(options.args.marginLeft, 3);
}
