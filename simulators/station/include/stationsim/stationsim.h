// The simulated plant control station: the other end of the KTA acquisition
// screen's serial link. It opens a serial port of its own (joined to the
// screen's by a pseudo-terminal pair in the tests), answers the screen's
// requests and sends the station's commands, frames built field by field
// from the station's protocol: STX, command, flag, fixed payload, ETX.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace stationsim {

char const STX = 0x02;
char const ETX = 0x03;

// A frame: STX, the command, the flag ('1' for the station's commands), the payload, ETX.
std::string Frame(char command, std::string const &payload, char flag = '1');

// The payload of command '2' (69 characters): plant (5), steam generator (1),
// outage (3), leg letter, "YYYY/MM/DD", disk text (5), then "A", "B", "C" and
// "D" each followed by a 10-character probe serial.
struct StationSummary {
  std::string plant = "PLNT1", sg = "A", outage = "R23";
  char leg = 'H';
  std::string year = "2024", month = "05", day = "17";
  std::string disk = "AH007";
  std::string serial[4] = {"SN-A000001", "SN-B000002", "SN-C000003", "SN-D000004"};
};
std::string SummaryPayload(StationSummary const &s);
// The payload of command '3': "AX%3dAY%3d" ... "DY%3d", rows as X and columns as Y.
std::string TubesPayload(int const rows[4], int const cols[4]);
// The payload of commands '7' and 'b': "A1B1C1D1".
std::string ProbesPayload();

class Station {
public:
  Station() = default;
  ~Station() { close(); }
  Station(Station const &) = delete;
  Station &operator=(Station const &) = delete;

  bool open(int port);
  void close();
  bool isOpen() const { return handle != INVALID_HANDLE_VALUE; }
  bool send(std::string const &bytes);
  // The next frame (bytes before an STX skipped, up to its ETX); empty after the time.
  std::string readFrame(DWORD timeoutMs);
  // Waits for the screen's two requests and answers each with a reply of flag '0';
  // the requests read, in order.
  std::vector<std::string> answerRequests(DWORD timeoutMs);
  // Sends a command and reads what comes back (empty when nothing comes).
  std::string command(std::string const &frame, DWORD timeoutMs);

private:
  HANDLE handle = INVALID_HANDLE_VALUE;
};

} // namespace stationsim
