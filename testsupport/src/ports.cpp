/*
 * Provides loopback TCP ports for connection tests: one that was free a moment ago, and one whose
 * listener never accepts. For the latter a filler connection occupies the smallest backlog, so
 * that a further connect is left waiting.
 */
#include <winsock2.h> // before windows.h
#include <testsupport/ports.h>

int FreeLoopbackPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return 0;
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 0, size = sizeof at;
  // The port in the address is still 0, which makes bind choose a free one; getsockname then tells
  // which.
  if (bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr *>(&at), &size) == 0)
    port = ntohs(at.sin_port);
  closesocket(s);
  return port;
}

UnansweredListener::UnansweredListener() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof at;
  if (bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || ::listen(listener, 0) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr *>(&at), &size) != 0)
    return;
  filler = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  // The number is set last, once the filler is connected.
  if (connect(filler, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0) number = ntohs(at.sin_port);
}

UnansweredListener::~UnansweredListener() {
  closesocket(filler);
  closesocket(listener);
  WSACleanup();
}
