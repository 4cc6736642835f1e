// Test helper, a sender in a process of its own ("control_sender <port> <n>"):
// sends n packets of type 4 whose first int32 counts 0 to n - 1 to the
// listener on the loopback port, one connection each, and ends with 0 when
// every send was taken, else with the number of the first that was not + 1.
#include <remotekit/controlpacket.h>
#include <cstdlib>
#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  int port = 0, count = 0;
  if (std::sscanf(commandLine, "%d %d", &port, &count) != 2) return 100;
  char address[32];
  std::snprintf(address, sizeof address, "127.0.0.1:%d", port);
  for (int i = 0; i < count; ++i) {
    ControlPacket packet(CONTROL_TESTERS_ON);
    packet.payload.ints[0] = i;
    JString reply;
    if (!packet.send(JString(address), reply)) return i + 1;
  }
  return 0;
}
