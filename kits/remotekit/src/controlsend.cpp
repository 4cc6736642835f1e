// The sending side of the link, used by the control program.
#include <remotekit/controller.h>
#include "wire.h"
#include <ws2tcpip.h>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace remotewire;

namespace {

std::string Narrow(JString const &text) {
  std::string out;
  for (int i = 0; i < text.length(); ++i) out += static_cast<char>(text[i] & 0xFF);
  return out;
}

JString Wide(std::string const &text) {
  JString out;
  for (char c : text) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return out;
}

bool Resolve(JString const &address, sockaddr_in &out, JString &reply) {
  std::string text = Narrow(address);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  int port = RemotePort();
  size_t colon = text.find(':');
  if (colon != std::string::npos) {
    port = std::atoi(text.c_str() + colon + 1);
    text.resize(colon);
  }
  if (text.empty()) text = "127.0.0.1";
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(static_cast<u_short>(port));
  out.sin_addr.s_addr = inet_addr(text.c_str());
  if (out.sin_addr.s_addr != INADDR_NONE && port > 0 && port < 65536) return true;
  addrinfo hints = {}, *found = nullptr;
  hints.ai_family = AF_INET;
  if (port > 0 && port < 65536 && getaddrinfo(text.c_str(), nullptr, &hints, &found) == 0 && found) {
    out.sin_addr = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
  }
  reply = L"Unknown address ";
  reply += address;
  return false;
}

} // namespace

bool ControlPacket::send(JString const &address, JString &reply) const {
  reply = JString();
  StartWinsock();
  sockaddr_in target;
  if (!Resolve(address, target, reply)) return false;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    reply = L"No socket.";
    return false;
  }
  SetTimeouts(s);
  bool ok = false;
  if (connect(s, reinterpret_cast<sockaddr *>(&target), sizeof target) != 0) {
    reply = L"Could not connect.";
  } else {
    std::string request = EncodeRequest(*this);
    int32_t answer[2];
    if (!SendAll(s, request.data(), static_cast<int>(request.size())) || !ReceiveAll(s, answer, sizeof answer)) {
      reply = L"No answer.";
    } else {
      int length = answer[1] < 0 ? 0 : answer[1] > MAX_REPLY ? MAX_REPLY : answer[1];
      std::string text(static_cast<size_t>(length), '\0');
      if (length > 0 && !ReceiveAll(s, &text[0], length)) text.clear();
      reply = Wide(text);
      ok = answer[0] == 1;
    }
  }
  closesocket(s);
  return ok;
}
