#include <remotekit/controller.h>
#include "wire.h"
#include <ws2tcpip.h>
#include <cstdlib>
#include <deque>
#include <string>

using namespace remotewire;

namespace {

UINT const WM_PACKETS = WM_APP + 17;
wchar_t const DELIVERY_CLASS[] = L"RemoteKit Delivery";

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


} // namespace

struct QuellaformController::Link {
  QuellaformController *owner;
  DWORD buildingThread;
  HWND delivery;
  CRITICAL_SECTION lock;
  std::deque<ControlPacket> queue;
  SOCKET listener = INVALID_SOCKET;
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

  void serve(SOCKET s) {
    SetTimeouts(s);
    unsigned char header[HEADER_SIZE];
    ControlPacketType type = 0;
    int length = 0;
    std::string why;
    if (!ReceiveAll(s, header, HEADER_SIZE)) return;
    if (!DecodeHeader(header, type, length, why)) {
      std::string reply = EncodeReply(false, why);
      SendAll(s, reply.data(), static_cast<int>(reply.size()));
      return;
    }
    ControlPacket packet(type);
    if (length > 0 && !ReceiveAll(s, packet.payload.bytes, length)) return;
    owner->postPacket(packet);
    std::string reply = EncodeReply(true, "");
    SendAll(s, reply.data(), static_cast<int>(reply.size()));
  }

  void acceptLoop() {
    while (!stopping) {
      sockaddr_in peer = {};
      int size = sizeof peer;
      SOCKET s = accept(listener, reinterpret_cast<sockaddr *>(&peer), &size);
      if (s == INVALID_SOCKET) {
        if (stopping) break;
        Sleep(20);
        continue;
      }
      if (PeerAllowed(peer.sin_addr.s_addr, peers)) serve(s);
      closesocket(s);
    }
  }

  static DWORD WINAPI ThreadMain(void *self) {
    static_cast<Link *>(self)->acceptLoop();
    return 0;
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
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(RemotePort()));
  address.sin_addr.s_addr = htonl(link->peers.getCount() > 0 ? INADDR_ANY : INADDR_LOOPBACK);
  BOOL exclusive = TRUE;
  setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<char const *>(&exclusive), sizeof exclusive);
  if (bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(s, 8) != 0) {
    closesocket(s);
    return false;
  }
  int size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr *>(&address), &size);
  link->port = ntohs(address.sin_port);
  link->listener = s;
  link->stopping = 0;
  link->thread = CreateThread(nullptr, 0, &Link::ThreadMain, link, 0, nullptr);
  if (!link->thread) {
    closesocket(s);
    link->listener = INVALID_SOCKET;
    link->port = 0;
    return false;
  }
  return true;
}

void QuellaformController::closeController() {
  if (!isOpen()) return;
  InterlockedExchange(&link->stopping, 1);
  closesocket(link->listener);
  WaitForSingleObject(link->thread, INFINITE);
  CloseHandle(link->thread);
  link->thread = nullptr;
  link->listener = INVALID_SOCKET;
  link->port = 0;
}

bool QuellaformController::isOpen() const { return link->thread != nullptr; }

int QuellaformController::listeningPort() const { return link->port; }

void QuellaformController::postPacket(ControlPacket const &packet) {
  EnterCriticalSection(&link->lock);
  link->queue.push_back(packet);
  LeaveCriticalSection(&link->lock);
  PostMessageW(link->delivery, WM_PACKETS, 0, 0);
}

void QuellaformController::deliverQueued() {
  for (;;) {
    EnterCriticalSection(&link->lock);
    if (link->queue.empty()) {
      LeaveCriticalSection(&link->lock);
      return;
    }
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
    unsigned long allowed = inet_addr(Narrow(peers[i]).c_str());
    if (allowed != INADDR_NONE && allowed == address) return true;
  }
  return false;
}

JArray<JString> RemotePeers() {
  JArray<JString> peers;
  std::wstring text = Environment(L"TOLVARAN_REMOTE_PEERS");
  std::wstring item;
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
  int port = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
  return port >= 0 && port <= 65535 ? port : REMOTE_DEFAULT_PORT;
}
