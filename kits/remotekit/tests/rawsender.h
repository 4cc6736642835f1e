// A sender of raw bytes for the link's tests: a TCP connection from a
// loopback address of its choice (127.0.0.x, each a sender of its own to the
// host), and the host's answer as the wire carries it.
#pragma once
#include <winsock2.h>
#include <testsupport/bytes.h>
#include <cstring>
#include <string>
#include <vector>

namespace rawsender {

inline void StartSockets() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
}

inline unsigned long Loopback(unsigned char last) {
  unsigned char bytes[4] = {127, 0, 0, last};
  unsigned long value = 0;
  std::memcpy(&value, bytes, 4);
  return value;
}

// A connection to the port of 127.0.0.1 from 127.0.0.<from>; INVALID_SOCKET when refused.
inline SOCKET Connect(int port, unsigned char from = 1) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in local = {};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = Loopback(from);
  sockaddr_in host = {};
  host.sin_family = AF_INET;
  host.sin_port = htons(static_cast<u_short>(port));
  host.sin_addr.s_addr = Loopback(1);
  DWORD ms = 10000;
  setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char const *>(&ms), sizeof ms);
  if (bind(s, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
      connect(s, reinterpret_cast<sockaddr *>(&host), sizeof host) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

inline bool SendBytes(SOCKET s, std::vector<unsigned char> const &bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    int n = send(s, reinterpret_cast<char const *>(bytes.data()) + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// What the host answered: its status (1 taken, 0 refused) and text; `error`
// is the socket error that ended the reading (0 when the host closed).
struct Answer {
  int status = -1;
  std::string text;
  int error = 0;
};

// Reads until the host closes the connection (or 10 s pass).
inline Answer ReadAnswer(SOCKET s) {
  std::string bytes;
  Answer a;
  for (;;) {
    char buffer[512];
    int n = recv(s, buffer, sizeof buffer, 0);
    if (n < 0) a.error = WSAGetLastError();
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  if (bytes.size() < 8) return a;
  int32_t status = 0, length = 0;
  std::memcpy(&status, bytes.data(), 4);
  std::memcpy(&length, bytes.data() + 4, 4);
  a.status = status;
  if (length >= 0 && bytes.size() >= 8 + static_cast<size_t>(length)) a.text = bytes.substr(8, static_cast<size_t>(length));
  return a;
}

// Whether the host has closed the connection, waiting at most ms for it.
inline bool ClosedByHost(SOCKET s, int ms) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval timeout = {ms / 1000, ms % 1000 * 1000};
  if (select(0, &readable, nullptr, nullptr, &timeout) <= 0) return false;
  char c;
  return recv(s, &c, 1, MSG_PEEK) <= 0;
}

// A request as the wire carries it: "QFCP", the type, the length it claims,
// then `payloadBytes` bytes of payload.
inline std::vector<unsigned char> Request(int32_t type, int32_t claimed, int payloadBytes) {
  ByteWriter w;
  w.u8('Q').u8('F').u8('C').u8('P').i32(type).i32(claimed);
  for (int i = 0; i < payloadBytes; ++i) w.u8(static_cast<unsigned>(i * 7 + type));
  return w.get();
}

} // namespace rawsender
