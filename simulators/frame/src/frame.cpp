#include "frame.h"
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace simframe {

namespace {

int signalPipe[2] = {-1, -1};
int const LISTEN_BACKLOG = 16;

void OnSignal(int) {
  char c = 1;
  ssize_t ignored = write(signalPipe[1], &c, 1);
  (void)ignored;
}

void CatchSignals() {
  if (pipe(signalPipe) != 0) return;
  struct sigaction sa = {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

bool SendAll(int fd, char const *data, size_t n) {
  while (n > 0) {
    ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
    if (k <= 0) return false;
    data += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

} // namespace

Frame::Frame(Device &d, Options const &o)
    : device(d), options(o), log(o.transcriptFile), lastActivity(Clock::now()) {}

void Frame::touch() {
  std::lock_guard<std::mutex> hold(activityLock);
  lastActivity = Clock::now();
}

bool Frame::idleTooLong() {
  if (active.load() > 0) return false;
  std::lock_guard<std::mutex> hold(activityLock);
  return Clock::now() - lastActivity >= std::chrono::seconds(options.idleSeconds);
}

void Frame::reset() {
  releaseHeld();
  {
    std::lock_guard<std::mutex> hold(connectionsLock);
    for (Connection *c : connections) c->close();
  }
  faultState.clear();
  wake.notify_all();
  log.clear();
  device.reset();
}

bool Frame::waitWhileStalled(int port, std::atomic<bool> const &open) {
  Clock::time_point until;
  while (open.load() && faultState.stalled(port, until)) {
    std::unique_lock<std::mutex> hold(waitLock);
    // Woken by a reset; otherwise a look every 50 ms, so that a closed connection stops waiting.
    Clock::time_point next = Clock::now() + std::chrono::milliseconds(50);
    wake.wait_until(hold, until < next ? until : next);
  }
  return open.load();
}

bool Frame::pause(int ms, std::atomic<bool> const &open) {
  Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
  while (open.load() && Clock::now() < end) {
    std::unique_lock<std::mutex> hold(waitLock);
    Clock::time_point next = Clock::now() + std::chrono::milliseconds(50);
    wake.wait_until(hold, end < next ? end : next);
  }
  return open.load();
}

// A listener of backlog 0 keeps one connection waiting; with our own there,
// the system drops the first packet of every further one, so the peer's
// connect never completes.
bool Frame::holdConnections(int port) {
  for (Listener const &l : listeners) {
    if (l.control || l.transport != Transport::TCP || l.port != port) continue;
    std::lock_guard<std::mutex> hold(heldLock);
    if (!heldFds.insert(l.fd).second) return true;
    listen(l.fd, 0);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(options.boundPort(port)));
    inet_pton(AF_INET, options.address.c_str(), &at.sin_addr);
    if (filler >= 0 && connect(filler, reinterpret_cast<sockaddr *>(&at), sizeof at) == 0) fillers.push_back(filler);
    else if (filler >= 0) ::close(filler);
    return true;
  }
  return false;
}

bool Frame::isHeld(int fd) {
  std::lock_guard<std::mutex> hold(heldLock);
  return heldFds.count(fd) != 0;
}

void Frame::releaseHeld() {
  std::lock_guard<std::mutex> hold(heldLock);
  for (int fd : heldFds) listen(fd, LISTEN_BACKLOG);
  for (int fd : fillers) ::close(fd);
  heldFds.clear();
  fillers.clear();
}

int Frame::bindOne(int port, Transport transport) {
  int fd = socket(AF_INET, transport == Transport::TCP ? SOCK_STREAM : SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, options.address.c_str(), &at.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 ||
      (transport == Transport::TCP && listen(fd, LISTEN_BACKLOG) != 0)) {
    ::close(fd);
    return -1;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

void Frame::bindAll() {
  std::vector<PortSpec> specs = device.ports();
  for (PortSpec const &p : specs) {
    int bound = options.boundPort(p.port);
    int fd = bindOne(bound, p.transport);
    if (fd < 0) {
      fprintf(stderr, "%s: cannot bind %s port %d on %s: %s\n", device.name(),
              p.transport == Transport::TCP ? "TCP" : "UDP", bound, options.address.c_str(), strerror(errno));
      _exit(2);
    }
    listeners.push_back({fd, p.port, p.transport, false});
    if (p.transport == Transport::UDP) udpPorts.emplace_back(new UdpPort(*this, fd, p.port));
  }
  int fd = bindOne(options.controlPort, Transport::TCP);
  if (fd < 0) {
    fprintf(stderr, "%s: cannot bind the control port %d on %s: %s\n", device.name(), options.controlPort,
            options.address.c_str(), strerror(errno));
    _exit(2);
  }
  listeners.push_back({fd, options.controlPort, Transport::TCP, true});
}

// Written once every port is bound: its presence says the simulator is ready.
void Frame::writePidFile() {
  if (options.pidFile.empty()) return;
  std::string partial = options.pidFile + ".part";
  FILE *f = fopen(partial.c_str(), "w");
  if (!f) return;
  fprintf(f, "%d\n", static_cast<int>(getpid()));
  fclose(f);
  rename(partial.c_str(), options.pidFile.c_str());
}

void Frame::finish(int code, char const *why) {
  printf("%s: %s\n", device.name(), why);
  fflush(stdout);
  if (!options.pidFile.empty()) unlink(options.pidFile.c_str());
  // The serving threads are mid-call: end the process without unwinding them.
  _exit(code);
}

void Frame::run() {
  CatchSignals();
  bindAll();
  writePidFile();
  printf("%s: serving on %s (control port %d)\n", device.name(), options.address.c_str(), options.controlPort);
  fflush(stdout);
  std::vector<pollfd> fds;
  for (Listener const &l : listeners) fds.push_back({l.fd, POLLIN, 0});
  fds.push_back({signalPipe[0], POLLIN, 0});
  while (true) {
    for (size_t i = 0; i < fds.size(); ++i) {
      fds[i].revents = 0;
      if (i < listeners.size()) fds[i].events = isHeld(listeners[i].fd) ? 0 : POLLIN;
    }
    int n = poll(fds.data(), fds.size(), 1000);
    if (n < 0 && errno != EINTR) finish(1, "poll failed");
    if (fds.back().revents) finish(0, "ended by a signal");
    size_t udp = 0;
    for (size_t i = 0; i < listeners.size(); ++i) {
      Listener const &l = listeners[i];
      bool ready = (fds[i].revents & POLLIN) != 0;
      if (l.transport == Transport::UDP) {
        if (ready) receiveOn(l, *udpPorts[udp]);
        ++udp;
      } else if (ready) {
        acceptOn(l);
      }
    }
    if (idleTooLong()) finish(0, "no connections for the idle time: ending");
  }
}

void Frame::acceptOn(Listener const &l) {
  if (isHeld(l.fd)) return;
  int fd = accept(l.fd, nullptr, nullptr);
  if (fd < 0) return;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ++active;
  touch();
  if (l.control) {
    std::thread([this, fd] { serveControl(fd); }).detach();
  } else {
    int id = nextId++;
    int port = l.port;
    std::thread([this, fd, port, id] { serveConnection(fd, port, id); }).detach();
  }
}

void Frame::serveConnection(int fd, int port, int id) {
  {
    Connection c(*this, fd, port, id);
    {
      std::lock_guard<std::mutex> hold(connectionsLock);
      connections.insert(&c);
    }
    log.record(port, c.peer(), "open", nullptr, 0);
    device.serve(c);
    c.close();
    std::lock_guard<std::mutex> hold(connectionsLock);
    connections.erase(&c);
  }
  --active;
  touch();
}

void Frame::serveControl(int fd) {
  LineReader reader;
  char buffer[4096];
  while (true) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    std::vector<Line> lines;
    reader.feed(buffer, static_cast<size_t>(n), lines);
    bool ok = true;
    for (Line const &line : lines) {
      touch();
      std::string out;
      for (std::string const &a : RunControlLine(line, *this)) out += a + "\n";
      ok = ok && SendAll(fd, out.data(), out.size());
    }
    if (!ok) break;
  }
  ::close(fd);
  --active;
  touch();
}

void Frame::receiveOn(Listener const &l, UdpPort &port) {
  static uint8_t buffer[65536];
  sockaddr_in from = {};
  socklen_t length = sizeof from;
  ssize_t n = recvfrom(l.fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
  if (n < 0) return;
  touch();
  Peer peer;
  peer.address = from.sin_addr.s_addr;
  peer.port = ntohs(from.sin_port);
  log.record(l.port, peer.text(), "in", buffer, static_cast<size_t>(n));
  device.datagram(port, peer, std::vector<uint8_t>(buffer, buffer + n));
}

std::string Peer::text() const {
  char name[INET_ADDRSTRLEN] = {};
  in_addr a;
  a.s_addr = address;
  inet_ntop(AF_INET, &a, name, sizeof name);
  return std::string(name) + ":" + std::to_string(port);
}

bool UdpPort::sendTo(Peer const &to, void const *data, size_t n) {
  std::atomic<bool> const &running = frame.running;
  if (!frame.waitWhileStalled(devicePort, running)) return false;
  uint8_t const *bytes = static_cast<uint8_t const *>(data);
  Shaped s = frame.faults().shape(devicePort, std::vector<uint8_t>(bytes, bytes + n));
  if (s.delayMs > 0) frame.pause(s.delayMs, running);
  sockaddr_in at = {};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = to.address;
  at.sin_port = htons(to.port);
  ssize_t k = sendto(fd, s.bytes.data(), s.bytes.size(), 0, reinterpret_cast<sockaddr *>(&at), sizeof at);
  frame.transcript().record(devicePort, to.text(), s.closeAfter ? "cut" : "out", s.bytes.data(), s.bytes.size());
  return k == static_cast<ssize_t>(s.bytes.size());
}

int Run(Device &device, int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    fprintf(stderr, "%s: %s\n", device.name(), error.c_str());
    return 2;
  }
  static Frame *frame = nullptr; // lives until the process ends
  frame = new Frame(device, options);
  frame->run();
}

} // namespace simframe
