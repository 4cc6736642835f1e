/*
 * Reads a comma-separated override of ports and addresses and applies it to socket addresses
 * before they are used. An entry is port=port, bind=address or bcast=address:port. Parsing fills a
 * local object that is copied out only when every entry was good, so a bad text leaves the
 * caller's override as it was. The mapping methods return a port or destination unchanged where no
 * entry covers it.
 */
#include <socket/testports.h>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

bool ParsePort(std::string const &text, int &port) {
  // Five digits at most keep atoi from overflowing; 99999 passes here and fails the range check
  // below.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  port = std::atoi(text.c_str());
  return port > 0 && port <= 65535;
}

bool ParseAddress(std::string const &text, in_addr &address) {
  unsigned long a = inet_addr(text.c_str());
  if (text.empty() || a == INADDR_NONE || a == 0) return false;
  address.s_addr = a;
  return true;
}

bool ParseEntry(std::string const &entry, TestPorts &out) {
  size_t eq = entry.find('=');
  if (eq == std::string::npos) return false;
  std::string key = entry.substr(0, eq), value = entry.substr(eq + 1);
  if (key == "bcast") {
    size_t colon = value.find(':');
    int port = 0;
    if (colon == std::string::npos || !ParsePort(value.substr(colon + 1), port) ||
        !ParseAddress(value.substr(0, colon), out.broadcast.sin_addr))
      return false;
    out.broadcast.sin_family = AF_INET;
    out.broadcast.sin_port = htons(static_cast<u_short>(port));
    out.hasBroadcast = true;
    return true;
  }
  if (key == "bind") {
    out.hasBind = ParseAddress(value, out.bindAddress);
    return out.hasBind;
  }
  int from = 0, to = 0;
  if (!ParsePort(key, from) || !ParsePort(value, to)) return false;
  out.ports[from] = to;
  return true;
}

} // namespace

int TestPorts::mapPort(int port) const {
  auto it = ports.find(port);
  return it == ports.end() ? port : it->second;
}

sockaddr_in TestPorts::mapDestination(sockaddr_in const &to) const {
  // The limited broadcast is replaced whole, port included, so the port map is not asked.
  if (hasBroadcast && to.sin_addr.s_addr == INADDR_BROADCAST) return broadcast;
  sockaddr_in mapped = to;
  mapped.sin_port = htons(static_cast<u_short>(mapPort(ntohs(to.sin_port))));
  return mapped;
}

sockaddr_in TestPorts::bindAny(int port) const {
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = hasBind ? bindAddress.s_addr : htonl(INADDR_ANY);
  a.sin_port = htons(static_cast<u_short>(mapPort(port)));
  return a;
}

bool ParseTestPorts(char const *text, TestPorts &out, std::string &error) {
  TestPorts parsed;
  std::stringstream entries(text ? text : "");
  std::string entry;
  while (std::getline(entries, entry, ',')) {
    if (entry.empty()) continue;
    if (!ParseEntry(entry, parsed)) {
      error = "bad entry \"" + entry + "\"";
      return false;
    }
  }
  out = parsed;
  return true;
}
