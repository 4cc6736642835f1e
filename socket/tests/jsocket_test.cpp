// TCP sockets against a peer thread of the test: whole transfers from a peer
// that writes in pieces, a peer that closes, stalls, drips or floods, a
// connection never completed, calls interrupted from another thread, bad
// addresses, the time-out split, buffer sizes, waiting for input, listening
// with window notifications and accepting, and moves of an open socket.
#include <testsupport/peer.h>
#include <socket/jsocket.h>
#include <gtest/gtest.h>
#include <tavik/jmainwin.h>
#include <tavik/jmessagewin.h>
#include <testsupport/boxes.h>
#include <testsupport/logtail.h>
#include <testsupport/ports.h>
#include <testsupport/windowtest.h>
#include <atomic>
#include <chrono>
#include <type_traits>
#include <vector>

// Runs the socket class against real local connections: a Peer runs the given function on its own
// thread with one end, while the test thread connects to the peer's port and uses the other.
// Failures are caught and compared by call name, error number or text, usually with a check that
// the socket has closed. Events hold a peer back until the test is ready; the event is set first,
// then the peer joined, then the handle closed. The tests of shown errors and of listening also
// need toolkit windows and pumped messages, and the former sets this application's main window and
// clears it again.
static TestApplication app("Socket Test");

namespace {

// A main window with a message area, where socket errors are shown.
class Owner : public JMainWin {
public:
  Owner() : JMainWin(L"Sockets") {}
};

// The steady clock does not jump when the system time is set, so the measured waits stay true.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The two sizes are in kilobytes: SizesAreOnlyRaisedAndNeverBelow4KB expects at least 256 * 1024
// bytes in both buffers after this call.
void Connect(JSocket &s, int port) { s.connectHost("127.0.0.1", port, 256, 256); }

// Each value is 7 above the one before, cut to a byte: index 0 gives 1, index 1 gives 8, index 37
// gives 260 - 256 = 4. The values repeat only after 256 bytes, so a lost, doubled or shifted byte
// shows in a comparison.
std::vector<char> Pattern(int n) {
  std::vector<char> bytes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>(i * 7 + 1);
  return bytes;
}

TEST(JSocketTransfer, WholeBlocksArriveFromAPeerThatWritesOneByteAtATime) {
  std::vector<char> sent = Pattern(1000);
  std::vector<char> back(5000);
  // The peer's thread uses sent and back by reference, so both are declared before it and outlive
  // it.
  Peer peer([&](SOCKET s) {
    BOOL on = TRUE;
    // Without this the system may gather the single bytes into larger segments, and the reader
    // would no longer meet many short receives.
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char const *>(&on), sizeof on);
    for (char c : sent) ::send(s, &c, 1, 0);
    int got = 0;
    // One recv may return only part of the 5000 bytes, so the loop adds up the pieces. An early
    // end or an error leaves the rest of back at zero, and the comparison fails.
    while (got < static_cast<int>(back.size())) {
      int n = ::recv(s, back.data() + got, static_cast<int>(back.size()) - got, 0);
      if (n <= 0) break;
      got += n;
    }
  });
  JSocket s;
  Connect(s, peer.port());
  std::vector<char> got(sent.size());
  EXPECT_EQ(1000, s.sread(got.data(), 1000));
  EXPECT_EQ(sent, got);
  std::vector<char> block = Pattern(5000);
  EXPECT_EQ(5000, s.swrite(block.data(), 5000));
  // The peer's thread fills back; only after the join is it complete and free to read here.
  peer.join();
  EXPECT_EQ(block, back);
  EXPECT_TRUE(s.isOpen());
}

TEST(JSocketTransfer, APeerThatClosesMidBlockGivesRecvWithErrorZeroAndClosesTheSocket) {
  Peer peer([](SOCKET s) {
    std::vector<char> some = Pattern(60);
    ::send(s, some.data(), 60, 0);
  });
  JSocket s;
  Connect(s, peer.port());
  char buffer[100];
  // The peer sends 60 of the 100 bytes and ends. The next receive then reports an orderly end
  // rather than a WinSock error, hence the error 0 and a text without an error name.
  JSocketException e = Thrown([&] { s.sread(buffer, 100); });
  EXPECT_STREQ("recv", e.getText());
  EXPECT_EQ(0, e.getError());
  EXPECT_FALSE(s.isOpen());
  EXPECT_EQ(JString("Error: recv"), e.getErrorText());
}

// A stalled peer, and one that sends a byte every 300 ms (each receive would
// get one in time): the message fails once the time-out passed since its
// first byte, keeping what came before it.
TEST(JSocketTransfer, AStalledOrDrippingPeerTimesOutAfterTwoSecondsWith10060) {
  struct Case {
    char const *peer;
    int dripMs; // 0: silent
    // The dripping bound tells a limit on the whole message from one on each receive: 20 bytes at
    // 300 ms take 6 s, so a limit that began again with each byte would let the read succeed after
    // the 5 s bound.
    double boundSeconds;
  } const cases[] = {{"stalled", 0, 6.0}, {"dripping", 300, 5.0}};
  for (Case const &c : cases) {
    SCOPED_TRACE(c.peer);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Peer peer([&](SOCKET s) {
      // The 10 s limit lets the peer's thread end even if the event is never set.
      if (!c.dripMs) WaitForSingleObject(release, 10000);
      // The wait is also the pause between bytes: a time-out means send the next one, a set event
      // ends the loop. At most 26 bytes go out, 'a' to 'z', more than the 20 asked for.
      for (char b = 'a'; c.dripMs && b <= 'z' && WaitForSingleObject(release, c.dripMs) == WAIT_TIMEOUT; ++b)
        ::send(s, &b, 1, 0);
    });
    JSocket s;
    Connect(s, peer.port());
    char buffer[20] = {};
    auto start = std::chrono::steady_clock::now();
    JSocketException e = Thrown([&] { s.sread(buffer, 20); });
    double waited = Seconds(start);
    // Set before the checks, so the peer is already ending while they run. The event is
    // manual-reset and stays set, even if the peer begins its next wait later.
    SetEvent(release);
    EXPECT_EQ(10060, e.getError());
    EXPECT_STREQ("recv", e.getText());
    EXPECT_EQ(JString("JSocket Error: recv WSAETIMEDOUT"), e.getErrorText());
    // A little under 2 s, to allow for coarse timers.
    if (!c.dripMs) EXPECT_GE(waited, 1.8);
    EXPECT_LT(waited, c.boundSeconds);
    EXPECT_EQ(c.dripMs ? 'a' : 0, buffer[0]) << "what came before stays read";
    EXPECT_FALSE(s.isOpen());
    // The peer's thread may still be waiting on the event, so its handle is closed only after the
    // join.
    peer.join();
    CloseHandle(release);
  }
}

// What waits is dropped; a peer that never stops sending fails it.
TEST(JSocketTransfer, DiscardingWhatWaitsEndsAndAFloodFailsIt) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Peer peer([&](SOCKET s) {
    std::vector<char> some = Pattern(3000);
    ::send(s, some.data(), 3000, 0);
    WaitForSingleObject(release, 10000);
    // Pieces far larger than a discard reads at a time, for ten seconds at most.
    std::vector<char> flood = Pattern(256 * 1024);
    // The signed difference keeps the deadline right when the tick count wraps: from 0xFFFFFFF0,
    // end becomes 9984, yet end minus now is still 10000.
    for (DWORD end = GetTickCount() + 10000; static_cast<LONG>(end - GetTickCount()) > 0;)
      if (::send(s, flood.data(), static_cast<int>(flood.size()), 0) <= 0) break;
  });
  JSocket s;
  Connect(s, peer.port());
  // All 3000 bytes must have arrived first; a part still on its way would turn up after the
  // discard and break the count of 0.
  ASSERT_TRUE(PumpUntil([&] { return s.getBytesAvail() == 3000; }, 5000));
  s.discardWaiting();
  EXPECT_EQ(0, s.getBytesAvail());
  EXPECT_TRUE(s.isOpen());
  SetEvent(release);
  // The flood must have begun, since a discard that finds nothing waiting simply returns instead
  // of failing.
  ASSERT_TRUE(s.waitForInput(5000));
  auto start = std::chrono::steady_clock::now();
  JSocketException e = Thrown([&] { s.discardWaiting(); });
  EXPECT_EQ(JString("JSocket Error: recv WSAETIMEDOUT"), e.getErrorText());
  EXPECT_LT(Seconds(start), 6.0);
  EXPECT_FALSE(s.isOpen());
  peer.join();
  CloseHandle(release);
}

TEST(JSocketConnect, AConnectionNeverCompletedFailsWithinFiveSeconds) {
  UnansweredListener unanswered;
  // Without a usable port the connect would fail for another reason and prove nothing about the
  // time-out.
  ASSERT_GT(unanswered.port(), 0);
  JSocket s;
  auto start = std::chrono::steady_clock::now();
  JSocketException e = Thrown([&] { Connect(s, unanswered.port()); });
  double waited = Seconds(start);
  EXPECT_EQ(JString("JSocket Error: connect WSAETIMEDOUT"), e.getErrorText());
  EXPECT_LT(waited, 8.0) << "the system's own wait lasts minutes";
  EXPECT_FALSE(s.isOpen());
  // The next connection to a peer that answers works.
  Peer peer([](SOCKET c) { ::send(c, "ok", 2, 0); });
  Connect(s, peer.port());
  char two[2];
  EXPECT_EQ(2, s.sread(two, 2));
}

// Interrupted, a call fails on its own thread with its own error, not its time-out.
TEST(JSocketInterrupt, ABlockedReceiveOrConnectFailsAtOnce) {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Its 20 s outlast the 10 s for which the loop below interrupts, so the receive cannot end
  // because the peer closed.
  Peer silent([&](SOCKET) { WaitForSingleObject(release, 20000); });
  UnansweredListener unanswered;
  struct Case {
    char const *call;
    std::function<void(JSocket &)> before; // on this thread
    std::function<void(JSocket &)> blocked;
  } const cases[] = {
      {"recv", [&](JSocket &s) { Connect(s, silent.port()); },
       [](JSocket &s) {
         char buffer[10];
         s.sread(buffer, 10);
       }},
      {"connect", [](JSocket &) {}, [&](JSocket &s) { Connect(s, unanswered.port()); }},
  };
  for (Case const &c : cases) {
    SCOPED_TRACE(c.call);
    JSocket s;
    c.before(s);
    std::atomic<bool> ended{false};
    // Stays empty if the call returns without throwing, and the comparison with the call's name
    // then fails.
    JSocketException failure;
    std::thread reader([&] {
      // The exception must be caught on this thread: one that left the thread's function would end
      // the whole process.
      try {
        c.blocked(s);
      } catch (JSocketException &e) {
        failure = e;
      }
      // Set on both ways out, after failure is stored, so the interrupting loop stops whether or
      // not the call threw.
      ended = true;
    });
    auto start = std::chrono::steady_clock::now();
    // The call may not have begun yet: interrupt until it ends.
    while (!ended && Seconds(start) < 10) {
      s.interrupt();
      Sleep(50);
    }
    // failure is a plain object written by the reader's thread; the join makes it ready to read
    // here.
    reader.join();
    EXPECT_STREQ(c.call, failure.getText());
    EXPECT_NE(WSAETIMEDOUT, failure.getError()) << "ended by the interrupt, not its time-out";
    EXPECT_NE(0, failure.getError());
    EXPECT_FALSE(s.isOpen());
  }
  SetEvent(release);
  silent.join();
  CloseHandle(release);
}

TEST(JSocketConnect, NoAddressGivesInetAddrAndClosesTheEarlierConnection) {
  // The first is well formed but names no host, the next two are no addresses at all, and the last
  // has a part above 255. Each case opens a connection first, so that its closing can be seen.
  for (char const *bad : {"0.0.0.0", "not an address", "", "300.1.1.1"}) {
    Peer peer([](SOCKET) {});
    JSocket s;
    Connect(s, peer.port());
    ASSERT_TRUE(s.isOpen());
    JSocketException e = Thrown([&] { s.connectHost(bad, peer.port(), 256, 256); });
    EXPECT_STREQ("inet_addr", e.getText()) << bad;
    EXPECT_FALSE(s.isOpen()) << bad;
  }
}

TEST(JSocketConnect, ARefusedConnectionThrowsConnect) {
  // Taking the port from a peer that is then destroyed gives a number that was just usable but has
  // no listener left, so the system refuses at once instead of letting the call time out.
  int port;
  {
    Peer gone([](SOCKET) {});
    port = gone.port();
  } // its listener is closed now
  JSocket s;
  JSocketException e = Thrown([&] { Connect(s, port); });
  EXPECT_STREQ("connect", e.getText());
  EXPECT_EQ(WSAECONNREFUSED, e.getError());
  EXPECT_FALSE(s.isOpen());
}

// Fractions of a microsecond are cut, not rounded: 999.9999 ms is 999999.9 µs and gives 999999,
// where rounding would give 1000000, a full second in the microsecond field. 61001.25 ms gives 61
// s and 1250 µs.
TEST(JSocketWaits, TheTimeOutSplitsIntoSecondsAndMicroseconds) {
  struct Case {
    double ms;
    long sec, usec;
  } const cases[] = {{1500, 1, 500000}, {0, 0, 0}, {10, 0, 10000}, {999.9999, 0, 999999}, {2000, 2, 0},
                     {10.5, 0, 10500}, {61001.25, 61, 1250}};
  for (Case const &c : cases) {
    timeval t = SelectTimeout(c.ms);
    EXPECT_EQ(c.sec, t.tv_sec) << c.ms;
    EXPECT_EQ(c.usec, t.tv_usec) << c.ms;
  }
}

TEST(JSocketWaits, WaitForInputPollsWaitsAndCountsWhatWaits) {
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  Peer peer([&](SOCKET s) {
    WaitForSingleObject(go, 10000);
    ::send(s, "abc", 3, 0);
    // The gap leaves a moment with nothing waiting between "abc" and "d", which the hasData check
    // after the read depends on.
    Sleep(300);
    ::send(s, "d", 1, 0);
  });
  JSocket s;
  Connect(s, peer.port());
  EXPECT_FALSE(s.waitForInput(0)) << "a poll";
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.waitForInput(150));
  // Slightly below the 150 ms asked for, to allow for timer steps.
  EXPECT_GE(Seconds(start), 0.13);
  SetEvent(go);
  EXPECT_TRUE(s.waitForInput(5000));
  EXPECT_TRUE(PumpUntil([&] { return s.getBytesAvail() == 3; }, 5000));
  EXPECT_TRUE(s.hasData());
  char buffer[4];
  s.sread(buffer, 3);
  EXPECT_FALSE(s.hasData());
  EXPECT_TRUE(s.waitForInput(-1)) << "no limit: the next byte";
  peer.join();
  CloseHandle(go);
  s.disconnectHost();
  EXPECT_STREQ("invalid socket", Thrown([&] { s.waitForInput(10); }).getText());
}

// Linux doubles what it is asked for: only lower bounds can be checked.
TEST(JSocketBuffers, SizesAreOnlyRaisedAndNeverBelow4KB) {
  Peer peer([](SOCKET) {});
  JSocket s;
  Connect(s, peer.port());
  auto size = [&](int option) {
    int v = 0, n = sizeof v;
    getsockopt(s.getSid(), SOL_SOCKET, option, reinterpret_cast<char *>(&v), &n);
    return v;
  };
  // Sets the option directly, past setSocketSize, so a buffer can also be made smaller before the
  // rule is tried.
  auto force = [&](int option, int bytes) {
    setsockopt(s.getSid(), SOL_SOCKET, option, reinterpret_cast<char const *>(&bytes), sizeof bytes);
  };
  for (int option : {SO_RCVBUF, SO_SNDBUF}) {
    EXPECT_GE(size(option), 256 * 1024) << "connectHost raised it";
    force(option, 1024);
    int small = size(option);
    // Had the system kept the buffer at 4 KB or more, the check of the floor would pass without
    // any raise.
    ASSERT_LT(small, 4096);
    s.setSocketSize(2, option);
    EXPECT_GE(size(option), 4096) << "2 KB asked: raised to the 4 KB floor";
    force(option, 64 * 1024);
    int large = size(option);
    s.setSocketSize(2, option);
    EXPECT_EQ(large, size(option)) << "a larger buffer is left alone";
  }
}

// Unknown codes appear as lower-case hexadecimal without padding, negative ones as 32 bits. The
// table includes edges of the named ranges: 10071 has a name, while 10072 gives 2758.
TEST(JSocketErrors, ErrorNamesOfWinSockAndHexadecimalForTheRest) {
  struct Case {
    int code;
    char const *name;
  } const cases[] = {{10060, "WSAETIMEDOUT"},     {12345, "3039"},
                     {0, "WSA_INVALID_EVENT"},    {-1, "WSA_WAIT_FAILED"},
                     {6, "WSA_INVALID_HANDLE"},   {64, "WSA_MAXIMUM_WAIT_EVENTS"},
                     {192, "WSA_WAIT_IO_COMPLETION"}, {258, "WSA_WAIT_TIMEOUT"},
                     {997, "WSA_IO_PENDING"},     {10000, "WSABASEERR"},
                     {10004, "WSAEINTR"},         {10035, "WSAEWOULDBLOCK"},
                     {10054, "WSAECONNRESET"},    {10071, "WSAEREMOTE"},
                     {10072, "2758"},             {10093, "WSANOTINITIALISED"},
                     {10101, "WSAEDISCON"},       {10112, "WSAEREFUSED"},
                     {11001, "WSAHOST_NOT_FOUND"}, {11015, "WSA_QOS_GENERIC_ERROR"},
                     {11016, "2b08"},             {-2, "fffffffe"}};
  for (Case const &c : cases) EXPECT_EQ(c.name, Narrow(JSocketException::getErrString(c.code))) << c.code;
}

// Each caller gets its own text: threads that name errors at once never see each other's.
TEST(JSocketErrors, NamesOfUnknownCodesAreNotSharedBetweenThreads) {
  std::vector<std::thread> threads;
  int wrong[4] = {};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        // The ranges do not meet: thread 0 uses 100000 to 1007cf in hexadecimal, thread 1 starts
        // at 200000. Text taken from another thread therefore never matches the expected one.
        int code = 0x100000 * (t + 1) + i;
        char expected[16];
        snprintf(expected, sizeof expected, "%x", code);
        // Each thread counts in its own element, so no lock is needed; the totals are read after
        // the joins.
        if (Narrow(JSocketException::getErrString(code)) != expected) ++wrong[t];
      }
    });
  for (std::thread &t : threads) t.join();
  for (int w : wrong) EXPECT_EQ(0, w);
}

TEST(JSocketErrors, ShowErrorWritesTheMessageAreaAndTheLog) {
  RegisterToolkitClasses();
  JMainWin *owner = new Owner;
  JArgList list = WindowArgs(10, 10, 400, 60, true);
  owner->init(nullptr, &list);
  owner->configureAll(false);
  owner->show(true);
  app.setMainWindow(owner);
  auto status = [&] { return Narrow(owner->getMessageWin()->field(0)->getText()); };
  JSocket closed;
  JSocketException peerGone(closed, "recv");
  uint64_t mark = LogMark();
  peerGone.showError(owner, "reading");
  EXPECT_EQ("(13-1000) Error: reading recv", status());
  // The exception takes its error number from the thread's last WinSock error, so this must come
  // directly before it is built.
  WSASetLastError(WSAETIMEDOUT);
  JSocketException stalled(closed, "recv");
  stalled.showError(nullptr, "reading");
  EXPECT_EQ("(13-1000) JSocket Error: reading recv WSAETIMEDOUT", status()) << "the main window's, without a window";
  std::string log = LogSince(mark);
  // The line end matters: in the other message the error name follows recv, so this search cannot
  // match it by mistake.
  EXPECT_NE(std::string::npos, log.find("Error: reading recv\r\n"));
  EXPECT_NE(std::string::npos, log.find("JSocket Error: reading recv WSAETIMEDOUT\r\n"));
  // The application does not own its main window, so the pointer is cleared before the window is
  // deleted.
  app.setMainWindow(nullptr);
  delete owner;
  PumpPending();
}

TEST(JSocketErrors, TheExceptionKeepsItsTextCopiesAndCutsLongTexts) {
  JSocketException none;
  EXPECT_EQ(0, none.getError());
  EXPECT_STREQ("", none.getText());
  JSocket s;
  std::string longText(1500, 'x');
  WSASetLastError(WSAENOTCONN);
  JSocketException e(s, "%s", longText.c_str());
  // 1500 characters go in and 1023 are kept.
  EXPECT_EQ(1023u, strlen(e.getText()));
  EXPECT_EQ(0, WSAGetLastError()) << "reset for the next failure";
  JSocketException copy(e);
  EXPECT_EQ(WSAENOTCONN, copy.getError());
  EXPECT_STREQ(e.getText(), copy.getText());
}

class NotifiedWindow {
public:
  std::vector<SocketEvent> events;
  // Stores a copy of the event, so the test can examine it after the handler has returned.
  void socket(JWindow *, SocketEvent *e) { events.push_back(*e); }
};

TEST(JSocketListen, AListenerWithAWindowPosts0x8001AndAcceptedSocketsBlock) {
  RegisterToolkitClasses();
  JMainWin *owner = new Owner;
  JArgList list = WindowArgs(10, 10, 200, 60);
  owner->init(nullptr, &list);
  NotifiedWindow watch;
  owner->addEventHandler(new SocketEventHandler<NotifiedWindow>(&watch, &NotifiedWindow::socket));
  JSocket listener;
  // Port 0 lets the system pick a free one, which getsockname then reports in network byte order.
  listener.listen(owner, 0, FD_ACCEPT);
  sockaddr_in at;
  int length = sizeof at;
  getsockname(listener.getSid(), reinterpret_cast<sockaddr *>(&at), &length);
  int port = ntohs(at.sin_port);
  JSocket client;
  Connect(client, port);
  // The notification is a window message, so it arrives only while this thread pumps messages.
  ASSERT_TRUE(PumpUntil([&] { return !watch.events.empty(); }, 5000));
  EXPECT_EQ(FD_ACCEPT, watch.events[0].kind);
  EXPECT_EQ(static_cast<int>(listener.getSid()), watch.events[0].socket);
  JSocket served;
  served.accept(listener);
  ASSERT_TRUE(served.isOpen());
  // Blocking: a receive with nothing there waits for its time-out, not WSAEWOULDBLOCK at once.
  served.setTimeout(200, SO_RCVTIMEO);
  char nothing;
  // Called directly because sread closes the socket when it times out, and served is still needed.
  EXPECT_EQ(SOCKET_ERROR, ::recv(served.getSid(), &nothing, 1, 0));
  EXPECT_EQ(WSAETIMEDOUT, WSAGetLastError());
  // Clears the expected time-out, so that a later exception does not pick it up as its own error.
  WSASetLastError(0);
  client.swrite("ping", 4);
  char got[4];
  served.sread(got, 4);
  EXPECT_EQ(0, memcmp(got, "ping", 4));
  // A second accept closes the first connection.
  JSocket second;
  Connect(second, port);
  SOCKET old = served.getSid();
  served.accept(listener);
  EXPECT_NE(old, served.getSid());
  char c;
  EXPECT_STREQ("recv", Thrown([&] { client.sread(&c, 1); }).getText()) << "the first connection was closed";
  // Accepted connections must not inherit the listener's notifications: every recorded event names
  // the listener.
  for (SocketEvent const &e : watch.events) EXPECT_EQ(static_cast<int>(listener.getSid()), e.socket);
  delete owner;
  PumpPending();
}

TEST(JSocketMoves, AMoveHandsTheHandleOver) {
  Peer peer([](SOCKET s) { ::send(s, "x", 1, 0); });
  JSocket a;
  Connect(a, peer.port());
  SOCKET handle = a.getSid();
  JSocket b(std::move(a));
  // A moved-from socket must count as closed, or two objects would hold one handle and both could
  // close it.
  EXPECT_FALSE(a.isOpen());
  EXPECT_EQ(handle, b.getSid());
  JSocket c;
  c = std::move(b);
  EXPECT_EQ(handle, c.getSid());
  char got;
  // Reading through the last owner shows that the connection itself survived both moves.
  c.sread(&got, 1);
  EXPECT_EQ('x', got);
  EXPECT_FALSE(std::is_copy_constructible<JSocket>::value);
  EXPECT_FALSE(std::is_copy_assignable<JDatagram>::value);
}

TEST(JSocketAddresses, ValidAddressesAndTheLocalOne) {
  struct Case {
    char const *text;
    bool valid;
  } const cases[] = {{"10.0.0.2", true},  {"192.168.1.254", true}, {"0.0.0.0", false},
                     {"255.255.255.255", false}, {"a.b.c.d", false},
                     {"", false},          {"256.1.1.1", false}};
  for (Case const &c : cases) EXPECT_EQ(c.valid, IsValidIPAddress(c.text)) << c.text;
  JString local = GetLocalIP();
  // A machine without a network address gives a null string, and there is then nothing to check.
  if (local.notNull()) {
    std::string text = Narrow(local);
    EXPECT_TRUE(IsValidIPAddress(text.c_str())) << text;
    EXPECT_NE(0u, text.find("127.")) << "never a loopback address";
  }
}

} // namespace
