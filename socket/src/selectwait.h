// The wait of waitForInput and readSelect: select on one socket for reading.
#pragma once
#include <socket/jsocket.h>

// The select count (SOCKET_ERROR on failure) of a wait of ms milliseconds
// (negative: no limit), and whether the socket was marked readable.
inline int SelectReadable(SOCKET s, double ms, bool &marked) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(s, &readable);
  timeval limit = SelectTimeout(ms);
  int n = select(0, &readable, nullptr, nullptr, ms < 0 ? nullptr : &limit);
  marked = n > 0 && FD_ISSET(s, &readable);
  return n;
}
