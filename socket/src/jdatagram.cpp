/*
 * Sends and receives single UDP datagrams through a handle and a stored destination. One of the
 * open calls or createBroadcast makes the socket; sendTo then uses the destination, and readSelect
 * tells whether recvFrom has something to take. The test override is applied only at bind and at
 * send, so the stored destination stays the one the caller gave. Failures throw JSocketException,
 * except in the destructor and in moves, which close quietly through release.
 */
#include <socket/jsocket.h>
#include <socket/testports.h>
#include "selectwait.h"
#include <tavik/jwindow.h>

namespace {

// The address is already in network byte order, as inet_addr returns it; only the port is
// converted. Port 57720 is 0xE178 and is stored as the bytes E1 78.
sockaddr_in Destination(unsigned long address, int port) {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = address;
  a.sin_port = htons(static_cast<u_short>(port));
  return a;
}

} // namespace

JDatagram::JDatagram(SOCKET s) : owner(s == INVALID_SOCKET), sid(s), destination(), port(0) {}

JDatagram::~JDatagram() {
  if (owner) release();
}

JDatagram::JDatagram(JDatagram &&src) noexcept
    : owner(src.owner), sid(src.sid), destination(src.destination), port(src.port) {
  // The source is left closed and owning, so its destructor closes nothing and a socket it opens
  // later is its own.
  src.sid = INVALID_SOCKET;
  src.owner = true;
}

JDatagram &JDatagram::operator=(JDatagram &&src) noexcept {
  if (this != &src) {
    if (owner) release();
    owner = src.owner;
    sid = src.sid;
    destination = src.destination;
    port = src.port;
    src.sid = INVALID_SOCKET;
    src.owner = true;
  }
  return *this;
}

void JDatagram::release() {
  if (sid == INVALID_SOCKET) return;
  // closesocket can change the thread's last error, which an exception may still have to record.
  int saved = WSAGetLastError();
  closesocket(sid);
  WSASetLastError(saved);
  sid = INVALID_SOCKET;
}

void JDatagram::close() {
  if (sid == INVALID_SOCKET) return;
  if (closesocket(sid) == SOCKET_ERROR) throw JSocketException(*this, "closesocket");
  sid = INVALID_SOCKET;
}

void JDatagram::open() {
  close();
  sid = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "socket");
}

void JDatagram::open(char const *address, int p) {
  close();
  port = p;
  destination = Destination(inet_addr(address ? address : ""), p);
  sid = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "socket");
}

void JDatagram::createBroadcast(int p) {
  close();
  destination = Destination(INADDR_BROADCAST, p);
  sid = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "socket");
  sockaddr_in at = ActiveTestPorts().bindAny(p);
  if (bind(sid, reinterpret_cast<sockaddr *>(&at), sizeof at) == SOCKET_ERROR) throw JSocketException(*this, "bind");
  // Without this option WinSock refuses a send to the broadcast address with WSAEACCES.
  BOOL on = TRUE;
  if (setsockopt(sid, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char const *>(&on), sizeof on) == SOCKET_ERROR)
    throw JSocketException(*this, "setsockopt");
}

int JDatagram::sendTo(void const *data, int length) {
  sockaddr_in to = ActiveTestPorts().mapDestination(destination);
  int n = sendto(sid, static_cast<char const *>(data), length, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
  if (n == SOCKET_ERROR) throw JSocketException(*this, "sendto");
  if (n != length) throw JSocketException(*this, "sendto bytes=%d count=%d", length, n);
  return n;
}

int JDatagram::sendTo(char const *address, int p, void const *data, int length) {
  // The new destination stays stored, so later calls of the shorter sendTo go there too.
  destination = Destination(inet_addr(address ? address : ""), p);
  return sendTo(data, length);
}

int JDatagram::recvFrom(void *buffer, int size, int flags, sockaddr *from, int *fromLength) {
  // An empty datagram gives 0 and is no failure, unlike on a TCP socket. A datagram larger than
  // the buffer fails with WSAEMSGSIZE and throws.
  int n = recvfrom(sid, static_cast<char *>(buffer), size, flags, from, fromLength);
  if (n == SOCKET_ERROR) throw JSocketException(*this, "recvfrom");
  return n;
}

int JDatagram::readSelect(int ms) {
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "invalid socket");
  bool marked = false;
  int n = SelectReadable(sid, ms, marked);
  if (n == SOCKET_ERROR) throw JSocketException(*this, "select");
  // A positive count must come with this socket marked as readable; only a count of 0, the
  // time-out, is returned without a mark.
  if (n > 0 && !marked) throw JSocketException(*this, "select ISSET");
  return n;
}

void JDatagram::asyncSelect(JWindow *window, long mask) {
  HWND target = window ? static_cast<HWND>(*window) : nullptr;
  // WSAAsyncSelect also makes the socket non-blocking, so a recvFrom with nothing waiting then
  // throws instead of waiting.
  if (WSAAsyncSelect(sid, target, JSOCKET_EVENT_MSG, mask) == SOCKET_ERROR)
    throw JSocketException(*this, "WSAASyncSelect");
}
