// Network ports for tests of network peers.
#pragma once
#include <winsock2.h>

// A loopback TCP port that was free when asked (0 when none could be had).
int FreeLoopbackPort();

// A listener on 127.0.0.1 whose connections never complete: it listens with
// no room to spare and fills that room itself, so the system drops the first
// packet of every further connection and the peer's connect waits on.
class UnansweredListener {
public:
  UnansweredListener();
  ~UnansweredListener();
  UnansweredListener(UnansweredListener const &) = delete;
  UnansweredListener &operator=(UnansweredListener const &) = delete;
  int port() const { return number; }

private:
  SOCKET listener = INVALID_SOCKET;
  SOCKET filler = INVALID_SOCKET;
  int number = 0;
};
