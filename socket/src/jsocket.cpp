#include <socket/jsocket.h>
#include <socket/testports.h>
#include "selectwait.h"
#include <tavik/jwindow.h>
#include <cmath>
#include <utility>

namespace {

// Closing a socket must not leave an error behind for the next exception of the thread.
void CloseQuietly(SOCKET s, bool shutDown) {
  int saved = WSAGetLastError();
  if (shutDown) shutdown(s, SD_BOTH);
  closesocket(s);
  WSASetLastError(saved);
}

} // namespace

timeval SelectTimeout(double ms) {
  timeval t;
  long whole = static_cast<long>(ms / 1000);
  t.tv_sec = whole;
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
  setSocketSize(sendKB, SO_SNDBUF);
  setSocketSize(recvKB, SO_RCVBUF);
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr = address;
  to.sin_port = htons(static_cast<u_short>(ActiveTestPorts().mapPort(port)));
  if (::connect(sid, reinterpret_cast<sockaddr *>(&to), sizeof to) == SOCKET_ERROR)
    throw JSocketException(*this, "connect");
}

void JSocket::disconnectHost() {
  if (sid == INVALID_SOCKET) return;
  CloseQuietly(sid, true);
  sid = INVALID_SOCKET;
}

void JSocket::makeStream() {
  sid = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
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
  for (int left = length; left > 0;) {
    int n = send(at, left, flags);
    at += n;
    left -= n;
  }
  return length;
}

int JSocket::sread(void *buffer, int length, int flags) {
  char *at = static_cast<char *>(buffer);
  for (int left = length; left > 0;) {
    int n = recv(at, left, flags);
    at += n;
    left -= n;
  }
  return length;
}

bool JSocket::waitForInput(double ms) {
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "invalid socket");
  bool marked = false;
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
  if (WSAAsyncSelect(sid, target, JSOCKET_EVENT_MSG, mask) == SOCKET_ERROR)
    throw JSocketException(*this, "WSAAsyncSelect");
}

void JSocket::accept(SOCKET listening) {
  disconnectHost();
  sid = ::accept(listening, nullptr, nullptr);
  if (sid == INVALID_SOCKET) throw JSocketException(*this, "accept");
  if (WSAAsyncSelect(sid, nullptr, 0, 0) == SOCKET_ERROR) throw JSocketException(*this, "WSAAsyncSelect");
  u_long blocking = 0;
  if (ioctlsocket(sid, FIONBIO, &blocking) == SOCKET_ERROR) throw JSocketException(*this, "ioctlsocket");
}

void JSocket::accept(JSocket &listening) { accept(listening.sid); }
