// The test-only port override, TOLVARAN_TEST_PORTS, read once when the
// library loads and logged in one line when set. Tests point the drivers and
// discovery at simulators on loopback addresses with it:
//   "23=2323"                 port 23 becomes 2323 for connect, bind and send;
//   "bcast=127.0.0.2:47721"   datagrams for the limited broadcast address go there;
//   "bind=127.0.0.9"          sockets that bind to every local address bind to this one,
// entries separated by commas. A text with any other entry is ignored as a whole.
#pragma once
#include <socket/socket.h>
#include <map>
#include <string>

struct SOCKET_API TestPorts {
  std::map<int, int> ports;
  bool hasBroadcast = false;
  sockaddr_in broadcast = {};
  bool hasBind = false;
  in_addr bindAddress = {};

  int mapPort(int port) const;
  // The address actually sent to for a destination.
  sockaddr_in mapDestination(sockaddr_in const &to) const;
  // The address to bind for "every local address" at the port.
  sockaddr_in bindAny(int port) const;
};

// False, with the reason, for a text that holds anything else than the entries above.
SOCKET_API bool ParseTestPorts(char const *text, TestPorts &out, std::string &error);
// The override in force (empty when the variable is not set).
SOCKET_API TestPorts const &ActiveTestPorts();
