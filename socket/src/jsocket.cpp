/*
 * Runs a TCP connection from connect to close. connectHost closes what was open, makes a stream
 * socket, sets its time-outs and buffers and connects within a limit; listen and accept are the
 * other way to a live handle. sread repeats recvWithin, and swrite repeats send, until the whole
 * length is through. The handle is shared between threads: opening, accepting and closing change
 * it under a lock that interrupt also takes, while blocking calls run outside that lock. Moves
 * take the handle over without it.
 */
#include <socket/jsocket.h>
#include <socket/testports.h>
#include "selectwait.h"
#include <tavik/jwindow.h>
#include <cmath>
#include <mutex>
#include <utility>

namespace {

// Closing a socket must not leave an error behind for the next exception of the thread.
void CloseQuietly(SOCKET s, bool shutDown) {
  int saved = WSAGetLastError();
  if (shutDown) shutdown(s, SD_BOTH);
  closesocket(s);
  WSASetLastError(saved);
}

// Handles change only under this lock, so that interrupt, called from
// another thread, never reaches a handle the system has given to a new socket.
std::mutex &HandleLock() {
  static std::mutex lock;
  return lock;
}

// Milliseconds left until the tick count, 0 when it has passed.
double MsUntil(DWORD deadline) {
  // The signed difference stays right when the tick count wraps: a deadline of 0x100 seen at
  // 0xFFFFFF00 gives 0x200, so 512 ms are left.
  LONG left = static_cast<LONG>(deadline - GetTickCount());
  return left > 0 ? left : 0;
}

} // namespace

timeval SelectTimeout(double ms) {
  timeval t;
  long whole = static_cast<long>(ms / 1000);
  t.tv_sec = whole;
  // For 2500.25 ms, whole is 2 and the rest is 500.25 ms, or 500250 microseconds. The limits below
  // keep the result within the range that a timeval allows.
  t.tv_usec = static_cast<long>((ms - 1000.0 * whole) * 1000);
  if (t.tv_usec > 999999) t.tv_usec = 999999;
  if (t.tv_usec < 0) t.tv_usec = 0;
  return t;
}

JSocket::JSocket(SOCKET s) : sid(s) {}

JSocket::~JSocket() { disconnectHost(); }

JSocket::JSocket(JSocket &&src) noexcept : sid(src.sid) { src.sid = INVALID_SOCKET; }

JSocket &JSocket::operator=(JSocket &&src) noexcept {
  if (this != &src) {
    disconnectHost();
    sid = src.sid;
    src.sid = INVALID_SOCKET;
  }
  return *this;
}

void JSocket::connectHost(char const *address, int port, int sendKB, int recvKB) {
  in_addr a;
  a.s_addr = inet_addr(address ? address : "");
  if (a.s_addr == 0 || a.s_addr == INADDR_NONE) throw JSocketException(*this, "inet_addr");
  connectHost(a, port, sendKB, recvKB);
}

void JSocket::connectHost(in_addr address, int port, int sendKB, int recvKB) {
  disconnectHost();
  makeStream();
  setTimeout(JSOCKET_TIMEOUT_MS, SO_SNDTIMEO);
  setTimeout(JSOCKET_TIMEOUT_MS, SO_RCVTIMEO);
  // The buffers are sized before connecting because TCP settles the scale of its receive window in
  // the handshake.
  setSocketSize(sendKB, SO_SNDBUF);
  setSocketSize(recvKB, SO_RCVBUF);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr = address;
  to.sin_port = htons(static_cast<u_short>(ActiveTestPorts().mapPort(port)));
  connectWithin(to, JSOCKET_CONNECT_TIMEOUT_MS);
}

// The system's own wait for a peer that never completes the connection lasts
// minutes: the connection is started without blocking and awaited here.
void JSocket::connectWithin(sockaddr_in const &to, int ms) {
  setBlocking(false);
  // WSAEWOULDBLOCK is the normal answer of a non-blocking connect: the attempt is under way, and
  // the select below awaits its end.
  if (::connect(sid, reinterpret_cast<sockaddr const *>(&to), sizeof to) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK)
    throw JSocketException(*this, "connect");
  fd_set done, failed;
  FD_ZERO(&done);
  FD_ZERO(&failed);
  // WinSock reports a finished connection in the write set and a failed one in the exception set.
  // Without the second set, a refused connection would be noticed only when the time is up.
  FD_SET(sid, &done);
  FD_SET(sid, &failed);
  timeval limit = SelectTimeout(ms);
  int n = select(0, nullptr, &done, &failed, &limit);
  if (n == SOCKET_ERROR) throw JSocketException(*this, "connect");
  if (n == 0) {
    WSASetLastError(WSAETIMEDOUT);
    throw JSocketException(*this, "connect");
  }
  int error = 0;
  int length = sizeof error;
  // The outcome of the attempt is in SO_ERROR, not in the thread's last error. It is copied there
  // because the exception takes its error number from there; if getsockopt itself fails, its own
  // error is kept.
  if (getsockopt(sid, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length) == SOCKET_ERROR ||
      error != 0) {
    if (error != 0) WSASetLastError(error);
    throw JSocketException(*this, "connect");
  }
  // The send and receive time-outs act on blocking calls only, so the socket must block again
  // before it is used.
  setBlocking(true);
}

void JSocket::setBlocking(bool on) {
  u_long nonBlocking = on ? 0 : 1;
  if (ioctlsocket(sid, FIONBIO, &nonBlocking) == SOCKET_ERROR) throw JSocketException(*this, "ioctlsocket");
}

void JSocket::disconnectHost() {
  // The lock is not recursive: code that holds it must not call disconnectHost or setHandle, or
  // the thread would wait for itself.
  std::lock_guard<std::mutex> hold(HandleLock());
  if (sid == INVALID_SOCKET) return;
  CloseQuietly(sid, true);
  sid = INVALID_SOCKET;
}

// Cancelling the handle's pending calls wakes the thread blocked in one of
// them; shutting the socket down does not, under Wine.
void JSocket::interrupt() {
  std::lock_guard<std::mutex> hold(HandleLock());
  if (sid != INVALID_SOCKET) CancelIoEx(reinterpret_cast<HANDLE>(sid), nullptr);
}

void JSocket::setHandle(SOCKET s) {
  std::lock_guard<std::mutex> hold(HandleLock());
  sid = s;
}

void JSocket::makeStream() {
  // setHandle has released the lock before the test below can throw, so the socket can be closed
  // on the way out.
  setHandle(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "socket");
}

void JSocket::setTimeout(int ms, int option) {
  DWORD value = static_cast<DWORD>(ms);
  if (setsockopt(sid, SOL_SOCKET, option, reinterpret_cast<char const *>(&value), sizeof value) == SOCKET_ERROR)
    throw JSocketException(*this, "setsockopt timeout");
}

void JSocket::setSocketSize(int kb, int option) {
  int current = 0;
  int length = sizeof current;
  if (getsockopt(sid, SOL_SOCKET, option, reinterpret_cast<char *>(&current), &length) == SOCKET_ERROR)
    throw JSocketException(*this, "getsockopt");
  // A kb of 1 asks for 4096 bytes and 64 for 65536; a buffer that already has that size or more is
  // left alone.
  int wanted = (kb > 4 ? kb : 4) * 1024;
  if (current >= wanted) return;
  if (setsockopt(sid, SOL_SOCKET, option, reinterpret_cast<char const *>(&wanted), sizeof wanted) == SOCKET_ERROR)
    throw JSocketException(*this, "setsockopt");
}

void JSocket::setSocketSize(int kb) {
  setSocketSize(kb, SO_SNDBUF);
  setSocketSize(kb, SO_RCVBUF);
}

// A result of 0 is no WinSock error: the exception then carries error 0.
int JSocket::send(void const *data, int length, int flags) {
  int n = ::send(sid, static_cast<char const *>(data), length, flags);
  if (n == 0) WSASetLastError(0);
  if (n <= 0) throw JSocketException(*this, "send");
  return n;
}

int JSocket::recv(void *buffer, int length, int flags) {
  int n = ::recv(sid, static_cast<char *>(buffer), length, flags);
  if (n == 0) WSASetLastError(0);
  if (n <= 0) throw JSocketException(*this, "recv");
  return n;
}

int JSocket::swrite(void const *data, int length, int flags) {
  char const *at = static_cast<char const *>(data);
  // send may take only part of the data, so the rest is offered again. Each call has its own
  // time-out and there is no deadline for the whole, unlike in sread. A length of 0 sends nothing
  // and returns 0.
  for (int left = length; left > 0;) {
    int n = send(at, left, flags);
    at += n;
    left -= n;
  }
  return length;
}

// A peer that drips a message, a byte just within each receive's time-out,
// would hold the caller without end: after the first byte the rest has one deadline.
int JSocket::recvWithin(void *buffer, int length, JSocketDeadline &deadline, int flags) {
  // If the first bytes came at tick 10000, the deadline is 12000, and a call at 11500 waits at
  // most 500 ms. Once the deadline has passed the wait is a mere poll, so bytes that have already
  // arrived are still taken.
  if (deadline.started && !waitForInput(MsUntil(deadline.at))) {
    WSASetLastError(WSAETIMEDOUT);
    throw JSocketException(*this, "recv");
  }
  int n = recv(buffer, length, flags);
  if (!deadline.started) {
    deadline.started = true;
    deadline.at = GetTickCount() + JSOCKET_TIMEOUT_MS;
  }
  return n;
}

int JSocket::sread(void *buffer, int length, int flags) {
  char *at = static_cast<char *>(buffer);
  // Each sread starts with a fresh deadline, so the time between two messages does not count
  // against the second.
  JSocketDeadline deadline;
  for (int left = length; left > 0;) {
    int n = recvWithin(at, left, deadline, flags);
    at += n;
    left -= n;
  }
  return length;
}

void JSocket::discardWaiting() {
  char dropped[1024];
  DWORD start = GetTickCount();
  // The count is asked anew after each receive, since more may arrive meanwhile. It is also 0 when
  // the peer has closed, so that ends the loop without a failure.
  for (int waiting = getBytesAvail(); waiting > 0; waiting = getBytesAvail()) {
    if (GetTickCount() - start >= static_cast<DWORD>(JSOCKET_TIMEOUT_MS)) {
      WSASetLastError(WSAETIMEDOUT);
      throw JSocketException(*this, "recv");
    }
    // Asking for no more than is waiting keeps the receive from blocking: 2500 bytes go in pieces
    // of 1024, 1024 and 452.
    recv(dropped, waiting < static_cast<int>(sizeof dropped) ? waiting : static_cast<int>(sizeof dropped));
  }
}

bool JSocket::waitForInput(double ms) {
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "invalid socket");
  bool marked = false;
  // A time-out is no failure: marked stays false and the socket stays open.
  if (SelectReadable(sid, ms, marked) == SOCKET_ERROR) throw JSocketException(*this, "select");
  return marked;
}

int JSocket::getBytesAvail() {
  u_long count = 0;
  if (ioctlsocket(sid, FIONREAD, &count) == SOCKET_ERROR) throw JSocketException(*this, "ioclt(FIONREAD)");
  return static_cast<int>(count);
}

void JSocket::bindAny(int port) {
  sockaddr_in at = ActiveTestPorts().bindAny(port);
  if (bind(sid, reinterpret_cast<sockaddr *>(&at), sizeof at) == SOCKET_ERROR) throw JSocketException(*this, "bind");
}

void JSocket::listen(int port) {
  disconnectHost();
  makeStream();
  bindAny(port);
  if (::listen(sid, 5) == SOCKET_ERROR) throw JSocketException(*this, "listen");
}

void JSocket::listen(JWindow *window, int port, long mask) {
  listen(port);
  HWND target = window ? static_cast<HWND>(*window) : nullptr;
  // This makes the listening socket non-blocking, so an accept with no connection pending fails
  // with WSAEWOULDBLOCK.
  if (WSAAsyncSelect(sid, target, JSOCKET_EVENT_MSG, mask) == SOCKET_ERROR)
    throw JSocketException(*this, "WSAAsyncSelect");
}

void JSocket::accept(SOCKET listening) {
  disconnectHost();
  setHandle(::accept(listening, nullptr, nullptr));
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "accept");
  // An accepted socket inherits the listener's notifications and its non-blocking mode. The
  // notifications must be cancelled first, because ioctlsocket refuses to make a socket blocking
  // while they are active.
  if (WSAAsyncSelect(sid, nullptr, 0, 0) == SOCKET_ERROR) throw JSocketException(*this, "WSAAsyncSelect");
  u_long blocking = 0;
  if (ioctlsocket(sid, FIONBIO, &blocking) == SOCKET_ERROR) throw JSocketException(*this, "ioctlsocket");
}

// Only the handle is passed on: the listening socket stays open and can accept again.
void JSocket::accept(JSocket &listening) { accept(listening.sid); }
