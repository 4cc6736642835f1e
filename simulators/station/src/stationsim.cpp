// The simulated plant control station.
#include <stationsim/stationsim.h>
#include <cstdio>

namespace stationsim {

// Nothing in the payload is escaped, so it must not contain ETX: readFrame would end the frame
// there.
std::string Frame(char command, std::string const &payload, char flag) {
  std::string f;
  f += STX;
  f += command;
  f += flag;
  f += payload;
  f += ETX;
  return f;
}

namespace {
// Cuts or pads with blanks to exactly width, which keeps the later fields of a payload in their
// places: "AB" at width 5 becomes "AB" and three blanks.
std::string Fixed(std::string const &text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}
} // namespace

std::string SummaryPayload(StationSummary const &s) {
  std::string p = Fixed(s.plant, 5) + Fixed(s.sg, 1) + Fixed(s.outage, 3);
  p += s.leg;
  p += Fixed(s.year, 4) + "/" + Fixed(s.month, 2) + "/" + Fixed(s.day, 2) + Fixed(s.disk, 5);
  char const names[] = "ABCD";
  // Four groups of 11 characters after the 25 before them make the 69 of the payload.
  for (int i = 0; i < 4; ++i) p += std::string(1, names[i]) + Fixed(s.serial[i], 10);
  return p;
}

std::string TubesPayload(int const rows[4], int const cols[4]) {
  std::string p;
  char const names[] = "ABCD";
  for (int i = 0; i < 4; ++i) {
    char field[16];
    // Row 7 and column 12 of the first probe give "AX007AY012". The width is a minimum, so numbers
    // must stay within 0 to 999 to keep ten characters a probe.
    std::snprintf(field, sizeof field, "%cX%03d%cY%03d", names[i], rows[i], names[i], cols[i]);
    p += field;
  }
  return p;
}

std::string ProbesPayload() { return "A1B1C1D1"; }

bool Station::open(int port) {
  close();
  wchar_t name[32];
  // The device prefix is needed for ports from COM10 up, which plain names do not reach.
  std::swprintf(name, 32, L"\\\\.\\COM%d", port);
  handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DCB dcb;
  dcb.DCBlength = sizeof dcb;
  SetupComm(handle, 1024, 1024);
  // BuildCommDCBW changes just the settings its text names, so the port's current state is read
  // first to fill the rest.
  if (GetCommState(handle, &dcb) && BuildCommDCBW(L"9600,n,8,1,p", &dcb)) SetCommState(handle, &dcb);
  COMMTIMEOUTS t = {};
  // With both fields at MAXDWORD a read returns at once when bytes are waiting, and otherwise
  // waits up to 50 ms for the first one. That lets readFrame look at its deadline regularly.
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = MAXDWORD;
  t.ReadTotalTimeoutConstant = 50;
  t.WriteTotalTimeoutConstant = 2000;
  SetCommTimeouts(handle, &t);
  return true;
}

void Station::close() {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

bool Station::send(std::string const &bytes) {
  DWORD written = 0;
  return isOpen() && WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string Station::readFrame(DWORD timeoutMs) {
  std::string frame;
  DWORD end = GetTickCount() + timeoutMs;
  // The signed difference stays right when the tick count wraps to 0, for timeouts below 2^31 ms.
  while (isOpen() && static_cast<int>(GetTickCount() - end) < 0) {
    char c;
    DWORD got = 0;
    if (!ReadFile(handle, &c, 1, &got, nullptr)) break;
    if (got == 0) continue;
    if (frame.empty() && c != STX) continue;
    frame += c;
    if (c == ETX) return frame;
  }
  // A frame cut short by the deadline or a read error is discarded, not returned in part.
  return std::string();
}

std::vector<std::string> Station::answerRequests(DWORD timeoutMs) {
  std::vector<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    // The timeout counts for each request anew, so the whole call can take about twice as long.
    std::string request = readFrame(timeoutMs);
    if (request.empty()) break;
    seen.push_back(request);
    // The reply repeats the first two payload characters, found after STX, command and flag: "A1"
    // is answered with "A1OK".
    send(Frame('0', request.substr(3, 2) + "OK", '0'));
  }
  return seen;
}

std::string Station::command(std::string const &frame, DWORD timeoutMs) {
  send(frame);
  return readFrame(timeoutMs);
}

} // namespace stationsim
