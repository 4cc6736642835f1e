/*
 * Sends commands to a simulator's control port over TCP and turns its transcript into entries. The
 * constructor takes the address and port from an environment variable; each command then opens a
 * connection of its own, sends one line and reads the answer. No connection outlives its command,
 * so the object keeps only host and port between calls.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <winsock2.h>
#include <windows.h>
#include <simclient/simcontrol.h>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace {

struct WinSock {
  WinSock() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinSock() { WSACleanup(); }
};

std::string Variable(std::string const &name) {
  // On success the call returns the length without the terminator, for a value too long the size
  // it needs, so n < 256 accepts only a complete value; unset and too long both give an empty
  // string.
  char value[256];
  DWORD n = GetEnvironmentVariableA(name.c_str(), value, sizeof value);
  return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

// A connection to the control port that reads lines; closed when it goes.
class ControlLink {
public:
  ControlLink(std::string const &host, int port) {
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Milliseconds: a recv that waits 10 seconds fails, and readLine then returns false instead of
    // hanging the test.
    DWORD limit = 10000;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<char const *>(&limit), sizeof limit);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = inet_addr(host.c_str());
    if (connect(s, reinterpret_cast<sockaddr *>(&to), sizeof to) != 0) {
      closesocket(s);
      s = INVALID_SOCKET;
    }
  }
  ~ControlLink() {
    if (s != INVALID_SOCKET) closesocket(s);
  }
  bool open() const { return s != INVALID_SOCKET; }
  bool send(std::string const &text) {
    return ::send(s, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
  }
  bool readLine(std::string &line) {
    while (true) {
      // One recv may bring several lines or part of one; what follows the line feed stays in
      // pending for the next call.
      size_t nl = pending.find('\n');
      if (nl != std::string::npos) {
        line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        return true;
      }
      char buffer[4096];
      int n = recv(s, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      pending.append(buffer, static_cast<size_t>(n));
    }
  }

private:
  SOCKET s;
  std::string pending;
};

} // namespace

SimControl::SimControl(char const *fixture) {
  // Started once, by the first SimControl, and so before any ControlLink opens a socket.
  static WinSock winsock;
  std::string name = "TOLVARAN_SIM_";
  for (char const *c = fixture; *c; ++c) name += static_cast<char>(toupper(static_cast<unsigned char>(*c)));
  std::string value = Variable(name);
  size_t colon = value.rfind(':');
  // Without a colon host stays empty, which makes available() false.
  if (colon == std::string::npos) return;
  host = value.substr(0, colon);
  control = atoi(value.c_str() + colon + 1);
}

std::vector<std::string> SimControl::commandLines(std::string const &line) {
  ControlLink link(host, control);
  std::string first;
  if (!available() || !link.open() || !link.send(line + "\n") || !link.readLine(first)) return {"<no answer>"};
  std::vector<std::string> lines = {first};
  // Only "transcript" answers with more lines: "OK <n>" and the n entries.
  if (line == "transcript" && first.compare(0, 3, "OK ") == 0) {
    int count = atoi(first.c_str() + 3);
    std::string entry;
    // Stops early when the link ends or times out, so fewer than count entries may come back.
    for (int i = 0; i < count && link.readLine(entry); ++i) lines.push_back(entry);
  }
  return lines;
}

std::vector<SimEntry> SimControl::transcript() {
  std::vector<std::string> lines = commandLines("transcript");
  // Drops the "OK <n>" line, or "<no answer>", which leaves an empty transcript.
  lines.erase(lines.begin());
  return ParseSimTranscript(lines);
}

std::vector<SimEntry> ParseSimTranscript(std::vector<std::string> const &lines) {
  std::vector<SimEntry> entries;
  for (std::string const &line : lines) {
    std::istringstream in(line);
    SimEntry e;
    size_t count = 0;
    std::string hex;
    if (!(in >> e.seconds >> e.port >> e.peer >> e.what >> count >> hex)) continue;
    if (hex != "-")
      for (size_t i = 0; i + 1 < hex.size(); i += 2)
        e.bytes.push_back(static_cast<uint8_t>(strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    // "2 4142" passes with two bytes, "3 4142" is left out; with "-" the count stands alone.
    if (hex != "-" && e.bytes.size() != count) continue;
    e.count = count;
    e.line = line;
    entries.push_back(e);
  }
  return entries;
}
