/*
 * Looks up the machine's own name for a dotted IPv4 address outside 127.x.x.x, and tests address
 * texts with inet_addr; failures come back as an empty text or false, without an exception.
 */
#include <socket/jsocket.h>

JString GetLocalIP() {
  char name[257] = {};
  if (gethostname(name, 256) == SOCKET_ERROR) return JString();
  hostent *host = gethostbyname(name);
  if (!host || host->h_addrtype != AF_INET) return JString();
  for (char **a = host->h_addr_list; a && *a; ++a) {
    in_addr address;
    memcpy(&address, *a, sizeof address);
    if (reinterpret_cast<unsigned char const *>(&address)[0] != 127) return JString(inet_ntoa(address));
  }
  return JString();
}

bool IsValidIPAddress(char const *address) {
  unsigned long a = inet_addr(address ? address : "");
  return a != 0 && a != INADDR_NONE;
}
