// The sending side of the link, used by the control program.
#include <remotekit/controller.h>
#include "wire.h"
#include <socket/jsocket.h>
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

// Made whole at once: appended a character at a time, a long reply would cost
// its length squared in allocations.
JString Wide(std::string const &text) {
  std::wstring wide(text.size(), L'\0');
  for (size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  return JString(wide.c_str());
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

// A listener that never completes the connection, or answers by drips, holds
// the sender no longer than the socket library's bounds; the reply then says why.
bool ControlPacket::send(JString const &address, JString &reply) const {
  reply = JString();
  sockaddr_in target;
  if (!Resolve(address, target, reply)) return false;
  JSocket s;
  try {
    s.connectHost(target.sin_addr, ntohs(target.sin_port), 4, 4);
  } catch (JSocketException &e) {
    reply = L"Could not connect. ";
    reply += e.getErrorText();
    return false;
  }
  try {
    s.setTimeout(IO_TIMEOUT_MS, SO_RCVTIMEO);
    std::string request = EncodeRequest(*this);
    s.swrite(request.data(), static_cast<int>(request.size()));
    int32_t answer[2];
    s.sread(answer, sizeof answer);
    int length = answer[1] < 0 ? 0 : answer[1] > MAX_REPLY ? MAX_REPLY : answer[1];
    std::string text(static_cast<size_t>(length), '\0');
    if (length > 0) {
      try {
        s.sread(&text[0], length);
      } catch (JSocketException &) {
        text.clear();
      }
    }
    reply = Wide(text);
    return answer[0] == 1;
  } catch (JSocketException &e) {
    reply = L"No answer. ";
    reply += e.getErrorText();
    return false;
  }
}
