// The link end to end inside one process: packets sent from other threads (as
// the control program's sends and the serial reader's packets arrive) reach the
// handler on the building thread, in the order they were sent.
#include <remotekit/controller.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class Recorder : public QuellaformController {
public:
  std::vector<ControlPacket> packets;
  std::vector<bool> onBuilder;
  bool controlPacketHandler(ControlPacket &p) override {
    packets.push_back(p);
    onBuilder.push_back(onBuildingThread());
    return true;
  }
};

// Runs the thread's messages until the recorder holds n packets (10 s at most).
bool PumpUntil(Recorder &r, size_t n) {
  DWORD end = GetTickCount() + 10000;
  while (r.packets.size() < n && GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return r.packets.size() >= n;
}

JString Address(int port) {
  wchar_t text[40];
  swprintf(text, 40, L"127.0.0.1:%d", port);
  return JString(text);
}

struct FreePort {
  FreePort() { SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", L"0"); }
  ~FreePort() { SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PORT", nullptr); }
};

} // namespace

TEST(Controller, PacketsFromAnotherProcessSideArriveInOrderOnTheBuildingThread) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  int listening = recorder.listeningPort();
  ASSERT_GT(listening, 0);
  std::thread sender([listening] {
    for (int i = 0; i < 5; ++i) {
      ControlPacket p(CONTROL_START_STOP);
      p.payload.ints[0] = i % 2;
      p.payload.ints[1] = i;
      JString reply;
      EXPECT_TRUE(p.send(Address(listening), reply)) << static_cast<char const *>(reply);
    }
    ControlTubeInfoPacket info;
    info.init();
    info[3].row = 42;
    JString reply;
    EXPECT_TRUE(ControlPacket(info).send(Address(listening), reply));
  });
  bool all = PumpUntil(recorder, 6);
  sender.join();
  ASSERT_TRUE(all);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(recorder.packets[i].type, CONTROL_START_STOP);
    EXPECT_EQ(recorder.packets[i].direction(), i);
    EXPECT_TRUE(recorder.onBuilder[i]);
  }
  EXPECT_EQ(recorder.packets[5].type, CONTROL_TUBE_INFO);
  EXPECT_EQ(recorder.packets[5].payload.tubeInfo[3].row, 42);
}

TEST(Controller, PostedPacketsFromAThreadAreHandedOverInOrder) {
  Recorder recorder;
  std::thread poster([&recorder] {
    for (int i = 0; i < 20; ++i) {
      ControlPacket p(CONTROL_TESTERS_ON);
      p.payload.ints[0] = i;
      recorder.postPacket(p);
    }
  });
  poster.join();
  ASSERT_TRUE(PumpUntil(recorder, 20));
  for (int i = 0; i < 20; ++i) EXPECT_EQ(recorder.packets[i].payload.ints[0], i);
  EXPECT_TRUE(recorder.onBuilder[19]);
}

TEST(Controller, ClosedLinkRefusesAndReopens) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  int first = recorder.listeningPort();
  recorder.closeController();
  EXPECT_FALSE(recorder.isOpen());
  JString reply;
  EXPECT_FALSE(ControlPacket(CONTROL_TESTERS_ON).send(Address(first), reply));
  EXPECT_TRUE(reply.notNull());
  ASSERT_TRUE(recorder.openController(nullptr));
  EXPECT_TRUE(ControlPacket(CONTROL_TESTERS_ON).send(Address(recorder.listeningPort()), reply));
  EXPECT_TRUE(PumpUntil(recorder, 1));
}

TEST(Controller, UnknownTypesAreRefusedWithAReason) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  ControlPacket odd(CONTROL_NONE);
  odd.type = 9;
  JString reply;
  EXPECT_FALSE(odd.send(Address(recorder.listeningPort()), reply));
  EXPECT_EQ(reply, JString(L"unknown packet type"));
}

TEST(Controller, PacketsFromAnotherProcessArriveInOrder) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  wchar_t line[512];
  swprintf(line, 512, L"\"%ls\\control_sender.exe\" %d 8", TestBinDir().c_str(), recorder.listeningPort());
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info));
  bool all = PumpUntil(recorder, 8);
  WaitForSingleObject(info.hProcess, 20000);
  DWORD code = 99;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u);
  ASSERT_TRUE(all);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(recorder.packets[i].payload.ints[0], i);
    EXPECT_TRUE(recorder.onBuilder[i]);
  }
}

namespace {
// The address a.b.c.d as a socket holds it (network byte order in memory).
unsigned long Ipv4(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
  unsigned char bytes[4] = {a, b, c, d};
  unsigned long value = 0;
  std::memcpy(&value, bytes, 4);
  return value;
}
} // namespace

TEST(Controller, OnlyLoopbackAndListedPeersMaySend) {
  JArray<JString> none;
  JArray<JString> listed;
  for (wchar_t const *peer : {L"10.1.2.3", L"not an address", L"", L"192.168.0.7"}) listed.add(JString(peer));
  struct Case {
    unsigned long address;
    bool withNone, withListed;
  } const cases[] = {
      {Ipv4(127, 0, 0, 1), true, true},     {Ipv4(127, 200, 1, 9), true, true}, {Ipv4(10, 1, 2, 3), false, true},
      {Ipv4(192, 168, 0, 7), false, true},  {Ipv4(10, 1, 2, 4), false, false}, {Ipv4(3, 1, 2, 10), false, false},
      {Ipv4(255, 255, 255, 255), false, false},
  };
  for (auto const &c : cases) {
    EXPECT_EQ(PeerAllowed(c.address, none), c.withNone) << std::hex << c.address;
    EXPECT_EQ(PeerAllowed(c.address, listed), c.withListed) << std::hex << c.address;
  }
}

TEST(Controller, PeersAreReadFromTheEnvironmentList) {
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PEERS", L" 10.1.2.3; 192.168.0.7,,10.0.0.1 ");
  JArray<JString> peers = RemotePeers();
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PEERS", nullptr);
  ASSERT_EQ(peers.getCount(), 3);
  EXPECT_EQ(Narrow(peers[0]), "10.1.2.3");
  EXPECT_EQ(Narrow(peers[1]), "192.168.0.7");
  EXPECT_EQ(Narrow(peers[2]), "10.0.0.1");
  EXPECT_EQ(RemotePeers().getCount(), 0);
}
