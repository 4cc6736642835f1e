// Fuzz drivers of what the 200-series pusher's driver reads: the
// controller's own lines ("@" progress, "$" messages) and its answers,
// controller program files, and "spoolrun200-%d.opt".
#include <spoolrun200/dmclink.h>
#include <spoolrun200/spoolrunpusher.h>
#include <spoolrun200/unsolicited.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/fuzz.h>
#include <testsupport/pusherbytes.h>

namespace {

// Runs three readers over fuzzed files: the controller's lines and answers, controller program
// files and pusher option files. Text turns a literal into the bytes of a seed, the fuzz driver
// writes files and hands each path to a reader, and the reader checks its rules and returns
// whether the content was accepted. The tallies then show that the run did not pass merely by
// accepting or refusing everything where both outcomes matter.
ByteWriter Text(std::string const &text) {
  ByteWriter w;
  for (char c : text) w.u8(static_cast<unsigned char>(c));
  return w;
}

// The text of the file as a read gives it: NUL-ended.
std::string TextOf(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(SpoolRun200Fuzz, ControllerLinesAndAnswersAreTakenOrLeftWithoutHarm) {
  auto reader = [](std::wstring const &path) {
    std::string text = TextOf(path);
    int acted = 0;
    // Passing c_str() ends the text at the first zero byte, so whatever follows a NUL in the
    // fuzzed file is not split.
    for (std::string const &line : unsol::SplitLines(text.c_str())) {
      EXPECT_FALSE(line.empty());
      for (char c : line) EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
      unsol::Message m = unsol::Parse(line);
      // Only a complete message may fill a progress record; a line cut short is still parsed and
      // counted below.
      if (m.complete()) {
        ProfileProgressMsg msg;
        unsol::FillProgress(m, msg);
        msg.scaleValues(5134, 2374);
      }
      acted += m.kind != unsol::OTHER;
    }
    // The results are ignored on purpose: these scanners only have to survive arbitrary text.
    int n = 0;
    float f = 0;
    dmc::ScanInt(text.c_str(), &n);
    dmc::ScanFloat(text.c_str(), &f);
    dmc::ThreadIdle(text.c_str());
    dmc::HandleOf(text.c_str());
    return acted > 0;
  };
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("progress", Text("@0 1 32 9496 4104 25670 11870 23680 0\r\n")),
      MakeFuzzSeed("messages", Text("$Profile Done\r\n$Limit Switch 3\r\nMOTOR OFF\r\n@1 2 8 1 2 3 4 5 6\r\n")),
      MakeFuzzSeed("answer", Text(" -2147483648\r\n:\r\n$limit switch 2\r\n")),
  };
  FuzzTally tally = RunFuzzDriver(seeds, 1500, 37001, FuzzBounds(), reader);
  EXPECT_GT(tally.taken, 3);
  EXPECT_GT(tally.refused, 0);
}

TEST(SpoolRun200Fuzz, ProgramFilesAreReadLineByLineOrRefused) {
  auto reader = [](std::wstring const &path) {
    ProgramReader program(JString(path.c_str()));
    std::string line;
    int lines = 0;
    while (program.next(line)) {
      EXPECT_FALSE(line.empty());
      EXPECT_LE(line.size(), static_cast<size_t>(dmc::MAX_PROGRAM_LINE));
      // Cutting an already cut line must change nothing, so comments and blanks are gone after one
      // pass.
      EXPECT_EQ(line, dmc::ProgramLine(line)) << "nothing left to cut";
      ++lines;
    }
    // The reader's number must match the lines it handed out.
    EXPECT_EQ(lines, program.lineNumber());
    return true;
  };
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("program", Text("#AUTO\r\nrevmon=3 // month\r\nREM remark\r\n  revday=17\r\nEN\r\n#PROFILE\r\n"
                                   "  JG segspd[0]   REM jog\r\nEN\r\n")),
      MakeFuzzSeed("long line", Text(std::string(1000, 'A') + "\r\n#STOPALL\r\nST\r\nEN\r\n")),
  };
  FuzzTally tally = RunFuzzDriver(seeds, 800, 37002, FuzzBounds(), reader);
  EXPECT_GT(tally.taken, 2);
}

TEST(SpoolRun200Fuzz, OptionFilesAreReadOrRefused) {
  BoxRecorder boxes;
  pusherbytes::SpoolRun200Options o;
  std::vector<FuzzSeed> seeds;
  for (int version = 1; version <= 3; ++version)
    seeds.push_back(MakeFuzzSeed("version " + std::to_string(version), pusherbytes::SpoolRun200File(o, version)));
  FuzzTally tally = RunObjectFuzzDriver<PusherParam>(
      seeds, 600, 37003, FuzzBounds(), [] { return new PusherParam(0); },
      [](PusherParam &p, std::wstring const &path) {
        bool read = p.load(JString(path.c_str()), false);
        // Checked whether or not the load succeeded: a refused file must not leave a zero or
        // negative scale or acceleration behind.
        EXPECT_GT(p.polySpi, 0);
        EXPECT_GT(p.driveSpi, 0);
        EXPECT_GT(p.driveAccel, 0);
        EXPECT_GT(p.driveDecel, 0);
        return read;
      });
  EXPECT_GT(tally.refused, 0);
}

} // namespace
