// The link end to end inside one process: packets sent from other threads (as
// the control program's sends and the serial reader's packets arrive) reach the
// handler on the building thread, in the order they were sent; senders served
// side by side, slow and idle ones dropped, and every sender's answer read;
// a sender facing a hostile listener ends within its bound.
#include "rawsender.h"
#include <remotekit/controller.h>
#include <gtest/gtest.h>
#include <testsupport/boxes.h>
#include <testsupport/paths.h>
#include <testsupport/peer.h>
#include <testsupport/ports.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Keeps a copy of each packet handed to it and, at the same index, whether the handler ran on the
// building thread. The vectors have no lock: the tests read them on the thread that pumps the
// messages.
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
    // Sleeps until a message comes, but at most 20 ms, so the packet count and the 10 s limit are
    // looked at again even when nothing arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return r.packets.size() >= n;
}

JString Address(int port) {
  wchar_t text[40];
  swprintf(text, 40, L"127.0.0.1:%d", port);
  return JString(text);
}

// Port 0 lets the system pick a free port, so the tests read the real one from listeningPort(). It
// must be in place before openController; the destructor removes the variable so that later tests
// don't inherit it.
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
      // The running number comes back through direction() below, which shows both the order and
      // the field's place.
      p.payload.ints[1] = i;
      JString reply;
      EXPECT_TRUE(p.send(Address(listening), reply)) << static_cast<char const *>(reply);
    }
    ControlTubeInfoPacket info;
    info.init();
    // Only the fourth record is changed, so finding 42 there shows that the payload kept its
    // layout across the link.
    info[3].row = 42;
    JString reply;
    EXPECT_TRUE(ControlPacket(info).send(Address(listening), reply));
  });
  bool all = PumpUntil(recorder, 6);
  // Joined before the assertion: a fatal one returns from the test, and destroying a thread that
  // is still joinable would end the process.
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

// No link is opened here: postPacket hands packets over inside the process. The poster is joined
// before any message is pumped, so posting must not wait for the handler, and all 20 packets must
// wait in their order.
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
  // Kept for the send after closing, which must fail and give a reason. The reopened link may get
  // another port, so that one is asked for anew.
  int first = recorder.listeningPort();
  recorder.closeController();
  EXPECT_FALSE(recorder.isOpen());
  JString reply;
  EXPECT_FALSE(ControlPacket(CONTROL_TESTERS_ON).send(Address(first), reply));
  EXPECT_TRUE(reply.notNull());
  ASSERT_TRUE(recorder.openController(nullptr));
  // Sent from the building thread itself before it pumps messages, so the answer must come without
  // waiting for the handler. PumpUntil then shows that the packet was delivered.
  EXPECT_TRUE(ControlPacket(CONTROL_TESTERS_ON).send(Address(recorder.listeningPort()), reply));
  EXPECT_TRUE(PumpUntil(recorder, 1));
}

TEST(Controller, UnknownTypesAreRefusedWithAReason) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  ControlPacket odd(CONTROL_NONE);
  // Type 9 has no payload size, so the request is only a header with length 0. The host looks at
  // the type before the length, so the reason names the type.
  odd.type = 9;
  JString reply;
  EXPECT_FALSE(odd.send(Address(recorder.listeningPort()), reply));
  EXPECT_EQ(reply, JString(L"unknown packet type"));
}

TEST(Controller, PacketsFromAnotherProcessArriveInOrder) {
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  // A writable buffer, because CreateProcessW may change the command line it is given. The sender
  // is told the port and how many packets to send.
  wchar_t line[512];
  swprintf(line, 512, L"\"%ls\\control_sender.exe\" %d 8", TestBinDir().c_str(), recorder.listeningPort());
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION info = {};
  ASSERT_TRUE(CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &info));
  // Pumped while the other process runs; its exit is waited for afterwards, so a slow sender can
  // still deliver.
  bool all = PumpUntil(recorder, 8);
  WaitForSingleObject(info.hProcess, 20000);
  // Starts at a failing value, so a failed query can't pass for exit code 0. A process still
  // running after 20 s reports STILL_ACTIVE, which isn't 0 either.
  DWORD code = 99;
  GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u);
  // Asserted only after the handles are closed, so a failure doesn't leak them.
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
  // Entries that are no address sit between good ones: they must neither allow a peer nor hide the
  // entry after them.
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
  // Semicolons and commas both separate, blanks around an entry are dropped, and the gap between
  // two commas adds nothing, which leaves three peers.
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PEERS", L" 10.1.2.3; 192.168.0.7,,10.0.0.1 ");
  JArray<JString> peers = RemotePeers();
  // Removed before the assertions, so a failing one leaves no peers behind for other tests. The
  // last check reads the list again with the variable gone.
  SetEnvironmentVariableW(L"TOLVARAN_REMOTE_PEERS", nullptr);
  ASSERT_EQ(peers.getCount(), 3);
  EXPECT_EQ(Narrow(peers[0]), "10.1.2.3");
  EXPECT_EQ(Narrow(peers[1]), "192.168.0.7");
  EXPECT_EQ(Narrow(peers[2]), "10.0.0.1");
  EXPECT_EQ(RemotePeers().getCount(), 0);
}

namespace {
using namespace rawsender;

// Sends the request's bytes one by one, a while apart, until told to stop or
// the host drops the connection.
class SlowSender {
public:
  SlowSender(SOCKET s, std::vector<unsigned char> bytes) : socket(s), request(std::move(bytes)) {
    // Started in the constructor's body, when the request and the stop flag it uses are already
    // built.
    thread = std::thread([this] {
      for (size_t i = 0; i < request.size() && !stop; ++i) {
        // Anything but one byte sent means the connection is gone, which ends the thread.
        if (send(socket, reinterpret_cast<char const *>(&request[i]), 1, 0) != 1) return;
        // Half a second between bytes, slept in 50 ms steps so that the destructor's join returns
        // soon. At this pace the 12-byte header alone takes nearly six seconds.
        for (int t = 0; t < 10 && !stop; ++t) Sleep(50);
      }
    });
  }
  ~SlowSender() {
    // The thread must have ended before the socket is closed, or it could send on a handle that is
    // no longer its own.
    stop = true;
    thread.join();
    closesocket(socket);
  }
  SOCKET socket;

private:
  std::vector<unsigned char> request;
  std::atomic<bool> stop{false};
  std::thread thread;
};
} // namespace

// A slow sender and idle connections (within one address's cap, and beyond
// another's) hold up no other sender: a good client is answered while they
// are all still open; those beyond the cap are closed at once, and the others
// are dropped when their request is not whole at its deadline.
TEST(Controller, SlowAndIdleSendersHoldUpNoOther) {
  StartSockets();
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  int listening = recorder.listeningPort();
  // Taken before the first connection, so the deadline checks below count from the earliest moment
  // a link could have opened.
  DWORD opened = GetTickCount();
  std::vector<SOCKET> held, beyondCap;
  // One link fewer than the cap for the first address. The loop after it opens six more than the
  // cap for the second: the first ones up to the cap join the held links, and the surplus goes to
  // beyondCap.
  for (int i = 0; i + 1 < REMOTE_MAX_LINKS_PER_PEER; ++i) held.push_back(Connect(listening, 1));
  for (int i = 0; i < REMOTE_MAX_LINKS_PER_PEER + 6; ++i)
    (i < REMOTE_MAX_LINKS_PER_PEER ? held : beyondCap).push_back(Connect(listening, 2));
  for (SOCKET s : held) ASSERT_NE(s, INVALID_SOCKET);
  SlowSender slow(Connect(listening, 3), Request(CONTROL_TESTERS_ON, 4, 4));
  ASSERT_NE(slow.socket, INVALID_SOCKET);

  ControlPacket good(CONTROL_TESTERS_ON);
  good.payload.ints[0] = 7;
  JString reply;
  EXPECT_TRUE(good.send(Address(listening), reply)) << static_cast<char const *>(reply);
  ASSERT_TRUE(PumpUntil(recorder, 1));
  EXPECT_EQ(recorder.packets[0].payload.ints[0], 7);
  // A wait of 0 asks only about this moment: these links must still be open after the good client
  // has its answer.
  EXPECT_FALSE(ClosedByHost(slow.socket, 0)) << "answered while the slow sender was still on";
  for (SOCKET s : held) EXPECT_FALSE(ClosedByHost(s, 0)) << "answered while the idle ones were still open";
  // The host may turn a surplus link away while it connects or close it soon after, so both count.
  for (SOCKET s : beyondCap) EXPECT_TRUE(s == INVALID_SOCKET || ClosedByHost(s, 2000)) << "beyond one sender's cap";

  // One end time serves all the links. Each wait gets what is left of it, so checking many sockets
  // in turn doesn't stretch the limit; once it has passed, left is negative and the wait is 0.
  DWORD bound = opened + REMOTE_REQUEST_DEADLINE_MS + 3000;
  for (SOCKET s : held) {
    int left = static_cast<int>(bound - GetTickCount());
    EXPECT_TRUE(ClosedByHost(s, left > 0 ? left : 0)) << "an idle connection is dropped at its deadline";
  }
  int left = static_cast<int>(bound - GetTickCount());
  EXPECT_TRUE(ClosedByHost(slow.socket, left > 0 ? left : 0)) << "so is a slow one";
  // Measured after the last drop, with a second's tolerance, so a host that closed them all early
  // would fail here.
  EXPECT_GE(GetTickCount() - opened, static_cast<DWORD>(REMOTE_REQUEST_DEADLINE_MS - 1000)) << "not before it";
  for (SOCKET s : held) closesocket(s);
  for (SOCKET s : beyondCap) closesocket(s);
  // Only the good client's packet came through; the slow and idle links delivered nothing.
  EXPECT_EQ(recorder.packets.size(), 1u);
}

// A request of the wrong length is refused, and one followed by more bytes
// taken: either way the sender reads the host's answer, never a reset.
TEST(Controller, EverySenderReadsItsAnswer) {
  StartSockets();
  FreePort port;
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  // claimed is the length written in the header, payloadBytes what really follows it. A summary is
  // 164 bytes, so 163 and 165 are refused from the header alone. With 164 claimed, bytes beyond
  // the payload don't matter, while 82 of 164 make the request short.
  struct Case {
    char const *name;
    int32_t claimed;
    int payloadBytes;
    int status;
    char const *text;
  } const cases[] = {
      {"a summary a byte short", 163, 163, 0, "wrong payload length"},
      {"a summary a byte long", 165, 165, 0, "wrong payload length"},
      {"a summary and a byte more", 164, 165, 1, ""},
      {"a summary and a kilobyte more", 164, 164 + 1024, 1, ""},
      {"half a summary", 164, 82, 0, "short request"},
  };
  size_t taken = 0;
  for (auto const &c : cases) {
    SOCKET s = Connect(recorder.listeningPort());
    ASSERT_NE(s, INVALID_SOCKET) << c.name;
    EXPECT_TRUE(SendBytes(s, Request(CONTROL_SUMMARY, c.claimed, c.payloadBytes))) << c.name;
    // Closes only the sending direction: the host sees that no more will come, and the answer can
    // still be read.
    if (c.payloadBytes < c.claimed) shutdown(s, SD_SEND); // the sender gives up
    Answer a = ReadAnswer(s);
    closesocket(s);
    EXPECT_EQ(a.error, 0) << c.name;
    EXPECT_EQ(a.status, c.status) << c.name;
    EXPECT_EQ(a.text, c.text) << c.name;
    // Adds one for each case the host should take, two in all.
    taken += c.status == 1;
  }
  ASSERT_TRUE(PumpUntil(recorder, taken));
  // The exact count shows that no refused request reached the handler.
  EXPECT_EQ(recorder.packets.size(), taken);
  for (ControlPacket const &p : recorder.packets) EXPECT_EQ(p.type, CONTROL_SUMMARY);
}

namespace {

// The length is passed apart from the text, so a script can promise more than it sends.
std::vector<unsigned char> AnswerBytes(int32_t status, int32_t length, std::string const &text) {
  std::vector<unsigned char> out(8);
  std::memcpy(out.data(), &status, 4);
  std::memcpy(out.data() + 4, &length, 4);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// Reads the request, then answers by the script.
Peer Listener(std::function<void(SOCKET)> answer) {
  return Peer([answer](SOCKET s) {
    // The request is 16 bytes, 12 of header and 4 of payload. It is read before answering because
    // closing a socket with unread bytes can reset the connection and lose the answer.
    char request[256];
    ::recv(s, request, sizeof request, 0);
    answer(s);
  });
}

} // namespace

// A listener that never completes the connection, says nothing, drips or
// cuts its answer, or floods after it: the send ends within its bound with
// the socket library's reason, and the next send to the program works.
TEST(ControllerSender, AHostileListenerEndsTheSendWithinItsBound) {
  // A manual-reset event: once set it stays set, so each later wait of a script returns at once
  // until ResetEvent.
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // True when the whole time passed without a release, so scripts go on while it holds and stop
  // once the send is over.
  auto wait = [release](DWORD ms) { return WaitForSingleObject(release, ms) == WAIT_TIMEOUT; };
  std::vector<unsigned char> ok = AnswerBytes(1, 2, "ok");
  // The cut text promises 10 characters but sends 3, 11 bytes with the 8 of status and length. The
  // status arrived whole, so the send still succeeds, with the text dropped. A silent listener
  // costs the 5000 ms receive timeout, which its 9 s bound leaves room for.
  struct Case {
    char const *what;
    std::function<void(SOCKET)> answer; // null: a listener that never completes the connection
    bool sent;
    char const *reply;
    double boundSeconds;
  } const cases[] = {
      {"never connected", nullptr, false, "Could not connect. JSocket Error: connect WSAETIMEDOUT", 9},
      {"silent", [&](SOCKET) { wait(20000); }, false, "No answer. JSocket Error: recv WSAETIMEDOUT", 9},
      {"dripped",
       [&](SOCKET s) {
         // The first byte goes at once, the others 1.5 s apart. No single gap reaches the 5 s
         // timeout, but the 8 bytes of status and length would need 10.5 s, so this ends in time
         // only if the read is bounded as a whole.
         for (size_t i = 0; i < ok.size() && (i == 0 || wait(1500)); ++i) ::send(s, reinterpret_cast<char *>(&ok[i]), 1, 0);
       },
       false, "No answer. JSocket Error: recv WSAETIMEDOUT", 8},
      {"closed at once", [](SOCKET) {}, false, "No answer. Error: recv", 5},
      {"text cut", [](SOCKET s) { ::send(s, reinterpret_cast<char const *>(AnswerBytes(1, 10, "abc").data()), 11, 0); },
       true, "", 5},
      {"flooded after the answer",
       [&](SOCKET s) {
         ::send(s, reinterpret_cast<char const *>(ok.data()), static_cast<int>(ok.size()), 0);
         // The sender reads only the 8 bytes and the 2 of text, then closes. The flood stops when
         // its send fails or the event is set; wait(0) merely looks at the event.
         std::vector<char> more(4096, 'x');
         while (wait(0) && ::send(s, more.data(), static_cast<int>(more.size()), 0) > 0) {
         }
       },
       true, "ok", 5},
  };
  UnansweredListener unanswered;
  FreePort port;
  // The well-behaved program that each round sends to last, to show that a bad listener leaves
  // nothing behind in the sender.
  Recorder recorder;
  ASSERT_TRUE(recorder.openController(nullptr));
  for (Case const &c : cases) {
    SCOPED_TRACE(c.what);
    // The round before left the event set, which would end this round's waits at once.
    ResetEvent(release);
    // A case without a script gets no peer, and its send goes to the unanswered listener's port
    // instead.
    std::unique_ptr<Peer> peer(c.answer ? new Peer(Listener(c.answer)) : nullptr);
    JString reply;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.sent, ControlPacket(CONTROL_TESTERS_ON).send(Address(peer ? peer->port() : unanswered.port()), reply));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), c.boundSeconds);
    EXPECT_EQ(JString(c.reply), reply);
    // Released before the peer is destroyed, so a script still in its wait, up to 20 s for the
    // silent one, can return first.
    SetEvent(release);
    peer.reset();
    EXPECT_TRUE(ControlPacket(CONTROL_TESTERS_ON).send(Address(recorder.listeningPort()), reply)) << "the next send";
  }
  CloseHandle(release);
}
