// Fuzz driver of the link's request reader: requests of every type, written
// field by field from the wire layout, mutated; each must be taken or refused
// with its reason, never read beyond its bytes.
#include <remotekit/controlpacket.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <testsupport/fuzz.h>

namespace {

ByteWriter Request(int32_t type, int32_t payloadBytes) {
  ByteWriter w;
  w.u8('Q').u8('F').u8('C').u8('P').i32(type).count(payloadBytes, ControlPacket::PAYLOAD_SIZE);
  for (int i = 0; i < payloadBytes; ++i) w.u8(static_cast<unsigned>(i * 7 + type));
  return w;
}

bool ReadRequest(std::wstring const &path) {
  std::vector<uint8_t> bytes = ReadFileBytes(path);
  ControlPacket packet;
  JString why;
  bool taken = DecodeControlRequest(bytes.data(), bytes.size(), packet, why);
  if (!taken) {
    EXPECT_TRUE(why.notNull());
  }
  return taken;
}

} // namespace

TEST(ControlRequestFuzz, MutatedRequestsAreTakenOrRefused) {
  std::vector<FuzzSeed> seeds = {MakeFuzzSeed("none", Request(0, 0)),     MakeFuzzSeed("summary", Request(1, 164)),
                                 MakeFuzzSeed("config", Request(2, 128)),  MakeFuzzSeed("tubes", Request(3, 112)),
                                 MakeFuzzSeed("testers", Request(4, 4)),   MakeFuzzSeed("start", Request(5, 8))};
  FuzzTally tally = RunFuzzDriver(seeds, 600, 2026, FuzzBounds(), &ReadRequest);
  EXPECT_GT(tally.refused, 0);
}

TEST(ControlRequest, TheWireLayoutReadsBackIntoThePacket) {
  ByteWriter w;
  w.u8('Q').u8('F').u8('C').u8('P').i32(5).i32(8).i32(1).i32(-1);
  ControlPacket packet;
  JString why;
  ASSERT_TRUE(DecodeControlRequest(w.get().data(), w.size(), packet, why));
  EXPECT_EQ(packet.type, CONTROL_START_STOP);
  EXPECT_TRUE(packet.start());
  EXPECT_EQ(packet.direction(), -1);
  struct Case {
    int32_t type, length;
    char const *why;
  } refused[] = {{6, 0, "unknown packet type"}, {4, 8, "wrong payload length"}, {-3, 0, "unknown packet type"}};
  for (auto const &c : refused) {
    ByteWriter bad;
    bad.u8('Q').u8('F').u8('C').u8('P').i32(c.type).i32(c.length);
    for (int i = 0; i < c.length; ++i) bad.u8(0);
    EXPECT_FALSE(DecodeControlRequest(bad.get().data(), bad.size(), packet, why));
    EXPECT_EQ(std::string(static_cast<char const *>(why)), c.why);
    EXPECT_EQ(packet.type, 0);
  }
}
