/*
 * Receives control packets over TCP on a server thread and runs their handler on the thread that
 * built the controller. openController binds the sockets and starts serveLoop, which gathers each
 * request in step and passes the packet to postPacket. That queues it under a lock and posts a
 * message to a hidden window, whose procedure calls deliverQueued, so the building thread has to
 * pump messages. closeController sets the stop flag, wakes the server by a datagram and waits for
 * its thread before it closes the sockets.
 */
#include <remotekit/controller.h>
#include "wire.h"
#include <ws2tcpip.h>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

using namespace remotewire;

namespace {

UINT const WM_PACKETS = WM_APP + 17;
wchar_t const DELIVERY_CLASS[] = L"RemoteKit Delivery";

// A value of up to 1023 characters fits. For a longer one the call returns the size it needs,
// above 1024, and the result is empty as if the variable were unset.
std::wstring Environment(wchar_t const *name) {
  wchar_t value[1024];
  DWORD n = GetEnvironmentVariableW(name, value, 1024);
  return n && n < 1024 ? std::wstring(value, n) : std::wstring();
}

std::string Narrow(JString const &text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text[i] & 0xFF);
  return out;
}

LRESULT CALLBACK DeliveryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PACKETS) {
    auto *controller = reinterpret_cast<QuellaformController *>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (controller) controller->deliverQueued();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window belongs to the thread that calls this, which is what brings the messages to the
// building thread. The class is registered once and shared by later controllers. The owner is
// stored only after creation, so DeliveryProc has to cope with a null pointer.
HWND MakeDeliveryWindow(QuellaformController *owner) {
  static ATOM atom = 0;
  HINSTANCE module = GetModuleHandleW(nullptr);
  if (!atom) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DeliveryProc;
    wc.hInstance = module;
    wc.lpszClassName = DELIVERY_CLASS;
    atom = RegisterClassW(&wc);
  }
  HWND hwnd = CreateWindowExW(0, DELIVERY_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr);
  if (hwnd) SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return hwnd;
}

// One sender's connection: its request as far as it came, then, once
// answered, what it still sends, read and dropped until it closes, so that
// it gets its answer rather than a reset.
struct Connection {
  SOCKET socket;
  unsigned long peer;
  // In GetTickCount time: first the limit for the whole request, then, set anew by answer, the
  // limit for draining.
  DWORD deadline;
  bool answered = false;
  unsigned char bytes[HEADER_SIZE + ControlPacket::PAYLOAD_SIZE];
  int have = 0;
  // Grows to header plus payload once the header has been decoded.
  int need = HEADER_SIZE;
  ControlPacketType type = 0;
  size_t drained = 0;
};

// After the answer: how long, and how much, of what a sender still sends is read.
DWORD const DRAIN_MS = 2000;
size_t const DRAIN_LIMIT = 64 * 1024;

// The signed difference survives the wrap of the tick count: deadline 0x10 and now 0xFFFFFFF0
// differ by 0x20, so 32 ms are left. It holds for spans below 2^31 ms, about 24 days.
bool Expired(DWORD deadline, DWORD now) { return static_cast<LONG>(deadline - now) <= 0; }

void MakeNonBlocking(SOCKET s) {
  u_long on = 1;
  ioctlsocket(s, FIONBIO, &on);
}

bool WouldBlock() { return WSAGetLastError() == WSAEWOULDBLOCK; }
} // namespace

// Shared by the building thread and the server thread. The lock guards only the queue; sockets,
// peers and port are set before the server thread starts and closed after it has ended.
struct QuellaformController::Link {
  QuellaformController *owner;
  DWORD buildingThread;
  HWND delivery;
  CRITICAL_SECTION lock;
  std::deque<ControlPacket> queue;
  SOCKET listener = INVALID_SOCKET;
  SOCKET wake = INVALID_SOCKET; // a datagram here wakes the server to stop
  sockaddr_in wakeAddress = {};
  HANDLE thread = nullptr;
  volatile LONG stopping = 0;
  int port = 0;
  JArray<JString> peers;

  explicit Link(QuellaformController *o) : owner(o), buildingThread(GetCurrentThreadId()) {
    InitializeCriticalSection(&lock);
    delivery = MakeDeliveryWindow(o);
  }
  ~Link() {
    if (delivery) DestroyWindow(delivery);
    DeleteCriticalSection(&lock);
  }

  // The answer goes out whole, then the end of what the host sends; the
  // connection stays to read what the sender still sends.
  bool answer(Connection &c, bool taken, std::string const &why) {
    std::string reply = EncodeReply(taken, why);
    c.answered = true;
    c.deadline = GetTickCount() + DRAIN_MS;
    // The socket does not block, so a reply that is not taken whole counts as failed, and false
    // makes serveLoop close the connection.
    if (::send(c.socket, reply.data(), static_cast<int>(reply.size()), 0) != static_cast<int>(reply.size()))
      return false;
    shutdown(c.socket, SD_SEND);
    return true;
  }

  // Reads what came on the connection; false when it is done with.
  bool step(Connection &c) {
    if (c.answered) {
      char scratch[512];
      int n = recv(c.socket, scratch, sizeof scratch, 0);
      if (n < 0) return WouldBlock();
      c.drained += static_cast<size_t>(n);
      // Zero bytes mean the sender has closed its side; that or too much extra data ends the
      // connection.
      return n > 0 && c.drained <= DRAIN_LIMIT;
    }
    // Asks for no more than is still lacking, the header first and then the payload, so that
    // anything beyond the request is left for the draining branch above.
    int n = recv(c.socket, reinterpret_cast<char *>(c.bytes) + c.have, c.need - c.have, 0);
    if (n < 0) return WouldBlock();
    if (n == 0) {
      // The sender ended its request before it was whole.
      answer(c, false, "short request");
      return false;
    }
    c.have += n;
    if (c.have < c.need) return true;
    if (c.need == HEADER_SIZE) {
      int length = 0;
      std::string why;
      if (!DecodeHeader(c.bytes, c.type, length, why)) return answer(c, false, why);
      // The next receive fills the buffer up to need, so the decoded length must not exceed
      // PAYLOAD_SIZE. With a length of 0 the request is already whole and goes straight on.
      c.need = HEADER_SIZE + length;
      if (c.have < c.need) return true;
    }
    ControlPacket packet(c.type);
    std::memcpy(packet.payload.bytes, c.bytes + HEADER_SIZE, static_cast<size_t>(c.need - HEADER_SIZE));
    // Queued before the answer goes out: a positive reply means the packet was taken, not that the
    // handler has run.
    owner->postPacket(packet);
    return answer(c, true, "");
  }

  // Takes every connection waiting; those of peers that may not send, or
  // beyond the caps, are closed at once.
  void acceptWaiting(std::vector<Connection> &links) {
    for (;;) {
      sockaddr_in peer = {};
      int size = sizeof peer;
      SOCKET s = accept(listener, reinterpret_cast<sockaddr *>(&peer), &size);
      // The listener does not block, so this also ends the loop when no connection is waiting.
      if (s == INVALID_SOCKET) return;
      unsigned long address = peer.sin_addr.s_addr;
      int held = 0;
      // Connections that are answered but still draining count too: with four of them open, a
      // fifth from the same address is closed.
      for (Connection const &c : links) held += c.peer == address;
      if (!PeerAllowed(address, peers) || links.size() >= REMOTE_MAX_LINKS || held >= REMOTE_MAX_LINKS_PER_PEER) {
        closesocket(s);
        continue;
      }
      MakeNonBlocking(s);
      Connection c;
      c.socket = s;
      c.peer = address;
      c.deadline = GetTickCount() + REMOTE_REQUEST_DEADLINE_MS;
      links.push_back(c);
    }
  }

  // Waits for any connection, a new one or the wake-up, at most until the
  // nearest deadline.
  int waitForInput(std::vector<Connection> const &links, fd_set &readable) {
    FD_ZERO(&readable);
    FD_SET(listener, &readable);
    FD_SET(wake, &readable);
    DWORD now = GetTickCount(), wait = 1000;
    for (Connection const &c : links) {
      // With at most 16 connections, the listener and the wake socket, the set holds 18 sockets,
      // within Winsock's default limit of 64. Raising REMOTE_MAX_LINKS has to respect that.
      FD_SET(c.socket, &readable);
      // Without the test, a deadline already past would wrap to a huge unsigned wait.
      DWORD left = Expired(c.deadline, now) ? 0 : c.deadline - now;
      if (left < wait) wait = left;
    }
    // Split into seconds and microseconds: 250 ms becomes 0 and 250000.
    timeval timeout = {static_cast<long>(wait / 1000), static_cast<long>(wait % 1000 * 1000)};
    return select(0, &readable, nullptr, nullptr, &timeout);
  }

  // Connections are served side by side: none waits for another, and none
  // is kept past its deadline.
  void serveLoop() {
    std::vector<Connection> links;
    while (!stopping) {
      fd_set readable;
      // The pause keeps a lasting select failure from spinning the thread.
      if (waitForInput(links, readable) == SOCKET_ERROR) Sleep(10);
      if (stopping) break;
      if (FD_ISSET(wake, &readable)) {
        char datagram[16];
        recv(wake, datagram, sizeof datagram, 0);
      }
      DWORD now = GetTickCount();
      // The index moves on only when a connection is kept, since erasing shifts the next one into
      // its place.
      for (size_t i = 0; i < links.size();) {
        Connection &c = links[i];
        bool keep = !FD_ISSET(c.socket, &readable) || step(c);
        if (keep && !Expired(c.deadline, now)) {
          ++i;
          continue;
        }
        closesocket(c.socket);
        links.erase(links.begin() + static_cast<long>(i));
      }
      // Accepting comes last because the set says nothing about new sockets; they are first read
      // after the next wait.
      if (FD_ISSET(listener, &readable)) acceptWaiting(links);
    }
    for (Connection &c : links) closesocket(c.socket);
  }

  static DWORD WINAPI ThreadMain(void *self) {
    static_cast<Link *>(self)->serveLoop();
    return 0;
  }

  // The wake-up: a datagram socket of the loopback interface.
  bool openWake() {
    wake = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (wake == INVALID_SOCKET) return false;
    wakeAddress = {};
    wakeAddress.sin_family = AF_INET;
    wakeAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof wakeAddress;
    // Bound to port 0, so the system chooses one; getsockname writes it back into wakeAddress,
    // where closeController sends its datagram.
    if (bind(wake, reinterpret_cast<sockaddr *>(&wakeAddress), sizeof wakeAddress) != 0 ||
        getsockname(wake, reinterpret_cast<sockaddr *>(&wakeAddress), &size) != 0) {
      closeSockets();
      return false;
    }
    MakeNonBlocking(wake);
    return true;
  }

  void closeSockets() {
    if (listener != INVALID_SOCKET) closesocket(listener);
    if (wake != INVALID_SOCKET) closesocket(wake);
    listener = wake = INVALID_SOCKET;
    port = 0;
  }
};

QuellaformController::QuellaformController() : link(new Link(this)) {}

QuellaformController::~QuellaformController() {
  closeController();
  delete link;
}

bool QuellaformController::controlPacketHandler(ControlPacket &) { return true; }

bool QuellaformController::openController(JWindow *) {
  if (isOpen()) return true;
  StartWinsock();
  link->peers = RemotePeers();
  if (!link->openWake()) return false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    link->closeSockets();
    return false;
  }
  link->listener = s;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(RemotePort()));
  address.sin_addr.s_addr = htonl(link->peers.getCount() > 0 ? INADDR_ANY : INADDR_LOOPBACK);
  BOOL exclusive = TRUE;
  // Has to be set before the bind, so that no other socket can share the port.
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<char const *>(&exclusive), sizeof exclusive);
  int size = sizeof address;
  if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(s, SOMAXCONN) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr *>(&address), &size) != 0) {
    link->closeSockets();
    return false;
  }
  MakeNonBlocking(s);
  link->port = ntohs(address.sin_port);
  // Cleared before the thread starts, or a controller opened again after closing would leave
  // serveLoop at once.
  link->stopping = 0;
  link->thread = CreateThread(nullptr, 0, &Link::ThreadMain, link, 0, nullptr);
  if (!link->thread) {
    link->closeSockets();
    return false;
  }
  return true;
}

void QuellaformController::closeController() {
  if (!isOpen()) return;
  // The flag is set before the datagram goes out; the other way round the server could wake, find
  // it still clear and wait again.
  InterlockedExchange(&link->stopping, 1);
  sendto(link->wake, "x", 1, 0, reinterpret_cast<sockaddr *>(&link->wakeAddress), sizeof link->wakeAddress);
  WaitForSingleObject(link->thread, INFINITE);
  CloseHandle(link->thread);
  link->thread = nullptr;
  link->closeSockets();
}

bool QuellaformController::isOpen() const { return link->thread != nullptr; }

int QuellaformController::listeningPort() const { return link->port; }

void QuellaformController::postPacket(ControlPacket const &packet) {
  EnterCriticalSection(&link->lock);
  link->queue.push_back(packet);
  LeaveCriticalSection(&link->lock);
  // Posting does not wait for the window, so closeController can block the building thread until
  // the server ends without deadlock.
  PostMessageW(link->delivery, WM_PACKETS, 0, 0);
}

void QuellaformController::deliverQueued() {
  for (;;) {
    EnterCriticalSection(&link->lock);
    if (link->queue.empty()) {
      LeaveCriticalSection(&link->lock);
      return;
    }
    // Copied and removed under the lock, but handled outside it, so the handler may post packets
    // itself. Messages left over from packets already handled find the queue empty and do nothing.
    ControlPacket packet = link->queue.front();
    link->queue.pop_front();
    LeaveCriticalSection(&link->lock);
    try {
      controlPacketHandler(packet);
    } catch (...) {
      // A handler's failure must not stop the packets behind it.
    }
  }
}

bool QuellaformController::onBuildingThread() const { return GetCurrentThreadId() == link->buildingThread; }

bool PeerAllowed(unsigned long address, JArray<JString> const &peers) {
  if ((ntohl(address) >> 24) == 127) return true;
  for (int i = 0; i < peers.getCount(); ++i) {
    // Reads numeric IPv4 only: an entry that does not parse, such as a host name, gives
    // INADDR_NONE and matches nobody.
    unsigned long allowed = inet_addr(Narrow(peers[i]).c_str());
    if (allowed != INADDR_NONE && allowed == address) return true;
  }
  return false;
}

JArray<JString> RemotePeers() {
  JArray<JString> peers;
  std::wstring text = Environment(L"TOLVARAN_REMOTE_PEERS");
  std::wstring item;
  // Runs one step past the end, where a made-up separator completes the last item. "a; b,,c" gives
  // a, b and c: spaces are dropped and empty items skipped.
  for (size_t i = 0; i <= text.size(); ++i) {
    wchar_t c = i < text.size() ? text[i] : L';';
    if (c == L';' || c == L',') {
      if (!item.empty()) peers.add(JString(item.c_str()));
      item.clear();
    } else if (c != L' ') {
      item += c;
    }
  }
  return peers;
}

int RemotePort() {
  std::wstring text = Environment(L"TOLVARAN_REMOTE_PORT");
  if (text.empty()) return REMOTE_DEFAULT_PORT;
  // Text without leading digits reads as 0, which like a given 0 lets the system pick the port;
  // 70000 or -1 falls back to the default.
  int port = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
  return port >= 0 && port <= 65535 ? port : REMOTE_DEFAULT_PORT;
}
