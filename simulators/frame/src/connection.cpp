#include "frame.h"
#include <algorithm>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simframe {

Connection::Connection(Frame &f, int socketFd, int port, int id)
    : frame(f), fd(socketFd), devicePort(port), number(id), open(true) {}

Connection::~Connection() {
  close();
  ::close(fd);
}

void Connection::close() {
  if (!open.exchange(false)) return;
  shutdown(fd, SHUT_RDWR);
  frame.transcript().record(devicePort, peer(), "close", nullptr, 0);
}

void Connection::ended() { close(); }

void Connection::note(std::string const &text) { frame.transcript().note(devicePort, peer(), text); }

bool Connection::read(void *buffer, size_t n) {
  uint8_t *out = static_cast<uint8_t *>(buffer);
  size_t have = std::min(n, buffered.size());
  std::copy(buffered.begin(), buffered.begin() + have, out);
  buffered.erase(buffered.begin(), buffered.begin() + have);
  while (have < n) {
    ssize_t k = recv(fd, out + have, n - have, 0);
    if (k <= 0) {
      if (have) frame.transcript().record(devicePort, peer(), "in", out, have);
      ended();
      return false;
    }
    have += static_cast<size_t>(k);
  }
  frame.transcript().record(devicePort, peer(), "in", out, n);
  frame.touch();
  return true;
}

bool Connection::readLine(std::string &line, char end, size_t max) {
  while (true) {
    auto at = std::find(buffered.begin(), buffered.end(), static_cast<uint8_t>(end));
    size_t take = at != buffered.end() ? static_cast<size_t>(at - buffered.begin()) + 1
                                       : buffered.size() >= max ? max : 0;
    if (take > max) take = max;
    if (take > 0) {
      line.assign(buffered.begin(), buffered.begin() + take);
      buffered.erase(buffered.begin(), buffered.begin() + take);
      frame.transcript().record(devicePort, peer(), "in", reinterpret_cast<uint8_t const *>(line.data()),
                                line.size());
      frame.touch();
      return true;
    }
    uint8_t chunk[4096];
    ssize_t k = recv(fd, chunk, sizeof chunk, 0);
    if (k <= 0) {
      ended();
      return false;
    }
    buffered.insert(buffered.end(), chunk, chunk + k);
  }
}

bool Connection::waitReadable(int timeoutMs) {
  if (!buffered.empty()) return true;
  pollfd p = {fd, POLLIN | POLLPRI, 0};
  return poll(&p, 1, timeoutMs) > 0;
}

bool Connection::readSome(std::vector<uint8_t> &bytes, size_t max, int timeoutMs) {
  bytes.clear();
  if (buffered.empty()) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return isOpen();
    uint8_t chunk[4096];
    ssize_t k = recv(fd, chunk, std::min(max, sizeof chunk), 0);
    if (k <= 0) {
      ended();
      return false;
    }
    bytes.assign(chunk, chunk + k);
  } else {
    size_t take = std::min(max, buffered.size());
    bytes.assign(buffered.begin(), buffered.begin() + take);
    buffered.erase(buffered.begin(), buffered.begin() + take);
  }
  frame.transcript().record(devicePort, peer(), "in", bytes.data(), bytes.size());
  frame.touch();
  return true;
}

bool Connection::readUrgent(uint8_t &byte) {
  if (recv(fd, &byte, 1, MSG_OOB | MSG_DONTWAIT) != 1) return false;
  frame.transcript().record(devicePort, peer(), "urgent", &byte, 1);
  return true;
}

// The bytes of one message; a drip sends them one at a time, ms apart.
size_t Connection::sendBytes(std::vector<uint8_t> const &bytes, int dripMs) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    if (dripMs > 0 && sent > 0 && !frame.pause(dripMs, open)) break;
    size_t piece = dripMs > 0 ? 1 : bytes.size() - sent;
    ssize_t k = ::send(fd, bytes.data() + sent, piece, MSG_NOSIGNAL);
    if (k <= 0) break;
    sent += static_cast<size_t>(k);
  }
  return sent;
}

bool Connection::send(void const *data, size_t n, bool recordBytes) {
  if (!frame.waitWhileStalled(devicePort, open)) return false;
  uint8_t const *bytes = static_cast<uint8_t const *>(data);
  Shaped s = frame.faults().shape(devicePort, std::vector<uint8_t>(bytes, bytes + n));
  if (s.delayMs > 0 && !frame.pause(s.delayMs, open)) return false;
  size_t sent = sendBytes(s.bytes, s.dripMs);
  frame.transcript().record(devicePort, peer(), s.closeAfter ? "cut" : "out", recordBytes ? s.bytes.data() : nullptr,
                            sent);
  if (s.flood) {
    // Again and again, unrecorded, until the peer goes or a reset ends it.
    unsigned generation = frame.faults().generation();
    while (open.load() && frame.faults().generation() == generation && sendBytes(s.bytes, 0) == s.bytes.size()) {
    }
    note("flood ended");
  }
  if (sent < s.bytes.size() || s.flood) {
    ended();
    return false;
  }
  if (s.closeAfter) {
    close();
    return false;
  }
  return true;
}

} // namespace simframe
