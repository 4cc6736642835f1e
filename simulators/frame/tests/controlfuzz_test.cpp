// Fuzz driver of the simulators' control lines, built for Windows from the
// frame's portable sources: what a peer writes to the control port is cut
// into lines and run; every line is answered "OK" or "ERR", none crashes or
// hangs the simulator.
#include <simframe/control.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>

namespace {

class Target : public simframe::ControlTarget {
public:
  simframe::Faults faultState;
  simframe::Transcript log;
  void reset() override {
    faultState.clear();
    log.clear();
  }
  simframe::Faults &faults() override { return faultState; }
  simframe::Transcript &transcript() override { return log; }
  bool deviceCommand(std::vector<std::string> const &words, std::string &answer) override {
    if (words[0] != "node") return false;
    answer = words.size() == 6 ? "OK" : "ERR node <mac> <tcp> <mask> <gateway> <type>";
    return true;
  }
  bool holdConnections(int port) override { return port == 23; }
};

ByteWriter Lines(std::vector<std::string> const &lines) {
  ByteWriter w;
  for (std::string const &line : lines) {
    for (char c : line) w.u8(static_cast<uint8_t>(c));
    w.u8('\n');
  }
  return w;
}

bool RunLines(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  Target target;
  uint8_t const data[] = {1, 2, 3};
  target.log.record(23, "#1", "in", data, sizeof data);
  simframe::LineReader reader(256);
  // In pieces of 7 bytes, as a peer's writes may arrive.
  for (size_t at = 0; at < bytes.size(); at += 7) {
    std::vector<simframe::Line> lines;
    size_t n = std::min<size_t>(7, bytes.size() - at);
    reader.feed(reinterpret_cast<char const *>(bytes.data() + at), n, lines);
    for (simframe::Line const &line : lines) {
      std::vector<std::string> answer = simframe::RunControlLine(line, target);
      EXPECT_FALSE(answer.empty());
      if (!answer.empty()) {
        EXPECT_TRUE(answer[0].compare(0, 2, "OK") == 0 || answer[0].compare(0, 4, "ERR ") == 0) << answer[0];
      }
    }
  }
  return true;
}

} // namespace

TEST(SimControlFuzz, MutatedControlLinesAreAnsweredOrRefused) {
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("faults", Lines({"fault stall 250 port=23", "fault close", "fault size 12 count=3",
                                    "fault wrong 4 0a0b0c0d port=57619", "fault delay 100 count=0"})),
      MakeFuzzSeed("session", Lines({"reset", "node 00:90:c2:00:00:01 10.0.0.2 255.255.255.0 10.0.0.1 VELD-200",
                                     "transcript", "fault stall", "reset"})),
      MakeFuzzSeed("odd", Lines({"", "   ", "melt", "fault", "fault wrong 1 zz", "transcript extra"})),
  };
  FuzzTally tally = RunFuzzDriver(seeds, 600, 3301, FuzzBounds(), &RunLines);
  EXPECT_EQ(0, tally.refused) << "every input is answered, line by line";
}
