// The packet layouts are what the station's emulator and the acquisition screen
// exchange, so every field is checked at its offset through bytes written by
// hand from the layout; text fields are cut at their size with or without a NUL.
#include <remotekit/controlpacket.h>
#include <testsupport/bytes.h>
#include <gtest/gtest.h>
#include <cstddef>
#include <cstring>

// EncodeRequest copies the payload as it lies in memory, so a moved field would change the wire
// format. The offsets also fix the sizes: component starts at 40, right after the 40 bytes of
// plant.
TEST(ControlPacket, SummaryFieldsLieAtTheirOffsets) {
  struct Case {
    size_t offset, expected;
  } cases[] = {
      {offsetof(ControlSummaryPacket, plant), 0},     {offsetof(ControlSummaryPacket, component), 40},
      {offsetof(ControlSummaryPacket, unit), 56},     {offsetof(ControlSummaryPacket, leg), 60},
      {offsetof(ControlSummaryPacket, outage), 64},   {offsetof(ControlSummaryPacket, date), 80},
      {offsetof(ControlSummaryPacket, disk), 92},     {offsetof(ControlSummaryPacket, probeSerial), 100},
      {offsetof(ControlTubeInfo, cal), 4},            {offsetof(ControlTubeInfo, section), 6},
      {offsetof(ControlTubeInfo, row), 8},            {offsetof(ControlTubeInfo, column), 10},
      {offsetof(ControlTubeInfo, comment), 12},
  };
  for (auto const &c : cases) EXPECT_EQ(c.offset, c.expected);
}

namespace {
// A narrow text field of n bytes, NUL-padded.
std::vector<uint8_t> NarrowField(char const *text, size_t n) {
  // Text that fills all n bytes gets no NUL, just as a full field may arrive.
  std::vector<uint8_t> field(n, 0);
  for (size_t i = 0; text[i] && i < n; ++i) field[i] = static_cast<uint8_t>(text[i]);
  return field;
}
} // namespace

TEST(ControlPacket, TubeInfoBytesReadBackAsRecords) {
  ByteWriter w;
  for (int probe = 0; probe < 4; ++probe) {
    // One record is 28 bytes: the flag, 3 filler bytes that bring cal to offset 4, four 16-bit
    // numbers and 16 of comment. Probe 2 is the disabled one, and row is 10 + probe, so the fourth
    // record reads 13.
    w.u8(probe != 2).bytes(NarrowField("", 3)).i16(7).i16(1).i16(10 + probe).i16(20).bytes(NarrowField("COMMENT", 16));
  }
  // Four records of 28 bytes make 112. A fatal check, because the copy below uses this size and
  // must not overrun the structure.
  ASSERT_EQ(w.size(), sizeof(ControlTubeInfoPacket));
  ControlTubeInfoPacket info;
  std::memcpy(&info, w.get().data(), w.size());
  EXPECT_TRUE(info[0].enabled);
  EXPECT_FALSE(info[2].enabled);
  EXPECT_EQ(info[3].row, 13);
  EXPECT_EQ(info[3].column, 20);
  EXPECT_EQ(info[1].cal, 7);
  EXPECT_EQ(ControlFieldText(info[1].comment, 16), JString(L"COMMENT"));
}

TEST(ControlPacket, TextFieldsAreBoundedByTheirSize) {
  ControlConfigPacket config;
  config.init();
  // With all 32 bytes filled, only the size can stop the reader.
  std::memset(config[1], 'X', ControlConfigPacket::NAME_SIZE); // no NUL at all
  std::strcpy(config[2], "VELD");
  EXPECT_EQ(ControlFieldText(config[1], ControlConfigPacket::NAME_SIZE).length(), 32);
  EXPECT_EQ(ControlFieldText(config[2], ControlConfigPacket::NAME_SIZE), JString(L"VELD"));
  EXPECT_EQ(ControlFieldText(config[0], ControlConfigPacket::NAME_SIZE), JString());

  char field[8];
  // Ten characters into eight bytes: seven are kept and the last byte stays NUL.
  SetControlField(field, sizeof field, L"ABCDEFGHIJ");
  EXPECT_EQ(ControlFieldText(field, sizeof field), JString(L"ABCDEFG"));
  EXPECT_EQ(field[7], 0);
}

TEST(ControlPacket, InitClearsTypeAndPayload) {
  ControlSummaryPacket summary;
  summary.init();
  std::strcpy(summary.plant, "PLANT");
  ControlPacket packet(summary);
  EXPECT_EQ(packet.type, CONTROL_SUMMARY);
  EXPECT_EQ(ControlFieldText(packet.payload.summary.plant, 40), JString(L"PLANT"));
  packet.init(0);
  EXPECT_EQ(packet.type, 0);
  // Looks at the whole payload, not just the plant name, so nothing of the summary may remain.
  for (unsigned char b : packet.payload.bytes) ASSERT_EQ(b, 0);
}

TEST(ControlPacket, PayloadSizesByType) {
  struct Case {
    // Sizes are tied to the type numbers because both go over the wire. The types end at 5, so 6
    // and -1 must give -1, while type 0 is valid with no payload.
    ControlPacketType type;
    int size;
  } cases[] = {{0, 0}, {1, 164}, {2, 128}, {3, 112}, {4, 4}, {5, 8}, {6, -1}, {-1, -1}};
  for (auto const &c : cases) EXPECT_EQ(ControlPacket::PayloadSize(c.type), c.size) << c.type;
}
