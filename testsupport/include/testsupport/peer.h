// Peers of network tests, on plain WinSock: a TCP peer whose thread
// accepts one connection and runs a script on it, and a UDP socket bound to
// a free port of 127.0.0.1; and the exception a call throws.
#pragma once
#include <socket/jsocket.h>
#include <gtest/gtest.h>
#include <functional>
#include <thread>

// The exception a call throws; a test failure when it throws none.
template <class F> JSocketException Thrown(F call) {
  try {
    call();
  } catch (JSocketException &e) {
    return e;
  }
  ADD_FAILURE() << "no JSocketException";
  return JSocketException();
}

class Peer {
public:
  explicit Peer(std::function<void(SOCKET)> script) {
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = Loopback(0);
    bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at);
    ::listen(listener, 1);
    int length = sizeof at;
    getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length);
    number = ntohs(at.sin_port);
    thread = std::thread([this, script] {
      SOCKET s = accept(listener, nullptr, nullptr);
      if (s != INVALID_SOCKET) {
        script(s);
        closesocket(s);
      }
    });
  }
  ~Peer() { join(); }
  Peer(Peer const &) = delete;
  Peer &operator=(Peer const &) = delete;

  int port() const { return number; }
  void join() {
    if (!thread.joinable()) return;
    closesocket(listener); // a peer nobody connected to stops waiting
    thread.join();
  }

  static sockaddr_in Loopback(int port) {
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = inet_addr("127.0.0.1");
    at.sin_port = htons(static_cast<u_short>(port));
    return at;
  }

private:
  SOCKET listener;
  int number = 0;
  std::thread thread;
};

// A UDP socket of the test on 127.0.0.1 at a free port.
class UdpPeer {
public:
  UdpPeer() {
    s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at = Peer::Loopback(0);
    bind(s, reinterpret_cast<sockaddr *>(&at), sizeof at);
    int length = sizeof at;
    getsockname(s, reinterpret_cast<sockaddr *>(&at), &length);
    number = ntohs(at.sin_port);
  }
  ~UdpPeer() { closesocket(s); }
  UdpPeer(UdpPeer const &) = delete;
  UdpPeer &operator=(UdpPeer const &) = delete;

  SOCKET handle() const { return s; }
  int port() const { return number; }
  void sendTo(int port, void const *data, int n) {
    sockaddr_in to = Peer::Loopback(port);
    ::sendto(s, static_cast<char const *>(data), n, 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
  }

private:
  SOCKET s;
  int number = 0;
};
