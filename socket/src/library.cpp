// What the library does when a process loads and unloads it: WinSock 2.2
// started and cleaned up, and the test-only port override read once.
#include <socket/testports.h>
#include <tavik/jdebug.h>
#include <tavik/jexception.h>
#include <cstdlib>

namespace {

TestPorts &Ports() {
  static TestPorts ports;
  return ports;
}

void ReadTestPorts() {
  char const *text = std::getenv("TOLVARAN_TEST_PORTS");
  if (!text || !*text) return;
  std::string error;
  if (ParseTestPorts(text, Ports(), error))
    LogPrintf("TOLVARAN_TEST_PORTS in force: %s\n", text);
  else
    LogPrintf("TOLVARAN_TEST_PORTS ignored (%s): %s\n", error.c_str(), text);
}

struct SocketLibrary {
  SocketLibrary() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) Fatal("jsocket", 25, "Could not start socket API");
    ReadTestPorts();
  }
  ~SocketLibrary() { WSACleanup(); }
} const library;

} // namespace

TestPorts const &ActiveTestPorts() { return Ports(); }
