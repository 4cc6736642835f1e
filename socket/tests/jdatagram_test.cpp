// UDP sockets against a UDP peer of the test: the stored destination, single
// datagrams both ways, a handle the datagram does not own, waiting with
// readSelect, and failures that close the socket.
#include <testsupport/peer.h>
#include <socket/jsocket.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>

namespace {

// Waits at most five seconds, so a lost datagram gives an empty string and a failed check, not a
// test that hangs.
std::string ReceiveOn(SOCKET s) {
  char buffer[256];
  DWORD limit = 5000;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char const *>(&limit), sizeof limit);
  int n = recv(s, buffer, sizeof buffer, 0);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

TEST(JDatagram, SendsToItsStoredDestinationOrANewOne) {
  UdpPeer first, second;
  JDatagram d;
  EXPECT_EQ(0u, d.getDestination().sin_addr.s_addr) << "no destination yet";
  d.open("127.0.0.1", first.port());
  EXPECT_EQ(first.port(), d.getPort());
  EXPECT_EQ(htons(static_cast<u_short>(first.port())), d.getDestination().sin_port);
  EXPECT_EQ(5, d.sendTo("hello", 5));
  EXPECT_EQ("hello", ReceiveOn(first.handle()));
  // Sending to a named address replaces the stored destination but leaves the port given to open,
  // as the checks below tell apart.
  EXPECT_EQ(3, d.sendTo("127.0.0.1", second.port(), "two", 3));
  EXPECT_EQ("two", ReceiveOn(second.handle()));
  EXPECT_EQ(htons(static_cast<u_short>(second.port())), d.getDestination().sin_port) << "the new one is kept";
  EXPECT_EQ(first.port(), d.getPort()) << "the port of open stays";
}

TEST(JDatagram, ReceivesWithTheSenderAndWaitsWithReadSelect) {
  UdpPeer receiver, sender;
  JDatagram d(receiver.handle());
  auto start = std::chrono::steady_clock::now();
  // Nothing has been sent yet, so the wait runs out and gives 0.
  EXPECT_EQ(0, d.readSelect(10));
  // Slightly under the 10 ms asked for, to allow for the grain of the timer.
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.008);
  sender.sendTo(receiver.port(), "datagram", 8);
  EXPECT_EQ(1, d.readSelect(5000));
  char buffer[64];
  sockaddr_in from;
  // Goes in as the room for the address and comes back as its length, so it must be set before the
  // call.
  int length = sizeof from;
  EXPECT_EQ(8, d.recvFrom(buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length));
  EXPECT_EQ(0, memcmp(buffer, "datagram", 8));
  EXPECT_EQ(sender.port(), ntohs(from.sin_port));
}

TEST(JDatagram, AHandleItDoesNotOwnOutlivesIt) {
  UdpPeer receiver, sender;
  { JDatagram borrowed(receiver.handle()); }
  // The borrowing datagram is already destroyed here; had it closed the handle, this would not
  // arrive.
  sender.sendTo(receiver.port(), "still", 5);
  EXPECT_EQ("still", ReceiveOn(receiver.handle()));
}

TEST(JDatagram, FailuresThrowAndCloseTheSocket) {
  JDatagram d;
  // A datagram that was never opened is refused before any waiting starts.
  EXPECT_STREQ("invalid socket", Thrown([&] { d.readSelect(10); }).getText());
  d.close(); // closing a closed datagram does nothing
  d.open();
  ASSERT_TRUE(d.isOpen());
  d.close();
  EXPECT_FALSE(d.isOpen());
  // A handle that is no longer a socket.
  SOCKET gone = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  // Leaves a handle value that looks usable but names no socket, so the failure comes from
  // recvfrom itself.
  closesocket(gone);
  JDatagram stale(gone);
  char buffer[8];
  sockaddr_in from;
  int length = sizeof from;
  JSocketException e =
      Thrown([&] { stale.recvFrom(buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length); });
  EXPECT_STREQ("recvfrom", e.getText());
  // The code survives although the socket is released while the exception is built, because it is
  // recorded first.
  EXPECT_EQ(WSAENOTSOCK, e.getError());
  // A failure drops the handle even when the datagram had only borrowed it.
  EXPECT_FALSE(stale.isOpen());
  // Moving from a closed datagram gives another closed one.
  JDatagram moved(std::move(d));
  EXPECT_FALSE(moved.isOpen());
}

} // namespace
