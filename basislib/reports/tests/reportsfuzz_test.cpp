// Fuzz drivers of the report editor's readers: the macros file, the report
// update dialog's option file and the report window's option file. Every
// mutated copy must end without a crash or a hang, and without asking for or
// keeping memory beyond what its size accounts for.
#include "reportbytes.h"
#include "reportfixtures.h"
#include <basislib/history.h>
#include <basislib/reportdlg.h>
#include <basislib/reportmacro.h>
#include <basislib/reportupdatedlg.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/paths.h>

namespace {

// Feeds damaged copies of well-formed files to the loaders of the macros file and of three option
// files, RUNS mutations to a driver. A seed is built with ByteWriter, and the driver passes the
// path of a changed copy to the loader and tallies whether it was taken. Some copies must still
// load, and for the option files some must also be refused, so a loader that gives the same answer
// to everything fails. The last test is a plain load and store round trip.
int const RUNS = 300;

// Leaves every third cell unmarked, beginning with the first, so marked runs are two cells long:
// 1-2, 4-5 and so on. A macro of 0 marks nothing.
reportbytes::EntryRec Text(std::wstring const &text, unsigned macro) {
  reportbytes::EntryRec e;
  for (size_t i = 0; i < text.size(); ++i) {
    reportbytes::Cell c;
    c.ch = text[i];
    c.macro = i % 3 ? macro : 0;
    e.header.push_back(c);
  }
  return e;
}

void RemoveDamagedCopies(std::wstring const &path) {
  if (path.empty()) return;
  // For a path without a backslash find_last_of gives npos, and adding 1 wraps to 0, so the folder
  // is empty and the names stay relative.
  std::wstring folder = path.substr(0, path.find_last_of(L'\\') + 1);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((path + L".damaged*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  // FindFirstFileW has already delivered the first match, so it is deleted before asking for the
  // next. The search gives bare file names, hence the folder in front.
  do DeleteFileW((folder + found.cFileName).c_str());
  while (FindNextFileW(h, &found));
  FindClose(h);
}

} // namespace

TEST(Fuzz, MacroFiles) {
  // The full record between the text lines gives the mutations an entry with strings, balls and
  // header cells to damage, not just text.
  ByteWriter file = reportbytes::ReportFile(
      {Text(L"[start reel]", 0), Text(L"REEL ... OPENED", 1), reportbytes::FullRecord(), Text(L"[end]", 0),
       Text(L"CLOSED AT ....", 2)});
  // A damaged file is moved aside by the report reader; the copies go after each input.
  std::wstring last;
  FuzzSteps steps;
  // Keeps the path for release, which gets no argument of its own. The macro set is local, so
  // nothing carries over from one input to the next.
  steps.read = [&last](std::wstring const &path) {
    last = path;
    ReportMacros macros;
    macros.load(JString(path.c_str()));
    return macros.numMacro() > 0;
  };
  steps.release = [&last] { RemoveDamagedCopies(last); };
  FuzzTally tally = RunFuzzDriver({MakeFuzzSeed("macros", file)}, RUNS, 2201, FuzzBounds(), steps);
  EXPECT_GT(tally.taken, 0);
}

TEST(Fuzz, ReportUpdateOptionFiles) {
  ByteWriter w;
  w.fileHeader(L"ReportUpdate Options", 1, 0);
  // The body of this option file is one whole entry record after the header.
  reportbytes::EntryRecord(w, reportbytes::FullRecord());
  FuzzTally tally = RunObjectFuzzDriver<ReptUpdateOptions>(
      {MakeFuzzSeed("report update options", w)}, RUNS, 2202, FuzzBounds(), [] { return new ReptUpdateOptions; },
      [](ReptUpdateOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, ReportWindowOptionFiles) {
  ByteWriter w;
  w.fileHeader(L"ReportDlg Options", 1, 0);
  w.jstring(L"print_options\\mine.opt");
  FuzzTally tally = RunObjectFuzzDriver<ReportDlgOptions>(
      {MakeFuzzSeed("report window options", w)}, RUNS, 2203, FuzzBounds(), [] { return new ReportDlgOptions; },
      [](ReportDlgOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(Fuzz, HistoryOptionFiles) {
  ByteWriter w;
  w.fileHeader(L"History Options", 1, 0);
  w.jstring(L"history\\Tolvaran\\auto.hst");
  w.jstring(L"import\\plant.txt");
  FuzzTally tally = RunObjectFuzzDriver<HistoryOptions>(
      {MakeFuzzSeed("history options", w)}, RUNS, 2204, FuzzBounds(), [] { return new HistoryOptions; },
      [](HistoryOptions &o, std::wstring const &path) { return o.load(JString(path.c_str()), false); });
  EXPECT_GT(tally.taken, 0);
  EXPECT_GT(tally.refused, 0);
}

TEST(ReportWindowOptions, TheFileHoldsThePrintOptionsName) {
  TempDir tmp;
  std::wstring path = tmp.file(L"reportdlg.opt");
  ByteWriter w;
  w.fileHeader(L"ReportDlg Options", 1, 0);
  w.jstring(L"print_options\\mine.opt");
  w.saveTo(path);
  ReportDlgOptions o;
  ASSERT_TRUE(o.load(JString(path.c_str()), false));
  EXPECT_EQ("print_options\\mine.opt", Narrow(o.printOptionFile));
  std::wstring back = tmp.file(L"back.opt");
  ASSERT_TRUE(o.store(JString(back.c_str()), false));
  // Compares whole files, so storing must reproduce the header as well as the name.
  EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(back));
}
