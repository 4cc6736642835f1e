// Fuzz drivers of the link's request readers: requests of every type, written
// field by field from the wire layout, mutated; each must be taken or refused
// with its reason, never read beyond its bytes, by the decoder and by the
// host itself (sent over the loopback link, every one answered).
#include "rawsender.h"
#include <remotekit/controller.h>
#include <remotekit/controlpacket.h>
#include <gtest/gtest.h>
#include <testsupport/bytes.h>
#include <cstring>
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

std::vector<FuzzSeed> Seeds() {
  return {MakeFuzzSeed("none", Request(0, 0)),    MakeFuzzSeed("summary", Request(1, 164)),
          MakeFuzzSeed("config", Request(2, 128)), MakeFuzzSeed("tubes", Request(3, 112)),
          MakeFuzzSeed("testers", Request(4, 4)),  MakeFuzzSeed("start", Request(5, 8))};
}

// Whether the host takes these bytes: a whole request at their start (what
// follows it is read and dropped).
bool HostTakes(std::vector<uint8_t> const &bytes) {
  if (bytes.size() < 12) return false;
  int32_t claimed = 0;
  std::memcpy(&claimed, bytes.data() + 8, 4);
  if (claimed < 0 || claimed > ControlPacket::PAYLOAD_SIZE || bytes.size() < 12 + static_cast<size_t>(claimed))
    return false;
  ControlPacket packet;
  JString why;
  return DecodeControlRequest(bytes.data(), 12 + static_cast<size_t>(claimed), packet, why);
}

// The crafted requests of the link: a payload a byte short and a byte long of
// its type's, a whole request followed by more.
struct Crafted {
  char const *name;
  std::vector<unsigned char> bytes;
  bool taken;
} const CRAFTED[] = {
    {"a summary a byte short", rawsender::Request(CONTROL_SUMMARY, 163, 163), false},
    {"a summary a byte long", rawsender::Request(CONTROL_SUMMARY, 165, 165), false},
    {"a summary and a byte more", rawsender::Request(CONTROL_SUMMARY, 164, 165), true},
    {"tube information and a summary more", rawsender::Request(CONTROL_TUBE_INFO, 112, 112 + 164), true},
};

} // namespace

TEST(ControlRequestFuzz, MutatedRequestsAreTakenOrRefused) {
  FuzzTally tally = RunFuzzDriver(Seeds(), 600, 2026, FuzzBounds(), &ReadRequest);
  EXPECT_GT(tally.refused, 0);
  for (Crafted const &c : CRAFTED) {
    ControlPacket packet;
    JString why;
    EXPECT_FALSE(DecodeControlRequest(c.bytes.data(), c.bytes.size(), packet, why)) << c.name << ": not one request";
    EXPECT_EQ(HostTakes(c.bytes), c.taken) << c.name;
  }
}

namespace {
class Counter : public QuellaformController {
public:
  size_t handled = 0;
  bool controlPacketHandler(ControlPacket &) override {
    ++handled;
    return true;
  }
};
} // namespace

// Every input goes to the host as one sender's connection, which then ends
// its sending: the host answers each (taken exactly when a whole request
// stands at its start), and hands over the requests it took.
TEST(ControlRequestFuzz, TheHostAnswersEveryMutatedRequest) {
  using namespace rawsender;
  StartSockets();
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", L"0");
  Counter host;
  bool opened = host.openController(nullptr);
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", nullptr);
  ASSERT_TRUE(opened);
  size_t taken = 0;
  auto sendToHost = [&](std::vector<uint8_t> const &bytes, std::string const &name) {
    SOCKET s = Connect(host.listeningPort());
    EXPECT_NE(s, INVALID_SOCKET) << name;
    if (s == INVALID_SOCKET) return false;
    EXPECT_TRUE(SendBytes(s, bytes)) << name;
    shutdown(s, SD_SEND);
    Answer a = ReadAnswer(s);
    closesocket(s);
    EXPECT_EQ(a.error, 0) << name;
    EXPECT_EQ(a.status, HostTakes(bytes) ? 1 : 0) << name;
    if (a.status == 0) EXPECT_FALSE(a.text.empty()) << name << ": refused without a reason";
    taken += a.status == 1;
    return a.status == 1;
  };
  RunFuzzDriver(Seeds(), 300, 2027, FuzzBounds(),
                [&](std::wstring const &path) { return sendToHost(ReadFileBytes(path), "the input"); });
  for (Crafted const &c : CRAFTED) EXPECT_EQ(sendToHost(c.bytes, c.name), c.taken) << c.name;
  DWORD end = GetTickCount() + 10000;
  while (host.handled < taken && GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  EXPECT_EQ(host.handled, taken);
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
