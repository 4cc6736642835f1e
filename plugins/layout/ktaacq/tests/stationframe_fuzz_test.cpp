// Fuzz driver of the station link's frame reader: frames of every command,
// built by the simulated station, mutated and read byte by byte as the link
// reads them; each is decoded or refused, never read beyond its bytes.
#include <ktaacq/stationframe.h>
#include <gtest/gtest.h>
#include <stationsim/stationsim.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>

namespace {

ByteWriter Bytes(std::string const &frame) {
  ByteWriter w;
  for (char c : frame) w.u8(static_cast<unsigned char>(c));
  return w;
}

// Every frame the input holds, as the reader thread would take them.
bool ReadFrames(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  station::FrameAssembler frame;
  bool any = false;
  int direction = -1;
  for (uint8_t b : bytes) {
    if (!frame.feed(static_cast<char>(b))) continue;
    station::DecodedFrame d = station::DecodeFrame(frame.data(), frame.length(), direction);
    if (d.hasDirection) direction = d.direction;
    if (d.acknowledge) EXPECT_EQ(static_cast<size_t>(frame.length()),
                                 station::AcknowledgeFrame(frame.data(), frame.length()).size());
    any = any || d.outcome == station::FRAME_ACCEPTED;
    frame.reset();
  }
  return any;
}

} // namespace

TEST(StationFrameFuzz, MutatedFramesAreDecodedOrRefused) {
  using namespace stationsim;
  int const rows[4] = {12, 0, 1, 10}, cols[4] = {34, 5, 1, 20};
  std::vector<FuzzSeed> seeds = {
      MakeFuzzSeed("summary", Bytes(Frame('2', SummaryPayload(StationSummary())))),
      MakeFuzzSeed("tubes", Bytes(Frame('3', TubesPayload(rows, cols)))),
      MakeFuzzSeed("config", Bytes(Frame('1', "AB"))),
      MakeFuzzSeed("comment", Bytes(Frame('4', "TUBE COMMENT 0017"))),
      MakeFuzzSeed("session", Bytes(Frame('5', "U") + Frame('7', ProbesPayload()) + Frame('8', ""))),
      MakeFuzzSeed("testers", Bytes(Frame('b', ProbesPayload()))),
  };
  FuzzTally tally = RunFuzzDriver(seeds, 1500, 2025, FuzzBounds(), &ReadFrames);
  EXPECT_GT(tally.refused, 0);
  EXPECT_GT(tally.taken, 0);
}
