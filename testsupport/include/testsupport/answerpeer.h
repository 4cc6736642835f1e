// A peer of network tests on plain WinSock (an instrument, a listener): it
// listens on 127.0.0.1 at a free port and answers every connection with the
// bytes it was given, then closes its sending side and keeps what the host
// sent until the host closes.
#pragma once
#include <winsock2.h>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class AnswerPeer {
public:
  AnswerPeer() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at);
    ::listen(listener, 8);
    int length = sizeof at;
    getsockname(listener, reinterpret_cast<sockaddr *>(&at), &length);
    number = ntohs(at.sin_port);
    worker = std::thread([this] { serve(); });
  }
  ~AnswerPeer() {
    stopping = true;
    closesocket(listener);
    worker.join();
    WSACleanup();
  }
  AnswerPeer(AnswerPeer const &) = delete;
  AnswerPeer &operator=(AnswerPeer const &) = delete;

  int port() const { return number; }
  // The answer of the next connections.
  void answer(std::vector<uint8_t> const &bytes) {
    std::lock_guard<std::mutex> hold(lock);
    reply = bytes;
  }
  // What the host sent on the last connection that ended.
  std::vector<uint8_t> received() {
    std::lock_guard<std::mutex> hold(lock);
    return got;
  }
  int connections() const { return count.load(); }
  // Waits (bounded) until n connections have ended.
  bool waitForConnections(int n) {
    for (int i = 0; i < 500 && count.load() < n; ++i) Sleep(10);
    return count.load() >= n;
  }

private:
  SOCKET listener;
  int number = 0;
  std::thread worker;
  std::atomic<bool> stopping{false};
  std::atomic<int> count{0};
  std::mutex lock;
  std::vector<uint8_t> reply, got;

  void serve() {
    while (!stopping) {
      SOCKET s = accept(listener, nullptr, nullptr);
      if (s == INVALID_SOCKET) return;
      std::vector<uint8_t> out;
      {
        std::lock_guard<std::mutex> hold(lock);
        out = reply;
      }
      size_t sent = 0;
      while (sent < out.size()) {
        int k = send(s, reinterpret_cast<char const *>(out.data() + sent), static_cast<int>(out.size() - sent), 0);
        if (k <= 0) break;
        sent += static_cast<size_t>(k);
      }
      shutdown(s, SD_SEND);
      std::vector<uint8_t> in;
      char buffer[65536];
      for (int k; (k = recv(s, buffer, sizeof buffer, 0)) > 0;) in.insert(in.end(), buffer, buffer + k);
      closesocket(s);
      {
        std::lock_guard<std::mutex> hold(lock);
        got = in;
      }
      ++count;
    }
  }
};
