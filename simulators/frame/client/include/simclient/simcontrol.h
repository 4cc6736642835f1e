// The test side of a native device simulator: its address and its control
// port, as the CTest fixture gives them (tolvaran_simulator_test sets
// TOLVARAN_SIM_<FIXTURE> to "<address>:<control port>"), the control
// commands, and the transcript read back as entries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One transcript entry: "<seconds> <port> <peer> <what> <count> <hex> [|text|]".
struct SimEntry {
  double seconds = 0;
  int port = 0;
  std::string peer; // "#<connection>" or "<address>:<port>" of a datagram's sender
  std::string what; // open, close, in, out, urgent, cut, note
  std::vector<uint8_t> bytes;
  size_t count = 0; // the bytes of the message (more than held for bulk data recorded by its size)
  std::string line;
};

// Entries of transcript lines; lines that are no entry are left out.
std::vector<SimEntry> ParseSimTranscript(std::vector<std::string> const &lines);

class SimControl {
public:
  // The simulator of that fixture (its name as in CMake, any letter case).
  explicit SimControl(char const *fixture);

  bool available() const { return !host.empty(); }
  std::string const &address() const { return host; }
  int controlPort() const { return control; }

  // Sends one command line; the answer's lines ("OK ..." or "ERR ..." first;
  // "<no answer>" when the simulator cannot be reached).
  std::vector<std::string> commandLines(std::string const &line);
  std::string command(std::string const &line) { return commandLines(line).front(); }
  // True when the answer begins with "OK".
  bool ok(std::string const &line) { return command(line).compare(0, 2, "OK") == 0; }
  bool reset() { return ok("reset"); }
  std::vector<SimEntry> transcript();

private:
  std::string host;
  int control = 0;
};
