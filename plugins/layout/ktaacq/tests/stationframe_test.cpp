// The station's frames: assembling from single bytes, decoding every command
// (acknowledged, answered, rejected or ignored), and the frames the screen
// sends, against frames that the simulated station builds from the protocol.
#include <ktaacq/stationframe.h>
#include <ktaacq/ktatestpanel.h>
#include <gtest/gtest.h>
#include <stationsim/stationsim.h>
#include <string>

using namespace stationsim;

namespace {

// Runs frames from the simulated station through the screen's assembler and decoder, and checks
// the frames the screen sends back. A frame is STX, a command character, a flag, the payload and
// ETX; flag 0 marks a reply. FrameAssembler finds one frame in a stream of bytes, and DecodeFrame
// turns it into an outcome, the reply that is due and a packet for the panel. The direction is
// handed in by the caller and comes back in the result. The last two tests cover the date check
// and the panel's time and disk cells.
station::DecodedFrame Decode(std::string const &frame, int direction = -1) {
  return station::DecodeFrame(frame.c_str(), static_cast<int>(frame.size()), direction);
}

// Feeds bytes until a frame completes; the frame (empty when none did).
std::string Assemble(station::FrameAssembler &a, std::string const &bytes, size_t *used = nullptr) {
  for (size_t i = 0; i < bytes.size(); ++i)
    if (a.feed(bytes[i])) {
      // Counts the bytes taken, including the one that completed the frame.
      if (used) *used = i + 1;
      // Copied by length, so the text outlives a reset of the assembler.
      return std::string(a.data(), static_cast<size_t>(a.length()));
    }
  return std::string();
}

// Stops at the first zero or at the field's end, so a field filled to its last byte is not read
// beyond it.
std::string Field(char const *f, size_t n) { return std::string(f, strnlen(f, n)); }

} // namespace

TEST(StationFrame, CommandsAreAcknowledgedAnsweredOrRejected) {
  // An accepted frame gets one reply: the file count for the direction command, the
  // acknowledgement for the others here, even for an unknown command. Rejected and ignored frames
  // get neither and carry no packet type.
  struct Case {
    char const *what;
    std::string frame;
    station::FrameOutcome outcome;
    bool ack, fileCount;
    ControlPacketType type;
  } const cases[] = {
      {"stop", Frame('8', ""), station::FRAME_ACCEPTED, true, false, CONTROL_START_STOP},
      {"start", Frame('7', ProbesPayload()), station::FRAME_ACCEPTED, true, false, CONTROL_START_STOP},
      {"start without D", Frame('7', "A1B1C1"), station::FRAME_REJECTED, false, false, CONTROL_NONE},
      {"testers on", Frame('b', ProbesPayload()), station::FRAME_ACCEPTED, true, false, CONTROL_TESTERS_ON},
      {"direction", Frame('5', "D"), station::FRAME_ACCEPTED, false, true, CONTROL_NONE},
      {"comment", Frame('4', "TUBE COMMENT 0017"), station::FRAME_ACCEPTED, true, false, CONTROL_NONE},
      {"short comment", Frame('4', "TOO SHORT"), station::FRAME_REJECTED, false, false, CONTROL_NONE},
      {"config", Frame('1', "AB"), station::FRAME_ACCEPTED, true, false, CONTROL_CONFIG},
      {"config too long", Frame('1', "ABC"), station::FRAME_REJECTED, false, false, CONTROL_NONE},
      {"alive", Frame('a', ""), station::FRAME_ACCEPTED, true, false, CONTROL_NONE},
      {"unknown command", Frame('z', "anything"), station::FRAME_ACCEPTED, true, false, CONTROL_NONE},
      {"a reply of the station", Frame('8', "", '0'), station::FRAME_IGNORED, false, false, CONTROL_NONE},
      {"stop with a payload", Frame('8', "X"), station::FRAME_REJECTED, false, false, CONTROL_NONE},
      {"bare STX ETX", std::string("\x02\x03"), station::FRAME_IGNORED, false, false, CONTROL_NONE},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    station::DecodedFrame d = Decode(c.frame);
    EXPECT_EQ(c.outcome, d.outcome);
    EXPECT_EQ(c.ack, d.acknowledge);
    EXPECT_EQ(c.fileCount, d.fileCountReply);
    EXPECT_EQ(c.type, d.packet.type);
  }
}

TEST(StationFrame, TheAcknowledgementIsTheFrameWithFlagZero) {
  std::string stop = Frame('8', "");
  // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
  // here the 8 and the 0.
  EXPECT_EQ(std::string("\x02" "80\x03"), station::AcknowledgeFrame(stop.c_str(), static_cast<int>(stop.size())));
  station::DecodedFrame d = Decode(stop);
  // Start and stop share one packet type; start() tells them apart.
  EXPECT_FALSE(d.packet.start());
}

TEST(StationFrame, DirectionComesFromCommandFiveAndGoesWithTheNextStart) {
  // The opposite direction is handed in, so the -1 must come from the frame's D.
  station::DecodedFrame down = Decode(Frame('5', "D"), 1);
  ASSERT_TRUE(down.hasDirection);
  EXPECT_EQ(-1, down.direction);
  station::DecodedFrame up = Decode(Frame('5', "U"), -1);
  EXPECT_EQ(1, up.direction);
  // The start frame names no direction itself; the 1 found below is the one handed in here.
  station::DecodedFrame start = Decode(Frame('7', ProbesPayload()), up.direction);
  EXPECT_TRUE(start.packet.start());
  EXPECT_EQ(1, start.packet.direction());
  EXPECT_EQ(std::string("\x02" "60S012\x03"), station::FileCountFrame(12));
  EXPECT_EQ(std::string("\x02" "60S999\x03"), station::FileCountFrame(4000)); // three digits at most
}

TEST(StationFrame, TubeInformationEnablesProbesWithRowAndColumn) {
  // Probe 1 has row 0 and is therefore disabled although its column is 5; both numbers are still
  // passed on.
  int const rows[4] = {12, 0, 1, 10}, cols[4] = {34, 5, 1, 20};
  station::DecodedFrame d = Decode(Frame('3', TubesPayload(rows, cols)));
  ASSERT_EQ(CONTROL_TUBE_INFO, d.packet.type);
  bool const enabled[4] = {true, false, true, true};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(enabled[p], d.packet.payload.tubeInfo[p].enabled);
    EXPECT_EQ(rows[p], d.packet.payload.tubeInfo[p].row);
    EXPECT_EQ(cols[p], d.packet.payload.tubeInfo[p].column);
  }
  // One letter among the digits of the first probe's row refuses the whole frame, not just that
  // probe.
  std::string letters = Frame('3', "AX01xAY034BX000BY005CX001CY001DX010DY020");
  EXPECT_EQ(station::FRAME_REJECTED, Decode(letters).outcome);
}

TEST(StationFrame, TheSummaryFillsThePacketsFields) {
  StationSummary s;
  station::DecodedFrame d = Decode(Frame('2', SummaryPayload(s)));
  ASSERT_EQ(CONTROL_SUMMARY, d.packet.type);
  ControlSummaryPacket const &p = d.packet.payload.summary;
  EXPECT_EQ("PLNT1", Field(p.plant, sizeof p.plant));
  EXPECT_EQ("A", Field(p.component, sizeof p.component));
  EXPECT_EQ("R23", Field(p.outage, sizeof p.outage));
  EXPECT_EQ(1, p.leg);
  EXPECT_EQ("05/17/2024", Field(p.date, sizeof p.date));
  EXPECT_EQ("AH007", Field(p.disk, sizeof p.disk));
  EXPECT_EQ("SN-C000003", Field(p.probeSerial[2], sizeof p.probeSerial[2]));
  EXPECT_EQ(0, p.unit);
  // Leg C becomes 0, while a letter that names no leg refuses the summary.
  s.leg = 'C';
  EXPECT_EQ(0, Decode(Frame('2', SummaryPayload(s))).packet.payload.summary.leg);
  s.leg = 'X';
  EXPECT_EQ(station::FRAME_REJECTED, Decode(Frame('2', SummaryPayload(s))).outcome);
  std::string payload = SummaryPayload(StationSummary());
  // One byte is replaced and the length stays right, so the separator alone causes the refusal.
  payload[17] = '-'; // the date's separator
  EXPECT_EQ(station::FRAME_REJECTED, Decode(Frame('2', payload)).outcome);
}

TEST(StationFrame, ConfigurationAndComment) {
  station::DecodedFrame config = Decode(Frame('1', "AB"));
  // The frame carries a single name, which is given to all four probes.
  for (int p = 0; p < 4; ++p) EXPECT_EQ("AB", Field(config.packet.payload.config[p], ControlConfigPacket::NAME_SIZE));
  station::DecodedFrame comment = Decode(Frame('4', "TUBE COMMENT 0017"));
  ASSERT_TRUE(comment.hasComment);
  EXPECT_EQ(JString("TUBE COMMENT 0017"), comment.comment);
}

TEST(StationFrame, BytesBeforeTheStxAreSkippedAndLongFramesAreCut) {
  station::FrameAssembler a;
  std::string stop = Frame('8', "");
  size_t used = 0;
  // The noise holds an ETX, which must not end a frame before an STX has come. Seven bytes are
  // skipped and the stop frame has four, so 11 are used and "after" stays unread.
  EXPECT_EQ(stop, Assemble(a, std::string("noise\x03\x01") + stop + "after", &used));
  EXPECT_EQ(7 + stop.size(), used);

  // The finished frame has to be cleared before the next one is fed.
  a.reset();
  std::string longFrame = Frame('2', std::string(2000, 'x'));
  std::string cut = Assemble(a, longFrame);
  // The frame completes on reaching MAX_FRAME, without its ETX, and so the decoder refuses it.
  ASSERT_EQ(static_cast<size_t>(station::MAX_FRAME), cut.size());
  EXPECT_EQ(station::FRAME_REJECTED, Decode(cut).outcome);
}

TEST(StationFrame, RequestsOfTheScreen) {
  EXPECT_EQ(std::string("\x02" "00CO\x03"), station::RequestFrame("CO"));
  EXPECT_EQ(std::string("\x02" "00SU\x03"), station::RequestFrame("SU"));
}

TEST(StationFrame, OnlyRealDaysAreDates) {
  // The month comes first, so 13/01 is refused. February 29 passes in 2024, a leap year, but not
  // in 2023; the last day of 1969 and the first of 2038 are both refused. Digits and slashes must
  // stand in their places, so a month of one digit fails even when a blank fills the text to ten
  // characters.
  struct Case {
    char const *text;
    bool valid;
  } const cases[] = {{"05/17/2024", true},  {"02/29/2024", true},  {"02/29/2023", false}, {"13/01/2024", false},
                     {"00/10/2024", false}, {"04/31/2024", false}, {"12/31/1969", false}, {"01/01/2038", false},
                     {"5/17/2024 ", false}, {"05-17-2024", false}, {"0a/17/2024", false}, {"", false}};
  for (Case const &c : cases) {
    char field[12] = {};
    // strncpy fills the rest of the 12 bytes with zeros, so the ten characters of a date are
    // followed by a terminator.
    std::strncpy(field, c.text, sizeof field);
    EXPECT_EQ(c.valid, station::IsValidControlDate(field, sizeof field)) << c.text;
  }
}

TEST(KtaPanelCells, TimeColumnAndDiskNumber) {
  COLORREF const WHITE = RGB(255, 255, 255), BLACK = 0, RED = RGB(255, 0, 0), YELLOW = RGB(255, 255, 0);
  // Times are in seconds: 125 left reads 02:05. A timeout of 0 means no limit and shows dashes.
  // Zero or less left is white on red, and 8 left with a warning at 10 is on yellow. At -6000 the
  // minutes would be 100, too many for two digits, so a question mark stands there. Without an
  // open calibration the cell is empty, whatever the time.
  struct Case {
    bool open;
    int timeout, left, warning;
    char const *text;
    COLORREF fg, bg;
  } const cases[] = {
      {true, 0, 100, 10, "----", BLACK, WHITE},    {true, 240, 125, 10, "02:05", BLACK, WHITE},
      {true, 240, -5, 10, "-00:05", WHITE, RED},   {true, 240, 8, 10, "00:08", BLACK, YELLOW},
      {true, 240, 0, 10, "00:00", WHITE, RED},     {true, 240, -6000, 10, "?", WHITE, RED},
      {false, 240, -5, 10, "", BLACK, WHITE},
  };
  for (Case const &c : cases) {
    kta::TimeCell cell = kta::CalTimeCell(c.open, c.timeout, c.left, c.warning);
    EXPECT_EQ(JString(c.text), cell.text) << c.left;
    EXPECT_EQ(c.fg, cell.fg) << c.left;
    EXPECT_EQ(c.bg, cell.bg) << c.left;
  }
  // The number is passed by reference and changes only on success: AH007 turns 3 into 7, and the
  // two refused names leave the 7 in place.
  int disk = 3;
  EXPECT_TRUE(kta::DiskNumber("AH007", 8, disk));
  EXPECT_EQ(7, disk);
  EXPECT_FALSE(kta::DiskNumber("XH008", 8, disk));
  EXPECT_FALSE(kta::DiskNumber("AH0x8", 8, disk));
  EXPECT_EQ(7, disk);
}
