/*
 * Drives a motion controller over two sockets: one carries commands and their answers, the other
 * the messages the controller sends by itself. connect opens both, ties them together through the
 * controller's handle letter and discards what is waiting. After that, command sends a line and
 * counts its answers, while the downloads push raw lines with sendLine and use command to close
 * the transfer. The dmc functions build lines and read answers without touching a socket. One lock
 * covers both sockets, and since locked methods call each other, it must let the same thread take
 * it again.
 */
#include <spoolrun200/dmclink.h>
#include <spoolrun200/dmcwire.h>
#include <tavik/japp.h>
#include <tavik/jexception.h>
#include <tavik/jwindow.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

ERRCODE const DMC_ERROR_CODE(18, 1003);
int const RESPONSE_SIZE = 1024;
int const HANDLE_RESPONSE_SIZE = 2000;
// Room the first read of an unsolicited message leaves for the rest of its line.
int const LINE_ROOM = 128;
DWORD const WAIT_BOUND_MS = 60000;

bool IsWhite(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Two bytes are set aside for each wide character, plus one for the terminator.
std::string Narrow(JString const &text) {
  std::vector<char> buffer(static_cast<size_t>(text.length()) * 2 + 1);
  text.getString(buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

} // namespace

// ------------------------------------------------------------ DMCException

DMCException::DMCException(int c, char const *fmt, ...) : JSocketException(), code(c) {
  char message[1024];
  va_list args;
  va_start(args, fmt);
  vsnprintf(message, sizeof message, fmt, args);
  va_end(args);
  message[sizeof message - 1] = 0;
  if (code != DMCERROR_NONE)
    snprintf(text, sizeof text, "SpoolRun Error: %s %s", message, CodeName(code));
  else
    snprintf(text, sizeof text, "SpoolRun Error: %s", message);
  text[sizeof text - 1] = 0;
}

DMCException::~DMCException() {}

char const *DMCException::CodeName(int code) {
  switch (code) {
  case DMCERROR_NONE: return "DMCERROR_NONE";
  case DMCERROR_COMMAND: return "DMCERROR_COMMAND";
  case DMCERROR_DOWNLOAD: return "DMCERROR_DOWNLOAD";
  case DMCERROR_ARGUMENT: return "DMCERROR_ARGUMENT";
  default: return "Unkown Galil Error";
  }
}

// The text goes to the log in every case, then to the given window, or to the application when
// there is no window. With neither, the log is the only place it appears.
void DMCException::showError(JWindow *window, char const *context) {
  JString s;
  if (code != DMCERROR_NONE)
    s.set("JSocket Error: %s %s %s", context, text, CodeName(code));
  else
    s.set("Error: %s %s", context, text);
  LogPrintf("%S\n", &s);
  if (window)
    window->err_printf(DMC_ERROR_CODE, "%S", &s);
  else if (App)
    App->err_printf(DMC_ERROR_CODE, "%S", &s);
}

// ------------------------------------------------------------ plain functions

namespace dmc {

// Null and empty input both become a lone CR. "EO0" becomes "EO0\r", while a line already ending
// in CR or ';' is sent as it is, because a further CR would raise the number of answers expected
// by one.
std::string CommandLine(char const *line) {
  std::string sent = line ? line : "";
  if (sent.empty() || (sent.back() != '\r' && sent.back() != ';')) sent += '\r';
  return sent;
}

// Each ';' and each CR stands for one answer, so "A;B\r" expects two. A line starting with DL, UL,
// LS, a digit or '-' gets one fewer: "DL\r" gives 1 - 1 = 0, and command then returns without
// reading.
int ExpectedResponses(std::string const &line) {
  int n = static_cast<int>(std::count(line.begin(), line.end(), ';') + std::count(line.begin(), line.end(), '\r'));
  bool unanswered = line.compare(0, 2, "DL") == 0 || line.compare(0, 2, "UL") == 0 ||
                    line.compare(0, 2, "LS") == 0 ||
                    (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'));
  if (unanswered) --n;
  return n > 0 ? n : 0;
}

// Cuts the line at "//", then at the first REM followed by white space, and trims both ends: "  MO
// REM off" becomes "MO". A name such as REMOTE stays whole, since the search goes on past a REM
// with no white space after it. A line of comment alone comes back empty.
std::string ProgramLine(std::string const &raw) {
  std::string line = raw.substr(0, raw.find("//"));
  for (size_t at = line.find("REM"); at != std::string::npos; at = line.find("REM", at + 1))
    if (at + 3 < line.size() && IsWhite(line[at + 3])) {
      line.erase(at);
      break;
    }
  size_t first = 0;
  while (first < line.size() && IsWhite(line[first])) ++first;
  size_t last = line.size();
  while (last > first && IsWhite(line[last - 1])) --last;
  return line.substr(first, last - first);
}

// The \r in the format matches any run of white space, so a line feed before the mark does no
// harm. "12.5" fails, because the '.' is read where the mark should be. The value may already be
// overwritten when the result is false, so use it only after true.
bool ScanInt(char const *answer, int *value) {
  char mark = 0;
  return answer && sscanf(answer, "%d\r%c", value, &mark) == 2 && mark == dmcwire::ACCEPTED;
}

bool ScanFloat(char const *answer, float *value) {
  char mark = 0;
  return answer && sscanf(answer, "%f\r%c", value, &mark) == 2 && mark == dmcwire::ACCEPTED;
}

// The answer is read as a real number and rounded, so "-1.0000" counts as -1. An answer that
// cannot be read counts as still running, and waitThread then asks again.
bool ThreadIdle(char const *answer) {
  float state = 0;
  return ScanFloat(answer, &state) && std::lround(state) == -1;
}

// The third character is looked at only after 'I' and 'H' have matched, so a shorter answer is not
// read past its terminator. "IHB" gives 'B'; anything else gives 0.
char HandleOf(char const *answer) {
  if (!answer || answer[0] != 'I' || answer[1] != 'H') return 0;
  return std::isalpha(static_cast<unsigned char>(answer[2])) ? answer[2] : 0;
}

} // namespace dmc

// ------------------------------------------------------------ ProgramReader

ProgramReader::ProgramReader(JString const &p) {
  file.setFileName(p);
  file.open(L"r");
}

// Lines left empty by ProgramLine are skipped and not counted, so the count follows the lines
// handed out for sending, not the lines of the file.
bool ProgramReader::next(std::string &line) {
  char raw[dmc::MAX_PROGRAM_LINE + 1];
  while (file.getLine(raw, sizeof raw)) {
    line = dmc::ProgramLine(raw);
    if (line.empty()) continue;
    ++sent;
    return true;
  }
  return false;
}

// ------------------------------------------------------------ DmcLink

DmcLink::DmcLink() {}

DmcLink::~DmcLink() { disconnect(); }

void DmcLink::disconnect() {
  JMutex hold(&lock);
  commandSocket.disconnectHost();
  unsolicitedSocket.disconnectHost();
}

void DmcLink::connect(char const *address) {
  JMutex hold(&lock);
  commandSocket.connectHost(address, dmcwire::COMMAND_PORT, 256, 256);
  unsolicitedSocket.connectHost(address, dmcwire::UNSOLICITED_PORT, 256, 256);
  try {
    // The handle is asked for over the unsolicited socket, so the letter names that connection;
    // the CF command then passes it on over the command socket. Asking on the command socket would
    // name the wrong one.
    char handle = whichHandle();
    char bind[8];
    snprintf(bind, sizeof bind, "CF%c", handle);
    char response[RESPONSE_SIZE];
    command(commandSocket, bind, response, sizeof response);
    sendBreak();
    drain(commandSocket);
    drain(unsolicitedSocket);
    command(commandSocket, "EO0", response, sizeof response);
  } catch (DMCException &) {
    // A handshake the controller refused half-way must not pass for a
    // connection: the next operation starts it again.
    disconnect();
    throw;
  }
}

// Sends one line and collects answers until every expected mark has come or the buffer is full.
// The response is kept terminated after each read, so a caller can scan it at once, and stays
// empty when no answer is expected.
void DmcLink::command(JSocket &socket, char const *line, char *response, int size) {
  JMutex hold(&lock);
  if (size > 0) response[0] = 0;
  std::string sent = dmc::CommandLine(line);
  // The extra one is for the CR that CommandLine may have added.
  if (sent.size() > static_cast<size_t>(dmc::MAX_COMMAND) + 1)
    throw DMCException(DMCException::DMCERROR_ARGUMENT, "Command too long: %.40s...", line);
  // Leftovers from an earlier exchange would be counted as answers to this line, so they are
  // thrown away before sending.
  drain(socket);
  int expected = dmc::ExpectedResponses(sent);
  socket.swrite(sent.data(), static_cast<int>(sent.size()));
  int have = 0, refused = 0;
  JSocketDeadline deadline;
  while (expected > 0 && have < size - 1) {
    int n = socket.recvWithin(response + have, size - 1 - have, deadline);
    // Marks are counted in the newly read bytes only; counting from the start of the buffer would
    // count earlier ones again. For "A;B\r", one accepted and one refused mark bring expected from
    // 2 to 0 and leave refused at 1, which throws below.
    int accepted = static_cast<int>(std::count(response + have, response + have + n, dmcwire::ACCEPTED));
    int questions = static_cast<int>(std::count(response + have, response + have + n, dmcwire::REFUSED));
    have += n;
    response[have] = 0;
    expected -= accepted + questions;
    refused += questions;
  }
  if (refused > 0) throw DMCException(DMCException::DMCERROR_COMMAND, "sendCommand? %s", line);
}

char DmcLink::whichHandle() {
  JMutex hold(&lock);
  char response[HANDLE_RESPONSE_SIZE];
  command(unsolicitedSocket, "WH", response, sizeof response);
  char handle = dmc::HandleOf(response);
  if (!handle) throw DMCException(DMCException::DMCERROR_COMMAND, "sendCommand? %s", "WH");
  return handle;
}

void DmcLink::drain(JSocket &socket) {
  JMutex hold(&lock);
  socket.discardWaiting();
}

// The byte goes out as urgent data, without a CR and without waiting for an answer.
void DmcLink::sendBreak() {
  JMutex hold(&lock);
  char const urgent = dmcwire::BREAK;
  commandSocket.send(&urgent, 1, MSG_OOB);
}

bool DmcLink::readUnsolicited(char *buffer, int size) {
  JMutex hold(&lock);
  if (size < 2) return false;
  buffer[0] = 0;
  if (unsolicitedSocket.isOpen() && !commandSocket.isOpen()) return false;
  if (!unsolicitedSocket.hasData()) return false;
  // With a size of 1024 the first read takes at most 896 bytes, leaving 127 and the terminator for
  // the rest of a line. A buffer of 256 bytes or less is offered whole, less the terminator.
  int first = size > 2 * LINE_ROOM ? size - LINE_ROOM : size - 1;
  JSocketDeadline deadline;
  int have = unsolicitedSocket.recvWithin(buffer, first, deadline);
  while (buffer[have - 1] != '\n' && have < size - 1) have += unsolicitedSocket.recvWithin(buffer + have, 1, deadline);
  buffer[have] = 0;
  return true;
}

void DmcLink::sendLine(std::string const &line) {
  commandSocket.swrite(line.data(), static_cast<int>(line.size()));
}

void DmcLink::download(JString const &path) {
  JMutex hold(&lock);
  char response[RESPONSE_SIZE];
  // Sent before the try block, so a failure here reaches the caller as it is, without the
  // "Download ... Failed" text.
  command(commandSocket, "EO0", response, sizeof response);
  try {
    ProgramReader reader(path);
    std::string whole = Narrow(reader.path());
    command(commandSocket, "DL", response, sizeof response);
    std::string line;
    while (reader.next(line)) {
      LogPrintf("%3d %s\n", reader.lineNumber(), line.c_str());
      sendLine(line + '\r');
      // Program lines are not answered one by one, so the loop only looks at what has already
      // arrived and does not wait.
      if (!commandSocket.hasData()) continue;
      int n = commandSocket.recv(response, std::min(commandSocket.getBytesAvail(), RESPONSE_SIZE - 1));
      if (std::memchr(response, dmcwire::REFUSED, static_cast<size_t>(n))) {
        char const end[] = {dmcwire::BREAK, 0};
        command(commandSocket, end, response, sizeof response);
        sendBreak();
        throw DMCException(DMCException::DMCERROR_DOWNLOAD, "Error downloading %s", whole.c_str());
      }
    }
    char const end[] = {dmcwire::BREAK, 0};
    // The closing character gets a CR from CommandLine and so expects one answer, which makes a
    // refusal at the end of the program throw too.
    command(commandSocket, end, response, sizeof response);
  } catch (TavikException &e) {
    std::string file = Narrow(path), why = Narrow(e.getErrorText());
    throw DMCException(DMCException::DMCERROR_DOWNLOAD, "Download %s Failed %s", file.c_str(), why.c_str());
  }
}

// Values {5,-3,8} for array X go out as "QD X[],0,2\r5,-3,8": the header carries the first and
// last index, not the count. sendLine is used because the answer is awaited only after the closing
// character. An empty array is turned down before anything is sent, as its last index would be -1.
void DmcLink::downloadArray(char const *name, int const *values, int n) {
  JMutex hold(&lock);
  if (n < 1) throw DMCException(DMCException::DMCERROR_ARGUMENT, "No values for array %s", name);
  std::string data = "QD " + std::string(name) + "[],0," + std::to_string(n - 1) + "\r";
  for (int i = 0; i < n; ++i) {
    if (i) data += ',';
    data += std::to_string(values[i]);
  }
  sendLine(data);
  char const end[] = {dmcwire::END_OF_DATA, 0};
  char response[RESPONSE_SIZE];
  command(commandSocket, end, response, sizeof response);
}

// A controller slow to answer each question cannot stretch the wait past
// WAIT_BOUND_MS, whatever the number of questions asked by then.
bool DmcLink::waitThread(int thread, int ms) {
  JMutex hold(&lock);
  // One question for each 10 ms: 500 gives 50 tries, and anything under 20 gives a single one. The
  // lock is held through the sleeps, so other threads' commands wait until this returns.
  int tries = std::max(ms / 10, 1);
  char ask[32];
  snprintf(ask, sizeof ask, "MG _XQ%d", thread);
  char response[RESPONSE_SIZE];
  DWORD start = GetTickCount();
  for (int i = 0; i < tries; ++i) {
    command(commandSocket, ask, response, sizeof response);
    if (dmc::ThreadIdle(response)) return true;
    // The unsigned difference stays right when the tick counter wraps round to zero.
    if (GetTickCount() - start >= WAIT_BOUND_MS) break;
    if (i + 1 < tries) Sleep(10);
  }
  return false;
}
